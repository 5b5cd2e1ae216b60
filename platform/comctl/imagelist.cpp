// Image lists. The pictures are kept as pixels of the list's size with a mask; drawing goes
// through the device context's own bitmaps (a colour copy and a monochrome mask), so the display
// list shows each picture where it was put down and how.
#include "imagelist.h"
#include <base/barrier.h>

#include <algorithm>
#include <array>

namespace inkw::comctl {
struct ImageListData {
    int cx = 0, cy = 0;
    UINT flags = 0;
    int grow = 4;
    int capacity = 0;
    COLORREF bk = CLR_NONE;
    struct Image {
        std::vector<uint32_t> pixels;  // 0x00RRGGBB, cx * cy, top-down
        std::vector<bool> mask;        // true where the picture is transparent
    };
    std::vector<Image> images;
    std::array<int, 16> overlays{};  // overlay number (1..15) to image index, -1 when unset
    // The bitmaps GetImageInfo hands out, rebuilt when the pictures change.
    HBITMAP infoImage = nullptr, infoMask = nullptr;
    bool infoStale = true;
    bool masked() const { return (flags & ILC_MASK) != 0; }
};

namespace {
ImageListData* from(HIMAGELIST h) { return reinterpret_cast<ImageListData*>(h); }
}  // namespace
}  // namespace inkw::comctl

