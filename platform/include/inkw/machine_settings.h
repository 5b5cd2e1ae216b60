// Settings of the emulated machine, kept in its registry: the Windows version it claims to be,
// the user and computer names, the screen size. Set by the installer and by tests; read by the
// kernel (GetVersionExA, GetUserNameA, GetComputerNameA) and the window manager (screen size).
//
// Where they live:
//   version   Windows NT: HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion, "CurrentVersion"
//             ("3.51", "4.0") and "CurrentBuildNumber"; Windows 95/98: that value is absent and
//             HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion holds "VersionNumber" ("4.00.950",
//             "4.10.1998") and "Version". Neither present: Windows NT 4.0.
//   user      HKLM\System\CurrentControlSet\control, "Current User"; default "user". The user's
//             branch of HKEY_USERS (HKEY_CURRENT_USER) is named after the user.
//   computer  HKLM\System\CurrentControlSet\control\ComputerName\ComputerName, "ComputerName";
//             default "INKWARDEN".
//   screen    HKLM\SOFTWARE\Inkwarden Platform\Display, "Width" and "Height" (DWORD); default
//             1024 x 768.
#pragma once
#pragma GCC visibility push(default)
#include <string>
#include <string_view>

#include "../windef.h"
#include "machine.h"
#include "result.h"

namespace inkw::machine {

struct VersionNumbers {
    DWORD major;
    DWORD minor;
    DWORD build;     // as GetVersionExA reports it (95/98: version in the high word)
    DWORD platform;  // VER_PLATFORM_WIN32_WINDOWS (1) or VER_PLATFORM_WIN32_NT (2)
};

WindowsVersion windowsVersion();
Result<void> setWindowsVersion(WindowsVersion version);
VersionNumbers versionNumbers(WindowsVersion version);

// Names are CP932 bytes. A user name holds 1 to 256 bytes, a computer name 1 to 15; neither
// holds a backslash or a control character (ERROR_INVALID_NAME otherwise).
std::string userName();
Result<void> setUserName(std::string_view name);
std::string computerName();
Result<void> setComputerName(std::string_view name);

// The size of the primary screen in pixels.
SIZE screenSize();
Result<void> setScreenSize(SIZE size);

}  // namespace inkw::machine
#pragma GCC visibility pop
