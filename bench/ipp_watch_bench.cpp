// A printer read over IPP: how fresh the status window is and what watching an idle printer
// costs, with the stand-in's adaptive watch and with a fixed 5-second poll (the way common desktop
// applets watch printers: every 5 seconds all printer attributes and the jobs). The printer is
// ippeveprinter on loopback; its print command notes the real time at which it reports a state.
//
// Freshness: the status window loaded in process and shown; a job reports "media-empty" while it
// prints and clears it when released; each change is made after a random pause (so that it falls
// anywhere in the poll's period) and timed from the print command's note to the information pane
// painting the new status's long text. The first change of each job reaches an idle printer, the
// second one with a job.
// Idle cost: the watcher alone on an idle printer for 60 seconds; the process's CPU time (the
// watcher and its transactions) and the printer's, each scaled to one hour.
#include <benchmark/benchmark.h>
#include <windows.h>
#include <winspool.h>

#include <inkw/automation.h>
#include <inkw/display.h>
#include <inkw/spooler.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <stdlib.h>
#include <time.h>

#include "bench_printers.h"
#include "bench_status_plugin.h"
#include "ipp_printer.h"
#include "ipp_watch.h"
#include "sim.h"

namespace {

constexpr const char* kPrinter = "Bench IPP";
constexpr const char* kFixedPollVariable = "INKW_STATHUB_IPP_POLL_MS";

double clockSeconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// The printer's process CPU time in seconds (utime + stime of /proc/PID/stat).
double processCpu(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    std::vector<std::string> fields;
    std::string field;
    for (std::size_t i = close + 2; i <= stat.size(); ++i) {
        if (i == stat.size() || stat[i] == ' ') {
            fields.push_back(field);
            field.clear();
        } else {
            field += stat[i];
        }
    }
    // Fields after the command: state is the first, utime the 12th, stime the 13th.
    if (fields.size() < 13) return 0;
    return double(std::atoll(fields[11].c_str()) + std::atoll(fields[12].c_str())) /
           double(sysconf(_SC_CLK_TCK));
}

// A machine in a temporary folder with the stand-in placed and the spooler's printer read over IPP.
struct Machine {
    std::string root;
    bool ok = false;
    explicit Machine(const std::string& uri) {
        char dir[] = "/tmp/ipp-bench-XXXXXX";
        if (!mkdtemp(dir)) return;
        root = dir;
        ::setenv("INKWARDEN_ROOT", dir, 1);
        std::string error;
        if (!stathub::sim::installStandIns(STATHUB_LIBRARY, "", &error)) return;
        if (!inkw::spooler::installBase().ok()) return;
        inkw::spooler::DriverSpec d;
        d.name = "ZOK Quillmark 450";
        if (!inkw::spooler::addDriver(d).ok() || !bench::addLocalPrinter(kPrinter, "ZOK Quillmark 450"))
            return;
        stathub::sim::PrinterSpec spec;
        spec.name = kPrinter;
        spec.ipp = uri;
        ok = stathub::sim::addPrinter(spec) == 0;
    }
    ~Machine() {
        if (!root.empty() && std::system(("rm -rf " + root).c_str()) != 0) {
        }
    }
};

bool paneShows(HWND pane, const std::string& text) {
    UpdateWindow(pane);
    for (const inkw::display::Op& op : inkw::display::displayList(pane))
        if (op.kind == inkw::display::OpKind::Text && op.text == text) return true;
    return false;
}

// The real time the print command noted for a state change, or 0 when there is no note yet.
double noted(const std::string& file) {
    std::ifstream f(file);
    long long ns = 0;
    if (!(f >> ns)) return 0;
    return double(ns) / 1e9;
}

void pumpFor(double seconds) {
    double end = clockSeconds(CLOCK_MONOTONIC) + seconds;
    while (clockSeconds(CLOCK_MONOTONIC) < end) {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
            if (m.message != WM_QUIT) DispatchMessageA(&m);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// state.range(0): 0 the stand-in's own watch, else a fixed poll of that many milliseconds.
void ChangeToRepaint(benchmark::State& state) {
    const int fixedMs = int(state.range(0));
    if (fixedMs)
        ::setenv(kFixedPollVariable, std::to_string(fixedMs).c_str(), 1);
    else
        ::unsetenv(kFixedPollVariable);
    char dir[] = "/tmp/ipp-bench-printer-XXXXXX";
    std::string error;
    stathub_test::IppEvePrinter printer;
    if (!mkdtemp(dir) || !printer.start(dir, &error)) {
        state.SkipWithError(("no printer: " + error).c_str());
        return;
    }
    Machine machine(printer.uri());
    const bench::StatusPlugin plugin = bench::loadStatusPlugin(machine.ok, LAMPWIN_LIBRARY, "IppBenchHost");
    HMODULE library = plugin.library;
    auto initialize = plugin.initialize;
    auto display = plugin.display;
    auto destroy = plugin.destroy;
    HWND host = plugin.host;
    std::string name = kPrinter;
    HWND main = nullptr, jobArea = nullptr, pane = nullptr;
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
    auto waitShown = [&](const std::string& text, double seconds) {
        double end = clockSeconds(CLOCK_MONOTONIC) + seconds;
        while (clockSeconds(CLOCK_MONOTONIC) < end) {
            MSG m;
            while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
                if (m.message != WM_QUIT) DispatchMessageA(&m);
            if (paneShows(pane, text)) return clockSeconds(CLOCK_REALTIME);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return 0.0;
    };
    if (!pane || !waitShown(ready, 15)) {
        state.SkipWithError("the status window did not show the printer ready");
        return;
    }

    // Each change comes at a random point of the poll's period; with the adaptive watch, only
    // after its fast looks that follow a change have ended (3 s), so that a change on an idle
    // printer meets the interval of a shown window, and one during a job the job's interval.
    std::mt19937 random(12345);
    const double period = fixedMs ? fixedMs / 1000.0 : stathub::ipp::kIntervals.shown / 1000.0;
    const double settle = fixedMs ? 0 : 3.2;
    std::uniform_real_distribution<double> spread(0, period);
    auto pause = [&](std::mt19937& r) { return settle + spread(r); };
    std::vector<double> latencies, fromIdle, duringJob;
    int job = 0;
    for (auto _ : state) {
        const std::string jobName = "media-empty,j" + std::to_string(++job);
        const std::string on = std::string(dir) + "/noted-on-" + jobName,
                          off = std::string(dir) + "/noted-off-" + jobName;
        pumpFor(pause(random));
        if (printer.print(jobName, "bench") <= 0) {
            state.SkipWithError("the job was not taken");
            break;
        }
        double shown = waitShown(noPaper, 3 * period + 5);
        double change = noted(on);
        pumpFor(pause(random));
        printer.release(jobName);
        double cleared = waitShown(ready, 3 * period + 5);
        double cleaning = noted(off);
        if (!shown || !change || !cleared || !cleaning) {
            state.SkipWithError("a change was not shown");
            break;
        }
        latencies.push_back(shown - change);
        latencies.push_back(cleared - cleaning);
        fromIdle.push_back(shown - change);
        duringJob.push_back(cleared - cleaning);
        state.SetIterationTime(shown - change);
    }
    if (!latencies.empty()) {
        std::sort(latencies.begin(), latencies.end());
        double sum = 0;
        for (double l : latencies) sum += l;
        state.counters["changes"] = double(latencies.size());
        state.counters["mean_ms"] = sum / double(latencies.size()) * 1e3;
        state.counters["median_ms"] = latencies[latencies.size() / 2] * 1e3;
        state.counters["p90_ms"] = latencies[latencies.size() * 9 / 10] * 1e3;
        state.counters["max_ms"] = latencies.back() * 1e3;
        auto mean = [](const std::vector<double>& v) {
            double t = 0;
            for (double x : v) t += x;
            return t / double(v.size()) * 1e3;
        };
        state.counters["mean_idle_ms"] = mean(fromIdle);
        state.counters["mean_job_ms"] = mean(duringJob);
    }
    destroy(main);
    pumpFor(0.05);
    DestroyWindow(host);
    printer.stop();
    std::system((std::string("rm -rf ") + dir).c_str());
}
BENCHMARK(ChangeToRepaint)->Arg(0)->Iterations(12)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ChangeToRepaint)->Arg(5000)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);

// state.range(0) as above, or -1 for no watcher at all (what the process costs by itself); the
// watcher runs on an idle printer, no window shows it.
void IdlePrinterCpuPerHour(benchmark::State& state) {
    const int fixedMs = std::max(0, int(state.range(0)));
    const bool watching = state.range(0) >= 0;
    if (fixedMs)
        ::setenv(kFixedPollVariable, std::to_string(fixedMs).c_str(), 1);
    else
        ::unsetenv(kFixedPollVariable);
    char dir[] = "/tmp/ipp-bench-printer-XXXXXX";
    std::string error;
    stathub_test::IppEvePrinter printer;
    if (!mkdtemp(dir) || !printer.start(dir, &error)) {
        state.SkipWithError(("no printer: " + error).c_str());
        return;
    }
    Machine machine(printer.uri());
    if (!machine.ok) {
        state.SkipWithError("no machine");
        return;
    }
    constexpr double kSeconds = 60;
    double cpu = 0, printerCpu = 0;
    stathub::ipp::WatchCounts counts;
    for (auto _ : state) {
        if (watching) stathub::ipp::watchAcquire(kPrinter, printer.uri());
        std::this_thread::sleep_for(std::chrono::seconds(2));  // the first looks, and the change they write
        double c0 = clockSeconds(CLOCK_PROCESS_CPUTIME_ID), p0 = processCpu(printer.pid());
        stathub::ipp::WatchCounts k0 = stathub::ipp::watchCounts(kPrinter);
        std::this_thread::sleep_for(std::chrono::duration<double>(kSeconds));
        cpu = clockSeconds(CLOCK_PROCESS_CPUTIME_ID) - c0;
        printerCpu = processCpu(printer.pid()) - p0;
        stathub::ipp::WatchCounts k1 = stathub::ipp::watchCounts(kPrinter);
        counts = {k1.brief - k0.brief, k1.full - k0.full, k1.events - k0.events, k1.waits - k0.waits,
                  k1.changes - k0.changes};
        if (watching) stathub::ipp::watchRelease(kPrinter);
        state.SetIterationTime(kSeconds);
    }
    const double perHour = 3600 / kSeconds;
    state.counters["watcher_cpu_ms_per_hour"] = cpu * perHour * 1e3;
    state.counters["printer_cpu_ms_per_hour"] = printerCpu * perHour * 1e3;
    state.counters["brief_looks_per_hour"] = double(counts.brief) * perHour;
    state.counters["full_looks_per_hour"] = double(counts.full) * perHour;
    state.counters["changes_written"] = double(counts.changes);
    printer.stop();
    std::system((std::string("rm -rf ") + dir).c_str());
}
BENCHMARK(IdlePrinterCpuPerHour)->Arg(-1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(IdlePrinterCpuPerHour)->Arg(0)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(IdlePrinterCpuPerHour)->Arg(5000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
