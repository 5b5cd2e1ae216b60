// Black-box program for win32-oracle: which window takes the activation when the active top-level
// window is destroyed or hidden. An owned pop-up hands it to its owner when the owner can take it
// (visible, enabled, not going itself), anything else to the highest window that can; with none
// left, nothing is active. Destroying an inactive window changes nothing.
#include <windows.h>
#include <cstdio>
// Prints which window becomes active after the active one, its owner or an inactive one is
// destroyed or hidden. Each scenario creates windows with make, activates one, prints the state,
// switches g_rec on, makes the change, prints again and calls reset. g_w and g_n are parallel
// tables of handles and names, filled up to g_count, so that the output shows names and not
// handles that differ from run to run. They hold eight windows; a scenario uses at most three.
static HWND g_w[8];
static const char* g_n[8];
static int g_count;
static bool g_rec;
// A destroyed window keeps its entry until reset, so messages that mention it while it goes still
// print its name. Windows not created by make print as "?".
static const char* who(HWND h) {
    if (!h) return "0";
    for (int i = 0; i < g_count; ++i)
        if (g_w[i] == h) return g_n[i];
    return "?";
}
static LRESULT CALLBACK proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    // Recording is on only between the "before" state and reset, so activations caused by the
    // setup are not printed.
    if (g_rec && m == WM_ACTIVATE)
        printf("  %s WM_ACTIVATE %s other=%s\n", who(h), LOWORD(w) ? "active" : "inactive", who((HWND)l));
    return DefWindowProcA(h, m, w, l);
}
static HWND make(const char* name, HWND owner, DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE) {
    // The offset grows by 10 pixels with each window in the table.
    HWND h = CreateWindowExA(0, "T", name, style, 10 * g_count, 10 * g_count, 100, 100, owner, 0, 0, 0);
    g_w[g_count] = h;
    g_n[g_count++] = name;
    return h;
}
static void pump() {
    MSG m;
    while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
}
static void show(const char* what) {
    // Messages still in the queue are handled first, so the state printed is the settled one.
    pump();
    printf("%s: active=%s foreground=%s focus=%s\n", what, who(GetActiveWindow()), who(GetForegroundWindow()),
           who(GetFocus()));
}
static void reset() {
    // Goes off before the cleanup, whose own activations would otherwise be printed.
    g_rec = false;
    // The IsWindow test skips windows the scenario destroyed, and owned ones that went with their
    // owner earlier in this loop.
    for (int i = 0; i < g_count; ++i)
        if (IsWindow(g_w[i])) DestroyWindow(g_w[i]);
    g_count = 0;
    pump();
}
int main() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = "T";
    RegisterClassA(&wc);

    printf("== two windows, the later one destroyed\n");
    HWND a = make("A", 0);
    HWND b = make("B", 0);
    SetForegroundWindow(b);
    show("before");
    g_rec = true;
    DestroyWindow(b);
    show("after");
    reset();

    printf("== owned window destroyed, another window above the owner\n");
    HWND o = make("O", 0);
    HWND x = make("X", 0);
    // X was created after O and so lies above it: the result tells a choice by ownership from one
    // by height.
    HWND p = make("P", o, WS_POPUP | WS_CAPTION | WS_VISIBLE);
    SetForegroundWindow(p);
    show("before");
    g_rec = true;
    DestroyWindow(p);
    show("after");
    reset();

    printf("== owned window destroyed, its owner disabled\n");
    o = make("O", 0);
    x = make("X", 0);
    p = make("P", o, WS_POPUP | WS_CAPTION | WS_VISIBLE);
    SetForegroundWindow(p);
    // Disabled only after P is active and before recording starts, so only the effect on the later
    // choice is seen.
    EnableWindow(o, FALSE);
    show("before");
    g_rec = true;
    DestroyWindow(p);
    show("after");
    reset();

    printf("== owned window destroyed, its owner hidden\n");
    o = make("O", 0);
    x = make("X", 0);
    p = make("P", o, WS_POPUP | WS_CAPTION | WS_VISIBLE);
    SetForegroundWindow(p);
    ShowWindow(o, SW_HIDE);
    show("before");
    g_rec = true;
    DestroyWindow(p);
    show("after");
    reset();

    printf("== the only visible window destroyed, a hidden one left\n");
    // Created without WS_VISIBLE, so after A goes only a window that cannot be seen is left.
    HWND h = make("H", 0, WS_OVERLAPPEDWINDOW);
    a = make("A", 0);
    SetForegroundWindow(a);
    show("before");
    g_rec = true;
    DestroyWindow(a);
    show("after");
    reset();

    printf("== an inactive window destroyed\n");
    a = make("A", 0);
    b = make("B", 0);
    SetForegroundWindow(a);
    show("before");
    g_rec = true;
    DestroyWindow(b);
    show("after");
    reset();

    printf("== a window hidden while active\n");
    a = make("A", 0);
    b = make("B", 0);
    SetForegroundWindow(b);
    show("before");
    g_rec = true;
    // The window still exists afterwards, unlike in the other runs, and is destroyed by reset.
    ShowWindow(b, SW_HIDE);
    show("after");
    reset();

    printf("== owner of the active window destroyed with it\n");
    o = make("O", 0);
    x = make("X", 0);
    p = make("P", o, WS_POPUP | WS_CAPTION | WS_VISIBLE);
    SetForegroundWindow(p);
    show("before");
    g_rec = true;
    // Destroying an owner destroys its owned windows too, so P, the active one, goes as well and O
    // cannot take over.
    DestroyWindow(o);
    show("after");
    reset();
    printf("== owned overlapped window destroyed, another window above the owner\n");
    o = make("O", 0);
    x = make("X", 0);
    // Owned like before but with the default overlapped style, which shows whether WS_POPUP
    // matters to the choice.
    p = make("P", o);
    SetForegroundWindow(p);
    show("before");
    g_rec = true;
    DestroyWindow(p);
    show("after");
    reset();

    printf("== popup without owner destroyed\n");
    a = make("A", 0);
    // The reverse case: the pop-up style without an owner to hand the activation to.
    b = make("B", 0, WS_POPUP | WS_CAPTION | WS_VISIBLE);
    SetForegroundWindow(b);
    show("before");
    g_rec = true;
    DestroyWindow(b);
    show("after");
    reset();
    (void)h;
    return 0;
}
