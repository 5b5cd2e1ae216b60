// The toolbar: buttons and their states by message, clicks as a user makes them (commands, check
// and check-group buttons, a press dragged off), the standard pictures, the layout along the top
// of the parent, and tooltip texts asked of the parent.
#include <commctrl.h>
#include <gtest/gtest.h>
#include <inkw/automation.h>
#include <inkw/display.h>
#include <inkw_test/fresh_machine.h>
#include <inkw_test/windows.h>
#include <windows.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace automation = inkw::automation;

struct Event {
    UINT message;
    UINT code;  // WM_COMMAND: notification code; WM_NOTIFY: NMHDR code
    UINT_PTR id;
    HWND from;
    bool operator==(const Event&) const = default;
};
std::string g_tipText = "tip";

// The parent answers a tooltip's question for its text.
std::optional<LRESULT> answerTips(HWND, UINT msg, WPARAM, LPARAM lp) {
    if (msg != WM_NOTIFY) return std::nullopt;
    auto* h = reinterpret_cast<NMHDR*>(lp);
    if (h->code == TTN_NEEDTEXTA) {
        auto* tt = reinterpret_cast<TOOLTIPTEXTA*>(lp);
        std::string text = g_tipText + std::to_string(h->idFrom);
        lstrcpynA(tt->szText, text.c_str(), sizeof tt->szText);
    }
    return 0;
}

TBBUTTON button(int image, int command, BYTE style = TBSTYLE_BUTTON, BYTE state = TBSTATE_ENABLED) {
    TBBUTTON b{};
    b.iBitmap = image;
    b.idCommand = command;
    b.fsState = state;
    b.fsStyle = style;
    return b;
}

class ToolbarTest : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        automation::useManualClock();
        InitCommonControls();
        recorder_ = std::make_unique<inkw_test::RecordingParent>(
            "toolbar", 400, 200, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), answerTips);
        parent_ = recorder_->hwnd();
    }
    void TearDown() override {
        recorder_.reset();
        FreshMachine::TearDown();
    }
    // The commands and notifications the parent received.
    std::vector<Event> events() const {
        std::vector<Event> out;
        for (const inkw_test::Notice& n : recorder_->notices())
            if (n.message == WM_COMMAND || n.message == WM_NOTIFY)
                out.push_back({n.message, n.code, n.id, n.from});
        return out;
    }
    HWND make(DWORD style = 0) {
        HWND tb = CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                                  parent_, reinterpret_cast<HMENU>(UINT_PTR(50)), nullptr, nullptr);
        SendMessageA(tb, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        return tb;
    }
    static void add(HWND tb, const std::vector<TBBUTTON>& buttons) {
        ASSERT_TRUE(
            SendMessageA(tb, TB_ADDBUTTONS, buttons.size(), reinterpret_cast<LPARAM>(buttons.data())));
    }
    static POINT centre(HWND tb, int index) {
        RECT r{};
        EXPECT_TRUE(SendMessageA(tb, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r)));
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    std::vector<Event> commands() const {
        std::vector<Event> out;
        for (const Event& e : events())
            if (e.message == WM_COMMAND) out.push_back(e);
        return out;
    }
    std::unique_ptr<inkw_test::RecordingParent> recorder_;
    HWND parent_ = nullptr;
};

