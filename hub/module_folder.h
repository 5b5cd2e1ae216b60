// The status windows name their sound and help files relative to the folder of their own
// library file, so each makes that folder the current one when a window starts.
#pragma once
#include <windows.h>

namespace hub {

// Makes the folder of the module's file the current folder: its DOS form inside the machine, its
// host path for a library outside it ("/" for one at the host's root). False when the module's
// file or folder cannot be found or made current.
bool makeModuleFolderCurrent(HMODULE module);

}  // namespace hub
