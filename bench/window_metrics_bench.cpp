// What moving and sizing windows asks of the machine's settings: GetSystemMetrics of a metric that
// depends on the Windows version only and of one that needs the screen's size, and SetWindowPos
// moving and sizing a hidden top-level window with a caption (its frame measured per call). The
// machine is new: nothing has written to its registry yet, as on a machine just started, unless
// INKW_BENCH_WRITE_FIRST is set (then one value is written before the runs).
#include <benchmark/benchmark.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

void GetSystemMetricsOfTheVersion(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(GetSystemMetrics(SM_CYCAPTION));
}
BENCHMARK(GetSystemMetricsOfTheVersion);

void GetSystemMetricsOfTheScreen(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(GetSystemMetrics(SM_CXMAXIMIZED));
}
BENCHMARK(GetSystemMetricsOfTheScreen);

void SetWindowPosMoveAndSize(benchmark::State& state) {
    HWND window = CreateWindowExA(0, "#32770", "bench", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 20, 20, 300,
                                  200, nullptr, nullptr, nullptr, nullptr);
    if (!window) {
        state.SkipWithError("no window");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        ++i;
        benchmark::DoNotOptimize(SetWindowPos(window, nullptr, 20 + (i & 7), 20, 300 + (i & 1), 200,
                                              SWP_NOZORDER | SWP_NOACTIVATE));
    }
    DestroyWindow(window);
}
BENCHMARK(SetWindowPosMoveAndSize);

}  // namespace

int main(int argc, char** argv) {
    // A machine of its own, so that the benchmark neither sees nor changes another one.
    std::string root =
        (std::filesystem::temp_directory_path() / ("inkw-bench-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(root);
    ::setenv("INKWARDEN_ROOT", root.c_str(), 1);
    if (std::getenv("INKW_BENCH_WRITE_FIRST")) {
        HKEY key;
        RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Bench", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr);
        DWORD one = 1;
        RegSetValueExA(key, "One", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
        RegCloseKey(key);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    return 0;
}
