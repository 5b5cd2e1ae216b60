// The standard controls through their messages: what WM_GETDLGCODE answers, the list box and
// combo box return codes, the notifications a user's actions send, owner drawing, and the classic
// look as the display list records it. Expected answers were recorded from Windows' controls.
#include <windows.h>

#include <gtest/gtest.h>
#include <inkw/automation.h>
#include <inkw/codepage.h>
#include <inkw/display.h>
#include <inkw_test/fresh_machine.h>
#include <inkw_test/windows.h>

#include <string>
#include <vector>

namespace {

using inkw_test::query;

namespace automation = inkw::automation;
namespace display = inkw::display;

struct Notice {
    int id;
    WORD code;
    bool operator==(const Notice&) const = default;
};
std::vector<Notice> g_notices;
std::vector<UINT> g_ownerMessages;
std::vector<DRAWITEMSTRUCT> g_drawn;
std::vector<DELETEITEMSTRUCT> g_deleted;
UINT g_measureHeight = 0;

LRESULT CALLBACK parentProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    switch (m) {
        case WM_COMMAND:
            g_notices.push_back({LOWORD(w), HIWORD(w)});
            return 0;
        case WM_MEASUREITEM:
            g_ownerMessages.push_back(m);
            reinterpret_cast<MEASUREITEMSTRUCT*>(l)->itemHeight = g_measureHeight;
            return TRUE;
        case WM_DRAWITEM:
            g_ownerMessages.push_back(m);
            g_drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(l));
            return TRUE;
        case WM_DELETEITEM:
            g_ownerMessages.push_back(m);
            g_deleted.push_back(*reinterpret_cast<DELETEITEMSTRUCT*>(l));
            return TRUE;
    }
    return DefWindowProcA(h, m, w, l);
}

class Controls : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        g_notices.clear();
        g_ownerMessages.clear();
        g_drawn.clear();
        g_deleted.clear();
        g_measureHeight = 20;
        WNDCLASSA wc{};
        wc.lpfnWndProc = parentProc;
        wc.lpszClassName = "ControlsTestParent";
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1);
        RegisterClassA(&wc);
        parent_ = CreateWindowExA(0, "ControlsTestParent", "parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                  500, 400, nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        DestroyWindow(parent_);
        FreshMachine::TearDown();
    }
    HWND make(const char* cls, DWORD style, int id, const char* text = "", RECT r = {10, 10, 110, 90}) {
        HWND h = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                                 r.bottom - r.top, parent_, reinterpret_cast<HMENU>(INT_PTR(id)), nullptr,
                                 nullptr);
        EXPECT_NE(h, nullptr) << cls;
        return h;
    }
    HWND parent_ = nullptr;
};

