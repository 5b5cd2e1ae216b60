// Stands in for the automatic-switching component in the tests: it waits for the change notice
// of the running system and exits 0 when it arrives (1 when it does not within ten seconds).
// Before waiting it sets the event "GrouperTestListenerReady".
#include <windows.h>

namespace {

constexpr UINT kChanged = WM_USER + 2;
bool g_noticed = false;

LRESULT CALLBACK switcherProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kChanged && wParam == 0 && lParam == 0) {
        g_noticed = true;
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void announceReady() {
    HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, "GrouperTestListenerReady");
    if (ready) {
        SetEvent(ready);
        CloseHandle(ready);
    }
}

int waitForEvent() {
    HANDLE changed = CreateEventA(nullptr, FALSE, FALSE, "ZOKGRP:ChangeGroupPrinter");
    if (!changed) return 2;
    announceReady();
    return WaitForSingleObject(changed, 10000) == WAIT_OBJECT_0 ? 0 : 1;
}

int waitForMessage(HINSTANCE instance) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = switcherProc;
    wc.hInstance = instance;
    wc.lpszClassName = "WZD70WndClass";
    if (!RegisterClassA(&wc)) return 2;
    HWND hwnd = CreateWindowExA(0, "WZD70WndClass", "ZOKWZD70", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                nullptr, instance, nullptr);
    if (!hwnd) return 3;
    SetTimer(hwnd, 1, 10000, nullptr);
    announceReady();
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER) break;
        DispatchMessageA(&msg);
    }
    DestroyWindow(hwnd);
    return g_noticed ? 0 : 1;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    GetVersionExA(&version);
    return version.dwPlatformId == VER_PLATFORM_WIN32_NT ? waitForEvent() : waitForMessage(instance);
}
