// Black-box program for win32-oracle: the order of a window's children. New children go to the
// bottom of their siblings, showing a child keeps its place, SetWindowPos moves one only when
// asked, and automatic radio buttons made by hand uncheck their group in that order.
#include <windows.h>
#include <stdio.h>
static void show(const char* what, HWND p) {
    printf("%s:", what);
    for (HWND c = GetWindow(p, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) printf(" %d", GetDlgCtrlID(c));
    printf("\n");
}
int main() {
    HWND p = CreateWindowA("Static", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, 0, 0, 0, 0);
    for (int i = 1; i <= 3; i++)
        CreateWindowA("Button", "", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | (i == 1 ? WS_GROUP : 0), 0,
                      0, 1, 1, p, (HMENU)(INT_PTR)i, 0, 0);
    show("visible children", p);
    HWND h = CreateWindowA("Static", "", WS_CHILD, 0, 0, 1, 1, p, (HMENU)4, 0, 0);
    show("hidden 4", p);
    ShowWindow(h, SW_SHOW);
    show("after ShowWindow(4)", p);
    SetWindowPos(GetDlgItem(p, 1), 0, 0, 0, 5, 5, SWP_NOMOVE | SWP_SHOWWINDOW);
    show("after SetWindowPos(1) size", p);
    SetWindowPos(GetDlgItem(p, 2), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    show("after SetWindowPos(2, TOP)", p);
    SendMessageA(GetDlgItem(p, 3), BM_CLICK, 0, 0);
    printf("checks %d %d %d\n", (int)SendMessageA(GetDlgItem(p, 1), BM_GETCHECK, 0, 0),
           (int)SendMessageA(GetDlgItem(p, 2), BM_GETCHECK, 0, 0),
           (int)SendMessageA(GetDlgItem(p, 3), BM_GETCHECK, 0, 0));
    SendMessageA(GetDlgItem(p, 1), BM_CLICK, 0, 0);
    printf("checks %d %d %d\n", (int)SendMessageA(GetDlgItem(p, 1), BM_GETCHECK, 0, 0),
           (int)SendMessageA(GetDlgItem(p, 2), BM_GETCHECK, 0, 0),
           (int)SendMessageA(GetDlgItem(p, 3), BM_GETCHECK, 0, 0));
    return 0;
}
