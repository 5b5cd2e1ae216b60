// Sizing a window by its frame as a person does: a press on an edge or a corner, the pointer's
// moves and the release, and the messages the window hears in the order Windows sends them; the
// limits of WM_GETMINMAXINFO, a WM_SIZING handler's own rectangle and Escape.
#include <gtest/gtest.h>
#include <inkw/automation.h>
#include <inkw_test/fresh_machine.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using inkw::automation::MessageRecorder;

int g_minWidth = 0;          // WM_GETMINMAXINFO's smallest width, when set
bool g_roundToTens = false;  // WM_SIZING keeps the width a multiple of ten

LRESULT CALLBACK sizingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_GETMINMAXINFO && g_minWidth) {
        DefWindowProcA(h, m, w, l);
        reinterpret_cast<MINMAXINFO*>(l)->ptMinTrackSize.x = g_minWidth;
        return 0;
    }
    if (m == WM_SIZING && g_roundToTens) {
        auto* r = reinterpret_cast<RECT*>(l);
        r->right = r->left + (r->right - r->left) / 10 * 10;
        return TRUE;
    }
    return DefWindowProcA(h, m, w, l);
}

class Sizing : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        g_minWidth = 0;
        g_roundToTens = false;
        WNDCLASSA wc{};
        wc.lpfnWndProc = sizingProc;
        wc.lpszClassName = "SizingTest";
        ASSERT_TRUE(RegisterClassA(&wc));
        hwnd_ = CreateWindowExA(0, "SizingTest", "sizing", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200, nullptr,
                                nullptr, nullptr, nullptr);
        ShowWindow(hwnd_, SW_SHOW);
        UpdateWindow(hwnd_);
    }
    // A press at `from`, the pointer moved to `to` and let go there, as the queue holds them.
    void drag(POINT from, POINT to, bool escape = false) {
        POINT c = to;
        ScreenToClient(hwnd_, &c);
        SetCursorPos(to.x, to.y);
        PostMessageA(hwnd_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(c.x, c.y));
        if (escape) PostMessageA(hwnd_, WM_KEYDOWN, VK_ESCAPE, 1);
        PostMessageA(hwnd_, WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
        SetCursorPos(from.x, from.y);
        LRESULT hit = SendMessageA(hwnd_, WM_NCHITTEST, 0, MAKELPARAM(from.x, from.y));
        SendMessageA(hwnd_, WM_NCLBUTTONDOWN, WPARAM(hit), MAKELPARAM(from.x, from.y));
        inkw::automation::pumpUntilIdle();
    }
    std::vector<int> rect() const {
        RECT r;
        GetWindowRect(hwnd_, &r);
        return {int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top)};
    }
    HWND hwnd_ = nullptr;
};

