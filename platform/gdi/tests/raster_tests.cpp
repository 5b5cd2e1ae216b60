// Raster operations on memory bitmaps: every operation on a table of pixels, the conversions
// between colour and monochrome, a transparent draw through a mask built from a key colour, and
// DIB resources landing pixel for pixel.
#include <gtest/gtest.h>
#include <inkw_test/canvas.h>
#include <windows.h>
#include <shellapi.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "resource.h"

namespace {

using inkw_test::Canvas;

// A bitmap made by CreateBitmap in a memory DC.
struct MemBitmap {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    MemBitmap(int w, int h, UINT bpp) {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateBitmap(w, h, 1, bpp, nullptr);
        old = SelectObject(dc, bitmap);
    }
    ~MemBitmap() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

TEST(RasterOperations, EveryOperationOnColourPixels) {
    // Destination, source and brush colours whose bits differ in every channel; the results are
    // those Win32 gives for the same three colours.
    const COLORREF dest = RGB(0x33, 0xAA, 0x55), src = RGB(0xF0, 0xCC, 0xAA), pat = RGB(0x99, 0x66, 0x33);
    struct Case {
        DWORD rop;
        COLORREF expected;
    } cases[] = {
        {SRCCOPY, 0xAACCF0},
        {SRCAND, 0x008830},
        {SRCPAINT, 0xFFEEF3},
        {SRCINVERT, 0xFF66C3},
        {DSTINVERT, 0xAA55CC},
        {PATCOPY, 0x336699},
        {PATINVERT, 0x66CCAA},
        {NOTSRCCOPY, 0x55330F},
        {BLACKNESS, 0x000000},
        {WHITENESS, 0xFFFFFF},
        {MERGECOPY, RGB(0x90, 0x44, 0x22)},
    };
    Canvas d(1, 1), s(1, 1);
    SetPixel(s.dc, 0, 0, src);
    HBRUSH brush = CreateSolidBrush(pat);
    HGDIOBJ oldBrush = SelectObject(d.dc, brush);
    for (const Case& c : cases) {
        SetPixel(d.dc, 0, 0, dest);
        ASSERT_TRUE(BitBlt(d.dc, 0, 0, 1, 1, s.dc, 0, 0, c.rop)) << std::hex << c.rop;
        EXPECT_EQ(GetPixel(d.dc, 0, 0), c.expected) << "rop " << std::hex << c.rop;
    }
    SelectObject(d.dc, oldBrush);
    DeleteObject(brush);
}

TEST(RasterOperations, TruthTablesOnMonochromeBits) {
    // Each operation on every combination of pattern, source and destination bit.
    struct Case {
        DWORD rop;
        bool (*f)(bool p, bool s, bool d);
    } cases[] = {
        {SRCCOPY, [](bool, bool s, bool) { return s; }},
        {SRCAND, [](bool, bool s, bool d) { return s && d; }},
        {SRCPAINT, [](bool, bool s, bool d) { return s || d; }},
        {SRCINVERT, [](bool, bool s, bool d) { return s != d; }},
        {DSTINVERT, [](bool, bool, bool d) { return !d; }},
        {PATCOPY, [](bool p, bool, bool) { return p; }},
        {PATINVERT, [](bool p, bool, bool d) { return p != d; }},
        {NOTSRCCOPY, [](bool, bool s, bool) { return !s; }},
        {SRCERASE, [](bool, bool s, bool d) { return s && !d; }},
        {MERGEPAINT, [](bool, bool s, bool d) { return !s || d; }},
    };
    MemBitmap dst(4, 1, 1), src(4, 1, 1);
    for (int patBit = 0; patBit < 2; ++patBit) {
        HBRUSH brush = static_cast<HBRUSH>(GetStockObject(patBit ? WHITE_BRUSH : BLACK_BRUSH));
        SelectObject(dst.dc, brush);
        for (const Case& c : cases) {
            // Pixel i holds source bit i & 1 and destination bit i >> 1.
            for (int i = 0; i < 4; ++i) {
                SetPixel(src.dc, i, 0, (i & 1) ? RGB(255, 255, 255) : RGB(0, 0, 0));
                SetPixel(dst.dc, i, 0, (i & 2) ? RGB(255, 255, 255) : RGB(0, 0, 0));
            }
            ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 4, 1, src.dc, 0, 0, c.rop));
            for (int i = 0; i < 4; ++i) {
                bool want = c.f(patBit != 0, i & 1, (i & 2) != 0);
                EXPECT_EQ(GetPixel(dst.dc, i, 0), want ? RGB(255, 255, 255) : RGB(0, 0, 0))
                    << "rop " << std::hex << c.rop << " p=" << patBit << " s=" << (i & 1)
                    << " d=" << (i >> 1);
            }
        }
    }
}

