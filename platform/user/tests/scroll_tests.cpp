// The scroll bars of a window's frame: what SetScrollInfo and its companions keep and return, when
// a bar comes and goes, the codes a press on an arrow, the track or the thumb sends (in the order
// a black-box program sees on Windows), and the thumb as it is drawn.
#include <gtest/gtest.h>
#include <inkw/automation.h>
#include <inkw/clock.h>
#include <inkw/display.h>
#include <inkw_test/fresh_machine.h>
#include <windows.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using inkw::automation::MessageRecorder;

std::function<void()> g_onStep;  // called at each step down the bar sends

// Moves its own position as a program does when the bar tells it to.
LRESULT CALLBACK followingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_VSCROLL) {
        if (LOWORD(w) == SB_LINEDOWN && g_onStep) g_onStep();
        int pos = GetScrollPos(h, SB_VERT);
        switch (LOWORD(w)) {
            case SB_LINEDOWN:
                pos += 1;
                break;
            case SB_LINEUP:
                pos -= 1;
                break;
            case SB_PAGEDOWN:
                pos += 10;
                break;
            case SB_PAGEUP:
                pos -= 10;
                break;
            case SB_THUMBPOSITION:
                pos = HIWORD(w);
                break;
        }
        SetScrollPos(h, SB_VERT, pos, TRUE);
        return 0;
    }
    return DefWindowProcA(h, m, w, l);
}

class ScrollBars : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        WNDCLASSA wc{};
        wc.lpfnWndProc = followingProc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "ScrollTest";
        ASSERT_TRUE(RegisterClassA(&wc));
    }
    HWND make(DWORD style = WS_OVERLAPPEDWINDOW) {
        HWND h = CreateWindowExA(0, "ScrollTest", "scroll", style, 50, 50, 300, 200, nullptr, nullptr,
                                 nullptr, nullptr);
        EXPECT_TRUE(h);
        ShowWindow(h, SW_SHOW);
        UpdateWindow(h);
        return h;
    }
    static SCROLLINFO info(HWND h, int bar = SB_VERT) {
        SCROLLINFO si{sizeof si, SIF_ALL, -1, -1, 99, -1, -1};
        EXPECT_TRUE(GetScrollInfo(h, bar, &si));
        return si;
    }
    static int set(HWND h, UINT mask, int mn, int mx, UINT page, int pos, int bar = SB_VERT) {
        SCROLLINFO si{sizeof si, mask, mn, mx, page, pos, 0};
        return SetScrollInfo(h, bar, &si, TRUE);
    }
    static bool has(HWND h, DWORD bit) { return (GetWindowLongA(h, GWL_STYLE) & bit) != 0; }
    static int clientWidth(HWND h) {
        RECT r;
        GetClientRect(h, &r);
        return r.right;
    }
};

