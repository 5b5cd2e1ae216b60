// inkw-install: makes a machine and puts printers, drivers, ports, port monitors, print
// processors, printer connections and the network neighbourhood into it. One command per run,
// on the machine named by INKWARDEN_ROOT (or the user's default machine). Text arguments are
// UTF-8 and are stored in the system code page.
#include <windows.h>
#include <winreg.h>
#include <winspool.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <inkw/codepage.h>
#include <inkw/machine.h>
#include <inkw/machine_settings.h>
#include <inkw/spooler.h>

#include "demo.h"

namespace {

const char kUsage[] =
    "usage: inkw-install COMMAND [ARGUMENTS]\n"
    "\n"
    "Commands (one per run, on the machine named by INKWARDEN_ROOT):\n"
    "  machine [--version 95|98|nt351|nt4] [--user NAME] [--computer NAME]\n"
    "        make the machine with the ports and print processor of a fresh installation\n"
    "  monitor NAME [--dll FILE]\n"
    "  port NAME [--monitor NAME]                 (default monitor: Local Port)\n"
    "  print-processor NAME [--dll FILE] [--datatype TYPE]...\n"
    "  driver NAME [--driver-file FILE] [--data-file FILE] [--config-file FILE] [--help-file FILE]\n"
    "              [--dependent-file FILE]... [--monitor NAME] [--datatype TYPE] [--environment ENV]\n"
    "  printer NAME --driver NAME --port PORT [--print-processor NAME] [--datatype TYPE]\n"
    "              [--location TEXT] [--comment TEXT] [--share NAME] [--attributes NUMBER]\n"
    "              [--priority NUMBER] [--default] [--data NAME=TYPE:VALUE]...\n"
    "  default-printer NAME\n"
    "  model NAME [--value NAME=TYPE:VALUE]...   (the suite's model key, e.g. PDDLevel, GroupingCategory)\n"
    "  network --workgroup NAME                   (install the network provider)\n"
    "  domain NAME\n"
    "  server NAME --domain NAME [--comment TEXT]\n"
    "  share \\\\SERVER\\NAME (--disk | --printer --driver NAME [--port PORT] [--location TEXT])\n"
    "              [--comment TEXT]\n"
    "  connection \\\\SERVER\\PRINTER\n"
    "  demo [FOLDER] --lampwin FILE --hub FILE --host FILE\n"
    "        a demonstration machine (in FOLDER, else the current one, which must have no printers):\n"
    "        Windows NT 4.0 for taro, the status window plug-in, STATHUB.DLL and LAMPHOST.EXE in place, the\n"
    "        Quillmark 450's model key with its sounds and help path, and three simulated printers\n"
    "\n"
    "Printer data and model value types: dword:NUMBER, sz:TEXT, multi:TEXT|TEXT|..., binary:HEX (\"01000000 02000000\").\n"
    "Texts are given in UTF-8 and stored in the system code page (CP932). Run \"machine\" first: drivers\n"
    "and print processors go under the environment of the machine's Windows version.\n"
    "Exit status: 0 on success, 1 on failure or a usage error (with a message).\n";

struct UsageError {
    std::string message;
};

// The arguments after the command: one positional name, then --options (some repeatable).
struct Args {
    std::string name;
    std::map<std::string, std::vector<std::string>> options;
    bool has(const std::string& o) const { return options.count(o) != 0; }
    std::string get(const std::string& o, const std::string& fallback = {}) const {
        auto it = options.find(o);
        return it == options.end() ? fallback : it->second.back();
    }
    std::vector<std::string> all(const std::string& o) const {
        auto it = options.find(o);
        return it == options.end() ? std::vector<std::string>{} : it->second;
    }
    std::string need(const std::string& o) const {
        if (!has(o)) throw UsageError{"missing --" + o};
        return get(o);
    }
};

Args parse(int argc, char** argv, int first, bool wantsName, const std::vector<std::string>& flags,
           const std::vector<std::string>& valued) {
    Args a;
    auto known = [](const std::vector<std::string>& list, const std::string& s) {
        for (const auto& l : list)
            if (l == s) return true;
        return false;
    };
    for (int i = first; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.rfind("--", 0) == 0) {
            std::string o = arg.substr(2);
            if (known(flags, o)) {
                a.options[o].push_back("1");
            } else if (known(valued, o)) {
                if (i + 1 >= argc) throw UsageError{"--" + o + " needs a value"};
                a.options[o].push_back(inkw::cp932::fromUtf8(argv[++i]));
            } else {
                throw UsageError{"unknown option " + arg};
            }
            continue;
        }
        if (!wantsName || !a.name.empty()) throw UsageError{"unexpected argument " + arg};
        a.name = inkw::cp932::fromUtf8(arg);
    }
    if (wantsName && a.name.empty()) throw UsageError{"missing NAME"};
    return a;
}