TEST(RasterOperations, PatBltRefusesOperationsThatNeedASource) {
    Canvas d(2, 2);
    EXPECT_FALSE(PatBlt(d.dc, 0, 0, 2, 2, SRCCOPY));
    EXPECT_TRUE(PatBlt(d.dc, 0, 0, 2, 2, WHITENESS));
    EXPECT_EQ(GetPixel(d.dc, 1, 1), RGB(255, 255, 255));
    EXPECT_FALSE(BitBlt(d.dc, 0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
}

TEST(RasterOperations, ColourToMonochromeFollowsTheSourceBackground) {
    Canvas colour(3, 1);
    SetPixel(colour.dc, 0, 0, RGB(255, 0, 255));
    SetPixel(colour.dc, 1, 0, RGB(0x56, 0x34, 0x12));
    SetPixel(colour.dc, 2, 0, RGB(255, 255, 255));
    MemBitmap mono(3, 1, 1);
    // The pixels of the source's background colour become white, all others black, white too.
    SetBkColor(colour.dc, RGB(255, 0, 255));
    ASSERT_TRUE(BitBlt(mono.dc, 0, 0, 3, 1, colour.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(mono.dc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(mono.dc, 1, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(mono.dc, 2, 0), RGB(0, 0, 0));
}

TEST(RasterOperations, MonochromeToColourTakesTheDestinationTextAndBackground) {
    MemBitmap mono(2, 1, 1);
    SetPixel(mono.dc, 0, 0, RGB(255, 255, 255));
    SetPixel(mono.dc, 1, 0, RGB(0, 0, 0));
    Canvas colour(2, 1);
    SetTextColor(colour.dc, RGB(1, 2, 3));
    SetBkColor(colour.dc, RGB(4, 5, 6));
    ASSERT_TRUE(BitBlt(colour.dc, 0, 0, 2, 1, mono.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(colour.dc, 0, 0), RGB(4, 5, 6));  // white bits: background
    EXPECT_EQ(GetPixel(colour.dc, 1, 0), RGB(1, 2, 3));  // black bits: text
}

TEST(RasterOperations, TransparentDrawThroughAMaskFromTheKeyColour) {
    const COLORREF key = RGB(255, 0, 255), ground = RGB(10, 200, 30);
    HBITMAP picture = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_KEYED));
    ASSERT_NE(picture, nullptr);
    BITMAP bm{};
    ASSERT_EQ(GetObjectA(picture, sizeof bm, &bm), int(sizeof bm));
    ASSERT_EQ(bm.bmWidth, 8);
    ASSERT_EQ(bm.bmHeight, 6);
    HDC img = CreateCompatibleDC(nullptr);
    HGDIOBJ oldImg = SelectObject(img, picture);
    std::vector<COLORREF> original;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) original.push_back(GetPixel(img, x, y));

    MemBitmap mask(8, 6, 1);
    SetBkColor(img, key);
    BitBlt(mask.dc, 0, 0, 8, 6, img, 0, 0, SRCCOPY);
    // Black out the key in the picture, keep the ground where the mask is white, paint the picture.
    SetBkColor(img, RGB(0, 0, 0));
    SetTextColor(img, RGB(255, 255, 255));
    BitBlt(img, 0, 0, 8, 6, mask.dc, 0, 0, SRCAND);
    Canvas dest(10, 8);
    dest.fill(ground);
    SetBkColor(dest.dc, RGB(255, 255, 255));
    SetTextColor(dest.dc, RGB(0, 0, 0));
    BitBlt(dest.dc, 1, 1, 8, 6, mask.dc, 0, 0, SRCAND);
    BitBlt(dest.dc, 1, 1, 8, 6, img, 0, 0, SRCPAINT);

    int keyed = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) {
            bool inside = x >= 1 && x < 9 && y >= 1 && y < 7;
            COLORREF src = inside ? original[size_t((y - 1) * 8 + (x - 1))] : key;
            COLORREF want = src == key ? ground : src;
            keyed += inside && src == key;
            EXPECT_EQ(GetPixel(dest.dc, x, y), want) << x << "," << y;
        }
    EXPECT_EQ(keyed, 24);  // the picture's magenta frame
    SelectObject(img, oldImg);
    DeleteDC(img);
    DeleteObject(picture);
}

// The DIB of a bitmap resource, as FindResourceA and LoadResource give it.
const BITMAPINFO* dibResource(int id, const BYTE** bits) {
    HRSRC r = FindResourceA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), RT_BITMAP);
    if (!r) return nullptr;
    auto* info = static_cast<const BITMAPINFO*>(LockResource(LoadResource(GetModuleHandleA(nullptr), r)));
    const BITMAPINFOHEADER& h = info->bmiHeader;
    DWORD colours = h.biBitCount <= 8 ? (h.biClrUsed ? h.biClrUsed : (1u << h.biBitCount)) : 0;
    *bits = reinterpret_cast<const BYTE*>(info) + h.biSize + colours * sizeof(RGBQUAD);
    return info;
}

TEST(DibResources, SetDIBitsToDeviceLandsPixelForPixel) {
    // The generator of the pictures: an 8-bit one of odd width whose rows need padding, and a
    // 24-bit one, both stored bottom-up.
    struct Case {
        int id;
        int width, height;
        COLORREF (*expected)(int x, int y);
    } cases[] = {
        {IDB_GRID8, 7, 5,
         [](int x, int y) {
             int i = (x + 3 * y) % 16;
             return RGB(i * 37 % 256, i * 91 % 256, i * 53 % 256);
         }},
        {IDB_GRID24, 5, 3, [](int x, int y) { return RGB(x * 50, y * 80, 255 - x * 40); }},
    };
    for (const Case& c : cases) {
        const BYTE* bits = nullptr;
        const BITMAPINFO* info = dibResource(c.id, &bits);
        ASSERT_NE(info, nullptr);
        Canvas dest(c.width + 4, c.height + 4);
        dest.fill(RGB(1, 1, 1));
        EXPECT_EQ(SetDIBitsToDevice(dest.dc, 2, 2, DWORD(c.width), DWORD(c.height), 0, 0, 0, UINT(c.height),
                                    bits, info, DIB_RGB_COLORS),
                  c.height);
        for (int y = 0; y < c.height + 4; ++y)
            for (int x = 0; x < c.width + 4; ++x) {
                bool inside = x >= 2 && y >= 2 && x < c.width + 2 && y < c.height + 2;
                EXPECT_EQ(GetPixel(dest.dc, x, y), inside ? c.expected(x - 2, y - 2) : RGB(1, 1, 1))
                    << "bitmap " << c.id << " at " << x << "," << y;
            }
        // A band of scan lines: the two bottom rows of the picture only.
        dest.fill(RGB(1, 1, 1));
        EXPECT_EQ(SetDIBitsToDevice(dest.dc, 0, 0, DWORD(c.width), DWORD(c.height), 0, 0, 0, 2, bits, info,
                                    DIB_RGB_COLORS),
                  2);
        EXPECT_EQ(GetPixel(dest.dc, 0, c.height - 1), c.expected(0, c.height - 1));
        EXPECT_EQ(GetPixel(dest.dc, 1, c.height - 2), c.expected(1, c.height - 2));
        EXPECT_EQ(GetPixel(dest.dc, 0, c.height - 3), RGB(1, 1, 1));
    }
}

TEST(DibResources, LoadBitmapAGivesADeviceBitmapWithTheSamePixels) {
    HBITMAP b = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_GRID8));
    ASSERT_NE(b, nullptr);
    BITMAP bm{};
    GetObjectA(b, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 7);
    EXPECT_EQ(bm.bmHeight, 5);
    EXPECT_EQ(bm.bmBitsPixel, 32);  // the display's depth
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, b);
    EXPECT_EQ(GetPixel(dc, 6, 4),
              RGB(((6 + 12) % 16) * 37 % 256, ((6 + 12) % 16) * 91 % 256, ((6 + 12) % 16) * 53 % 256));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(b);

    SetLastError(0);
    EXPECT_EQ(LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(999)), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST(DibResources, LoadTransparentReplacesTheFirstPixelsColourByTheWindowColour) {
    HBITMAP b = static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_KEYED),
                                                IMAGE_BITMAP, 0, 0, LR_LOADTRANSPARENT));
    ASSERT_NE(b, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, b);
    EXPECT_EQ(GetPixel(dc, 0, 0), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(GetPixel(dc, 7, 5), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 0, 255));  // index 1 + (2 % 3) = 3
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(b);
}