TEST_F(ScrollBars, InfoKeepsItsRangePageAndPositionAndTheBarShowsWhileThereIsSomethingToScroll) {
    HWND h = make();
    const int wide = clientWidth(h), bar = GetSystemMetrics(SM_CXVSCROLL);
    // A window without a bar has nothing to tell.
    SCROLLINFO none{sizeof none, SIF_ALL, 0, 0, 0, 0, 0};
    SetLastError(0);
    EXPECT_FALSE(GetScrollInfo(h, SB_VERT, &none));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_SCROLLBARS));
    EXPECT_EQ(GetScrollPos(h, SB_VERT), 0);

    // A range with more than a page brings the bar; the client area makes room and hears of it.
    MessageRecorder rec({h});
    EXPECT_EQ(set(h, SIF_RANGE | SIF_PAGE, 0, 99, 10, 0), 0);
    EXPECT_TRUE(has(h, WS_VSCROLL));
    EXPECT_EQ(clientWidth(h), wide - bar);
    bool sized = false;
    for (const auto& m : rec.messages())
        if (m.message == WM_SIZE && LOWORD(m.lParam) == wide - bar) sized = true;
    EXPECT_TRUE(sized);

    // Positions are held within the range, a page short of its end.
    struct Step {
        const char* what;
        int (*call)(HWND);
        int returned;
        int pos;
    };
    const Step steps[] = {
        {"past the end", [](HWND w) { return set(w, SIF_POS, 0, 0, 0, 95); }, 90, 90},
        {"before the start", [](HWND w) { return set(w, SIF_POS, 0, 0, 0, -5); }, 0, 0},
        {"SetScrollPos gives the old place", [](HWND w) { return SetScrollPos(w, SB_VERT, 40, TRUE); }, 0,
         40},
        {"SetScrollPos clamps", [](HWND w) { return SetScrollPos(w, SB_VERT, 200, TRUE); }, 40, 90},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(s.call(h), s.returned) << s.what;
        SCROLLINFO si = info(h);
        EXPECT_EQ(si.nPos, s.pos) << s.what;
        EXPECT_EQ(si.nTrackPos, s.pos) << s.what;
        EXPECT_EQ(GetScrollPos(h, SB_VERT), s.pos) << s.what;
    }

    // A page larger than the range is cut to it; with nothing to scroll the bar goes. A page alone
    // does not bring it back; a range does.
    EXPECT_EQ(set(h, SIF_PAGE, 0, 0, 500, 0), 0);
    SCROLLINFO si = info(h);
    EXPECT_EQ((std::vector<int>{si.nMin, si.nMax, int(si.nPage), si.nPos}),
              (std::vector<int>{0, 99, 100, 0}));
    EXPECT_FALSE(has(h, WS_VSCROLL));
    EXPECT_EQ(clientWidth(h), wide);
    set(h, SIF_PAGE, 0, 0, 10, 0);
    EXPECT_FALSE(has(h, WS_VSCROLL));
    set(h, SIF_RANGE, 0, 99, 0, 0);
    EXPECT_TRUE(has(h, WS_VSCROLL));

    // SIF_DISABLENOSCROLL keeps a bar that cannot scroll, without a thumb.
    set(h, SIF_RANGE | SIF_DISABLENOSCROLL, 0, 5, 0, 0);
    EXPECT_TRUE(has(h, WS_VSCROLL));
    EXPECT_EQ(info(h).nPage, 6u);
    set(h, SIF_RANGE, 0, 5, 0, 0);
    EXPECT_FALSE(has(h, WS_VSCROLL));

    // SetScrollRange; a reversed range has nothing in it; GetScrollRange reads it back.
    EXPECT_TRUE(SetScrollRange(h, SB_VERT, 10, 60, TRUE));
    EXPECT_TRUE(has(h, WS_VSCROLL));
    int mn = -1, mx = -1;
    EXPECT_TRUE(GetScrollRange(h, SB_VERT, &mn, &mx));
    EXPECT_EQ((std::vector<int>{mn, mx, GetScrollPos(h, SB_VERT)}), (std::vector<int>{10, 60, 10}));
    set(h, SIF_RANGE, 50, 20, 0, 0);
    si = info(h);
    EXPECT_EQ((std::vector<int>{si.nMin, si.nMax}), (std::vector<int>{0, 0}));
    EXPECT_FALSE(has(h, WS_VSCROLL));

    // ShowScrollBar shows a bar never set with the system's range, and hides both.
    EXPECT_TRUE(ShowScrollBar(h, SB_HORZ, TRUE));
    EXPECT_TRUE(has(h, WS_HSCROLL));
    si = info(h, SB_HORZ);
    EXPECT_EQ((std::vector<int>{si.nMin, si.nMax, int(si.nPage), si.nPos}), (std::vector<int>{0, 100, 0, 0}));
    EXPECT_TRUE(ShowScrollBar(h, SB_BOTH, FALSE));
    EXPECT_FALSE(has(h, WS_HSCROLL | WS_VSCROLL));

    // Arrows disabled once; asking again for the same state does nothing.
    EXPECT_TRUE(EnableScrollBar(h, SB_VERT, ESB_DISABLE_DOWN));
    EXPECT_FALSE(EnableScrollBar(h, SB_VERT, ESB_DISABLE_DOWN));
    EXPECT_TRUE(EnableScrollBar(h, SB_VERT, ESB_ENABLE_BOTH));

    // Refusals: an unknown bar, a wrong structure size, a window that is not there.
    SCROLLINFO bad{sizeof bad, SIF_RANGE, 0, 10, 0, 0, 0};
    EXPECT_EQ(SetScrollInfo(h, 7, &bad, TRUE), 0);
    bad.cbSize = 0;
    EXPECT_EQ(SetScrollInfo(h, SB_VERT, &bad, TRUE), 0);
    EXPECT_FALSE(GetScrollInfo(h, SB_VERT, &bad));
    DestroyWindow(h);
    SetLastError(0);
    EXPECT_FALSE(SetScrollRange(h, SB_VERT, 0, 10, TRUE));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
}