namespace inkw::comctl {
namespace {

bool validList(ImageListData* himl) { return himl != nullptr && himl->cx > 0; }

BITMAPINFO topDown32(int w, int h) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    return bi;
}

// A 32-bit DIB section holding the given pixels.
HBITMAP makeColour(int w, int h, const std::vector<uint32_t>& pixels) {
    BITMAPINFO bi = topDown32(w, h);
    void* bits = nullptr;
    HBITMAP hbm = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (hbm && bits) std::copy(pixels.begin(), pixels.end(), static_cast<uint32_t*>(bits));
    return hbm;
}

// A monochrome bitmap: white (1) where the mask is set.
HBITMAP makeMono(int w, int h, const std::vector<bool>& mask) {
    HBITMAP hbm = CreateBitmap(w, h, 1, 1, nullptr);
    if (!hbm) return nullptr;
    int stride = ((w + 15) / 16) * 2;
    std::vector<BYTE> bits(size_t(stride) * size_t(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (mask[size_t(y) * size_t(w) + size_t(x)])
                bits[size_t(y * stride + x / 8)] |= BYTE(0x80 >> (x % 8));
    SetBitmapBits(hbm, DWORD(bits.size()), bits.data());
    return hbm;
}

void ensureRoom(ImageListData* himl, size_t more) {
    while (size_t(himl->capacity) < himl->images.size() + more) himl->capacity += std::max(1, himl->grow);
}

// Splits pixels of width n * cx into images.
std::vector<ImageListData::Image> cut(ImageListData* himl, int width, int height,
                                      const std::vector<uint32_t>& pixels, const std::vector<bool>* mask) {
    std::vector<ImageListData::Image> out;
    int n = width / himl->cx;
    for (int i = 0; i < n; ++i) {
        ImageListData::Image img;
        img.pixels.assign(size_t(himl->cx) * size_t(himl->cy), 0);
        img.mask.assign(img.pixels.size(), false);
        for (int y = 0; y < himl->cy && y < height; ++y)
            for (int x = 0; x < himl->cx; ++x) {
                size_t from = size_t(y) * size_t(width) + size_t(i * himl->cx + x);
                size_t to = size_t(y) * size_t(himl->cx) + size_t(x);
                img.pixels[to] = pixels[from];
                if (himl->masked() && mask) img.mask[to] = (*mask)[from];
            }
        out.push_back(std::move(img));
    }
    return out;
}

bool readMask(HBITMAP hbm, int& w, int& h, std::vector<bool>& mask) {
    std::vector<uint32_t> px;
    if (!readBitmap(hbm, w, h, px)) return false;
    mask.resize(px.size());
    for (size_t i = 0; i < px.size(); ++i) mask[i] = (px[i] & 0xFFFFFF) != 0;
    return true;
}

uint32_t fromColorRef(COLORREF c) {
    return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

enum class Blit { Opaque, ThroughMask, MaskOnly };

// Puts one picture down at x, y with its top-left part of size w, h.
void putImage(const ImageListData::Image& img, int cx, int cy, HDC dst, int x, int y, int w, int h, Blit how,
              COLORREF fill) {
    HDC mem = CreateCompatibleDC(dst);
    if (!mem) return;
    if (how == Blit::MaskOnly) {
        HBITMAP mono = makeMono(cx, cy, img.mask);
        HGDIOBJ old = SelectObject(mem, mono);
        COLORREF bk = SetBkColor(dst, RGB(255, 255, 255)), fg = SetTextColor(dst, RGB(0, 0, 0));
        BitBlt(dst, x, y, w, h, mem, 0, 0, SRCCOPY);
        SetBkColor(dst, bk);
        SetTextColor(dst, fg);
        SelectObject(mem, old);
        DeleteObject(mono);
    } else if (how == Blit::Opaque) {
        std::vector<uint32_t> px = img.pixels;
        if (fill != CLR_NONE)
            for (size_t i = 0; i < px.size(); ++i)
                if (img.mask[i]) px[i] = fromColorRef(fill);
        HBITMAP colour = makeColour(cx, cy, px);
        HGDIOBJ old = SelectObject(mem, colour);
        BitBlt(dst, x, y, w, h, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        DeleteObject(colour);
    } else {
        // The classic two steps: the mask cuts a hole (AND), the picture, black outside itself,
        // fills it (OR).
        std::vector<uint32_t> px = img.pixels;
        for (size_t i = 0; i < px.size(); ++i)
            if (img.mask[i]) px[i] = 0;
        HBITMAP mono = makeMono(cx, cy, img.mask);
        HBITMAP colour = makeColour(cx, cy, px);
        HGDIOBJ old = SelectObject(mem, mono);
        COLORREF bk = SetBkColor(dst, RGB(255, 255, 255)), fg = SetTextColor(dst, RGB(0, 0, 0));
        BitBlt(dst, x, y, w, h, mem, 0, 0, SRCAND);
        SetBkColor(dst, bk);
        SetTextColor(dst, fg);
        SelectObject(mem, colour);
        BitBlt(dst, x, y, w, h, mem, 0, 0, SRCPAINT);
        SelectObject(mem, old);
        DeleteObject(mono);
        DeleteObject(colour);
    }
    DeleteDC(mem);
}

}  // namespace

bool readBitmap(HBITMAP hbm, int& width, int& height, std::vector<uint32_t>& pixels) {
    BITMAP bm{};
    if (!hbm || GetObjectType(hbm) != OBJ_BITMAP || !GetObjectA(hbm, sizeof bm, &bm)) return false;
    width = bm.bmWidth;
    height = bm.bmHeight;
    pixels.assign(size_t(width) * size_t(height), 0);
    BITMAPINFO bi = topDown32(width, height);
    HDC dc = CreateCompatibleDC(nullptr);
    int got = GetDIBits(dc, hbm, 0, UINT(height), pixels.data(), &bi, DIB_RGB_COLORS);
    DeleteDC(dc);
    for (uint32_t& p : pixels) p &= 0xFFFFFF;
    return got == height;
}

int imageListAddPixels(HIMAGELIST h_himl, int width, const std::vector<uint32_t>& pixels,
                       const std::vector<bool>* mask) {
    ImageListData* himl = from(h_himl);
    if (!validList(himl) || width < himl->cx) return -1;
    int height = int(pixels.size() / size_t(width));
    auto images = cut(himl, width, height, pixels, mask);
    ensureRoom(himl, images.size());
    int first = int(himl->images.size());
    for (auto& img : images) himl->images.push_back(std::move(img));
    himl->infoStale = true;
    return first;
}

bool imageListMask(HIMAGELIST h_himl, int i, std::vector<bool>& mask) {
    ImageListData* himl = from(h_himl);
    if (!validList(himl) || i < 0 || i >= int(himl->images.size())) return false;
    mask = himl->images[size_t(i)].mask;
    if (!himl->masked()) std::fill(mask.begin(), mask.end(), false);
    return true;
}

void drawThroughMask(HDC dc, int x, int y, int w, int h, const std::vector<uint32_t>& pixels,
                     const std::vector<bool>& mask) {
    ImageListData::Image img{pixels, mask};
    putImage(img, w, h, dc, x, y, w, h, Blit::ThroughMask, CLR_NONE);
}

}  // namespace inkw::comctl

using namespace inkw::comctl;

extern "C" HIMAGELIST WINAPI ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow) {
    return inkw::barrier::lastError("ImageList_Create", HIMAGELIST(nullptr), [&]() -> HIMAGELIST {
        if (cx <= 0 || cy <= 0 || cInitial < 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        auto* himl = new ImageListData;
        himl->cx = cx;
        himl->cy = cy;
        himl->flags = flags;
        himl->capacity = cInitial;
        // A list grows by at least four pictures at a time.
        himl->grow = std::max(cGrow, 4);
        himl->overlays.fill(-1);
        return reinterpret_cast<HIMAGELIST>(himl);
    });
}

extern "C" BOOL WINAPI ImageList_Destroy(HIMAGELIST h_himl) {
    return inkw::barrier::lastError("ImageList_Destroy", BOOL(FALSE), [&]() -> BOOL {
        ImageListData* himl = from(h_himl);
        if (!validList(himl)) return FALSE;
        if (himl->infoImage) DeleteObject(himl->infoImage);
        if (himl->infoMask) DeleteObject(himl->infoMask);
        himl->cx = 0;
        delete himl;
        return TRUE;
    });
}

extern "C" int WINAPI ImageList_GetImageCount(HIMAGELIST h_himl) try {
    ImageListData* himl = from(h_himl);
    return validList(himl) ? int(himl->images.size()) : 0;
} catch (...) {
    return inkw::barrier::caughtLastError("ImageList_GetImageCount", int(0));
}

extern "C" BOOL WINAPI ImageList_GetIconSize(HIMAGELIST h_himl, int* cx, int* cy) try {
    ImageListData* himl = from(h_himl);
    if (!validList(himl) || !cx || !cy) return FALSE;
    *cx = himl->cx;
    *cy = himl->cy;
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("ImageList_GetIconSize", BOOL(FALSE));
}

extern "C" COLORREF WINAPI ImageList_SetBkColor(HIMAGELIST h_himl, COLORREF clrBk) try {
    ImageListData* himl = from(h_himl);
    if (!validList(himl)) return CLR_NONE;
    COLORREF old = himl->bk;
    himl->bk = clrBk;
    return old;
} catch (...) {
    return inkw::barrier::caughtLastError("ImageList_SetBkColor", COLORREF(CLR_NONE));
}

extern "C" COLORREF WINAPI ImageList_GetBkColor(HIMAGELIST h_himl) try {
    ImageListData* himl = from(h_himl);
    return validList(himl) ? himl->bk : CLR_NONE;
} catch (...) {
    return inkw::barrier::caughtLastError("ImageList_GetBkColor", COLORREF(CLR_NONE));
}

extern "C" int WINAPI ImageList_Add(HIMAGELIST h_himl, HBITMAP hbmImage, HBITMAP hbmMask) {
    return inkw::barrier::lastError("ImageList_Add", int(-1), [&]() -> int {
        ImageListData* himl = from(h_himl);
        if (!validList(himl)) return -1;
        int w, h;
        std::vector<uint32_t> px;
        if (!readBitmap(hbmImage, w, h, px)) return -1;
        std::vector<bool> mask;
        int mw = 0, mh = 0;
        bool haveMask = hbmMask && readMask(hbmMask, mw, mh, mask) && mw >= w && mh >= h;
        if (haveMask && mw != w) {
            std::vector<bool> fitted(size_t(w) * size_t(h));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) fitted[size_t(y * w + x)] = mask[size_t(y * mw + x)];
            mask.swap(fitted);
        }
        return imageListAddPixels(h_himl, w, px, haveMask ? &mask : nullptr);
    });
}

extern "C" int WINAPI ImageList_AddMasked(HIMAGELIST h_himl, HBITMAP hbmImage, COLORREF crMask) {
    return inkw::barrier::lastError("ImageList_AddMasked", int(-1), [&]() -> int {
        ImageListData* himl = from(h_himl);
        if (!validList(himl)) return -1;
        int w, h;
        std::vector<uint32_t> px;
        if (!readBitmap(hbmImage, w, h, px)) return -1;
        // CLR_DEFAULT takes the colour of the top-left pixel as the key.
        uint32_t key = crMask == CLR_DEFAULT ? (px.empty() ? 0 : px[0]) : fromColorRef(crMask);
        std::vector<bool> mask(px.size());
        for (size_t i = 0; i < px.size(); ++i) {
            mask[i] = px[i] == key;
            if (mask[i] && himl->masked()) px[i] = 0;
        }
        return imageListAddPixels(h_himl, w, px, &mask);
    });
}

extern "C" BOOL WINAPI ImageList_Replace(HIMAGELIST h_himl, int i, HBITMAP hbmImage, HBITMAP hbmMask) {
    return inkw::barrier::lastError("ImageList_Replace", BOOL(FALSE), [&]() -> BOOL {
        ImageListData* himl = from(h_himl);
        if (!validList(himl) || i < 0 || i >= int(himl->images.size())) return FALSE;
        int w, h;
        std::vector<uint32_t> px;
        if (!readBitmap(hbmImage, w, h, px) || w < himl->cx) return FALSE;
        std::vector<bool> mask;
        int mw = 0, mh = 0;
        bool haveMask = hbmMask && readMask(hbmMask, mw, mh, mask) && mw == w && mh == h;
        auto images = cut(himl, w, h, px, haveMask ? &mask : nullptr);
        himl->images[size_t(i)] = std::move(images.front());
        himl->infoStale = true;
        return TRUE;
    });
}

extern "C" int WINAPI ImageList_ReplaceIcon(HIMAGELIST h_himl, int i, HICON hicon) {
    return inkw::barrier::lastError("ImageList_ReplaceIcon", int(-1), [&]() -> int {
        ImageListData* himl = from(h_himl);
        if (!validList(himl) || !hicon || i < -1 || i >= int(himl->images.size())) return -1;
        ICONINFO ii{};
        if (!GetIconInfo(hicon, &ii)) return -1;
        int w = 0, h = 0, mw = 0, mh = 0;
        std::vector<uint32_t> px;
        std::vector<bool> mask;
        bool ok = ii.hbmMask && readMask(ii.hbmMask, mw, mh, mask);
        if (ii.hbmColor) {
            ok = ok && readBitmap(ii.hbmColor, w, h, px);
        } else if (ok) {
            // A monochrome icon: the lower half of its mask is the picture, black and white.
            w = mw;
            h = mh / 2;
            px.assign(size_t(w) * size_t(h), 0);
            for (size_t i = 0; i < px.size(); ++i) px[i] = mask[px.size() + i] ? 0xFFFFFFu : 0u;
        }
        if (ii.hbmColor) DeleteObject(ii.hbmColor);
        if (ii.hbmMask) DeleteObject(ii.hbmMask);
        if (!ok || mw != w || mh < h) return -1;
        // The icon is fitted to the list's size by taking its top-left part or padding it as clear.
        ImageListData::Image img;
        img.pixels.assign(size_t(himl->cx) * size_t(himl->cy), 0);
        img.mask.assign(img.pixels.size(), true);
        for (int y = 0; y < std::min(h, himl->cy); ++y)
            for (int x = 0; x < std::min(w, himl->cx); ++x) {
                size_t to = size_t(y * himl->cx + x), from = size_t(y * w + x);
                img.pixels[to] = px[from];
                img.mask[to] = mask[from];
            }
        if (!himl->masked()) std::fill(img.mask.begin(), img.mask.end(), false);
        himl->infoStale = true;
        if (i == -1) {
            ensureRoom(himl, 1);
            himl->images.push_back(std::move(img));
            return int(himl->images.size()) - 1;
        }
        himl->images[size_t(i)] = std::move(img);
        return i;
    });
}

extern "C" BOOL WINAPI ImageList_Remove(HIMAGELIST h_himl, int i) {
    return inkw::barrier::lastError("ImageList_Remove", BOOL(FALSE), [&]() -> BOOL {
        ImageListData* himl = from(h_himl);
        if (!validList(himl) || i < -1 || i >= int(himl->images.size())) return FALSE;
        if (i == -1)
            himl->images.clear();
        else
            himl->images.erase(himl->images.begin() + i);
        himl->infoStale = true;
        // Overlays that named a removed picture no longer draw.
        for (int& o : himl->overlays)
            if (i == -1 || o == i)
                o = -1;
            else if (o > i)
                --o;
        return TRUE;
    });
}

extern "C" BOOL WINAPI ImageList_SetImageCount(HIMAGELIST h_himl, UINT uNewCount) {
    return inkw::barrier::lastError("ImageList_SetImageCount", BOOL(FALSE), [&]() -> BOOL {
        ImageListData* himl = from(h_himl);
        if (!validList(himl)) return FALSE;
        size_t count = uNewCount;
        if (count > himl->images.size()) {
            ensureRoom(himl, count - himl->images.size());
            // New places hold a picture that shows nothing until one is put there.
            ImageListData::Image clear;
            clear.pixels.assign(size_t(himl->cx) * size_t(himl->cy), 0);
            clear.mask.assign(clear.pixels.size(), himl->masked());
            himl->images.resize(count, clear);
        } else {
            himl->images.resize(count);
            for (int& o : himl->overlays)
                if (o >= int(count)) o = -1;
        }
        himl->infoStale = true;
        return TRUE;
    });
}

extern "C" BOOL WINAPI ImageList_Copy(HIMAGELIST himlDst, int iDst, HIMAGELIST himlSrc, int iSrc,
                                      UINT uFlags) {
    return inkw::barrier::lastError("ImageList_Copy", BOOL(FALSE), [&]() -> BOOL {
        // Images are copied within one list only.
        ImageListData* himl = from(himlDst);
        if (!validList(himl) || himlSrc != himlDst) return FALSE;
        int n = int(himl->images.size());
        if (iDst < 0 || iDst >= n || iSrc < 0 || iSrc >= n) return FALSE;
        if (uFlags == ILCF_SWAP)
            std::swap(himl->images[size_t(iDst)], himl->images[size_t(iSrc)]);
        else if (uFlags == ILCF_MOVE)
            himl->images[size_t(iDst)] = himl->images[size_t(iSrc)];
        else
            return FALSE;
        himl->infoStale = true;
        return TRUE;
    });
}

extern "C" BOOL WINAPI ImageList_SetOverlayImage(HIMAGELIST h_himl, int iImage, int iOverlay) try {
    ImageListData* himl = from(h_himl);
    if (!validList(himl) || iOverlay < 1 || iOverlay > 15) return FALSE;
    if (iImage != -1 && (iImage < 0 || iImage >= int(himl->images.size()))) return FALSE;
    himl->overlays[size_t(iOverlay)] = iImage;
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("ImageList_SetOverlayImage", BOOL(FALSE));
}

extern "C" BOOL WINAPI ImageList_DrawEx(HIMAGELIST h_himl, int i, HDC hdcDst, int x, int y, int dx, int dy,
                                        COLORREF rgbBk, COLORREF, UINT fStyle) {
    return inkw::barrier::lastError("ImageList_DrawEx", BOOL(FALSE), [&]() -> BOOL {
        ImageListData* himl = from(h_himl);
        if (!validList(himl) || !hdcDst || i < 0 || i >= int(himl->images.size())) return FALSE;
        int w = dx > 0 ? std::min(dx, himl->cx) : himl->cx;
        int h = dy > 0 ? std::min(dy, himl->cy) : himl->cy;
        const auto& img = himl->images[size_t(i)];
        COLORREF bk = rgbBk == CLR_DEFAULT ? himl->bk : rgbBk;
        Blit how = Blit::Opaque;
        if (fStyle & ILD_MASK)
            how = Blit::MaskOnly;
        else if (himl->masked() && ((fStyle & ILD_TRANSPARENT) || bk == CLR_NONE))
            how = Blit::ThroughMask;
        if (how == Blit::MaskOnly && !himl->masked()) {
            // A list without masks has no outline to show: its mask is all picture.
            RECT r{x, y, x + w, y + h};
            FillRect(hdcDst, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        } else {
            putImage(img, himl->cx, himl->cy, hdcDst, x, y, w, h, how, himl->masked() ? bk : CLR_NONE);
        }
        UINT overlay = (fStyle & ILD_OVERLAYMASK) >> 8;
        if (overlay && how != Blit::MaskOnly) {
            int o = himl->overlays[overlay];
            if (o >= 0 && o < int(himl->images.size()))
                putImage(himl->images[size_t(o)], himl->cx, himl->cy, hdcDst, x, y, w, h,
                         himl->masked() ? Blit::ThroughMask : Blit::Opaque, CLR_NONE);
        }
        return TRUE;
    });
}

extern "C" BOOL WINAPI ImageList_Draw(HIMAGELIST h_himl, int i, HDC hdcDst, int x, int y, UINT fStyle) {
    return inkw::barrier::lastError("ImageList_Draw", BOOL(FALSE), [&]() -> BOOL {
        return ImageList_DrawEx(h_himl, i, hdcDst, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, fStyle);
    });
}

extern "C" HICON WINAPI ImageList_GetIcon(HIMAGELIST h_himl, int i, UINT) {
    return inkw::barrier::lastError("ImageList_GetIcon", HICON(nullptr), [&]() -> HICON {
        ImageListData* himl = from(h_himl);
        if (!validList(himl) || i < 0 || i >= int(himl->images.size())) return nullptr;
        const auto& img = himl->images[size_t(i)];
        std::vector<uint32_t> px = img.pixels;
        for (size_t k = 0; k < px.size(); ++k)
            if (img.mask[k]) px[k] = 0;
        ICONINFO ii{};
        ii.fIcon = TRUE;
        ii.hbmColor = makeColour(himl->cx, himl->cy, px);
        ii.hbmMask = makeMono(himl->cx, himl->cy, img.mask);
        HICON icon = CreateIconIndirect(&ii);
        DeleteObject(ii.hbmColor);
        DeleteObject(ii.hbmMask);
        return icon;
    });
}

extern "C" BOOL WINAPI ImageList_GetImageInfo(HIMAGELIST h_himl, int i, IMAGEINFO* info) try {
    ImageListData* himl = from(h_himl);
    if (!validList(himl) || !info || i < 0 || i >= int(himl->images.size())) return FALSE;
    if (himl->infoStale) {
        // One row of pictures, as wide as the list has room for.
        int n = std::max(himl->capacity, int(himl->images.size()));
        int width = himl->cx * std::max(n, 1);
        std::vector<uint32_t> px(size_t(width) * size_t(himl->cy), 0);
        std::vector<bool> mask(px.size(), true);
        for (size_t k = 0; k < himl->images.size(); ++k)
            for (int y = 0; y < himl->cy; ++y)
                for (int x = 0; x < himl->cx; ++x) {
                    size_t from = size_t(y * himl->cx + x);
                    size_t to = size_t(y) * size_t(width) + k * size_t(himl->cx) + size_t(x);
                    px[to] = himl->images[k].pixels[from];
                    mask[to] = himl->images[k].mask[from];
                }
        if (himl->infoImage) DeleteObject(himl->infoImage);
        if (himl->infoMask) DeleteObject(himl->infoMask);
        himl->infoImage = makeColour(width, himl->cy, px);
        himl->infoMask = himl->masked() ? makeMono(width, himl->cy, mask) : nullptr;
        himl->infoStale = false;
    }
    info->hbmImage = himl->infoImage;
    info->hbmMask = himl->infoMask;
    info->Unused1 = info->Unused2 = 0;
    info->rcImage = RECT{LONG(i * himl->cx), 0, LONG((i + 1) * himl->cx), LONG(himl->cy)};
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("ImageList_GetImageInfo", BOOL(FALSE));
}

extern "C" HIMAGELIST WINAPI ImageList_Merge(HIMAGELIST h_himl1, int i1, HIMAGELIST h_himl2, int i2, int dx,
                                             int dy) {
    return inkw::barrier::lastError("ImageList_Merge", HIMAGELIST(nullptr), [&]() -> HIMAGELIST {
        ImageListData* himl1 = from(h_himl1);
        ImageListData* himl2 = from(h_himl2);
        if (!validList(himl1) || !validList(himl2)) return nullptr;
        if (i1 < 0 || i1 >= int(himl1->images.size()) || i2 < 0 || i2 >= int(himl2->images.size()))
            return nullptr;
        // The new picture covers both: the first at the origin, the second at its offset.
        int left = std::min(0, dx), top = std::min(0, dy);
        int right = std::max(himl1->cx, dx + himl2->cx), bottom = std::max(himl1->cy, dy + himl2->cy);
        int cx = right - left, cy = bottom - top;
        HIMAGELIST out = ImageList_Create(cx, cy, ILC_MASK | (himl1->flags & ~UINT(ILC_MASK)), 1, 1);
        if (!out) return nullptr;
        ImageListData::Image img;
        img.pixels.assign(size_t(cx) * size_t(cy), 0);
        img.mask.assign(img.pixels.size(), true);
        auto lay = [&](ImageListData* src, int index, int ox, int oy) {
            const auto& s = src->images[size_t(index)];
            for (int y = 0; y < src->cy; ++y)
                for (int x = 0; x < src->cx; ++x) {
                    size_t at = size_t(y * src->cx + x);
                    if (src->masked() && s.mask[at]) continue;
                    size_t to = size_t((y + oy - top) * cx + (x + ox - left));
                    img.pixels[to] = s.pixels[at];
                    img.mask[to] = false;
                }
        };
        lay(himl1, i1, 0, 0);
        lay(himl2, i2, dx, dy);
        from(out)->images.push_back(std::move(img));
        return out;
    });
}
