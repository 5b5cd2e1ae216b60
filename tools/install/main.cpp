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

#include <inkw/cli.h>
#include <inkw/codepage.h>
#include <inkw/machine.h>
#include <inkw/machine_settings.h>
#include <inkw/spooler.h>

#include "demo.h"
#include "suite.h"
#include "sim.h"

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
    "              [--priority NUMBER] [--default] [--data NAME=TYPE:VALUE]... [--ipp URI]\n"
    "        with --ipp, the hub stand-in reads the printer over IPP at ipp://HOST:PORT/PATH\n"
    "  default-printer NAME\n"
    "  model NAME [--value NAME=TYPE:VALUE]...   (the suite's model key, e.g. PDDLevel, GroupingCategory)\n"
    "  network --workgroup NAME                   (install the network provider)\n"
    "  domain NAME\n"
    "  server NAME --domain NAME [--comment TEXT]\n"
    "  share \\\\SERVER\\NAME (--disk | --printer --driver NAME [--port PORT] [--location TEXT])\n"
    "              [--comment TEXT]\n"
    "  connection \\\\SERVER\\PRINTER\n"
    "  suite --lampwin FILE --hub FILE --host FILE [--lampbase FILE] [--setdesk FILE]\n"
    "        [--foldext FILE [--foldview FILE] [--grouper FILE] [--toolhand FILE]]\n"
    "        install the suite from the built files: STATHUB.DLL and LAMPHOST.EXE in the system folder,\n"
    "        the others with their sounds in C:\\Program Files\\ZOK\\Inkwarden, the model key of the\n"
    "        Quillmark 450, the browser's help entries, the print processor and port monitors by name,\n"
    "        the COM servers registered (folder, group printers, tool launcher), and a log of it all\n"
    "  uninstall\n"
    "        take back what \"suite\" did, the servers unregistering themselves first\n"
    "  demo [FOLDER] (the options of suite)\n"
    "        a demonstration machine (in FOLDER, else the current one, which must have no printers):\n"
    "        Windows NT 4.0 for taro, the suite installed, three simulated Quillmark 450 printers (local,\n"
    "        with a duplex unit and hoppers, shared by a print server), another maker's printer, a group\n"
    "        printer of the three (with --lampbase), and documents of taro and hanako in a private spool\n"
    "\n"
    "Printer data and model value types: dword:NUMBER, sz:TEXT, multi:TEXT|TEXT|..., binary:HEX (\"01000000 "
    "02000000\").\n"
    "Texts are given in UTF-8 and stored in the system code page (CP932). Run \"machine\" first: drivers\n"
    "and print processors go under the environment of the machine's Windows version.\n"
    "Exit status: 0 on success, 1 on a failure, 2 on a usage error.\n";

using inkw::cli::Arguments;
using inkw::cli::Failure;
using inkw::cli::Takes;
using inkw::cli::UsageError;
using Args = Arguments;

std::string u8(const std::string& cp932) { return inkw::cp932::toUtf8(cp932); }
std::string quotedName(const std::string& cp932) { return inkw::cli::quoted(u8(cp932)); }

// The options of a command: names of flags and of options that take a value.
Args parse(std::span<char* const> args, bool wantsName, const std::vector<std::string>& flags,
           const std::vector<std::string>& valued) {
    std::vector<inkw::cli::Option> options;
    for (const auto& f : flags) options.push_back({f, Takes::Nothing});
    for (const auto& v : valued) options.push_back({v, Takes::Value});
    Args a = inkw::cli::parse(args, options, {inkw::cli::Style::Gnu, inkw::cli::Text::SystemCodePage});
    a.atMostWords(wantsName ? 1 : 0);
    if (wantsName) a.word(0, "NAME");
    return a;
}

std::string nameOf(const Args& a) { return a.words().empty() ? std::string() : a.words()[0]; }

DWORD number(const std::string& text, const char* what) {
    return DWORD(inkw::cli::number(text, 0, 0xFFFFFFFFll, std::string("--") + what));
}

