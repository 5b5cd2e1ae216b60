// The pixels of top-level windows: only a shown window keeps a picture; a hidden one's drawing
// leaves nothing and it paints afresh when shown again, and a snapshot of it shows what it paints.
// And the order in which waiting paints reach the windows of a thread.
#include <gtest/gtest.h>
#include <inkw/automation.h>
#include <inkw/display.h>
#include <inkw_test/fresh_machine.h>
#include <windows.h>

#include <vector>

namespace {

constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

std::vector<HWND> g_painted;

// Paints a red square in the top-left corner of a white client area.
LRESULT CALLBACK cornerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m != WM_PAINT) return DefWindowProcA(h, m, w, l);
    g_painted.push_back(h);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT r{0, 0, 10, 10};
    FillRect(dc, &r, red);
    DeleteObject(red);
    EndPaint(h, &ps);
    return 0;
}

class WindowPixels : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        g_painted.clear();
        WNDCLASSA wc{};
        wc.lpfnWndProc = cornerProc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "InkwCorner";
        ASSERT_TRUE(RegisterClassA(&wc));
    }
    void TearDown() override {
        UnregisterClassA("InkwCorner", nullptr);
        FreshMachine::TearDown();
    }
    // The client pixel at (x, y) of a snapshot of a popup without a frame.
    static uint32_t pixel(HWND w, int x, int y) {
        auto img = inkw::display::capture(w);
        EXPECT_TRUE(img);
        return img ? img->at(x, y) : 0;
    }
    static void fill(HWND w, const RECT& r, COLORREF c) {
        HDC dc = GetDC(w);
        HBRUSH b = CreateSolidBrush(c);
        FillRect(dc, &r, b);
        DeleteObject(b);
        ReleaseDC(w, dc);
    }
};

TEST_F(WindowPixels, AHiddenWindowKeepsNoPixelsAndPaintsAfreshWhenShownAgain) {
    HWND w = CreateWindowExA(0, "InkwCorner", "", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_TRUE(w);
    inkw::automation::pumpUntilIdle();
    fill(w, RECT{30, 30, 40, 40}, RGB(0, 0, 255));
    EXPECT_EQ(pixel(w, 5, 5), kRed);
    EXPECT_EQ(pixel(w, 35, 35), kBlue);
    EXPECT_EQ(pixel(w, 20, 20), kWhite);

    ShowWindow(w, SW_HIDE);
    // Drawing into a hidden window shows nowhere, as on the screen: its context clips everything
    // away and reads no pixel; what it drew is still in its display list.
    HDC dc = GetDC(w);
    RECT box{1, 1, 1, 1};
    EXPECT_EQ(GetClipBox(dc, &box), NULLREGION);
    EXPECT_TRUE(IsRectEmpty(&box));
    EXPECT_EQ(GetPixel(dc, 5, 5), CLR_INVALID);
    ReleaseDC(w, dc);
    fill(w, RECT{0, 0, 50, 50}, RGB(0, 255, 0));
    auto list = inkw::display::displayList(w);
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.back().kind, inkw::display::OpKind::Fill);
    EXPECT_EQ(list.back().color, RGB(0, 255, 0));

    // A snapshot of the hidden window shows what it paints, not what was drawn into it, and
    // leaves no pixels behind.
    g_painted.clear();
    EXPECT_EQ(pixel(w, 5, 5), kRed);
    EXPECT_EQ(pixel(w, 35, 35), kWhite);
    EXPECT_EQ(g_painted.size(), 2u);
    dc = GetDC(w);
    EXPECT_EQ(GetPixel(dc, 5, 5), CLR_INVALID);
    ReleaseDC(w, dc);

    g_painted.clear();
    ShowWindow(w, SW_SHOWNA);
    inkw::automation::pumpUntilIdle();
    EXPECT_EQ(g_painted, std::vector<HWND>{w});
    // Erased and painted again: the blue drawn before it was hidden and the green drawn while it
    // was hidden are both gone.
    EXPECT_EQ(pixel(w, 5, 5), kRed);
    EXPECT_EQ(pixel(w, 35, 35), kWhite);
    EXPECT_EQ(pixel(w, 20, 20), kWhite);
    DestroyWindow(w);
}

TEST_F(WindowPixels, WaitingPaintsReachEveryWindowInZOrderParentsFirst) {
    // Two top-level windows with a child each, and many windows with nothing to paint between.
    std::vector<HWND> idle;
    for (int i = 0; i < 20; ++i)
        idle.push_back(CreateWindowExA(0, "InkwCorner", "", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr,
                                       nullptr, nullptr, nullptr));
    HWND back = CreateWindowExA(0, "InkwCorner", "", WS_POPUP | WS_VISIBLE, 0, 0, 60, 60, nullptr, nullptr,
                                nullptr, nullptr);
    HWND backChild = CreateWindowExA(0, "InkwCorner", "", WS_CHILD | WS_VISIBLE, 5, 5, 20, 20, back, nullptr,
                                     nullptr, nullptr);
    HWND front = CreateWindowExA(0, "InkwCorner", "", WS_POPUP | WS_VISIBLE, 0, 0, 60, 60, nullptr, nullptr,
                                 nullptr, nullptr);
    HWND frontChild = CreateWindowExA(0, "InkwCorner", "", WS_CHILD | WS_VISIBLE, 5, 5, 20, 20, front,
                                      nullptr, nullptr, nullptr);
    ASSERT_TRUE(back && backChild && front && frontChild);
    inkw::automation::pumpUntilIdle();

    // Invalidated children first and the parents after: the order is the windows', not the calls'.
    g_painted.clear();
    InvalidateRect(backChild, nullptr, TRUE);
    InvalidateRect(frontChild, nullptr, TRUE);
    RedrawWindow(back, nullptr, nullptr, RDW_INTERNALPAINT | RDW_NOCHILDREN);
    InvalidateRect(front, nullptr, FALSE);
    inkw::automation::pumpUntilIdle();
    EXPECT_EQ(g_painted, (std::vector<HWND>{front, frontChild, back, backChild}));

    // A window that painted, was invalidated again, hidden (its update dropped) and shown again
    // paints once more; one hidden with its update waiting does not paint.
    g_painted.clear();
    InvalidateRect(front, nullptr, TRUE);
    ShowWindow(front, SW_HIDE);
    InvalidateRect(backChild, nullptr, TRUE);
    ShowWindow(back, SW_HIDE);
    inkw::automation::pumpUntilIdle();
    EXPECT_TRUE(g_painted.empty());
    ShowWindow(front, SW_SHOWNA);
    inkw::automation::pumpUntilIdle();
    EXPECT_EQ(g_painted, (std::vector<HWND>{front, frontChild}));
    for (HWND h : idle) DestroyWindow(h);
    DestroyWindow(front);
    DestroyWindow(back);
}

}  // namespace
