// The track bar: range, position and its clamping, ticks and their frequency, the scroll codes
// the parent receives for keys, a click in the channel and a drag of the thumb, and its drawing.
#include <commctrl.h>
#include <gtest/gtest.h>
#include <inkw/automation.h>
#include <inkw/display.h>
#include <inkw_test/fresh_machine.h>
#include <inkw_test/windows.h>
#include <windows.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace automation = inkw::automation;

struct Event {
    UINT message;
    int code, pos;
    bool operator==(const Event&) const = default;
};

class TrackBarTest : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        automation::useManualClock();
        InitCommonControls();
        recorder_ = std::make_unique<inkw_test::RecordingParent>("slider", 300, 200);
        parent_ = recorder_->hwnd();
    }
    void TearDown() override {
        recorder_.reset();
        FreshMachine::TearDown();
    }
    // The scroll notices the parent received.
    std::vector<Event> events() const {
        std::vector<Event> out;
        for (const inkw_test::Notice& n : recorder_->notices())
            if (n.message == WM_HSCROLL || n.message == WM_VSCROLL)
                out.push_back({n.message, int(n.code), n.pos});
        return out;
    }
    HWND make(DWORD style, int w = 216, int h = 40) {
        return CreateWindowExA(0, TRACKBAR_CLASSA, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 10,
                               10, w, h, parent_, reinterpret_cast<HMENU>(UINT_PTR(7)), nullptr, nullptr);
    }
    static int pos(HWND tb) { return int(SendMessageA(tb, TBM_GETPOS, 0, 0)); }
    std::unique_ptr<inkw_test::RecordingParent> recorder_;
    HWND parent_ = nullptr;
};

TEST_F(TrackBarTest, RangePositionAndSizes) {
    HWND tb = make(0);
    EXPECT_EQ(SendMessageA(tb, TBM_GETRANGEMIN, 0, 0), 0);
    EXPECT_EQ(SendMessageA(tb, TBM_GETRANGEMAX, 0, 0), 100);
    EXPECT_EQ(SendMessageA(tb, TBM_GETPAGESIZE, 0, 0), 20);
    EXPECT_EQ(SendMessageA(tb, TBM_GETLINESIZE, 0, 0), 1);

    SendMessageA(tb, TBM_SETRANGE, TRUE, MAKELONG(0, 10));
    EXPECT_EQ(SendMessageA(tb, TBM_GETPAGESIZE, 0, 0), 2);  // a fifth of the range
    SendMessageA(tb, TBM_SETPOS, TRUE, 50);
    EXPECT_EQ(pos(tb), 10);
    SendMessageA(tb, TBM_SETPOS, TRUE, -4);
    EXPECT_EQ(pos(tb), 0);
    SendMessageA(tb, TBM_SETPOS, FALSE, 6);
    EXPECT_EQ(pos(tb), 6);
    // A narrower range pulls the position in.
    SendMessageA(tb, TBM_SETRANGEMAX, TRUE, 4);
    EXPECT_EQ(pos(tb), 4);
    SendMessageA(tb, TBM_SETRANGEMIN, TRUE, 2);
    EXPECT_EQ(SendMessageA(tb, TBM_GETRANGEMIN, 0, 0), 2);
    EXPECT_EQ(SendMessageA(tb, TBM_SETLINESIZE, 0, 3), 1);
    EXPECT_EQ(SendMessageA(tb, TBM_GETLINESIZE, 0, 0), 3);
    // Setting the position by message tells the parent nothing.
    EXPECT_TRUE(events().empty());
}

TEST_F(TrackBarTest, TicksAndTheirFrequency) {
    HWND autoTicks = make(TBS_AUTOTICKS);
    // A tick for every step of the range, the ends included.
    EXPECT_EQ(SendMessageA(autoTicks, TBM_GETNUMTICS, 0, 0), 101);
    SendMessageA(autoTicks, TBM_SETTICFREQ, 10, 0);
    EXPECT_EQ(SendMessageA(autoTicks, TBM_GETNUMTICS, 0, 0), 11);
    EXPECT_EQ(SendMessageA(autoTicks, TBM_GETTIC, 0, 0), 10);
    EXPECT_EQ(SendMessageA(autoTicks, TBM_GETTIC, 8, 0), 90);
    EXPECT_EQ(SendMessageA(autoTicks, TBM_GETTIC, 9, 0), -1);

    HWND manual = make(0);
    EXPECT_EQ(SendMessageA(manual, TBM_GETNUMTICS, 0, 0), 2);
    SendMessageA(manual, TBM_SETTICFREQ, 10, 0);  // only for automatic ticks
    EXPECT_EQ(SendMessageA(manual, TBM_GETNUMTICS, 0, 0), 2);
    EXPECT_TRUE(SendMessageA(manual, TBM_SETTIC, 0, 30));
    EXPECT_FALSE(SendMessageA(manual, TBM_SETTIC, 0, 100));
    EXPECT_FALSE(SendMessageA(manual, TBM_SETTIC, 0, -1));
    EXPECT_EQ(SendMessageA(manual, TBM_GETNUMTICS, 0, 0), 3);
    EXPECT_EQ(SendMessageA(manual, TBM_GETTIC, 0, 0), 30);
    SendMessageA(manual, TBM_CLEARTICS, TRUE, 0);
    EXPECT_EQ(SendMessageA(manual, TBM_GETNUMTICS, 0, 0), 2);

    HWND none = make(TBS_NOTICKS);
    EXPECT_EQ(SendMessageA(none, TBM_GETNUMTICS, 0, 0), 0);
}