// What the spooler's refusal means for the one who typed the command, with the command that
// mends it where there is one; otherwise the system's text of the code.
struct Context {
    std::string driver, port, processor, monitor, printer;
};

std::string reason(DWORD code, const Context& c = {}) {
    switch (code) {
        case ERROR_UNKNOWN_PRINTER_DRIVER:
            if (!c.driver.empty())
                return "the printer driver " + quotedName(c.driver) +
                       " is not installed (add it with: inkw-install driver " + quotedName(c.driver) + ")";
            break;
        case ERROR_UNKNOWN_PORT:
            if (!c.port.empty())
                return "the port " + quotedName(c.port) + " does not exist (add it with: inkw-install port " +
                       quotedName(c.port) + ")";
            break;
        case ERROR_UNKNOWN_PRINTPROCESSOR:
            if (!c.processor.empty())
                return "the print processor " + quotedName(c.processor) +
                       " is not installed (add it with: inkw-install print-processor " +
                       quotedName(c.processor) + ")";
            break;
        case ERROR_UNKNOWN_PRINT_MONITOR:
            if (!c.monitor.empty())
                return "the port monitor " + quotedName(c.monitor) +
                       " is not installed (add it with: inkw-install monitor " + quotedName(c.monitor) + ")";
            break;
        case ERROR_PRINTER_ALREADY_EXISTS:
            if (!c.printer.empty()) return "a printer named " + quotedName(c.printer) + " exists already";
            break;
        case ERROR_INVALID_PRINTER_NAME:
            if (!c.printer.empty()) return "there is no printer named " + quotedName(c.printer);
            break;
    }
    return inkw::cli::systemMessage(code);
}

[[noreturn]] void failed(const std::string& what, DWORD code, const Context& c = {}) {
    throw Failure{u8(what) + ": " + reason(code, c)};
}

int check(const inkw::Result<void>& r, const std::string& what, const Context& c = {}) {
    if (!r.ok()) failed(what, r.error(), c);
    return 0;
}

int cmdMachine(const Args& a) {
    using inkw::machine::WindowsVersion;
    if (a.has("version")) {
        const std::pair<const char*, WindowsVersion> versions[] = {{"95", WindowsVersion::Windows95},
                                                                   {"98", WindowsVersion::Windows98},
                                                                   {"nt351", WindowsVersion::WindowsNT351},
                                                                   {"nt4", WindowsVersion::WindowsNT40}};
        const WindowsVersion* chosen = nullptr;
        for (const auto& [name, v] : versions)
            if (a.get("version") == name) chosen = &v;
        if (!chosen)
            throw UsageError{"unknown --version " + inkw::cli::quoted(a.get("version")) +
                             " (one of: 95, 98, nt351, nt4)"};
        if (int rc = check(inkw::machine::setWindowsVersion(*chosen), "cannot set the Windows version"))
            return rc;
    }
    if (a.has("user"))
        if (int rc = check(inkw::machine::setUserName(a.get("user")), "cannot set the user name")) return rc;
    if (a.has("computer"))
        if (int rc = check(inkw::machine::setComputerName(a.get("computer")), "cannot set the computer name"))
            return rc;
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
    if (eq == std::string::npos || colon == std::string::npos)
        throw UsageError{opt + " needs NAME=TYPE:VALUE, not " + inkw::cli::quoted(u8(d))};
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
        throw UsageError{"unknown " + opt + " type " + inkw::cli::quoted(u8(type)) +
                         " (one of: dword, sz, multi, binary)"};
    }
    return v;
}

