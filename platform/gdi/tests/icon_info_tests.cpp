// Monochrome cursors: kept as the system keeps them (no colour bitmap, a mask of twice the height
// holding the AND mask above the XOR image), drawn through both halves, and taken by image lists.
#include <commctrl.h>
#include <gtest/gtest.h>
#include <inkw_test/canvas.h>
#include <inkw_test/fresh_machine.h>
#include <windows.h>

namespace {

// The test cursor: a 16 x 16 square at (8, 8), white on its left half and black on its right,
// the rest see-through but for pixel (0, 0), which inverts the screen; hot spot (2, 3).
HCURSOR loadMonochrome() {
    return static_cast<HCURSOR>(
        LoadImageA(nullptr, INKW_GDI_TEST_RES "/mono.cur", IMAGE_CURSOR, 0, 0, LR_LOADFROMFILE));
}

// A 32 x 32 canvas filled with one colour.
struct Canvas : inkw_test::Canvas {
    explicit Canvas(COLORREF fill) : inkw_test::Canvas(32, 32) { inkw_test::Canvas::fill(fill); }
};

COLORREF maskPixel(HBITMAP mask, int x, int y) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, mask);
    COLORREF c = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    return c;
}

constexpr COLORREF kGrey = RGB(128, 128, 128), kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

void expectMonochromeInfo(HICON icon) {
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 2u);
    EXPECT_EQ(info.yHotspot, 3u);
    EXPECT_EQ(info.hbmColor, nullptr);
    BITMAP bm{};
    ASSERT_TRUE(GetObjectA(info.hbmMask, sizeof bm, &bm));
    EXPECT_EQ(bm.bmWidth, 32);
    EXPECT_EQ(bm.bmHeight, 64);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // AND mask above: clear inside the square; XOR image below: white on the square's left half.
    EXPECT_EQ(maskPixel(info.hbmMask, 10, 10), kBlack);
    EXPECT_EQ(maskPixel(info.hbmMask, 2, 2), kWhite);
    EXPECT_EQ(maskPixel(info.hbmMask, 10, 32 + 10), kWhite);
    EXPECT_EQ(maskPixel(info.hbmMask, 20, 32 + 10), kBlack);
    EXPECT_EQ(maskPixel(info.hbmMask, 0, 32), kWhite);
    DeleteObject(info.hbmMask);
}

TEST(MonochromeCursor, HasNoColourBitmapAndAMaskOfBothHalves) {
    HCURSOR cursor = loadMonochrome();
    ASSERT_NE(cursor, nullptr) << GetLastError();
    expectMonochromeInfo(cursor);

    // What GetIconInfo hands out makes the same cursor again.
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    HICON again = CreateIconIndirect(&info);
    DeleteObject(info.hbmMask);
    ASSERT_NE(again, nullptr);
    expectMonochromeInfo(again);

    for (HICON c : {HICON(cursor), again}) {
        Canvas canvas(kGrey);
        ASSERT_TRUE(DrawIconEx(canvas.dc, 0, 0, c, 0, 0, 0, nullptr, DI_NORMAL));
        EXPECT_EQ(GetPixel(canvas.dc, 10, 10), kWhite);
        EXPECT_EQ(GetPixel(canvas.dc, 20, 20), kBlack);
        EXPECT_EQ(GetPixel(canvas.dc, 2, 2), kGrey);               // see-through
        EXPECT_EQ(GetPixel(canvas.dc, 0, 0), RGB(127, 127, 127));  // inverted
    }
    DestroyIcon(again);
    DestroyIcon(cursor);
}

TEST(MonochromeCursor, AnImageListTakesItsXorImageAsThePicture) {
    HCURSOR cursor = loadMonochrome();
    ASSERT_NE(cursor, nullptr);
    HIMAGELIST list = ImageList_Create(32, 32, ILC_COLOR32 | ILC_MASK, 1, 1);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(ImageList_ReplaceIcon(list, -1, cursor), 0);
    Canvas canvas(kGrey);
    ASSERT_TRUE(ImageList_Draw(list, 0, canvas.dc, 0, 0, ILD_TRANSPARENT));
    EXPECT_EQ(GetPixel(canvas.dc, 10, 10), kWhite);
    EXPECT_EQ(GetPixel(canvas.dc, 20, 20), kBlack);
    EXPECT_EQ(GetPixel(canvas.dc, 2, 2), kGrey);
    ImageList_Destroy(list);
    DestroyIcon(cursor);
}

}  // namespace
