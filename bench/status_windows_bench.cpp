// Many status windows in one process: n printers on a fresh machine, one status window each,
// loaded as a host loads the plug-in. Reported per size: the process's memory per window while
// every window is hidden (made, not yet displayed) and once all are shown and painted; the time to
// make the last windows (the n-th creation) against the first; a change of one printer to the
// evaluated status painted in its shown window (median over changes spread over the printers);
// and closing them all. Sizes come from STATUS_WINDOWS_SIZES (default 100,1000; add 10000).
// PlainWindows measures the same for the window manager alone (PLAIN_WINDOWS_SIZES, default
// 100,1000,10000).
#include <benchmark/benchmark.h>
#include <windows.h>
#include <winspool.h>

#include <inkw/automation.h>
#include <inkw/display.h>
#include <inkw/spooler.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <stdlib.h>
#include <time.h>

#include "sim.h"
#include "store.h"

#include "bench_printers.h"
#include "bench_status_plugin.h"

namespace {

constexpr const char* kDriver = "ZOK Quillmark 450";

double now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// The process's proportional set size in KB (all of it is this process's own here but the
// shared libraries' pages).
long pssKb() {
    std::ifstream f("/proc/self/smaps_rollup");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("Pss:", 0) == 0) return std::strtol(line.c_str() + 4, nullptr, 10);
    return 0;
}

std::string printerName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "Bench %05d", i);
    return name;
}

// The spooler's printers and the simulated ones of the same names, the latter in one change.
bool addPrinters(int count) {
    if (!inkw::spooler::installBase().ok()) return false;
    inkw::spooler::DriverSpec d;
    d.name = kDriver;
    if (!inkw::spooler::addDriver(d).ok()) return false;
    int have = 0;
    if (!bench::growTo(have, count, kDriver)) return false;
    stathub::sim::PrinterSpec spec;
    spec.name = printerName(0);
    if (stathub::sim::addPrinter(spec) != 0) return false;
    return stathub::transact([&](stathub::World& w) {
               stathub::Printer like = *w.find(spec.name);
               for (int i = 1; i < count; ++i) {
                   stathub::Printer p = like;
                   p.name = printerName(i);
                   p.slot = 0;
                   w.printers.push_back(std::move(p));
               }
               return 0L;
           }) == 0;
}

// Runs what waits in this thread's queue (sent messages, posts, paints) until it is empty or the
// time is up.
void pump(double seconds) {
    double end = now() + seconds;
    MSG m;
    while (now() < end) {
        if (!PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) break;
        if (m.message != WM_QUIT) DispatchMessageA(&m);
    }
}

