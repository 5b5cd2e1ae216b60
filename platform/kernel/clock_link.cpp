// Reading and sleeping on the process clock.
#include "clock_link.h"

#include <inkw/clock.h>

namespace inkw::kernel {

uint64_t clockNowMs() { return inkw::clock::nowMs(); }

void clockSleep(uint32_t milliseconds) {
    uint64_t deadline = milliseconds == 0xFFFFFFFFu ? UINT64_MAX : inkw::clock::nowMs() + milliseconds;
    inkw::clock::sleepUntil(deadline);
}

}  // namespace inkw::kernel
