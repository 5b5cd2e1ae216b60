// The up-down control: ranges given either way round, positions and their buddy's text in both
// bases, the notification sequence of a click on an arrow (and its refusal by the parent),
// wrapping, arrow keys in the buddy, and the repeat of a held arrow.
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
    int a, b;  // UDN_DELTAPOS: iPos, iDelta; WM_xSCROLL: code, position
    bool operator==(const Event&) const = default;
};
std::vector<Event> g_events;
bool g_refuse = false;

std::optional<LRESULT> parentProc(HWND, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lp)->code == UDN_DELTAPOS) {
        auto* nm = reinterpret_cast<NMUPDOWN*>(lp);
        g_events.push_back({msg, nm->iPos, nm->iDelta});
        return g_refuse ? 1 : 0;
    }
    if (msg == WM_VSCROLL || msg == WM_HSCROLL) {
        g_events.push_back({msg, LOWORD(wp), short(HIWORD(wp))});
        return 0;
    }
    return std::nullopt;
}

class UpDownTest : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        automation::useManualClock();
        InitCommonControls();
        recorder_ = std::make_unique<inkw_test::RecordingParent>("spin", 300, 200, nullptr, parentProc);
        parent_ = recorder_->hwnd();
        edit_ = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 80, 24, parent_,
                                reinterpret_cast<HMENU>(UINT_PTR(5)), nullptr, nullptr);
        g_events.clear();
        g_refuse = false;
    }
    void TearDown() override {
        recorder_.reset();
        FreshMachine::TearDown();
    }
    HWND make(DWORD style) {
        HWND ud = CreateWindowExA(0, UPDOWN_CLASSA, nullptr, WS_CHILD | WS_VISIBLE | style, 100, 10, 16, 24,
                                  parent_, reinterpret_cast<HMENU>(UINT_PTR(6)), nullptr, nullptr);
        if (style & UDS_SETBUDDYINT) SendMessageA(ud, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit_), 0);
        return ud;
    }
    static int pos(HWND ud) { return short(LOWORD(SendMessageA(ud, UDM_GETPOS, 0, 0))); }
    std::string buddyText() const { return automation::windowText(edit_); }
    static void clickArrow(HWND ud, bool up) {
        RECT r{};
        GetClientRect(ud, &r);
        automation::click(ud, POINT{r.right / 2, up ? 2 : r.bottom - 2});
    }
    std::unique_ptr<inkw_test::RecordingParent> recorder_;
    HWND parent_ = nullptr, edit_ = nullptr;
};

TEST_F(UpDownTest, RangeAndPosition) {
    HWND ud = make(0);
    // The default range runs from 100 down to 0.
    EXPECT_EQ(SendMessageA(ud, UDM_GETRANGE, 0, 0), MAKELONG(0, 100));
    EXPECT_EQ(SendMessageA(ud, UDM_GETPOS, 0, 0), 0);
    EXPECT_EQ(SendMessageA(ud, UDM_GETBASE, 0, 0), 10);

    SendMessageA(ud, UDM_SETRANGE, 0, MAKELONG(20, -5));
    EXPECT_EQ(SendMessageA(ud, UDM_GETRANGE, 0, 0), MAKELONG(20, -5));
    EXPECT_EQ(SendMessageA(ud, UDM_SETPOS, 0, MAKELONG(7, 0)), 0);
    EXPECT_EQ(SendMessageA(ud, UDM_SETPOS, 0, MAKELONG(-3, 0)), 7);
    EXPECT_EQ(pos(ud), -3);
    // Outside the range the nearest end is taken, with the range either way round.
    SendMessageA(ud, UDM_SETPOS, 0, MAKELONG(99, 0));
    EXPECT_EQ(pos(ud), 20);
    SendMessageA(ud, UDM_SETRANGE, 0, MAKELONG(0, 10));
    SendMessageA(ud, UDM_SETPOS, 0, MAKELONG(-50, 0));
    EXPECT_EQ(pos(ud), 0);
}