TEST_F(ToolbarTest, ButtonsByMessageWithTheirIndexEdges) {
    HWND tb = make();
    add(tb, {button(0, 100), button(0, 0, TBSTYLE_SEP), button(1, 101)});
    EXPECT_EQ(SendMessageA(tb, TB_BUTTONCOUNT, 0, 0), 3);

    TBBUTTON got{};
    ASSERT_TRUE(SendMessageA(tb, TB_GETBUTTON, 2, reinterpret_cast<LPARAM>(&got)));
    EXPECT_EQ(got.idCommand, 101);
    EXPECT_EQ(got.iBitmap, 1);
    EXPECT_FALSE(SendMessageA(tb, TB_GETBUTTON, 3, reinterpret_cast<LPARAM>(&got)));
    EXPECT_FALSE(SendMessageA(tb, TB_GETBUTTON, WPARAM(-1), reinterpret_cast<LPARAM>(&got)));
    EXPECT_FALSE(SendMessageA(tb, TB_GETBUTTON, 0, 0));

    TBBUTTON first = button(2, 99);
    ASSERT_TRUE(SendMessageA(tb, TB_INSERTBUTTON, 0, reinterpret_cast<LPARAM>(&first)));
    EXPECT_EQ(SendMessageA(tb, TB_COMMANDTOINDEX, 99, 0), 0);
    EXPECT_EQ(SendMessageA(tb, TB_COMMANDTOINDEX, 101, 0), 3);
    EXPECT_EQ(SendMessageA(tb, TB_COMMANDTOINDEX, 555, 0), -1);
    EXPECT_FALSE(SendMessageA(tb, TB_INSERTBUTTON, 0, 0));

    EXPECT_FALSE(SendMessageA(tb, TB_DELETEBUTTON, 4, 0));
    EXPECT_FALSE(SendMessageA(tb, TB_DELETEBUTTON, WPARAM(-1), 0));
    ASSERT_TRUE(SendMessageA(tb, TB_DELETEBUTTON, 0, 0));
    EXPECT_EQ(SendMessageA(tb, TB_BUTTONCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageA(tb, TB_COMMANDTOINDEX, 101, 0), 2);
}

TEST_F(ToolbarTest, StatesByCommand) {
    HWND tb = make();
    add(tb, {button(0, 100), button(1, 101, TBSTYLE_CHECK)});
    EXPECT_EQ(SendMessageA(tb, TB_GETSTATE, 100, 0), TBSTATE_ENABLED);
    EXPECT_EQ(SendMessageA(tb, TB_GETSTATE, 7, 0), -1);
    EXPECT_FALSE(SendMessageA(tb, TB_SETSTATE, 7, MAKELONG(TBSTATE_ENABLED, 0)));

    ASSERT_TRUE(SendMessageA(tb, TB_CHECKBUTTON, 101, MAKELONG(TRUE, 0)));
    EXPECT_TRUE(SendMessageA(tb, TB_ISBUTTONCHECKED, 101, 0));
    EXPECT_EQ(SendMessageA(tb, TB_GETSTATE, 101, 0), TBSTATE_ENABLED | TBSTATE_CHECKED);
    ASSERT_TRUE(SendMessageA(tb, TB_ENABLEBUTTON, 101, MAKELONG(FALSE, 0)));
    EXPECT_EQ(SendMessageA(tb, TB_GETSTATE, 101, 0), TBSTATE_CHECKED);
    ASSERT_TRUE(SendMessageA(tb, TB_PRESSBUTTON, 100, MAKELONG(TRUE, 0)));
    EXPECT_EQ(SendMessageA(tb, TB_GETSTATE, 100, 0), TBSTATE_ENABLED | TBSTATE_PRESSED);
    ASSERT_TRUE(SendMessageA(tb, TB_SETSTATE, 100, MAKELONG(TBSTATE_ENABLED | TBSTATE_INDETERMINATE, 0)));
    EXPECT_TRUE(SendMessageA(tb, TB_ISBUTTONINDETERMINATE, 100, 0));
    EXPECT_FALSE(SendMessageA(tb, TB_ISBUTTONCHECKED, 100, 0));
    EXPECT_FALSE(SendMessageA(tb, TB_CHECKBUTTON, 7, MAKELONG(TRUE, 0)));
}

TEST_F(ToolbarTest, ClicksSendCommandsAndToggleChecks) {
    HWND tb = make();
    add(tb, {button(0, 100), button(1, 101, TBSTYLE_CHECK), button(2, 102, TBSTYLE_BUTTON, 0),
             button(0, 0, TBSTYLE_SEP), button(3, 110, TBSTYLE_CHECKGROUP, TBSTATE_ENABLED | TBSTATE_CHECKED),
             button(4, 111, TBSTYLE_CHECKGROUP), button(5, 112, TBSTYLE_CHECKGROUP)});

    ASSERT_TRUE(automation::click(tb, centre(tb, 0)));
    EXPECT_EQ(commands(), (std::vector<Event>{{WM_COMMAND, BN_CLICKED, 100, tb}}));
    EXPECT_EQ(SendMessageA(tb, TB_GETSTATE, 100, 0), TBSTATE_ENABLED);  // not left pressed

    recorder_->clearNotices();
    automation::click(tb, centre(tb, 1));
    EXPECT_TRUE(SendMessageA(tb, TB_ISBUTTONCHECKED, 101, 0));
    automation::click(tb, centre(tb, 1));
    EXPECT_FALSE(SendMessageA(tb, TB_ISBUTTONCHECKED, 101, 0));
    EXPECT_EQ(commands().size(), 2u);

    // A disabled button and a separator do nothing.
    recorder_->clearNotices();
    automation::click(tb, centre(tb, 2));
    automation::click(tb, centre(tb, 3));
    EXPECT_TRUE(commands().empty());

    // In a check group one button is down; clicking the one that is down keeps it down.
    automation::click(tb, centre(tb, 6));
    EXPECT_FALSE(SendMessageA(tb, TB_ISBUTTONCHECKED, 110, 0));
    EXPECT_TRUE(SendMessageA(tb, TB_ISBUTTONCHECKED, 112, 0));
    automation::click(tb, centre(tb, 6));
    EXPECT_TRUE(SendMessageA(tb, TB_ISBUTTONCHECKED, 112, 0));
    SendMessageA(tb, TB_CHECKBUTTON, 111, MAKELONG(TRUE, 0));
    EXPECT_FALSE(SendMessageA(tb, TB_ISBUTTONCHECKED, 112, 0));
    EXPECT_EQ(commands(),
              (std::vector<Event>{{WM_COMMAND, BN_CLICKED, 112, tb}, {WM_COMMAND, BN_CLICKED, 112, tb}}));
}

TEST_F(ToolbarTest, APressDraggedOffTheButtonIsNoClick) {
    HWND tb = make();
    add(tb, {button(0, 100), button(1, 101)});
    POINT on = centre(tb, 0), off = centre(tb, 1);
    SendMessageA(tb, WM_LBUTTONDOWN, 0x0001 /* MK_LBUTTON */, MAKELPARAM(on.x, on.y));
    EXPECT_TRUE(SendMessageA(tb, TB_ISBUTTONPRESSED, 100, 0));
    SendMessageA(tb, WM_MOUSEMOVE, 0x0001 /* MK_LBUTTON */, MAKELPARAM(off.x, off.y));
    EXPECT_FALSE(SendMessageA(tb, TB_ISBUTTONPRESSED, 100, 0));
    SendMessageA(tb, WM_LBUTTONUP, 0, MAKELPARAM(off.x, off.y));
    EXPECT_TRUE(commands().empty());
}

TEST_F(ToolbarTest, LayoutAlongTheTopOfTheParent) {
    HWND tb = make();
    add(tb, {button(0, 100), button(0, 0, TBSTYLE_SEP), button(1, 101),
             button(2, 102, TBSTYLE_BUTTON, TBSTATE_ENABLED | TBSTATE_HIDDEN)});
    SendMessageA(tb, TB_AUTOSIZE, 0, 0);
    RECT parentClient{}, bar{};
    GetClientRect(parent_, &parentClient);
    GetWindowRect(tb, &bar);
    MapWindowPoints(nullptr, parent_, reinterpret_cast<POINT*>(&bar), 2);
    EXPECT_EQ(bar.left, 0);
    EXPECT_EQ(bar.top, 0);
    EXPECT_EQ(bar.right, parentClient.right);
    EXPECT_EQ(SendMessageA(tb, TB_GETBUTTONSIZE, 0, 0), MAKELONG(24, 22));

    RECT first{}, sep{}, second{}, hidden{};
    ASSERT_TRUE(SendMessageA(tb, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first)));
    ASSERT_TRUE(SendMessageA(tb, TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&sep)));
    ASSERT_TRUE(SendMessageA(tb, TB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&second)));
    EXPECT_FALSE(SendMessageA(tb, TB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&hidden)));
    EXPECT_FALSE(SendMessageA(tb, TB_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&hidden)));
    EXPECT_EQ(first.right - first.left, 24);
    EXPECT_EQ(first.bottom - first.top, 22);
    EXPECT_EQ(sep.left, first.right);
    EXPECT_EQ(sep.right - sep.left, 8);
    EXPECT_EQ(second.left, sep.right);
    EXPECT_GE(bar.bottom - bar.top, first.bottom);

    ASSERT_TRUE(SendMessageA(tb, TB_SETBUTTONSIZE, 0, MAKELONG(30, 28)));
    SendMessageA(tb, TB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&second));
    EXPECT_EQ(second.left, 38);
    EXPECT_EQ(second.right, 68);
}

