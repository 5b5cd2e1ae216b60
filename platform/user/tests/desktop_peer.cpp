// The other process of the shared-desktop tests: shows a window, greets the test's window and
// answers what it is sent, until told to close or to die on the spot.
#include <windows.h>

#include <cstring>
#include <cstdlib>
#include <unistd.h>

static HWND g_host;
static HWND g_second;

static LRESULT CALLBACK peerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    switch (m) {
        case WM_USER + 2:
            PostMessageA(g_host, WM_USER + 3, WPARAM(l + 1), 0);
            return 0;
        case WM_SETTINGCHANGE:
            PostMessageA(g_host, WM_USER + 4, l ? std::strlen(reinterpret_cast<const char*>(l)) : 0, 0);
            return 0;
        case WM_USER + 5:
            ::_exit(0);  // a process that dies without cleaning up
        case WM_USER + 6:
            return LRESULT(w * 3);
        case WM_USER + 7:
            return SendMessageA(g_host, WM_USER + 8, w, 0) + 1;  // sends back while sent to
        case WM_USER + 9:  // takes the foreground, racing the test's own taking it
            SetForegroundWindow(h);
            PostMessageA(g_host, WM_USER + 11, 0, 0);
            return 0;
        case WM_USER + 10:
            return GetActiveWindow() == h;
        case WM_USER + 13:  // a second top-level window, which the test has destroyed later
            g_second = CreateWindowExA(0, "InkwPeer", "second", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 60,
                                       60, nullptr, nullptr, nullptr, nullptr);
            return reinterpret_cast<LRESULT>(g_second);
        case WM_USER + 14:
            return DestroyWindow(g_second);
        case WM_DESTROY:
            if (GetParent(h) || h == g_second) return 0;
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcA(h, m, w, l);
}

int main() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = peerProc;
    wc.lpszClassName = "InkwPeer";
    RegisterClassA(&wc);
    HWND me = CreateWindowExA(0, "InkwPeer", "peer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100,
                              nullptr, nullptr, nullptr, nullptr);
    for (int i = 0; i < 500 && !g_host; ++i) {
        g_host = FindWindowA("InkwHost", nullptr);
        if (!g_host) ::usleep(10000);
    }
    if (!g_host || !me) return 2;
    PostMessageA(g_host, WM_USER + 1, WPARAM(::getpid()), 0);
    // A child window, which the desktop's tables do not list, told to the test by its handle.
    HWND child = CreateWindowExA(0, "InkwPeer", "child", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, me, nullptr,
                                 nullptr, nullptr);
    PostMessageA(g_host, WM_USER + 12, reinterpret_cast<WPARAM>(child), 0);
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0)) DispatchMessageA(&m);
    return 0;
}
