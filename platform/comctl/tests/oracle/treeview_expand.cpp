// Black-box run under win32-oracle: what TVM_EXPAND answers and tells the parent on the first and
// later expansions, the caret's notifications, and the order items go in when a parent is deleted.
#include <windows.h>
#include <commctrl.h>
#include <cstdio>
static LRESULT CALLBACK proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_NOTIFY) {
        NMHDR* n = (NMHDR*)l;
        NMTREEVIEWA* t = (NMTREEVIEWA*)l;
        if (n->code == TVN_ITEMEXPANDINGA)
            printf("EXPANDING action=%u\n", t->action);
        else if (n->code == TVN_ITEMEXPANDEDA)
            printf("EXPANDED action=%u\n", t->action);
        else if (n->code == TVN_SELCHANGINGA)
            printf("SELCHANGING action=%u\n", t->action);
        else if (n->code == TVN_SELCHANGEDA)
            printf("SELCHANGED action=%u\n", t->action);
        else if (n->code == TVN_DELETEITEMA)
            printf("DELETE %p\n", (void*)t->itemOld.hItem);
    }
    return DefWindowProcA(h, m, w, l);
}
static HTREEITEM add(HWND tv, HTREEITEM parent, const char* text) {
    TVINSERTSTRUCTA i{};
    i.hParent = parent;
    i.hInsertAfter = TVI_LAST;
    i.item.mask = TVIF_TEXT;
    i.item.pszText = (LPSTR)text;
    return (HTREEITEM)SendMessageA(tv, TVM_INSERTITEMA, 0, (LPARAM)&i);
}
int main() {
    InitCommonControls();
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = "P";
    RegisterClassA(&wc);
    HWND p = CreateWindowA("P", "p", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, 0, 0, 0, 0);
    HWND tv =
        CreateWindowA(WC_TREEVIEWA, "", WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, 0, 0, 300, 200, p, 0, 0, 0);
    HTREEITEM a = add(tv, TVI_ROOT, "a"), a1 = add(tv, a, "a1"), b = add(tv, TVI_ROOT, "b");
    TVITEMA it{};
    it.mask = TVIF_CHILDREN;
    it.hItem = a;
    SendMessageA(tv, TVM_GETITEMA, 0, (LPARAM)&it);
    printf("cChildren of a = %d\n", it.cChildren);
    printf("expand leaf -> %d\n", (int)SendMessageA(tv, TVM_EXPAND, TVE_EXPAND, (LPARAM)b));
    printf("expand a -> %d\n", (int)SendMessageA(tv, TVM_EXPAND, TVE_EXPAND, (LPARAM)a));
    printf("expand a again -> %d\n", (int)SendMessageA(tv, TVM_EXPAND, TVE_EXPAND, (LPARAM)a));
    printf("collapse a -> %d\n", (int)SendMessageA(tv, TVM_EXPAND, TVE_COLLAPSE, (LPARAM)a));
    printf("expand a third -> %d\n", (int)SendMessageA(tv, TVM_EXPAND, TVE_EXPAND, (LPARAM)a));
    printf("select b -> %d\n", (int)SendMessageA(tv, TVM_SELECTITEM, TVGN_CARET, (LPARAM)b));
    printf("select b again -> %d\n", (int)SendMessageA(tv, TVM_SELECTITEM, TVGN_CARET, (LPARAM)b));
    printf("delete a -> %d\n", (int)SendMessageA(tv, TVM_DELETEITEM, 0, (LPARAM)a));
    printf("a=%p a1=%p\n", (void*)a, (void*)a1);
    return 0;
}
