// Black-box run under win32-oracle: the messages a window with a sizing frame receives while the
// person drags a corner or an edge of it, also with a smallest size from WM_GETMINMAXINFO.
#include <windows.h>
#include <cstdio>
// Prints to standard output the messages one window receives during three scripted drags of its
// frame. main shows the window and empties its queue, then the drag lambda queues the mouse input
// and sends the press that consumes it. proc prints a message before passing it to DefWindowProcA,
// so messages sent from inside that call appear after the one that caused them.
static bool logging = false;
// Zero leaves the smallest width as the system gives it.
static int minWidth = 0;
static LRESULT CALLBACK proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (logging) {
        switch (m) {
            case WM_SYSCOMMAND:
                printf("WM_SYSCOMMAND %x\n", (unsigned)w);
                break;
            case WM_ENTERSIZEMOVE:
                printf("WM_ENTERSIZEMOVE\n");
                break;
            case WM_EXITSIZEMOVE:
                printf("WM_EXITSIZEMOVE\n");
                break;
            case WM_SIZING:
                printf("WM_SIZING %d\n", (int)w);
                break;
            case WM_GETMINMAXINFO:
                printf("WM_GETMINMAXINFO\n");
                break;
            case WM_WINDOWPOSCHANGING:
                printf("WM_WINDOWPOSCHANGING\n");
                break;
            case WM_WINDOWPOSCHANGED:
                printf("WM_WINDOWPOSCHANGED\n");
                break;
            case WM_SIZE:
                printf("WM_SIZE %d\n", (int)w);
                break;
            case WM_MOVE:
                printf("WM_MOVE\n");
                break;
            case WM_CAPTURECHANGED:
                printf("WM_CAPTURECHANGED\n");
                break;
            case WM_NCCALCSIZE:
                printf("WM_NCCALCSIZE\n");
                break;
        }
    }
    // Applies whether or not logging is on; only the width is replaced, the smallest height stays.
    if (m == WM_GETMINMAXINFO && minWidth) {
        ((MINMAXINFO*)l)->ptMinTrackSize.x = minWidth;
    }
    return DefWindowProcA(h, m, w, l);
}
int main() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = "P";
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    RegisterClassA(&wc);
    HWND h = CreateWindowA("P", "p", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200, 0, 0, 0, 0);
    ShowWindow(h, SW_SHOW);
    UpdateWindow(h);
    SetForegroundWindow(h);
    MSG msg;
    while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    // Both points are in screen coordinates, and hit goes out as given, without a hit test.
    auto drag = [&](int hit, POINT from, POINT to, const char* what) {
        printf("== %s\n", what);
        SetCursorPos(from.x, from.y);
        POINT c = to;
        // Client mouse messages carry client coordinates, while the non-client press below takes
        // screen ones.
        ScreenToClient(h, &c);
        SetCursorPos(to.x, to.y);
        // Queued before the press because the sizing loop runs inside SendMessageA; without a
        // waiting release it would not return.
        PostMessageA(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(c.x, c.y));
        PostMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
        SetCursorPos(from.x, from.y);
        logging = true;
        SendMessageA(h, WM_NCLBUTTONDOWN, hit, MAKELPARAM(from.x, from.y));
        logging = false;
        while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    };
    RECT r;
    GetWindowRect(h, &r);
    printf("hit corner=%d\n", (int)SendMessageA(h, WM_NCHITTEST, 0, MAKELPARAM(r.right - 2, r.bottom - 2)));
    // At 100,100 with size 300x200, this presses at 398,298 and releases at 438,318.
    drag(HTBOTTOMRIGHT, POINT{r.right - 2, r.bottom - 2}, POINT{r.right + 38, r.bottom + 18},
         "bottom right +40 +20");
    // Read again because the last drag moved the edges.
    GetWindowRect(h, &r);
    drag(HTLEFT, POINT{r.left + 1, r.top + 50}, POINT{r.left - 20, r.top + 50}, "left -20");
    minWidth = 250;
    GetWindowRect(h, &r);
    drag(HTRIGHT, POINT{r.right - 1, r.top + 50}, POINT{r.right - 60, r.top + 50}, "right -60, min 250");
    return 0;
}
