// GDI objects: the handle table, stock objects, brushes, pens, bitmaps and DIB sections, selection
// into device contexts, deletion and GetObjectA.
#include <cstring>
#include <base/barrier.h>
#include <unordered_map>

#include <gdi/gdi.h>

namespace inkw::gdi {

// ---- Surfaces ----

std::shared_ptr<Surface> Surface::make(int width, int height, int bpp, bool bottomUp) {
    auto s = std::make_shared<Surface>();
    s->width = width;
    s->height = height;
    s->bpp = bpp;
    s->bottomUp = bottomUp;
    s->stride = ((width * bpp + 31) / 32) * 4;
    s->own.assign(size_t(s->stride) * size_t(height), 0);
    s->bits = s->own.data();
    if (bpp == 1) s->palette = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
    return s;
}

std::shared_ptr<Surface> Surface::copy() const {
    auto c = std::make_shared<Surface>();
    c->width = width;
    c->height = height;
    c->bpp = bpp;
    c->stride = stride;
    c->bottomUp = bottomUp;
    c->own.assign(bits, bits + size_t(stride) * size_t(height));
    c->bits = c->own.data();
    c->palette = palette;
    c->source = source;
    c->maskOf = maskOf;
    c->drawn = drawn;
    return c;
}

COLORREF Surface::toColor(DWORD raw) const {
    if (bpp <= 8) {
        if (raw >= palette.size()) return RGB(0, 0, 0);
        const RGBQUAD& q = palette[raw];
        return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
    }
    if (bpp == 16) {
        auto expand = [](DWORD v) { return BYTE((v << 3) | (v >> 2)); };
        return RGB(expand((raw >> 10) & 31), expand((raw >> 5) & 31), expand(raw & 31));
    }
    return RGB((raw >> 16) & 0xFF, (raw >> 8) & 0xFF, raw & 0xFF);
}

DWORD Surface::fromColor(COLORREF c) const {
    int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    if (bpp <= 8) {
        if (bpp == 1 && palette.size() == 2 && palette[0].rgbRed == 0 && palette[1].rgbRed == 255 &&
            palette[0].rgbGreen == 0 && palette[1].rgbGreen == 255) {
            // A monochrome bitmap: light colours are white, the rest black.
            return (r + g + b) >= 3 * 128 ? 1 : 0;
        }
        DWORD best = 0;
        long bestDist = -1;
        for (size_t i = 0; i < palette.size(); ++i) {
            long dr = r - palette[i].rgbRed, dg = g - palette[i].rgbGreen, db = b - palette[i].rgbBlue;
            long d = dr * dr + dg * dg + db * db;
            if (bestDist < 0 || d < bestDist) {
                bestDist = d;
                best = DWORD(i);
            }
        }
        return best;
    }
    if (bpp == 16) return DWORD(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
    return DWORD((r << 16) | (g << 8) | b);
}

// ---- The handle table ----

namespace {

struct Table {
    std::mutex lock;
    std::unordered_map<uintptr_t, std::shared_ptr<Object>> objects;
    uint32_t serial = 0;
};

Table& table() {
    static Table* t = new Table;  // outlives static destructors that still release DCs
    return *t;
}

}  // namespace

HGDIOBJ addObject(std::shared_ptr<Object> o) {
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    uintptr_t h;
    do {
        t.serial = (t.serial + 1) & 0x00FFFFFF;
        h = 0x40000000u | (uintptr_t(int(o->kind) & 0x1F) << 24) | t.serial;
    } while (t.objects.count(h) || t.serial == 0);
    t.objects[h] = std::move(o);
    return reinterpret_cast<HGDIOBJ>(h);
}

std::shared_ptr<Object> object(HGDIOBJ handle) {
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
    return it == t.objects.end() ? nullptr : it->second;
}

void removeObject(HGDIOBJ handle) {
    std::shared_ptr<Object> keep;  // destroyed outside the lock
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
    if (it == t.objects.end()) return;
    keep = std::move(it->second);
    t.objects.erase(it);
}

std::shared_ptr<DC> dcOf(HDC dc) {
    auto d = as<DC>(dc, Kind::DC);
    if (!d) SetLastError(ERROR_INVALID_HANDLE);
    return d;
}
std::shared_ptr<Brush> brushOf(HBRUSH b) {
    uintptr_t v = reinterpret_cast<uintptr_t>(b);
    if (v >= 1 && v <= 31) return as<Brush>(sysColorBrush(int(v - 1)), Kind::Brush);
    return as<Brush>(b, Kind::Brush);
}
std::shared_ptr<Bitmap> bitmapOf(HBITMAP b) { return as<Bitmap>(b, Kind::Bitmap); }
std::shared_ptr<Font> fontOf(HFONT f) { return as<Font>(f, Kind::Font); }
std::shared_ptr<Pen> penOf(HPEN p) { return as<Pen>(p, Kind::Pen); }
std::shared_ptr<Icon> iconOf(HICON i) { return as<Icon>(i, Kind::Icon); }

// ---- Stock objects ----

namespace {

HGDIOBJ makeStock(std::shared_ptr<Object> o) {
    o->stock = true;
    return addObject(std::move(o));
}

std::shared_ptr<Brush> solid(COLORREF c, UINT style = BS_SOLID) {
    auto b = std::make_shared<Brush>();
    b->style = style;
    b->color = c;
    return b;
}

std::shared_ptr<Pen> pen(COLORREF c, UINT style = PS_SOLID) {
    auto p = std::make_shared<Pen>();
    p->style = style;
    p->color = c;
    return p;
}

std::shared_ptr<Font> stockFont(const char* face, LONG height, BYTE pitch) {
    auto f = std::make_shared<Font>();
    f->lf.lfHeight = height;
    f->lf.lfWeight = FW_NORMAL;
    f->lf.lfCharSet = SHIFTJIS_CHARSET;
    f->lf.lfPitchAndFamily = pitch;
    std::strncpy(f->lf.lfFaceName, face, LF_FACESIZE - 1);
    return f;
}

struct Stock {
    HGDIOBJ objects[20] = {};
    HGDIOBJ defaultBitmap = nullptr;
    Stock() {
        objects[WHITE_BRUSH] = makeStock(solid(RGB(255, 255, 255)));
        objects[LTGRAY_BRUSH] = makeStock(solid(RGB(192, 192, 192)));
        objects[GRAY_BRUSH] = makeStock(solid(RGB(128, 128, 128)));
        objects[DKGRAY_BRUSH] = makeStock(solid(RGB(64, 64, 64)));
        objects[BLACK_BRUSH] = makeStock(solid(RGB(0, 0, 0)));
        objects[NULL_BRUSH] = makeStock(solid(0, BS_NULL));
        objects[WHITE_PEN] = makeStock(pen(RGB(255, 255, 255)));
        objects[BLACK_PEN] = makeStock(pen(RGB(0, 0, 0)));
        objects[NULL_PEN] = makeStock(pen(0, PS_NULL));
        // The Japanese system's fonts: proportional Gothic for the variable and GUI fonts, fixed
        // Gothic for the fixed ones; all of them 12 pixels high characters.
        const char* pgothic = "\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";  // ＭＳ Ｐゴシック
        const char* gothic = "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e";  // ＭＳ ゴシック
        objects[OEM_FIXED_FONT] = makeStock(stockFont(gothic, -12, FIXED_PITCH | FF_MODERN));
        objects[ANSI_FIXED_FONT] = makeStock(stockFont(gothic, -12, FIXED_PITCH | FF_MODERN));
        objects[ANSI_VAR_FONT] = makeStock(stockFont(pgothic, -12, VARIABLE_PITCH | FF_SWISS));
        objects[SYSTEM_FONT] = makeStock(stockFont("System", 18, VARIABLE_PITCH | FF_SWISS));
        objects[DEVICE_DEFAULT_FONT] = makeStock(stockFont("System", 18, VARIABLE_PITCH | FF_SWISS));
        objects[SYSTEM_FIXED_FONT] = makeStock(stockFont(gothic, -12, FIXED_PITCH | FF_MODERN));
        objects[DEFAULT_GUI_FONT] = makeStock(stockFont("MS UI Gothic", -12, VARIABLE_PITCH | FF_SWISS));
        auto dcBrush = solid(RGB(255, 255, 255));
        dcBrush->dcBrush = true;
        objects[DC_BRUSH] = makeStock(dcBrush);
        auto dcPen = pen(RGB(0, 0, 0));
        dcPen->dcPen = true;
        objects[DC_PEN] = makeStock(dcPen);
        auto bm = std::make_shared<Bitmap>();
        bm->surface = Surface::make(1, 1, 1);
        defaultBitmap = makeStock(bm);
    }
};

Stock& stock() {
    static Stock* s = new Stock;
    return *s;
}

}  // namespace

HGDIOBJ stockObject(int index) {
    if (index < 0 || index >= 20 || index == 9) return nullptr;
    return stock().objects[index];
}
HFONT defaultGuiFont() { return static_cast<HFONT>(stockObject(DEFAULT_GUI_FONT)); }
HGDIOBJ defaultBitmap() { return stock().defaultBitmap; }

}  // namespace inkw::gdi

using namespace inkw::gdi;

extern "C" HGDIOBJ WINAPI GetStockObject(int i) try {
    HGDIOBJ h = stockObject(i);
    if (!h) SetLastError(ERROR_INVALID_PARAMETER);
    return h;
} catch (...) {
    return inkw::barrier::caughtLastError("GetStockObject", HGDIOBJ(nullptr));
}

extern "C" HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
    return inkw::barrier::lastError("CreateSolidBrush", HBRUSH(nullptr), [&]() -> HBRUSH {
        auto b = std::make_shared<Brush>();
        b->color = color & 0x00FFFFFF;
        return static_cast<HBRUSH>(addObject(b));
    });
}

