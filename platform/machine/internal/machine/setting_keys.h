// Where the machine's settings live in its registry, and how the version values read. Kept below
// the registry because the registry itself follows two of them: the current user's name (its
// branch of HKEY_USERS is HKEY_CURRENT_USER) and which system's rules apply.
#pragma once
#include <optional>
#include <string>

#include <inkw/machine.h>

namespace inkw::machine::keys {

inline constexpr char kNtVersion[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
inline constexpr char kWinVersion[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
inline constexpr char kControl[] = "System\\CurrentControlSet\\control";
inline constexpr char kComputerName[] = "System\\CurrentControlSet\\control\\ComputerName\\ComputerName";
inline constexpr char kDisplay[] = "SOFTWARE\\Inkwarden Platform\\Display";

// The user's name: kControl, "Current User"; this when the value is absent.
inline constexpr char kUserValue[] = "Current User";
inline constexpr char kDefaultUser[] = "user";

// The version from kNtVersion "CurrentVersion" and kWinVersion "VersionNumber" (either may be
// absent): Windows NT when the first is present, Windows 95/98 by the second, else NT 4.0.
inline WindowsVersion versionFrom(const std::optional<std::string>& ntCurrentVersion,
                                  const std::optional<std::string>& winVersionNumber) {
    if (ntCurrentVersion)
        return *ntCurrentVersion == "3.51" ? WindowsVersion::WindowsNT351 : WindowsVersion::WindowsNT40;
    if (winVersionNumber)
        return winVersionNumber->rfind("4.10", 0) == 0 ? WindowsVersion::Windows98
                                                       : WindowsVersion::Windows95;
    return WindowsVersion::WindowsNT40;
}

}  // namespace inkw::machine::keys