TEST_F(TrackBarTest, KeysMoveTheThumbAndReport) {
    HWND tb = make(0);
    SendMessageA(tb, TBM_SETRANGE, TRUE, MAKELONG(0, 10));
    SendMessageA(tb, TBM_SETPOS, TRUE, 10);
    SetFocus(tb);
    struct Case {
        UINT vk;
        int after;
        std::vector<Event> events;
    };
    const Case cases[] = {
        // At the end a key that would go further reports only the end of the track.
        {VK_RIGHT, 10, {{WM_HSCROLL, TB_ENDTRACK, 0}}},
        {VK_LEFT, 9, {{WM_HSCROLL, TB_LINEUP, 0}, {WM_HSCROLL, TB_ENDTRACK, 0}}},
        {VK_PRIOR, 7, {{WM_HSCROLL, TB_PAGEUP, 0}, {WM_HSCROLL, TB_ENDTRACK, 0}}},
        {VK_HOME, 0, {{WM_HSCROLL, TB_TOP, 0}, {WM_HSCROLL, TB_ENDTRACK, 0}}},
        {VK_HOME, 0, {{WM_HSCROLL, TB_ENDTRACK, 0}}},
        {VK_DOWN, 1, {{WM_HSCROLL, TB_LINEDOWN, 0}, {WM_HSCROLL, TB_ENDTRACK, 0}}},
        {VK_NEXT, 3, {{WM_HSCROLL, TB_PAGEDOWN, 0}, {WM_HSCROLL, TB_ENDTRACK, 0}}},
        {VK_END, 10, {{WM_HSCROLL, TB_BOTTOM, 0}, {WM_HSCROLL, TB_ENDTRACK, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        recorder_->clearNotices();
        ASSERT_TRUE(automation::pressKey(c.vk));
        EXPECT_EQ(pos(tb), c.after);
        EXPECT_EQ(events(), c.events);
    }
}

TEST_F(TrackBarTest, AClickInTheChannelPagesTowardIt) {
    HWND tb = make(0);
    RECT thumb{}, channel{};
    SendMessageA(tb, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    SendMessageA(tb, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    int y = (thumb.top + thumb.bottom) / 2;
    ASSERT_TRUE(automation::click(tb, POINT{channel.right - 5, y}));
    EXPECT_EQ(pos(tb), 20);
    EXPECT_EQ(events(), (std::vector<Event>{{WM_HSCROLL, TB_PAGEDOWN, 0}, {WM_HSCROLL, TB_ENDTRACK, 0}}));
    EXPECT_EQ(GetFocus(), tb);
}

TEST_F(TrackBarTest, DraggingTheThumbTracksAndEndsWithItsPosition) {
    HWND tb = make(0);
    RECT thumb{}, channel{};
    SendMessageA(tb, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    SendMessageA(tb, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    int x = (thumb.left + thumb.right) / 2, y = (thumb.top + thumb.bottom) / 2;
    EXPECT_EQ(x, channel.left);  // position 0 at the channel's start
    int width = channel.right - channel.left;
    SendMessageA(tb, WM_LBUTTONDOWN, 0x0001 /* MK_LBUTTON */, MAKELPARAM(x, y));
    SendMessageA(tb, WM_MOUSEMOVE, 0x0001, MAKELPARAM(x + width / 4, y));
    SendMessageA(tb, WM_MOUSEMOVE, 0x0001, MAKELPARAM(x + width / 2, y));
    SendMessageA(tb, WM_LBUTTONUP, 0, MAKELPARAM(x + width / 2, y));
    EXPECT_EQ(pos(tb), 50);
    EXPECT_EQ(events(), (std::vector<Event>{{WM_HSCROLL, TB_THUMBTRACK, 25},
                                            {WM_HSCROLL, TB_THUMBTRACK, 50},
                                            {WM_HSCROLL, TB_THUMBPOSITION, 50},
                                            {WM_HSCROLL, TB_ENDTRACK, 0}}));
    RECT moved{};
    SendMessageA(tb, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&moved));
    EXPECT_EQ((moved.left + moved.right) / 2, x + width / 2);
}

TEST_F(TrackBarTest, VerticalBarsReportWithVScroll) {
    HWND tb = make(TBS_VERT, 40, 216);
    SetFocus(tb);
    automation::pressKey(VK_DOWN);
    EXPECT_EQ(pos(tb), 1);
    EXPECT_EQ(events(), (std::vector<Event>{{WM_VSCROLL, TB_LINEDOWN, 0}, {WM_VSCROLL, TB_ENDTRACK, 0}}));
}

TEST_F(TrackBarTest, DrawsChannelThumbAndTicks) {
    HWND tb = make(TBS_AUTOTICKS);
    SendMessageA(tb, TBM_SETRANGE, TRUE, MAKELONG(0, 4));
    SendMessageA(tb, TBM_SETPOS, TRUE, 2);
    UpdateWindow(tb);
    int edges = 0, lines = 0;
    RECT thumb{};
    SendMessageA(tb, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    bool thumbDrawn = false;
    for (const auto& op : inkw::display::displayList(tb)) {
        if (op.kind == inkw::display::OpKind::Edge) {
            ++edges;
            thumbDrawn |= EqualRect(&op.rect, &thumb) != 0;
        }
        if (op.kind == inkw::display::OpKind::Line) ++lines;
    }
    EXPECT_EQ(edges, 2);  // the channel and the thumb
    EXPECT_TRUE(thumbDrawn);
    EXPECT_EQ(lines, 5);  // a tick at each of 0..4
    if (const char* dir = std::getenv("INKW_COMCTL_SNAPSHOTS")) {
        EXPECT_TRUE(inkw::display::writeSnapshot(parent_, std::string(dir) + "/trackbar.png"));
    }
}

}  // namespace
