// What the installer lays down: monitors, ports, print processors, drivers and the network
// neighbourhood, in the keys where the spooler and the network provider read them.
#include <strings.h>

#include <inkw/spooler.h>
#include <inkw/codepage.h>

#include "profile.h"
#include "reg.h"
#include "store.h"
#include "system.h"

namespace inkw::spooler {

namespace {

bool sameText(const std::string& a, const std::string& b) { return cp932::equalsNoCase(a, b); }

Result<void> checkName(const std::string& name) {
    if (name.empty() || name.find('\\') != std::string::npos) return fail(ERROR_INVALID_NAME);
    return {};
}

std::optional<std::string> serverPath(const std::string& server) {
    auto net = reg::open(HKEY_LOCAL_MACHINE, kNetworkKey);
    if (!net) return std::nullopt;
    for (const auto& d : reg::subkeys(net->get())) {
        auto dk = reg::open(net->get(), d);
        if (!dk) continue;
        for (const auto& s : reg::subkeys(dk->get()))
            if (sameText(s, server)) return std::string(kNetworkKey) + "\\" + d + "\\" + s;
    }
    return std::nullopt;
}

}  // namespace

Result<void> installBase() {
    auto r = addMonitor(kLocalPortMonitor, "localmon.dll");
    if (!r) return r;
    for (const char* port : {"LPT1:", "LPT2:", "LPT3:", "COM1:", "COM2:", "COM3:", "COM4:", "FILE:"}) {
        r = addPort(kLocalPortMonitor, port);
        if (!r) return r;
    }
    std::vector<std::string> datatypes = {"RAW", "TEXT"};
    if (sys::isNt()) datatypes.insert(datatypes.begin() + 1, "NT EMF 1.003");
    return addPrintProcessor("winprint", "winprint.dll", datatypes);
}

Result<void> addMonitor(const std::string& name, const std::string& dll) {
    if (auto c = checkName(name); !c) return c;
    auto k = reg::create(HKEY_LOCAL_MACHINE, std::string(kMonitorsKey) + "\\" + name);
    if (!k) return fail(k.error());
    return reg::writeString(k->get(), "Driver", dll);
}

Result<void> addPort(const std::string& monitor, const std::string& port, const std::string& description) {
    if (port.empty() || port.find(',') != std::string::npos) return fail(ERROR_INVALID_NAME);
    if (sameText(monitor, kLocalPortMonitor)) {
        // The serial ports carry their line settings, as the local monitor writes them.
        const char* value = strncasecmp(port.c_str(), "COM", 3) == 0 ? "9600,n,8,1" : "";
        if (!profile::write("Ports", port.c_str(), value)) return fail(ERROR_CANTWRITE);
        return {};
    }
    if (port.find('\\') != std::string::npos) return fail(ERROR_INVALID_NAME);
    std::string monitorPath = std::string(kMonitorsKey) + "\\" + monitor;
    if (!reg::exists(HKEY_LOCAL_MACHINE, monitorPath)) return fail(ERROR_UNKNOWN_PRINT_MONITOR);
    auto k = reg::create(HKEY_LOCAL_MACHINE, monitorPath + "\\" + port);
    if (!k) return fail(k.error());
    if (!description.empty()) return reg::writeString(k->get(), "Description", description);
    return {};
}

Result<void> addPrintProcessor(const std::string& name, const std::string& dll,
                               const std::vector<std::string>& datatypes, const std::string& environment) {
    if (auto c = checkName(name); !c) return c;
    std::string env = environment.empty() ? currentEnvironment() : environment;
    auto k = reg::create(HKEY_LOCAL_MACHINE,
                         std::string(kEnvironmentsKey) + "\\" + env + "\\Print Processors\\" + name);
    if (!k) return fail(k.error());
    auto r = reg::writeString(k->get(), "Driver", dll);
    if (r && !datatypes.empty()) r = reg::writeMultiString(k->get(), "Datatypes", datatypes);
    return r;
}

Result<void> addDriver(const DriverSpec& d) {
    if (auto c = checkName(d.name); !c) return c;
    std::string env = d.environment.empty() ? currentEnvironment() : d.environment;
    DWORD version = d.version ? d.version : (sameText(env, "Windows 4.0") ? 0 : sys::driverVersion());
    if (sameText(env, "Windows 4.0")) version = 0;
    auto k = reg::create(HKEY_LOCAL_MACHINE, store::driverKeyPath(env, version, d.name));
    if (!k) return fail(k.error());
    HKEY h = k->get();
    const std::pair<const char*, const std::string*> texts[] = {
        {"Driver", &d.driverPath},  {"Data File", &d.dataFile}, {"Configuration File", &d.configFile},
        {"Help File", &d.helpFile}, {"Monitor", &d.monitor},    {"Datatype", &d.defaultDatatype},
    };
    for (const auto& [name, value] : texts) {
        auto r = reg::writeString(h, name, *value);
        if (!r) return r;
    }
    auto r = reg::writeMultiString(h, "Dependent Files", d.dependentFiles);
    if (r) r = reg::writeDword(h, "Version", version);
    return r;
}

Result<void> enableNetwork(const std::string& workgroup) {
    if (auto c = checkName(workgroup); !c) return c;
    auto k = reg::create(HKEY_LOCAL_MACHINE, kNetworkKey);
    if (!k) return fail(k.error());
    auto r = reg::writeString(k->get(), "Provider", "Microsoft Windows Network");
    if (r) r = reg::writeString(k->get(), "Workgroup", workgroup);
    if (r) r = addNetworkDomain(workgroup);
    return r;
}

Result<void> addNetworkDomain(const std::string& domain) {
    if (auto c = checkName(domain); !c) return c;
    if (!reg::exists(HKEY_LOCAL_MACHINE, kNetworkKey)) return fail(ERROR_NO_NETWORK);
    auto k = reg::create(HKEY_LOCAL_MACHINE, std::string(kNetworkKey) + "\\" + domain);
    if (!k) return fail(k.error());
    return {};
}

Result<void> addNetworkServer(const std::string& domain, const std::string& server,
                              const std::string& comment) {
    if (auto c = checkName(server); !c) return c;
    std::string domainPath = std::string(kNetworkKey) + "\\" + domain;
    if (!reg::exists(HKEY_LOCAL_MACHINE, kNetworkKey)) return fail(ERROR_NO_NETWORK);
    if (!reg::exists(HKEY_LOCAL_MACHINE, domainPath)) return fail(ERROR_NO_BROWSER_SERVERS_FOUND);
    if (auto existing = serverPath(server); existing && !sameText(*existing, domainPath + "\\" + server))
        return fail(ERROR_ALREADY_EXISTS);
    auto k = reg::create(HKEY_LOCAL_MACHINE, domainPath + "\\" + server);
    if (!k) return fail(k.error());
    return reg::writeString(k->get(), "Comment", comment);
}

Result<void> addNetworkShare(const std::string& server, const std::string& share, const std::string& comment,
                             const SharedPrinter* printer) {
    if (auto c = checkName(share); !c) return c;
    auto path = serverPath(server);
    if (!path) return fail(ERROR_BAD_NETPATH);
    std::string sharePath = *path + "\\" + share;
    if (!printer) {
        auto k = reg::create(HKEY_LOCAL_MACHINE, sharePath);
        if (!k) return fail(k.error());
        auto r = reg::writeDword(k->get(), "Type", 1);
        if (r) r = reg::writeString(k->get(), "Comment", comment);
        return r;
    }
    // A printer share holds the server's printer in the same values as a local printer.
    store::PrinterRecord rec;
    rec.name = share;
    rec.shareName = share;
    rec.port = printer->port;
    rec.driver = printer->driver;
    rec.comment = comment;
    rec.location = printer->location;
    rec.processor = printer->printProcessor;
    rec.datatype = printer->datatype;
    rec.attributes = printer->attributes | 0x8;  // PRINTER_ATTRIBUTE_SHARED
    rec.priority = printer->priority;
    auto r = store::writePrinter(sharePath, rec);
    if (!r) return r;
    auto k = reg::open(HKEY_LOCAL_MACHINE, sharePath, KEY_ALL_ACCESS);
    if (!k) return fail(k.error());
    r = reg::writeDword(k->get(), "Type", 2);
    if (r) r = reg::writeString(k->get(), "Comment", comment);
    return r;
}

}  // namespace inkw::spooler