// A printer model's key of the suite (SOFTWARE\ZOK\Inkwarden\Printers\<model>, the driver name
// without "ZOK "), with the values the suite's parts read there.
int cmdModel(const Args& a) {
    std::vector<Value> values;
    for (const auto& d : a.all("value")) values.push_back(parseValue(d, "value"));
    std::string key = "SOFTWARE\\ZOK\\Inkwarden\\Printers\\" + nameOf(a);
    HKEY h = nullptr;
    LONG rc =
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr);
    if (rc != ERROR_SUCCESS) failed("cannot make the model key " + nameOf(a), static_cast<DWORD>(rc));
    for (const Value& v : values) {
        rc = RegSetValueExA(h, v.name.c_str(), 0, v.type, reinterpret_cast<const BYTE*>(v.bytes.data()),
                            static_cast<DWORD>(v.bytes.size()));
        if (rc != ERROR_SUCCESS) {
            RegCloseKey(h);
            failed("cannot write the model value " + v.name, static_cast<DWORD>(rc));
        }
    }
    RegCloseKey(h);
    return 0;
}

int cmdPrinter(const Args& a) {
    const std::string name = nameOf(a);
    std::string driver = a.need("driver"), port = a.need("port");
    std::string processor = a.get("print-processor", "winprint"), datatype = a.get("datatype", "RAW");
    std::string location = a.get("location"), comment = a.get("comment"), share = a.get("share");
    PRINTER_INFO_2A p{};
    p.pPrinterName = const_cast<LPSTR>(name.c_str());
    p.pDriverName = driver.data();
    p.pPortName = port.data();
    p.pPrintProcessor = processor.data();
    p.pDatatype = datatype.data();
    p.pLocation = location.data();
    p.pComment = comment.data();
    p.pShareName = share.data();
    p.Attributes = a.has("attributes") ? number(a.get("attributes"), "attributes") : PRINTER_ATTRIBUTE_LOCAL;
    if (!share.empty()) p.Attributes |= PRINTER_ATTRIBUTE_SHARED;
    p.Priority = a.has("priority") ? DWORD(inkw::cli::number(a.get("priority"), 1, 99, "--priority")) : 1;
    // The printer data is read whole before anything is added, so a bad value adds nothing.
    std::vector<Value> values;
    for (const auto& d : a.all("data")) values.push_back(parseValue(d, "data"));
    const std::string ipp = a.get("ipp");
    if (!ipp.empty() && !stathub::sim::isIppAddress(ipp))
        throw UsageError{"--ipp takes ipp://HOST:PORT/PATH or ipps://..., not " + quotedName(ipp)};
    HANDLE h = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&p));
    if (!h)
        failed("cannot add the printer " + quotedName(name), GetLastError(),
               {driver, port, processor, {}, name});
    for (auto& v : values) {
        DWORD rc = SetPrinterDataA(h, v.name.data(), v.type, reinterpret_cast<LPBYTE>(v.bytes.data()),
                                   static_cast<DWORD>(v.bytes.size()));
        if (rc != ERROR_SUCCESS) {
            // A printer without its data is not what was asked for.
            DeletePrinter(h);
            ClosePrinter(h);
            failed("cannot write the printer data " + v.name, rc);
        }
    }
    if (!ipp.empty()) {
        // The same printer for the hub stand-in, read over IPP; without it the spooler's printer
        // is not what was asked for either.
        stathub::sim::PrinterSpec spec;
        spec.name = name;
        spec.model = driver;
        spec.port = port;
        spec.location = location;
        spec.ipp = ipp;
        if (LONG rc = stathub::sim::addPrinter(spec)) {
            DeletePrinter(h);
            ClosePrinter(h);
            throw Failure{"cannot add the printer " + quotedName(name) +
                          " to the hub stand-in: " + stathub::sim::describeCode(rc)};
        }
    }
    ClosePrinter(h);
    if (a.has("default"))
        return check(inkw::spooler::setDefaultPrinter(name), "cannot make it the default printer");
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
    const std::string name = nameOf(a);
    if (!splitUnc(name, &server, &share))
        throw UsageError{"a share is named \\\\SERVER\\NAME, not " + quotedName(name)};
    if (a.has("disk") == a.has("printer")) throw UsageError{"give one of --disk and --printer"};
    if (a.has("disk"))
        return check(inkw::spooler::addNetworkShare(server, share, a.get("comment"), nullptr),
                     "cannot add the share " + name);
    inkw::spooler::SharedPrinter p;
    p.driver = a.need("driver");
    p.port = a.get("port", "LPT1:");
    p.location = a.get("location");
    return check(inkw::spooler::addNetworkShare(server, share, a.get("comment"), &p),
                 "cannot add the share " + name, {p.driver, p.port, {}, {}, {}});
}