struct Press {
    const char* what;
    int y;       // where the press falls, from the bar's top
    int moveTo;  // where the pointer goes before the button is let go (-1: stays)
    std::vector<std::pair<UINT, int>> codes;  // WM_VSCROLL code and position, in order
    int pos;                                  // where the program's own handling leaves the bar
};

TEST_F(ScrollBars, APressOnTheBarSendsItsCodesThenEndScrollAndTheProgramMovesTheThumb) {
    HWND h = make();
    RECT cr;
    GetClientRect(h, &cr);
    POINT o{0, 0};
    ClientToScreen(h, &o);
    // The bar takes the right of what was the client area.
    const int x = o.x + cr.right - GetSystemMetrics(SM_CXVSCROLL) / 2;
    EXPECT_EQ(SendMessageA(h, WM_NCHITTEST, 0, MAKELPARAM(x, o.y + 40)), HTCLIENT);
    set(h, SIF_ALL, 0, 99, 10, 0);
    ASSERT_EQ(SendMessageA(h, WM_NCHITTEST, 0, MAKELPARAM(x, o.y + 40)), HTVSCROLL);
    EXPECT_EQ(SendMessageA(h, WM_NCHITTEST, 0, MAKELPARAM(o.x + 10, o.y + 40)), HTCLIENT);
    const int arrow = GetSystemMetrics(SM_CYVSCROLL), bottom = cr.bottom;

    const std::vector<Press> presses = {
        {"down arrow", bottom - arrow / 2, -1, {{SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}}, 1},
        {"up arrow", arrow / 2, -1, {{SB_LINEUP, 0}, {SB_ENDSCROLL, 0}}, 0},
        {"track below the thumb", bottom - arrow - 3, -1, {{SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}, 10},
        {"track above the thumb", arrow + 1, -1, {{SB_PAGEUP, 0}, {SB_ENDSCROLL, 0}}, 0},
        // The thumb dragged past the end stops at the last place; the program takes it there.
        {"thumb dragged down",
         arrow + 3,
         bottom + 50,
         {{SB_THUMBTRACK, 0}, {SB_THUMBTRACK, 90}, {SB_THUMBPOSITION, 90}, {SB_ENDSCROLL, 0}},
         90},
        {"thumb dragged up",
         bottom - arrow - 3,
         -80,
         {{SB_THUMBTRACK, 90}, {SB_THUMBTRACK, 0}, {SB_THUMBPOSITION, 0}, {SB_ENDSCROLL, 0}},
         0},
    };
    for (const Press& p : presses) {
        MessageRecorder rec({h});
        int y = o.y + p.y, to = o.y + (p.moveTo == -1 ? p.y : p.moveTo);
        // The person's pointer: the moves and the release wait in the queue for the press's loop.
        SetCursorPos(x, to);
        PostMessageA(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x - o.x, to - o.y));
        PostMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(x - o.x, to - o.y));
        SendMessageA(h, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(x, y));
        std::vector<std::pair<UINT, int>> codes;
        bool sys = false, captureLostBeforeEnd = false;
        for (const auto& m : rec.messages()) {
            if (m.message == WM_SYSCOMMAND && m.wParam == (SC_VSCROLL | HTVSCROLL)) sys = true;
            if (m.message == WM_VSCROLL) codes.emplace_back(LOWORD(m.wParam), int(short(HIWORD(m.wParam))));
            if (m.message == WM_CAPTURECHANGED && !codes.empty() && codes.back().first != SB_ENDSCROLL)
                captureLostBeforeEnd = true;
        }
        EXPECT_TRUE(sys) << p.what;
        EXPECT_TRUE(captureLostBeforeEnd) << p.what;
        EXPECT_EQ(codes, p.codes) << p.what;
        EXPECT_EQ(GetScrollPos(h, SB_VERT), p.pos) << p.what;
        EXPECT_EQ(GetCapture(), nullptr) << p.what;
    }

    // A quick second press is a press like the first, not lost as a double click.
    SetScrollPos(h, SB_VERT, 0, TRUE);
    SetCursorPos(x, o.y + bottom - arrow / 2);
    PostMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(x - o.x, bottom - arrow / 2));
    SendMessageA(h, WM_NCLBUTTONDBLCLK, HTVSCROLL, MAKELPARAM(x, o.y + bottom - arrow / 2));
    EXPECT_EQ(GetScrollPos(h, SB_VERT), 1);
    // A disabled arrow does nothing.
    EnableScrollBar(h, SB_VERT, ESB_DISABLE_DOWN);
    MessageRecorder rec({h});
    SendMessageA(h, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(x, o.y + bottom - arrow / 2));
    for (const auto& m : rec.messages()) EXPECT_NE(m.message, UINT(WM_VSCROLL));
    DestroyWindow(h);
}