// A point on a button gives its index; on a separator or beside every button a negative value
// whose size is the separator's index or the nearest button's.
TEST_F(ToolbarTest, HitTestTellsButtonsFromSeparatorsAndEmptyPlaces) {
    HWND tb = make();
    add(tb, {button(0, 100), button(0, 0, TBSTYLE_SEP), button(1, 101),
             button(2, 102, TBSTYLE_BUTTON, TBSTATE_ENABLED | TBSTATE_HIDDEN), button(0, 0, TBSTYLE_SEP),
             button(3, 104)});
    RECT first{}, sep{}, third{}, last{};
    ASSERT_TRUE(SendMessageA(tb, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first)));
    ASSERT_TRUE(SendMessageA(tb, TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&sep)));
    ASSERT_TRUE(SendMessageA(tb, TB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&third)));
    ASSERT_TRUE(SendMessageA(tb, TB_GETITEMRECT, 5, reinterpret_cast<LPARAM>(&last)));
    const int mid = (first.top + first.bottom) / 2;
    struct Case {
        const char* where;
        POINT pt;
        LRESULT expected;
    };
    const Case cases[] = {
        {"first button", {first.left, mid}, 0},
        {"first button's last column", {first.right - 1, first.bottom - 1}, 0},
        {"separator", {sep.left + 2, mid}, -1},
        {"button after the separator", {third.left + 3, mid}, 2},
        {"second separator, after a hidden button", {third.right + 2, mid}, -4},
        {"last button", {last.right - 2, mid}, 5},
        {"right of every button", {last.right + 40, mid}, -5},
        {"below the third button", {third.left + 3, first.bottom + 30}, -2},
        {"above the first button", {first.left + 2, first.top - 1}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        POINT pt = c.pt;
        EXPECT_EQ(SendMessageA(tb, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&pt)), c.expected);
    }
    EXPECT_EQ(SendMessageA(tb, TB_HITTEST, 0, 0), -1);
}

