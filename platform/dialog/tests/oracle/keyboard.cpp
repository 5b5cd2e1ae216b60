// Black-box program for win32-oracle: what Windows' dialog manager and controls answer, whose
// recorded answers (beside it, .expected) are the expected tables of the dialog and control tests.
// Built here too: the test platform_oracle_<name> compares its output on this platform with them.
#include <windows.h>
#include <stdio.h>
#include <vector>
static std::vector<WPARAM> cmds;
INT_PTR CALLBACK proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_COMMAND) {
        cmds.push_back(w);
    }
    if (m == WM_INITDIALOG) return TRUE;
    return FALSE;
}
struct Buf {
    WORD d[2048];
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
static void item(Buf& b, DWORD style, short x, short y, short cx, short cy, WORD id, WORD atom,
                 const char* text) {
    b.al();
    b.dw(style);
    b.dw(0);
    b.w(x);
    b.w(y);
    b.w(cx);
    b.w(cy);
    b.w(id);
    b.w(0xffff);
    b.w(atom);
    b.s(text);
    b.w(0);
}
static void pump(HWND d) {
    MSG m;
    while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) {
        if (!IsDialogMessageA(d, &m)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
}
static void key(HWND d, UINT vk) {
    HWND f = GetFocus();
    PostMessageA(f, WM_KEYDOWN, vk, 1);
    PostMessageA(f, WM_KEYUP, vk, 0xC0000001);
    pump(d);
}
static void chr(HWND d, char c, bool sys) {
    PostMessageA(GetFocus(), sys ? WM_SYSCHAR : WM_CHAR, (BYTE)c, sys ? (1 << 29) : 1);
    pump(d);
}
static void dump(const char* what, HWND d) {
    printf("%-28s focus=%d checks=%d%d%d%d cmds:", what, GetDlgCtrlID(GetFocus()), IsDlgButtonChecked(d, 102),
           IsDlgButtonChecked(d, 103), IsDlgButtonChecked(d, 104), IsDlgButtonChecked(d, 105));
    for (auto c : cmds) printf(" %d/%x", LOWORD(c), HIWORD(c));
    printf("\n");
    cmds.clear();
}
int main() {
    Buf b;
    b.dw(DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
    b.dw(0);
    b.w(0);
    b.w(10);
    b.w(10);
    b.w(200);
    b.w(100);
    b.w(0);
    b.w(0);
    b.s("Keys");
    b.w(9);
    b.s("MS UI Gothic");
    int n = 0;
    item(b, WS_CHILD | WS_VISIBLE | SS_LEFT, 5, 5, 50, 8, 100, 0x82, "&Name:");
    n++;
    item(b, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 60, 5, 80, 12, 101, 0x81, "");
    n++;
    item(b, WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 5, 20, 50, 10, 102, 0x80,
         "R&1");
    n++;
    item(b, WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 5, 30, 50, 10, 103, 0x80, "R&2");
    n++;
    item(b, WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 5, 40, 50, 10, 104, 0x80, "R&3");
    n++;
    item(b, WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 5, 50, 50, 10, 105, 0x80,
         "&Duplex");
    n++;
    item(b, WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 100, 80, 40, 14, IDOK, 0x80,
         "OK");
    n++;
    item(b, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP, 150, 80, 40, 14, IDCANCEL, 0x80, "Cancel");
    n++;
    b.d[4] = n;
    HWND d = CreateDialogIndirectParamA(GetModuleHandleA(0), (LPCDLGTEMPLATEA)b.d, 0, proc, 0);
    pump(d);
    cmds.clear();
    dump("start", d);
    key(d, VK_TAB);
    dump("tab (into radio group)", d);
    key(d, VK_DOWN);
    dump("down", d);
    key(d, VK_DOWN);
    dump("down", d);
    key(d, VK_DOWN);
    dump("down (wrap?)", d);
    key(d, VK_UP);
    dump("up", d);
    key(d, VK_TAB);
    dump("tab", d);
    key(d, VK_SPACE);
    dump("space on checkbox", d);
    chr(d, 'n', true);
    dump("alt+n", d);
    chr(d, 'd', true);
    dump("alt+d", d);
    chr(d, '2', false);
    dump("plain 2 on checkbox", d);
    key(d, VK_RETURN);
    dump("enter on radio", d);
    SendMessageA(d, WM_NEXTDLGCTL, (WPARAM)GetDlgItem(d, IDCANCEL), TRUE);
    printf("cancel style %lx ok style %lx defid %lx\n", GetWindowLongA(GetDlgItem(d, 2), GWL_STYLE) & 0xf,
           GetWindowLongA(GetDlgItem(d, 1), GWL_STYLE) & 0xf, (long)SendMessageA(d, DM_GETDEFID, 0, 0));
    key(d, VK_RETURN);
    dump("enter on cancel", d);
    key(d, VK_ESCAPE);
    dump("esc", d);
    SendMessageA(d, WM_CLOSE, 0, 0);
    pump(d);
    dump("WM_CLOSE", d);
    HWND e = GetDlgItem(d, 101);
    SendMessageA(d, WM_NEXTDLGCTL, (WPARAM)e, TRUE);
    SendMessageA(e, EM_LIMITTEXT, 2, 0);
    cmds.clear();
    for (char c : {'a', 'b', 'c', 'd'}) chr(d, c, false);
    dump("typed abcd limit 2", d);
    SetWindowTextA(e, "xyz");
    dump("settext", d);
    SendMessageA(e, EM_SETSEL, 0, -1);
    SendMessageA(e, EM_REPLACESEL, 0, (LPARAM) "12345");
    char t[32];
    GetWindowTextA(e, t, 32);
    printf("replacesel over limit -> %s\n", t);
    dump("replacesel", d);
    SendMessageA(d, DM_SETDEFID, 999, 0);
    printf("defid after set 999: %lx\n", (long)SendMessageA(d, DM_GETDEFID, 0, 0));
    return 0;
}
