// The list view through its messages: items and subitems with their index edges, states and the
// notifications that announce them (and that a parent may refuse), callback texts and images,
// columns with the header, sorting and finding, clicks and keys as a user gives them, and the
// report as it is drawn.
#include <commctrl.h>
#include <gtest/gtest.h>
#include <inkw/automation.h>
#include <inkw/display.h>
#include <inkw_test/fresh_machine.h>
#include <inkw_test/windows.h>
#include <inkw_test/text.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#ifndef MK_LBUTTON
#define MK_LBUTTON 0x0001
#define MK_SHIFT 0x0004
#endif

namespace {

namespace automation = inkw::automation;
namespace display = inkw::display;

struct Event {
    UINT code;
    int item;
    int sub;
    UINT newState;
    UINT oldState;
    bool operator==(const Event&) const = default;
};
std::vector<Event> g_events;
int g_refuseChangingOf = -2;  // item whose LVN_ITEMCHANGING is refused
bool g_deleteAllQuietly = false;
bool g_keepCallback = false;
int g_dispInfoAsked = 0;

std::optional<LRESULT> parentProc(HWND, UINT msg, WPARAM, LPARAM lp) {
    if (msg != WM_NOTIFY) return std::nullopt;
    auto* h = reinterpret_cast<NMHDR*>(lp);
    if (std::strcmp(automation::className(h->hwndFrom).c_str(), WC_LISTVIEWA) != 0) return 0;
    switch (h->code) {
        case LVN_ITEMCHANGING:
        case LVN_ITEMCHANGED:
        case LVN_INSERTITEM:
        case LVN_DELETEITEM:
        case LVN_DELETEALLITEMS:
        case LVN_COLUMNCLICK: {
            auto* nm = reinterpret_cast<NMLISTVIEW*>(lp);
            g_events.push_back({h->code, nm->iItem, nm->iSubItem, nm->uNewState, nm->uOldState});
            if (h->code == LVN_ITEMCHANGING && nm->iItem == g_refuseChangingOf) return TRUE;
            if (h->code == LVN_DELETEALLITEMS) return g_deleteAllQuietly;
            return 0;
        }
        case NM_CLICK:
        case NM_DBLCLK:
        case NM_RCLICK: {
            auto* nm = reinterpret_cast<NMITEMACTIVATE*>(lp);
            g_events.push_back({h->code, nm->iItem, 0, 0, 0});
            return 0;
        }
        case LVN_GETDISPINFOA: {
            auto* di = reinterpret_cast<NMLVDISPINFOA*>(lp);
            ++g_dispInfoAsked;
            if (di->item.mask & LVIF_TEXT) {
                std::string text =
                    "cb" + std::to_string(di->item.lParam) + "." + std::to_string(di->item.iSubItem);
                lstrcpynA(di->item.pszText, text.c_str(), di->item.cchTextMax);
            }
            if (di->item.mask & LVIF_IMAGE) di->item.iImage = int(di->item.lParam % 3);
            if (g_keepCallback) di->item.mask |= LVIF_DI_SETITEM;
            return 0;
        }
        default:
            g_events.push_back({h->code, -1, 0, 0, 0});
            return 0;
    }
}

constexpr UINT kNone = 0;

class ListViewTest : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        automation::useManualClock();
        InitCommonControls();
        recorder_ = std::make_unique<inkw_test::RecordingParent>(
            "list", 420, 260, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), parentProc);
        parent_ = recorder_->hwnd();
        g_events.clear();
        g_refuseChangingOf = -2;
        g_deleteAllQuietly = false;
        g_keepCallback = false;
        g_dispInfoAsked = 0;
    }
    void TearDown() override {
        recorder_.reset();
        FreshMachine::TearDown();
    }
    HWND make(DWORD style = LVS_REPORT) {
        HWND lv = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | WS_BORDER | style, 4, 4, 400,
                                  220, parent_, reinterpret_cast<HMENU>(UINT_PTR(7)), nullptr, nullptr);
        EXPECT_NE(lv, nullptr);
        return lv;
    }
    static int insert(HWND lv, int at, const char* text, LPARAM param = 0, UINT state = 0) {
        LVITEMA it{};
        it.mask = LVIF_TEXT | LVIF_PARAM | (state ? LVIF_STATE : 0);
        it.iItem = at;
        it.pszText = const_cast<LPSTR>(text);
        it.lParam = param;
        it.state = state;
        it.stateMask = state;
        return int(SendMessageA(lv, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&it)));
    }
    static void column(HWND lv, int at, const char* text, int cx, int fmt = LVCFMT_LEFT) {
        LVCOLUMNA c{};
        c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        c.pszText = const_cast<LPSTR>(text);
        c.cx = cx;
        c.fmt = fmt;
        ASSERT_EQ(SendMessageA(lv, LVM_INSERTCOLUMNA, at, reinterpret_cast<LPARAM>(&c)), at);
    }
    static std::string text(HWND lv, int item, int sub = 0) {
        char buf[64] = "unchanged";
        LVITEMA it{};
        it.iSubItem = sub;
        it.pszText = buf;
        it.cchTextMax = sizeof buf;
        SendMessageA(lv, LVM_GETITEMTEXTA, item, reinterpret_cast<LPARAM>(&it));
        return buf;
    }
    static BOOL setState(HWND lv, int item, UINT state, UINT mask) {
        LVITEMA it{};
        it.state = state;
        it.stateMask = mask;
        return BOOL(SendMessageA(lv, LVM_SETITEMSTATE, WPARAM(item), reinterpret_cast<LPARAM>(&it)));
    }
    static UINT stateOf(HWND lv, int item) { return UINT(SendMessageA(lv, LVM_GETITEMSTATE, item, 0xFFFF)); }
    static POINT labelPoint(HWND lv, int item) {
        RECT r{};
        r.left = LVIR_LABEL;
        EXPECT_TRUE(SendMessageA(lv, LVM_GETITEMRECT, item, reinterpret_cast<LPARAM>(&r)));
        return POINT{r.left + 4, (r.top + r.bottom) / 2};
    }
    std::vector<Event> only(std::initializer_list<UINT> codes) const {
        std::vector<Event> out;
        for (const Event& e : g_events)
            for (UINT c : codes)
                if (e.code == c) out.push_back(e);
        return out;
    }
    std::unique_ptr<inkw_test::RecordingParent> recorder_;
    HWND parent_ = nullptr;
};

