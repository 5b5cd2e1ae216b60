// The process clock as the kernel reads it. The clock's area may land after this one; until it
// is linked in, Sleep and the effects log fall back to the monotonic clock.
#pragma once
#include <inkw/clock.h>

#include <cstdint>

namespace inkw::clock {
uint64_t nowMs() __attribute__((weak));
void sleepUntil(uint64_t deadlineMs) __attribute__((weak));
}  // namespace inkw::clock

namespace inkw::kernel {
uint64_t clockNowMs();
void clockSleep(uint32_t milliseconds);
}  // namespace inkw::kernel
