// Message costs of the window manager: a send to a window procedure, a post-and-get round trip
// in one thread, and a post to another process's window answered by a post back.
#include <benchmark/benchmark.h>
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

int g_answers = 0;
LRESULT CALLBACK benchProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_USER + 1) return LRESULT(w + 1);
    if (m == WM_USER + 3) ++g_answers;
    return DefWindowProcA(h, m, w, l);
}

HWND benchWindow() {
    static HWND h = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = benchProc;
        wc.lpszClassName = "InkwHost";
        RegisterClassA(&wc);
        return CreateWindowExA(0, "InkwHost", "bench", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr,
                               nullptr, nullptr);
    }();
    return h;
}

void BM_SendMessageToOwnProcedure(benchmark::State& state) {
    HWND h = benchWindow();
    WPARAM i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(SendMessageA(h, WM_USER + 1, i++, 0));
}
BENCHMARK(BM_SendMessageToOwnProcedure);

void BM_PostAndGetRoundTrip(benchmark::State& state) {
    HWND h = benchWindow();
    MSG m;
    for (auto _ : state) {
        PostMessageA(h, WM_USER + 2, 0, 0);
        PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE);
        DispatchMessageA(&m);
    }
}
BENCHMARK(BM_PostAndGetRoundTrip);

// The peer of the shared-desktop test answers WM_USER + 2 with WM_USER + 3 to the window named
// "InkwHost": one iteration is a post there and the answer's arrival here.
void BM_PostToOtherProcessAndBack(benchmark::State& state) {
    HWND h = benchWindow();
    pid_t pid;
    char* argv[] = {const_cast<char*>(INKW_DESKTOP_PEER), nullptr};
    if (posix_spawn(&pid, INKW_DESKTOP_PEER, nullptr, nullptr, argv, environ) != 0) {
        state.SkipWithError("cannot start the peer");
        return;
    }
    HWND peer = nullptr;
    MSG m;
    for (int i = 0; i < 2000 && !peer; ++i) {
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        peer = FindWindowA("InkwPeer", nullptr);
        if (!peer) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!peer) {
        ::kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        state.SkipWithError("the peer never showed its window");
        return;
    }
    for (auto _ : state) {
        int before = g_answers;
        PostMessageA(peer, WM_USER + 2, 0, 0);
        while (g_answers == before) {
            if (GetMessageA(&m, h, 0, 0) <= 0) break;
            DispatchMessageA(&m);
        }
    }
    PostMessageA(peer, WM_CLOSE, 0, 0);
    waitpid(pid, nullptr, 0);
    (void)h;
}
BENCHMARK(BM_PostToOtherProcessAndBack)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // A machine of its own, so the benchmark neither sees nor disturbs another one's desktop.
    std::string root =
        (std::filesystem::temp_directory_path() / ("inkw-bench-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(root);
    ::setenv("INKWARDEN_ROOT", root.c_str(), 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DestroyWindow(benchWindow());
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    return 0;
}
