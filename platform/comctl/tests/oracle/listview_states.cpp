// Black-box run under win32-oracle: the order of LVN_ITEMCHANGING/LVN_ITEMCHANGED when a
// single-selection list moves its selection and focus, and the return values at index edges.
#include <windows.h>
#include <commctrl.h>
#include <cstdio>
static LRESULT CALLBACK proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_NOTIFY) {
        NMHDR* n = (NMHDR*)l;
        if (n->code == LVN_ITEMCHANGING || n->code == LVN_ITEMCHANGED) {
            NMLISTVIEW* v = (NMLISTVIEW*)l;
            printf("%s item=%d new=%x old=%x changed=%x\n",
                   n->code == LVN_ITEMCHANGING ? "CHANGING" : "CHANGED", v->iItem, v->uNewState, v->uOldState,
                   v->uChanged);
        } else if (n->code == LVN_INSERTITEM)
            printf("INSERT %d\n", ((NMLISTVIEW*)l)->iItem);
    }
    return DefWindowProcA(h, m, w, l);
}
static void set(HWND lv, int i, UINT s, UINT m) {
    LVITEMA it{};
    it.state = s;
    it.stateMask = m;
    printf("SETITEMSTATE(%d,%x,%x) -> %d\n", i, s, m,
           (int)SendMessageA(lv, LVM_SETITEMSTATE, i, (LPARAM)&it));
}
int main() {
    InitCommonControls();
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = "P";
    RegisterClassA(&wc);
    HWND p = CreateWindowA("P", "p", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, 0, 0, 0, 0);
    HWND lv = CreateWindowA(WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, 0, 0, 300,
                            200, p, 0, 0, 0);
    LVCOLUMNA c{};
    c.mask = LVCF_WIDTH;
    c.cx = 100;
    SendMessageA(lv, LVM_INSERTCOLUMNA, 0, (LPARAM)&c);
    for (int i = 0; i < 3; ++i) {
        LVITEMA it{};
        it.mask = LVIF_TEXT;
        it.iItem = i;
        it.pszText = (LPSTR) "x";
        SendMessageA(lv, LVM_INSERTITEMA, 0, (LPARAM)&it);
    }
    LVITEMA it{};
    it.mask = LVIF_TEXT | LVIF_STATE;
    it.iItem = 3;
    it.pszText = (LPSTR) "y";
    it.state = it.stateMask = LVIS_SELECTED;
    printf("insert selected -> %d\n", (int)SendMessageA(lv, LVM_INSERTITEMA, 0, (LPARAM)&it));
    set(lv, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    set(lv, 2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    set(lv, 4, LVIS_CUT, LVIS_CUT);
    printf("arrange report -> %d\n", (int)SendMessageA(lv, LVM_ARRANGE, 0, 0));
    printf("update 9 -> %d\n", (int)SendMessageA(lv, LVM_UPDATE, 9, 0));
    printf("next(5, all) -> %d\n", (int)SendMessageA(lv, LVM_GETNEXTITEM, 5, LVNI_ALL));
    printf("insert -1 -> %d\n",
           (int)SendMessageA(lv, LVM_INSERTITEMA, 0,
                             (LPARAM) & (it = LVITEMA{LVIF_TEXT, -1, 0, 0, 0, (LPSTR) "z"})));
    return 0;
}
