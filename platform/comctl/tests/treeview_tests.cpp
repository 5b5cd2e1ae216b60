// The tree view through its messages: inserting where asked, walking the tree, expanding with and
// without telling the parent, the caret and its notifications, callback texts and child counts,
// sorting and deleting, clicks and keys as a user gives them, and what it draws.
#include <commctrl.h>
#include <gtest/gtest.h>
#include <inkw/automation.h>
#include <inkw/display.h>
#include <inkw_test/fresh_machine.h>
#include <inkw_test/windows.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace automation = inkw::automation;
namespace display = inkw::display;

struct Event {
    UINT code;
    UINT action;
    HTREEITEM oldItem;
    HTREEITEM newItem;
    bool operator==(const Event&) const = default;
};
std::vector<Event> g_events;
HTREEITEM g_refuse = nullptr;        // item whose expanding or selecting is refused
HTREEITEM g_fillOnExpand = nullptr;  // item that gets its children when it expands
int g_childrenAsked = 0;

std::optional<LRESULT> parentProc(HWND, UINT msg, WPARAM, LPARAM lp) {
    if (msg != WM_NOTIFY) return std::nullopt;
    auto* h = reinterpret_cast<NMHDR*>(lp);
    if (automation::className(h->hwndFrom) != WC_TREEVIEWA) return 0;
    switch (h->code) {
        case TVN_SELCHANGINGA:
        case TVN_SELCHANGEDA:
        case TVN_ITEMEXPANDINGA:
        case TVN_ITEMEXPANDEDA:
        case TVN_DELETEITEMA: {
            auto* nm = reinterpret_cast<NMTREEVIEWA*>(lp);
            g_events.push_back({h->code, nm->action, nm->itemOld.hItem, nm->itemNew.hItem});
            if (h->code == TVN_ITEMEXPANDINGA && nm->itemNew.hItem == g_fillOnExpand) {
                TVINSERTSTRUCTA ins{};
                ins.hParent = nm->itemNew.hItem;
                ins.hInsertAfter = TVI_LAST;
                ins.item.mask = TVIF_TEXT;
                ins.item.pszText = const_cast<LPSTR>("late child");
                SendMessageA(h->hwndFrom, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ins));
            }
            if ((h->code == TVN_ITEMEXPANDINGA || h->code == TVN_SELCHANGINGA) && g_refuse &&
                nm->itemNew.hItem == g_refuse)
                return TRUE;
            return 0;
        }
        case TVN_GETDISPINFOA: {
            auto* di = reinterpret_cast<NMTVDISPINFOA*>(lp);
            if (di->item.mask & TVIF_TEXT)
                lstrcpynA(di->item.pszText, ("cb" + std::to_string(di->item.lParam)).c_str(),
                          di->item.cchTextMax);
            if (di->item.mask & TVIF_CHILDREN) {
                ++g_childrenAsked;
                di->item.cChildren = 1;
            }
            return 0;
        }
        default:
            g_events.push_back({h->code, 0, nullptr, nullptr});
            return 0;
    }
}

