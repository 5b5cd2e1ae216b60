// Black-box run under win32-oracle: what SetScrollInfo and its companions return, when the window's
// scroll bar appears and goes, and the messages a click on the bar's arrow and a drag of its thumb
// send to the window.
#include <windows.h>
#include <cstdio>
// Prints what the scroll bar calls return and which messages they and mouse clicks cause. main
// first takes the vertical bar of one window through ranges, pages and positions, each step
// building on the state the last one left, and then plays three mouse actions on it. The proc
// prints messages only while logging is on, so it is switched on just around the steps whose
// messages matter. Sizes are printed in a form that does not depend on the width of the system's
// bars.
static bool logging = false;
static LRESULT CALLBACK proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (logging) {
        switch (m) {
            case WM_VSCROLL:
                // The position is a 16-bit half of wParam; the cast to short keeps a negative one
                // negative.
                printf("  WM_VSCROLL code=%d pos=%d\n", LOWORD(w), (short)HIWORD(w));
                break;
            case WM_HSCROLL:
                printf("  WM_HSCROLL code=%d pos=%d\n", LOWORD(w), (short)HIWORD(w));
                break;
            case WM_SYSCOMMAND:
                printf("  WM_SYSCOMMAND %x\n", (unsigned)w);
                break;
            case WM_SIZE:
                // The low word of lParam is the client width. Only whether it is below 292 is
                // printed, not the width itself, which varies with the bar's.
                printf("  WM_SIZE %s\n", LOWORD(l) < 292 ? "narrower" : "as wide");
                break;
            case WM_NCCALCSIZE:
                printf("  WM_NCCALCSIZE\n");
                break;
            case WM_CAPTURECHANGED:
                printf("  WM_CAPTURECHANGED\n");
                break;
            case WM_STYLECHANGED:
                printf("  WM_STYLECHANGED\n");
                break;
        }
    }
    // Every message is passed on, also after printing: the default handling does the mouse
    // tracking that main relies on.
    return DefWindowProcA(h, m, w, l);
}
static void show(const char* what, HWND h, int bar) {
    // Starts with zeros, so a call that fails without filling the structure prints zeros and not
    // leftovers.
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    SetLastError(0);
    BOOL ok = GetScrollInfo(h, bar, &si);
    RECT cr;
    GetClientRect(h, &cr);
    LONG style = GetWindowLongA(h, GWL_STYLE);
    // The client area with the bars it gave room to: the same whatever the bars' width.
    int withBars = cr.right + ((style & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0);
    int tallWithBars = cr.bottom + ((style & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0);
    printf(
        "%s: get=%d err=%lu min=%d max=%d page=%u pos=%d track=%d vscroll=%d hscroll=%d client+bars=%dx%d\n",
        what, ok, ok ? 0 : GetLastError(), si.nMin, si.nMax, si.nPage, si.nPos, si.nTrackPos,
        (style & WS_VSCROLL) != 0, (style & WS_HSCROLL) != 0, withBars, tallWithBars);
}
// The mask decides which values are used, so callers pass 0 for the others. The result is the
// position after the system has limited it.
static int set(HWND h, int bar, UINT mask, int mn, int mx, UINT page, int pos) {
    SCROLLINFO si{sizeof si, mask, mn, mx, page, pos, 0};
    return SetScrollInfo(h, bar, &si, TRUE);
}
int main() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = "P";
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    RegisterClassA(&wc);
    HWND h = CreateWindowA("P", "p", WS_OVERLAPPEDWINDOW, 50, 50, 300, 200, 0, 0, 0, 0);
    ShowWindow(h, SW_SHOW);
    UpdateWindow(h);
    show("fresh", h, SB_VERT);
    SetLastError(0);
    printf("GetScrollPos fresh=%d err=%lu\n", GetScrollPos(h, SB_VERT), GetLastError());
    logging = true;
    // The call runs while the arguments are evaluated, so the messages it causes are printed above
    // this line.
    printf("set range+page 0..99/10 -> %d\n", set(h, SB_VERT, SIF_RANGE | SIF_PAGE, 0, 99, 10, 0));
    logging = false;
    show("after", h, SB_VERT);
    // With range 0..99 and page 10 the highest position is 99 - (10 - 1) = 90, so 95 is cut to 90.
    printf("set pos 95 -> %d\n", set(h, SB_VERT, SIF_POS, 0, 0, 0, 95));
    printf("set pos -5 -> %d\n", set(h, SB_VERT, SIF_POS, 0, 0, 0, -5));
    // Unlike SetScrollInfo this returns the previous position, here the 0 that -5 was limited to.
    printf("SetScrollPos 40 -> %d\n", SetScrollPos(h, SB_VERT, 40, TRUE));
    printf("SetScrollPos 200 -> %d\n", SetScrollPos(h, SB_VERT, 200, TRUE));
    show("pos", h, SB_VERT);
    // The page is limited to the size of the range, 99 - 0 + 1 = 100. Everything then fits, and
    // the only position left is 0.
    printf("set page 500 -> %d\n", set(h, SB_VERT, SIF_PAGE, 0, 0, 500, 0));
    show("page 500", h, SB_VERT);
    printf("set page 10 -> %d\n", set(h, SB_VERT, SIF_PAGE, 0, 0, 10, 0));
    show("page 10", h, SB_VERT);
    logging = true;
    // Six units fit into the page of 10, so the bar is no longer needed; the log shows the
    // messages of its going.
    printf("set range 0..5 -> %d\n", set(h, SB_VERT, SIF_RANGE, 0, 5, 0, 0));
    logging = false;
    show("range 0..5", h, SB_VERT);
    printf("set range 0..99 dis -> %d\n", set(h, SB_VERT, SIF_RANGE, 0, 99, 0, 0));
    // The same small range again, but this flag asks for a disabled bar in place of a removed one.
    printf("set range 0..5 disablenoscroll -> %d\n",
           set(h, SB_VERT, SIF_RANGE | SIF_DISABLENOSCROLL, 0, 5, 0, 0));
    show("disabled", h, SB_VERT);
    printf("SetScrollRange 10..20 -> %d\n", SetScrollRange(h, SB_VERT, 10, 20, TRUE));
    show("range 10..20", h, SB_VERT);
    int mn = -1, mx = -1;
    BOOL got = GetScrollRange(h, SB_VERT, &mn, &mx);
    printf("GetScrollRange -> %d %d %d\n", got, mn, mx);
    printf("set range 50..20 -> %d\n", set(h, SB_VERT, SIF_RANGE, 50, 20, 0, 0));
    show("reversed", h, SB_VERT);
    printf("ShowScrollBar both false -> %d\n", ShowScrollBar(h, SB_BOTH, FALSE));
    show("hidden", h, SB_VERT);
    printf("ShowScrollBar horz true -> %d\n", ShowScrollBar(h, SB_HORZ, TRUE));
    show("horz shown", h, SB_HORZ);
    // 7 is none of the SB_ constants, so this shows the answer for a bar that does not exist.
    printf("bad bar -> %d\n", set(h, 7, SIF_RANGE, 0, 10, 0, 0));
    // A cbSize of 0 matches no known layout of the structure; both calls below are tried with it.
    SCROLLINFO bad{0, SIF_ALL, 0, 0, 0, 0, 0};
    SetLastError(0);
    printf("bad cbSize set -> %d err=%lu\n", SetScrollInfo(h, SB_VERT, &bad, TRUE), GetLastError());
    SetLastError(0);
    printf("bad cbSize get -> %d err=%lu\n", GetScrollInfo(h, SB_VERT, &bad), GetLastError());

    // Clicks on the bar: the down arrow, the track below the thumb, and a drag of the thumb.
    ShowScrollBar(h, SB_HORZ, FALSE);
    set(h, SB_VERT, SIF_ALL, 0, 99, 10, 0);
    RECT wr;
    GetWindowRect(h, &wr);
    RECT cr;
    GetClientRect(h, &cr);
    POINT o{0, 0};
    ClientToScreen(h, &o);
    int sb = GetSystemMetrics(SM_CXVSCROLL), arrow = GetSystemMetrics(SM_CYVSCROLL);
    // The bar lies outside the client area, just right of it, so its middle is half a bar width
    // past cr.right.
    int x = o.x + cr.right + sb / 2;
    auto press = [&](int y, const char* what, int moveTo) {
        printf("%s\n", what);
        // The move and the release are posted before the press, because the press starts a loop
        // that runs until the button is up; otherwise the send would not return. These two use
        // client coordinates, the press screen coordinates. A negative moveTo releases at the
        // point of the press.
        PostMessageA(h, WM_MOUSEMOVE, 0, MAKELPARAM(x - o.x, (moveTo >= 0 ? moveTo : y) - o.y));
        PostMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(x - o.x, (moveTo >= 0 ? moveTo : y) - o.y));
        SetCursorPos(x, y);
        logging = true;
        SendMessageA(h, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(x, y));
        logging = false;
        MSG m;
        while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
        GetScrollInfo(h, SB_VERT, &si);
        printf("  pos=%d track=%d\n", si.nPos, si.nTrackPos);
    };
    // The proc never sets a position in answer to WM_VSCROLL, so the bar stays at 0 through all
    // three actions.
    press(o.y + cr.bottom - arrow / 2, "down arrow", -1);
    press(o.y + cr.bottom - arrow - 5, "track below thumb", -1);
    // Because the position is still 0, the thumb sits right under the upper arrow, and 3 pixels
    // below that arrow hits it.
    press(o.y + arrow + 3, "thumb dragged to the end", o.y + cr.bottom - 2);
    return 0;
}
