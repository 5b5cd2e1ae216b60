// The machine as the kernel functions report it.
#include <cstring>
#include <string>

#include <inkw/machine_settings.h>
#include <windows.h>
#include <base/barrier.h>

namespace {

bool isNT() { return inkw::machine::isWindowsNT(inkw::machine::windowsVersion()); }

// The Windows folder is C:\WINDOWS on every version; its system folder is SYSTEM on Windows
// 95/98 and SYSTEM32 on Windows NT.
std::string systemDirectory() { return isNT() ? "C:\\WINDOWS\\SYSTEM32" : "C:\\WINDOWS\\SYSTEM"; }

// The folder functions' rule: the length without the terminator when it fits, else the size
// needed with it.
UINT copyFolder(const std::string& path, LPSTR buffer, UINT size) {
    UINT need = static_cast<UINT>(path.size() + 1);
    if (!buffer || size < need) return need;
    std::memcpy(buffer, path.c_str(), need);
    return need - 1;
}

}  // namespace

extern "C" {

UINT WINAPI GetSystemDirectoryA(LPSTR lpBuffer, UINT uSize) try {
    return copyFolder(systemDirectory(), lpBuffer, uSize);
} catch (...) {
    return inkw::barrier::caughtLastError("GetSystemDirectoryA", UINT(0));
}

UINT WINAPI GetWindowsDirectoryA(LPSTR lpBuffer, UINT uSize) try {
    return copyFolder("C:\\WINDOWS", lpBuffer, uSize);
} catch (...) {
    return inkw::barrier::caughtLastError("GetWindowsDirectoryA", UINT(0));
}

BOOL WINAPI GetVersionExA(LPOSVERSIONINFOA info) try {
    // The extended form arrived with a later service pack than the one emulated.
    if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    inkw::machine::VersionNumbers v = inkw::machine::versionNumbers(inkw::machine::windowsVersion());
    info->dwMajorVersion = v.major;
    info->dwMinorVersion = v.minor;
    info->dwBuildNumber = v.build;
    info->dwPlatformId = v.platform;
    std::memset(info->szCSDVersion, 0, sizeof(info->szCSDVersion));
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("GetVersionExA", BOOL(FALSE));
}

DWORD WINAPI GetVersion(void) try {
    inkw::machine::VersionNumbers v = inkw::machine::versionNumbers(inkw::machine::windowsVersion());
    DWORD low = v.major | (v.minor << 8);
    // Windows NT puts its build number in the high word; Windows 95/98 set the top bits instead.
    DWORD high = v.platform == VER_PLATFORM_WIN32_NT ? (v.build & 0x7FFF) : 0xC000;
    return low | (high << 16);
} catch (...) {
    return inkw::barrier::caughtLastError("GetVersion", DWORD(0));
}

BOOL WINAPI GetUserNameA(LPSTR lpBuffer, LPDWORD pcbBuffer) try {
    if (!pcbBuffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string name = inkw::machine::userName();
    DWORD need = static_cast<DWORD>(name.size() + 1);
    if (!lpBuffer || *pcbBuffer < need) {
        *pcbBuffer = need;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(lpBuffer, name.c_str(), need);
    *pcbBuffer = need;
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("GetUserNameA", BOOL(FALSE));
}

BOOL WINAPI GetComputerNameA(LPSTR lpBuffer, LPDWORD nSize) try {
    if (!nSize) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string name = inkw::machine::computerName();
    DWORD need = static_cast<DWORD>(name.size() + 1);
    if (!lpBuffer || *nSize < need) {
        *nSize = need;
        SetLastError(ERROR_BUFFER_OVERFLOW);
        return FALSE;
    }
    std::memcpy(lpBuffer, name.c_str(), need);
    *nSize = need - 1;
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("GetComputerNameA", BOOL(FALSE));
}

}  // extern "C"
