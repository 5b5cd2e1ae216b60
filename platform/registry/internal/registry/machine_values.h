// Reading the machine's own values in HKEY_LOCAL_MACHINE, for the registry's rules and for the
// machine settings above it.
#pragma once
#include <optional>
#include <string>

#include <windef.h>

namespace inkw::registry {

// A REG_SZ value under HKEY_LOCAL_MACHINE\path (at most 511 bytes); nothing when the key or the
// value is missing or of another type.
std::optional<std::string> readMachineText(const char* path, const char* name);
// A REG_DWORD value under HKEY_LOCAL_MACHINE\path, with the same rules.
std::optional<DWORD> readMachineDword(const char* path, const char* name);

}  // namespace inkw::registry
