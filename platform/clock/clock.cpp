// The process clock: monotonic by default, manual once a test asks for it.
#include <inkw/clock.h>
#include <windows.h>
#include <base/barrier.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <vector>

namespace inkw::clock {
namespace {

using Steady = std::chrono::steady_clock;

struct State {
    std::mutex lock;
    std::condition_variable advanced;
    Steady::time_point start = Steady::now();
    bool manual = false;
    uint64_t manualNow = 0;
    ListenerId nextListener = 1;
    std::map<ListenerId, std::function<void()>> listeners;
};

State& state() {
    static State* s = new State;  // never destroyed: threads may read the clock during exit
    return *s;
}

uint64_t steadyMs(const State& s) {
    return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - s.start).count());
}

}  // namespace

uint64_t nowMs() {
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.manual ? s.manualNow : steadyMs(s);
}

void useManual() {
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.manual) return;
    s.manualNow = steadyMs(s);
    s.manual = true;
}

void useMonotonic() {
    State& s = state();
    std::vector<std::function<void()>> toTell;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        if (!s.manual) return;
        // It goes on from the manual reading: the clock never runs backwards.
        s.start = Steady::now() - std::chrono::milliseconds(s.manualNow);
        s.manual = false;
        for (auto& [id, fn] : s.listeners) toTell.push_back(fn);
    }
    // Whatever waits on the manual clock waits on the real one from now on.
    s.advanced.notify_all();
    for (auto& fn : toTell) fn();
}

bool isManual() {
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.manual;
}

void advance(uint64_t ms) {
    State& s = state();
    std::vector<std::function<void()>> toTell;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        if (!s.manual) return;  // the monotonic clock moves by itself
        s.manualNow += ms;
        for (auto& [id, fn] : s.listeners) toTell.push_back(fn);
    }
    s.advanced.notify_all();
    for (auto& fn : toTell) fn();
}

void sleepUntil(uint64_t deadlineMs) {
    State& s = state();
    std::unique_lock<std::mutex> guard(s.lock);
    for (;;) {
        if (s.manual) {
            if (s.manualNow >= deadlineMs) return;
            s.advanced.wait(guard);
            continue;
        }
        uint64_t now = steadyMs(s);
        if (now >= deadlineMs) return;
        // Wake at the deadline, or earlier when a test switches the clock to manual meanwhile.
        s.advanced.wait_for(guard, std::chrono::milliseconds(deadlineMs - now));
    }
}

ListenerId addListener(std::function<void()> onAdvance) {
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    ListenerId id = s.nextListener++;
    s.listeners.emplace(id, std::move(onAdvance));
    return id;
}

void removeListener(ListenerId id) {
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.listeners.erase(id);
}

}  // namespace inkw::clock

extern "C" DWORD WINAPI GetTickCount(void) try { return DWORD(inkw::clock::nowMs()); } catch (...) {
    return inkw::barrier::caughtLastError("GetTickCount", DWORD(0));
}
