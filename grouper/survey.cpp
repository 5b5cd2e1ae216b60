// The printer survey: eligibility of each installed printer for a group printer.
#include "survey.h"

#include <cstring>
#include <new>

namespace grouper {
namespace {

constexpr char kModelsKey[] = "SOFTWARE\\ZOK\\Inkwarden\\Printers\\";
constexpr char kMakerPrefix[] = "ZOK ";
constexpr char kGroupProcessor[] = "ZOKPDD";
constexpr char kMonitors[] = "System\\CurrentControlSet\\control\\Print\\Monitors\\";

std::string text(const char* s) { return s ? std::string(s) : std::string(); }

// A name field keeps at most 259 bytes, never half a double-byte character.
std::string clip(const std::string& s) {
    if (s.size() < kNameBytes) return s;
    size_t keep = 0;
    while (keep < s.size()) {
        size_t step = IsDBCSLeadByte(static_cast<BYTE>(s[keep])) ? 2 : 1;
        if (keep + step > kNameBytes - 1) break;
        keep += step;
    }
    return s.substr(0, keep);
}

// The key of a name in the survey's index: its characters with the case pairs that lstrcmpiA
// treats as equal folded to capitals (ASCII and full-width Latin letters, Greek, Cyrillic, Roman
// numerals). lstrcmpiA has the last word on the records of one key.
std::u16string folded(const std::string& name) {
    if (name.empty()) return {};
    int n = MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
    if (n <= 0) return {};
    std::u16string key(static_cast<size_t>(n), u'\0');
    MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), key.data(), n);
    for (char16_t& c : key) {
        if ((c >= u'a' && c <= u'z') || (c >= 0xFF41 && c <= 0xFF5A) || (c >= 0x03B1 && c <= 0x03C9) ||
            (c >= 0x0430 && c <= 0x044F))
            c = static_cast<char16_t>(c - 0x20);
        else if (c == 0x0451)
            c = 0x0401;
        else if (c >= 0x2170 && c <= 0x217F)
            c = static_cast<char16_t>(c - 0x10);
    }
    return key;
}

bool readDword(HKEY key, const char* name, DWORD& out) {
    DWORD type = 0, value = 0, size = sizeof value;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS)
        return false;
    if (type != REG_DWORD || size != sizeof value) return false;
    out = value;
    return true;
}

bool isDigit1to9(char c) { return c >= '1' && c <= '9'; }

// "<prefix><digit 1-9>" followed by exactly the given tail.
bool matchesPattern(const std::string& port, const char* prefix, const char* tail) {
    size_t p = std::strlen(prefix), t = std::strlen(tail);
    if (port.size() != p + 1 + t) return false;
    return port.compare(0, p, prefix) == 0 && isDigit1to9(port[p]) && port.compare(p + 1, t, tail) == 0;
}

}  // namespace

SystemKind runningSystem() {
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    if (!GetVersionExA(&version)) return SystemKind::Other;
    if (version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) return SystemKind::Windows9x;
    if (version.dwPlatformId == VER_PLATFORM_WIN32_NT)
        return version.dwMajorVersion > 3 ? SystemKind::WindowsNT4 : SystemKind::WindowsNT3;
    return SystemKind::Other;
}

std::string modelKeyOf(const std::string& driver) {
    if (driver.compare(0, 4, kMakerPrefix) != 0 || driver.size() < 4) return {};
    return std::string(kModelsKey) + driver.substr(4);
}

LONG categoryOfDriver(const std::string& driver) {
    std::string key = modelKeyOf(driver);
    if (key.empty()) return -1;
    HKEY model = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &model) != ERROR_SUCCESS) return -1;
    DWORD category = 0;
    bool has = readDword(model, "GroupingCategory", category);
    RegCloseKey(model);
    return has ? static_cast<LONG>(category) : 0;
}