DWORD number(const std::string& text, const char* what) {
    char* end = nullptr;
    unsigned long v = std::strtoul(text.c_str(), &end, 0);
    if (text.empty() || *end || v > 0xFFFFFFFFul) throw UsageError{std::string("not a number for --") + what};
    return static_cast<DWORD>(v);
}

int failed(const std::string& what, DWORD code) {
    std::fprintf(stderr, "inkw-install: %s (error %lu)\n", inkw::cp932::toUtf8(what).c_str(),
                 static_cast<unsigned long>(code));
    return 1;
}

int failed(const std::string& what) {
    std::fprintf(stderr, "inkw-install: %s\n", inkw::cp932::toUtf8(what).c_str());
    return 1;
}

int check(const inkw::Result<void>& r, const std::string& what) {
    return r.ok() ? 0 : failed(what, r.error());
}

int cmdMachine(const Args& a) {
    using inkw::machine::WindowsVersion;
    if (a.has("version")) {
        const std::pair<const char*, WindowsVersion> versions[] = {
            {"95", WindowsVersion::Windows95}, {"98", WindowsVersion::Windows98},
            {"nt351", WindowsVersion::WindowsNT351}, {"nt4", WindowsVersion::WindowsNT40}};
        const WindowsVersion* chosen = nullptr;
        for (const auto& [name, v] : versions)
            if (a.get("version") == name) chosen = &v;
        if (!chosen) throw UsageError{"--version is one of 95, 98, nt351, nt4"};
        if (int rc = check(inkw::machine::setWindowsVersion(*chosen), "cannot set the Windows version")) return rc;
    }
    if (a.has("user"))
        if (int rc = check(inkw::machine::setUserName(a.get("user")), "cannot set the user name")) return rc;
    if (a.has("computer"))
        if (int rc = check(inkw::machine::setComputerName(a.get("computer")), "cannot set the computer name")) return rc;
    // The spooler's base data follows the version: drivers and print processors live under the
    // environment of the running system.
    return check(inkw::spooler::installBase(), "cannot lay down the spooler's base data");
}

// A registry value given as NAME=TYPE:VALUE (dword:NUMBER, sz:TEXT, multi:A|B, binary:HEX).
struct Value {
    std::string name, bytes;
    DWORD type;
};

Value parseValue(const std::string& d, const char* option) {
    const std::string opt = std::string("--") + option;
    auto eq = d.find('='), colon = d.find(':', eq == std::string::npos ? 0 : eq);
    if (eq == std::string::npos || colon == std::string::npos) throw UsageError{opt + " needs NAME=TYPE:VALUE"};
    std::string type = d.substr(eq + 1, colon - eq - 1), value = d.substr(colon + 1);
    Value v{d.substr(0, eq), {}, REG_NONE};
    if (type == "dword") {
        DWORD n = number(value, option);
        v.bytes.assign(reinterpret_cast<const char*>(&n), 4);
        v.type = REG_DWORD;
    } else if (type == "sz") {
        v.bytes = value + '\0';
        v.type = REG_SZ;
    } else if (type == "multi") {
        for (char& c : value)
            if (c == '|') c = '\0';
        v.bytes = value + '\0' + '\0';
        v.type = REG_MULTI_SZ;
    } else if (type == "binary") {
        // Hexadecimal bytes; blanks and commas between them are allowed.
        std::string digits;
        for (char c : value)
            if (c != ' ' && c != ',') digits += c;
        if (digits.size() % 2) throw UsageError{opt + " binary needs pairs of hexadecimal digits"};
        for (size_t i = 0; i < digits.size(); i += 2) {
            if (!std::isxdigit(static_cast<unsigned char>(digits[i])) ||
                !std::isxdigit(static_cast<unsigned char>(digits[i + 1])))
                throw UsageError{opt + " binary needs pairs of hexadecimal digits"};
            v.bytes += static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
        }
        v.type = REG_BINARY;
    } else {
        throw UsageError{opt + " type must be dword, sz, multi or binary"};
    }
    return v;
}

