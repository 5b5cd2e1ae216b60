// Black-box program for win32-oracle: what a dialog box receives as it is activated and
// deactivated. One made with WM_INITDIALOG answering FALSE, then TRUE, loses the activation to
// another window and gets it back, with the control it kept enabled and then disabled.
// Built here too: the test platform_oracle_<name> compares its output on this platform with it.
#include <windows.h>
#include <cstdio>
static bool rec = false;
static HWND g_other;
static const char* who(HWND h) {
    static char b[4][32];
    static int n;
    char* o = b[n++ % 4];
    if (!h)
        snprintf(o, 32, "0");
    else if (h == g_other)
        snprintf(o, 32, "other");
    else if (GetDlgCtrlID(h))
        snprintf(o, 32, "ctl%d", GetDlgCtrlID(h));
    else
        snprintf(o, 32, "dlg");
    return o;
}
INT_PTR CALLBACK proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (rec && (m == WM_SETFOCUS || m == WM_KILLFOCUS || m == WM_ACTIVATE))
        printf("  dlg %s w=%s focus=%s\n",
               m == WM_SETFOCUS    ? "WM_SETFOCUS"
               : m == WM_KILLFOCUS ? "WM_KILLFOCUS"
                                   : "WM_ACTIVATE",
               m == WM_ACTIVATE ? (LOWORD(w) ? "active" : "inactive") : who((HWND)w), who(GetFocus()));
    if (m == WM_INITDIALOG) return (INT_PTR)l;
    return FALSE;
}
struct Buf {
    WORD d[1024];
    int n = 0;
    void w(WORD x) { d[n++] = x; }
    void dw(DWORD x) {
        w(LOWORD(x));
        w(HIWORD(x));
    }
    void s(const char* t) {
        while (*t) w(*t++);
        w(0);
    }
    void al() {
        if (n & 1) w(0);
    }
};
static void item(Buf& b, DWORD style, short y, WORD id) {
    b.al();
    b.dw(style);
    b.dw(0);
    b.w(5);
    b.w(y);
    b.w(80);
    b.w(12);
    b.w(id);
    b.w(0xffff);
    b.w(0x81);
    b.s("x");
    b.w(0);
}
int main() {
    Buf b;
    b.dw(DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_VISIBLE);
    b.dw(0);
    b.w(2);
    b.w(10);
    b.w(10);
    b.w(200);
    b.w(100);
    b.w(0);
    b.w(0);
    b.s("T");
    b.w(9);
    b.s("MS UI Gothic");
    item(b, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 5, 101);
    item(b, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 25, 102);
    b.al();
    g_other = CreateWindowExA(0, "STATIC", "o", WS_POPUP | WS_VISIBLE, 300, 300, 50, 50, 0, 0, 0, 0);
    for (int lp = 0; lp < 2; ++lp) {
        // The other window is active and focused to start with, whichever window the system
        // activated when the last dialog went.
        SetActiveWindow(g_other);
        printf("=== answer %d: create\n", lp);
        rec = true;
        HWND d = CreateDialogIndirectParamA(GetModuleHandleA(0), (LPCDLGTEMPLATEA)b.d, 0, proc, lp);
        printf("  focus=%s\n", who(GetFocus()));
        SetFocus(GetDlgItem(d, 102));
        printf("deactivate\n");
        SetActiveWindow(g_other);
        printf("  focus=%s\n", who(GetFocus()));
        printf("reactivate\n");
        SetActiveWindow(d);
        printf("  focus=%s\n", who(GetFocus()));
        SetActiveWindow(g_other);
        EnableWindow(GetDlgItem(d, 102), FALSE);
        printf("reactivate, kept control disabled\n");
        SetActiveWindow(d);
        printf("  focus=%s\n", who(GetFocus()));
        rec = false;
        DestroyWindow(d);
    }
    return 0;
}