TEST_F(ListViewTest, ItemsWithTheirIndexEdges) {
    HWND lv = make();
    column(lv, 0, "Name", 100);
    column(lv, 1, "State", 80);
    EXPECT_EQ(insert(lv, -1, "bad"), -1);
    EXPECT_EQ(insert(lv, 0, "b"), 0);
    EXPECT_EQ(insert(lv, 0, "a"), 0);
    EXPECT_EQ(insert(lv, 2, "c"), 2);   // at the count: appended
    EXPECT_EQ(insert(lv, 99, "d"), 3);  // past it: appended too
    EXPECT_EQ(ListView_GetItemCount(lv), 4);
    EXPECT_EQ(text(lv, 0), "a");
    EXPECT_EQ(text(lv, 3), "d");
    EXPECT_EQ(text(lv, 4), "unchanged");
    EXPECT_EQ(text(lv, -1), "unchanged");

    LVITEMA sub{};
    sub.iSubItem = 1;
    sub.pszText = const_cast<LPSTR>("ready");
    EXPECT_TRUE(SendMessageA(lv, LVM_SETITEMTEXTA, 1, reinterpret_cast<LPARAM>(&sub)));
    EXPECT_FALSE(SendMessageA(lv, LVM_SETITEMTEXTA, 4, reinterpret_cast<LPARAM>(&sub)));
    EXPECT_EQ(text(lv, 1, 1), "ready");
    EXPECT_EQ(text(lv, 0, 1), "");

    // A subitem holds a text only; an item number past the end is refused.
    LVITEMA bad{};
    bad.mask = LVIF_IMAGE;
    bad.iItem = 1;
    bad.iSubItem = 1;
    EXPECT_FALSE(SendMessageA(lv, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&bad)));
    bad.iSubItem = 0;
    bad.iItem = 4;
    EXPECT_FALSE(SendMessageA(lv, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&bad)));
    EXPECT_FALSE(SendMessageA(lv, LVM_GETITEMA, 0, 0));
    EXPECT_EQ(SendMessageA(lv, LVM_INSERTITEMA, 0, 0), -1);

    // A short buffer gets as much of the text as fits, terminated.
    char small[3];
    LVITEMA it{};
    it.mask = LVIF_TEXT | LVIF_PARAM;
    it.iItem = 1;
    it.pszText = small;
    it.cchTextMax = 3;
    SendMessageA(lv, LVM_SETITEMTEXTA, 1, reinterpret_cast<LPARAM>(&sub));
    sub.pszText = const_cast<LPSTR>("longer");
    sub.iSubItem = 0;
    SendMessageA(lv, LVM_SETITEMTEXTA, 1, reinterpret_cast<LPARAM>(&sub));
    it.lParam = 5;
    ASSERT_TRUE(SendMessageA(lv, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&it)));
    EXPECT_STREQ(small, "lo");
    EXPECT_EQ(it.lParam, 0);

    g_events.clear();
    EXPECT_FALSE(SendMessageA(lv, LVM_DELETEITEM, 4, 0));
    EXPECT_TRUE(SendMessageA(lv, LVM_DELETEITEM, 0, 0));
    EXPECT_EQ(text(lv, 0), "longer");
    EXPECT_EQ(g_events, (std::vector<Event>{{LVN_DELETEITEM, 0, 0, 0, 0}}));
}

TEST_F(ListViewTest, InsertingTellsTheParentAndSortedStylesPlaceByText) {
    HWND lv = make(LVS_REPORT | LVS_SORTASCENDING);
    insert(lv, 0, "Pear");
    insert(lv, 0, "apple");
    EXPECT_EQ(insert(lv, 0, "Zucchini"), 2);
    EXPECT_EQ(insert(lv, 5, "Banana"), 1);
    EXPECT_EQ(text(lv, 0), "apple");
    EXPECT_EQ(text(lv, 3), "Zucchini");
    EXPECT_EQ(only({LVN_INSERTITEM, LVN_ITEMCHANGED}), (std::vector<Event>{{LVN_INSERTITEM, 0, 0, 0, 0},
                                                                           {LVN_INSERTITEM, 0, 0, 0, 0},
                                                                           {LVN_INSERTITEM, 2, 0, 0, 0},
                                                                           {LVN_INSERTITEM, 1, 0, 0, 0}}));
}