// The files of the suite given on the command line.
inkw_install::SuiteFiles suiteFiles(const Args& a) {
    inkw_install::SuiteFiles f;
    f.lampwin = a.get("lampwin");
    f.lampbase = a.get("lampbase");
    f.hub = a.get("hub");
    f.host = a.get("host");
    f.setdesk = a.get("setdesk");
    f.foldext = a.get("foldext");
    f.foldview = a.get("foldview");
    f.grouper = a.get("grouper");
    f.toolhand = a.get("toolhand");
    return f;
}

const std::vector<inkw::cli::Option> kSuiteOptions = {
    {"lampwin", Takes::Value},  {"lampbase", Takes::Value}, {"hub", Takes::Value},
    {"host", Takes::Value},     {"setdesk", Takes::Value},  {"foldext", Takes::Value},
    {"foldview", Takes::Value}, {"grouper", Takes::Value},  {"toolhand", Takes::Value}};

void checkSuiteOptions(const Args& a) {
    a.need("lampwin");
    a.need("hub");
    a.need("host");
    for (const char* needsFolder : {"foldview", "grouper", "toolhand"})
        if (a.has(needsFolder) && !a.has("foldext"))
            throw UsageError{std::string("--") + needsFolder +
                             " needs --foldext (it is part of the printer folder)"};
}

void printPlaced(const std::vector<inkw_install::Placed>& placed) {
    for (const inkw_install::Placed& p : placed)
        std::printf("  %-28s %s (%s)\n", p.what.c_str(), p.dosPath.c_str(),
                    inkw::machine::hostPathFromDos(p.dosPath).c_str());
}

int cmdSuite(const Args& a) {
    std::vector<inkw_install::Placed> placed;
    if (std::string e = inkw_install::installSuite(suiteFiles(a), &placed); !e.empty()) throw Failure{u8(e)};
    std::printf("Installed on %s:\n", inkw::machine::root().c_str());
    printPlaced(placed);
    std::printf("  installation's log           %s\n", inkw_install::kInstallLogPath);
    return 0;
}

// The demonstration group printer: the virtual port of group printers, the group printer of the
// three demonstration printers with its configuration, and the group simulated.
int addDemoGroup() {
    if (int rc = check(inkw::spooler::addPort("Local Port", inkw_install::kGroupPort),
                       "cannot add the port VPT1:"))
        return rc;
    std::string names, priorities;
    int priority = 1;
    for (const inkw_install::DemoPrinter& p : inkw_install::demoPrinters()) {
        names += (names.empty() ? "" : "|") + p.name;
        char hex[16];
        std::snprintf(hex, sizeof hex, "%s%02x000000", priorities.empty() ? "" : " ", priority++);
        priorities += hex;
    }
    Args printer;
    printer.words_ = {inkw_install::demoGroupName()};
    printer.options_ = {{"driver", {"ZOK Quillmark 450"}},
                        {"port", {inkw_install::kGroupPort}},
                        {"print-processor", {inkw_install::kGroupPrintProcessor}},
                        {"location", {inkw_install::demoGroupLocation()}},
                        {"data",
                         {"PDD_PrinterNames=multi:" + names, "PDD_Priority=binary:" + priorities,
                          "PDD_DefaultPrinter=sz:" + inkw_install::demoPrinters().front().name,
                          "PDD_SpoolerLogMax=dword:20"}}};
    if (int rc = cmdPrinter(printer)) return rc;
    if (std::string e = inkw_install::addSimulatedGroup(); !e.empty()) throw Failure{u8(e)};
    return 0;
}

