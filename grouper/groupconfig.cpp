// Group printer data: the configuration values, creation through the spooler, the change notice.
#include "groupconfig.h"

#include <cstring>

namespace grouper {
namespace {

constexpr char kPrintersKey[] = "System\\CurrentControlSet\\control\\Print\\Printers\\";
constexpr char kGroupKey[] = "SOFTWARE\\ZOK\\Inkwarden\\GRP";
constexpr char kChangeEvent[] = "ZOKGRP:ChangeGroupPrinter";
constexpr char kSwitcherClass[] = "WZD70WndClass";
constexpr char kSwitcherTitle[] = "ZOKWZD70";
constexpr UINT kSwitcherChanged = WM_USER + 2;

bool queryValue(HKEY key, const char* name, DWORD& type, std::vector<BYTE>& data) {
    DWORD size = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
    data.assign(size, 0);
    if (size == 0) return true;
    return RegQueryValueExA(key, name, nullptr, &type, data.data(), &size) == ERROR_SUCCESS &&
           (data.resize(size), true);
}

// Names separated by terminators and closed by an empty one; whatever follows the first empty
// name, or a last name without a terminator, is not a member.
std::vector<std::string> splitNames(const std::vector<BYTE>& data) {
    std::vector<std::string> names;
    size_t pos = 0;
    while (pos < data.size()) {
        size_t end = pos;
        while (end < data.size() && data[end] != 0) ++end;
        if (end == data.size() || end == pos) break;
        names.emplace_back(reinterpret_cast<const char*>(data.data()) + pos, end - pos);
        pos = end + 1;
    }
    return names;
}

}  // namespace

std::string driverDataKeyOf(const std::string& printer, SystemKind system) {
    std::string name = printer;
    // Windows NT keeps a printer name with backslashes under a key with commas.
    if (system == SystemKind::WindowsNT4 || system == SystemKind::WindowsNT3)
        for (size_t i = 0; i < name.size(); ++i) {
            if (IsDBCSLeadByte(static_cast<BYTE>(name[i]))) {
                ++i;
                continue;
            }
            if (name[i] == '\\') name[i] = ',';
        }
    return std::string(kPrintersKey) + name + "\\PrinterDriverData";
}

bool readGroupConfiguration(const std::string& printer, GroupConfiguration& out) {
    out = GroupConfiguration{};
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, driverDataKeyOf(printer, runningSystem()).c_str(), 0, KEY_READ,
                      &key) != ERROR_SUCCESS)
        return false;
    DWORD type = 0;
    std::vector<BYTE> names, priorities, defaultMember;
    bool complete = queryValue(key, "PDD_PrinterNames", type, names) &&
                    (type == REG_MULTI_SZ || type == REG_BINARY) &&
                    queryValue(key, "PDD_Priority", type, priorities) && type == REG_BINARY &&
                    queryValue(key, "PDD_DefaultPrinter", type, defaultMember) && type == REG_SZ;
    DWORD logMax = 0, size = sizeof logMax;
    bool hasLogMax = complete &&
                     RegQueryValueExA(key, "PDD_SpoolerLogMax", nullptr, &type,
                                      reinterpret_cast<BYTE*>(&logMax), &size) == ERROR_SUCCESS &&
                     type == REG_DWORD && size == sizeof logMax;
    RegCloseKey(key);
    if (!complete) return false;

    out.members = splitNames(names);
    for (size_t i = 0; i + 4 <= priorities.size(); i += 4) {
        DWORD p = 0;
        std::memcpy(&p, priorities.data() + i, 4);
        out.priorities.push_back(p);
    }
    size_t end = 0;
    while (end < defaultMember.size() && defaultMember[end] != 0) ++end;
    out.defaultMember.assign(reinterpret_cast<const char*>(defaultMember.data()), end);
    if (hasLogMax) out.spoolerLogMax = logMax < 1 ? 1 : logMax > 100 ? 100 : logMax;
    return true;
}