bool paneShows(HWND pane, const std::string& text) {
    UpdateWindow(pane);
    for (const inkw::display::Op& op : inkw::display::displayList(pane))
        if (op.kind == inkw::display::OpKind::Text && op.text == text) return true;
    return false;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double mean(const std::vector<double>& v, size_t from, size_t to) {
    double s = 0;
    for (size_t i = from; i < to; ++i) s += v[i];
    return to > from ? s / double(to - from) : 0;
}

void StatusWindows(benchmark::State& state) {
    const int n = int(state.range(0));
    char root[] = "/tmp/status-windows-bench-XXXXXX";
    if (!mkdtemp(root)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    ::setenv("INKWARDEN_ROOT", root, 1);
    std::string error;
    const bench::StatusPlugin plugin =
        bench::loadStatusPlugin(stathub::sim::installStandIns(STATHUB_LIBRARY, "", &error) && addPrinters(n),
                                LAMPWIN_LIBRARY, "StatusWindowsBenchHost");
    HMODULE library = plugin.library;
    auto initialize = plugin.initialize;
    auto display = plugin.display;
    auto destroy = plugin.destroy;
    HWND host = plugin.host;
    if (!initialize || !display || !destroy) {
        state.SkipWithError("the status window library did not load");
        return;
    }
    char ready[256] = {}, noPaper[256] = {};
    LoadStringA(library, 5042, ready, sizeof ready);
    LoadStringA(library, 5020, noPaper, sizeof noPaper);

    for (auto _ : state) {
        std::vector<HWND> mains(size_t(n), nullptr);
        std::vector<double> creation;
        creation.reserve(size_t(n));
        // The first window loads what every window shares (the hub, pictures, fonts): the memory
        // per window is counted from the second on.
        long pssStart = 0;
        bool ok = true;
        for (int i = 0; i < n && ok; ++i) {
            std::string name = printerName(i);
            HWND jobArea = nullptr;
            HACCEL keys = nullptr;
            double start = now();
            ok = initialize(name.data(), 0, host, &mains[size_t(i)], &jobArea, &keys) == 0;
            creation.push_back(now() - start);
            pump(1);
            if (i == 0) pssStart = pssKb();
        }
        if (!ok) {
            state.SkipWithError("a status window was not made");
            break;
        }
        const long pssHidden = pssKb();
        for (HWND main : mains) {
            display(main, 1);
            pump(1);
        }
        pump(10);
        const long pssShown = pssKb();

        // Changes spread over the printers; each toggles "paper out on hopper 2" and waits for the
        // painted long text of the new status.
        std::vector<double> changes;
        inkw::automation::Query infoPane;
        stathub::sim::ConditionDetail detail;
        detail.source = 2;
        detail.paper = 9;
        const int kChanges = 21;
        for (int c = 0; c < kChanges && ok; ++c) {
            int i = int((long(c) * 7919 + n / 2) % n);
            std::string name = printerName(i);
            infoPane.cls = "InfoClass " + name;
            HWND pane = inkw::automation::findDescendant(mains[size_t(i)], infoPane);
            if (!pane) {
                ok = false;
                break;
            }
            for (bool set : {true, false}) {
                const std::string expected = set ? noPaper : ready;
                double start = now();
                if (set)
                    stathub::sim::setCondition(name, "no-paper", detail);
                else
                    stathub::sim::clearCondition(name, "no-paper");
                bool shown = false;
                double end = start + 30;
                while (!shown && now() < end) {
                    pump(0.5);
                    shown = paneShows(pane, expected);
                    if (!shown) std::this_thread::sleep_for(std::chrono::microseconds(100));
                }
                if (!shown) {
                    ok = false;
                    break;
                }
                changes.push_back(now() - start);
            }
        }
        if (!ok) {
            state.SkipWithError("a change was not shown");
            break;
        }

        double closeStart = now();
        for (HWND main : mains) destroy(main);
        pump(10);
        const double closeAll = now() - closeStart;

        const size_t tenth = std::max<size_t>(1, size_t(n) / 10);
        state.counters["create_first_ms"] = mean(creation, 1, 1 + tenth) * 1e3;
        state.counters["create_nth_ms"] = mean(creation, size_t(n) - tenth, size_t(n)) * 1e3;
        state.counters["hidden_kb_per_window"] = double(pssHidden - pssStart) / double(n - 1);
        state.counters["shown_kb_per_window"] = double(pssShown - pssStart) / double(n - 1);
        state.counters["change_median_ms"] = median(changes) * 1e3;
        state.counters["close_all_s"] = closeAll;
        state.counters["close_per_window_ms"] = closeAll / double(n) * 1e3;
        state.SetIterationTime(closeAll);
    }
    DestroyWindow(host);
    std::string cleanup = std::string("rm -rf ") + root;
    if (std::system(cleanup.c_str()) != 0) state.counters["cleanup_failed"] = 1;
}

// The same costs for the window manager alone, without the status window's library and the
// stand-in behind it: n top-level windows shaped like a status window (a class of its own for
// its panes, twenty children, a menu-less caption), shown and painted; a change is a message to
// one window whose handler invalidates one pane, until that pane has painted.
constexpr UINT kChange = WM_APP + 7;
int g_panePaints = 0;

LRESULT CALLBACK paneProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m != WM_PAINT) return DefWindowProcA(h, m, w, l);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT r{2, 2, 40, 12};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    TextOutA(dc, 2, 2, "Ready", 5);
    EndPaint(h, &ps);
    ++g_panePaints;
    return 0;
}

LRESULT CALLBACK frameProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == kChange) {
        InvalidateRect(GetDlgItem(h, int(w)), nullptr, TRUE);
        return 0;
    }
    return DefWindowProcA(h, m, w, l);
}