TEST_F(ListViewTest, StatesAreAnnouncedAndSingleSelectionMovesTheSelection) {
    HWND lv = make(LVS_REPORT | LVS_SINGLESEL);
    for (int i = 0; i < 3; ++i) insert(lv, i, "x", 10 + i);
    g_events.clear();
    EXPECT_TRUE(setState(lv, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_TRUE(setState(lv, 2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED));
    const UINT both = LVIS_SELECTED | LVIS_FOCUSED;
    // The item is asked first; the one that had the selection and focus loses them in turn.
    EXPECT_EQ(g_events, (std::vector<Event>{{LVN_ITEMCHANGING, 0, 0, both, 0},
                                            {LVN_ITEMCHANGED, 0, 0, both, 0},
                                            {LVN_ITEMCHANGING, 2, 0, both, 0},
                                            {LVN_ITEMCHANGING, 0, 0, LVIS_FOCUSED, both},
                                            {LVN_ITEMCHANGED, 0, 0, LVIS_FOCUSED, both},
                                            {LVN_ITEMCHANGING, 0, 0, 0, LVIS_FOCUSED},
                                            {LVN_ITEMCHANGED, 0, 0, 0, LVIS_FOCUSED},
                                            {LVN_ITEMCHANGED, 2, 0, both, 0}}));
    EXPECT_EQ(stateOf(lv, 0), kNone);
    EXPECT_EQ(stateOf(lv, 2), both);
    EXPECT_EQ(SendMessageA(lv, LVM_GETSELECTEDCOUNT, 0, 0), 1);

    // Setting a state it already has says nothing; a refusal keeps the old state.
    g_events.clear();
    EXPECT_TRUE(setState(lv, 2, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_TRUE(g_events.empty());
    g_refuseChangingOf = 1;
    EXPECT_FALSE(setState(lv, 1, LVIS_CUT, LVIS_CUT));
    EXPECT_EQ(stateOf(lv, 1), kNone);
    EXPECT_EQ(g_events, (std::vector<Event>{{LVN_ITEMCHANGING, 1, 0, LVIS_CUT, 0}}));

    // Index -1 is every item; an index at the count is none.
    g_refuseChangingOf = -2;
    EXPECT_TRUE(setState(lv, -1, LVIS_CUT, LVIS_CUT));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(stateOf(lv, i) & LVIS_CUT, UINT(LVIS_CUT)) << i;
    EXPECT_FALSE(setState(lv, 3, 0, LVIS_CUT));
    EXPECT_EQ(SendMessageA(lv, LVM_GETITEMSTATE, 3, 0xFFFF), 0);
    EXPECT_FALSE(SendMessageA(lv, LVM_SETITEMSTATE, 0, 0));
}

TEST_F(ListViewTest, NextItemByStateAndDirection) {
    HWND lv = make();
    for (int i = 0; i < 5; ++i) insert(lv, i, "x");
    setState(lv, 1, LVIS_SELECTED, LVIS_SELECTED);
    setState(lv, 3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    struct Case {
        int start;
        UINT flags;
        int expected;
    };
    const Case cases[] = {
        {-1, LVNI_ALL, 0},
        {0, LVNI_ALL, 1},
        {4, LVNI_ALL, -1},
        {5, LVNI_ALL, -1},
        {-1, LVNI_SELECTED, 1},
        {1, LVNI_SELECTED, 3},
        {3, LVNI_SELECTED, -1},
        {-1, LVNI_FOCUSED, 3},
        {-1, LVNI_SELECTED | LVNI_FOCUSED, 3},
        {4, LVNI_ABOVE | LVNI_SELECTED, 3},
        {3, LVNI_ABOVE | LVNI_SELECTED, 1},
        {0, LVNI_ABOVE, -1},
        {1, LVNI_BELOW, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMessageA(lv, LVM_GETNEXTITEM, WPARAM(c.start), MAKELPARAM(c.flags, 0)), c.expected)
            << c.start << " " << c.flags;
}

TEST_F(ListViewTest, CallbackTextsAndImagesAreAskedForUnlessKept) {
    HWND lv = make();
    column(lv, 0, "Name", 100);
    column(lv, 1, "Size", 60);
    LVITEMA it{};
    it.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    it.pszText = LPSTR_TEXTCALLBACKA;
    it.iImage = I_IMAGECALLBACK;
    it.lParam = 7;
    ASSERT_EQ(SendMessageA(lv, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&it)), 0);
    LVITEMA sub{};
    sub.iSubItem = 1;
    sub.pszText = LPSTR_TEXTCALLBACKA;
    SendMessageA(lv, LVM_SETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&sub));

    g_dispInfoAsked = 0;
    EXPECT_EQ(text(lv, 0), "cb7.0");
    EXPECT_EQ(text(lv, 0, 1), "cb7.1");
    LVITEMA got{};
    got.mask = LVIF_IMAGE;
    ASSERT_TRUE(SendMessageA(lv, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&got)));
    EXPECT_EQ(got.iImage, 1);
    EXPECT_EQ(g_dispInfoAsked, 3);
    EXPECT_EQ(text(lv, 0), "cb7.0");
    EXPECT_EQ(g_dispInfoAsked, 4);

    // LVIF_DI_SETITEM in the answer makes the list keep it and ask no more.
    g_keepCallback = true;
    EXPECT_EQ(text(lv, 0), "cb7.0");
    g_keepCallback = false;
    EXPECT_EQ(text(lv, 0), "cb7.0");
    EXPECT_EQ(g_dispInfoAsked, 5);

    // Finding by text goes through the callback too.
    LVFINDINFOA find{};
    find.flags = LVFI_STRING;
    find.psz = "CB7.1";
    EXPECT_EQ(SendMessageA(lv, LVM_FINDITEMA, WPARAM(-1), reinterpret_cast<LPARAM>(&find)), -1);
    find.psz = "CB7.0";
    EXPECT_EQ(SendMessageA(lv, LVM_FINDITEMA, WPARAM(-1), reinterpret_cast<LPARAM>(&find)), 0);
}

int CALLBACK byParamDescending(LPARAM a, LPARAM b, LPARAM sort) {
    EXPECT_EQ(sort, 42);
    return a < b ? 1 : a > b ? -1 : 0;
}

TEST_F(ListViewTest, SortingKeepsStatesWithTheirItemsAndFindingWraps) {
    HWND lv = make();
    insert(lv, 0, "alpha", 1);
    insert(lv, 1, "beta", 3);
    insert(lv, 2, "alphabet", 2);
    setState(lv, 0, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_FALSE(SendMessageA(lv, LVM_SORTITEMS, 42, 0));
    ASSERT_TRUE(SendMessageA(lv, LVM_SORTITEMS, 42, reinterpret_cast<LPARAM>(&byParamDescending)));
    EXPECT_EQ(text(lv, 0), "beta");
    EXPECT_EQ(text(lv, 1), "alphabet");
    EXPECT_EQ(text(lv, 2), "alpha");
    EXPECT_EQ(stateOf(lv, 2), UINT(LVIS_SELECTED));

    struct Case {
        int start;
        UINT flags;
        const char* text;
        LPARAM param;
        int expected;
    };
    const Case cases[] = {
        {-1, LVFI_STRING, "ALPHA", 0, 2},
        {-1, LVFI_PARTIAL | LVFI_STRING, "alp", 0, 1},
        {1, LVFI_PARTIAL, "alp", 0, 2},
        {2, LVFI_PARTIAL, "alp", 0, -1},
        {2, LVFI_PARTIAL | LVFI_WRAP, "alp", 0, 1},
        {-1, LVFI_PARAM, nullptr, 3, 0},
        {0, LVFI_PARAM, nullptr, 3, -1},
        {-1, LVFI_STRING, "gamma", 0, -1},
    };
    for (const Case& c : cases) {
        LVFINDINFOA f{};
        f.flags = c.flags;
        f.psz = c.text;
        f.lParam = c.param;
        EXPECT_EQ(SendMessageA(lv, LVM_FINDITEMA, WPARAM(c.start), reinterpret_cast<LPARAM>(&f)), c.expected)
            << c.start << " " << (c.text ? c.text : "param");
    }
    EXPECT_EQ(SendMessageA(lv, LVM_FINDITEMA, WPARAM(-1), 0), -1);
}

TEST_F(ListViewTest, DeletingAllAsksWhetherEachItemIsToBeTold) {
    HWND lv = make();
    for (int i = 0; i < 3; ++i) insert(lv, i, "x");
    g_events.clear();
    EXPECT_TRUE(SendMessageA(lv, LVM_DELETEALLITEMS, 0, 0));
    EXPECT_EQ(g_events, (std::vector<Event>{{LVN_DELETEALLITEMS, -1, 0, 0, 0},
                                            {LVN_DELETEITEM, 0, 0, 0, 0},
                                            {LVN_DELETEITEM, 1, 0, 0, 0},
                                            {LVN_DELETEITEM, 2, 0, 0, 0}}));
    for (int i = 0; i < 2; ++i) insert(lv, i, "x");
    g_events.clear();
    g_deleteAllQuietly = true;
    EXPECT_TRUE(SendMessageA(lv, LVM_DELETEALLITEMS, 0, 0));
    EXPECT_EQ(g_events, (std::vector<Event>{{LVN_DELETEALLITEMS, -1, 0, 0, 0}}));
    EXPECT_EQ(ListView_GetItemCount(lv), 0);
}

TEST_F(ListViewTest, ColumnsFollowTheHeaderAndAClickOnOneIsAColumnClick) {
    HWND lv = make();
    HWND header = ListView_GetHeader(lv);
    ASSERT_NE(header, nullptr);
    column(lv, 0, "Name", 120);
    column(lv, 1, "Jobs", 60, LVCFMT_RIGHT);
    column(lv, 1, "Status", 90);
    EXPECT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageA(lv, LVM_GETCOLUMNWIDTH, 1, 0), 90);
    EXPECT_EQ(SendMessageA(lv, LVM_GETCOLUMNWIDTH, 3, 0), 0);
    EXPECT_EQ(SendMessageA(lv, LVM_GETCOLUMNWIDTH, WPARAM(-1), 0), 0);
    EXPECT_TRUE(SendMessageA(lv, LVM_SETCOLUMNWIDTH, 2, MAKELPARAM(70, 0)));
    EXPECT_FALSE(SendMessageA(lv, LVM_SETCOLUMNWIDTH, 3, MAKELPARAM(70, 0)));
    HDITEMA hd{};
    hd.mask = HDI_WIDTH;
    ASSERT_TRUE(SendMessageA(header, HDM_GETITEMA, 2, reinterpret_cast<LPARAM>(&hd)));
    EXPECT_EQ(hd.cxy, 70);

    char buf[16] = {};
    LVCOLUMNA c{};
    c.mask = LVCF_TEXT | LVCF_FMT;
    c.pszText = buf;
    c.cchTextMax = sizeof buf;
    ASSERT_TRUE(SendMessageA(lv, LVM_GETCOLUMNA, 2, reinterpret_cast<LPARAM>(&c)));
    EXPECT_STREQ(buf, "Jobs");
    EXPECT_EQ(c.fmt, LVCFMT_RIGHT);
    EXPECT_FALSE(SendMessageA(lv, LVM_GETCOLUMNA, 3, reinterpret_cast<LPARAM>(&c)));

    RECT r{};
    ASSERT_TRUE(SendMessageA(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r)));
    g_events.clear();
    ASSERT_TRUE(automation::click(header, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}));
    EXPECT_EQ(only({LVN_COLUMNCLICK}), (std::vector<Event>{{LVN_COLUMNCLICK, -1, 1, 0, 0}}));

    EXPECT_TRUE(SendMessageA(lv, LVM_DELETECOLUMN, 1, 0));
    EXPECT_FALSE(SendMessageA(lv, LVM_DELETECOLUMN, 2, 0));
    EXPECT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageA(lv, LVM_GETCOLUMNWIDTH, 1, 0), 70);
}

