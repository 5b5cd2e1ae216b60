// Reading and writing the spooler's registry records.
#include "store.h"

#include <strings.h>

#include <inkw/machine_settings.h>
#include <inkw/spooler.h>
#include <inkw/codepage.h>

#include "profile.h"
#include "reg.h"
#include "system.h"

namespace inkw::spooler::store {

namespace {

bool sameText(const std::string& a, const std::string& b) { return cp932::equalsNoCase(a, b); }

// "\\SERVER\printer" split into its two parts; nothing for any other shape.
std::optional<std::pair<std::string, std::string>> splitUnc(const std::string& name) {
    if (name.size() < 5 || name[0] != '\\' || name[1] != '\\') return std::nullopt;
    auto slash = name.find('\\', 2);
    if (slash == std::string::npos || slash == 2 || slash + 1 >= name.size()) return std::nullopt;
    if (name.find('\\', slash + 1) != std::string::npos) return std::nullopt;
    return std::make_pair(name.substr(2, slash - 2), name.substr(slash + 1));
}

// The neighbourhood path of a server, with the server's name as stored.
std::optional<std::pair<std::string, std::string>> findServer(const std::string& server) {
    auto net = reg::open(HKEY_LOCAL_MACHINE, kNetworkKey);
    if (!net) return std::nullopt;
    for (const auto& domain : reg::subkeys(net->get())) {
        auto d = reg::open(net->get(), domain);
        if (!d) continue;
        for (const auto& s : reg::subkeys(d->get())) {
            if (sameText(s, server))
                return std::make_pair(std::string(kNetworkKey) + "\\" + domain + "\\" + s, s);
        }
    }
    return std::nullopt;
}

std::optional<PrinterRef> findRemote(const std::string& server, const std::string& share) {
    auto found = findServer(server);
    if (!found) return std::nullopt;
    auto s = reg::open(HKEY_LOCAL_MACHINE, found->first);
    if (!s) return std::nullopt;
    for (const auto& name : reg::subkeys(s->get())) {
        if (!sameText(name, share)) continue;
        auto k = reg::open(s->get(), name);
        if (!k || reg::readDword(k->get(), "Type", 0) != 2) return std::nullopt;
        return PrinterRef{"\\\\" + found->second + "\\" + name, "\\\\" + found->second,
                          found->first + "\\" + name};
    }
    return std::nullopt;
}

}  // namespace

std::string connectionKeyName(const std::string& uncName) {
    std::string k = uncName;
    for (char& c : k)
        if (c == '\\') c = ',';
    return k;
}

bool isThisComputer(const std::string& server) { return sameText(server, machine::computerName()); }

std::optional<PrinterRef> findPrinter(const std::string& name) {
    if (name.empty()) return std::nullopt;
    if (auto unc = splitUnc(name)) {
        // This computer's own printers may be named through it.
        if (isThisComputer(unc->first)) return findPrinter(unc->second);
        return findRemote(unc->first, unc->second);
    }
    if (name.find('\\') != std::string::npos) return std::nullopt;
    // One lookup by name, as key names compare without regard to case; the record keeps the
    // spelling the printer has (its key's own), so a machine of thousands of printers is not
    // walked for every open.
    std::string path = std::string(kPrintersKey) + "\\" + name;
    auto key = reg::open(HKEY_LOCAL_MACHINE, path);
    if (!key) return std::nullopt;
    std::optional<std::string> spelled = reg::readString(key->get(), "Name");
    if (spelled && sameText(*spelled, name))
        return PrinterRef{*spelled, {}, std::string(kPrintersKey) + "\\" + *spelled};
    // A key written without its name value: its own spelling comes from the enumeration.
    auto printers = reg::open(HKEY_LOCAL_MACHINE, kPrintersKey);
    if (!printers) return std::nullopt;
    for (const auto& child : reg::subkeys(printers->get()))
        if (sameText(child, name)) return PrinterRef{child, {}, std::string(kPrintersKey) + "\\" + child};
    return std::nullopt;
}

std::vector<PrinterRef> localPrinters() {
    std::vector<PrinterRef> out;
    auto printers = reg::open(HKEY_LOCAL_MACHINE, kPrintersKey);
    if (!printers) return out;
    for (const auto& key : reg::subkeys(printers->get()))
        out.push_back(PrinterRef{key, {}, std::string(kPrintersKey) + "\\" + key});
    return out;
}

std::vector<PrinterRef> connections() {
    std::vector<PrinterRef> out;
    auto conns = reg::open(HKEY_CURRENT_USER, kConnectionsKey);
    if (!conns) return out;
    for (const auto& key : reg::subkeys(conns->get())) {
        std::string name = key;
        for (char& c : name)
            if (c == ',') c = '\\';
        auto unc = splitUnc(name);
        if (!unc) continue;
        if (auto remote = findRemote(unc->first, unc->second)) {
            out.push_back(*remote);
            continue;
        }
        // The server is gone from the neighbourhood: the connection stays, with what the user's
        // key knows of it.
        out.push_back(PrinterRef{name, "\\\\" + unc->first, {}});
    }
    return out;
}

std::optional<PrinterRef> findConnection(const std::string& name) {
    for (auto& c : connections())
        if (sameText(c.name, name)) return c;
    return std::nullopt;
}

std::optional<std::vector<PrinterRef>> serverPrinters(const std::string& server) {
    auto found = findServer(server);
    if (!found) return std::nullopt;
    std::vector<PrinterRef> out;
    auto s = reg::open(HKEY_LOCAL_MACHINE, found->first);
    if (!s) return out;
    for (const auto& share : reg::subkeys(s->get())) {
        auto k = reg::open(s->get(), share);
        if (k && reg::readDword(k->get(), "Type", 0) == 2)
            out.push_back(PrinterRef{"\\\\" + found->second + "\\" + share, "\\\\" + found->second,
                                     found->first + "\\" + share});
    }
    return out;
}

PrinterRecord readPrinter(const PrinterRef& ref) {
    PrinterRecord r;
    r.name = ref.name;
    r.server = ref.server;
    if (ref.remote()) r.shareName = ref.name.substr(ref.name.rfind('\\') + 1);
    auto k = reg::open(HKEY_LOCAL_MACHINE, ref.keyPath);
    if (ref.keyPath.empty() || !k) {
        r.attributes = PRINTER_ATTRIBUTE_NETWORK;
        return r;
    }
    // The record's values in one read of the key.
    reg::KeyValues v(k->get());
    if (!ref.remote()) r.shareName = v.string("Share Name", "");
    r.port = v.string("Port", "");
    r.driver = v.string("Printer Driver", "");
    r.comment = v.string("Description", "");
    r.location = v.string("Location", "");
    r.sepFile = v.string("Separator File", "");
    r.processor = v.string("Print Processor", "");
    r.datatype = v.string("Datatype", "");
    r.parameters = v.string("Parameters", "");
    r.attributes = v.dword("Attributes", 0);
    r.priority = v.dword("Priority", 1);
    r.defaultPriority = v.dword("Default Priority", 0);
    r.startTime = v.dword("StartTime", 0);
    r.untilTime = v.dword("UntilTime", 0);
    r.status = v.dword("Status", 0);
    r.dnsTimeout = v.dword("dnsTimeout", 15000);
    r.txTimeout = v.dword("txTimeout", 45000);
    if (ref.remote()) {
        // Seen from here a printer of another computer is a network printer.
        r.attributes = (r.attributes & ~DWORD(PRINTER_ATTRIBUTE_LOCAL)) | PRINTER_ATTRIBUTE_NETWORK;
    }
    return r;
}

Result<void> writePrinter(const std::string& keyPath, const PrinterRecord& rec) {
    auto k = reg::create(HKEY_LOCAL_MACHINE, keyPath);
    if (!k) return fail(k.error());
    HKEY h = k->get();
    const std::pair<const char*, const std::string*> texts[] = {
        {"Name", &rec.name},
        {"Share Name", &rec.shareName},
        {"Port", &rec.port},
        {"Printer Driver", &rec.driver},
        {"Description", &rec.comment},
        {"Location", &rec.location},
        {"Separator File", &rec.sepFile},
        {"Print Processor", &rec.processor},
        {"Datatype", &rec.datatype},
        {"Parameters", &rec.parameters},
    };
    for (const auto& [name, value] : texts) {
        auto r = reg::writeString(h, name, *value);
        if (!r) return r;
    }
    const std::pair<const char*, DWORD> numbers[] = {
        {"Attributes", rec.attributes},
        {"Priority", rec.priority},
        {"Default Priority", rec.defaultPriority},
        {"StartTime", rec.startTime},
        {"UntilTime", rec.untilTime},
        {"Status", rec.status},
        {"dnsTimeout", rec.dnsTimeout},
        {"txTimeout", rec.txTimeout},
    };
    for (const auto& [name, value] : numbers) {
        auto r = reg::writeDword(h, name, value);
        if (!r) return r;
    }
    auto data = reg::create(h, "PrinterDriverData");
    if (!data) return fail(data.error());
    return {};
}

bool knownEnvironment(const std::string& environment) {
    if (sameText(environment, "Windows NT x86") || sameText(environment, "Windows 4.0")) return true;
    return reg::exists(HKEY_LOCAL_MACHINE, std::string(kEnvironmentsKey) + "\\" + environment);
}

std::string driverKeyPath(const std::string& environment, DWORD version, const std::string& name) {
    std::string env = environment.empty() ? currentEnvironment() : environment;
    std::string base = std::string(kEnvironmentsKey) + "\\" + env + "\\Drivers\\";
    // Windows 95/98 keeps its drivers without a version level.
    if (sameText(env, "Windows 4.0")) return base + name;
    return base + "Version-" + std::to_string(version) + "\\" + name;
}

std::optional<DriverRecord> findDriver(const std::string& name, const std::string& environment) {
    if (name.empty()) return std::nullopt;
    std::string env = environment.empty() ? currentEnvironment() : environment;
    std::vector<DWORD> versions;
    if (sameText(env, "Windows 4.0")) {
        versions = {0};
    } else {
        versions = {sys::driverVersion()};
        for (DWORD v : {3u, 2u, 1u, 0u})
            if (v != versions.front()) versions.push_back(v);
    }
    for (DWORD v : versions) {
        std::string path = driverKeyPath(env, v, name);
        auto k = reg::open(HKEY_LOCAL_MACHINE, path);
        if (!k) continue;
        // The key's own spelling of the name.
        auto parent = reg::open(HKEY_LOCAL_MACHINE, path.substr(0, path.rfind('\\')));
        DriverRecord d;
        d.name = name;
        if (parent)
            for (const auto& s : reg::subkeys(parent->get()))
                if (sameText(s, name)) d.name = s;
        HKEY h = k->get();
        d.environment = env;
        d.version = reg::readDword(h, "Version", v);
        d.driverPath = reg::readString(h, "Driver", "");
        d.dataFile = reg::readString(h, "Data File", "");
        d.configFile = reg::readString(h, "Configuration File", "");
        d.helpFile = reg::readString(h, "Help File", "");
        d.monitor = reg::readString(h, "Monitor", "");
        d.defaultDatatype = reg::readString(h, "Datatype", "");
        d.dependentFiles = reg::readMultiString(h, "Dependent Files");
        return d;
    }
    return std::nullopt;
}

namespace {

std::string processorPath(const std::string& name) {
    return std::string(kEnvironmentsKey) + "\\" + currentEnvironment() + "\\Print Processors\\" + name;
}

}  // namespace

bool printProcessorExists(const std::string& name) {
    return !name.empty() && reg::exists(HKEY_LOCAL_MACHINE, processorPath(name));
}

std::vector<std::string> printProcessorDatatypes(const std::string& name) {
    auto k = reg::open(HKEY_LOCAL_MACHINE, processorPath(name));
    if (!k) return {};
    return reg::readMultiString(k->get(), "Datatypes");
}

std::vector<PortRecord> ports() {
    std::vector<PortRecord> out;
    profile::Place local = profile::placeOf("Ports");
    if (auto k = reg::open(local.root, local.path))
        for (auto& name : reg::valueNames(k->get())) out.push_back({name, kLocalPortMonitor, "Local Port"});
    auto monitors = reg::open(HKEY_LOCAL_MACHINE, kMonitorsKey);
    if (!monitors) return out;
    for (const auto& monitor : reg::subkeys(monitors->get())) {
        if (sameText(monitor, kLocalPortMonitor)) continue;
        auto m = reg::open(monitors->get(), monitor);
        if (!m) continue;
        // A monitor keeps its ports as subkeys, directly or under "Ports".
        reg::Key portsKey;
        if (auto p = reg::open(m->get(), "Ports")) portsKey = std::move(*p);
        HKEY from = portsKey ? portsKey.get() : m->get();
        for (const auto& port : reg::subkeys(from)) {
            auto pk = reg::open(from, port);
            std::string description = pk ? reg::readString(pk->get(), "Description", monitor) : monitor;
            out.push_back({port, monitor, description});
        }
    }
    return out;
}

bool portsExist(const std::string& portList) {
    if (portList.empty()) return false;
    auto known = ports();
    size_t start = 0;
    while (start <= portList.size()) {
        size_t comma = portList.find(',', start);
        std::string one =
            portList.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        bool found = false;
        for (const auto& p : known) found = found || sameText(p.name, one);
        // Windows 95/98 prints to a network printer through its share name as the port.
        if (!found && !sys::isNt() && findPrinter(one) && one.rfind("\\\\", 0) == 0) found = true;
        if (!found) return false;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return true;
}

std::string devicesText(const PrinterRecord& rec) {
    std::string port = rec.port.substr(0, rec.port.find(','));
    if (sys::isNt()) return "winspool," + port;
    return rec.driver + "," + port;
}

void writeDeviceEntries(const std::string& name, const std::optional<std::string>& devices) {
    if (!devices) {
        profile::write("devices", name.c_str(), nullptr);
        profile::write("PrinterPorts", name.c_str(), nullptr);
        return;
    }
    profile::write("devices", name.c_str(), devices->c_str());
    profile::write("PrinterPorts", name.c_str(), (*devices + ",15,45").c_str());
}

}  // namespace inkw::spooler::store