// A bitmap resource is decoded once per module and way of loading; every load must still hand out
// a bitmap of its own, whatever was drawn into or written over an earlier one, and each way of
// loading (flags, size) its own picture, in whatever order they come.
TEST(DibResources, EveryLoadGetsItsOwnPictureWhateverWasDoneToAnEarlierOne) {
    HMODULE self = GetModuleHandleA(nullptr);
    auto grid = [](int x, int y) { return RGB(x * 50, y * 80, 255 - x * 40); };
    auto pixelOf = [](HBITMAP b, int x, int y) {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, b);
        COLORREF c = GetPixel(dc, x, y);
        SelectObject(dc, old);
        DeleteDC(dc);
        return c;
    };
    HBITMAP first = LoadBitmapA(self, MAKEINTRESOURCEA(IDB_GRID24));
    ASSERT_NE(first, nullptr);
    {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, first);
        RECT all{0, 0, 5, 3};
        HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    HBITMAP second = LoadBitmapA(self, MAKEINTRESOURCEA(IDB_GRID24));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(pixelOf(first, 4, 2), RGB(9, 9, 9));
    EXPECT_EQ(pixelOf(second, 4, 2), grid(4, 2));
    EXPECT_TRUE(DeleteObject(first));
    EXPECT_EQ(pixelOf(second, 1, 1), grid(1, 1));
    EXPECT_TRUE(DeleteObject(second));

    // Another size, then the picture's own size again.
    HBITMAP wide =
        static_cast<HBITMAP>(LoadImageA(self, MAKEINTRESOURCEA(IDB_GRID24), IMAGE_BITMAP, 10, 3, 0));
    HBITMAP own = static_cast<HBITMAP>(LoadImageA(self, MAKEINTRESOURCEA(IDB_GRID24), IMAGE_BITMAP, 0, 0, 0));
    BITMAP bm{};
    ASSERT_TRUE(GetObjectA(wide, sizeof bm, &bm));
    EXPECT_EQ(bm.bmWidth, 10);
    EXPECT_EQ(pixelOf(wide, 9, 0), grid(4, 0));
    ASSERT_TRUE(GetObjectA(own, sizeof bm, &bm));
    EXPECT_EQ(bm.bmWidth, 5);
    DeleteObject(wide);
    DeleteObject(own);
    // More ways of loading than a module keeps: the ones beyond are decoded each time, alike.
    for (int cx = 1; cx <= 600; ++cx) {
        HBITMAP sized =
            static_cast<HBITMAP>(LoadImageA(self, MAKEINTRESOURCEA(IDB_GRID24), IMAGE_BITMAP, cx, 3, 0));
        ASSERT_NE(sized, nullptr) << cx;
        ASSERT_TRUE(GetObjectA(sized, sizeof bm, &bm));
        EXPECT_EQ(bm.bmWidth, cx);
        EXPECT_EQ(pixelOf(sized, cx - 1, 2), grid((cx - 1) * 5 / cx, 2)) << cx;  // the nearest pixel
        DeleteObject(sized);
    }

    // The colour flags and a DIB section, each after the plain load of the same resource.
    HBITMAP plain = LoadBitmapA(self, MAKEINTRESOURCEA(IDB_KEYED));
    HBITMAP transparent = static_cast<HBITMAP>(
        LoadImageA(self, MAKEINTRESOURCEA(IDB_KEYED), IMAGE_BITMAP, 0, 0, LR_LOADTRANSPARENT));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(transparent, nullptr);
    EXPECT_NE(pixelOf(plain, 0, 0), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(pixelOf(transparent, 0, 0), GetSysColor(COLOR_WINDOW));
    DIBSECTION section{};
    HBITMAP dib = static_cast<HBITMAP>(
        LoadImageA(self, MAKEINTRESOURCEA(IDB_KEYED), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_EQ(GetObjectA(dib, sizeof section, &section), int(sizeof section));
    ASSERT_NE(section.dsBm.bmBits, nullptr);
    EXPECT_EQ(section.dsBm.bmBitsPixel, 4);  // its own depth
    // Written over through its bits, it leaves the next section of the same picture alone.
    std::memset(section.dsBm.bmBits, 0, size_t(section.dsBm.bmWidthBytes) * size_t(section.dsBm.bmHeight));
    HBITMAP again = static_cast<HBITMAP>(
        LoadImageA(self, MAKEINTRESOURCEA(IDB_KEYED), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    EXPECT_EQ(pixelOf(again, 0, 0), pixelOf(plain, 0, 0));
    EXPECT_EQ(pixelOf(again, 1, 1), RGB(0, 0, 255));
    EXPECT_NE(pixelOf(dib, 1, 1), RGB(0, 0, 255));
    for (HBITMAP b : {plain, transparent, dib, again}) EXPECT_TRUE(DeleteObject(b));
}

TEST(Dibs, TopDownAndBottomUpAgreeThroughStretchDIBitsAndGetDIBits) {
    // A 3x2 picture given top-down and bottom-up must land the same.
    DWORD topDown[6] = {0x000001, 0x000002, 0x000003, 0x000004, 0x000005, 0x000006};
    DWORD bottomUp[6] = {0x000004, 0x000005, 0x000006, 0x000001, 0x000002, 0x000003};
    for (int pass = 0; pass < 2; ++pass) {
        BITMAPINFO bmi{};
        bmi.bmiHeader =
            BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 3, pass == 0 ? -2 : 2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        Canvas dest(3, 2);
        EXPECT_EQ(StretchDIBits(dest.dc, 0, 0, 3, 2, 0, 0, 3, 2, pass == 0 ? topDown : bottomUp, &bmi,
                                DIB_RGB_COLORS, SRCCOPY),
                  2);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(dest.bits[i], DWORD(i + 1)) << "pass " << pass << " pixel " << i;
        // Read back bottom-up: the last row first.
        DWORD out[6] = {};
        BITMAPINFO q{};
        q.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 3, 2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        EXPECT_EQ(GetDIBits(dest.dc, dest.bitmap, 0, 2, out, &q, DIB_RGB_COLORS), 2);
        EXPECT_EQ(std::vector<DWORD>(out, out + 6), std::vector<DWORD>(bottomUp, bottomUp + 6));
    }
}

// A top-down DIB section of any depth filled with a byte pattern (so every raw value and every
// padding bit varies), with a palette of distinct colours at up to 8 bits.
struct PatternDib {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    BYTE* bits = nullptr;
    int width, height, bpp, stride;
    PatternDib(int w, int h, int depth, int seed)
        : width(w), height(h), bpp(depth), stride((w * depth + 31) / 32 * 4) {
        std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
        auto* bmi = reinterpret_cast<BITMAPINFO*>(info.data());
        bmi->bmiHeader =
            BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, -h, 1, WORD(depth), BI_RGB, 0, 0, 0, 0, 0};
        for (int i = 0; i < 256; ++i)
            bmi->bmiColors[i] = RGBQUAD{BYTE(i * 53), BYTE(i * 91), BYTE(i * 37 + 1), 0};
        dc = CreateCompatibleDC(nullptr);
        void* p = nullptr;
        bitmap = CreateDIBSection(dc, bmi, DIB_RGB_COLORS, &p, nullptr, 0);
        bits = static_cast<BYTE*>(p);
        old = SelectObject(dc, bitmap);
        for (int i = 0; i < stride * h; ++i) bits[i] = BYTE(i * 97 + seed);
    }
    ~PatternDib() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    std::vector<COLORREF> colors() const {
        std::vector<COLORREF> out;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) out.push_back(GetPixel(dc, x, y));
        return out;
    }
};

TEST(Dibs, CopiesLandWhereTheSourceMapsAtEveryDepthAndAtClipEdges) {
    // Each copy is checked against the source's own pixels, mapped as the call maps them: equal
    // depths (whole byte runs, and the bit packing of 1 and 4 bits at odd columns), the 24- and
    // 32-bit layouts into each other, a palette into 32 bits; copies cut by the destination's
    // edges, by a clip rectangle and by the source's edges; mirrored and stretched; and the mask
    // operations, whose colours combine bit for bit at 24 and 32 bits. A palette converts through
    // a table for a copy larger than the palette, pixel by pixel for a smaller one.
    struct Geometry {
        int dx, dy, dw, dh, sx, sy, sw, sh;
        bool clip;  // IntersectClipRect(4, 3, 15, 9) on the destination first
    } geometries[] = {
        {3, 2, 13, 7, 0, 0, 13, 7, false},    // runs off the destination's right and bottom edges
        {-2, 1, 12, 6, 5, 1, 12, 6, false},   // off its left edge, from an odd source column
        {1, 1, 14, 8, -3, -2, 14, 8, false},  // the source's origin outside it
        {0, 0, 16, 10, 0, 0, 16, 10, true},   // cut by a clip rectangle
        {12, 0, -9, 6, 2, 1, 9, 6, false},    // mirrored
        {1, 0, 14, 10, 3, 2, 7, 5, true},     // stretched twice, clipped
    };
    struct Depths {
        int src, dst;
        DWORD rop;
    } depths[] = {
        {1, 1, SRCCOPY},    {4, 4, SRCCOPY},    {8, 8, SRCCOPY},      {16, 16, SRCCOPY},  {24, 24, SRCCOPY},
        {32, 32, SRCCOPY},  {24, 32, SRCCOPY},  {32, 24, SRCCOPY},    {8, 32, SRCCOPY},   {32, 32, SRCINVERT},
        {24, 32, SRCAND},   {32, 24, SRCPAINT}, {24, 24, NOTSRCCOPY}, {32, 32, SRCERASE}, {4, 32, SRCCOPY},
        {4, 24, SRCINVERT}, {1, 32, SRCCOPY},   {1, 32, SRCAND},      {1, 24, SRCPAINT},  {8, 32, SRCAND},
        {32, 1, SRCCOPY},   {24, 1, SRCCOPY},
    };
    // The two colours of a two-colour pattern's palette (raw 0 and 1), and the key colour that a
    // colour source's background is set to for a copy into two colours.
    const COLORREF kZero = RGB(1, 0, 0), kOne = RGB(38, 91, 53), kKey = RGB(255, 0, 255);
    const int kW = 16, kH = 10;
    for (const Depths& d : depths)
        for (const Geometry& g : geometries) {
            PatternDib src(13, 7, d.src, 13);
            PatternDib dst(kW, kH, d.dst, 71);
            const bool toMono = d.dst == 1 && d.src > 1, fromMono = d.src == 1 && d.dst > 1;
            if (toMono) {
                // Every third pixel the key: those become raw 1, the rest raw 0.
                for (int i = 0; i < src.width * src.height; i += 3)
                    SetPixel(src.dc, i % src.width, i / src.width, kKey);
                SetBkColor(src.dc, kKey);
            }
            std::vector<COLORREF> before = dst.colors(), from = src.colors();
            int saved = SaveDC(dst.dc);
            if (g.clip) IntersectClipRect(dst.dc, 4, 3, 15, 9);
            ASSERT_TRUE(StretchBlt(dst.dc, g.dx, g.dy, g.dw, g.dh, src.dc, g.sx, g.sy, g.sw, g.sh, d.rop));
            RestoreDC(dst.dc, saved);
            int w = g.dw < 0 ? -g.dw : g.dw;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    COLORREF expected = before[size_t(y * kW + x)];
                    int i = g.dw < 0 ? g.dx - x : x - g.dx, j = y - g.dy;
                    bool inside = i >= 0 && i < w && j >= 0 && j < g.dh &&
                                  (!g.clip || (x >= 4 && x < 15 && y >= 3 && y < 9));
                    int sx = g.sx + i * g.sw / w, sy = g.sy + j * g.sh / g.dh;
                    if (inside && sx >= 0 && sy >= 0 && sx < src.width && sy < src.height) {
                        COLORREF s = from[size_t(sy * src.width + sx)];
                        // Two colours into colour: the destination's background for 1, its text
                        // colour for 0; colour into two: 1 where the source has its background.
                        if (fromMono) s = s == kOne ? GetBkColor(dst.dc) : GetTextColor(dst.dc);
                        if (toMono) s = s == kKey ? kOne : kZero;
                        switch (d.rop) {
                            case SRCINVERT:
                                expected ^= s;
                                break;
                            case SRCAND:
                                expected &= s;
                                break;
                            case SRCPAINT:
                                expected |= s;
                                break;
                            case NOTSRCCOPY:
                                expected = ~s & 0xFFFFFF;
                                break;
                            case SRCERASE:
                                expected = s & ~expected & 0xFFFFFF;
                                break;
                            default:
                                expected = s;
                                break;
                        }
                        // The unused byte of a 32-bit pixel is cleared wherever one lands.
                        if (d.dst == 32) {
                            ASSERT_EQ(dst.bits[(y * kW + x) * 4 + 3], 0) << x << "," << y;
                        }
                    }
                    ASSERT_EQ(GetPixel(dst.dc, x, y), expected)
                        << d.src << " to " << d.dst << " bits, rop " << std::hex << d.rop << std::dec
                        << ", copy to " << g.dx << "," << g.dy << " (" << g.dw << "x" << g.dh << "), at " << x
                        << "," << y;
                }
        }
}

TEST(Dibs, TransparentBltLeavesTheKeyAtEveryDepthAndAtClipEdges) {
    struct Case {
        int src, dst;
    } cases[] = {{8, 32}, {24, 32}, {32, 32}, {32, 24}, {4, 16}, {4, 32}};
    for (const Case& c : cases) {
        PatternDib src(12, 6, c.src, 5);
        PatternDib dst(14, 8, c.dst, 200);
        std::vector<COLORREF> before = dst.colors(), from = src.colors();
        COLORREF key = from[3];  // a colour the source really has
        int saved = SaveDC(dst.dc);
        IntersectClipRect(dst.dc, 0, 0, 13, 8);
        ASSERT_TRUE(TransparentBlt(dst.dc, 2, 3, 12, 6, src.dc, -1, 0, 12, 6, key));
        RestoreDC(dst.dc, saved);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 14; ++x) {
                COLORREF expected = before[size_t(y * 14 + x)];
                int sx = x - 2 - 1, sy = y - 3;
                if (x < 13 && sx >= 0 && sy >= 0 && sx < 12 && sy < 6 && from[size_t(sy * 12 + sx)] != key) {
                    // What lands is the source's colour as the destination holds it.
                    COLORREF s = from[size_t(sy * 12 + sx)];
                    PatternDib probe(1, 1, c.dst, 0);
                    SetPixel(probe.dc, 0, 0, s);
                    expected = GetPixel(probe.dc, 0, 0);
                }
                ASSERT_EQ(GetPixel(dst.dc, x, y), expected)
                    << c.src << " to " << c.dst << " bits, at " << x << "," << y;
            }
    }
}