TEST_F(ToolbarTest, StandardPicturesOfTheControlsModule) {
    HWND tb = make();
    TBADDBITMAP std{HINST_COMMCTRL, IDB_STD_SMALL_COLOR}, view{HINST_COMMCTRL, IDB_VIEW_SMALL_COLOR};
    TBADDBITMAP unknown{HINST_COMMCTRL, 77};
    EXPECT_EQ(SendMessageA(tb, TB_ADDBITMAP, 0, reinterpret_cast<LPARAM>(&std)), 0);
    EXPECT_EQ(SendMessageA(tb, TB_ADDBITMAP, 0, reinterpret_cast<LPARAM>(&view)), 15);
    // The same bitmap again answers where it already is.
    EXPECT_EQ(SendMessageA(tb, TB_ADDBITMAP, 0, reinterpret_cast<LPARAM>(&std)), 0);
    EXPECT_EQ(SendMessageA(tb, TB_ADDBITMAP, 0, reinterpret_cast<LPARAM>(&unknown)), -1);
    EXPECT_EQ(SendMessageA(tb, TB_ADDBITMAP, 0, 0), -1);

    add(tb,
        {button(STD_FILENEW, 1), button(STD_FILEOPEN, 2), button(STD_FILESAVE, 3), button(0, 0, TBSTYLE_SEP),
         button(STD_CUT, 4), button(STD_COPY, 5), button(STD_PASTE, 6), button(STD_DELETE, 7),
         button(STD_PRINT, 8, TBSTYLE_BUTTON, 0), button(0, 0, TBSTYLE_SEP),
         button(15 + VIEW_LARGEICONS, 20, TBSTYLE_CHECKGROUP),
         button(15 + VIEW_SMALLICONS, 21, TBSTYLE_CHECKGROUP), button(15 + VIEW_LIST, 22, TBSTYLE_CHECKGROUP),
         button(15 + VIEW_DETAILS, 23, TBSTYLE_CHECKGROUP, TBSTATE_ENABLED | TBSTATE_CHECKED),
         button(15 + VIEW_PARENTFOLDER, 24, TBSTYLE_BUTTON, TBSTATE_ENABLED | TBSTATE_INDETERMINATE)});
    SendMessageA(tb, TB_AUTOSIZE, 0, 0);
    UpdateWindow(parent_);
    automation::pumpUntilIdle();

    auto image = inkw::display::capture(tb);
    ASSERT_TRUE(image.has_value());
    // The delete picture is a red cross in the middle of its button.
    POINT del = centre(tb, 7);
    bool red = false;
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) red |= image->at(del.x + dx, del.y + dy) == 0xFF0000;
    EXPECT_TRUE(red);
    // The disabled print button shows no colour of its picture.
    POINT print = centre(tb, 8);
    for (int dy = -6; dy <= 6; ++dy) {
        for (int dx = -6; dx <= 6; ++dx) {
            EXPECT_NE(image->at(print.x + dx, print.y + dy), 0x008000u);
        }
    }
    if (const char* dir = std::getenv("INKW_COMCTL_SNAPSHOTS")) {
        EXPECT_TRUE(inkw::display::writeSnapshot(parent_, std::string(dir) + "/toolbar.png"));
    }
}

