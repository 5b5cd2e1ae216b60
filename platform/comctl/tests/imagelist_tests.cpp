// Image lists: adding strips of pictures with and without masks, drawing them opaquely, through
// the mask and as the mask, overlays, merging, icons, and the edges of every index argument.
#include <commctrl.h>
#include <gtest/gtest.h>
#include <inkw_test/canvas.h>
#include <inkw_test/fresh_machine.h>
#include <windows.h>

#include <cstdint>
#include <vector>

namespace {

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kMagenta = 0xFF00FF,
                   kWhite = 0xFFFFFF;

// A canvas filled with one colour.
struct Canvas : inkw_test::Canvas {
    Canvas(int w, int h, uint32_t fill) : inkw_test::Canvas(w, h) {
        inkw_test::Canvas::fill(RGB((fill >> 16) & 0xFF, (fill >> 8) & 0xFF, fill & 0xFF));
    }
};

// A bitmap of n pictures of size cx x cy side by side: picture k is filled with colours[k] and has
// a key-coloured top-left pixel.
HBITMAP strip(int cx, int cy, const std::vector<uint32_t>& colours, uint32_t key = kMagenta) {
    int n = int(colours.size());
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = cx * n;
    bi.bmiHeader.biHeight = -cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bm = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* px = static_cast<uint32_t*>(bits);
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx * n; ++x)
            px[y * cx * n + x] = (x % cx == 0 && y == 0) ? key : colours[size_t(x / cx)];
    return bm;
}

class ImageListTest : public inkw_test::FreshMachine {};

TEST_F(ImageListTest, CreateRefusesBadSizesAndCountsWhatIsAdded) {
    EXPECT_EQ(ImageList_Create(0, 16, ILC_COLOR24, 1, 1), nullptr);
    EXPECT_EQ(ImageList_Create(16, -1, ILC_COLOR24, 1, 1), nullptr);
    EXPECT_EQ(ImageList_GetImageCount(nullptr), 0);

    HIMAGELIST il = ImageList_Create(4, 3, ILC_COLOR24 | ILC_MASK, 1, 1);
    ASSERT_NE(il, nullptr);
    int cx = 0, cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(il, &cx, &cy));
    EXPECT_EQ(cx, 4);
    EXPECT_EQ(cy, 3);
    HBITMAP three = strip(4, 3, {kRed, kGreen, kBlue});
    EXPECT_EQ(ImageList_Add(il, three, nullptr), 0);
    // The list grows past its initial size as pictures arrive.
    EXPECT_EQ(ImageList_Add(il, three, nullptr), 3);
    EXPECT_EQ(ImageList_GetImageCount(il), 6);
    EXPECT_EQ(ImageList_Add(il, nullptr, nullptr), -1);
    EXPECT_EQ(ImageList_Add(nullptr, three, nullptr), -1);
    // A bitmap narrower than one picture adds nothing.
    HBITMAP narrow = strip(2, 3, {kRed});
    EXPECT_EQ(ImageList_Add(il, narrow, nullptr), -1);
    EXPECT_EQ(ImageList_GetImageCount(il), 6);
    DeleteObject(three);
    DeleteObject(narrow);
    EXPECT_TRUE(ImageList_Destroy(il));
    EXPECT_FALSE(ImageList_Destroy(nullptr));
}

