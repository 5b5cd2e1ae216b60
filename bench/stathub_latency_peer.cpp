// The other process of the change-to-message benchmark: follows "CurrentStatus" of one printer
// through the communication library and tells the benchmark's window, with the moment it heard,
// each time the item's message arrives.
#include <windows.h>

#include <cstdint>
#include <time.h>

#include <hub/stathub.h>

namespace {

HWND g_bench;

int64_t monotonicUs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

LRESULT CALLBACK peerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_USER + 24) {
        PostMessageA(g_bench, WM_USER + 1, 0, LPARAM(monotonicUs()));
        return 0;
    }
    if (m == WM_CLOSE) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(h, m, w, l);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    HMODULE hub = LoadLibraryA(argv[1]);
    if (!hub) return 3;
    auto open = reinterpret_cast<hub::PFN_OpenManagerExA>(GetProcAddress(hub, "OpenManagerExA"));
    auto notify = reinterpret_cast<hub::PFN_SetNotificationMsgA>(GetProcAddress(hub, "SetNotificationMsgA"));
    auto close = reinterpret_cast<hub::PFN_CloseManager>(GetProcAddress(hub, "CloseManager"));
    WNDCLASSA wc{};
    wc.lpfnWndProc = peerProc;
    wc.lpszClassName = "StathubBenchPeer";
    RegisterClassA(&wc);
    HWND me = CreateWindowExA(0, wc.lpszClassName, "peer", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    for (int i = 0; i < 500 && !g_bench; ++i) {
        g_bench = FindWindowA("StathubBench", nullptr);
        if (!g_bench) Sleep(10);
    }
    hub::HMANAGER m = nullptr;
    hub::HNOTIFY n = 0;
    if (!g_bench || !me || open(argv[2], 0, 3, &m) != 0 ||
        notify(m, "CurrentStatus", me, WM_USER + 24, &n) != 0)
        return 4;
    PostMessageA(g_bench, WM_USER + 2, 0, 0);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    close(m);
    return 0;
}
