// The .reg text format (REGEDIT4): import into the current machine's registry and export from it.
#pragma once
#pragma GCC visibility push(default)
#include <string>
#include <string_view>

#include "../windef.h"

namespace inkw::regfile {

// Where and why a file was refused.
struct Problem {
    int line = 0;  // 0 when the problem is not on a line (the file cannot be read)
    std::string message;
};

// Imports REGEDIT4 text in UTF-8 or CP932 (told apart by whether it is valid UTF-8). The whole
// file is one transaction: a malformed line or a failing change refuses all of it.
DWORD importText(std::string_view text, Problem* problem);
DWORD importFile(const std::string& hostPath, Problem* problem);

// REGEDIT4 text in UTF-8 for a key and everything under it. `keyPath` starts with a root name
// (HKEY_LOCAL_MACHINE, HKLM, HKEY_CURRENT_USER, HKCU, HKEY_CLASSES_ROOT, HKCR, HKEY_USERS, HKU)
// and is CP932.
DWORD exportKey(std::string_view keyPath, std::string* text);

// Splits "HKLM\SOFTWARE\X" into its predefined key and the path below it; the long name of the
// root goes to `rootName`. ERROR_INVALID_PARAMETER for an unknown root.
DWORD splitKeyPath(std::string_view keyPath, HKEY* root, std::string* subKey, std::string* rootName);

}  // namespace inkw::regfile
#pragma GCC visibility pop
