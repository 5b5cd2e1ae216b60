// Black-box program for win32-oracle: what Windows' dialog manager and controls answer, whose
// recorded answers (beside it, .expected) are the expected tables of the dialog and control tests.
// Built here too: the test platform_oracle_<name> compares its output on this platform with them.
#include <windows.h>
#include <stdio.h>
#include <initializer_list>
int main() {
    HWND p = CreateWindowA("Static", "", WS_POPUP, 0, 0, 100, 100, 0, 0, 0, 0);
    HWND e = CreateWindowA("Edit", "", WS_CHILD, 0, 0, 100, 20, p, (HMENU)5, 0, 0);
    const char* t[] = {"42",         "  17x",      "-12",         "",  "abc", "4294967295",
                       "4294967296", "2147483648", "-2147483648", "+5"};
    for (auto s : t) {
        SetWindowTextA(e, s);
        BOOL ok = 7;
        UINT v = GetDlgItemInt(p, 5, &ok, TRUE);
        BOOL ok2 = 7;
        UINT v2 = GetDlgItemInt(p, 5, &ok2, FALSE);
        printf("'%s' signed=%u/%d unsigned=%u/%d\n", s, v, ok, v2, ok2);
    }
    HWND lb = CreateWindowA("ListBox", "", WS_CHILD | LBS_SORT, 0, 0, 100, 100, p, (HMENU)6, 0, 0);
    for (auto s : {"b", "a", "C", "A"}) {
        LRESULT r = SendMessageA(lb, LB_ADDSTRING, 0, (LPARAM)s);
        printf("add %s -> %ld\n", s, (long)r);
    }
    char b[8];
    for (int i = 0; i < 4; i++) {
        SendMessageA(lb, LB_GETTEXT, i, (LPARAM)b);
        printf("%s ", b);
    }
    printf("\n");
    LRESULT r = SendMessageA(lb, LB_SETCURSEL, 5, 0);
    printf("setcursel 5 -> %ld, cursel %ld\n", (long)r, (long)SendMessageA(lb, LB_GETCURSEL, 0, 0));
    SendMessageA(lb, LB_SETCURSEL, 1, 0);
    r = SendMessageA(lb, LB_SETCURSEL, 9, 0);
    printf("setcursel 9 after 1 -> %ld, cursel %ld\n", (long)r, (long)SendMessageA(lb, LB_GETCURSEL, 0, 0));
    return 0;
}
