// The process's one clock. Interactive runs follow the monotonic clock; tests switch to a manual
// clock and advance it, so timers, animations and delays are deterministic. GetTickCount and the
// window manager's timers read this clock.
#pragma once
#pragma GCC visibility push(default)
#include <cstdint>
#include <functional>

namespace inkw::clock {

// Milliseconds since the clock started (the process's start, or the moment it went manual).
uint64_t nowMs();
// Switches to a manual clock that starts at the current reading and moves only when advanced.
void useManual();
// Switches back to the monotonic clock, going on from the current reading (a test leaves the
// process as it found it, for the next test in the same process).
void useMonotonic();
bool isManual();
// Moves the manual clock forward; wakes whatever waits on the clock (timers, Sleep).
void advance(uint64_t ms);

// Blocks the calling thread until the clock reads at least deadlineMs (Sleep rests on this).
void sleepUntil(uint64_t deadlineMs);

// Listeners are told after every advance of the manual clock, so that waits with a deadline on
// the clock (message queues waiting for a timer) can look again. They run on the advancing thread
// and must not block.
using ListenerId = uint64_t;
ListenerId addListener(std::function<void()> onAdvance);
void removeListener(ListenerId id);

}  // namespace inkw::clock
#pragma GCC visibility pop