extern "C" HBRUSH WINAPI CreateHatchBrush(int hatch, COLORREF color) {
    return inkw::barrier::lastError("CreateHatchBrush", HBRUSH(nullptr), [&]() -> HBRUSH {
        if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        auto b = std::make_shared<Brush>();
        b->style = BS_HATCHED;
        b->hatch = hatch;
        b->color = color & 0x00FFFFFF;
        return static_cast<HBRUSH>(addObject(b));
    });
}

extern "C" HBRUSH WINAPI CreatePatternBrush(HBITMAP hbm) {
    return inkw::barrier::lastError("CreatePatternBrush", HBRUSH(nullptr), [&]() -> HBRUSH {
        auto bm = bitmapOf(hbm);
        if (!bm) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        auto b = std::make_shared<Brush>();
        b->style = BS_PATTERN;
        // The brush keeps a copy: the bitmap may be deleted while the brush lives.
        b->pattern = std::make_shared<Surface>(*bm->surface);
        b->pattern->own.assign(bm->surface->bits,
                               bm->surface->bits + size_t(bm->surface->stride) * size_t(bm->surface->height));
        b->pattern->bits = b->pattern->own.data();
        return static_cast<HBRUSH>(addObject(b));
    });
}

extern "C" HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* lb) {
    return inkw::barrier::lastError("CreateBrushIndirect", HBRUSH(nullptr), [&]() -> HBRUSH {
        if (!lb) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        switch (lb->lbStyle) {
            case BS_SOLID:
                return CreateSolidBrush(lb->lbColor);
            case BS_NULL:
                return static_cast<HBRUSH>(stockObject(NULL_BRUSH));
            case BS_HATCHED:
                return CreateHatchBrush(int(lb->lbHatch), lb->lbColor);
            case BS_PATTERN:
                return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb->lbHatch));
            default:
                // DIB pattern brushes are not built; the suite draws none.
                SetLastError(ERROR_INVALID_PARAMETER);
                return nullptr;
        }
    });
}