class TreeViewTest : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        automation::useManualClock();
        InitCommonControls();
        recorder_ = std::make_unique<inkw_test::RecordingParent>(
            "tree", 300, 260, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), parentProc);
        parent_ = recorder_->hwnd();
        g_events.clear();
        g_refuse = g_fillOnExpand = nullptr;
        g_childrenAsked = 0;
    }
    void TearDown() override {
        recorder_.reset();
        FreshMachine::TearDown();
    }
    HWND make(DWORD style = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT) {
        HWND tv = CreateWindowExA(0, WC_TREEVIEWA, "", WS_CHILD | WS_VISIBLE | WS_BORDER | style, 4, 4, 280,
                                  220, parent_, reinterpret_cast<HMENU>(UINT_PTR(9)), nullptr, nullptr);
        EXPECT_NE(tv, nullptr);
        return tv;
    }
    static HTREEITEM add(HWND tv, HTREEITEM parent, const char* text, HTREEITEM after = TVI_LAST,
                         LPARAM param = 0, int children = -2) {
        TVINSERTSTRUCTA ins{};
        ins.hParent = parent;
        ins.hInsertAfter = after;
        ins.item.mask = TVIF_TEXT | TVIF_PARAM | (children != -2 ? TVIF_CHILDREN : 0);
        ins.item.pszText = const_cast<LPSTR>(text);
        ins.item.lParam = param;
        ins.item.cChildren = children;
        return reinterpret_cast<HTREEITEM>(
            SendMessageA(tv, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ins)));
    }
    static HTREEITEM next(HWND tv, UINT code, HTREEITEM item) {
        return reinterpret_cast<HTREEITEM>(
            SendMessageA(tv, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
    }
    static std::string text(HWND tv, HTREEITEM item) {
        char buf[64] = "unchanged";
        TVITEMA it{};
        it.mask = TVIF_TEXT;
        it.hItem = item;
        it.pszText = buf;
        it.cchTextMax = sizeof buf;
        SendMessageA(tv, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&it));
        return buf;
    }
    static UINT state(HWND tv, HTREEITEM item) {
        TVITEMA it{};
        it.mask = TVIF_STATE;
        it.hItem = item;
        it.stateMask = 0xFFFF;
        SendMessageA(tv, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&it));
        return it.state;
    }
    static RECT rectOf(HWND tv, HTREEITEM item, bool textOnly) {
        RECT r{};
        std::memcpy(&r, &item, sizeof item);
        EXPECT_TRUE(SendMessageA(tv, TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(&r)));
        return r;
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

TEST_F(TreeViewTest, InsertingWhereAskedAndWalkingTheTree) {
    HWND tv = make();
    HTREEITEM b = add(tv, TVI_ROOT, "B");
    HTREEITEM a = add(tv, nullptr, "A", TVI_FIRST);
    HTREEITEM d = add(tv, TVI_ROOT, "D");
    HTREEITEM c = add(tv, TVI_ROOT, "c", TVI_SORT);
    HTREEITEM a2 = add(tv, a, "A2");
    HTREEITEM a1 = add(tv, a, "A1", TVI_FIRST);
    HTREEITEM a15 = add(tv, a, "A1.5", a1);
    ASSERT_TRUE(a && b && c && d && a1 && a2 && a15);
    EXPECT_EQ(add(tv, reinterpret_cast<HTREEITEM>(0x1234), "bad"), nullptr);
    EXPECT_EQ(SendMessageA(tv, TVM_INSERTITEMA, 0, 0), 0);
    EXPECT_EQ(SendMessageA(tv, TVM_GETCOUNT, 0, 0), 7);

    struct Case {
        UINT code;
        HTREEITEM from;
        HTREEITEM expected;
    };
    const Case cases[] = {
        {TVGN_ROOT, nullptr, a},
        {TVGN_CHILD, nullptr, a},
        {TVGN_NEXT, a, b},
        {TVGN_NEXT, b, c},
        {TVGN_NEXT, c, d},
        {TVGN_NEXT, d, nullptr},
        {TVGN_PREVIOUS, a, nullptr},
        {TVGN_CHILD, a, a1},
        {TVGN_NEXT, a1, a15},
        {TVGN_NEXT, a15, a2},
        {TVGN_PARENT, a2, a},
        {TVGN_PARENT, a, nullptr},
        {TVGN_CHILD, b, nullptr},
        {TVGN_NEXTVISIBLE, a, b},
        {TVGN_FIRSTVISIBLE, nullptr, a},
        {TVGN_CARET, nullptr, nullptr},
        {TVGN_NEXT, reinterpret_cast<HTREEITEM>(0x1234), nullptr},
    };
    for (const Case& k : cases)
        EXPECT_EQ(next(tv, k.code, k.from), k.expected) << k.code << " " << text(tv, k.from);
    SendMessageA(tv, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(a));
    EXPECT_EQ(next(tv, TVGN_NEXTVISIBLE, a), a1);
    EXPECT_EQ(next(tv, TVGN_NEXTVISIBLE, a2), b);
    EXPECT_EQ(next(tv, TVGN_PREVIOUSVISIBLE, b), a2);
}

TEST_F(TreeViewTest, ExpandingByMessageTellsTheParentOnce) {
    HWND tv = make();
    HTREEITEM a = add(tv, TVI_ROOT, "A");
    HTREEITEM leaf = add(tv, TVI_ROOT, "leaf");
    HTREEITEM a1 = add(tv, a, "A1");
    (void)a1;
    EXPECT_FALSE(SendMessageA(tv, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(leaf)));
    EXPECT_FALSE(SendMessageA(tv, TVM_EXPAND, TVE_EXPAND, 0));
    g_events.clear();
    EXPECT_TRUE(SendMessageA(tv, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(a)));
    EXPECT_EQ(g_events, (std::vector<Event>{{TVN_ITEMEXPANDINGA, TVE_EXPAND, nullptr, a},
                                            {TVN_ITEMEXPANDEDA, TVE_EXPAND, nullptr, a}}));
    EXPECT_EQ(state(tv, a) & (TVIS_EXPANDED | TVIS_EXPANDEDONCE), UINT(TVIS_EXPANDED | TVIS_EXPANDEDONCE));
    g_events.clear();
    EXPECT_TRUE(SendMessageA(tv, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(a)));  // already open: done
    EXPECT_TRUE(g_events.empty());

    g_events.clear();
    EXPECT_TRUE(SendMessageA(tv, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(a)));
    EXPECT_TRUE(SendMessageA(tv, TVM_EXPAND, TVE_TOGGLE, reinterpret_cast<LPARAM>(a)));
    EXPECT_TRUE(g_events.empty());
    EXPECT_TRUE(state(tv, a) & TVIS_EXPANDED);

    // Collapsing with a reset drops the children and makes the next expansion ask again.
    EXPECT_TRUE(SendMessageA(tv, TVM_EXPAND, TVE_COLLAPSE | TVE_COLLAPSERESET, reinterpret_cast<LPARAM>(a)));
    EXPECT_EQ(next(tv, TVGN_CHILD, a), nullptr);
    EXPECT_EQ(state(tv, a) & TVIS_EXPANDEDONCE, 0u);
}

TEST_F(TreeViewTest, AnItemThatSaysItHasChildrenGetsThemWhenItExpands) {
    HWND tv = make();
    HTREEITEM later = add(tv, TVI_ROOT, "later", TVI_LAST, 0, 1);
    HTREEITEM refused = add(tv, TVI_ROOT, "refused", TVI_LAST, 0, 1);
    g_fillOnExpand = later;
    EXPECT_TRUE(SendMessageA(tv, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(later)));
    HTREEITEM child = next(tv, TVGN_CHILD, later);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(text(tv, child), "late child");

    g_refuse = refused;
    g_events.clear();
    EXPECT_FALSE(SendMessageA(tv, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(refused)));
    EXPECT_EQ(g_events, (std::vector<Event>{{TVN_ITEMEXPANDINGA, TVE_EXPAND, nullptr, refused}}));
    EXPECT_EQ(state(tv, refused) & TVIS_EXPANDED, 0u);

    // A child count by callback is asked for when the button is drawn.
    TVINSERTSTRUCTA ins{};
    ins.hParent = TVI_ROOT;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT | TVIF_CHILDREN | TVIF_PARAM;
    ins.item.pszText = LPSTR_TEXTCALLBACKA;
    ins.item.cChildren = I_CHILDRENCALLBACK;
    ins.item.lParam = 5;
    HTREEITEM cb =
        reinterpret_cast<HTREEITEM>(SendMessageA(tv, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ins)));
    EXPECT_EQ(text(tv, cb), "cb5");
    UpdateWindow(tv);
    EXPECT_GT(g_childrenAsked, 0);
    TVITEMA it{};
    it.mask = TVIF_CHILDREN;
    it.hItem = cb;
    ASSERT_TRUE(SendMessageA(tv, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&it)));
    EXPECT_EQ(it.cChildren, I_CHILDRENCALLBACK);
}

