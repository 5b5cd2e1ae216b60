// Reading and sleeping on the process clock, or on the monotonic clock while it is missing.
#include "clock_link.h"

#include <time.h>

namespace inkw::kernel {
namespace {

uint64_t monotonicMs() {
    static const timespec start = [] {
        timespec ts{};
        ::clock_gettime(CLOCK_MONOTONIC, &ts);
        return ts;
    }();
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
}

}  // namespace

uint64_t clockNowMs() { return &inkw::clock::nowMs ? inkw::clock::nowMs() : monotonicMs(); }

void clockSleep(uint32_t milliseconds) {
    if (&inkw::clock::sleepUntil && &inkw::clock::nowMs) {
        uint64_t deadline = milliseconds == 0xFFFFFFFFu ? UINT64_MAX : inkw::clock::nowMs() + milliseconds;
        inkw::clock::sleepUntil(deadline);
        return;
    }
    if (milliseconds == 0xFFFFFFFFu) {
        for (;;) {
            timespec day{86400, 0};
            ::nanosleep(&day, nullptr);
        }
    }
    timespec ts{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000};
    while (::nanosleep(&ts, &ts) != 0) {
    }
}

}  // namespace inkw::kernel
