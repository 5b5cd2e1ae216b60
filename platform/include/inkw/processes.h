// Processes of the machine by number, for what processes share (named objects, the desktop's
// window tables, the stand-ins' records): whether the process that left something still runs.
#pragma once
#pragma GCC visibility push(default)
#include <cstdint>

namespace inkw::processes {

// Whether a process with this number exists (one that has ended but was not yet waited for
// still counts). 0 names no process.
bool exists(uint32_t pid);
// When the process started (clock ticks since boot), which tells a running process from a later
// one that reuses its number; 0 for a process that has ended, or when none has this number.
uint64_t startTime(uint32_t pid);

}  // namespace inkw::processes
#pragma GCC visibility pop