TEST_F(TreeViewTest, TheCaretMovesWithNotificationsAndMayBeRefused) {
    HWND tv = make();
    HTREEITEM a = add(tv, TVI_ROOT, "A");
    HTREEITEM a1 = add(tv, a, "A1");
    HTREEITEM b = add(tv, TVI_ROOT, "B");
    g_events.clear();
    EXPECT_TRUE(SendMessageA(tv, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(b)));
    EXPECT_TRUE(
        SendMessageA(tv, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(b)));  // no change, no news
    EXPECT_EQ(g_events, (std::vector<Event>{{TVN_SELCHANGINGA, TVC_UNKNOWN, nullptr, b},
                                            {TVN_SELCHANGEDA, TVC_UNKNOWN, nullptr, b}}));
    EXPECT_EQ(next(tv, TVGN_CARET, nullptr), b);
    EXPECT_TRUE(state(tv, b) & TVIS_SELECTED);

    // A caret given to a hidden item opens the way to it.
    g_events.clear();
    EXPECT_TRUE(SendMessageA(tv, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(a1)));
    EXPECT_TRUE(state(tv, a) & TVIS_EXPANDED);
    EXPECT_EQ(state(tv, b) & TVIS_SELECTED, 0u);
    EXPECT_EQ(only({TVN_SELCHANGEDA}), (std::vector<Event>{{TVN_SELCHANGEDA, TVC_UNKNOWN, b, a1}}));

    g_refuse = b;
    EXPECT_FALSE(SendMessageA(tv, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(b)));
    EXPECT_EQ(next(tv, TVGN_CARET, nullptr), a1);
    EXPECT_FALSE(SendMessageA(tv, TVM_SELECTITEM, TVGN_CARET, 0x1234));
    EXPECT_FALSE(SendMessageA(tv, TVM_SELECTITEM, 77, reinterpret_cast<LPARAM>(a)));

    // Collapsing the caret's parent brings the caret up to it.
    g_refuse = nullptr;
    SendMessageA(tv, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(a));
    EXPECT_EQ(next(tv, TVGN_CARET, nullptr), a);
}