// A printer model's key of the suite (SOFTWARE\ZOK\Inkwarden\Printers\<model>, the driver name
// without "ZOK "), with the values the suite's parts read there.
int cmdModel(const Args& a) {
    std::vector<Value> values;
    for (const auto& d : a.all("value")) values.push_back(parseValue(d, "value"));
    std::string key = "SOFTWARE\\ZOK\\Inkwarden\\Printers\\" + a.name;
    HKEY h = nullptr;
    LONG rc = RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr);
    if (rc != ERROR_SUCCESS) return failed("cannot make the model key " + a.name, static_cast<DWORD>(rc));
    for (const Value& v : values) {
        rc = RegSetValueExA(h, v.name.c_str(), 0, v.type, reinterpret_cast<const BYTE*>(v.bytes.data()),
                            static_cast<DWORD>(v.bytes.size()));
        if (rc != ERROR_SUCCESS) {
            RegCloseKey(h);
            return failed("cannot write the model value " + v.name, static_cast<DWORD>(rc));
        }
    }
    RegCloseKey(h);
    return 0;
}

int cmdPrinter(const Args& a) {
    std::string driver = a.need("driver"), port = a.need("port");
    std::string processor = a.get("print-processor", "winprint"), datatype = a.get("datatype", "RAW");
    std::string location = a.get("location"), comment = a.get("comment"), share = a.get("share");
    PRINTER_INFO_2A p{};
    p.pPrinterName = const_cast<LPSTR>(a.name.c_str());
    p.pDriverName = driver.data();
    p.pPortName = port.data();
    p.pPrintProcessor = processor.data();
    p.pDatatype = datatype.data();
    p.pLocation = location.data();
    p.pComment = comment.data();
    p.pShareName = share.data();
    p.Attributes = a.has("attributes") ? number(a.get("attributes"), "attributes") : PRINTER_ATTRIBUTE_LOCAL;
    if (!share.empty()) p.Attributes |= PRINTER_ATTRIBUTE_SHARED;
    p.Priority = a.has("priority") ? number(a.get("priority"), "priority") : 1;
    // The printer data is read whole before anything is added, so a bad value adds nothing.
    std::vector<Value> values;
    for (const auto& d : a.all("data")) values.push_back(parseValue(d, "data"));
    HANDLE h = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&p));
    if (!h) return failed("cannot add the printer " + a.name, GetLastError());
    for (auto& v : values) {
        DWORD rc = SetPrinterDataA(h, v.name.data(), v.type, reinterpret_cast<LPBYTE>(v.bytes.data()),
                                   static_cast<DWORD>(v.bytes.size()));
        if (rc != ERROR_SUCCESS) {
            // A printer without its data is not what was asked for.
            DeletePrinter(h);
            ClosePrinter(h);
            return failed("cannot write the printer data " + v.name, rc);
        }
    }
    ClosePrinter(h);
    if (a.has("default")) return check(inkw::spooler::setDefaultPrinter(a.name), "cannot make it the default printer");
    return 0;
}

// "\\SERVER\NAME" split in two.
bool splitUnc(const std::string& unc, std::string* server, std::string* name) {
    if (unc.rfind("\\\\", 0) != 0) return false;
    auto slash = unc.find('\\', 2);
    if (slash == std::string::npos || slash == 2 || slash + 1 >= unc.size()) return false;
    *server = unc.substr(2, slash - 2);
    *name = unc.substr(slash + 1);
    return name->find('\\') == std::string::npos;
}

int cmdShare(const Args& a) {
    std::string server, share;
    if (!splitUnc(a.name, &server, &share)) throw UsageError{"a share is named \\\\SERVER\\NAME"};
    if (a.has("disk") == a.has("printer")) throw UsageError{"give one of --disk and --printer"};
    if (a.has("disk")) return check(inkw::spooler::addNetworkShare(server, share, a.get("comment"), nullptr),
                                    "cannot add the share " + a.name);
    inkw::spooler::SharedPrinter p;
    p.driver = a.need("driver");
    p.port = a.get("port", "LPT1:");
    p.location = a.get("location");
    return check(inkw::spooler::addNetworkShare(server, share, a.get("comment"), &p), "cannot add the share " + a.name);
}

