// The status window's pictures (compiled into this test program): every bitmap, icon and cursor
// number loads at the size the windows draw it, with the key colour, the plain text area and the
// hot spot where the panes rely on them; drawn the way the panes draw them, a window shows them.
#include <gtest/gtest.h>
#include <inkw/display.h>
#include <inkw_test/fresh_machine.h>
#include <windows.h>

#include <vector>

namespace {

HINSTANCE self() { return GetModuleHandleA(nullptr); }

// A loaded bitmap selected into a memory DC, for reading its pixels.
struct Picture {
    HBITMAP bitmap = nullptr;
    HDC dc = nullptr;
    HGDIOBJ old = nullptr;
    BITMAP bm{};
    explicit Picture(UINT id) {
        bitmap = LoadBitmapA(self(), MAKEINTRESOURCEA(id));
        if (!bitmap) return;
        GetObjectA(bitmap, sizeof bm, &bm);
        dc = CreateCompatibleDC(nullptr);
        old = SelectObject(dc, bitmap);
    }
    ~Picture() {
        if (!bitmap) return;
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    COLORREF at(int x, int y) const { return GetPixel(dc, x, y); }
};

int lightness(COLORREF c) { return (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100; }

TEST(PicturesBitmaps, EveryBitmapLoadsAtItsSize) {
    struct Case {
        UINT id;
        LONG width, height;
    } cases[] = {
        {16302, 128, 16},                                         // toolbar strip, eight images
        {16241, 200, 100}, {16242, 200, 100}, {16243, 200, 100},  // balloons
        {16231, 14, 14},   {16232, 14, 14},                       // help button up and pressed
        {15001, 450, 150}, {15002, 450, 150},                     // visual pane backgrounds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Picture p(c.id);
        ASSERT_NE(p.bitmap, nullptr) << GetLastError();
        EXPECT_EQ(p.bm.bmWidth, c.width);
        EXPECT_EQ(p.bm.bmHeight, c.height);
        // As a DIB section it keeps the resource's own depth.
        HBITMAP section = static_cast<HBITMAP>(
            LoadImageA(self(), MAKEINTRESOURCEA(c.id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        ASSERT_NE(section, nullptr);
        DIBSECTION ds{};
        ASSERT_EQ(GetObjectA(section, sizeof ds, &ds), int(sizeof ds));
        EXPECT_EQ(ds.dsBm.bmWidth, c.width);
        EXPECT_TRUE(ds.dsBm.bmBitsPixel == 8 || ds.dsBm.bmBitsPixel == 24) << ds.dsBm.bmBitsPixel;
        DeleteObject(section);
    }
}

TEST(PicturesBitmaps, BalloonsAreKeyedOutsideAndPlainBehindTheText) {
    const COLORREF key = RGB(255, 0, 255);
    for (UINT id : {16241u, 16242u, 16243u}) {
        SCOPED_TRACE(id);
        Picture p(id);
        ASSERT_NE(p.bitmap, nullptr);
        for (POINT corner : {POINT{0, 0}, POINT{199, 0}, POINT{199, 99}, POINT{100, 99}}) {
            EXPECT_EQ(p.at(corner.x, corner.y), key) << corner.x << "," << corner.y;
        }
        // The advice text (black, 12 pixels) and the help button sit on the balloon's plain fill:
        // no key colour, nothing dark, and one colour throughout the text area.
        COLORREF fill = p.at(28, 10);
        EXPECT_GE(lightness(fill), 200);
        int differing = 0;
        for (int y = 10; y < 70; ++y)
            for (int x = 28; x < 172; ++x) differing += p.at(x, y) != fill;
        EXPECT_EQ(differing, 0);
        for (int y = 60; y < 74; ++y)
            for (int x = 160; x < 174; ++x) ASSERT_NE(p.at(x, y), key) << x << "," << y;
    }
    // The three kinds look different.
    Picture advice(16241), warning(16242), error(16243);
    EXPECT_NE(advice.at(16, 40), warning.at(16, 40));
    EXPECT_NE(warning.at(16, 40), error.at(16, 40));
}

TEST(PicturesBitmaps, ToolbarImagesStandOnTheButtonFace) {
    const COLORREF face = RGB(192, 192, 192);
    Picture p(16302);
    ASSERT_NE(p.bitmap, nullptr);
    for (int image = 0; image < 8; ++image) {
        SCOPED_TRACE(image);
        int x0 = image * 16;
        EXPECT_EQ(p.at(x0 + 15, 0), face);
        EXPECT_EQ(p.at(x0, 15), face);
        int drawn = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = x0; x < x0 + 16; ++x) drawn += p.at(x, y) != face;
        EXPECT_GE(drawn, 20);  // a picture, not an empty button
    }
}

TEST(PicturesIcons, EveryIconHasItsLargeAndSmallImage) {
    struct Size {
        int cx;
        bool defaultSize;
    };
    std::vector<std::vector<COLORREF>> centres;
    for (UINT id : {4031u, 4041u, 4042u, 4043u, 4044u, 4051u, 4052u, 4053u, 4054u}) {
        SCOPED_TRACE(id);
        for (Size s : {Size{32, true}, Size{32, false}, Size{16, false}}) {
            HICON icon =
                s.defaultSize
                    ? LoadIconA(self(), MAKEINTRESOURCEA(id))
                    : static_cast<HICON>(LoadImageA(self(), MAKEINTRESOURCEA(id), IMAGE_ICON, s.cx, s.cx, 0));
            ASSERT_NE(icon, nullptr) << s.cx;
            ICONINFO info{};
            ASSERT_TRUE(GetIconInfo(icon, &info));
            BITMAP bm{};
            GetObjectA(info.hbmColor, sizeof bm, &bm);
            // The image of that size, not another one stretched to it.
            EXPECT_EQ(bm.bmWidth, s.cx);
            EXPECT_EQ(bm.bmHeight, s.cx);
            if (s.cx == 32 && !s.defaultSize) {
                // The marks of an alarm icon sit in its lower right quarter.
                HDC dc = CreateCompatibleDC(nullptr);
                HGDIOBJ old = SelectObject(dc, info.hbmColor);
                std::vector<COLORREF> quarter;
                for (int y = 16; y < 32; ++y)
                    for (int x = 16; x < 32; ++x) quarter.push_back(GetPixel(dc, x, y));
                centres.push_back(quarter);
                SelectObject(dc, old);
                DeleteDC(dc);
            }
            DeleteObject(info.hbmColor);
            DeleteObject(info.hbmMask);
            if (!s.defaultSize) DestroyIcon(icon);
        }
    }
    ASSERT_EQ(centres.size(), 9u);
    // The all-well icon differs from every alarm phase, and each alarm blinks: phases 1 and 3
    // (counting from 0) differ within a class.
    for (size_t i = 1; i < 9; ++i) EXPECT_NE(centres[0], centres[i]) << i;
    EXPECT_NE(centres[1], centres[3]);
    EXPECT_NE(centres[5], centres[7]);
    EXPECT_NE(centres[1], centres[5]);  // error and warning look different
}

TEST(PicturesCursor, HelpCursorPointsWithTheArrowsTip) {
    HCURSOR cursor = LoadCursorA(self(), MAKEINTRESOURCEA(4101));
    ASSERT_NE(cursor, nullptr) << GetLastError();
    EXPECT_EQ(LoadCursorA(self(), MAKEINTRESOURCEA(4101)), cursor);  // loaded once, shared
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 0u);
    EXPECT_EQ(info.yHotspot, 0u);
    BITMAP bm{};
    GetObjectA(info.hbmMask, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 32);
    // The hot spot is on the picture, not on a see-through pixel: the mask is black there.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, info.hbmMask);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 31, 31), RGB(255, 255, 255));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
}

// The visual pane as the status window composes it: the network background straight from the
// module's data, the warning balloon keyed over it with its help button, and below the pane the
// toolbar strip and the icons.
LRESULT CALLBACK paneProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg != WM_PAINT) return DefWindowProcA(hwnd, msg, wp, lp);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    HRSRC r = FindResourceA(self(), MAKEINTRESOURCEA(15002), RT_BITMAP);
    auto* info = static_cast<const BITMAPINFO*>(LockResource(LoadResource(self(), r)));
    const BITMAPINFOHEADER& h = info->bmiHeader;
    DWORD colours = h.biBitCount <= 8 ? (h.biClrUsed ? h.biClrUsed : (1u << h.biBitCount)) : 0;
    const BYTE* bits = reinterpret_cast<const BYTE*>(info) + h.biSize + colours * sizeof(RGBQUAD);
    SetDIBitsToDevice(dc, 0, 0, 450, 150, 0, 0, 0, 150, bits, info, DIB_RGB_COLORS);
    auto blit = [&](UINT id, int x, int y, bool keyed) {
        HBITMAP b = LoadBitmapA(self(), MAKEINTRESOURCEA(id));
        BITMAP bm{};
        GetObjectA(b, sizeof bm, &bm);
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(mem, b);
        if (keyed)
            TransparentBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, bm.bmWidth, bm.bmHeight,
                           RGB(255, 0, 255));
        else
            BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        DeleteDC(mem);
        DeleteObject(b);
    };
    blit(16242, 150, 10, true);
    blit(16231, 150 + 160, 10 + 60, false);
    blit(16302, 4, 160, false);
    int x = 150;
    for (UINT id : {4031u, 4041u, 4042u, 4043u, 4044u, 4051u, 4052u, 4053u, 4054u}) {
        DrawIconEx(dc, x, 156, LoadIconA(self(), MAKEINTRESOURCEA(id)), 0, 0, 0, nullptr, DI_NORMAL);
        x += 34;
    }
    EndPaint(hwnd, &ps);
    return 0;
}

class PicturesOnScreen : public inkw_test::FreshMachine {};

TEST_F(PicturesOnScreen, AComposedPaneShowsThePicturesWithTheKeyColourLeftOut) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = paneProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "PicturesPane";
    ASSERT_TRUE(RegisterClassA(&wc));
    HWND w = CreateWindowExA(0, "PicturesPane", "", WS_POPUP | WS_VISIBLE, 0, 0, 460, 192, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    UpdateWindow(w);
    auto img = inkw::display::capture(w);
    ASSERT_TRUE(img);
    auto shown = [&](int x, int y) {
        uint32_t p = img->at(x, y);
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    };
    Picture background(15002), warning(16242), button(16231);
    // Through the balloon's key colour the background shows; inside, the balloon's own fill.
    EXPECT_EQ(shown(150, 10), background.at(150, 10));
    EXPECT_EQ(shown(150 + 199, 10 + 99), background.at(349, 109));
    EXPECT_EQ(shown(150 + 100, 10 + 40), warning.at(100, 40));
    EXPECT_EQ(shown(150 + 160 + 7, 10 + 60 + 7), button.at(7, 7));
    EXPECT_EQ(shown(440, 140), background.at(440, 140));
    // The icons stand on the window's face where their masks leave them out.
    EXPECT_EQ(shown(150, 156), GetSysColor(COLOR_BTNFACE));
    for (uint32_t p : img->pixels) ASSERT_NE(p, 0xFF00FFu);
    // The display list names every picture by its number.
    std::vector<int> named;
    for (const auto& op : inkw::display::displayList(w))
        if (op.kind == inkw::display::OpKind::Bitmap || op.kind == inkw::display::OpKind::Icon)
            named.push_back(op.resource);
    EXPECT_EQ(named, (std::vector<int>{15002, 16242, 16231, 16302, 4031, 4041, 4042, 4043, 4044, 4051, 4052,
                                       4053, 4054}));
    // A copy for a person to look at.
    EXPECT_TRUE(inkw::display::writeSnapshot(w, ::testing::TempDir() + "lampwin_pictures_pane.png"));
    DestroyWindow(w);
    UnregisterClassA("PicturesPane", nullptr);
}

}  // namespace