TEST_F(ImageListTest, DrawingStylesOfAMaskedPicture) {
    HIMAGELIST il = ImageList_Create(4, 3, ILC_COLOR24 | ILC_MASK, 2, 2);
    HBITMAP bm = strip(4, 3, {kRed, kGreen});
    ASSERT_EQ(ImageList_AddMasked(il, bm, RGB(255, 0, 255)), 0);

    struct Case {
        const char* what;
        COLORREF listBk;
        UINT style;
        uint32_t keyPixel, bodyPixel;
    };
    const Case cases[] = {
        {"transparent shows the background through the key", CLR_NONE, ILD_TRANSPARENT, kWhite, kGreen},
        {"normal without a background colour is transparent", CLR_NONE, ILD_NORMAL, kWhite, kGreen},
        {"normal with a background colour fills the key", RGB(0, 0, 255), ILD_NORMAL, kBlue, kGreen},
        {"transparent ignores the background colour", RGB(0, 0, 255), ILD_TRANSPARENT, kWhite, kGreen},
        {"the mask is black on the picture, white outside", CLR_NONE, ILD_MASK, kWhite, 0x000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImageList_SetBkColor(il, c.listBk);
        Canvas canvas(8, 8, kWhite);
        ASSERT_TRUE(ImageList_Draw(il, 1, canvas.dc, 2, 2, c.style));
        EXPECT_EQ(canvas.at(2, 2), c.keyPixel);
        EXPECT_EQ(canvas.at(3, 3), c.bodyPixel);
        EXPECT_EQ(canvas.at(6, 2), kWhite);  // nothing drawn beside the picture
    }
    Canvas canvas(8, 8, kWhite);
    EXPECT_FALSE(ImageList_Draw(il, 2, canvas.dc, 0, 0, ILD_NORMAL));
    EXPECT_FALSE(ImageList_Draw(il, -1, canvas.dc, 0, 0, ILD_NORMAL));
    EXPECT_FALSE(ImageList_Draw(il, 0, nullptr, 0, 0, ILD_NORMAL));
    // DrawEx draws only the part asked for.
    ASSERT_TRUE(ImageList_DrawEx(il, 0, canvas.dc, 0, 0, 2, 2, CLR_NONE, CLR_DEFAULT, ILD_NORMAL));
    EXPECT_EQ(canvas.at(1, 1), kRed);
    EXPECT_EQ(canvas.at(2, 1), kWhite);
    DeleteObject(bm);
    ImageList_Destroy(il);
}

TEST_F(ImageListTest, UnmaskedListsDrawEveryPixel) {
    HIMAGELIST il = ImageList_Create(4, 3, ILC_COLOR24, 1, 1);
    HBITMAP bm = strip(4, 3, {kRed});
    ASSERT_EQ(ImageList_AddMasked(il, bm, RGB(255, 0, 255)), 0);
    Canvas canvas(4, 3, kWhite);
    ASSERT_TRUE(ImageList_Draw(il, 0, canvas.dc, 0, 0, ILD_TRANSPARENT));
    EXPECT_EQ(canvas.at(0, 0), kMagenta);
    EXPECT_EQ(canvas.at(1, 1), kRed);
    DeleteObject(bm);
    ImageList_Destroy(il);
}

TEST_F(ImageListTest, ExplicitMaskAndReplace) {
    HIMAGELIST il = ImageList_Create(2, 2, ILC_COLOR24 | ILC_MASK, 1, 1);
    HBITMAP pic = strip(2, 2, {kRed}, kRed);
    // White in the mask is outside the picture: the right column here.
    HBITMAP mask = CreateBitmap(2, 2, 1, 1, nullptr);
    const BYTE rows[4] = {0x40, 0, 0x40, 0};
    SetBitmapBits(mask, sizeof rows, rows);
    ASSERT_EQ(ImageList_Add(il, pic, mask), 0);
    Canvas canvas(2, 2, kWhite);
    ImageList_Draw(il, 0, canvas.dc, 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(canvas.at(0, 1), kRed);
    EXPECT_EQ(canvas.at(1, 1), kWhite);

    HBITMAP blue = strip(2, 2, {kBlue}, kBlue);
    EXPECT_FALSE(ImageList_Replace(il, 1, blue, nullptr));
    EXPECT_FALSE(ImageList_Replace(il, -1, blue, nullptr));
    ASSERT_TRUE(ImageList_Replace(il, 0, blue, nullptr));
    Canvas after(2, 2, kWhite);
    ImageList_Draw(il, 0, after.dc, 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(after.at(1, 1), kBlue);  // no mask given: the whole picture shows
    EXPECT_EQ(ImageList_GetImageCount(il), 1);
    DeleteObject(pic);
    DeleteObject(mask);
    DeleteObject(blue);
    ImageList_Destroy(il);
}

TEST_F(ImageListTest, IconsGoInAndComeOut) {
    HIMAGELIST il = ImageList_Create(4, 3, ILC_COLOR24 | ILC_MASK, 1, 1);
    HBITMAP bm = strip(4, 3, {kGreen});
    ImageList_AddMasked(il, bm, RGB(255, 0, 255));
    HICON icon = ImageList_GetIcon(il, 0, ILD_NORMAL);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(ImageList_GetIcon(il, 1, ILD_NORMAL), nullptr);

    // -1 appends; an index equal to the count is refused.
    EXPECT_EQ(ImageList_ReplaceIcon(il, -1, icon), 1);
    EXPECT_EQ(ImageList_AddIcon(il, icon), 2);
    EXPECT_EQ(ImageList_ReplaceIcon(il, 3, icon), -1);
    EXPECT_EQ(ImageList_ReplaceIcon(il, 0, nullptr), -1);
    EXPECT_EQ(ImageList_ReplaceIcon(il, 0, icon), 0);
    EXPECT_EQ(ImageList_GetImageCount(il), 3);
    // The icon kept its mask on the way round.
    Canvas canvas(4, 3, kWhite);
    ImageList_Draw(il, 2, canvas.dc, 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(canvas.at(0, 0), kWhite);
    EXPECT_EQ(canvas.at(2, 2), kGreen);
    DestroyIcon(icon);
    DeleteObject(bm);
    ImageList_Destroy(il);
}

TEST_F(ImageListTest, SetImageCountMakesClearPlacesThatCopyFillsWithinTheList) {
    HIMAGELIST il = ImageList_Create(4, 3, ILC_COLOR24 | ILC_MASK, 1, 1);
    HBITMAP bm = strip(4, 3, {kRed, kGreen});
    ASSERT_EQ(ImageList_AddMasked(il, bm, RGB(255, 0, 255)), 0);
    ASSERT_TRUE(ImageList_SetImageCount(il, 4));
    EXPECT_EQ(ImageList_GetImageCount(il), 4);
    auto drawn = [&](int i) {
        Canvas canvas(4, 3, kWhite);
        ImageList_Draw(il, i, canvas.dc, 0, 0, ILD_TRANSPARENT);
        return canvas.at(2, 2);
    };
    EXPECT_EQ(drawn(0), kRed);
    EXPECT_EQ(drawn(1), kGreen);
    EXPECT_EQ(drawn(2), kWhite) << "a new place shows nothing";

    EXPECT_TRUE(ImageList_Copy(il, 3, il, 0, ILCF_MOVE));
    EXPECT_EQ(drawn(3), kRed);
    EXPECT_EQ(drawn(0), kRed) << "the source stays";
    EXPECT_TRUE(ImageList_Copy(il, 0, il, 1, ILCF_SWAP));
    EXPECT_EQ(drawn(0), kGreen);
    EXPECT_EQ(drawn(1), kRed);

    HIMAGELIST other = ImageList_Create(4, 3, ILC_COLOR24 | ILC_MASK, 1, 1);
    ImageList_SetImageCount(other, 1);
    EXPECT_FALSE(ImageList_Copy(other, 0, il, 0, ILCF_MOVE)) << "only within one list";
    EXPECT_FALSE(ImageList_Copy(il, 4, il, 0, ILCF_MOVE));
    EXPECT_FALSE(ImageList_Copy(il, 0, il, -1, ILCF_MOVE));
    EXPECT_FALSE(ImageList_Copy(il, 0, il, 1, 7));

    ASSERT_TRUE(ImageList_SetImageCount(il, 1));
    EXPECT_EQ(ImageList_GetImageCount(il), 1);
    EXPECT_EQ(drawn(0), kGreen);
    EXPECT_FALSE(ImageList_SetImageCount(nullptr, 1));
    DeleteObject(bm);
    ImageList_Destroy(other);
    ImageList_Destroy(il);
}

TEST_F(ImageListTest, RemoveAndImageInfo) {
    HIMAGELIST il = ImageList_Create(4, 3, ILC_COLOR24 | ILC_MASK, 4, 4);
    HBITMAP bm = strip(4, 3, {kRed, kGreen, kBlue});
    ImageList_AddMasked(il, bm, RGB(255, 0, 255));
    IMAGEINFO info{};
    ASSERT_TRUE(ImageList_GetImageInfo(il, 2, &info));
    EXPECT_EQ(info.rcImage.left, 8);
    EXPECT_EQ(info.rcImage.right, 12);
    EXPECT_EQ(info.rcImage.bottom, 3);
    EXPECT_EQ(GetObjectType(info.hbmImage), DWORD(OBJ_BITMAP));
    EXPECT_EQ(GetObjectType(info.hbmMask), DWORD(OBJ_BITMAP));
    EXPECT_FALSE(ImageList_GetImageInfo(il, 3, &info));
    EXPECT_FALSE(ImageList_GetImageInfo(il, 0, nullptr));

    EXPECT_FALSE(ImageList_Remove(il, 3));
    ASSERT_TRUE(ImageList_Remove(il, 0));
    EXPECT_EQ(ImageList_GetImageCount(il), 2);
    Canvas canvas(4, 3, kWhite);
    ImageList_Draw(il, 0, canvas.dc, 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(canvas.at(1, 1), kGreen);  // the others moved down
    ASSERT_TRUE(ImageList_RemoveAll(il));
    EXPECT_EQ(ImageList_GetImageCount(il), 0);
    DeleteObject(bm);
    ImageList_Destroy(il);
}

TEST_F(ImageListTest, OverlaysAndMerge) {
    HIMAGELIST il = ImageList_Create(4, 4, ILC_COLOR24 | ILC_MASK, 2, 2);
    // Picture 0: red all over; picture 1: a blue square in the bottom-right quarter.
    HBITMAP red = strip(4, 4, {kRed}, kRed);
    ImageList_Add(il, red, nullptr);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, -4, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP corner = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* px = static_cast<uint32_t*>(bits);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) px[y * 4 + x] = (x >= 2 && y >= 2) ? kBlue : kMagenta;
    ASSERT_EQ(ImageList_AddMasked(il, corner, RGB(255, 0, 255)), 1);

    EXPECT_FALSE(ImageList_SetOverlayImage(il, 1, 0));
    EXPECT_FALSE(ImageList_SetOverlayImage(il, 2, 1));
    ASSERT_TRUE(ImageList_SetOverlayImage(il, 1, 1));
    Canvas canvas(4, 4, kWhite);
    ImageList_Draw(il, 0, canvas.dc, 0, 0, ILD_TRANSPARENT | INDEXTOOVERLAYMASK(1));
    EXPECT_EQ(canvas.at(0, 0), kRed);
    EXPECT_EQ(canvas.at(3, 3), kBlue);

    // The merged list holds one picture: the second drawn over the first at its offset, as wide
    // as both together.
    HIMAGELIST merged = ImageList_Merge(il, 0, il, 1, 2, 0);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(merged), 1);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(merged, &cx, &cy);
    EXPECT_EQ(cx, 6);
    EXPECT_EQ(cy, 4);
    Canvas out(6, 4, kWhite);
    ImageList_Draw(merged, 0, out.dc, 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(out.at(0, 0), kRed);
    EXPECT_EQ(out.at(5, 3), kBlue);
    EXPECT_EQ(out.at(5, 0), kWhite);  // neither picture covers it
    EXPECT_EQ(ImageList_Merge(il, 0, il, 2, 0, 0), nullptr);
    ImageList_Destroy(merged);
    DeleteObject(red);
    DeleteObject(corner);
    ImageList_Destroy(il);
}

}  // namespace
