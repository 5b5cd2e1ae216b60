// Reading and writing the spooler's registry records.
#include "store.h"

#include <strings.h>

#include <inkw/machine_settings.h>
#include <inkw/spooler.h>
#include <inkw/codepage.h>
#include <inkw/registry.h>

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

namespace {

// The values of a printer's key that make its record, with what a missing value or one of
// another type leaves (the record's own defaults).
struct PrinterField {
    std::string_view name;
    std::string PrinterRecord::*text;
    DWORD PrinterRecord::*number;
};
constexpr PrinterField kPrinterFields[] = {
    {"Share Name", &PrinterRecord::shareName, nullptr},
    {"Port", &PrinterRecord::port, nullptr},
    {"Printer Driver", &PrinterRecord::driver, nullptr},
    {"Description", &PrinterRecord::comment, nullptr},
    {"Location", &PrinterRecord::location, nullptr},
    {"Separator File", &PrinterRecord::sepFile, nullptr},
    {"Print Processor", &PrinterRecord::processor, nullptr},
    {"Datatype", &PrinterRecord::datatype, nullptr},
    {"Parameters", &PrinterRecord::parameters, nullptr},
    {"Attributes", nullptr, &PrinterRecord::attributes},
    {"Priority", nullptr, &PrinterRecord::priority},
    {"Default Priority", nullptr, &PrinterRecord::defaultPriority},
    {"StartTime", nullptr, &PrinterRecord::startTime},
    {"UntilTime", nullptr, &PrinterRecord::untilTime},
    {"Status", nullptr, &PrinterRecord::status},
    {"dnsTimeout", nullptr, &PrinterRecord::dnsTimeout},
    {"txTimeout", nullptr, &PrinterRecord::txTimeout},
};

// Value names match as the registry matches them: ASCII letters without regard to case, every
// other byte as it is (the fields' names are ASCII).
bool sameValueName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

enum class ShareFrom { Value, Reference };

// Fills a printer's record from its key's values, one value at a time. The values mostly come in
// the order writePrinter gives them, which is the order of the fields, so the field after the
// last one found is tried first.
class PrinterValues {
public:
    PrinterValues(PrinterRecord& r, ShareFrom share) : r_(r), share_(share) {}

    // Text as REG_SZ or REG_EXPAND_SZ up to its first zero byte, numbers as a REG_DWORD of four
    // bytes; a value of another type leaves its field as it is. A key's value names are unique,
    // so each field is given at most once.
    void take(std::string_view name, DWORD type, std::string_view data) {
        constexpr size_t n = std::size(kPrinterFields);
        for (size_t tried = 0; tried < n; ++tried) {
            size_t i = (next_ + tried) % n;
            const PrinterField& f = kPrinterFields[i];
            if (!sameValueName(name, f.name)) continue;
            next_ = i + 1;
            if (f.text) {
                if (type != REG_SZ && type != REG_EXPAND_SZ) return;
                if (f.text == &PrinterRecord::shareName && share_ == ShareFrom::Reference) return;
                (r_.*f.text).assign(data.substr(0, data.find('\0')));
            } else if (type == REG_DWORD && data.size() == sizeof(DWORD)) {
                const auto* b = reinterpret_cast<const unsigned char*>(data.data());
                r_.*f.number = DWORD(b[0]) | DWORD(b[1]) << 8 | DWORD(b[2]) << 16 | DWORD(b[3]) << 24;
            }
            return;
        }
    }

private:
    PrinterRecord& r_;
    ShareFrom share_;
    size_t next_ = 0;
};

}  // namespace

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
    reg::KeyValues values(k->get());
    PrinterValues fields(r, ref.remote() ? ShareFrom::Reference : ShareFrom::Value);
    for (const auto& v : values.all()) fields.take(v.name, v.type, v.data);
    if (ref.remote()) {
        // Seen from here a printer of another computer is a network printer.
        r.attributes = (r.attributes & ~DWORD(PRINTER_ATTRIBUTE_LOCAL)) | PRINTER_ATTRIBUTE_NETWORK;
    }
    return r;
}

Result<std::vector<PrinterRecord>> localPrinterRecords() {
    std::vector<PrinterRecord> out;
    auto printers = reg::open(HKEY_LOCAL_MACHINE, kPrintersKey);
    if (!printers) return out;
    // Every printer's key and values in one ordered read, as readPrinter would read them one by one.
    std::optional<PrinterValues> fields;
    DWORD rc = registry::readSubKeyValues(
        printers->get(),
        [&](std::string_view key) {
            out.emplace_back().name = key;
            fields.emplace(out.back(), ShareFrom::Value);
        },
        [&](std::string_view name, DWORD type, std::string_view data) { fields->take(name, type, data); });
    if (rc != ERROR_SUCCESS) return fail(rc);
    return out;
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