TEST_F(UpDownTest, BuddyShowsThePositionInItsBase) {
    HWND ud = make(UDS_SETBUDDYINT);
    SendMessageA(ud, UDM_SETRANGE, 0, MAKELONG(5000, 0));
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(ud, UDM_GETBUDDY, 0, 0)), edit_);
    SendMessageA(ud, UDM_SETPOS, 0, MAKELONG(1234, 0));
    EXPECT_EQ(buddyText(), "1,234");
    EXPECT_EQ(SendMessageA(ud, UDM_SETBASE, 7, 0), 0);
    EXPECT_EQ(SendMessageA(ud, UDM_SETBASE, 16, 0), 10);
    SendMessageA(ud, UDM_SETPOS, 0, MAKELONG(255, 0));
    EXPECT_EQ(buddyText(), "0x00FF");
    SendMessageA(ud, UDM_SETBASE, 10, 0);

    // What the user typed is read back; text that is no number sets the error word.
    SetWindowTextA(edit_, "2,345");
    EXPECT_EQ(SendMessageA(ud, UDM_GETPOS, 0, 0), MAKELONG(2345, 0));
    SetWindowTextA(edit_, "abc");
    LRESULT bad = SendMessageA(ud, UDM_GETPOS, 0, 0);
    EXPECT_NE(HIWORD(bad), 0);
    EXPECT_EQ(LOWORD(bad), 2345);
    SetWindowTextA(edit_, "9999");
    EXPECT_NE(HIWORD(SendMessageA(ud, UDM_GETPOS, 0, 0)), 0);

    HWND plain = CreateWindowExA(0, UPDOWN_CLASSA, nullptr, WS_CHILD | UDS_SETBUDDYINT | UDS_NOTHOUSANDS, 0,
                                 0, 16, 24, parent_, nullptr, nullptr, nullptr);
    SendMessageA(plain, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit_), 0);
    SendMessageA(plain, UDM_SETRANGE, 0, MAKELONG(5000, 0));
    SendMessageA(plain, UDM_SETPOS, 0, MAKELONG(4321, 0));
    EXPECT_EQ(buddyText(), "4321");
}

TEST_F(UpDownTest, AClickOnAnArrowAsksMovesAndReports) {
    HWND ud = make(UDS_SETBUDDYINT);
    SendMessageA(ud, UDM_SETPOS, 0, MAKELONG(50, 0));
    // The default range counts down toward its upper end, 0.
    clickArrow(ud, true);
    EXPECT_EQ(g_events,
              (std::vector<Event>{
                  {WM_NOTIFY, 50, -1}, {WM_VSCROLL, SB_THUMBPOSITION, 49}, {WM_VSCROLL, SB_ENDSCROLL, 49}}));
    EXPECT_EQ(buddyText(), "49");

    SendMessageA(ud, UDM_SETRANGE, 0, MAKELONG(10, 0));
    SendMessageA(ud, UDM_SETPOS, 0, MAKELONG(10, 0));
    g_events.clear();
    clickArrow(ud, true);
    // At the end it still asks and reports, and stays.
    EXPECT_EQ(g_events,
              (std::vector<Event>{
                  {WM_NOTIFY, 10, 1}, {WM_VSCROLL, SB_THUMBPOSITION, 10}, {WM_VSCROLL, SB_ENDSCROLL, 10}}));
    g_events.clear();
    clickArrow(ud, false);
    EXPECT_EQ(pos(ud), 9);

    g_refuse = true;
    g_events.clear();
    clickArrow(ud, false);
    EXPECT_EQ(pos(ud), 9);
    EXPECT_EQ(g_events, (std::vector<Event>{{WM_NOTIFY, 9, -1}, {WM_VSCROLL, SB_ENDSCROLL, 9}}));
    if (const char* dir = std::getenv("INKW_COMCTL_SNAPSHOTS")) {
        UpdateWindow(parent_);
        EXPECT_TRUE(inkw::display::writeSnapshot(parent_, std::string(dir) + "/updown.png"));
    }
}