bool writeGroupConfiguration(const std::string& printer, const std::vector<std::string>& members,
                             DWORD spoolerLogMax) {
    SystemKind system = runningSystem();
    HKEY key = nullptr;
    bool opened = RegOpenKeyExA(HKEY_LOCAL_MACHINE, driverDataKeyOf(printer, system).c_str(), 0,
                                KEY_SET_VALUE, &key) == ERROR_SUCCESS;
    if (opened) {
        std::string names;
        for (const std::string& m : members) {
            names += m;
            names.push_back('\0');
        }
        names.push_back('\0');
        DWORD namesType = system == SystemKind::Windows9x ? REG_BINARY : REG_MULTI_SZ;
        RegSetValueExA(key, "PDD_PrinterNames", 0, namesType, reinterpret_cast<const BYTE*>(names.data()),
                       static_cast<DWORD>(names.size()));

        std::vector<BYTE> priorities;
        for (DWORD i = 1; i <= members.size(); ++i) {
            BYTE le[4] = {static_cast<BYTE>(i), static_cast<BYTE>(i >> 8), static_cast<BYTE>(i >> 16),
                          static_cast<BYTE>(i >> 24)};
            priorities.insert(priorities.end(), le, le + 4);
        }
        RegSetValueExA(key, "PDD_Priority", 0, REG_BINARY, priorities.empty() ? nullptr : priorities.data(),
                       static_cast<DWORD>(priorities.size()));

        std::string first = members.empty() ? std::string() : members.front();
        RegSetValueExA(key, "PDD_DefaultPrinter", 0, REG_SZ, reinterpret_cast<const BYTE*>(first.c_str()),
                       static_cast<DWORD>(first.size() + 1));
        RegSetValueExA(key, "PDD_SpoolerLogMax", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&spoolerLogMax),
                       sizeof spoolerLogMax);
        RegCloseKey(key);
    }
    sendChangeNotice();
    return opened;
}

DWORD memberLimit() {
    if (runningSystem() != SystemKind::Windows9x) return 0;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kGroupKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return kDefaultMemberMax;
    DWORD type = 0, value = 0, size = sizeof value;
    bool has = RegQueryValueExA(key, "GroupMemberMax", nullptr, &type, reinterpret_cast<BYTE*>(&value),
                                &size) == ERROR_SUCCESS &&
               type == REG_DWORD && size == sizeof value;
    RegCloseKey(key);
    return has ? value : kDefaultMemberMax;
}

bool createGroupPrinter(const std::string& name, const std::string& driver) {
    SystemKind system = runningSystem();
    const char* port = system == SystemKind::Windows9x ? "VPT1"
                       : system == SystemKind::Other   ? "LPT1:"
                                                       : "VPT1:";
    // The spooler learns the virtual port from the profile's port list.
    if (system != SystemKind::Other) WriteProfileStringA("Ports", port, "");

    DWORD needed = 0, returned = 0;
    EnumPortsA(nullptr, 1, nullptr, 0, &needed, &returned);
    std::vector<BYTE> ports(needed ? needed : 1);
    if (!EnumPortsA(nullptr, 1, ports.data(), static_cast<DWORD>(ports.size()), &needed, &returned))
        return false;

    std::string printerName = name, driverName = driver, portName = port;
    char processor[] = "ZOKPDD";
    char datatype[] = "RAW";
    PRINTER_INFO_2A info{};
    info.pPrinterName = printerName.data();
    info.pPortName = portName.data();
    info.pDriverName = driverName.data();
    info.pPrintProcessor = processor;
    info.pDatatype = datatype;
    info.Attributes = PRINTER_ATTRIBUTE_DEFAULT | PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_ENABLE_BIDI;
    info.Priority = 1;
    HANDLE printer = AddPrinterA(nullptr, 2, reinterpret_cast<BYTE*>(&info));
    if (!printer) return false;
    ClosePrinter(printer);
    return true;
}

void sendChangeNotice() {
    SystemKind system = runningSystem();
    if (system == SystemKind::WindowsNT4 || system == SystemKind::WindowsNT3) {
        HANDLE event = OpenEventA(EVENT_MODIFY_STATE, FALSE, kChangeEvent);
        if (!event) return;
        SetEvent(event);
        CloseHandle(event);
        return;
    }
    HWND switcher = FindWindowA(kSwitcherClass, kSwitcherTitle);
    if (switcher) PostMessageA(switcher, kSwitcherChanged, 0, 0);
}

}  // namespace grouper