extern "C" HPEN WINAPI CreatePen(int style, int width, COLORREF color) {
    return inkw::barrier::lastError("CreatePen", HPEN(nullptr), [&]() -> HPEN {
        if (style < PS_SOLID || style > PS_INSIDEFRAME) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        if (style == PS_NULL) return static_cast<HPEN>(stockObject(NULL_PEN));
        auto p = std::make_shared<Pen>();
        p->style = UINT(style);
        p->width = width < 1 ? 1 : width;
        p->color = color & 0x00FFFFFF;
        return static_cast<HPEN>(addObject(p));
    });
}

extern "C" HPEN WINAPI CreatePenIndirect(const LOGPEN* lp) {
    return inkw::barrier::lastError("CreatePenIndirect", HPEN(nullptr), [&]() -> HPEN {
        if (!lp) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        return CreatePen(int(lp->lopnStyle), lp->lopnWidth.x, lp->lopnColor);
    });
}

// ---- Bitmaps ----

static HBITMAP newBitmap(std::shared_ptr<Surface> s) {
    auto b = std::make_shared<Bitmap>();
    b->surface = std::move(s);
    return static_cast<HBITMAP>(addObject(b));
}

// Device-dependent bitmaps keep rows padded to 2 bytes in GetBitmapBits/SetBitmapBits and in
// CreateBitmap's bits; the surface pads to 4, so rows are copied one by one.
static int ddbStride(int width, int bpp) { return ((width * bpp + 15) / 16) * 2; }