// Another maker's printer with that maker's own model picture, named in the suite's model keys
// by the driver's full name as the printer folder looks it up.
int addOtherMakersPrinter() {
    const inkw_install::OtherPrinter& other = inkw_install::otherMakersPrinter();
    inkw::spooler::DriverSpec driver;
    driver.name = other.driver;
    if (int rc = check(inkw::spooler::addDriver(driver), "cannot add the driver " + driver.name)) return rc;
    if (std::string e = inkw_install::writeOtherMakersIcon(); !e.empty()) throw Failure{u8(e)};
    Args model;
    model.words_ = {other.driver};
    model.options_["value"] = {"ICON=sz:" + std::string(other.iconPath) + ",0"};
    if (int rc = cmdModel(model)) return rc;
    Args printer;
    printer.words_ = {other.name};
    printer.options_ = {{"driver", {other.driver}},
                        {"port", {other.port}},
                        {"location", {other.location}},
                        {"comment", {other.comment}}};
    return cmdPrinter(printer);
}

// A machine to show the suite on: the suite installed, and printers: Quillmark 450s, one local on
// LPT1:, one with a duplex unit and added hoppers, one shared by a print server, a group of the
// three, another maker's printer; documents of two users kept in a printer's private spool.
int cmdDemo(const Args& a, const std::string& folder) {
    // The machine is named before anything touches it.
    if (!folder.empty()) ::setenv("INKWARDEN_ROOT", folder.c_str(), 1);
    DWORD needed = 0, returned = 0;
    EnumPrintersA(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &needed, &returned);
    if (needed)
        throw Failure{"the machine " + inkw::cli::quoted(inkw::machine::root()) +
                      " has printers already; give a new folder"};

    Args machine;
    machine.options_ = {{"version", {"nt4"}}, {"user", {"taro"}}, {"computer", {"OFFICE-PC"}}};
    if (int rc = cmdMachine(machine)) return rc;
    std::vector<inkw_install::Placed> placed;
    if (std::string e = inkw_install::installSuite(suiteFiles(a), &placed); !e.empty()) throw Failure{u8(e)};

    inkw::spooler::DriverSpec driver;
    driver.name = "ZOK Quillmark 450";
    driver.dataFile = "QM450.DLL";
    if (int rc = check(inkw::spooler::addDriver(driver), "cannot add the driver " + driver.name)) return rc;

    using inkw_install::DemoKind;
    bool first = true;
    for (const inkw_install::DemoPrinter& p : inkw_install::demoPrinters()) {
        if (p.kind == DemoKind::Network) {
            inkw::spooler::SharedPrinter shared;
            shared.driver = driver.name;
            shared.port = p.port;
            shared.location = p.location;
            if (int rc = check(inkw::spooler::enableNetwork(inkw_install::kDemoWorkgroup),
                               "cannot install the network"))
                return rc;
            if (int rc = check(
                    inkw::spooler::addNetworkServer(inkw_install::kDemoWorkgroup, inkw_install::kDemoServer,
                                                    inkw::cp932::fromUtf8("プリンタサーバ")),
                    "cannot add the print server"))
                return rc;
            if (int rc = check(inkw::spooler::addNetworkShare(inkw_install::kDemoServer,
                                                              inkw_install::kDemoShare, p.comment, &shared),
                               "cannot share " + p.name))
                return rc;
            if (!AddPrinterConnectionA(const_cast<LPSTR>(p.name.c_str())))
                failed("cannot connect to " + p.name, GetLastError());
            continue;
        }
        Args printer;
        printer.words_ = {p.name};
        // Local printers that talk back to the computer, as automatic switching needs.
        printer.options_ = {
            {"driver", {driver.name}},
            {"port", {p.port}},
            {"location", {p.location}},
            {"comment", {p.comment}},
            {"attributes", {std::to_string(PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_ENABLE_BIDI)}}};
        if (first) printer.options_["default"] = {"1"};
        first = false;
        if (int rc = cmdPrinter(printer)) return rc;
    }
    if (std::string e = inkw_install::addSimulatedPrinters(); !e.empty()) throw Failure{u8(e)};
    bool group = a.has("lampbase");
    if (group) {
        if (int rc = addDemoGroup()) return rc;
    }
    if (int rc = addOtherMakersPrinter()) return rc;
    if (std::string e = inkw_install::addSpoolFiles(); !e.empty()) throw Failure{u8(e)};

    // Where everything went, so that one can look at it and use the machine afterwards.
    const std::string& root = inkw::machine::root();
    std::printf("Demonstration machine: %s\n", root.c_str());
    for (const inkw_install::DemoPrinter& p : inkw_install::demoPrinters())
        std::printf("  printer \"%s\" on %s%s%s\n", u8(p.name).c_str(), p.port.c_str(),
                    p.kind == DemoKind::Network ? " of " : "",
                    p.kind == DemoKind::Network ? inkw_install::kDemoServer : "");
    if (group)
        std::printf("  group printer \"%s\" on %s of the three printers above\n",
                    u8(inkw_install::demoGroupName()).c_str(), inkw_install::kGroupPort);
    const inkw_install::OtherPrinter& other = inkw_install::otherMakersPrinter();
    std::printf("  printer \"%s\" of another maker (%s) on %s\n", u8(other.name).c_str(), other.driver,
                other.port);
    std::printf("  documents of taro and hanako in the private spool of \"%s\"\n",
                u8(inkw_install::demoPrinters().front().name).c_str());
    std::printf("Files:\n");
    printPlaced(placed);
    std::printf("  registry                     %s/registry.db\n", root.c_str());
    std::printf("Use it with: export INKWARDEN_ROOT=%s\n", root.c_str());
    return 0;
}

