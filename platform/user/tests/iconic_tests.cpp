// Minimized windows: on the old look a minimized top-level window is an icon at the bottom of the
// screen whose client area the program (no class icon) or the system (class icon) paints, and its
// snapshot is that icon; on the new look it is a title bar with no client area to paint.
#include <gtest/gtest.h>
#include <inkw/automation.h>
#include <inkw/display.h>
#include <inkw/machine_settings.h>
#include <inkw_test/fresh_machine.h>
#include <windows.h>

#include <algorithm>
#include <vector>

namespace {

using inkw::automation::MessageRecorder;
using inkw::machine::WindowsVersion;

constexpr COLORREF kDrawn = RGB(0, 160, 0);

// A program without a class icon draws its own while minimized.
LRESULT CALLBACK selfDrawingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_PAINT && IsIconic(h)) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        HBRUSH brush = CreateSolidBrush(kDrawn);
        RECT r{4, 4, 28, 28};
        FillRect(dc, &r, brush);
        DeleteObject(brush);
        EndPaint(h, &ps);
        return 0;
    }
    return DefWindowProcA(h, m, w, l);
}

LRESULT CALLBACK plainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

class Iconic : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        WNDCLASSA wc{};
        wc.lpfnWndProc = selfDrawingProc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "InkwNoIcon";
        ASSERT_TRUE(RegisterClassA(&wc));
        wc.lpfnWndProc = plainProc;
        wc.hIcon = LoadIconA(nullptr, IDI_HAND);
        wc.lpszClassName = "InkwClassIcon";
        ASSERT_TRUE(RegisterClassA(&wc));
        wc.hIcon = nullptr;
        wc.lpszClassName = "InkwChild";
        ASSERT_TRUE(RegisterClassA(&wc));
    }
    void use(WindowsVersion v) { ASSERT_TRUE(inkw::machine::setWindowsVersion(v).ok()); }
    static HWND open(const char* cls) {
        HWND top = CreateWindowExA(0, cls, "status", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 60, 300, 200,
                                   nullptr, nullptr, nullptr, nullptr);
        EXPECT_TRUE(top);
        HWND child = CreateWindowExA(0, "InkwChild", "pane", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, 200,
                                     100, top, reinterpret_cast<HMENU>(7), nullptr, nullptr);
        EXPECT_TRUE(child);
        inkw::automation::pumpUntilIdle();
        return top;
    }
    static int count(const MessageRecorder& r, HWND h, UINT message) {
        auto m = r.messages();
        return int(
            std::count_if(m.begin(), m.end(), [&](auto& x) { return x.hwnd == h && x.message == message; }));
    }
    static RECT windowRect(HWND h) {
        RECT r{};
        GetWindowRect(h, &r);
        return r;
    }
    static RECT clientRect(HWND h) {
        RECT r{};
        GetClientRect(h, &r);
        return r;
    }
    static COLORREF pixel(const inkw::display::Image& img, int x, int y) {
        uint32_t p = img.at(x, y);
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
};