extern "C" HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitCount, const VOID* bits) {
    return inkw::barrier::lastError("CreateBitmap", HBITMAP(nullptr), [&]() -> HBITMAP {
        if (width < 0 || height < 0 || planes != 1 || width > 0x7FFF || height > 0x7FFF) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        if (width == 0 || height == 0) return static_cast<HBITMAP>(defaultBitmap());
        int bpp;
        switch (bitCount) {
            case 1:
                bpp = 1;
                break;
            case 4:
                bpp = 4;
                break;
            case 8:
                bpp = 8;
                break;
            case 15:
            case 16:
                bpp = 16;
                break;
            case 24:
                bpp = 24;
                break;
            case 32:
                bpp = 32;
                break;
            default:
                SetLastError(ERROR_INVALID_PARAMETER);
                return nullptr;
        }
        auto s = Surface::make(width, height, bpp);
        if (bpp == 4 || bpp == 8) {
            // The system palette's first colours, as a device bitmap of that depth shows them.
            static const BYTE vga[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                            {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                            {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                            {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
            int n = 1 << bpp;
            s->palette.resize(size_t(n));
            for (int i = 0; i < n; ++i) {
                int k = i < 16 ? i : 0;
                s->palette[size_t(i)] = RGBQUAD{vga[k][2], vga[k][1], vga[k][0], 0};
            }
        }
        if (bits) {
            int in = ddbStride(width, bpp);
            for (int y = 0; y < height; ++y)
                std::memcpy(s->row(y), static_cast<const BYTE*>(bits) + size_t(y) * size_t(in),
                            size_t(std::min(in, s->stride)));
        }
        return newBitmap(s);
    });
}

extern "C" HBITMAP WINAPI CreateBitmapIndirect(const BITMAP* bm) {
    return inkw::barrier::lastError("CreateBitmapIndirect", HBITMAP(nullptr), [&]() -> HBITMAP {
        if (!bm) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
    });
}

extern "C" HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
    return inkw::barrier::lastError("CreateCompatibleBitmap", HBITMAP(nullptr), [&]() -> HBITMAP {
        auto dc = dcOf(hdc);
        if (!dc) return nullptr;
        if (cx < 0 || cy < 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        if (cx == 0 || cy == 0) return static_cast<HBITMAP>(defaultBitmap());
        // A memory DC makes bitmaps like the one selected into it; window and screen DCs 32-bit ones.
        if (dc->type == DC::Type::Memory && dc->surface && dc->surface->bpp != 32) {
            if (dc->surface->bpp == 1) return CreateBitmap(cx, cy, 1, 1, nullptr);
            auto s = Surface::make(cx, cy, dc->surface->bpp);
            s->palette = dc->surface->palette;
            return newBitmap(s);
        }
        return newBitmap(Surface::make(cx, cy, 32));
    });
}

extern "C" LONG WINAPI GetBitmapBits(HBITMAP hbm, LONG cb, LPVOID out) try {
    auto bm = bitmapOf(hbm);
    if (!bm || cb < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    const Surface& s = *bm->surface;
    int rowBytes = ddbStride(s.width, s.bpp);
    LONG total = LONG(rowBytes) * s.height;
    if (!out) return total;
    LONG n = std::min(cb, total);
    auto* o = static_cast<BYTE*>(out);
    for (int y = 0; y < s.height && LONG(y) * rowBytes < n; ++y)
        std::memcpy(o + size_t(y) * size_t(rowBytes), s.row(y),
                    size_t(std::min<LONG>(rowBytes, n - LONG(y) * rowBytes)));
    return n;
} catch (...) {
    return inkw::barrier::caughtLastError("GetBitmapBits", LONG(0));
}

extern "C" LONG WINAPI SetBitmapBits(HBITMAP hbm, DWORD cb, const VOID* in) {
    return inkw::barrier::lastError("SetBitmapBits", LONG(0), [&]() -> LONG {
        auto bm = bitmapOf(hbm);
        if (!bm || !in) {
            SetLastError(ERROR_INVALID_HANDLE);
            return 0;
        }
        Surface& s = *bm->surface;
        int rowBytes = ddbStride(s.width, s.bpp);
        LONG total = LONG(rowBytes) * s.height;
        LONG n = std::min<LONG>(LONG(cb), total);
        auto* i = static_cast<const BYTE*>(in);
        for (int y = 0; y < s.height && LONG(y) * rowBytes < n; ++y)
            std::memcpy(s.row(y), i + size_t(y) * size_t(rowBytes),
                        size_t(std::min<LONG>(rowBytes, n - LONG(y) * rowBytes)));
        return n;
    });
}

// ---- Selection and deletion ----

namespace inkw::gdi {
HGDIOBJ selectInto(DC& dc, HGDIOBJ h);
}

HGDIOBJ inkw::gdi::selectInto(DC& dc, HGDIOBJ h) {
    auto o = object(h);
    if (!o) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    HGDIOBJ old = nullptr;
    switch (o->kind) {
        case Kind::Brush:
            old = dc.state.brush;
            dc.state.brush = static_cast<HBRUSH>(h);
            break;
        case Kind::Pen:
            old = dc.state.pen;
            dc.state.pen = static_cast<HPEN>(h);
            break;
        case Kind::Font:
            old = dc.state.font;
            dc.state.font = static_cast<HFONT>(h);
            break;
        case Kind::Bitmap: {
            if (dc.type != DC::Type::Memory) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return nullptr;
            }
            auto bm = std::static_pointer_cast<Bitmap>(o);
            // A bitmap is in one memory DC at a time.
            if (bm->selectedInto && bm->selectedInto != dc.handle && !bm->stock) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return nullptr;
            }
            old = dc.state.bitmap;
            if (auto prev = bitmapOf(dc.state.bitmap)) prev->selectedInto = nullptr;
            dc.state.bitmap = static_cast<HBITMAP>(h);
            if (!bm->stock) bm->selectedInto = dc.handle;
            dc.surface = bm->surface;
            dc.bounds = RECT{0, 0, bm->surface->width, bm->surface->height};
            break;
        }
        default:
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
    }
    return old;
}

extern "C" HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h) {
    return inkw::barrier::lastError("SelectObject", HGDIOBJ(nullptr), [&]() -> HGDIOBJ {
        auto dc = dcOf(hdc);
        if (!dc) return nullptr;
        uintptr_t v = reinterpret_cast<uintptr_t>(h);
        if (v >= 1 && v <= 31) h = sysColorBrush(int(v - 1));
        return selectInto(*dc, h);
    });
}

extern "C" BOOL WINAPI DeleteObject(HGDIOBJ h) {
    return inkw::barrier::lastError("DeleteObject", BOOL(FALSE), [&]() -> BOOL {
        auto o = object(h);
        if (!o || o->kind == Kind::DC || o->kind == Kind::Icon) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        if (o->stock) return TRUE;
        if (o->kind == Kind::Bitmap && std::static_pointer_cast<Bitmap>(o)->selectedInto) {
            // Windows refuses to delete a bitmap that is still selected.
            return FALSE;
        }
        removeObject(h);
        return TRUE;
    });
}

extern "C" DWORD WINAPI GetObjectType(HGDIOBJ h) try {
    auto o = object(h);
    if (!o || o->kind == Kind::Icon) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (o->kind == Kind::DC)
        return std::static_pointer_cast<DC>(o)->type == DC::Type::Memory ? OBJ_MEMDC : OBJ_DC;
    return DWORD(o->kind);
} catch (...) {
    return inkw::barrier::caughtLastError("GetObjectType", DWORD(0));
}

extern "C" HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type) try {
    auto dc = dcOf(hdc);
    if (!dc) return nullptr;
    switch (type) {
        case OBJ_BRUSH:
            return dc->state.brush;
        case OBJ_PEN:
            return dc->state.pen;
        case OBJ_FONT:
            return dc->state.font;
        case OBJ_BITMAP:
            return dc->state.bitmap;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
    }
} catch (...) {
    return inkw::barrier::caughtLastError("GetCurrentObject", HGDIOBJ(nullptr));
}

extern "C" int WINAPI GetObjectA(HANDLE h, int c, LPVOID pv) try {
    auto o = object(h);
    if (!o) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    auto copyOut = [&](const void* data, int size) {
        if (!pv) return size;
        int n = std::min(c, size);
        if (n <= 0) return 0;
        std::memcpy(pv, data, size_t(n));
        return n;
    };
    switch (o->kind) {
        case Kind::Pen: {
            auto p = std::static_pointer_cast<Pen>(o);
            LOGPEN lp{p->style, POINT{p->width, 0}, p->color};
            return copyOut(&lp, sizeof lp);
        }
        case Kind::Brush: {
            auto b = std::static_pointer_cast<Brush>(o);
            LOGBRUSH lb{b->style, b->color, ULONG_PTR(b->hatch)};
            return copyOut(&lb, sizeof lb);
        }
        case Kind::Font: {
            auto f = std::static_pointer_cast<Font>(o);
            return copyOut(&f->lf, sizeof f->lf);
        }
        case Kind::Bitmap: {
            auto b = std::static_pointer_cast<Bitmap>(o);
            const Surface& s = *b->surface;
            BITMAP bm{0,
                      s.width,
                      s.height,
                      b->dibSection ? s.stride : ddbStride(s.width, s.bpp),
                      1,
                      WORD(s.bpp),
                      b->dibSection ? s.bits : nullptr};
            if (b->dibSection && pv && c >= int(sizeof(DIBSECTION))) {
                DIBSECTION ds{};
                ds.dsBm = bm;
                ds.dsBmih = b->dibHeader;
                return copyOut(&ds, sizeof ds);
            }
            return copyOut(&bm, sizeof bm);
        }
        default:
            SetLastError(ERROR_INVALID_HANDLE);
            return 0;
    }
} catch (...) {
    return inkw::barrier::caughtLastError("GetObjectA", int(0));
}
