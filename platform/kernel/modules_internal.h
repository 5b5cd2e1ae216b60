// Hooks of the module loader that threads and process exit call.
#pragma once
#include <windows.h>

namespace inkw::kernel {

// DLL_THREAD_ATTACH / DLL_THREAD_DETACH to every attached library that still wants them, on the
// calling thread (threads made by CreateThread).
void notifyThreadAttach();
void notifyThreadDetach();
// DLL_PROCESS_DETACH (with a non-NULL reserved argument, as for process termination) to every
// attached library, the last loaded first. Called once by ExitProcess.
void detachAllAtExit();

}  // namespace inkw::kernel