TEST_F(ListViewTest, ClicksAndKeysSelectAsAUserDoes) {
    HWND lv = make();
    column(lv, 0, "Name", 150);
    for (int i = 0; i < 4; ++i) insert(lv, i, "item");
    g_events.clear();
    ASSERT_TRUE(automation::click(lv, labelPoint(lv, 1)));
    const UINT both = LVIS_SELECTED | LVIS_FOCUSED;
    EXPECT_EQ(only({NM_SETFOCUS, LVN_ITEMCHANGED, NM_CLICK}),
              (std::vector<Event>{
                  {NM_SETFOCUS, -1, 0, 0, 0}, {LVN_ITEMCHANGED, 1, 0, both, 0}, {NM_CLICK, 1, 0, 0, 0}}));

    g_events.clear();
    ASSERT_TRUE(automation::pressKey(VK_DOWN));
    EXPECT_EQ(only({LVN_ITEMCHANGED}),
              (std::vector<Event>{{LVN_ITEMCHANGED, 1, 0, 0, both}, {LVN_ITEMCHANGED, 2, 0, both, 0}}));
    ASSERT_TRUE(automation::pressKey(VK_END));
    EXPECT_EQ(SendMessageA(lv, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED), 3);
    g_events.clear();
    ASSERT_TRUE(automation::pressKey(VK_RETURN));
    EXPECT_EQ(only({NM_RETURN}), (std::vector<Event>{{NM_RETURN, -1, 0, 0, 0}}));

    // Shift extends from where the last plain click was; a click on nothing clears.
    ASSERT_TRUE(automation::click(lv, labelPoint(lv, 0)));
    POINT p = labelPoint(lv, 2);
    SendMessageA(lv, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(p.x, p.y));
    SendMessageA(lv, WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(p.x, p.y));
    EXPECT_EQ(SendMessageA(lv, LVM_GETSELECTEDCOUNT, 0, 0), 3);
    g_events.clear();
    SendMessageA(lv, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    EXPECT_EQ(only({NM_DBLCLK}), (std::vector<Event>{{NM_DBLCLK, 2, 0, 0, 0}}));
    ASSERT_TRUE(automation::click(lv, POINT{300, 180}));
    EXPECT_EQ(SendMessageA(lv, LVM_GETSELECTEDCOUNT, 0, 0), 0);

    HWND other = CreateWindowExA(0, "BUTTON", "b", WS_CHILD | WS_VISIBLE, 0, 230, 40, 20, parent_, nullptr,
                                 nullptr, nullptr);
    g_events.clear();
    SetFocus(other);
    EXPECT_EQ(only({NM_KILLFOCUS}), (std::vector<Event>{{NM_KILLFOCUS, -1, 0, 0, 0}}));
}

TEST_F(ListViewTest, GeometryFollowsTheViewSwitchedAtRunTime) {
    HWND lv = make();
    column(lv, 0, "Name", 150);
    column(lv, 1, "Status", 100);
    for (int i = 0; i < 3; ++i) insert(lv, i, "item");
    HWND header = ListView_GetHeader(lv);
    EXPECT_TRUE(IsWindowVisible(header));
    RECT b0{}, b1{};
    b0.left = b1.left = LVIR_BOUNDS;
    SendMessageA(lv, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&b0));
    SendMessageA(lv, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&b1));
    RECT hr{};
    GetWindowRect(header, &hr);
    EXPECT_EQ(b0.top, hr.bottom - hr.top);  // rows start under the header
    EXPECT_EQ(b0.right, 250);               // and span the columns
    EXPECT_EQ(b1.top, b0.bottom);
    RECT bad{};
    bad.left = 99;
    EXPECT_FALSE(SendMessageA(lv, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&bad)));
    EXPECT_FALSE(SendMessageA(lv, LVM_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&b0)));

    LVHITTESTINFO hit{};
    hit.pt = POINT{20, (b1.top + b1.bottom) / 2};
    EXPECT_EQ(SendMessageA(lv, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
    EXPECT_EQ(hit.flags, UINT(LVHT_ONITEMLABEL));
    hit.pt = POINT{20, 200};
    EXPECT_EQ(SendMessageA(lv, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), -1);
    EXPECT_EQ(hit.flags, UINT(LVHT_NOWHERE));
    hit.pt = POINT{-5, 10};
    EXPECT_EQ(SendMessageA(lv, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), -1);
    EXPECT_EQ(hit.flags, UINT(LVHT_TOLEFT));
    EXPECT_FALSE(SendMessageA(lv, LVM_ARRANGE, LVA_DEFAULT, 0));

    SetWindowLongA(lv, GWL_STYLE, (GetWindowLongA(lv, GWL_STYLE) & ~LVS_TYPEMASK) | LVS_ICON);
    EXPECT_FALSE(IsWindowVisible(header));
    RECT i0{}, i1{};
    i0.left = i1.left = LVIR_BOUNDS;
    SendMessageA(lv, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&i0));
    SendMessageA(lv, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&i1));
    EXPECT_EQ(i1.top, i0.top);  // icons sit side by side
    EXPECT_EQ(i1.left, i0.right);
    EXPECT_TRUE(SendMessageA(lv, LVM_ARRANGE, LVA_DEFAULT, 0));
    EXPECT_TRUE(SendMessageA(lv, LVM_UPDATE, 1, 0));
    EXPECT_FALSE(SendMessageA(lv, LVM_UPDATE, 3, 0));

    SetWindowLongA(lv, GWL_STYLE, (GetWindowLongA(lv, GWL_STYLE) & ~LVS_TYPEMASK) | LVS_LIST);
    SendMessageA(lv, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&(i0 = RECT{LVIR_BOUNDS, 0, 0, 0})));
    SendMessageA(lv, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&(i1 = RECT{LVIR_BOUNDS, 0, 0, 0})));
    EXPECT_EQ(i1.left, i0.left);  // the list runs down first
    EXPECT_EQ(i1.top, i0.bottom);
}