TEST_F(TreeViewTest, ClicksAndKeysAsAUserGivesThem) {
    HWND tv = make();
    HTREEITEM a = add(tv, TVI_ROOT, "Printers");
    HTREEITEM a1 = add(tv, a, "Local");
    HTREEITEM b = add(tv, TVI_ROOT, "Network");
    RECT label = rectOf(tv, b, true);
    g_events.clear();
    ASSERT_TRUE(automation::click(tv, POINT{label.left + 3, (label.top + label.bottom) / 2}));
    EXPECT_EQ(only({NM_SETFOCUS, TVN_SELCHANGEDA, NM_CLICK}),
              (std::vector<Event>{{NM_SETFOCUS, 0, nullptr, nullptr},
                                  {TVN_SELCHANGEDA, TVC_BYMOUSE, nullptr, b},
                                  {NM_CLICK, 0, nullptr, nullptr}}));

    // The button beside an item opens it, telling the parent although it was opened before.
    SendMessageA(tv, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(a));
    SendMessageA(tv, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(a));
    RECT row = rectOf(tv, a, true);
    TVHITTESTINFO hit{};
    int x = 0;
    for (; x < row.left; ++x) {
        hit.pt = POINT{x, (row.top + row.bottom) / 2};
        SendMessageA(tv, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        if (hit.flags == TVHT_ONITEMBUTTON) break;
    }
    ASSERT_EQ(hit.flags, UINT(TVHT_ONITEMBUTTON));
    EXPECT_EQ(hit.hItem, a);
    g_events.clear();
    ASSERT_TRUE(automation::click(tv, hit.pt));
    EXPECT_EQ(only({TVN_ITEMEXPANDINGA, TVN_ITEMEXPANDEDA}),
              (std::vector<Event>{{TVN_ITEMEXPANDINGA, TVE_EXPAND, nullptr, a},
                                  {TVN_ITEMEXPANDEDA, TVE_EXPAND, nullptr, a}}));
    EXPECT_EQ(next(tv, TVGN_CARET, nullptr), b);  // the button does not move the caret

    g_events.clear();
    ASSERT_TRUE(automation::pressKey(VK_UP));
    EXPECT_EQ(only({TVN_SELCHANGEDA}), (std::vector<Event>{{TVN_SELCHANGEDA, TVC_BYKEYBOARD, b, a1}}));
    ASSERT_TRUE(automation::pressKey(VK_LEFT));  // to the parent
    EXPECT_EQ(next(tv, TVGN_CARET, nullptr), a);
    ASSERT_TRUE(automation::pressKey(VK_LEFT));  // and closes it
    EXPECT_EQ(state(tv, a) & TVIS_EXPANDED, 0u);
    ASSERT_TRUE(automation::pressKey(VK_RIGHT));
    EXPECT_TRUE(state(tv, a) & TVIS_EXPANDED);

    g_events.clear();
    SendMessageA(tv, WM_LBUTTONDBLCLK, 0, MAKELPARAM(row.left + 3, (row.top + row.bottom) / 2));
    EXPECT_EQ(only({NM_DBLCLK}), (std::vector<Event>{{NM_DBLCLK, 0, nullptr, nullptr}}));
    EXPECT_EQ(state(tv, a) & TVIS_EXPANDED, 0u);  // a double click toggles
    SendMessageA(tv, WM_RBUTTONDOWN, 0, MAKELPARAM(row.left + 3, row.top + 2));
    SendMessageA(tv, WM_RBUTTONUP, 0, MAKELPARAM(row.left + 3, row.top + 2));
    EXPECT_EQ(only({NM_RCLICK}), (std::vector<Event>{{NM_RCLICK, 0, nullptr, nullptr}}));
    HWND other = CreateWindowExA(0, "BUTTON", "b", WS_CHILD | WS_VISIBLE, 0, 230, 40, 20, parent_, nullptr,
                                 nullptr, nullptr);
    g_events.clear();
    SetFocus(other);
    EXPECT_EQ(only({NM_KILLFOCUS}), (std::vector<Event>{{NM_KILLFOCUS, 0, nullptr, nullptr}}));
}

int CALLBACK byParam(LPARAM a, LPARAM b, LPARAM sort) {
    EXPECT_EQ(sort, 3);
    return int(a - b);
}

TEST_F(TreeViewTest, ItemsReadBackSortAndGoWithTheirChildren) {
    HWND tv = make();
    HTREEITEM r = add(tv, TVI_ROOT, "root");
    HTREEITEM x = add(tv, r, "x", TVI_LAST, 30);
    HTREEITEM y = add(tv, r, "y", TVI_LAST, 10);
    HTREEITEM z = add(tv, r, "z", TVI_LAST, 20);
    HTREEITEM zz = add(tv, z, "zz");
    TVSORTCB cb{r, byParam, 3};
    EXPECT_FALSE(SendMessageA(tv, TVM_SORTCHILDRENCB, 0, 0));
    ASSERT_TRUE(SendMessageA(tv, TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&cb)));
    EXPECT_EQ(next(tv, TVGN_CHILD, r), y);
    EXPECT_EQ(next(tv, TVGN_NEXT, y), z);
    EXPECT_EQ(next(tv, TVGN_NEXT, z), x);
    ASSERT_TRUE(SendMessageA(tv, TVM_SORTCHILDREN, 0, reinterpret_cast<LPARAM>(r)));
    EXPECT_EQ(next(tv, TVGN_CHILD, r), x);

    TVITEMA set{};
    set.mask = TVIF_STATE | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    set.hItem = y;
    set.state = TVIS_BOLD | INDEXTOOVERLAYMASK(1) | TVIS_SELECTED;
    set.stateMask = TVIS_BOLD | TVIS_OVERLAYMASK | TVIS_SELECTED;
    set.iImage = 2;
    set.iSelectedImage = 3;
    set.lParam = 99;
    ASSERT_TRUE(SendMessageA(tv, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&set)));
    TVITEMA got{};
    got.mask = set.mask | TVIF_CHILDREN;
    got.hItem = y;
    got.stateMask = 0xFFFF;
    ASSERT_TRUE(SendMessageA(tv, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&got)));
    EXPECT_EQ(got.state, UINT(TVIS_BOLD | INDEXTOOVERLAYMASK(1)));  // selection has its own message
    EXPECT_EQ(got.iImage, 2);
    EXPECT_EQ(got.iSelectedImage, 3);
    EXPECT_EQ(got.lParam, 99);
    EXPECT_EQ(got.cChildren, 0);
    got.hItem = z;
    SendMessageA(tv, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&got));
    EXPECT_EQ(got.cChildren, 1);
    got.hItem = reinterpret_cast<HTREEITEM>(0x1234);
    EXPECT_FALSE(SendMessageA(tv, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&got)));
    EXPECT_FALSE(SendMessageA(tv, TVM_SETITEMA, 0, 0));

    g_events.clear();
    EXPECT_TRUE(SendMessageA(tv, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(z)));
    EXPECT_EQ(g_events,
              (std::vector<Event>{{TVN_DELETEITEMA, 0, zz, nullptr}, {TVN_DELETEITEMA, 0, z, nullptr}}));
    EXPECT_FALSE(SendMessageA(tv, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(z)));
    EXPECT_EQ(SendMessageA(tv, TVM_GETCOUNT, 0, 0), 3);
    EXPECT_TRUE(SendMessageA(tv, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)));
    EXPECT_EQ(SendMessageA(tv, TVM_GETCOUNT, 0, 0), 0);
}

