// Change-to-message latency across processes: this process changes a simulated printer's
// condition; another process, registered for "CurrentStatus" through the communication library,
// notes when the item's message reaches it. Reported: the time from the start of the change to
// the arrival, per change (manual time), with its median and 90th percentile as counters. The
// argument is the number of simulated printers on the machine (the changed one among them).
#include <benchmark/benchmark.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>

#include "sim.h"
#include "store.h"

extern char** environ;

namespace {

int64_t monotonicUs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

int64_t g_heardAt = 0;
bool g_ready = false;

LRESULT CALLBACK benchProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_USER + 1) g_heardAt = int64_t(l);
    if (m == WM_USER + 2) g_ready = true;
    return m >= WM_USER ? 0 : DefWindowProcA(h, m, w, l);
}

bool pumpUntil(const bool& flag, int64_t timeoutUs) {
    int64_t end = monotonicUs() + timeoutUs;
    while (!flag && monotonicUs() < end) {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    }
    return flag;
}

void ChangeToMessageAcrossProcesses(benchmark::State& state) {
    char root[] = "/tmp/stathub-bench-XXXXXX";
    if (!mkdtemp(root)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    ::setenv("INKWARDEN_ROOT", root, 1);
    stathub::sim::PrinterSpec spec;
    spec.name = "Bench 450";
    stathub::sim::addPrinter(spec);
    // The others in one change, as the simulator would make them.
    stathub::transact([&](stathub::World& w) {
        stathub::Printer like = *w.find(spec.name);
        for (int64_t i = 1; i < state.range(0); ++i) {
            stathub::Printer p = like;
            p.name = "Other " + std::to_string(i);
            p.slot = 0;
            w.printers.push_back(std::move(p));
        }
        return 0L;
    });

    WNDCLASSA wc{};
    wc.lpfnWndProc = benchProc;
    wc.lpszClassName = "StathubBench";
    RegisterClassA(&wc);
    HWND me =
        CreateWindowExA(0, wc.lpszClassName, "bench", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    g_ready = false;
    const char* argv[] = {STATHUB_BENCH_PEER, STATHUB_LIBRARY, "Bench 450", nullptr};
    pid_t pid = 0;
    if (!me ||
        posix_spawn(&pid, STATHUB_BENCH_PEER, nullptr, nullptr, const_cast<char**>(argv), environ) != 0 ||
        !pumpUntil(g_ready, 10000000)) {
        state.SkipWithError("the peer did not start");
        if (pid) kill(pid, SIGKILL);
        return;
    }

    std::vector<double> latencies;
    bool set = false;
    for (auto _ : state) {
        g_heardAt = 0;
        int64_t start = monotonicUs();
        set = !set;
        if (set)
            stathub::sim::setCondition("Bench 450", "offline");
        else
            stathub::sim::clearCondition("Bench 450", "offline");
        bool heard = false;
        int64_t end = start + 2000000;
        while (!heard && monotonicUs() < end) {
            MSG m;
            while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
            heard = g_heardAt != 0;
        }
        if (!heard) {
            state.SkipWithError("a change was not heard");
            break;
        }
        double seconds = double(g_heardAt - start) / 1e6;
        latencies.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    if (!latencies.empty()) {
        std::sort(latencies.begin(), latencies.end());
        state.counters["median_ms"] = latencies[latencies.size() / 2] * 1e3;
        state.counters["p90_ms"] = latencies[latencies.size() * 9 / 10] * 1e3;
        state.counters["max_ms"] = latencies.back() * 1e3;
    }
    PostMessageA(FindWindowA("StathubBenchPeer", nullptr), WM_CLOSE, 0, 0);
    int status = 0;
    for (int i = 0; i < 200 && waitpid(pid, &status, WNOHANG) == 0; ++i) Sleep(10);
    kill(pid, SIGKILL);
    waitpid(pid, &status, WNOHANG);
    DestroyWindow(me);
    std::string cleanup = std::string("rm -rf ") + root;
    if (std::system(cleanup.c_str()) != 0) state.counters["cleanup_failed"] = 1;
}
BENCHMARK(ChangeToMessageAcrossProcesses)
    ->Arg(1)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