TEST_F(UpDownTest, WrapHorizontalAndArrowKeys) {
    HWND ud = make(UDS_SETBUDDYINT | UDS_WRAP | UDS_ARROWKEYS);
    SendMessageA(ud, UDM_SETRANGE, 0, MAKELONG(3, 1));
    SendMessageA(ud, UDM_SETPOS, 0, MAKELONG(3, 0));
    clickArrow(ud, true);
    EXPECT_EQ(pos(ud), 1);
    clickArrow(ud, false);
    EXPECT_EQ(pos(ud), 3);

    // The arrow keys in the buddy step the control.
    SetFocus(edit_);
    ASSERT_TRUE(automation::pressKey(VK_DOWN));
    EXPECT_EQ(pos(ud), 2);
    EXPECT_EQ(buddyText(), "2");
    automation::pressKey(VK_UP);
    automation::pressKey(VK_UP);
    EXPECT_EQ(pos(ud), 1);  // wrapped past 3

    HWND horz = CreateWindowExA(0, UPDOWN_CLASSA, nullptr, WS_CHILD | WS_VISIBLE | UDS_HORZ, 150, 10, 32, 16,
                                parent_, nullptr, nullptr, nullptr);
    SendMessageA(horz, UDM_SETRANGE, 0, MAKELONG(10, 0));
    g_events.clear();
    automation::click(horz, POINT{28, 8});  // the right arrow counts up
    EXPECT_EQ(g_events,
              (std::vector<Event>{
                  {WM_NOTIFY, 0, 1}, {WM_HSCROLL, SB_THUMBPOSITION, 1}, {WM_HSCROLL, SB_ENDSCROLL, 1}}));
}

TEST_F(UpDownTest, AHeldArrowRepeats) {
    HWND ud = make(0);
    SendMessageA(ud, UDM_SETRANGE, 0, MAKELONG(100, 0));
    SendMessageA(ud, WM_LBUTTONDOWN, 0x0001 /* MK_LBUTTON */, MAKELPARAM(8, 2));
    EXPECT_EQ(pos(ud), 1);
    automation::advance(499);
    EXPECT_EQ(pos(ud), 1);
    automation::advance(1);
    EXPECT_EQ(pos(ud), 2);
    automation::advance(300);
    EXPECT_EQ(pos(ud), 5);
    SendMessageA(ud, WM_LBUTTONUP, 0, MAKELPARAM(8, 2));
    automation::advance(1000);
    EXPECT_EQ(pos(ud), 5);
}

TEST_F(UpDownTest, AccelerationGrowsTheStepWhileHeld) {
    HWND ud = make(0);
    SendMessageA(ud, UDM_SETRANGE, 0, MAKELONG(1000, 0));
    const UDACCEL accel[2] = {{0, 1}, {2, 5}};
    ASSERT_TRUE(SendMessageA(ud, UDM_SETACCEL, 2, reinterpret_cast<LPARAM>(accel)));
    EXPECT_FALSE(SendMessageA(ud, UDM_SETACCEL, 0, reinterpret_cast<LPARAM>(accel)));
    UDACCEL back[2] = {};
    EXPECT_EQ(SendMessageA(ud, UDM_GETACCEL, 2, reinterpret_cast<LPARAM>(back)), 2);
    EXPECT_EQ(back[1].nInc, 5u);
    SendMessageA(ud, WM_LBUTTONDOWN, 0x0001 /* MK_LBUTTON */, MAKELPARAM(8, 2));
    // One step at once, one after the first delay, then one each repeat; from two seconds on each
    // repeat steps by five.
    automation::advance(1900);
    EXPECT_EQ(pos(ud), 1 + 1 + 14);
    automation::advance(200);
    EXPECT_EQ(pos(ud), 16 + 5 + 5);
    SendMessageA(ud, WM_LBUTTONUP, 0, MAKELPARAM(8, 2));
}

}  // namespace