// A machine to show the suite on: its files, its model key and three simulated printers, one
// local on LPT1:, one with a duplex unit and added hoppers, one shared by a print server.
int cmdDemo(const Args& a, const std::string& folder) {
    std::string plugin = a.need("lampwin"), hubFile = a.need("hub"), hostFile = a.need("host");
    // The machine is named before anything touches it.
    if (!folder.empty()) ::setenv("INKWARDEN_ROOT", folder.c_str(), 1);
    DWORD needed = 0, returned = 0;
    EnumPrintersA(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &needed, &returned);
    if (needed) return failed("the machine " + inkw::machine::root() + " has printers already; give a new folder");

    Args machine;
    machine.options = {{"version", {"nt4"}}, {"user", {"taro"}}, {"computer", {"OFFICE-PC"}}};
    if (int rc = cmdMachine(machine)) return rc;
    inkw::spooler::DriverSpec driver;
    driver.name = "ZOK Quillmark 450";
    driver.dataFile = "QM450.DLL";
    if (int rc = check(inkw::spooler::addDriver(driver), "cannot add the driver " + driver.name)) return rc;

    if (std::string e = inkw_install::placeSuiteFiles(plugin, hubFile, hostFile); !e.empty()) return failed(e);
    std::vector<std::string> sounds;
    if (std::string e = inkw_install::soundNames(plugin, &sounds); !e.empty()) return failed(e);
    for (std::size_t i = 0; i < sounds.size(); ++i)
        if (std::string e = inkw_install::writeChime(std::string(inkw_install::kSoundFolder) + "\\" + sounds[i],
                                                     sounds[i], int(i));
            !e.empty())
            return failed(e);
    Args model;
    model.name = "Quillmark 450";
    model.options["value"] = {std::string("PSW=sz:") + inkw_install::kPluginPath,
                              std::string("WAV=sz:") + inkw_install::kSoundFolder,
                              std::string("PSWHLP=sz:") + inkw_install::kHelpPath};
    if (int rc = cmdModel(model)) return rc;

    using inkw_install::DemoKind;
    bool first = true;
    for (const inkw_install::DemoPrinter& p : inkw_install::demoPrinters()) {
        if (p.kind == DemoKind::Network) {
            inkw::spooler::SharedPrinter shared;
            shared.driver = driver.name;
            shared.port = p.port;
            shared.location = p.location;
            if (int rc = check(inkw::spooler::enableNetwork(inkw_install::kDemoWorkgroup), "cannot install the network"))
                return rc;
            if (int rc = check(inkw::spooler::addNetworkServer(inkw_install::kDemoWorkgroup, inkw_install::kDemoServer,
                                                               inkw::cp932::fromUtf8("プリンタサーバ")),
                               "cannot add the print server"))
                return rc;
            if (int rc = check(inkw::spooler::addNetworkShare(inkw_install::kDemoServer, inkw_install::kDemoShare,
                                                              p.comment, &shared),
                               "cannot share " + p.name))
                return rc;
            if (!AddPrinterConnectionA(const_cast<LPSTR>(p.name.c_str())))
                return failed("cannot connect to " + p.name, GetLastError());
            continue;
        }
        Args printer;
        printer.name = p.name;
        printer.options = {{"driver", {driver.name}}, {"port", {p.port}}, {"location", {p.location}},
                           {"comment", {p.comment}}};
        if (first) printer.options["default"] = {"1"};
        first = false;
        if (int rc = cmdPrinter(printer)) return rc;
    }
    if (std::string e = inkw_install::addSimulatedPrinters(); !e.empty()) return failed(e);

    std::printf("Demonstration machine: %s\n", inkw::machine::root().c_str());
    for (const inkw_install::DemoPrinter& p : inkw_install::demoPrinters())
        std::printf("  printer \"%s\" on %s%s%s\n", inkw::cp932::toUtf8(p.name).c_str(), p.port.c_str(),
                    p.kind == DemoKind::Network ? " of " : "", p.kind == DemoKind::Network ? inkw_install::kDemoServer : "");
    std::printf("  %zu sound files in %s\n", sounds.size(), inkw_install::kSoundFolder);
    return 0;
}