TEST(Dibs, StretchBltDoublesAndMirrors) {
    Canvas src(2, 1), dst(4, 1);
    SetPixel(src.dc, 0, 0, RGB(255, 0, 0));
    SetPixel(src.dc, 1, 0, RGB(0, 0, 255));
    ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 4, 1, src.dc, 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(GetPixel(dst.dc, 1, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dst.dc, 2, 0), RGB(0, 0, 255));
    // A negative width counts back from the pixel at x, which it covers (as Win32 does).
    ASSERT_TRUE(StretchBlt(dst.dc, 3, 0, -4, 1, src.dc, 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(GetPixel(dst.dc, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dst.dc, 1, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dst.dc, 3, 0), RGB(255, 0, 0));
    Canvas wide(6, 1);
    wide.fill(RGB(1, 1, 1));
    ASSERT_TRUE(StretchBlt(wide.dc, 1, 0, 4, 1, src.dc, 1, 0, -2, 1, SRCCOPY));
    const COLORREF want[6] = {RGB(1, 1, 1),   RGB(0, 0, 255), RGB(0, 0, 255),
                              RGB(255, 0, 0), RGB(255, 0, 0), RGB(1, 1, 1)};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(GetPixel(wide.dc, i, 0), want[i]) << i;
}

TEST(Bitmaps, LowDepthBitmapsKeepTheirPalettesAndObjectsReportTheirShape) {
    BITMAPINFO* bmi =
        static_cast<BITMAPINFO*>(std::calloc(1, sizeof(BITMAPINFOHEADER) + 16 * sizeof(RGBQUAD)));
    bmi->bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 5, 3, 1, 4, BI_RGB, 0, 0, 0, 2, 0};
    bmi->bmiColors[0] = RGBQUAD{0, 0, 0, 0};
    bmi->bmiColors[1] = RGBQUAD{0x30, 0x20, 0x10, 0};
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP b = CreateDIBSection(dc, bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(b, nullptr);
    // Bottom-up: the first byte of the bits is the bottom row's first two pixels.
    static_cast<BYTE*>(bits)[0] = 0x10;
    HGDIOBJ old = SelectObject(dc, b);
    EXPECT_EQ(GetPixel(dc, 0, 2), RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(GetPixel(dc, 1, 2), RGB(0, 0, 0));
    DIBSECTION ds{};
    EXPECT_EQ(GetObjectA(b, sizeof ds, &ds), int(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmWidthBytes, 4);
    EXPECT_EQ(ds.dsBm.bmBits, bits);
    EXPECT_EQ(ds.dsBmih.biBitCount, 4);
    // A selected bitmap cannot be deleted, nor selected into a second DC.
    EXPECT_FALSE(DeleteObject(b));
    HDC other = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(other, b), nullptr);
    SelectObject(dc, old);
    EXPECT_TRUE(DeleteObject(b));
    DeleteDC(other);
    DeleteDC(dc);
    std::free(bmi);

    HBITMAP mono = CreateBitmap(9, 2, 1, 1, nullptr);
    BITMAP bm{};
    EXPECT_EQ(GetObjectA(mono, sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmWidthBytes, 2);  // device bitmaps pad rows to words
    EXPECT_EQ(bm.bmBitsPixel, 1);
    DeleteObject(mono);
}

TEST(DeviceContexts, SaveAndRestoreBringBackAttributesAndClipping) {
    Canvas c(10, 10);
    SetTextColor(c.dc, RGB(1, 1, 1));
    int level = SaveDC(c.dc);
    EXPECT_EQ(level, 1);
    SetTextColor(c.dc, RGB(2, 2, 2));
    IntersectClipRect(c.dc, 2, 2, 5, 5);
    RECT box;
    EXPECT_EQ(GetClipBox(c.dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.right, 5);
    // Clipping holds for fills.
    RECT all{0, 0, 10, 10};
    FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(GetPixel(c.dc, 3, 3), RGB(0, 0, 0));
    EXPECT_EQ(c.bits[0], 0u);  // outside the clip: still the fresh section's zero
    EXPECT_TRUE(RestoreDC(c.dc, -1));
    EXPECT_EQ(GetTextColor(c.dc), RGB(1, 1, 1));
    EXPECT_EQ(GetClipBox(c.dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 10);
    FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    IntersectClipRect(c.dc, 2, 2, 5, 5);
    FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(GetPixel(c.dc, 4, 4), RGB(0, 0, 0));
    EXPECT_EQ(c.bits[0] & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_FALSE(RestoreDC(c.dc, 3));
    // The window origin moves what logical coordinates mean.
    SetWindowOrgEx(c.dc, -3, 0, nullptr);
    SetPixel(c.dc, 0, 3, RGB(9, 9, 9));
    EXPECT_EQ(c.bits[3 * 10 + 3] & 0xFFFFFF, DWORD(0x090909));
}

TEST(Shapes, LinesLeaveTheirLastPointAndRectanglesFillInsideTheirPen) {
    Canvas c(8, 8);
    c.fill(RGB(255, 255, 255));
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ oldPen = SelectObject(c.dc, red);
    POINT was;
    MoveToEx(c.dc, 0, 0, nullptr);
    ASSERT_TRUE(LineTo(c.dc, 4, 0));
    EXPECT_EQ(GetPixel(c.dc, 3, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(c.dc, 4, 0), RGB(255, 255, 255));
    MoveToEx(c.dc, 7, 7, &was);
    EXPECT_EQ(was.x, 4);  // LineTo moved the current position
    // XOR mode inverts what it crosses: twice is nothing.
    SetROP2(c.dc, R2_XORPEN);
    MoveToEx(c.dc, 0, 2, nullptr);
    LineTo(c.dc, 8, 2);
    EXPECT_EQ(GetPixel(c.dc, 5, 2), RGB(0, 255, 255));
    MoveToEx(c.dc, 0, 2, nullptr);
    LineTo(c.dc, 8, 2);
    EXPECT_EQ(GetPixel(c.dc, 5, 2), RGB(255, 255, 255));
    SetROP2(c.dc, R2_COPYPEN);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    HGDIOBJ oldBrush = SelectObject(c.dc, blue);
    ASSERT_TRUE(Rectangle(c.dc, 2, 3, 7, 8));
    EXPECT_EQ(GetPixel(c.dc, 2, 3), RGB(255, 0, 0));  // the outline
    EXPECT_EQ(GetPixel(c.dc, 6, 7), RGB(255, 0, 0));  // its bottom-right corner is inside right - 1
    EXPECT_EQ(GetPixel(c.dc, 4, 5), RGB(0, 0, 255));  // the fill
    EXPECT_EQ(GetPixel(c.dc, 7, 5), RGB(255, 255, 255));
    SelectObject(c.dc, oldBrush);
    SelectObject(c.dc, oldPen);
    DeleteObject(blue);
    DeleteObject(red);
}

TEST(Shapes, MonochromePatternBrushesTakeTheTextAndBackgroundColours) {
    const WORD rows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};  // a checkerboard
    HBITMAP pattern = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH brush = CreatePatternBrush(pattern);
    ASSERT_NE(brush, nullptr);
    DeleteObject(pattern);  // the brush keeps its own copy
    Canvas c(4, 2);
    SetTextColor(c.dc, RGB(10, 20, 30));
    SetBkColor(c.dc, RGB(200, 100, 0));
    RECT r{0, 0, 4, 2};
    FillRect(c.dc, &r, brush);
    EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(200, 100, 0));  // set bits: background
    EXPECT_EQ(GetPixel(c.dc, 1, 0), RGB(10, 20, 30));   // clear bits: text
    EXPECT_EQ(GetPixel(c.dc, 0, 1), RGB(10, 20, 30));
    DeleteObject(brush);
}

TEST(SystemColours, TheClassicSchemeAndItsBrushes) {
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(0, 0, 128));
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(128, 128, 128));
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    ASSERT_NE(face, nullptr);
    LOGBRUSH lb{};
    GetObjectA(face, sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, RGB(192, 192, 192));
    // A system brush is not the caller's to delete; deleting it changes nothing.
    DeleteObject(face);
    EXPECT_EQ(GetObjectA(face, sizeof lb, &lb), int(sizeof lb));
    // A class background given as a colour index + 1 fills with that colour.
    Canvas c(2, 2);
    RECT r{0, 0, 2, 2};
    EXPECT_TRUE(FillRect(c.dc, &r, reinterpret_cast<HBRUSH>(COLOR_HIGHLIGHT + 1)));
    EXPECT_EQ(GetPixel(c.dc, 1, 1), RGB(0, 0, 128));
}

TEST(Edges, RaisedAndSunkenEdgesUseTheClassicColours) {
    Canvas c(6, 6);
    c.fill(RGB(7, 7, 7));
    RECT r{0, 0, 6, 6};
    ASSERT_TRUE(DrawEdge(c.dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST | BF_MIDDLE));
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.bottom, 4);
    EXPECT_EQ(GetPixel(c.dc, 0, 0), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(GetPixel(c.dc, 5, 5), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(GetPixel(c.dc, 1, 1), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(GetPixel(c.dc, 4, 4), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(GetPixel(c.dc, 2, 2), GetSysColor(COLOR_BTNFACE));
    RECT s{0, 0, 6, 6};
    ASSERT_TRUE(DrawEdge(c.dc, &s, EDGE_SUNKEN, BF_RECT));
    EXPECT_EQ(GetPixel(c.dc, 0, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(GetPixel(c.dc, 1, 1), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(GetPixel(c.dc, 5, 5), GetSysColor(COLOR_BTNHIGHLIGHT));
    // A focus rectangle drawn twice leaves nothing behind.
    c.fill(RGB(200, 100, 50));
    RECT f{1, 1, 5, 5};
    DrawFocusRect(c.dc, &f);
    EXPECT_NE(GetPixel(c.dc, 1, 1), RGB(200, 100, 50));
    DrawFocusRect(c.dc, &f);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(GetPixel(c.dc, x, y), RGB(200, 100, 50));
}

TEST(Edges, FrameControlsOfButtonsInTheClassicLook) {
    struct Case {
        UINT type, state;
        POINT probe;
        COLORREF expected;
    } cases[] = {
        // A push button: light outer, white inner, face middle, black bottom-right.
        {DFC_BUTTON, DFCS_BUTTONPUSH, {1, 1}, RGB(255, 255, 255)},
        {DFC_BUTTON, DFCS_BUTTONPUSH, {8, 8}, RGB(192, 192, 192)},
        {DFC_BUTTON, DFCS_BUTTONPUSH, {19, 15}, RGB(0, 0, 0)},
        // Pushed: a flat shadow frame.
        {DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED, {0, 0}, RGB(128, 128, 128)},
        // A check box: a sunken 13-pixel box, white inside, the mark in window text.
        {DFC_BUTTON, DFCS_BUTTONCHECK, {0, 3}, RGB(128, 128, 128)},
        {DFC_BUTTON, DFCS_BUTTONCHECK, {6, 8}, RGB(255, 255, 255)},
        {DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED, {6, 8}, RGB(0, 0, 0)},
        {DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_INACTIVE, {6, 8}, RGB(192, 192, 192)},
        // A radio button: the dot when checked, white without it.
        {DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED, {6, 8}, RGB(0, 0, 0)},
        {DFC_BUTTON, DFCS_BUTTONRADIO, {6, 8}, RGB(255, 255, 255)},
        // The combo box's drop button: the arrow's middle is black.
        {DFC_SCROLL, DFCS_SCROLLCOMBOBOX, {10, 8}, RGB(0, 0, 0)},
    };
    for (const Case& c : cases) {
        Canvas cv(20, 16);
        cv.fill(RGB(7, 7, 7));
        RECT r{0, 0, 20, 16};
        if (c.type == DFC_BUTTON && !(c.state & DFCS_BUTTONPUSH)) r = RECT{0, 2, 13, 15};
        ASSERT_TRUE(DrawFrameControl(cv.dc, &r, c.type, c.state));
        EXPECT_EQ(GetPixel(cv.dc, c.probe.x, c.probe.y), c.expected)
            << "type " << c.type << " state " << std::hex << c.state << " at " << std::dec << c.probe.x << ","
            << c.probe.y;
    }
    Canvas cv(4, 4);
    RECT r{0, 0, 4, 4};
    EXPECT_FALSE(DrawFrameControl(cv.dc, &r, 99, 0));
}

TEST(Icons, ResourceIconsDrawThroughTheirMaskAndReportTheirParts) {
    HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_SQUARE));
    ASSERT_NE(icon, nullptr);
    Canvas c(32, 32);
    c.fill(RGB(0, 255, 0));
    ASSERT_TRUE(DrawIcon(c.dc, 0, 0, icon));
    EXPECT_EQ(GetPixel(c.dc, 2, 2), RGB(0, 255, 0));    // transparent
    EXPECT_EQ(GetPixel(c.dc, 16, 16), RGB(255, 0, 0));  // the red square
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    EXPECT_TRUE(info.fIcon);
    BITMAP bm{};
    GetObjectA(info.hbmMask, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 32);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    HICON made = CreateIconIndirect(&info);
    ASSERT_NE(made, nullptr);
    c.fill(RGB(0, 0, 255));
    ASSERT_TRUE(DrawIconEx(c.dc, 0, 0, made, 16, 16, 0, nullptr, DI_NORMAL));  // half size
    EXPECT_EQ(GetPixel(c.dc, 8, 8), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(c.dc, 1, 1), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(c.dc, 20, 20), RGB(0, 0, 255));
    EXPECT_TRUE(DestroyIcon(made));
    EXPECT_FALSE(DestroyIcon(made));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_CURSOR_HANDLE));
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    // Loaded icons are shared: the same handle each time, and destroying it leaves it usable.
    EXPECT_EQ(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_SQUARE)), icon);
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_TRUE(GetIconInfo(icon, &info));
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    EXPECT_NE(LoadIconA(nullptr, IDI_EXCLAMATION), nullptr);
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(5)), nullptr);
    // Icons loaded without LR_SHARED are the caller's, one handle each, though their image is
    // decoded once: destroying one leaves the next drawable, and the shared one too.
    HICON a = static_cast<HICON>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_SQUARE), IMAGE_ICON, 32, 32, 0));
    HICON b = static_cast<HICON>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_SQUARE), IMAGE_ICON, 32, 32, 0));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_NE(a, icon);
    EXPECT_TRUE(DestroyIcon(a));
    EXPECT_FALSE(DestroyIcon(a));
    for (HICON drawn : {b, icon}) {
        c.fill(RGB(0, 255, 0));
        ASSERT_TRUE(DrawIcon(c.dc, 0, 0, drawn));
        EXPECT_EQ(GetPixel(c.dc, 2, 2), RGB(0, 255, 0));
        EXPECT_EQ(GetPixel(c.dc, 16, 16), RGB(255, 0, 0));
    }
    EXPECT_TRUE(DestroyIcon(b));
}