void PlainWindows(benchmark::State& state) {
    const int n = int(state.range(0));
    constexpr int kPanes = 20;
    char root[] = "/tmp/plain-windows-bench-XXXXXX";
    if (!mkdtemp(root)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    ::setenv("INKWARDEN_ROOT", root, 1);
    WNDCLASSA frame{};
    frame.lpfnWndProc = frameProc;
    frame.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    frame.lpszClassName = "PlainBenchFrame";
    RegisterClassA(&frame);
    for (auto _ : state) {
        std::vector<HWND> frames(size_t(n), nullptr);
        std::vector<double> creation;
        creation.reserve(size_t(n));
        long pssStart = 0;
        for (int i = 0; i < n; ++i) {
            double start = now();
            char cls[40];
            std::snprintf(cls, sizeof cls, "PlainBenchPane %05d", i);
            WNDCLASSA pane{};
            pane.lpfnWndProc = paneProc;
            pane.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
            pane.lpszClassName = cls;
            RegisterClassA(&pane);
            HWND f = CreateWindowExA(0, "PlainBenchFrame", printerName(i).c_str(),
                                     WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 420, 440, nullptr,
                                     nullptr, nullptr, nullptr);
            for (int k = 0; k < kPanes && f; ++k)
                CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE, (k % 4) * 100, (k / 4) * 80, 100, 80, f,
                                reinterpret_cast<HMENU>(intptr_t(100 + k)), nullptr, nullptr);
            frames[size_t(i)] = f;
            creation.push_back(now() - start);
            pump(1);
            if (i == 0) pssStart = pssKb();
        }
        const long pssHidden = pssKb();
        for (HWND f : frames) {
            ShowWindow(f, SW_SHOWNOACTIVATE);
            pump(1);
        }
        const long pssShown = pssKb();
        std::vector<double> changes;
        for (int c = 0; c < 201; ++c) {
            HWND f = frames[size_t((long(c) * 7919 + n / 2) % n)];
            int before = g_panePaints;
            double start = now();
            PostMessageA(f, kChange, WPARAM(100 + c % kPanes), 0);
            while (g_panePaints == before && now() < start + 5) pump(0.5);
            changes.push_back(now() - start);
        }
        double closeStart = now();
        for (HWND f : frames) DestroyWindow(f);
        const double closeAll = now() - closeStart;
        for (int i = 0; i < n; ++i) {
            char cls[40];
            std::snprintf(cls, sizeof cls, "PlainBenchPane %05d", i);
            UnregisterClassA(cls, nullptr);
        }
        const size_t tenth = std::max<size_t>(1, size_t(n) / 10);
        state.counters["create_first_ms"] = mean(creation, 1, 1 + tenth) * 1e3;
        state.counters["create_nth_ms"] = mean(creation, size_t(n) - tenth, size_t(n)) * 1e3;
        state.counters["hidden_kb_per_window"] = double(pssHidden - pssStart) / double(n - 1);
        state.counters["shown_kb_per_window"] = double(pssShown - pssStart) / double(n - 1);
        state.counters["change_median_ms"] = median(changes) * 1e3;
        state.counters["close_per_window_ms"] = closeAll / double(n) * 1e3;
        state.SetIterationTime(closeAll);
    }
    UnregisterClassA("PlainBenchFrame", nullptr);
    std::string cleanup = std::string("rm -rf ") + root;
    if (std::system(cleanup.c_str()) != 0) state.counters["cleanup_failed"] = 1;
}

void sizes(benchmark::internal::Benchmark* b) {
    const char* env = std::getenv("STATUS_WINDOWS_SIZES");
    std::stringstream list(env && *env ? env : "100,1000");
    std::string item;
    while (std::getline(list, item, ','))
        if (long v = std::strtol(item.c_str(), nullptr, 10); v > 1) b->Arg(v);
}

void plainSizes(benchmark::internal::Benchmark* b) {
    const char* env = std::getenv("PLAIN_WINDOWS_SIZES");
    std::stringstream list(env && *env ? env : "100,1000,10000");
    std::string item;
    while (std::getline(list, item, ','))
        if (long v = std::strtol(item.c_str(), nullptr, 10); v > 1) b->Arg(v);
}

BENCHMARK(StatusWindows)->Apply(sizes)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(PlainWindows)->Apply(plainSizes)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