TEST_F(ListViewTest, RowsFollowTheFontEachTimeItChanges) {
    HWND lv = make();
    column(lv, 0, "Name", 150);
    insert(lv, 0, "item");
    auto rowHeight = [&] {
        RECT r{};
        r.left = LVIR_BOUNDS;
        SendMessageA(lv, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
        return int(r.bottom - r.top);
    };
    auto lineOf = [&](HFONT font) {
        HDC dc = GetDC(lv);
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRICA tm{};
        GetTextMetricsA(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(lv, dc);
        return int(tm.tmHeight);
    };
    int plain = rowHeight();
    HFONT big = CreateFontA(-30, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS UI Gothic");
    SendMessageA(lv, WM_SETFONT, reinterpret_cast<WPARAM>(big), FALSE);
    EXPECT_EQ(rowHeight(), lineOf(big) + 1);
    EXPECT_GT(rowHeight(), plain);
    // Another font in its place, perhaps under the same handle: measured again.
    SendMessageA(lv, WM_SETFONT, 0, FALSE);
    DeleteObject(big);
    HFONT small = CreateFontA(-10, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS UI Gothic");
    SendMessageA(lv, WM_SETFONT, reinterpret_cast<WPARAM>(small), FALSE);
    EXPECT_EQ(rowHeight(), lineOf(small) + 1);
    SendMessageA(lv, WM_SETFONT, 0, FALSE);
    EXPECT_EQ(rowHeight(), plain);
    DeleteObject(small);
}

HBITMAP solid(int w, int h, COLORREF colour) {
    HDC screen = GetDC(nullptr);
    HBITMAP bm = CreateCompatibleBitmap(screen, w, h);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, bm);
    RECT r{0, 0, w, h};
    HBRUSH b = CreateSolidBrush(colour);
    FillRect(dc, &r, b);
    DeleteObject(b);
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return bm;
}

TEST_F(ListViewTest, TheReportDrawsTextsSelectionAndGhostedItems) {
    HWND lv = make(LVS_REPORT | LVS_SHOWSELALWAYS);
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 3, 1);
    ASSERT_NE(images, nullptr);
    HBITMAP blue = solid(16, 16, RGB(0, 0, 200)), red = solid(16, 16, RGB(220, 0, 0));
    ASSERT_EQ(ImageList_Add(images, blue, nullptr), 0);
    // The overlay: a red square in the corner, the rest keyed out.
    HBITMAP corner = solid(16, 16, RGB(255, 0, 255));
    {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, corner);
        RECT r{0, 10, 6, 16};
        HBRUSH b = CreateSolidBrush(RGB(220, 0, 0));
        FillRect(dc, &r, b);
        DeleteObject(b);
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    ASSERT_EQ(ImageList_AddMasked(images, corner, RGB(255, 0, 255)), 1);
    ASSERT_TRUE(ImageList_SetOverlayImage(images, 1, 1));
    EXPECT_EQ(SendMessageA(lv, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images)), 0);
    EXPECT_EQ(SendMessageA(lv, LVM_GETIMAGELIST, LVSIL_SMALL, 0), reinterpret_cast<LRESULT>(images));
    using inkw_test::cp932;
    const std::string printer = cp932("プリンタ"), status = cp932("状態"), accepting = cp932("受付中"),
                      paused = cp932("一時停止");
    column(lv, 0, printer.c_str(), 150);
    column(lv, 1, status.c_str(), 120);
    const char* names[] = {accepting.c_str(), "Shared", "Cut out"};
    for (int i = 0; i < 3; ++i) {
        LVITEMA it{};
        it.mask = LVIF_TEXT | LVIF_IMAGE;
        it.iItem = i;
        it.pszText = const_cast<LPSTR>(names[i]);
        it.iImage = 0;
        SendMessageA(lv, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&it));
        LVITEMA sub{};
        sub.iSubItem = 1;
        sub.pszText = const_cast<LPSTR>(i == 1 ? paused.c_str() : "Ready");
        SendMessageA(lv, LVM_SETITEMTEXTA, i, reinterpret_cast<LPARAM>(&sub));
    }
    setState(lv, 1, INDEXTOOVERLAYMASK(1), LVIS_OVERLAYMASK);
    setState(lv, 2, LVIS_CUT, LVIS_CUT);
    setState(lv, 0, LVIS_SELECTED, LVIS_SELECTED);
    UpdateWindow(parent_);
    automation::pumpUntilIdle();

    std::vector<std::string> texts;
    bool highlight = false;
    for (const display::Op& op : display::displayList(lv)) {
        if (op.kind == display::OpKind::Text) texts.push_back(op.text);
        if (op.kind == display::OpKind::Fill && op.sysColor == COLOR_BTNFACE) highlight = true;
    }
    // Not focused: the selection shows in the button face colour (LVS_SHOWSELALWAYS).
    EXPECT_TRUE(highlight);
    EXPECT_EQ(texts, (std::vector<std::string>{accepting, "Ready", "Shared", paused, "Cut out", "Ready"}));

    auto image = display::capture(lv);
    ASSERT_TRUE(image);
    RECT icon{};
    icon.left = LVIR_ICON;
    SendMessageA(lv, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&icon));
    // Client coordinates to the capture's, which include the border.
    int bx = 1, by = 1;
    int y = (icon.top + icon.bottom) / 2;
    uint32_t a = image->at(icon.left + 4 + bx, y + by), b = image->at(icon.left + 5 + bx, y + by);
    EXPECT_NE(a, b);  // ghosted: alternate pixels give way to the window
    EXPECT_TRUE(a == 0xFFFFFF || b == 0xFFFFFF);
    SendMessageA(lv, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&(icon = RECT{LVIR_ICON, 0, 0, 0})));
    int oy = (icon.top + icon.bottom - 16) / 2;
    EXPECT_EQ(image->at(icon.left + 2 + bx, oy + 13 + by), 0xDC0000u);  // the overlay's corner
    EXPECT_EQ(image->at(icon.left + 10 + bx, oy + 4 + by), 0x0000C8u);  // the image under it
    if (const char* dir = std::getenv("INKW_TEST_SNAPSHOTS"))
        display::writeSnapshot(parent_, std::string(dir) + "/listview-report.png");
    DeleteObject(blue);
    DeleteObject(red);
    DeleteObject(corner);
}