MonitorPorts readMonitorPorts(SystemKind system) {
    MonitorPorts out;
    std::string key = std::string(kMonitors) +
                      (system == SystemKind::Windows9x ? "ZOK TCP/IP Printing System" : "ZOK Network Port");
    HKEY monitor = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &monitor) != ERROR_SUCCESS) return out;
    char name[kNameBytes];
    for (DWORD i = 0;; ++i) {
        DWORD len = sizeof name;
        if (RegEnumValueA(monitor, i, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        out.names.emplace(name, len);
    }
    for (DWORD i = 0;; ++i) {
        DWORD len = sizeof name;
        if (RegEnumKeyExA(monitor, i, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        out.names.emplace(name, len);
    }
    RegCloseKey(monitor);
    return out;
}

DWORD portClass(const std::string& port, SystemKind system, const MonitorPorts* listed) {
    if (matchesPattern(port, "LPT", ":")) return PORT_LPT;
    if (matchesPattern(port, "LPTN", ":")) return PORT_LPTN;
    if (matchesPattern(port, "LPTUSB", "")) return PORT_LPTUSB;
    if (port.empty()) return 0;
    // The maker's port monitor lists the port as a value or a subkey of exactly that name.
    bool monitored =
        listed ? listed->names.count(port) != 0 : readMonitorPorts(system).names.count(port) != 0;
    return monitored ? DWORD(PORT_MONITOR) : 0;
}

bool portAccepted(const std::string& port, SystemKind system, const MonitorPorts* listed) {
    DWORD accepted = 0;
    switch (system) {
        case SystemKind::Windows9x:
            accepted = PORT_LPT | PORT_MONITOR | PORT_LPTUSB;
            break;
        case SystemKind::WindowsNT4:
            accepted = PORT_LPT | PORT_MONITOR;
            break;
        case SystemKind::WindowsNT3:
            accepted = PORT_LPTN | PORT_MONITOR;
            break;
        case SystemKind::Other:
            return false;
    }
    return (portClass(port, system, listed) & accepted) != 0;
}

DWORD printerFlags(const PRINTER_INFO_2A& printer, SystemKind system, const MonitorPorts* listed) {
    std::string key = modelKeyOf(text(printer.pDriverName));
    if (key.empty()) return 0;
    HKEY model = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &model) != ERROR_SUCCESS) return 0;
    DWORD level = 0;
    bool has = readDword(model, "PDDLevel", level);
    RegCloseKey(model);
    if (!has || !(level & 1)) return 0;

    DWORD flags = PF_SWITCHABLE;
    if (printer.Attributes & PRINTER_ATTRIBUTE_ENABLE_BIDI) flags |= PF_BIDI;
    if (printer.Attributes & PRINTER_ATTRIBUTE_LOCAL) flags |= PF_LOCAL;
    if (portAccepted(text(printer.pPortName), system, listed)) flags |= PF_PORTOK;
    if (text(printer.pPrintProcessor) == kGroupProcessor) flags |= PF_GROUP;
    return flags;
}

bool canBeMember(DWORD flags) {
    const DWORD needed = PF_SWITCHABLE | PF_BIDI | PF_LOCAL | PF_PORTOK;
    return (flags & needed) == needed && !(flags & PF_GROUP);
}

PrinterList enumeratePrinters(SystemKind system) {
    DWORD flags =
        system == SystemKind::Windows9x ? PRINTER_ENUM_LOCAL : PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    PrinterList list;
    DWORD needed = 0, returned = 0;
    // The list can grow between the size query and the read; ask again when it did.
    for (int attempt = 0; attempt < 3; ++attempt) {
        BYTE* data = list.buffer.empty() ? nullptr : list.buffer.data();
        if (EnumPrintersA(flags, nullptr, 2, data, static_cast<DWORD>(list.buffer.size()), &needed,
                          &returned)) {
            list.entries = returned ? reinterpret_cast<const PRINTER_INFO_2A*>(list.buffer.data()) : nullptr;
            list.count = returned;
            return list;
        }
        DWORD error = GetLastError();
        if (error != ERROR_INSUFFICIENT_BUFFER || needed == 0) {
            PrinterList failed;
            failed.error = error != ERROR_SUCCESS ? error : ERROR_INVALID_FUNCTION;
            return failed;
        }
        list.buffer.assign(needed, 0);
    }
    PrinterList failed;
    failed.error = ERROR_INSUFFICIENT_BUFFER;
    return failed;
}

HRESULT Survey::build() {
    records_.clear();
    byName_.clear();
    SystemKind system = runningSystem();
    PrinterList list = enumeratePrinters(system);
    if (list.error != ERROR_SUCCESS) return HRESULT_FROM_WIN32(list.error);
    const MonitorPorts listed = readMonitorPorts(system);
    for (DWORD i = 0; i < list.count; ++i) {
        const PRINTER_INFO_2A& printer = list.entries[i];
        DWORD flags = printerFlags(printer, system, &listed);
        if (flags == 0) continue;
        PrinterRecord record;
        record.name = clip(text(printer.pPrinterName));
        record.flags = flags;
        record.driver = clip(text(printer.pDriverName));
        record.groupingCategory = categoryOfDriver(text(printer.pDriverName));
        record.location = clip(text(printer.pLocation));
        byName_[folded(record.name)].push_back(records_.size());
        records_.push_back(std::move(record));
    }
    return S_OK;
}

HRESULT Survey::rebuild(std::shared_ptr<const Survey>& out) {
    out.reset();
    try {
        auto survey = std::make_shared<Survey>();
        HRESULT hr = survey->build();
        if (FAILED(hr)) return hr;
        out = std::move(survey);
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

size_t Survey::indexOf(const std::string& name) const {
    auto bucket = byName_.find(folded(name));
    if (bucket == byName_.end()) return records_.size();
    for (size_t i : bucket->second)
        if (lstrcmpiA(records_[i].name.c_str(), name.c_str()) == 0) return i;
    return records_.size();
}

std::vector<Candidate> Survey::candidates() const {
    std::vector<Candidate> out;
    for (size_t i = 0; i < records_.size(); ++i)
        if (canBeMember(records_[i].flags)) out.push_back(Candidate{i, static_cast<int>(out.size()) + 1});
    return out;
}

bool nameClashes(const std::string& name) {
    PrinterList list = enumeratePrinters(runningSystem());
    for (DWORD i = 0; i < list.count; ++i)
        if (text(list.entries[i].pPrinterName) == name) return true;
    return false;
}

}  // namespace grouper