TEST_F(Controls, EachKindAnswersWmGetDlgCodeAsWindowsDoes) {
    struct Case {
        const char* cls;
        DWORD style;
        LRESULT code;
    };
    const Case cases[] = {
        {"Static", SS_LEFT, DLGC_STATIC},
        {"Static", SS_ICON, DLGC_STATIC},
        {"Edit", ES_AUTOHSCROLL, DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS},
        {"Edit", ES_PASSWORD | ES_NUMBER, DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS},
        {"Button", BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {"Button", BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {"Button", BS_AUTOCHECKBOX, DLGC_BUTTON},
        {"Button", BS_CHECKBOX, DLGC_BUTTON},
        {"Button", BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {"Button", BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {"Button", BS_GROUPBOX, DLGC_STATIC},
        {"ListBox", LBS_NOTIFY, DLGC_WANTARROWS | DLGC_WANTCHARS},
        {"ComboBox", CBS_DROPDOWNLIST, DLGC_WANTARROWS | DLGC_WANTCHARS},
    };
    int id = 100;
    for (const Case& c : cases) {
        HWND h = make(c.cls, c.style, id++);
        EXPECT_EQ(SendMessageA(h, WM_GETDLGCODE, 0, 0), c.code) << c.cls << " " << std::hex << c.style;
    }
}

TEST_F(Controls, ListBoxReturnCodes) {
    HWND sorted = make("ListBox", LBS_SORT | LBS_NOTIFY, 1);
    EXPECT_EQ(SendMessageA(sorted, LB_GETCURSEL, 0, 0), LB_ERR);
    struct Add {
        const char* text;
        LRESULT index;
    };
    // Sorted without regard to case; an equal text goes before the ones already there.
    const Add adds[] = {{"b", 0}, {"a", 0}, {"C", 2}, {"A", 0}};
    for (const Add& a : adds)
        EXPECT_EQ(SendMessageA(sorted, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(a.text)), a.index) << a.text;
    // Inserting does not sort; -1 appends; past the end fails.
    EXPECT_EQ(SendMessageA(sorted, LB_INSERTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>("0")), 4);
    EXPECT_EQ(SendMessageA(sorted, LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("z")), LB_ERR);
    EXPECT_EQ(SendMessageA(sorted, LB_GETCOUNT, 0, 0), 5);
    char buf[16];
    EXPECT_EQ(SendMessageA(sorted, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(buf)), 1);
    EXPECT_STREQ(buf, "b");
    EXPECT_EQ(SendMessageA(sorted, LB_GETTEXT, 9, reinterpret_cast<LPARAM>(buf)), LB_ERR);
    EXPECT_EQ(SendMessageA(sorted, LB_GETTEXTLEN, 9, 0), LB_ERR);
    EXPECT_EQ(SendMessageA(sorted, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>("c")), 3);
    EXPECT_EQ(SendMessageA(sorted, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>("x")), LB_ERR);
    // The search starts after the index given and wraps around.
    EXPECT_EQ(SendMessageA(sorted, LB_FINDSTRINGEXACT, 0, reinterpret_cast<LPARAM>("a")), 1);
    EXPECT_EQ(SendMessageA(sorted, LB_FINDSTRINGEXACT, 1, reinterpret_cast<LPARAM>("a")), 0);

    // The selection follows its item through deletions; -1 clears it and still answers LB_ERR.
    EXPECT_EQ(SendMessageA(sorted, LB_SETCURSEL, 5, 0), LB_ERR);
    EXPECT_EQ(SendMessageA(sorted, LB_SETCURSEL, 3, 0), 3);
    EXPECT_EQ(SendMessageA(sorted, LB_DELETESTRING, 0, 0), 4);
    EXPECT_EQ(SendMessageA(sorted, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(SendMessageA(sorted, LB_DELETESTRING, 2, 0), 3);
    EXPECT_EQ(SendMessageA(sorted, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessageA(sorted, LB_DELETESTRING, 9, 0), LB_ERR);
    SendMessageA(sorted, LB_SETCURSEL, 0, 0);
    EXPECT_EQ(SendMessageA(sorted, LB_SETCURSEL, WPARAM(-1), 0), LB_ERR);
    EXPECT_EQ(SendMessageA(sorted, LB_GETCURSEL, 0, 0), LB_ERR);

    LRESULT h = SendMessageA(sorted, LB_GETITEMHEIGHT, 0, 0);
    RECT client, item;
    GetClientRect(sorted, &client);
    EXPECT_EQ(SendMessageA(sorted, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item)), 1);
    EXPECT_EQ(item.top, h);
    EXPECT_EQ(item.bottom, 2 * h);
    EXPECT_EQ(item.right, client.right);
    EXPECT_EQ(SendMessageA(sorted, LB_GETITEMRECT, 7, reinterpret_cast<LPARAM>(&item)), LB_ERR);
    EXPECT_EQ(SendMessageA(sorted, LB_SETITEMDATA, 1, 77), TRUE);
    EXPECT_EQ(SendMessageA(sorted, LB_GETITEMDATA, 1, 0), 77);
    EXPECT_EQ(SendMessageA(sorted, LB_RESETCONTENT, 0, 0), 0);
    EXPECT_EQ(SendMessageA(sorted, LB_GETCOUNT, 0, 0), 0);
    EXPECT_TRUE(g_notices.empty()) << "messages from the program are not notified";
}

TEST_F(Controls, ListBoxTellsItsParentOfTheUsersSelections) {
    for (DWORD notify : {DWORD(LBS_NOTIFY), DWORD(0)}) {
        g_notices.clear();
        HWND list = make("ListBox", notify | LBS_NOINTEGRALHEIGHT, 7);
        for (const char* t : {"one", "two", "three"})
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
        int h = int(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
        automation::click(list, POINT{5, h + h / 2});
        EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
        SendMessageA(list, WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, h + h / 2));
        SendMessageA(list, WM_KEYDOWN, VK_DOWN, 1);
        EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);
        SendMessageA(list, WM_CHAR, 'o', 1);
        EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 0);
        std::vector<Notice> want{{7, LBN_SETFOCUS}};
        if (notify)
            want.insert(want.end(),
                        {{7, LBN_SELCHANGE}, {7, LBN_DBLCLK}, {7, LBN_SELCHANGE}, {7, LBN_SELCHANGE}});
        EXPECT_EQ(g_notices, want) << "style " << notify;
        DestroyWindow(list);
    }
}

TEST_F(Controls, ALongListBoxScrollsThroughItsBarWhichFollowsTheSelection) {
    HWND list = make("ListBox", LBS_NOTIFY | WS_VSCROLL, 9);
    EXPECT_FALSE(GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL);  // nothing to scroll yet
    for (int i = 0; i < 30; ++i) {
        std::string t = "item " + std::to_string(i);
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.c_str()));
    }
    ASSERT_TRUE(GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL);
    RECT cr;
    GetClientRect(list, &cr);
    const int rows = cr.bottom / int(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &si));
    EXPECT_EQ((std::vector<int>{si.nMin, si.nMax, int(si.nPage), si.nPos}),
              (std::vector<int>{0, 29, rows, 0}));
    // The person presses the down arrow: a row further.
    POINT o{0, 0};
    ClientToScreen(list, &o);
    POINT arrow{o.x + cr.right + GetSystemMetrics(SM_CXVSCROLL) / 2,
                o.y + cr.bottom - GetSystemMetrics(SM_CYVSCROLL) / 2};
    SetCursorPos(arrow.x, arrow.y);
    PostMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(arrow.x - o.x, arrow.y - o.y));
    SendMessageA(list, WM_NCLBUTTONDOWN, SendMessageA(list, WM_NCHITTEST, 0, MAKELPARAM(arrow.x, arrow.y)),
                 MAKELPARAM(arrow.x, arrow.y));
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 1);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 1);
    SendMessageA(list, WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 30 - rows);
    // Selecting the first item brings it into view, and the bar along.
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 0);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 0);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    EXPECT_FALSE(GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL);
    DestroyWindow(list);
}