TEST(Icons, CursorsAndPicturesFromResourcesAndFiles) {
    HCURSOR cursor = static_cast<HCURSOR>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDC_POINTER), IMAGE_CURSOR, 0, 0, 0));
    ASSERT_NE(cursor, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 3u);
    EXPECT_EQ(info.yHotspot, 5u);
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    HCURSOR fromFile = static_cast<HCURSOR>(
        LoadImageA(nullptr, INKW_GDI_TEST_RES "/pointer.cur", IMAGE_CURSOR, 0, 0, LR_LOADFROMFILE));
    ASSERT_NE(fromFile, nullptr);
    ASSERT_TRUE(GetIconInfo(fromFile, &info));
    EXPECT_EQ(info.yHotspot, 5u);
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);

    // A bitmap file as a DIB section keeps its depth and its pixels.
    HBITMAP b = static_cast<HBITMAP>(LoadImageA(nullptr, INKW_GDI_TEST_RES "/grid24.bmp", IMAGE_BITMAP, 0, 0,
                                                LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    ASSERT_NE(b, nullptr);
    DIBSECTION ds{};
    ASSERT_EQ(GetObjectA(b, sizeof ds, &ds), int(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmBitsPixel, 24);
    EXPECT_EQ(ds.dsBm.bmWidth, 5);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, b);
    EXPECT_EQ(GetPixel(dc, 4, 2), RGB(200, 160, 95));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(b);
    SetLastError(0);
    EXPECT_EQ(LoadImageA(nullptr, INKW_GDI_TEST_RES "/missing.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE),
              nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

// An icon asked for at a size its file or resource has no image of is the nearest image stretched:
// square.ico holds one 32 x 32 image, a red square over 8..23 on a see-through ground.
TEST(Icons, AreStretchedToTheSizeAskedFor) {
    const std::string file = INKW_GDI_TEST_RES "/square.ico";
    HINSTANCE self = GetModuleHandleA(nullptr);
    auto fromFile = [&](int cx, int cy, UINT flags) {
        return static_cast<HICON>(
            LoadImageA(nullptr, file.c_str(), IMAGE_ICON, cx, cy, flags | LR_LOADFROMFILE));
    };
    auto fromResource = [&](int cx, int cy, UINT flags) {
        return static_cast<HICON>(LoadImageA(self, MAKEINTRESOURCEA(IDI_SQUARE), IMAGE_ICON, cx, cy, flags));
    };
    auto extracted = [&](bool small) {
        HICON large = nullptr, little = nullptr;
        EXPECT_EQ(ExtractIconExA(file.c_str(), 0, &large, &little, 1), 2u);
        DestroyIcon(small ? large : little);
        return small ? little : large;
    };
    struct Case {
        const char* what;
        std::function<HICON()> load;
        int width, height;
    } cases[] = {
        {"file 16", [&] { return fromFile(16, 16, 0); }, 16, 16},
        {"file 48", [&] { return fromFile(48, 48, 0); }, 48, 48},
        {"file 16x48", [&] { return fromFile(16, 48, 0); }, 16, 48},
        {"file own size", [&] { return fromFile(0, 0, 0); }, 32, 32},
        {"file default size", [&] { return fromFile(0, 0, LR_DEFAULTSIZE); }, 32, 32},
        {"file width only", [&] { return fromFile(48, 0, 0); }, 48, 32},
        {"resource 16", [&] { return fromResource(16, 16, 0); }, 16, 16},
        {"resource 48 shared", [&] { return fromResource(48, 48, LR_SHARED); }, 48, 48},
        {"extracted large", [&] { return extracted(false); }, 32, 32},
        {"extracted small", [&] { return extracted(true); }, GetSystemMetrics(SM_CXSMICON),
         GetSystemMetrics(SM_CYSMICON)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HICON icon = c.load();
        ASSERT_NE(icon, nullptr) << GetLastError();
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        EXPECT_EQ(info.xHotspot, DWORD(c.width / 2));
        EXPECT_EQ(info.yHotspot, DWORD(c.height / 2));
        BITMAP mask{}, color{};
        ASSERT_TRUE(GetObjectA(info.hbmMask, sizeof mask, &mask));
        ASSERT_TRUE(GetObjectA(info.hbmColor, sizeof color, &color));
        EXPECT_EQ(std::pair(mask.bmWidth, mask.bmHeight), std::pair(LONG(c.width), LONG(c.height)));
        EXPECT_EQ(std::pair(color.bmWidth, color.bmHeight), std::pair(LONG(c.width), LONG(c.height)));
        DeleteObject(info.hbmMask);
        DeleteObject(info.hbmColor);
        // Drawn at its own size, the square covers the middle half both ways and the ground
        // shows through around it: colour and mask were stretched alike.
        Canvas cv(64, 64);
        cv.fill(RGB(0, 255, 0));
        ASSERT_TRUE(DrawIconEx(cv.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
        const int x0 = c.width / 4, x1 = c.width * 3 / 4, y0 = c.height / 4, y1 = c.height * 3 / 4;
        for (auto [x, y] : {std::pair{x0, y0}, {x1 - 1, y1 - 1}, {c.width / 2, c.height / 2}})
            EXPECT_EQ(GetPixel(cv.dc, x, y), RGB(255, 0, 0)) << x << "," << y;
        for (auto [x, y] : {std::pair{x0 - 1, y0}, {x0, y0 - 1}, {x1, y1 - 1}, {x1 - 1, y1}, {0, 0}})
            EXPECT_EQ(GetPixel(cv.dc, x, y), RGB(0, 255, 0)) << x << "," << y;
        EXPECT_EQ(GetPixel(cv.dc, c.width, c.height / 2), RGB(0, 255, 0));  // nothing drawn past it
        DestroyIcon(icon);
    }
    // Loaded shared at one size, the same icon at another is another icon.
    EXPECT_NE(fromResource(48, 48, LR_SHARED), fromResource(16, 16, LR_SHARED));
    EXPECT_EQ(fromResource(48, 48, LR_SHARED), fromResource(48, 48, LR_SHARED));
}

// A stretched cursor keeps its hot spot on the same place of the picture; a monochrome one keeps
// its mask of both halves, each stretched.
TEST(Icons, StretchedCursorsMoveTheirHotSpotAndKeepBothMaskHalves) {
    struct Case {
        const char* file;
        int own, asked;
        DWORD hotX, hotY;  // at the size asked for
        bool monochrome;
    } cases[] = {
        {"/pointer.cur", 16, 32, 6, 10, false},
        {"/pointer.cur", 16, 8, 1, 2, false},
        {"/mono.cur", 32, 16, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(c.asked));
        HCURSOR cursor =
            static_cast<HCURSOR>(LoadImageA(nullptr, (std::string(INKW_GDI_TEST_RES) + c.file).c_str(),
                                            IMAGE_CURSOR, c.asked, c.asked, LR_LOADFROMFILE));
        ASSERT_NE(cursor, nullptr) << GetLastError();
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(cursor, &info));
        EXPECT_FALSE(info.fIcon);
        EXPECT_EQ(info.xHotspot, c.hotX);
        EXPECT_EQ(info.yHotspot, c.hotY);
        BITMAP mask{};
        ASSERT_TRUE(GetObjectA(info.hbmMask, sizeof mask, &mask));
        EXPECT_EQ(mask.bmWidth, c.asked);
        EXPECT_EQ(mask.bmHeight, c.monochrome ? 2 * c.asked : c.asked);
        EXPECT_EQ(info.hbmColor == nullptr, c.monochrome);
        if (c.monochrome) {
            // The 32 x 32 picture's square at (8, 8), white on its left half, is now at (4, 4).
            Canvas cv(16, 16);
            cv.fill(RGB(128, 128, 128));
            ASSERT_TRUE(DrawIconEx(cv.dc, 0, 0, cursor, 0, 0, 0, nullptr, DI_NORMAL));
            EXPECT_EQ(GetPixel(cv.dc, 5, 5), RGB(255, 255, 255));
            EXPECT_EQ(GetPixel(cv.dc, 10, 10), RGB(0, 0, 0));
            EXPECT_EQ(GetPixel(cv.dc, 2, 2), RGB(128, 128, 128));
        }
        DeleteObject(info.hbmMask);
        if (info.hbmColor) DeleteObject(info.hbmColor);
        DestroyIcon(cursor);
    }
}

}  // namespace
