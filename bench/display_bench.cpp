// The X11 display on an Xvfb of its own: composing a 460 x 420 window with its frame (what the
// display sends after a paint), a small repaint reaching the screen (one control), and the whole
// window repainted and on the screen. Runs on a machine in a temporary folder.
#include <windows.h>

#include <inkw/automation.h>
#include <inkw/display.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include <inkw_test/xserver.h>

namespace {

// Google Benchmark hands a benchmark function nothing but its State, so the windows are shared
// through these two handles. main fills both before it runs the benchmarks and destroys the window
// only after they end.
HWND g_window = nullptr;
HWND g_edit = nullptr;

void BM_ComposeWholeWindow(benchmark::State& state) {
    RECT r;
    GetWindowRect(g_window, &r);
    // GetWindowRect answers in screen coordinates; the area is moved to the window's own origin. A
    // window at 20,20 of 460 x 420 gives {0, 0, 460, 420}.
    RECT whole{0, 0, r.right - r.left, r.bottom - r.top};
    for (auto _ : state) benchmark::DoNotOptimize(inkw::display::captureArea(g_window, whole));
}
BENCHMARK(BM_ComposeWholeWindow)->Unit(benchmark::kMicrosecond);

void BM_ControlRepaintOnScreen(benchmark::State& state) {
    for (auto _ : state) {
        // Invalidating only marks the control for painting, so without the sync the loop would
        // time the marking alone.
        InvalidateRect(g_edit, nullptr, TRUE);
        inkw::automation::syncDisplay();
    }
}
BENCHMARK(BM_ControlRepaintOnScreen)->Unit(benchmark::kMicrosecond);

void BM_WholeWindowRepaintOnScreen(benchmark::State& state) {
    for (auto _ : state) {
        // RDW_ALLCHILDREN takes the eight buttons and the edit along with the window itself.
        RedrawWindow(g_window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        inkw::automation::syncDisplay();
    }
}
BENCHMARK(BM_WholeWindowRepaintOnScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    std::string root = (std::filesystem::temp_directory_path() / "inkw-bench-XXXXXX").string();
    // mkdtemp writes the folder's real name over the X's in place, so root is the final path from
    // here on.
    if (!::mkdtemp(root.data())) return 1;
    ::setenv("INKWARDEN_ROOT", root.c_str(), 1);
    inkw_test::XServer server;
    std::string error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "display_bench: %s\n", error.c_str());
        return 1;
    }
    ::setenv("DISPLAY", server.name().c_str(), 1);
    ::setenv("INKWARDEN_DISPLAY", "x11", 1);
    g_window = CreateWindowExA(0, "#32770", "bench", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 20,
                               20, 460, 420, nullptr, nullptr, nullptr, nullptr);
    // Two rows of four: button 5 lands at x = 10 + 1 * 110 = 120, y = 10 + 1 * 40 = 50.
    for (int i = 0; i < 8; ++i)
        CreateWindowExA(0, "Button", "Button", WS_CHILD | WS_VISIBLE, 10 + (i % 4) * 110, 10 + (i / 4) * 40,
                        100, 30, g_window, nullptr, nullptr, nullptr);
    g_edit = CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", "LPT1:", WS_CHILD | WS_VISIBLE, 10, 100, 300, 24,
                             g_window, nullptr, nullptr, nullptr);
    // The first paint is dealt with here, so that it does not fall into the first measured
    // iteration.
    inkw::automation::syncDisplay();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DestroyWindow(g_window);
    std::error_code ec;
    // The error_code overload does not throw: a folder that cannot be removed leaves the exit code
    // at 0.
    std::filesystem::remove_all(root, ec);
    return 0;
}