TEST_F(Controls, OwnerDrawnListMeasuresOnceAndDrawsEachVisibleItem) {
    g_measureHeight = 24;
    HWND list = make("ListBox", LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT, 8, "", {10, 10, 110, 70});
    EXPECT_EQ(g_ownerMessages, std::vector<UINT>{WM_MEASUREITEM});
    EXPECT_EQ(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0), 24);
    for (ULONG_PTR data : {11, 22, 33, 44}) SendMessageA(list, LB_ADDSTRING, 0, LPARAM(data));
    SendMessageA(list, LB_SETCURSEL, 1, 0);
    g_drawn.clear();
    UpdateWindow(list);
    // 60 pixels show items 0, 1 and part of 2.
    ASSERT_EQ(g_drawn.size(), 3u);
    for (UINT i = 0; i < 3; ++i) {
        EXPECT_EQ(g_drawn[i].CtlType, UINT(ODT_LISTBOX));
        EXPECT_EQ(g_drawn[i].itemID, i);
        EXPECT_EQ(g_drawn[i].itemData, ULONG_PTR(11 * (i + 1)));
        EXPECT_EQ(g_drawn[i].rcItem.top, LONG(24 * i));
        EXPECT_EQ(g_drawn[i].itemState & ODS_SELECTED, i == 1 ? UINT(ODS_SELECTED) : 0u);
    }
    // Without strings, items are found by their data, and leave with WM_DELETEITEM.
    EXPECT_EQ(SendMessageA(list, LB_FINDSTRINGEXACT, WPARAM(-1), 33), 2);
    EXPECT_EQ(SendMessageA(list, LB_DELETESTRING, 2, 0), 3);
    ASSERT_EQ(g_deleted.size(), 1u);
    EXPECT_EQ(g_deleted[0].itemID, 2u);
    EXPECT_EQ(g_deleted[0].itemData, ULONG_PTR(33));
}