TEST_F(ToolbarTest, CreateToolbarExAddsPicturesAndButtons) {
    TBBUTTON buttons[] = {button(STD_COPY, 5), button(STD_PASTE, 6)};
    HWND tb = CreateToolbarEx(parent_, WS_CHILD | WS_VISIBLE, 77, 15, HINST_COMMCTRL, IDB_STD_SMALL_COLOR,
                              buttons, 2, 0, 0, 16, 16, sizeof(TBBUTTON));
    ASSERT_NE(tb, nullptr);
    EXPECT_EQ(GetDlgCtrlID(tb), 77);
    EXPECT_EQ(SendMessageA(tb, TB_BUTTONCOUNT, 0, 0), 2);
    automation::click(tb, centre(tb, 1));
    EXPECT_EQ(commands(), (std::vector<Event>{{WM_COMMAND, BN_CLICKED, 6, tb}}));
    TBBUTTON none[] = {button(0, 1)};
    EXPECT_EQ(CreateToolbarEx(parent_, WS_CHILD, 78, 1, HINST_COMMCTRL, 99, none, 1, 0, 0, 16, 16,
                              sizeof(TBBUTTON)),
              nullptr);
}

TEST_F(ToolbarTest, TooltipTextComesFromTheParent) {
    HWND tb = make(TBSTYLE_TOOLTIPS);
    add(tb, {button(0, 100), button(1, 101)});
    HWND tip = reinterpret_cast<HWND>(SendMessageA(tb, TB_GETTOOLTIPS, 0, 0));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 2);

    POINT p = centre(tb, 1);
    SendMessageA(tb, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
    automation::advance(100);
    EXPECT_FALSE(IsWindowVisible(tip));  // not before the initial delay
    automation::advance(500);
    ASSERT_TRUE(IsWindowVisible(tip));
    EXPECT_EQ(automation::windowText(tip), "tip101");
    ASSERT_GE(events().size(), 1u);
    EXPECT_EQ(events().front(), (Event{WM_NOTIFY, TTN_NEEDTEXTA, 101, tip}));

    // A button going down takes the tip away.
    SendMessageA(tb, WM_LBUTTONDOWN, 0x0001 /* MK_LBUTTON */, MAKELPARAM(p.x, p.y));
    SendMessageA(tb, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    EXPECT_FALSE(IsWindowVisible(tip));
    TOOLINFOA ti{sizeof ti, 0, tb, 100, {}, nullptr, nullptr, 0};
    char text[80] = {};
    ti.lpszText = text;
    SendMessageA(tip, TTM_GETTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
    EXPECT_STREQ(text, "tip100");
    SendMessageA(tb, TB_DELETEBUTTON, 0, 0);
    EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
}

TEST_F(ToolbarTest, ASubclassedToolNeedsNoRelay) {
    HWND tip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP, 0, 0, 0, 0, parent_, nullptr, nullptr,
                               nullptr);
    HWND tool = CreateWindowExA(0, "Static", "x", WS_CHILD | WS_VISIBLE, 10, 60, 50, 20, parent_, nullptr,
                                nullptr, nullptr);
    TOOLINFOA ti{sizeof ti, TTF_IDISHWND | TTF_SUBCLASS, parent_, reinterpret_cast<UINT_PTR>(tool), {},
                 nullptr,   const_cast<char*>("hello"),  0};
    ASSERT_TRUE(SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti)));
    SendMessageA(tool, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    automation::advance(600);
    ASSERT_TRUE(IsWindowVisible(tip));
    EXPECT_EQ(automation::windowText(tip), "hello");
    // The tool's own text: nothing is asked, the owner only hears that the tip shows and goes.
    const UINT_PTR id = reinterpret_cast<UINT_PTR>(tool);
    EXPECT_EQ(events(), (std::vector<Event>{{WM_NOTIFY, TTN_SHOW, id, tip}}));
    automation::advance(5000);
    EXPECT_FALSE(IsWindowVisible(tip));
    EXPECT_EQ(events(), (std::vector<Event>{{WM_NOTIFY, TTN_SHOW, id, tip}, {WM_NOTIFY, TTN_POP, id, tip}}));
    DestroyWindow(tool);
    DestroyWindow(tip);
}

}  // namespace
