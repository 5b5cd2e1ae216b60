// Black-box run under win32-oracle: the PSN_ notifications of a modeless wizard's pages, in
// order, as Next, Back and Cancel are pressed.
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>
#include <cstdio>
static INT_PTR CALLBACK page(HWND h, UINT m, WPARAM, LPARAM l) {
    if (m == WM_INITDIALOG) {
        SetWindowLongPtrA(h, DWLP_USER, ((PROPSHEETPAGEA*)l)->lParam);
        printf("page %d INITDIALOG\n", (int)((PROPSHEETPAGEA*)l)->lParam);
        return TRUE;
    }
    if (m == WM_NOTIFY) {
        NMHDR* n = (NMHDR*)l;
        int p = (int)GetWindowLongPtrA(h, DWLP_USER);
        const char* name = n->code == PSN_SETACTIVE     ? "SETACTIVE"
                           : n->code == PSN_KILLACTIVE  ? "KILLACTIVE"
                           : n->code == PSN_WIZNEXT     ? "WIZNEXT"
                           : n->code == PSN_WIZBACK     ? "WIZBACK"
                           : n->code == PSN_WIZFINISH   ? "WIZFINISH"
                           : n->code == PSN_QUERYCANCEL ? "QUERYCANCEL"
                           : n->code == PSN_RESET       ? "RESET"
                                                        : "other";
        printf("page %d %s id=%d\n", p, name, (int)n->idFrom);
        if (n->code == PSN_SETACTIVE)
            PostMessageA(n->hwndFrom, PSM_SETWIZBUTTONS, 0, PSWIZB_NEXT | PSWIZB_BACK);
        SetWindowLongPtrA(h, DWLP_MSGRESULT, 0);
        return TRUE;
    }
    return FALSE;
}
int main() {
    InitCommonControls();
    alignas(4) WORD t[16] = {};
    DLGTEMPLATE d{};
    d.style = WS_CHILD | DS_CONTROL;
    d.cx = 100;
    d.cy = 60;
    memcpy(t, &d, sizeof d);
    PROPSHEETPAGEA ps[3] = {};
    for (int i = 0; i < 3; ++i) {
        ps[i].dwSize = sizeof ps[i];
        ps[i].dwFlags = PSP_DLGINDIRECT;
        ps[i].pResource = (LPCDLGTEMPLATE)t;
        ps[i].pfnDlgProc = page;
        ps[i].lParam = i;
    }
    PROPSHEETHEADERA h{};
    h.dwSize = sizeof h;
    h.dwFlags = PSH_WIZARD | PSH_PROPSHEETPAGE | PSH_MODELESS;
    h.pszCaption = "w";
    h.nPages = 3;
    h.ppsp = ps;
    HWND s = (HWND)PropertySheetA(&h);
    printf("next\n");
    SendMessageA(s, PSM_PRESSBUTTON, PSBTN_NEXT, 0);
    MSG msg;
    while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    printf("back\n");
    SendMessageA(s, PSM_PRESSBUTTON, PSBTN_BACK, 0);
    while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    printf("cancel\n");
    SendMessageA(s, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    printf("current %p\n", (void*)SendMessageA(s, PSM_GETCURRENTPAGEHWND, 0, 0));
    return 0;
}
