// The process's one clock. Interactive runs follow the monotonic clock; tests switch to a manual
// clock and advance it, so timers, animations and delays are deterministic. GetTickCount and the
// window manager's timers read this clock.
#pragma once
#include <cstdint>

namespace inkw::clock {

// Milliseconds since the clock started (the process's start, or the moment it went manual).
uint64_t nowMs();
// Switches to a manual clock that starts at the current reading and moves only when advanced.
void useManual();
bool isManual();
// Moves the manual clock forward; wakes whatever waits on the clock (timers, Sleep).
void advance(uint64_t ms);

}  // namespace inkw::clock
