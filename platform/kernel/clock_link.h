// The process clock as the kernel reads it: Sleep and the effects log follow it.
#pragma once
#include <cstdint>

namespace inkw::kernel {
uint64_t clockNowMs();
// Sleeps on the process clock: with a manual clock, until a test advances it far enough.
void clockSleep(uint32_t milliseconds);
}  // namespace inkw::kernel