int run(std::span<char* const> args) {
    if (args.empty()) throw UsageError{"missing COMMAND"};
    std::string cmd = args[0];
    std::span<char* const> rest = args.subspan(1);
    if (cmd == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    using inkw::cli::MachineUse;
    using inkw::cli::requireMachine;
    using namespace inkw::spooler;
    // Each command reads its arguments whole before the machine is checked and touched.
    if (cmd == "machine") {
        Args a = parse(rest, false, {}, {"version", "user", "computer"});
        requireMachine(MachineUse::MayMake);
        return cmdMachine(a);
    }
    if (cmd == "monitor") {
        Args a = parse(rest, true, {}, {"dll"});
        requireMachine(MachineUse::Existing);
        return check(addMonitor(nameOf(a), a.get("dll", "localmon.dll")),
                     "cannot add the monitor " + quotedName(nameOf(a)));
    }
    if (cmd == "port") {
        Args a = parse(rest, true, {}, {"monitor"});
        requireMachine(MachineUse::Existing);
        std::string monitor = a.get("monitor", kLocalPortMonitor);
        return check(addPort(monitor, nameOf(a)), "cannot add the port " + quotedName(nameOf(a)),
                     {{}, {}, {}, monitor, {}});
    }
    if (cmd == "print-processor") {
        Args a = parse(rest, true, {}, {"dll", "datatype"});
        requireMachine(MachineUse::Existing);
        return check(addPrintProcessor(nameOf(a), a.get("dll", nameOf(a) + ".dll"), a.all("datatype")),
                     "cannot add the print processor " + quotedName(nameOf(a)));
    }
    if (cmd == "driver") {
        Args a = parse(rest, true, {},
                       {"driver-file", "data-file", "config-file", "help-file", "dependent-file", "monitor",
                        "datatype", "environment"});
        requireMachine(MachineUse::Existing);
        DriverSpec d;
        d.name = nameOf(a);
        d.environment = a.get("environment");
        d.driverPath = a.get("driver-file", "RASDD.DLL");
        d.dataFile = a.get("data-file");
        d.configFile = a.get("config-file", "RASDDUI.DLL");
        d.helpFile = a.get("help-file");
        d.dependentFiles = a.all("dependent-file");
        d.monitor = a.get("monitor");
        d.defaultDatatype = a.get("datatype");
        return check(addDriver(d), "cannot add the driver " + quotedName(d.name),
                     {{}, {}, {}, d.monitor, {}});
    }
    if (cmd == "printer") {
        Args a = parse(rest, true, {"default"},
                       {"driver", "port", "print-processor", "datatype", "location", "comment", "share",
                        "attributes", "priority", "data", "ipp"});
        a.need("driver");
        a.need("port");
        requireMachine(MachineUse::Existing);
        return cmdPrinter(a);
    }
    if (cmd == "model") {
        Args a = parse(rest, true, {}, {"value"});
        for (const auto& d : a.all("value")) parseValue(d, "value");
        requireMachine(MachineUse::Existing);
        return cmdModel(a);
    }
    if (cmd == "default-printer") {
        Args a = parse(rest, true, {}, {});
        requireMachine(MachineUse::Existing);
        return check(setDefaultPrinter(nameOf(a)),
                     "cannot make " + quotedName(nameOf(a)) + " the default printer",
                     {{}, {}, {}, {}, nameOf(a)});
    }
    if (cmd == "network") {
        Args a = parse(rest, false, {}, {"workgroup"});
        std::string workgroup = a.need("workgroup");
        requireMachine(MachineUse::Existing);
        return check(enableNetwork(workgroup), "cannot install the network");
    }
    if (cmd == "domain") {
        Args a = parse(rest, true, {}, {});
        requireMachine(MachineUse::Existing);
        return check(addNetworkDomain(nameOf(a)), "cannot add the domain " + quotedName(nameOf(a)));
    }
    if (cmd == "server") {
        Args a = parse(rest, true, {}, {"domain", "comment"});
        std::string domain = a.need("domain");
        requireMachine(MachineUse::Existing);
        return check(addNetworkServer(domain, nameOf(a), a.get("comment")),
                     "cannot add the server " + quotedName(nameOf(a)));
    }
    if (cmd == "share") {
        Args a = parse(rest, true, {"disk", "printer"}, {"driver", "port", "location", "comment"});
        if (a.has("disk") == a.has("printer")) throw UsageError{"give one of --disk and --printer"};
        if (a.has("printer")) a.need("driver");
        requireMachine(MachineUse::Existing);
        return cmdShare(a);
    }
    if (cmd == "connection") {
        Args a = parse(rest, true, {}, {});
        requireMachine(MachineUse::Existing);
        if (!AddPrinterConnectionA(const_cast<LPSTR>(nameOf(a).c_str())))
            failed("cannot connect to " + quotedName(nameOf(a)), GetLastError(), {{}, {}, {}, {}, nameOf(a)});
        return 0;
    }
    if (cmd == "suite") {
        Args a = inkw::cli::parse(rest, kSuiteOptions);
        a.atMostWords(0);
        checkSuiteOptions(a);
        requireMachine(MachineUse::Existing);
        return cmdSuite(a);
    }
    if (cmd == "uninstall") {
        Args a = inkw::cli::parse(rest, {});
        a.atMostWords(0);
        requireMachine(MachineUse::Existing);
        if (std::string e = inkw_install::uninstallSuite(); !e.empty()) throw Failure{u8(e)};
        std::printf("Uninstalled from %s\n", inkw::machine::root().c_str());
        return 0;
    }
    if (cmd == "demo") {
        // The folder is a host path and stays as given.
        Args a = inkw::cli::parse(rest, kSuiteOptions);
        a.atMostWords(1);
        checkSuiteOptions(a);
        // The machine is named before anything touches it.
        if (!a.words().empty()) ::setenv("INKWARDEN_ROOT", a.words()[0].c_str(), 1);
        requireMachine(MachineUse::MayMake);
        return cmdDemo(a, a.words().empty() ? std::string() : a.words()[0]);
    }
    throw UsageError{
        "unknown command " + inkw::cli::quoted(cmd) +
        " (one of: machine, monitor, port, print-processor, driver, printer, default-printer, model, "
        "network, domain, server, share, connection, suite, uninstall, demo)"};
}

}  // namespace

int main(int argc, char** argv) {
    return inkw::cli::run({"inkw-install", kUsage}, argc, argv,
                          [](std::span<char* const> args) { return run(args); });
}