TEST_F(Controls, DropDownListReturnCodesAndNotifications) {
    HWND combo = make("ComboBox", CBS_DROPDOWNLIST | CBS_SORT, 9, "", {10, 10, 160, 130});
    RECT r;
    GetWindowRect(combo, &r);
    EXPECT_LT(r.bottom - r.top, 120) << "the window is as high as its field";
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    for (const char* t : {"B5", "A4", "Letter"})
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 3, 0), CB_ERR);
    EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(automation::windowText(combo), "B5");
    char buf[16];
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(buf)), 2);
    EXPECT_STREQ(buf, "A4");
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXT, 3, reinterpret_cast<LPARAM>(buf)), CB_ERR);
    EXPECT_EQ(SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>("letter")), 2);
    EXPECT_TRUE(g_notices.empty());

    SetFocus(combo);
    SendMessageA(combo, WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ((std::vector<Notice>{{9, CBN_SETFOCUS}, {9, CBN_SELCHANGE}}), g_notices);

    // A click drops the list; a click on an item chooses it and closes the list.
    g_notices.clear();
    automation::click(combo);
    ASSERT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    HWND dropped = automation::findTopLevel(query("ComboLBox", nullptr, -1, true));
    ASSERT_NE(dropped, nullptr);
    int h = int(SendMessageA(dropped, LB_GETITEMHEIGHT, 0, 0));
    automation::click(dropped, POINT{5, h / 2});
    EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(g_notices, (std::vector<Notice>{
                             {9, CBN_DROPDOWN}, {9, CBN_SELCHANGE}, {9, CBN_SELENDOK}, {9, CBN_CLOSEUP}}));
    EXPECT_EQ(SendMessageA(combo, CB_RESETCONTENT, 0, 0), CB_OKAY);
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(automation::windowText(combo), "");

    // The editable kinds are not built and say so.
    EXPECT_EQ(CreateWindowExA(0, "ComboBox", "", WS_CHILD | CBS_DROPDOWN, 0, 0, 50, 50, parent_, nullptr,
                              nullptr, nullptr),
              nullptr);
}

