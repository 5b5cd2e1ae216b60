// Settings of the emulated machine, read from and written to its registry where Windows keeps
// the same facts (see inkw/machine_settings.h for the keys).
#include <inkw/machine_settings.h>

#include <cstring>
#include <optional>

#include <inkw/registry.h>
#include <inkw/codepage.h>
#include <machine/setting_keys.h>
#include <registry/machine_values.h>
#include <windows.h>

namespace inkw::machine {
namespace {

using namespace keys;

constexpr const char kDefaultComputer[] = "INKWARDEN";
constexpr SIZE kDefaultScreen = {1024, 768};

std::optional<std::string> readText(const char* path, const char* name) {
    return registry::readMachineText(path, name);
}
std::optional<DWORD> readDword(const char* path, const char* name) {
    return registry::readMachineDword(path, name);
}

DWORD writeValue(const char* path, const char* name, DWORD type, const void* data, DWORD size) {
    HKEY key;
    LONG r = RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
    if (r != ERROR_SUCCESS) return static_cast<DWORD>(r);
    r = RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
    return static_cast<DWORD>(r);
}

DWORD writeText(const char* path, const char* name, std::string_view text) {
    std::string data(text);
    return writeValue(path, name, REG_SZ, data.c_str(), static_cast<DWORD>(data.size() + 1));
}

DWORD removeValue(const char* path, const char* name) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return ERROR_SUCCESS;
    LONG r = RegDeleteValueA(key, name);
    RegCloseKey(key);
    return r == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : static_cast<DWORD>(r);
}

bool validName(std::string_view name, size_t limit) {
    if (name.empty() || name.size() > limit) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (cp932::isLeadByte(c)) {
            if (++i == name.size()) return false;
            continue;
        }
        if (c < 0x20 || c == '\\' || c == 0x7F) return false;
    }
    return true;
}

Result<void> done(DWORD e) {
    if (e) return fail(e);
    return {};
}

}  // namespace

VersionNumbers versionNumbers(WindowsVersion version) {
    switch (version) {
        case WindowsVersion::Windows95:
            return {4, 0, 0x040003B6, VER_PLATFORM_WIN32_WINDOWS};
        case WindowsVersion::Windows98:
            return {4, 10, 0x040A07CE, VER_PLATFORM_WIN32_WINDOWS};
        case WindowsVersion::WindowsNT351:
            return {3, 51, 1057, VER_PLATFORM_WIN32_NT};
        case WindowsVersion::WindowsNT40:
            break;
    }
    return {4, 0, 1381, VER_PLATFORM_WIN32_NT};
}

WindowsVersion windowsVersion() {
    return versionFrom(readText(kNtVersion, "CurrentVersion"), readText(kWinVersion, "VersionNumber"));
}

Result<void> setWindowsVersion(WindowsVersion version) {
    return done(registry::batch([&]() -> DWORD {
        if (isWindowsNT(version)) {
            bool old = version == WindowsVersion::WindowsNT351;
            if (DWORD e = removeValue(kWinVersion, "VersionNumber")) return e;
            if (DWORD e = removeValue(kWinVersion, "Version")) return e;
            if (DWORD e = writeText(kNtVersion, "CurrentVersion", old ? "3.51" : "4.0")) return e;
            return writeText(kNtVersion, "CurrentBuildNumber", old ? "1057" : "1381");
        }
        bool is98 = version == WindowsVersion::Windows98;
        if (DWORD e = removeValue(kNtVersion, "CurrentVersion")) return e;
        if (DWORD e = removeValue(kNtVersion, "CurrentBuildNumber")) return e;
        if (DWORD e = writeText(kWinVersion, "VersionNumber", is98 ? "4.10.1998" : "4.00.950")) return e;
        return writeText(kWinVersion, "Version", is98 ? "Windows 98" : "Windows 95");
    }));
}

std::string userName() { return readText(kControl, kUserValue).value_or(kDefaultUser); }

Result<void> setUserName(std::string_view name) {
    if (!validName(name, UNLEN)) return fail(ERROR_INVALID_NAME);
    return done(writeText(kControl, kUserValue, name));
}

std::string computerName() { return readText(kComputerName, "ComputerName").value_or(kDefaultComputer); }

Result<void> setComputerName(std::string_view name) {
    if (!validName(name, MAX_COMPUTERNAME_LENGTH)) return fail(ERROR_INVALID_COMPUTERNAME);
    return done(writeText(kComputerName, "ComputerName", name));
}

SIZE screenSize() {
    auto w = readDword(kDisplay, "Width");
    auto h = readDword(kDisplay, "Height");
    if (!w || !h || *w == 0 || *h == 0) return kDefaultScreen;
    return SIZE{static_cast<LONG>(*w), static_cast<LONG>(*h)};
}

Result<void> setScreenSize(SIZE size) {
    if (size.cx <= 0 || size.cy <= 0 || size.cx > 16384 || size.cy > 16384)
        return fail(ERROR_INVALID_PARAMETER);
    return done(registry::batch([&]() -> DWORD {
        DWORD w = static_cast<DWORD>(size.cx), h = static_cast<DWORD>(size.cy);
        if (DWORD e = writeValue(kDisplay, "Width", REG_DWORD, &w, sizeof(w))) return e;
        return writeValue(kDisplay, "Height", REG_DWORD, &h, sizeof(h));
    }));
}

}  // namespace inkw::machine