TEST_F(ScrollBars, AHeldArrowRepeatsOnTheClockUntilTheButtonIsLetGo) {
    inkw::automation::useManualClock();
    HWND h = make();
    set(h, SIF_ALL, 0, 99, 10, 0);
    RECT cr;
    GetClientRect(h, &cr);
    POINT o{0, 0};
    ClientToScreen(h, &o);
    const int x = o.x + cr.right + GetSystemMetrics(SM_CXVSCROLL) / 2;
    const int y = o.y + cr.bottom - GetSystemMetrics(SM_CYVSCROLL) / 2;
    SetCursorPos(x, y);
    // The person holds the button: time passes after each step the window hears, the first delay
    // and then the shorter one; after the fifth step the button is let go.
    std::vector<uint64_t> heardAt;
    g_onStep = [&] {
        heardAt.push_back(inkw::clock::nowMs());
        if (heardAt.size() < 5) inkw::clock::advance(heardAt.size() == 1 ? 400 : 50);
        if (heardAt.size() == 5) PostMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(x - o.x, y - o.y));
    };
    MessageRecorder rec({h});
    SendMessageA(h, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(x, y));
    g_onStep = nullptr;
    std::vector<UINT> codes;
    for (const auto& m : rec.messages())
        if (m.message == WM_VSCROLL) codes.push_back(LOWORD(m.wParam));
    EXPECT_EQ(codes, (std::vector<UINT>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN,
                                        SB_ENDSCROLL}));
    ASSERT_EQ(heardAt.size(), 5u);
    // The first repetition after the first delay, the others after the shorter one.
    EXPECT_EQ(heardAt[1] - heardAt[0], 400u);
    EXPECT_EQ(heardAt[2] - heardAt[1], 50u);
    EXPECT_EQ(GetScrollPos(h, SB_VERT), 5);
    DestroyWindow(h);
}

TEST_F(ScrollBars, TheThumbIsDrawnWhereThePositionIsAndABarThatCannotScrollHasNone) {
    HWND h = make();
    set(h, SIF_ALL, 0, 99, 10, 0);
    RECT wr, cr;
    GetWindowRect(h, &wr);
    GetClientRect(h, &cr);
    POINT o{0, 0};
    ClientToScreen(h, &o);
    const int x = o.x - wr.left + cr.right + GetSystemMetrics(SM_CXVSCROLL) / 2;
    const int arrow = GetSystemMetrics(SM_CYVSCROLL);
    const int top = o.y - wr.top + arrow + 4, bottom = o.y - wr.top + cr.bottom - arrow - 4;
    // The thumb is the face colour throughout; the track a check with the highlight.
    auto thumbAt = [&](int y) {
        auto img = inkw::display::capture(h);
        EXPECT_TRUE(img);
        return img && img->at(x, y) == 0xC0C0C0 && img->at(x + 1, y) == 0xC0C0C0;
    };
    auto trackAt = [&](int y) {
        auto img = inkw::display::capture(h);
        EXPECT_TRUE(img);
        return img && (img->at(x, y) == 0xFFFFFF || img->at(x + 1, y) == 0xFFFFFF);
    };
    // At the start the thumb stands below the up arrow; at the end above the down arrow.
    EXPECT_TRUE(thumbAt(top));
    EXPECT_TRUE(trackAt(bottom));
    SetScrollPos(h, SB_VERT, 90, TRUE);
    EXPECT_TRUE(trackAt(top));
    EXPECT_TRUE(thumbAt(bottom));
    if (const char* dir = std::getenv("INKW_TEST_SNAPSHOTS"))
        inkw::display::writeSnapshot(h, std::string(dir) + "/scrollbar-end.png");
    set(h, SIF_RANGE | SIF_DISABLENOSCROLL, 0, 5, 0, 0);
    EXPECT_TRUE(trackAt(top));
    EXPECT_TRUE(trackAt(bottom));
    DestroyWindow(h);
}

}  // namespace