TEST_F(Controls, ButtonClicksChecksAndTheirNotifications) {
    HWND push = make("Button", BS_PUSHBUTTON, 1, "OK", {10, 10, 80, 34});
    HWND check = make("Button", BS_AUTOCHECKBOX, 2, "check", {10, 40, 110, 60});
    HWND tri = make("Button", BS_AUTO3STATE, 3, "three", {10, 60, 110, 80});
    HWND manual = make("Button", BS_CHECKBOX, 4, "manual", {10, 80, 110, 100});
    SendMessageA(push, BM_CLICK, 0, 0);
    EXPECT_EQ(GetFocus(), push);
    std::vector<UINT> states;
    for (int i = 0; i < 4; ++i) {
        SendMessageA(check, BM_CLICK, 0, 0);
        SendMessageA(tri, BM_CLICK, 0, 0);
        SendMessageA(manual, BM_CLICK, 0, 0);
        states.push_back(UINT(SendMessageA(check, BM_GETCHECK, 0, 0)));
        states.push_back(UINT(SendMessageA(tri, BM_GETCHECK, 0, 0)));
        states.push_back(UINT(SendMessageA(manual, BM_GETCHECK, 0, 0)));
    }
    EXPECT_EQ(states, (std::vector<UINT>{1, 1, 0, 0, 2, 0, 1, 0, 0, 0, 1, 0}));
    EXPECT_EQ(SendMessageA(push, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    int clicks[5] = {};
    for (const Notice& n : g_notices)
        if (n.code == BN_CLICKED) ++clicks[n.id];
    EXPECT_EQ(clicks[1], 1);
    EXPECT_EQ(clicks[2], 4);
    EXPECT_EQ(clicks[4], 4);

    // The space bar clicks on its release; leaving the button in between cancels the press.
    g_notices.clear();
    SetFocus(check);
    SendMessageA(check, WM_KEYDOWN, VK_SPACE, 1);
    EXPECT_TRUE(SendMessageA(check, BM_GETSTATE, 0, 0) & BST_PUSHED);
    SendMessageA(check, WM_KEYUP, VK_SPACE, 1);
    SendMessageA(check, WM_KEYDOWN, VK_SPACE, 1);
    SetFocus(push);
    SendMessageA(check, WM_KEYUP, VK_SPACE, 1);
    EXPECT_EQ(g_notices, (std::vector<Notice>{{2, BN_CLICKED}}));
    EXPECT_FALSE(SendMessageA(check, BM_GETSTATE, 0, 0) & BST_PUSHED);
}

// Outside a dialog too, a click on an automatic radio button unchecks the others of its group:
// the group runs from the button with WS_GROUP through the siblings made after it, up to the
// next WS_GROUP, in the order the buttons were made.
TEST_F(Controls, AutomaticRadioButtonsMadeByHandUncheckTheirGroup) {
    HWND first = make("Button", BS_AUTORADIOBUTTON | WS_GROUP, 1, "one", {10, 10, 110, 30});
    HWND second = make("Button", BS_AUTORADIOBUTTON, 2, "two", {10, 30, 110, 50});
    HWND third = make("Button", BS_AUTORADIOBUTTON, 3, "three", {10, 50, 110, 70});
    HWND other = make("Button", BS_AUTORADIOBUTTON | WS_GROUP, 4, "other", {10, 70, 110, 90});
    auto checks = [&] {
        std::string out;
        for (HWND b : {first, second, third, other})
            out += SendMessageA(b, BM_GETCHECK, 0, 0) == BST_CHECKED ? '1' : '0';
        return out;
    };
    SendMessageA(other, BM_CLICK, 0, 0);
    SendMessageA(first, BM_CLICK, 0, 0);
    EXPECT_EQ(checks(), "1001");
    SendMessageA(third, BM_CLICK, 0, 0);
    EXPECT_EQ(checks(), "0011");
    SendMessageA(second, BM_CLICK, 0, 0);
    EXPECT_EQ(checks(), "0101");
}

TEST_F(Controls, OwnerDrawnButtonAndStaticAskTheirParentToDraw) {
    HWND button = make("Button", BS_OWNERDRAW, 5, "", {10, 10, 60, 40});
    HWND picture = make("Static", SS_OWNERDRAW, 6, "", {70, 10, 120, 40});
    UpdateWindow(parent_);
    g_drawn.clear();
    InvalidateRect(button, nullptr, TRUE);
    InvalidateRect(picture, nullptr, TRUE);
    UpdateWindow(button);
    UpdateWindow(picture);
    ASSERT_EQ(g_drawn.size(), 2u);
    EXPECT_EQ(g_drawn[0].CtlType, UINT(ODT_BUTTON));
    EXPECT_EQ(g_drawn[0].itemAction, UINT(ODA_DRAWENTIRE));
    EXPECT_EQ(g_drawn[0].rcItem.right, 50);
    EXPECT_EQ(g_drawn[1].CtlType, UINT(ODT_STATIC));
    EXPECT_EQ(g_drawn[1].CtlID, 6u);
    // Pressing redraws the selection at once.
    g_drawn.clear();
    SendMessageA(button, BM_SETSTATE, TRUE, 0);
    ASSERT_EQ(g_drawn.size(), 1u);
    EXPECT_EQ(g_drawn[0].itemAction, UINT(ODA_SELECT));
    EXPECT_TRUE(g_drawn[0].itemState & ODS_SELECTED);
}

TEST_F(Controls, EditCaretMovesByCharactersAndMapsToPixels) {
    std::string text = "a" + inkw::cp932::fromUtf8("あ") + "b";  // bytes: a, two for the kana, b
    HWND edit = make("Edit", ES_AUTOHSCROLL, 3, text.c_str(), {10, 10, 200, 30});
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 4, 4);
    DWORD s = 0, e = 0;
    const DWORD steps[] = {3, 1, 0, 0};
    for (DWORD want : steps) {
        SendMessageA(edit, WM_KEYDOWN, VK_LEFT, 1);
        SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
        EXPECT_EQ(s, want);
        EXPECT_EQ(e, want);
    }
    SendMessageA(edit, WM_KEYDOWN, VK_RIGHT, 1);
    SendMessageA(edit, WM_KEYDOWN, VK_RIGHT, 1);
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&s), 0);
    EXPECT_EQ(s, 3u);
    SendMessageA(edit, WM_KEYDOWN, VK_DELETE, 1);
    EXPECT_EQ(automation::windowText(edit), "a" + inkw::cp932::fromUtf8("あ"));

    // Character positions follow the text's measured widths in the control's font.
    SetWindowTextA(edit, text.c_str());
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SIZE one{}, three{};
    GetTextExtentPoint32A(dc, text.c_str(), 1, &one);
    GetTextExtentPoint32A(dc, text.c_str(), 3, &three);
    SelectObject(dc, old);
    DeleteDC(dc);
    EXPECT_EQ(LOWORD(SendMessageA(edit, EM_POSFROMCHAR, 1, 0)), 1 + one.cx);
    EXPECT_EQ(LOWORD(SendMessageA(edit, EM_POSFROMCHAR, 3, 0)), 1 + three.cx);
    EXPECT_EQ(SendMessageA(edit, EM_POSFROMCHAR, 4, 0), -1);
    EXPECT_EQ(LOWORD(SendMessageA(edit, EM_CHARFROMPOS, 0, MAKELPARAM(1 + three.cx + 1, 5))), 3);
    EXPECT_EQ(LOWORD(SendMessageA(edit, EM_CHARFROMPOS, 0, MAKELPARAM(0, 5))), 0);
}

