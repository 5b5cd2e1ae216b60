// Finding the file of a library or program the way Windows does, inside the machine: names match
// without regard to case.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <inkw/result.h>

namespace inkw::kernel {

// True when the name holds a drive, a folder separator or starts at a root.
bool hasPath(std::string_view name);
// The name with `extension` (".DLL", ".EXE") added when its last component has none; a name that
// ends in a dot has its dot removed and means "no extension".
std::string withDefaultExtension(std::string_view name, std::string_view extension);
// The host path of an existing regular file named by a DOS path, a host path or a path relative
// to the current folder. ERROR_FILE_NOT_FOUND, or ERROR_PATH_NOT_FOUND when a folder on the way
// is missing.
Result<std::string> resolveFile(std::string_view path);
// The same for a relative path taken from host folder `base`.
Result<std::string> resolveFileFrom(const std::string& base, std::string_view path);
// True for a path that starts at a drive or a root (a relative path holds folders but no root).
bool isAbsolute(std::string_view path);
// The host path of the file `name` (no folders) in host folder `dir`, matched without regard to
// case; empty when there is none.
std::string findInFolder(const std::string& dir, std::string_view name);
// The folders searched for a name without a path: the program's folder, the current folder, the
// system folder (and on NT the 16-bit system folder), the Windows folder, then PATH.
std::vector<std::string> searchFolders();
// Searches them in order; empty when no folder holds the name.
std::string searchFile(std::string_view name);
// The program's own file and folder (host paths).
const std::string& programPath();
std::string programFolder();
// Lower-case form for comparing names, stepping over CP932 double-byte characters.
std::string foldName(std::string_view name);

}  // namespace inkw::kernel

namespace inkw::kernel {
// The folders searched for a sound file: the current folder, the Windows folder, the system
// folder, then PATH.
std::vector<std::string> soundFolders();
}  // namespace inkw::kernel
