// What the thread functions need of the process side.
#pragma once
#include <windows.h>

#include "objects.h"

namespace inkw::kernel {

// GetExitCodeThread for the main-thread handle of a child process: its process's exit code.
BOOL processThreadExitCode(Object& thread, LPDWORD exitCode);

}  // namespace inkw::kernel