TEST_F(Controls, StaticTellsOfClicksOnlyWithSsNotify) {
    HWND quiet = make("Static", SS_LEFT, 1, "quiet", {10, 10, 100, 30});
    HWND loud = make("Static", SS_LEFT | SS_NOTIFY, 2, "loud", {10, 40, 100, 60});
    EXPECT_EQ(SendMessageA(quiet, WM_NCHITTEST, 0, MAKELPARAM(20, 20)), HTTRANSPARENT);
    SendMessageA(quiet, WM_LBUTTONDOWN, 0, 0);
    SendMessageA(loud, WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(g_notices, (std::vector<Notice>{{2, STN_CLICKED}}));
}

TEST_F(Controls, PaintsRecordTheClassicLook) {
    HWND ok = make("Button", BS_DEFPUSHBUTTON, 1, "OK", {10, 10, 85, 33});
    HWND check = make("Button", BS_AUTOCHECKBOX, 2, inkw::cp932::fromUtf8("両面").c_str(), {10, 40, 110, 60});
    HWND label = make("Static", SS_LEFT, 3, "Name:", {10, 70, 110, 90});
    SendMessageA(check, BM_SETCHECK, BST_CHECKED, 0);
    UpdateWindow(parent_);
    auto find = [](HWND h, display::OpKind kind) {
        std::vector<display::Op> out;
        for (const auto& op : display::displayList(h))
            if (op.kind == kind) out.push_back(op);
        return out;
    };
    auto texts = find(ok, display::OpKind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "OK");
    EXPECT_EQ(texts[0].format & (DT_CENTER | DT_VCENTER | DT_SINGLELINE),
              UINT(DT_CENTER | DT_VCENTER | DT_SINGLELINE));
    EXPECT_EQ(find(ok, display::OpKind::Frame).size(), 1u) << "the default button's black frame";
    auto controls = find(check, display::OpKind::FrameControl);
    ASSERT_EQ(controls.size(), 1u);
    EXPECT_EQ(controls[0].edge, UINT(DFC_BUTTON));
    EXPECT_TRUE(controls[0].flags & DFCS_CHECKED);
    auto labels = find(label, display::OpKind::Text);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, "Name:");
    EXPECT_EQ(labels[0].color, GetSysColor(COLOR_WINDOWTEXT));
    // Disabled text is grey.
    EnableWindow(label, FALSE);
    UpdateWindow(label);
    labels = find(label, display::OpKind::Text);
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.back().color, GetSysColor(COLOR_GRAYTEXT));
}

}  // namespace
