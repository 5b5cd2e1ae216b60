// Reading and sleeping on the process clock.
#include "clock_link.h"

#include <inkw/clock.h>

namespace inkw::kernel {

uint64_t clockNowMs() { return inkw::clock::nowMs(); }

void clockSleep(uint32_t milliseconds) {
    if (milliseconds == 0xFFFFFFFFu) {
        // For ever, a day at a time: a deadline far beyond the clock's range would not wait.
        for (;;) inkw::clock::sleepUntil(inkw::clock::nowMs() + 86400000u);
    }
    inkw::clock::sleepUntil(inkw::clock::nowMs() + milliseconds);
}

}  // namespace inkw::kernel