TEST_F(Iconic, OnTheOldLookTheProgramOrTheSystemPaintsTheIcon) {
    use(WindowsVersion::WindowsNT351);
    struct Case {
        const char* cls;
        UINT erase;       // the erase message the window gets
        UINT otherErase;  // the one it must not get
        POINT at;         // a pixel of the picture
        COLORREF colour;  // what the icon shows there
    };
    const Case cases[] = {
        {"InkwNoIcon", WM_ERASEBKGND, WM_ICONERASEBKGND, {16, 16}, kDrawn},
        {"InkwClassIcon", WM_ICONERASEBKGND, WM_ERASEBKGND, {8, 16}, RGB(255, 0, 0)},  // the hand's red disc
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        HWND top = open(c.cls);
        HWND child = GetDlgItem(top, 7);
        MessageRecorder rec;
        ShowWindow(top, SW_MINIMIZE);
        inkw::automation::pumpUntilIdle();
        ASSERT_TRUE(IsIconic(top));

        // An icon-sized window along the bottom of the screen, all of it client area.
        RECT wr = windowRect(top), cr = clientRect(top);
        EXPECT_EQ(wr.right - wr.left, GetSystemMetrics(SM_CXICON));
        EXPECT_EQ(wr.bottom - wr.top, GetSystemMetrics(SM_CYICON));
        EXPECT_GE(wr.top, GetSystemMetrics(SM_CYSCREEN) - GetSystemMetrics(SM_CYICONSPACING));
        EXPECT_LE(wr.bottom, GetSystemMetrics(SM_CYSCREEN));
        EXPECT_EQ(cr.right, GetSystemMetrics(SM_CXICON));
        EXPECT_EQ(cr.bottom, GetSystemMetrics(SM_CYICON));
        WINDOWPLACEMENT place{};
        place.length = sizeof place;
        ASSERT_TRUE(GetWindowPlacement(top, &place));
        EXPECT_EQ(place.showCmd, UINT(SW_SHOWMINIMIZED));
        EXPECT_EQ(place.ptMinPosition.x, wr.left);
        EXPECT_EQ(place.ptMinPosition.y, wr.top);
        EXPECT_EQ(place.rcNormalPosition.left, 50);

        EXPECT_GE(count(rec, top, c.erase), 1);
        EXPECT_EQ(count(rec, top, c.otherErase), 0);
        EXPECT_GE(count(rec, top, WM_PAINT), 1);
        EXPECT_EQ(count(rec, child, WM_PAINT), 0) << "the children wait for the restore";

        auto img = inkw::display::capture(top);
        ASSERT_TRUE(img);
        EXPECT_EQ(img->width, 32);
        EXPECT_EQ(img->height, 32);
        EXPECT_EQ(pixel(*img, c.at.x, c.at.y), c.colour);
        if (c.erase == WM_ICONERASEBKGND)  // the desktop shows around the class icon
            EXPECT_EQ(pixel(*img, 0, 0), GetSysColor(COLOR_BACKGROUND));
        else  // the class background, erased as always
            EXPECT_EQ(pixel(*img, 1, 1), GetSysColor(COLOR_WINDOW));
        // The icon is what was drawn, with none of the child's border over it.
        EXPECT_EQ(pixel(*img, 0, 0), pixel(*img, 1, 1));

        // Restored, it has its frame, client area and children back.
        rec.clear();
        ShowWindow(top, SW_RESTORE);
        inkw::automation::pumpUntilIdle();
        EXPECT_FALSE(IsIconic(top));
        EXPECT_EQ(windowRect(top).right - windowRect(top).left, 300);
        EXPECT_GT(clientRect(top).right, 250);
        EXPECT_GE(count(rec, child, WM_PAINT), 1);
        DestroyWindow(top);
    }
}

TEST_F(Iconic, TwoIconsTakeTwoPlaces) {
    use(WindowsVersion::WindowsNT351);
    HWND a = open("InkwNoIcon"), b = open("InkwClassIcon");
    ShowWindow(a, SW_MINIMIZE);
    ShowWindow(b, SW_MINIMIZE);
    RECT ra = windowRect(a), rb = windowRect(b), both{};
    EXPECT_FALSE(IntersectRect(&both, &ra, &rb));
    EXPECT_EQ(ra.top, rb.top);
    // Restored and minimized again, a window comes back to the first free place.
    ShowWindow(a, SW_RESTORE);
    ShowWindow(a, SW_MINIMIZE);
    EXPECT_EQ(windowRect(a).left, ra.left);
}

TEST_F(Iconic, OnTheNewLookAMinimizedWindowHasNoClientAreaToPaint) {
    use(WindowsVersion::WindowsNT40);
    for (const char* cls : {"InkwNoIcon", "InkwClassIcon"}) {
        SCOPED_TRACE(cls);
        HWND top = open(cls);
        MessageRecorder rec;
        ShowWindow(top, SW_MINIMIZE);
        inkw::automation::pumpUntilIdle();
        ASSERT_TRUE(IsIconic(top));
        RECT wr = windowRect(top), cr = clientRect(top);
        EXPECT_EQ(wr.right - wr.left, GetSystemMetrics(SM_CXMINIMIZED));
        EXPECT_EQ(wr.bottom - wr.top, GetSystemMetrics(SM_CYMINIMIZED));
        EXPECT_EQ(cr.right, 0);
        EXPECT_EQ(cr.bottom, 0);
        EXPECT_EQ(count(rec, top, WM_ERASEBKGND) + count(rec, top, WM_ICONERASEBKGND), 0);
        DestroyWindow(top);
    }
}

}  // namespace
