// Finding a module's folder and making it current.
#include "module_folder.h"

namespace hub {

bool makeModuleFolderCurrent(HMODULE module) {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(module, path, sizeof path);
    if (n == 0 || n >= sizeof path) return false;
    // The last separator that is a character of its own, not the trail byte of a double-byte one
    // (a library outside the machine has a host path, with slashes).
    char* folderEnd = nullptr;
    for (char* p = path; *p; p = CharNextA(p))
        if (*p == '\\' || *p == '/') folderEnd = p;
    if (!folderEnd) return false;
    *folderEnd = '\0';
    if (folderEnd == path + 2 && path[1] == ':') lstrcatA(path, "\\");  // "C:" alone is not the root
    if (folderEnd == path) lstrcpyA(path, "/");                         // a host library at the root
    return SetCurrentDirectoryA(path) != FALSE;
}

}  // namespace hub