int run(int argc, char** argv) {
    if (argc < 2) throw UsageError{"missing COMMAND"};
    std::string cmd = argv[1];
    if (cmd == "--help" || cmd == "-h" || cmd == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    using namespace inkw::spooler;
    if (cmd == "machine") return cmdMachine(parse(argc, argv, 2, false, {}, {"version", "user", "computer"}));
    if (cmd == "monitor") {
        Args a = parse(argc, argv, 2, true, {}, {"dll"});
        return check(addMonitor(a.name, a.get("dll", "localmon.dll")), "cannot add the monitor " + a.name);
    }
    if (cmd == "port") {
        Args a = parse(argc, argv, 2, true, {}, {"monitor"});
        return check(addPort(a.get("monitor", kLocalPortMonitor), a.name), "cannot add the port " + a.name);
    }
    if (cmd == "print-processor") {
        Args a = parse(argc, argv, 2, true, {}, {"dll", "datatype"});
        return check(addPrintProcessor(a.name, a.get("dll", a.name + ".dll"), a.all("datatype")),
                     "cannot add the print processor " + a.name);
    }
    if (cmd == "driver") {
        Args a = parse(argc, argv, 2, true, {},
                       {"driver-file", "data-file", "config-file", "help-file", "dependent-file", "monitor",
                        "datatype", "environment"});
        DriverSpec d;
        d.name = a.name;
        d.environment = a.get("environment");
        d.driverPath = a.get("driver-file", "RASDD.DLL");
        d.dataFile = a.get("data-file");
        d.configFile = a.get("config-file", "RASDDUI.DLL");
        d.helpFile = a.get("help-file");
        d.dependentFiles = a.all("dependent-file");
        d.monitor = a.get("monitor");
        d.defaultDatatype = a.get("datatype");
        return check(addDriver(d), "cannot add the driver " + a.name);
    }
    if (cmd == "printer")
        return cmdPrinter(parse(argc, argv, 2, true, {"default"},
                                {"driver", "port", "print-processor", "datatype", "location", "comment", "share",
                                 "attributes", "priority", "data"}));
    if (cmd == "model") return cmdModel(parse(argc, argv, 2, true, {}, {"value"}));
    if (cmd == "default-printer") {
        Args a = parse(argc, argv, 2, true, {}, {});
        return check(setDefaultPrinter(a.name), "cannot make " + a.name + " the default printer");
    }
    if (cmd == "network") {
        Args a = parse(argc, argv, 2, false, {}, {"workgroup"});
        return check(enableNetwork(a.need("workgroup")), "cannot install the network");
    }
    if (cmd == "domain") {
        Args a = parse(argc, argv, 2, true, {}, {});
        return check(addNetworkDomain(a.name), "cannot add the domain " + a.name);
    }
    if (cmd == "server") {
        Args a = parse(argc, argv, 2, true, {}, {"domain", "comment"});
        return check(addNetworkServer(a.need("domain"), a.name, a.get("comment")), "cannot add the server " + a.name);
    }
    if (cmd == "share")
        return cmdShare(parse(argc, argv, 2, true, {"disk", "printer"},
                              {"driver", "port", "location", "comment"}));
    if (cmd == "connection") {
        Args a = parse(argc, argv, 2, true, {}, {});
        if (!AddPrinterConnectionA(const_cast<LPSTR>(a.name.c_str())))
            return failed("cannot connect to " + a.name, GetLastError());
        return 0;
    }
    if (cmd == "demo") {
        // The folder is a host path and stays as given; every option of demo takes a value.
        std::vector<char*> rest(argv, argv + 2);
        std::string folder;
        for (int i = 2; i < argc; ++i) {
            bool option = std::strncmp(argv[i], "--", 2) == 0;
            if (!option && folder.empty()) {
                folder = argv[i];
                continue;
            }
            rest.push_back(argv[i]);
            if (option && i + 1 < argc) rest.push_back(argv[++i]);
        }
        Args a = parse(int(rest.size()), rest.data(), 2, false, {}, {"lampwin", "hub", "host"});
        return cmdDemo(a, folder);
    }
    throw UsageError{"unknown command " + cmd};
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "inkw-install: %s\n\n%s", e.message.c_str(), kUsage);
        return 1;
    }
}
