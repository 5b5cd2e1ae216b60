// The moment a process first waits for input with none pending, told by the window manager and
// waited for by the process that started it (WaitForInputIdle).
#pragma once
#include <windows.h>

namespace inkw::kernel {

// Called whenever a thread of this process is about to wait for messages with none pending;
// only the first call tells the parent anything.
void noteInputIdle();

// For a child started by CreateProcessA: WAIT_OBJECT_0 once the child has been idle,
// WAIT_TIMEOUT when it has not been within the time, WAIT_FAILED (with ERROR_INVALID_HANDLE for a
// handle that names no child process; last error untouched for a console program, one that has
// ended, or this process itself).
DWORD waitForInputIdle(HANDLE process, DWORD milliseconds);

}  // namespace inkw::kernel
