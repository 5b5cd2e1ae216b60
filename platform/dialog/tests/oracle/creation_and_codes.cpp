// Black-box program for win32-oracle: what Windows' dialog manager and controls answer on
// creating a dialog from a template in memory (the messages in order, focus, default button,
// dialog codes) and what the edit, list box, combo box and button controls answer. Handles are
// printed by what they name, so the same program runs here and is compared with its recording.
#include <windows.h>
#include <stdio.h>
#include <string.h>
#include <initializer_list>
static const char* name(UINT m) {
    switch (m) {
        case WM_SETFONT:
            return "WM_SETFONT";
        case WM_INITDIALOG:
            return "WM_INITDIALOG";
        case WM_CREATE:
            return "WM_CREATE";
        case WM_NCCREATE:
            return "WM_NCCREATE";
        case WM_SHOWWINDOW:
            return "WM_SHOWWINDOW";
        case WM_ACTIVATE:
            return "WM_ACTIVATE";
        case WM_SETFOCUS:
            return "WM_SETFOCUS";
        case WM_KILLFOCUS:
            return "WM_KILLFOCUS";
        case WM_COMMAND:
            return "WM_COMMAND";
        case WM_GETDLGCODE:
            return "WM_GETDLGCODE";
        case DM_GETDEFID:
            return "DM_GETDEFID";
        case WM_NEXTDLGCTL:
            return "WM_NEXTDLGCTL";
        case WM_CHANGEUISTATE:
            return "WM_CHANGEUISTATE";
        case WM_UPDATEUISTATE:
            return "WM_UPDATEUISTATE";
        case WM_QUERYUISTATE:
            return "WM_QUERYUISTATE";
        case WM_SIZE:
            return "WM_SIZE";
        case WM_MOVE:
            return "WM_MOVE";
        case WM_WINDOWPOSCHANGING:
            return "WM_WINDOWPOSCHANGING";
        case WM_WINDOWPOSCHANGED:
            return "WM_WINDOWPOSCHANGED";
        case WM_NCCALCSIZE:
            return "WM_NCCALCSIZE";
        case WM_GETMINMAXINFO:
            return "WM_GETMINMAXINFO";
        case WM_CTLCOLORDLG:
            return "WM_CTLCOLORDLG";
        case WM_ERASEBKGND:
            return "WM_ERASEBKGND";
        case WM_PAINT:
            return "WM_PAINT";
        case WM_NCPAINT:
            return "WM_NCPAINT";
        case WM_NCACTIVATE:
            return "WM_NCACTIVATE";
        case WM_ACTIVATEAPP:
            return "WM_ACTIVATEAPP";
        case WM_PARENTNOTIFY:
            return "WM_PARENTNOTIFY";
        case WM_ENTERIDLE:
            return "WM_ENTERIDLE";
        case WM_CTLCOLORBTN:
            return "WM_CTLCOLORBTN";
        case WM_CTLCOLORSTATIC:
            return "WM_CTLCOLORSTATIC";
        case WM_CTLCOLOREDIT:
            return "WM_CTLCOLOREDIT";
        case WM_DRAWITEM:
            return "WM_DRAWITEM";
        case WM_MEASUREITEM:
            return "WM_MEASUREITEM";
        case WM_GETFONT:
            return "WM_GETFONT";
        case WM_STYLECHANGING:
            return "WM_STYLECHANGING";
        case WM_STYLECHANGED:
            return "WM_STYLECHANGED";
        case WM_NCHITTEST:
            return "WM_NCHITTEST";
        case WM_SETCURSOR:
            return "WM_SETCURSOR";
        case WM_MOUSEACTIVATE:
            return "WM_MOUSEACTIVATE";
        case WM_GETICON:
            return "WM_GETICON";
        case WM_GETTEXT:
            return "WM_GETTEXT";
        case WM_CLOSE:
            return "WM_CLOSE";
        case WM_DESTROY:
            return "WM_DESTROY";
        case WM_NCDESTROY:
            return "WM_NCDESTROY";
        case WM_ENABLE:
            return "WM_ENABLE";
    }
    static char b[32];
    sprintf(b, "0x%04x", m);
    return b;
}
static bool rec = true;
static HWND g_dlg;
// Handles and pointers differ from run to run: they are printed by what they name.
static const char* win(HWND h) {
    static char b[4][32];
    static int n;
    char* out = b[n++ % 4];
    if (!h)
        sprintf(out, "0");
    else if (h == g_dlg)
        sprintf(out, "dlg");
    else if (IsWindow(h))
        sprintf(out, "ctl%d", GetDlgCtrlID(h));
    else
        sprintf(out, "?");
    return out;
}
static void record(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (!g_dlg) g_dlg = h;
    char ws[40], ls[40];
    sprintf(ws, "%llx", (unsigned long long)w);
    sprintf(ls, "%llx", (unsigned long long)l);
    switch (m) {
        case WM_SETFONT:
            sprintf(ws, "%s", GetObjectType((HGDIOBJ)w) == OBJ_FONT ? "font" : "?");
            break;
        case WM_INITDIALOG:
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            sprintf(ws, "%s", win((HWND)w));
            break;
        case WM_COMMAND:
        case WM_ACTIVATE:
            sprintf(ls, "%s", win((HWND)l));
            break;
        case WM_WINDOWPOSCHANGING:
        case WM_WINDOWPOSCHANGED:
            sprintf(ls, "&pos flags=%x", ((WINDOWPOS*)l)->flags & ~0x1800u);
            break;
        case WM_ACTIVATEAPP:
            sprintf(ls, "%s",
                    l == 0                             ? "0"
                    : (DWORD)l == GetCurrentThreadId() ? "this thread"
                                                       : "another thread");
            break;
        case 0x0281:  // WM_IME_SETCONTEXT
        case 0x0285:  // WM_IME_SELECT
            sprintf(ls, "(ime)");
            break;
    }
    printf("dlg %s w=%s l=%s focus=%d\n", name(m), ws, ls, GetDlgCtrlID(GetFocus()));
}
INT_PTR CALLBACK proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (rec && m != WM_GETICON && m != WM_NCHITTEST && m != WM_SETCURSOR && m != WM_GETTEXT && m != 0x0090 &&
        m != WM_CTLCOLORBTN && m != WM_CTLCOLORSTATIC && m != WM_CTLCOLOREDIT && m != WM_CTLCOLORDLG &&
        m != WM_PAINT && m != WM_ERASEBKGND && m != WM_NCPAINT)
        record(h, m, w, l);
    if (m == WM_INITDIALOG) return (INT_PTR)l;  // lParam says TRUE/FALSE
    return FALSE;
}
// build template in memory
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
int main() {
    Buf b;
    b.dw(DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
    b.dw(0);
    b.w(5);
    b.w(10);
    b.w(10);
    b.w(200);
    b.w(100);
    b.w(0);
    b.w(0);
    b.s("Test");
    b.w(9);
    b.s("MS UI Gothic");
    item(b, WS_CHILD | WS_VISIBLE | SS_LEFT, 5, 5, 50, 8, 100, 0x82, "&Name:");
    item(b, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 60, 5, 80, 12, 101, 0x81, "abc");
    item(b, WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 5, 20, 50, 10, 102, 0x80,
         "R&1");
    item(b, WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 5, 30, 50, 10, 103, 0x80, "R&2");
    item(b, WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 100, 80, 40, 14, IDOK, 0x80,
         "OK");
    b.al();
    // patch count
    b.d[4] = 5;
    for (int lp = 0; lp < 2; ++lp) {
        printf("=== CreateDialogIndirectParam lParam=%d\n", lp);
        g_dlg = 0;
        HWND d = CreateDialogIndirectParamA(GetModuleHandleA(0), (LPCDLGTEMPLATEA)b.d, 0, proc, lp);
        printf("created focus=%d defid=%lx\n", GetDlgCtrlID(GetFocus()),
               (long)SendMessageA(d, DM_GETDEFID, 0, 0));
        RECT r;
        GetWindowRect(GetDlgItem(d, 101), &r);
        MapWindowPoints(0, d, (POINT*)&r, 2);
        printf("edit rc %ld %ld %ld %ld base=%lx\n", (long)r.left, (long)r.top, (long)r.right, (long)r.bottom,
               (unsigned long)GetDialogBaseUnits());
        RECT m = {0, 0, 4, 8};
        MapDialogRect(d, &m);
        printf("map 4x8 -> %ld %ld\n", (long)m.right, (long)m.bottom);
        DestroyWindow(d);
    }
    rec = false;
    g_dlg = 0;
    HWND d = CreateDialogIndirectParamA(GetModuleHandleA(0), (LPCDLGTEMPLATEA)b.d, 0, proc, 1);
    const char* cls[] = {"Static", "Edit", "Button"};
    for (int id : {100, 101, 102, 1})
        printf("dlgcode %d = %lx\n", id, (long)SendMessageA(GetDlgItem(d, id), WM_GETDLGCODE, 0, 0));
    HWND e = GetDlgItem(d, 101);
    printf("limit default %ld\n", (long)SendMessageA(e, EM_GETLIMITTEXT, 0, 0));
    SendMessageA(e, EM_LIMITTEXT, 5, 0);
    SetWindowTextA(e, "1234567890");
    char t[64];
    GetWindowTextA(e, t, 64);
    printf("settext over limit: %s\n", t);
    SendMessageA(e, EM_SETSEL, 0, -1);
    SendMessageA(e, WM_CHAR, 'x', 0);
    GetWindowTextA(e, t, 64);
    printf("after char: %s\n", t);
    SendMessageA(e, EM_LIMITTEXT, 0, 0);
    printf("limit 0 -> %ld\n", (long)SendMessageA(e, EM_GETLIMITTEXT, 0, 0));
    DWORD s, en;
    SendMessageA(e, EM_SETSEL, 2, 1);
    SendMessageA(e, EM_GETSEL, (WPARAM)&s, (LPARAM)&en);
    printf("sel 2,1 -> %lu %lu\n", (unsigned long)s, (unsigned long)en);
    HWND lb =
        CreateWindowA("ListBox", "", WS_CHILD | LBS_SORT | LBS_NOTIFY, 0, 0, 100, 100, d, (HMENU)200, 0, 0);
    // One call per statement: the order in which a call's arguments are evaluated is the compiler's.
    auto lbs = [&](UINT msg, WPARAM w, LPARAM l) { return (long)SendMessageA(lb, msg, w, l); };
    printf("lb add b=%ld", lbs(LB_ADDSTRING, 0, (LPARAM) "b"));
    printf(" a=%ld", lbs(LB_ADDSTRING, 0, (LPARAM) "a"));
    printf(" c=%ld\n", lbs(LB_ADDSTRING, 0, (LPARAM) "c"));
    printf("lb getcursel=%ld", lbs(LB_GETCURSEL, 0, 0));
    printf(" setcursel(5)=%ld", lbs(LB_SETCURSEL, 5, 0));
    printf(" setcursel(-1)=%ld", lbs(LB_SETCURSEL, (WPARAM)-1, 0));
    printf(" getcursel=%ld\n", lbs(LB_GETCURSEL, 0, 0));
    printf("lb setcursel1=%ld", lbs(LB_SETCURSEL, 1, 0));
    printf(" gettext(9)=%ld", lbs(LB_GETTEXT, 9, (LPARAM)t));
    printf(" gettextlen(9)=%ld", lbs(LB_GETTEXTLEN, 9, 0));
    printf(" delete(9)=%ld", lbs(LB_DELETESTRING, 9, 0));
    printf(" delete(0)=%ld", lbs(LB_DELETESTRING, 0, 0));
    printf(" count=%ld\n", lbs(LB_GETCOUNT, 0, 0));
    printf("lb cursel after delete0 = %ld\n", lbs(LB_GETCURSEL, 0, 0));
    printf("lb findexact C=%ld", lbs(LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM) "C"));
    printf(" x=%ld", lbs(LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM) "x"));
    printf(" insert(-1)=%ld", lbs(LB_INSERTSTRING, (WPARAM)-1, (LPARAM) "a"));
    printf(" insert(9)=%ld\n", lbs(LB_INSERTSTRING, 9, (LPARAM) "z"));
    RECT ir = {-1, -1, -1, -1};
    printf("itemrect 0 = %ld", lbs(LB_GETITEMRECT, 0, (LPARAM)&ir));
    printf(" %ld %ld %ld %ld", (long)ir.left, (long)ir.top, (long)ir.right, (long)ir.bottom);
    printf("; bad=%ld", lbs(LB_GETITEMRECT, 7, (LPARAM)&ir));
    printf(" itemheight=%ld\n", lbs(LB_GETITEMHEIGHT, 0, 0));
    printf("lb reset=%ld", lbs(LB_RESETCONTENT, 0, 0));
    printf(" count=%ld", lbs(LB_GETCOUNT, 0, 0));
    printf(" dlgcode=%lx\n", (unsigned long)lbs(WM_GETDLGCODE, 0, 0));
    HWND cb = CreateWindowA("ComboBox", "", WS_CHILD | CBS_DROPDOWNLIST | WS_VSCROLL, 0, 0, 100, 100, d,
                            (HMENU)201, 0, 0);
    auto cbs = [&](UINT msg, WPARAM w, LPARAM l) { return (long)SendMessageA(cb, msg, w, l); };
    printf("cb add=%ld", cbs(CB_ADDSTRING, 0, (LPARAM) "x"));
    printf(" %ld", cbs(CB_ADDSTRING, 0, (LPARAM) "y"));
    printf(" getcursel=%ld", cbs(CB_GETCURSEL, 0, 0));
    printf(" setcursel(3)=%ld", cbs(CB_SETCURSEL, 3, 0));
    printf(" getlbtext(3)=%ld", cbs(CB_GETLBTEXT, 3, (LPARAM)t));
    printf(" dlgcode=%lx\n", (unsigned long)cbs(WM_GETDLGCODE, 0, 0));
    {
        RECT r;
        GetWindowRect(cb, &r);
        printf("cb height %ld\n", (long)(r.bottom - r.top));
    }
    SendMessageA(cb, CB_SETCURSEL, 1, 0);
    GetWindowTextA(cb, t, 64);
    printf("cb text after setcursel: %s\n", t);
    HWND bt = GetDlgItem(d, 1);
    printf("btn getcheck=%ld\n", (long)SendMessageA(GetDlgItem(d, 102), BM_GETCHECK, 0, 0));
    CheckRadioButton(d, 102, 103, 103);
    printf("radio %d %d\n", IsDlgButtonChecked(d, 102), IsDlgButtonChecked(d, 103));
    BOOL ok;
    SetDlgItemTextA(d, 101, "-12");
    UINT got = GetDlgItemInt(d, 101, &ok, TRUE);
    printf("getint signed=%u ok=%d", got, ok);
    got = GetDlgItemInt(d, 101, &ok, FALSE);
    printf(" unsigned=%u ok=%d\n", got, ok);
    SetDlgItemTextA(d, 101, " 12x");
    got = GetDlgItemInt(d, 101, &ok, TRUE);
    printf("getint ' 12x' =%u ok=%d\n", got, ok);
    SetDlgItemTextA(d, 101, "");
    got = GetDlgItemInt(d, 101, &ok, TRUE);
    printf("getint '' =%u ok=%d\n", got, ok);
    printf("next tab from edit: %d", GetDlgCtrlID(GetNextDlgTabItem(d, e, FALSE)));
    printf(", prev: %d", GetDlgCtrlID(GetNextDlgTabItem(d, e, TRUE)));
    printf(", group next from R1: %d\n", GetDlgCtrlID(GetNextDlgGroupItem(d, GetDlgItem(d, 102), FALSE)));
    (void)bt;
    (void)cls;
    printf("child order:");
    for (HWND c = GetWindow(d, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) printf(" %d", GetDlgCtrlID(c));
    printf("\n");
    HWND p = CreateWindowA("Static", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, 0);
    for (int i = 1; i <= 3; i++)
        CreateWindowA("Static", "", WS_CHILD, 0, 0, 1, 1, p, (HMENU)(INT_PTR)i, 0, 0);
    printf("plain child order:");
    for (HWND c = GetWindow(p, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) printf(" %d", GetDlgCtrlID(c));
    printf("\n");
    HWND r1 = GetDlgItem(d, 102), r2 = GetDlgItem(d, 103);
    printf("styles r1 %lx r2 %lx\n", GetWindowLongA(r1, GWL_STYLE) & WS_TABSTOP,
           GetWindowLongA(r2, GWL_STYLE) & WS_TABSTOP);
    SendMessageA(r1, BM_SETCHECK, 1, 0);
    printf("after setcheck r1: %lx %lx\n", GetWindowLongA(r1, GWL_STYLE) & WS_TABSTOP,
           GetWindowLongA(r2, GWL_STYLE) & WS_TABSTOP);
    printf("dlgcode radio=%lx defpush=%lx\n", (long)SendMessageA(r1, WM_GETDLGCODE, 0, 0),
           (long)SendMessageA(GetDlgItem(d, 1), WM_GETDLGCODE, 0, 0));
    int copied = GetDlgItemTextA(d, 100, t, 3);
    printf("getdlgitemtext ret=%d\n", copied);
    printf("text=%s\n", t);
    printf("settext big int: ");
    SetDlgItemInt(d, 101, 4294967295u, FALSE);
    GetDlgItemTextA(d, 101, t, 64);
    printf("%s ", t);
    SetDlgItemInt(d, 101, (UINT)-5, TRUE);
    GetDlgItemTextA(d, 101, t, 64);
    printf("%s\n", t);
    SetDlgItemTextA(d, 101, "99999999999");
    got = GetDlgItemInt(d, 101, &ok, FALSE);
    printf("overflow int=%u ok=%d\n", got, ok);
    printf("base units %lx\n", (unsigned long)GetDialogBaseUnits());

    return 0;
}
