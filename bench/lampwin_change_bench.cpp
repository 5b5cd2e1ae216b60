// From a change of a simulated printer to the evaluated status shown in the status window: the
// plug-in is loaded in this process as a host loads it, connected to the STATHUB stand-in and
// displayed; each iteration sets or clears "paper out on hopper 2" and pumps this thread until the
// information pane has painted the new status's long text (looking every 0.1 ms). Reported per
// change (manual time, wall clock): the time to the painted text, with median, 90th percentile and
// maximum, and the process's CPU time per change (every thread, the hub's included). A second run
// repaints the shown window whole (every pane, its pictures and texts) and reports the time per
// paint.
#include <benchmark/benchmark.h>
#include <windows.h>
#include <winspool.h>

#include <inkw/automation.h>
#include <inkw/display.h>
#include <inkw/spooler.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <stdlib.h>
#include <time.h>

#include "sim.h"

#include "bench_printers.h"
#include "bench_status_plugin.h"

namespace {

constexpr const char* kPrinter = "Bench 450";

double clockSeconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

bool addSpoolerPrinter() {
    if (!inkw::spooler::installBase().ok()) return false;
    inkw::spooler::DriverSpec d;
    d.name = "ZOK Quillmark 450";
    if (!inkw::spooler::addDriver(d).ok()) return false;
    if (!bench::addLocalPrinter(kPrinter, "ZOK Quillmark 450")) return false;
    stathub::sim::PrinterSpec spec;
    spec.name = kPrinter;
    return stathub::sim::addPrinter(spec) == 0;
}

bool paneShows(HWND pane, const std::string& text) {
    UpdateWindow(pane);
    for (const inkw::display::Op& op : inkw::display::displayList(pane))
        if (op.kind == inkw::display::OpKind::Text && op.text == text) return true;
    return false;
}

void ChangeToShownStatus(benchmark::State& state) {
    char root[] = "/tmp/lampwin-bench-XXXXXX";
    if (!mkdtemp(root)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    ::setenv("INKWARDEN_ROOT", root, 1);
    std::string error;
    HWND main = nullptr, pane = nullptr;
    const bench::StatusPlugin plugin = bench::loadStatusPlugin(
        stathub::sim::installStandIns(STATHUB_LIBRARY, "", &error) && addSpoolerPrinter(), LAMPWIN_LIBRARY,
        "LampwinBenchHost");
    HMODULE library = plugin.library;
    auto initialize = plugin.initialize;
    auto display = plugin.display;
    auto destroy = plugin.destroy;
    HWND host = plugin.host;
    std::string name = kPrinter;
    HWND jobArea = nullptr;
    HACCEL keys = nullptr;
    inkw::automation::Query infoPane;
    infoPane.cls = std::string("InfoClass ") + kPrinter;
    if (initialize && display && destroy && initialize(name.data(), 0, host, &main, &jobArea, &keys) == 0 &&
        display(main, 1) == 0)
        pane = inkw::automation::findDescendant(main, infoPane);
    char ready[256] = {}, noPaper[256] = {};
    if (library) {
        LoadStringA(library, 5042, ready, sizeof ready);
        LoadStringA(library, 5020, noPaper, sizeof noPaper);
    }
    if (!pane || !paneShows(pane, ready)) {
        state.SkipWithError("the status window did not start");
        return;
    }

    stathub::sim::ConditionDetail detail;
    detail.source = 2;
    detail.paper = 9;
    std::vector<double> latencies;
    double cpu = 0;
    bool set = false;
    for (auto _ : state) {
        set = !set;
        const std::string expected = set ? noPaper : ready;
        double cpuStart = clockSeconds(CLOCK_PROCESS_CPUTIME_ID);
        double start = clockSeconds(CLOCK_MONOTONIC);
        if (set)
            stathub::sim::setCondition(kPrinter, "no-paper", detail);
        else
            stathub::sim::clearCondition(kPrinter, "no-paper");
        bool shown = false;
        double end = start + 5;
        while (!shown && clockSeconds(CLOCK_MONOTONIC) < end) {
            MSG m;
            while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
                if (m.message != WM_QUIT) DispatchMessageA(&m);
            shown = paneShows(pane, expected);
            // Idle between looks, so that the CPU figure counts work and not this loop's spinning.
            if (!shown) std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        double seconds = clockSeconds(CLOCK_MONOTONIC) - start;
        cpu += clockSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
        if (!shown) {
            state.SkipWithError("a change was not shown");
            break;
        }
        latencies.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    if (!latencies.empty()) {
        std::sort(latencies.begin(), latencies.end());
        state.counters["median_ms"] = latencies[latencies.size() / 2] * 1e3;
        state.counters["p90_ms"] = latencies[latencies.size() * 9 / 10] * 1e3;
        state.counters["max_ms"] = latencies.back() * 1e3;
        state.counters["process_cpu_ms"] = cpu / double(latencies.size()) * 1e3;
    }
    destroy(main);
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
    DestroyWindow(host);
    std::string cleanup = std::string("rm -rf ") + root;
    if (std::system(cleanup.c_str()) != 0) state.counters["cleanup_failed"] = 1;
}
BENCHMARK(ChangeToShownStatus)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

// The shown status window (paper out on hopper 2, so the visual pane draws its trouble marks)
// invalidated whole and painted at once, on this thread.
void StatusWindowPaint(benchmark::State& state) {
    char root[] = "/tmp/lampwin-bench-XXXXXX";
    if (!mkdtemp(root)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    ::setenv("INKWARDEN_ROOT", root, 1);
    std::string error;
    HWND main = nullptr;
    const bench::StatusPlugin plugin = bench::loadStatusPlugin(
        stathub::sim::installStandIns(STATHUB_LIBRARY, "", &error) && addSpoolerPrinter(), LAMPWIN_LIBRARY,
        "LampwinPaintBenchHost");
    HMODULE library = plugin.library;
    auto initialize = plugin.initialize;
    auto display = plugin.display;
    auto destroy = plugin.destroy;
    HWND host = plugin.host;
    std::string name = kPrinter;
    HWND jobArea = nullptr;
    HACCEL keys = nullptr;
    HWND pane = nullptr;
    inkw::automation::Query infoPane;
    infoPane.cls = std::string("InfoClass ") + kPrinter;
    if (initialize && display && destroy && initialize(name.data(), 0, host, &main, &jobArea, &keys) == 0 &&
        display(main, 1) == 0)
        pane = inkw::automation::findDescendant(main, infoPane);
    char noPaper[256] = {};
    if (library) LoadStringA(library, 5020, noPaper, sizeof noPaper);
    stathub::sim::ConditionDetail detail;
    detail.source = 2;
    detail.paper = 9;
    bool shown = false;
    if (pane && stathub::sim::setCondition(kPrinter, "no-paper", detail) == 0) {
        double end = clockSeconds(CLOCK_MONOTONIC) + 5;
        while (!shown && clockSeconds(CLOCK_MONOTONIC) < end) {
            MSG m;
            while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
                if (m.message != WM_QUIT) DispatchMessageA(&m);
            shown = paneShows(pane, noPaper);
            if (!shown) std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }
    if (!shown) {
        state.SkipWithError("the status window did not show the change");
        return;
    }
    for (auto _ : state)
        RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    destroy(main);
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
    DestroyWindow(host);
    std::string cleanup = std::string("rm -rf ") + root;
    if (std::system(cleanup.c_str()) != 0) state.counters["cleanup_failed"] = 1;
}
BENCHMARK(StatusWindowPaint)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