TEST_F(TreeViewTest, ButtonsLinesAndTextsAreDrawn) {
    HWND tv = make(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS);
    HTREEITEM a = add(tv, TVI_ROOT, "Printers");
    add(tv, a, "Local printer");
    HTREEITEM net = add(tv, a, "Network printer");
    add(tv, net, "Queue");
    add(tv, TVI_ROOT, "Closed", TVI_LAST, 0, 1);
    SendMessageA(tv, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(a));
    SendMessageA(tv, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(net));
    SendMessageA(tv, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(net));
    UpdateWindow(parent_);
    automation::pumpUntilIdle();
    std::vector<std::string> texts;
    int frames = 0;
    bool selection = false;
    for (const display::Op& op : display::displayList(tv)) {
        if (op.kind == display::OpKind::Text) texts.push_back(op.text);
        if (op.kind == display::OpKind::Frame) ++frames;
        if (op.kind == display::OpKind::Fill && op.sysColor == COLOR_BTNFACE) selection = true;
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Printers", "Local printer", "Network printer", "Closed"}));
    EXPECT_EQ(frames, 3);  // buttons of the three items that have or promise children
    EXPECT_TRUE(selection);
    if (const char* dir = std::getenv("INKW_TEST_SNAPSHOTS"))
        display::writeSnapshot(parent_, std::string(dir) + "/treeview.png");
}

}  // namespace