TEST_F(ListViewTest, ImageListsGoWithTheControlUnlessShared) {
    HWND shared = make(LVS_REPORT | LVS_SHAREIMAGELISTS);
    HIMAGELIST kept = ImageList_Create(16, 16, ILC_COLOR24, 1, 1);
    SendMessageA(shared, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(kept));
    DestroyWindow(shared);
    EXPECT_EQ(ImageList_GetImageCount(kept), 0);
    int cx = 0, cy = 0;
    EXPECT_TRUE(ImageList_GetIconSize(kept, &cx, &cy));
    ImageList_Destroy(kept);
    EXPECT_EQ(SendMessageA(make(), LVM_SETIMAGELIST, 5, 0), 0);
}

}  // namespace

// Columns wider than the window: the report gets a bar and scrolls sideways, the header and the
// rows together, and what tells where things are (rectangles, hit tests, the drawing) follows.
TEST_F(ListViewTest, AWideReportScrollsSidewaysWithItsHeader) {
    HWND lv = make();
    HWND header = ListView_GetHeader(lv);
    column(lv, 0, "Name", 200);
    column(lv, 1, "Status", 150);
    EXPECT_FALSE(GetWindowLongA(lv, GWL_STYLE) & WS_HSCROLL);
    column(lv, 2, "Switch", 180);
    EXPECT_TRUE(GetWindowLongA(lv, GWL_STYLE) & WS_HSCROLL);
    RECT client{};
    GetClientRect(lv, &client);
    const int most = 530 - client.right;
    ASSERT_GT(most, 0);
    for (int i = 0; i < 3; ++i) {
        std::string name = "P" + std::to_string(i);
        insert(lv, i, name.c_str());
        for (int sub = 1; sub <= 2; ++sub) {
            std::string t = name + "." + std::to_string(sub);
            LVITEMA it{};
            it.iSubItem = sub;
            it.pszText = t.data();
            SendMessageA(lv, LVM_SETITEMTEXTA, i, reinterpret_cast<LPARAM>(&it));
        }
    }
    auto headerItemLeft = [&](int index) {
        RECT r{};
        EXPECT_TRUE(SendMessageA(header, HDM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r)));
        MapWindowPoints(header, lv, reinterpret_cast<POINT*>(&r), 2);
        return int(r.left);
    };
    auto cellLeft = [&](int item, int sub, int code = LVIR_BOUNDS) {
        RECT r{};
        EXPECT_TRUE(ListView_GetSubItemRect(lv, item, sub, code, &r));
        return int(r.left);
    };
    auto scrolled = [&] {
        RECT r{LVIR_BOUNDS, 0, 0, 0};
        EXPECT_TRUE(SendMessageA(lv, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r)));
        return int(-r.left);
    };
    auto subAt = [&](POINT pt) {
        LVHITTESTINFO hit{};
        hit.pt = pt;
        int item = ListView_SubItemHitTest(lv, &hit);
        return std::pair{item, item < 0 ? -1 : hit.iSubItem};
    };
    RECT row{};
    row.left = LVIR_BOUNDS;
    ASSERT_TRUE(SendMessageA(lv, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row)));
    const int y = (row.top + row.bottom) / 2;
    EXPECT_EQ(cellLeft(1, 2), 350);
    EXPECT_EQ(headerItemLeft(2), 350);
    EXPECT_EQ(subAt(POINT{260, y}), (std::pair{1, 1}));

    // Scrolling by pixels: the cells and the header's items move as one.
    EXPECT_TRUE(ListView_Scroll(lv, 100, 0));
    POINT origin{-1, -1};
    EXPECT_FALSE(ListView_GetOrigin(lv, &origin));  // the report has no origin to give
    EXPECT_EQ(origin.x, -1);
    EXPECT_EQ(cellLeft(1, 2), 250);
    EXPECT_EQ(cellLeft(1, 2, LVIR_LABEL), 250);
    EXPECT_EQ(headerItemLeft(2), 250);
    EXPECT_EQ(headerItemLeft(0), -100);
    ASSERT_TRUE(
        SendMessageA(lv, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&(row = RECT{LVIR_BOUNDS, 0, 0, 0}))));
    EXPECT_EQ(row.left, -100);
    EXPECT_EQ(row.right, 430);
    EXPECT_EQ(subAt(POINT{260, y}), (std::pair{1, 2}));
    EXPECT_EQ(subAt(POINT{50, y}), (std::pair{1, 0}));
    LVHITTESTINFO hit{};
    hit.pt = POINT{50, y};
    EXPECT_EQ(SendMessageA(lv, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
    EXPECT_EQ(hit.flags, UINT(LVHT_ONITEMLABEL));
    // Bad subitems and views that have none are refused.
    RECT bad{LVIR_BOUNDS, 3, 0, 0};
    EXPECT_FALSE(SendMessageA(lv, LVM_GETSUBITEMRECT, 1, reinterpret_cast<LPARAM>(&bad)));
    bad = RECT{LVIR_SELECTBOUNDS, 1, 0, 0};
    EXPECT_FALSE(SendMessageA(lv, LVM_GETSUBITEMRECT, 1, reinterpret_cast<LPARAM>(&bad)));
    EXPECT_FALSE(
        SendMessageA(lv, LVM_GETSUBITEMRECT, 5, reinterpret_cast<LPARAM>(&(bad = RECT{0, 1, 0, 0}))));

    // The rows drawn where the cells are: the third column's texts start inside its cell.
    UpdateWindow(parent_);
    automation::pumpUntilIdle();
    if (const char* dir = std::getenv("INKW_TEST_SNAPSHOTS"))
        display::writeSnapshot(parent_, std::string(dir) + "/listview-scrolled.png");
    int drawn = 0;
    for (const display::Op& op : display::displayList(lv))
        if (op.kind == display::OpKind::Text && op.text.size() > 3 && op.text.substr(2) == ".2") {
            EXPECT_GE(op.rect.left, 250);
            EXPECT_LT(op.rect.left, 250 + 180);
            ++drawn;
        }
    EXPECT_EQ(drawn, 3);

    // The bar's codes, each clamped to what there is to scroll; the arrow keys scroll by a line.
    struct Step {
        UINT code;
        int pos;
        int origin;
    };
    const Step steps[] = {{SB_LEFT, 0, 0},         {SB_LINELEFT, 0, 0},
                          {SB_LINERIGHT, 0, 16},   {SB_PAGERIGHT, 0, most},
                          {SB_LINERIGHT, 0, most}, {SB_THUMBTRACK, 40, 40},
                          {SB_PAGELEFT, 0, 0},     {SB_THUMBPOSITION, 9999, most},
                          {SB_RIGHT, 0, most}};
    for (const Step& step : steps) {
        SendMessageA(lv, WM_HSCROLL, MAKEWPARAM(step.code, step.pos), 0);
        EXPECT_EQ(scrolled(), step.origin) << "code " << step.code;
        EXPECT_EQ(headerItemLeft(0), -step.origin) << "code " << step.code;
    }
    SendMessageA(lv, WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(scrolled(), most - 16);

    // A click on the bar's left arrow, as the window manager hands it on.
    RECT wr{};
    GetWindowRect(lv, &wr);
    POINT arrow{wr.left + 4, wr.bottom - 4};
    EXPECT_EQ(SendMessageA(lv, WM_NCHITTEST, 0, MAKELPARAM(arrow.x, arrow.y)), HTHSCROLL);
    SendMessageA(lv, WM_NCLBUTTONDOWN, HTHSCROLL, MAKELPARAM(arrow.x, arrow.y));
    EXPECT_EQ(scrolled(), most - 32);

    // Narrower columns: nothing left to scroll, the bar goes and the report is back at its left.
    EXPECT_TRUE(SendMessageA(lv, LVM_SETCOLUMNWIDTH, 2, MAKELPARAM(20, 0)));
    EXPECT_FALSE(GetWindowLongA(lv, GWL_STYLE) & WS_HSCROLL);
    EXPECT_EQ(scrolled(), 0);
    EXPECT_EQ(headerItemLeft(0), 0);
}

// A press on a bar of the list view as the person makes it: the button is let go at `release`
// (screen), after the pointer went there.
void pressBar(HWND lv, UINT area, POINT at, POINT release) {
    POINT c = release;
    ScreenToClient(lv, &c);
    SetCursorPos(release.x, release.y);
    PostMessageA(lv, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(c.x, c.y));
    PostMessageA(lv, WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
    SendMessageA(lv, WM_NCLBUTTONDOWN, area, MAKELPARAM(at.x, at.y));
}

SCROLLINFO barOf(HWND lv, int bar) {
    SCROLLINFO si{sizeof si, SIF_ALL, -1, -1, 0, -1, -1};
    EXPECT_TRUE(GetScrollInfo(lv, bar, &si));
    return si;
}

TEST_F(ListViewTest, ALongReportScrollsByRowsThroughItsBarAndShowsWhereItIs) {
    HWND lv = make();
    column(lv, 0, "Name", 200);
    for (int i = 0; i < 100; ++i) insert(lv, i, ("P" + std::to_string(i)).c_str());
    EXPECT_TRUE(GetWindowLongA(lv, GWL_STYLE) & WS_VSCROLL);
    EXPECT_FALSE(GetWindowLongA(lv, GWL_STYLE) & WS_HSCROLL);
    const int page = int(SendMessageA(lv, LVM_GETCOUNTPERPAGE, 0, 0));
    ASSERT_GT(page, 3);
    SCROLLINFO si = barOf(lv, SB_VERT);
    EXPECT_EQ((std::vector<int>{si.nMin, si.nMax, int(si.nPage), si.nPos}),
              (std::vector<int>{0, 99, page, 0}));
    auto top = [&] { return int(SendMessageA(lv, LVM_GETTOPINDEX, 0, 0)); };

    RECT cr;
    GetClientRect(lv, &cr);
    POINT o{0, 0};
    ClientToScreen(lv, &o);
    const int arrow = GetSystemMetrics(SM_CYVSCROLL);
    const int x = o.x + cr.right + GetSystemMetrics(SM_CXVSCROLL) / 2;
    POINT downArrow{x, o.y + cr.bottom - arrow / 2}, belowThumb{x, o.y + cr.bottom - arrow - 3};
    ASSERT_EQ(SendMessageA(lv, WM_NCHITTEST, 0, MAKELPARAM(downArrow.x, downArrow.y)), HTVSCROLL);

    // The person's presses: the arrow moves a row, the track a page, the thumb where it is taken.
    pressBar(lv, HTVSCROLL, downArrow, downArrow);
    EXPECT_EQ(top(), 1);
    pressBar(lv, HTVSCROLL, belowThumb, belowThumb);
    EXPECT_EQ(top(), 1 + page);
    EXPECT_EQ(barOf(lv, SB_VERT).nPos, 1 + page);
    pressBar(lv, HTVSCROLL, belowThumb, belowThumb);
    pressBar(lv, HTVSCROLL, belowThumb, belowThumb);
    // Now the thumb is under the pointer: dragged to the foot, the last page shows.
    {
        SCROLLINFO now = barOf(lv, SB_VERT);
        int track = cr.bottom - 2 * arrow;
        int thumb = std::max(track * page / 100, GetSystemMetrics(SM_CYVTHUMB));
        int thumbTop = arrow + (track - thumb) * now.nPos / (100 - page);
        POINT onThumb{x, o.y + thumbTop + thumb / 2};
        pressBar(lv, HTVSCROLL, onThumb, POINT{x, o.y + cr.bottom + 40});
        EXPECT_EQ(top(), 100 - page);
        EXPECT_EQ(barOf(lv, SB_VERT).nPos, 100 - page);
        RECT last{LVIR_BOUNDS, 0, 0, 0};
        SendMessageA(lv, LVM_GETITEMRECT, 99, reinterpret_cast<LPARAM>(&last));
        EXPECT_LE(last.bottom, cr.bottom);
        EXPECT_GT(last.bottom, cr.bottom - (last.bottom - last.top));
    }
    // Dragging follows at once; the wheel moves three rows a notch; the keys take the bar along.
    SendMessageA(lv, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 30), 0);
    EXPECT_EQ(top(), 30);
    SendMessageA(lv, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(SHORT(-WHEEL_DELTA))), 0);
    EXPECT_EQ(top(), 33);
    SendMessageA(lv, WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    EXPECT_EQ(barOf(lv, SB_VERT).nPos, 0);
    setState(lv, 0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    SendMessageA(lv, WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(top(), 100 - page);
    EXPECT_EQ(barOf(lv, SB_VERT).nPos, 100 - page);

    UpdateWindow(parent_);
    automation::pumpUntilIdle();
    if (const char* dir = std::getenv("INKW_TEST_SNAPSHOTS"))
        display::writeSnapshot(parent_, std::string(dir) + "/listview-long.png");

    // Deleting items brings the rest into view; with every row in view the bar goes.
    for (int i = 99; i >= page; --i) SendMessageA(lv, LVM_DELETEITEM, i, 0);
    EXPECT_EQ(top(), 0);
    EXPECT_FALSE(GetWindowLongA(lv, GWL_STYLE) & WS_VSCROLL);
}

TEST_F(ListViewTest, AListScrollsSidewaysByWholeColumnsThroughItsBar) {
    HWND lv = make(LVS_LIST);
    for (int i = 0; i < 100; ++i) insert(lv, i, ("P" + std::to_string(i)).c_str());
    EXPECT_TRUE(GetWindowLongA(lv, GWL_STYLE) & WS_HSCROLL);
    EXPECT_FALSE(GetWindowLongA(lv, GWL_STYLE) & WS_VSCROLL);
    RECT cr;
    GetClientRect(lv, &cr);
    RECT cell{LVIR_BOUNDS, 0, 0, 0};
    SendMessageA(lv, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&cell));
    const int per = cr.bottom / (cell.bottom - cell.top), shown = cr.right / (cell.right - cell.left);
    const int columns = (100 + per - 1) / per;
    ASSERT_GT(columns, shown);
    SCROLLINFO si = barOf(lv, SB_HORZ);
    EXPECT_EQ((std::vector<int>{si.nMin, si.nMax, int(si.nPage), si.nPos}),
              (std::vector<int>{0, columns - 1, shown, 0}));
    auto top = [&] { return int(SendMessageA(lv, LVM_GETTOPINDEX, 0, 0)); };
    POINT o{0, 0};
    ClientToScreen(lv, &o);
    const int arrow = GetSystemMetrics(SM_CXHSCROLL),
              y = o.y + cr.bottom + GetSystemMetrics(SM_CYHSCROLL) / 2;
    POINT right{o.x + cr.right - arrow / 2, y}, left{o.x + arrow / 2, y};
    pressBar(lv, HTHSCROLL, right, right);
    EXPECT_EQ(top(), per);
    pressBar(lv, HTHSCROLL, left, left);
    EXPECT_EQ(top(), 0);
    // The thumb taken from the start and dragged past the end: the last columns show.
    pressBar(lv, HTHSCROLL, POINT{o.x + arrow + 3, y}, POINT{o.x + cr.right + 50, y});
    EXPECT_EQ(top(), (columns - shown) * per);
    EXPECT_EQ(barOf(lv, SB_HORZ).nPos, columns - shown);
    RECT lastCell{LVIR_BOUNDS, 0, 0, 0};
    SendMessageA(lv, LVM_GETITEMRECT, 99, reinterpret_cast<LPARAM>(&lastCell));
    EXPECT_LE(lastCell.right, cr.right);
    // Fewer items than fit: no bar.
    SendMessageA(lv, LVM_DELETEALLITEMS, 0, 0);
    insert(lv, 0, "only");
    EXPECT_FALSE(GetWindowLongA(lv, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL));
}

TEST_F(ListViewTest, NoScrollKeepsAWideReportStill) {
    HWND lv = make(LVS_REPORT | LVS_NOSCROLL);
    column(lv, 0, "Name", 300);
    column(lv, 1, "Status", 300);
    for (int i = 0; i < 40; ++i) insert(lv, i, "P");
    EXPECT_FALSE(GetWindowLongA(lv, GWL_STYLE) & WS_HSCROLL);
    SendMessageA(lv, WM_HSCROLL, SB_RIGHT, 0);
    EXPECT_TRUE(ListView_Scroll(lv, 100, 0));
    RECT row{LVIR_BOUNDS, 0, 0, 0};
    SendMessageA(lv, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
    EXPECT_EQ(row.left, 0);
    // Rows still scroll by whole lines, rounded to the nearest.
    int h = row.bottom - row.top;
    EXPECT_TRUE(ListView_Scroll(lv, 0, h / 2 - 1));
    EXPECT_EQ(SendMessageA(lv, LVM_GETTOPINDEX, 0, 0), 0);
    EXPECT_TRUE(ListView_Scroll(lv, 0, 2 * h + h / 2));
    EXPECT_EQ(SendMessageA(lv, LVM_GETTOPINDEX, 0, 0), 3);
    EXPECT_TRUE(ListView_Scroll(lv, 0, -100 * h));
    EXPECT_EQ(SendMessageA(lv, LVM_GETTOPINDEX, 0, 0), 0);
}