TEST_F(Sizing, DraggingAnEdgeOrACornerSizesTheWindowWithTheMessagesInWindowsOrder) {
    // What a black-box program records on Windows for a drag of the bottom-right corner.
    MessageRecorder rec({hwnd_});
    drag(POINT{398, 298}, POINT{438, 318});
    EXPECT_EQ(rect(), (std::vector<int>{100, 100, 340, 220}));
    const std::vector<UINT> kept = {
        WM_SYSCOMMAND,  WM_GETMINMAXINFO,    WM_ENTERSIZEMOVE, WM_SIZING, WM_WINDOWPOSCHANGING,
        WM_NCCALCSIZE,  WM_WINDOWPOSCHANGED, WM_MOVE,          WM_SIZE,   WM_CAPTURECHANGED,
        WM_EXITSIZEMOVE};
    std::vector<UINT> seen;
    WPARAM command = 0, edge = 0;
    for (const auto& m : rec.messages()) {
        if (std::find(kept.begin(), kept.end(), m.message) == kept.end()) continue;
        seen.push_back(m.message);
        if (m.message == WM_SYSCOMMAND) command = m.wParam;
        if (m.message == WM_SIZING) edge = m.wParam;
    }
    EXPECT_EQ(seen, (std::vector<UINT>{WM_SYSCOMMAND, WM_GETMINMAXINFO, WM_ENTERSIZEMOVE, WM_SIZING,
                                       WM_WINDOWPOSCHANGING, WM_GETMINMAXINFO, WM_NCCALCSIZE,
                                       WM_WINDOWPOSCHANGED, WM_SIZE, WM_CAPTURECHANGED, WM_EXITSIZEMOVE}));
    EXPECT_EQ(command, WPARAM(SC_SIZE | WMSZ_BOTTOMRIGHT));
    EXPECT_EQ(edge, WPARAM(WMSZ_BOTTOMRIGHT));
    EXPECT_EQ(GetCapture(), nullptr);

    // Each edge and corner moves its own sides; the left and top ones move the window too.
    struct Case {
        const char* what;
        POINT from;  // from the window's top-left corner; -1 for its right or bottom edge
        int dx, dy;
        std::vector<int> rect;  // change of left, top, width, height
    };
    const Case cases[] = {
        {"left", {1, 100}, -20, 7, {-20, 0, 20, 0}},
        {"right", {-1, 100}, 15, 7, {0, 0, 15, 0}},
        {"top", {100, 1}, 5, -30, {0, -30, 0, 30}},
        {"bottom", {100, -1}, 5, 12, {0, 0, 0, 12}},
        {"top left", {1, 1}, 10, 10, {10, 10, -10, -10}},
        {"top right", {-1, 1}, 10, 10, {0, 10, 10, -10}},
        {"bottom left", {1, -1}, -10, -10, {-10, 0, 10, -10}},
    };
    for (const Case& c : cases) {
        std::vector<int> before = rect();
        POINT from{before[0] + (c.from.x < 0 ? before[2] - 1 : c.from.x),
                   before[1] + (c.from.y < 0 ? before[3] - 1 : c.from.y)};
        drag(from, POINT{from.x + c.dx, from.y + c.dy});
        std::vector<int> now = rect();
        std::vector<int> change{now[0] - before[0], now[1] - before[1], now[2] - before[2],
                                now[3] - before[3]};
        EXPECT_EQ(change, c.rect) << c.what;
    }
}

TEST_F(Sizing, TheSizeStaysWithinTheLimitsAndTheHandlersRectangleAndEscapeUndoes) {
    // No smaller than WM_GETMINMAXINFO allows: the right edge stops, the left stays.
    g_minWidth = 250;
    drag(POINT{399, 200}, POINT{200, 200});
    EXPECT_EQ(rect(), (std::vector<int>{100, 100, 250, 200}));
    // The left edge stops too, keeping the right where it was.
    drag(POINT{100, 200}, POINT{300, 200});
    EXPECT_EQ(rect(), (std::vector<int>{100, 100, 250, 200}));
    g_minWidth = 0;
    // WM_SIZING's handler has the last word on the rectangle.
    g_roundToTens = true;
    drag(POINT{349, 200}, POINT{386, 200});
    EXPECT_EQ(rect(), (std::vector<int>{100, 100, 280, 200}));
    g_roundToTens = false;
    // Escape puts the window back as it was when the drag began.
    drag(POINT{379, 200}, POINT{450, 260}, true);
    EXPECT_EQ(rect(), (std::vector<int>{100, 100, 280, 200}));
    // A window without a sizing frame has no edges to drag.
    SetWindowLongA(hwnd_, GWL_STYLE, LONG(WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE));
    SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    std::vector<int> fixed = rect();
    EXPECT_NE(SendMessageA(hwnd_, WM_NCHITTEST, 0, MAKELPARAM(fixed[0] + fixed[2] - 1, 200)), HTRIGHT);
    drag(POINT{fixed[0] + fixed[2] - 1, 200}, POINT{fixed[0] + fixed[2] + 40, 200});
    EXPECT_EQ(rect(), fixed);
}

}  // namespace
