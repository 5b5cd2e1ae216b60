// Bitmap, icon and cursor resources (LoadBitmapA, LoadImageA, LoadIconA), the system's own icons,
// and icons as objects: DrawIcon, DrawIconEx, CreateIconIndirect, GetIconInfo, CopyIcon,
// DestroyIcon. Pictures keep where they came from, so that the display list can name them.
#include <inkw/machine.h>
#include <base/barrier.h>
#include <resource/resources.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <tuple>

#include <gdi/gdi.h>

namespace inkw::gdi {

namespace {

// A picture of a DIB: kept at its own depth for a DIB section, else at the display's 32 bits.
std::shared_ptr<Surface> surfaceOf(const res::Dib& dib, bool keepDepth) {
    int w = dib.width, h = dib.height < 0 ? -dib.height : dib.height;
    if (w <= 0 || h <= 0) return nullptr;
    bool raw = keepDepth && dib.compression == BI_RGB &&
               (dib.bitCount == 1 || dib.bitCount == 4 || dib.bitCount == 8 || dib.bitCount == 24);
    int bpp = raw ? dib.bitCount : 32;
    auto s = Surface::make(w, h, bpp, keepDepth && dib.height > 0);
    if (raw) {
        if (bpp <= 8) {
            s->palette.clear();
            for (const auto& c : dib.colors) s->palette.push_back(RGBQUAD{c.blue, c.green, c.red, 0});
            s->palette.resize(size_t(1) << bpp);
        }
        size_t need = size_t(dib.stride) * size_t(h);
        if (dib.bits.size() < need || DWORD(s->stride) != dib.stride) return nullptr;
        std::memcpy(s->bits, dib.bits.data(), need);
        return s;
    }
    // A 32-bit row is laid out as the decoded colours are (blue, green, red, unused byte zero).
    static_assert(sizeof(res::Rgb) == 4);
    for (int y = 0; y < h; ++y) {
        std::span<res::Rgb> row(reinterpret_cast<res::Rgb*>(s->row(y)), size_t(w));
        if (!res::pixelRow(dib, y, row)) return nullptr;
        for (res::Rgb& c : row) c.reserved = 0;
    }
    return s;
}

// A picture stretched to another size, each pixel taken from the nearest one of the source (so an
// icon's colour image and its mask stay in register); the picture itself when the size is its own.
std::shared_ptr<Surface> stretched(const std::shared_ptr<Surface>& s, int w, int h) {
    if (!s || (w == s->width && h == s->height)) return s;
    auto t = Surface::make(w, h, s->bpp, s->bottomUp);
    t->palette = s->palette;
    t->source = s->source;
    for (int y = 0; y < h; ++y) {
        int sy = int(int64_t(y) * s->height / h);
        for (int x = 0; x < w; ++x) t->set(x, y, s->get(int(int64_t(x) * s->width / w), sy));
    }
    return t;
}

Source sourceOf(HMODULE module, LPCSTR name) {
    Source s;
    s.module = module;
    if (IS_INTRESOURCE(name))
        s.resource = LOWORD(reinterpret_cast<uintptr_t>(name));
    else if (name && name[0] == '#')
        s.resource = std::atoi(name + 1);
    else if (name)
        s.name = name;
    return s;
}

std::optional<std::vector<BYTE>> readHostFile(LPCSTR dosPath) {
    std::ifstream in(machine::hostPathOf(dosPath), std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The colour-table changes LoadImageA makes for LR_LOADTRANSPARENT and LR_LOADMAP3DCOLORS.
void mapColors(std::vector<res::Rgb>& colors, const res::Dib& dib, UINT flags) {
    if ((flags & LR_LOADTRANSPARENT) && dib.bitCount <= 8 && !dib.colors.empty()) {
        // The colour of the top-left pixel becomes the window colour.
        LONG h = dib.height < 0 ? -dib.height : dib.height;
        LONG row = dib.height > 0 ? h - 1 : 0;
        const BYTE* p = dib.bits.data() + size_t(row) * dib.stride;
        DWORD index = dib.bitCount == 8 ? p[0] : dib.bitCount == 4 ? (p[0] >> 4) : (p[0] >> 7);
        COLORREF w = GetSysColor(COLOR_WINDOW);
        if (index < colors.size()) colors[index] = res::Rgb{GetBValue(w), GetGValue(w), GetRValue(w), 0};
    }
    if (flags & LR_LOADMAP3DCOLORS) {
        struct {
            BYTE v;
            int sys;
        } map[] = {{128, COLOR_3DSHADOW}, {192, COLOR_3DFACE}, {223, COLOR_3DLIGHT}};
        for (auto& c : colors)
            for (auto& m : map)
                if (c.red == m.v && c.green == m.v && c.blue == m.v) {
                    COLORREF s = GetSysColor(m.sys);
                    c = res::Rgb{GetBValue(s), GetGValue(s), GetRValue(s), 0};
                    break;
                }
    }
}

// The picture LoadImageA makes of a DIB with its flags and size, or null when its data is bad.
std::shared_ptr<Surface> pictureOfDib(res::Dib dib, UINT flags, int cx, int cy) {
    std::vector<res::Rgb> colors = dib.colors;
    mapColors(colors, dib, flags);
    dib.colors = colors;
    bool section = flags & LR_CREATEDIBSECTION;
    auto s = surfaceOf(dib, section);
    if (s && section && s->bpp <= 8) {
        // The colour changes above apply to the palette the section keeps.
        for (size_t i = 0; i < colors.size() && i < s->palette.size(); ++i)
            s->palette[i] = RGBQUAD{colors[i].blue, colors[i].green, colors[i].red, 0};
    }
    if (!s) return nullptr;
    if (flags & LR_MONOCHROME) {
        auto m = Surface::make(s->width, s->height, 1);
        for (int y = 0; y < s->height; ++y)
            for (int x = 0; x < s->width; ++x) m->set(x, y, m->fromColor(s->toColor(s->get(x, y))));
        s = m;
    }
    return stretched(s, cx > 0 ? cx : s->width, cy > 0 ? cy : s->height);
}

// A bitmap object of its own picture (a DIB section when LR_CREATEDIBSECTION asks for one).
HBITMAP bitmapOfPicture(std::shared_ptr<Surface> s, UINT flags, Source src) {
    s->source = std::move(src);
    auto b = std::make_shared<Bitmap>();
    b->surface = s;
    if (flags & LR_CREATEDIBSECTION) {
        b->dibSection = true;
        b->dibHeader = BITMAPINFOHEADER{40,
                                        s->width,
                                        s->bottomUp ? s->height : -s->height,
                                        1,
                                        WORD(s->bpp),
                                        BI_RGB,
                                        DWORD(s->stride) * DWORD(s->height),
                                        0,
                                        0,
                                        0,
                                        0};
    }
    return static_cast<HBITMAP>(addObject(b));
}

HBITMAP bitmapFromDib(const res::Dib& dib, UINT flags, Source src, int cx, int cy) {
    auto s = pictureOfDib(dib, flags, cx, cy);
    if (!s) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return bitmapOfPicture(std::move(s), flags, std::move(src));
}

// What a module's picture is made with: the resource's data, the flags that change the pixels,
// the size, and the system colours the colour flags put in.
std::string pictureKey(const char* kind, const void* data, UINT flags, int cx, int cy) {
    std::string key = std::string(kind) + "|" + std::to_string(reinterpret_cast<uintptr_t>(data)) + "|" +
                      std::to_string(flags) + "|" + std::to_string(cx) + "x" + std::to_string(cy);
    if (flags & LR_LOADTRANSPARENT) key += "|w" + std::to_string(GetSysColor(COLOR_WINDOW));
    if (flags & LR_LOADMAP3DCOLORS)
        for (int c : {COLOR_3DSHADOW, COLOR_3DFACE, COLOR_3DLIGHT})
            key += "|" + std::to_string(GetSysColor(c));
    return key;
}

// A bitmap resource of a module, decoded once per module and way of loading: each call gets a
// copy of the decoded pixels, its own to draw into and to delete.
HBITMAP bitmapFromModule(HMODULE module, LPCSTR name, UINT flags, int cx, int cy) {
    auto id = res::idFromA(name);
    if (!id) {
        SetLastError(id.error());
        return nullptr;
    }
    auto data = res::load(module, res::Id::of(res::kBitmap), *id);
    if (!data) {
        SetLastError(data.error());
        return nullptr;
    }
    const UINT pixelFlags =
        flags & (LR_CREATEDIBSECTION | LR_MONOCHROME | LR_LOADTRANSPARENT | LR_LOADMAP3DCOLORS);
    const std::string key = pictureKey("bitmap", data->data(), pixelFlags, cx, cy);
    auto kept = std::static_pointer_cast<const Surface>(res::madeFrom(module, key));
    if (!kept) {
        auto dib = res::parseDib(*data);
        if (!dib) {
            SetLastError(dib.error());
            return nullptr;
        }
        auto made = pictureOfDib(*dib, pixelFlags, cx, cy);
        if (!made) {
            SetLastError(ERROR_INVALID_DATA);
            return nullptr;
        }
        res::keepMade(module, key, made, made->own.size());
        kept = made;
    }
    return bitmapOfPicture(kept->copy(), flags, sourceOf(module, name));
}

std::shared_ptr<Surface> maskOf(const res::IconImage& img) {
    auto m = Surface::make(img.width, img.height, 1);
    for (int y = 0; y < img.height; ++y) {
        size_t row = size_t(img.height - 1 - y) * img.maskStride;  // stored bottom-up
        for (int x = 0; x < img.width; ++x) {
            size_t at = row + size_t(x / 8);
            bool bit = at < img.mask.size() && ((img.mask[at] >> (7 - x % 8)) & 1);
            m->set(x, y, bit ? 1 : 0);
        }
    }
    return m;
}

// A two-colour image is kept as the system keeps a monochrome icon or cursor: no colour bitmap,
// and a mask of twice the height, the AND mask above and the XOR image below.
std::shared_ptr<Surface> monochromeMaskOf(const res::IconImage& img) {
    auto andMask = maskOf(img);
    auto m = Surface::make(img.width, img.height * 2, 1);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            m->set(x, y, andMask->get(x, y));
            auto p = res::pixel(img.color, x, y);
            if (!p) return nullptr;
            bool white = int(p->red) + int(p->green) + int(p->blue) >= 3 * 128;
            m->set(x, img.height + y, white ? 1 : 0);
        }
    return m;
}

// An icon or cursor of an image, stretched to cx by cy where the image has another size (0: the
// image's own width or height); a cursor's hot spot moves with the picture. Null, with the last
// error set, when the image cannot be drawn.
std::shared_ptr<Icon> iconPicture(const res::IconImage& img, bool isIcon, int cx, int cy) {
    if (img.png) {
        // PNG-compressed icon images are not built; the suite's icons are DIBs.
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    const bool monochrome = img.color.bitCount == 1;
    auto color = monochrome ? nullptr : surfaceOf(img.color, false);
    auto mask = monochrome ? monochromeMaskOf(img) : maskOf(img);
    if ((!monochrome && !color) || !mask) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    const int w = cx > 0 ? cx : img.width, h = cy > 0 ? cy : img.height;
    auto icon = std::make_shared<Icon>();
    icon->isIcon = isIcon;
    icon->width = w;
    icon->height = h;
    icon->hotX = isIcon ? DWORD(w / 2) : DWORD(int64_t(img.hotspotX) * w / img.width);
    icon->hotY = isIcon ? DWORD(h / 2) : DWORD(int64_t(img.hotspotY) * h / img.height);
    icon->color = stretched(color, w, h);
    icon->mask = stretched(mask, w, monochrome ? 2 * h : h);
    return icon;
}

// The same as an object of its own. An icon's pictures are never drawn into (CopyIcon shares
// them too), so icons made from one image share them.
HICON iconObject(const Icon& picture, Source src, bool shared) {
    auto icon = std::make_shared<Icon>(picture);
    icon->stock = false;
    icon->source = std::move(src);
    icon->shared = shared;
    return static_cast<HICON>(addObject(icon));
}

HICON iconFromImage(const res::IconImage& img, bool isIcon, Source src, bool shared, int cx, int cy) {
    auto picture = iconPicture(img, isIcon, cx, cy);
    return picture ? iconObject(*picture, std::move(src), shared) : nullptr;
}

HICON loadIconFromModule(HMODULE module, LPCSTR name, bool isIcon, int cx, int cy, bool shared);

// Shared icons and cursors: loading the same one again gives the same handle.
HICON iconFromModule(HMODULE module, LPCSTR name, bool isIcon, int cx, int cy, bool shared) {
    if (!shared) return loadIconFromModule(module, name, isIcon, cx, cy, false);
    static std::mutex lock;
    static std::map<std::string, HICON> loaded;
    Source src = sourceOf(module, name);
    std::string key = std::to_string(reinterpret_cast<uintptr_t>(module)) + "|" +
                      std::to_string(src.resource) + "|" + src.name + "|" + (isIcon ? "i" : "c") +
                      std::to_string(cx) + "x" + std::to_string(cy);
    std::lock_guard<std::mutex> g(lock);
    if (auto it = loaded.find(key); it != loaded.end() && iconOf(it->second)) return it->second;
    HICON h = loadIconFromModule(module, name, isIcon, cx, cy, true);
    if (h) loaded[key] = h;
    return h;
}

HICON loadIconFromModule(HMODULE module, LPCSTR name, bool isIcon, int cx, int cy, bool shared) {
    auto id = res::idFromA(name);
    if (!id) {
        SetLastError(id.error());
        return nullptr;
    }
    WORD groupType = isIcon ? res::kGroupIcon : res::kGroupCursor;
    auto group = res::load(module, res::Id::of(groupType), *id);
    if (!group) {
        SetLastError(group.error());
        return nullptr;
    }
    auto dir = res::parseGroupDirectory(*group, isIcon ? 1 : 2);
    if (!dir) {
        SetLastError(dir.error());
        return nullptr;
    }
    // A size of 0 is the image's own: the first image's, unless the other size asks for another.
    if (dir->entries.empty()) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    int w = cx > 0 ? cx : dir->entries[0].width, h = cy > 0 ? cy : dir->entries[0].height;
    int best = res::bestEntry(*dir, w, h);
    if (best < 0) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    auto data = res::load(module, res::Id::of(isIcon ? res::kIcon : res::kCursor),
                          res::Id::of(dir->entries[size_t(best)].id));
    if (!data) {
        SetLastError(data.error());
        return nullptr;
    }
    // The image decoded once per module and size.
    const std::string key = pictureKey(isIcon ? "icon" : "cursor", data->data(), 0, cx, cy);
    auto kept = std::static_pointer_cast<const Icon>(res::madeFrom(module, key));
    if (!kept) {
        auto img = res::parseIconImage(*data, isIcon ? res::ImageKind::Icon : res::ImageKind::Cursor);
        if (!img) {
            SetLastError(img.error());
            return nullptr;
        }
        auto made = iconPicture(*img, isIcon, cx, cy);
        if (!made) return nullptr;
        res::keepMade(
            module, key, made,
            (made->color ? made->color->own.size() : 0) + (made->mask ? made->mask->own.size() : 0));
        kept = made;
    }
    return iconObject(*kept, sourceOf(module, name), shared);
}

// An .ico or .cur file: ICONDIR, entries, images.
HICON iconFromFile(const std::vector<BYTE>& file, bool isIcon, int cx, int cy, LPCSTR path) {
    auto word = [&](size_t at) {
        return at + 2 <= file.size() ? WORD(file[at] | (file[at + 1] << 8)) : WORD(0);
    };
    auto dword = [&](size_t at) {
        return at + 4 <= file.size() ? DWORD(word(at) | (DWORD(word(at + 2)) << 16)) : DWORD(0);
    };
    if (file.size() < 6 || word(2) != (isIcon ? 1 : 2)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    int count = word(4);
    // A size of 0 is the image's own: the first image's, unless the other size asks for another.
    int w = cx, h = cy;
    if (count > 0 && file.size() >= 6 + 16) {
        if (w <= 0) w = file[6] ? file[6] : 256;
        if (h <= 0) h = file[7] ? file[7] : 256;
    }
    int best = -1, bestScore = 1 << 30;
    for (int i = 0; i < count; ++i) {
        size_t e = 6 + size_t(i) * 16;
        if (e + 16 > file.size()) break;
        int ew = file[e] ? file[e] : 256, eh = file[e + 1] ? file[e + 1] : 256;
        int score = std::abs(ew - w) + std::abs(eh - h);
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    if (best < 0) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    size_t e = 6 + size_t(best) * 16;
    DWORD size = dword(e + 8), offset = dword(e + 12);
    if (offset > file.size() || size > file.size() - offset) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    std::vector<BYTE> data;
    data.reserve(size_t(size) + 4);
    // A cursor file keeps the hot spot in the entry; a cursor resource starts with it.
    if (!isIcon) data.insert(data.end(), file.data() + e + 4, file.data() + e + 8);
    data.insert(data.end(), file.data() + offset, file.data() + offset + size);
    auto img = res::parseIconImage(res::Bytes(data.data(), data.size()),
                                   isIcon ? res::ImageKind::Icon : res::ImageKind::Cursor);
    if (!img) {
        SetLastError(img.error());
        return nullptr;
    }
    Source src;
    src.name = path;
    return iconFromImage(*img, isIcon, src, false, cx, cy);
}

// ---- The system's icons, drawn here at 32 by 32 ----

HICON systemIcon(WORD id) {
    static std::mutex lock;
    static std::map<WORD, HICON> made;
    std::lock_guard<std::mutex> g(lock);
    if (auto it = made.find(id); it != made.end()) return it->second;
    const int n = 32;
    auto color = Surface::make(n, n, 32);
    auto mask = Surface::make(n, n, 1);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) mask->set(x, y, 1);  // transparent everywhere to start with
    auto put = [&](int x, int y, COLORREF c) {
        if (x < 0 || y < 0 || x >= n || y >= n) return;
        color->set(x, y, color->fromColor(c));
        mask->set(x, y, 0);
    };
    auto disc = [&](COLORREF fill, COLORREF edge) {
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                double d = std::hypot(x - 15.5, y - 15.5);
                if (d <= 13.5)
                    put(x, y, fill);
                else if (d <= 14.5)
                    put(x, y, edge);
            }
    };
    auto block = [&](int x0, int y0, int x1, int y1, COLORREF c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) put(x, y, c);
    };
    const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0);
    switch (id) {
        case 32513:  // hand: a red disc with a white cross
            disc(RGB(255, 0, 0), RGB(128, 0, 0));
            for (int i = -7; i <= 7; ++i)
                block(15 + i, 15 + i, 17 + i, 17 + i, white), block(15 + i, 15 - i, 17 + i, 17 - i, white);
            break;
        case 32514:  // question: a blue disc with a white question mark
            disc(RGB(0, 0, 255), RGB(0, 0, 128));
            block(11, 7, 21, 10, white), block(19, 9, 22, 15, white), block(14, 14, 20, 17, white);
            block(14, 16, 17, 20, white), block(14, 22, 17, 25, white);
            break;
        case 32515:  // exclamation: a yellow triangle with a black mark
            for (int y = 3; y < 30; ++y) {
                int half = (y - 3) / 2 + 1;
                for (int x = 16 - half; x < 16 + half; ++x)
                    put(x, y, (x == 16 - half || x == 15 + half || y == 29) ? black : RGB(255, 255, 0));
            }
            block(14, 11, 18, 22, black), block(14, 24, 18, 27, black);
            break;
        case 32516:  // asterisk: a white disc with a blue "i"
            disc(white, RGB(0, 0, 128));
            block(14, 7, 18, 11, RGB(0, 0, 255)), block(14, 13, 18, 25, RGB(0, 0, 255)),
                block(12, 23, 20, 25, RGB(0, 0, 255));
            break;
        default:  // application and logo: a window
            block(2, 4, 30, 28, black);
            block(3, 5, 29, 9, RGB(0, 0, 128));
            block(3, 9, 29, 27, white);
            break;
    }
    auto icon = std::make_shared<Icon>();
    icon->width = icon->height = n;
    icon->hotX = icon->hotY = n / 2;
    icon->color = color;
    icon->mask = mask;
    icon->source.resource = id;
    icon->shared = true;
    icon->stock = true;
    HICON h = static_cast<HICON>(addObject(icon));
    made[id] = h;
    return h;
}

// A system icon at another size than its own 32 by 32, stretched from it (0: its own width or
// height). Shared ones are made once per size; the others belong to the caller.
HICON systemIconAt(WORD id, int cx, int cy, bool shared) {
    HICON base = systemIcon(id);
    auto icon = iconOf(base);
    if (!icon) return nullptr;
    const int w = cx > 0 ? cx : icon->width, h = cy > 0 ? cy : icon->height;
    if (shared && w == icon->width && h == icon->height) return base;
    static std::mutex lock;
    static std::map<std::tuple<WORD, int, int>, HICON> made;
    std::unique_lock<std::mutex> g(lock, std::defer_lock);
    if (shared) {
        g.lock();
        if (auto it = made.find({id, w, h}); it != made.end() && iconOf(it->second)) return it->second;
    }
    auto sized = std::make_shared<Icon>();
    sized->isIcon = true;
    sized->width = w;
    sized->height = h;
    sized->hotX = DWORD(w / 2);
    sized->hotY = DWORD(h / 2);
    sized->color = stretched(icon->color, w, h);
    sized->mask = stretched(icon->mask, w, h);
    sized->source = icon->source;
    sized->shared = shared;
    HICON made1 = static_cast<HICON>(addObject(sized));
    if (shared) made[{id, w, h}] = made1;
    return made1;
}

std::shared_ptr<Surface> copySurface(const Surface& s) {
    auto c = std::make_shared<Surface>(s);
    c->own.assign(s.bits, s.bits + size_t(s.stride) * size_t(s.height));
    c->bits = c->own.data();
    return c;
}

}  // namespace

}  // namespace inkw::gdi

using namespace inkw::gdi;
namespace display = inkw::display;

extern "C" HBITMAP WINAPI LoadBitmapA(HINSTANCE instance, LPCSTR name) {
    return inkw::barrier::lastError("LoadBitmapA", HBITMAP(nullptr), [&]() -> HBITMAP {
        return static_cast<HBITMAP>(LoadImageA(instance, name, IMAGE_BITMAP, 0, 0, 0));
    });
}

extern "C" HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
    return inkw::barrier::lastError("LoadIconA", HICON(nullptr), [&]() -> HICON {
        if (!instance) {
            if (!IS_INTRESOURCE(name)) {
                SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
                return nullptr;
            }
            WORD id = LOWORD(reinterpret_cast<uintptr_t>(name));
            if (id < 32512 || id > 32517) {
                SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
                return nullptr;
            }
            return systemIcon(id);
        }
        // An icon of the system's icon size, stretched from the nearest image where it has none.
        return iconFromModule(instance, name, true, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                              true);
    });
}

extern "C" HANDLE WINAPI LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
    return inkw::barrier::lastError("LoadImageA", HANDLE(nullptr), [&]() -> HANDLE {
        if (!name) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        bool fromFile = flags & LR_LOADFROMFILE;
        if ((flags & LR_DEFAULTSIZE) && type != IMAGE_BITMAP) {
            if (cx == 0) cx = GetSystemMetrics(type == IMAGE_ICON ? SM_CXICON : SM_CXCURSOR);
            if (cy == 0) cy = GetSystemMetrics(type == IMAGE_ICON ? SM_CYICON : SM_CYCURSOR);
        }
        switch (type) {
            case IMAGE_BITMAP: {
                if (fromFile) {
                    auto file = readHostFile(name);
                    if (!file) {
                        SetLastError(ERROR_FILE_NOT_FOUND);
                        return nullptr;
                    }
                    if (file->size() < sizeof(BITMAPFILEHEADER) || (*file)[0] != 'B' || (*file)[1] != 'M') {
                        SetLastError(ERROR_INVALID_DATA);
                        return nullptr;
                    }
                    auto dib = inkw::res::parseDib(inkw::res::Bytes(file->data() + sizeof(BITMAPFILEHEADER),
                                                                    file->size() - sizeof(BITMAPFILEHEADER)));
                    if (!dib) {
                        SetLastError(dib.error());
                        return nullptr;
                    }
                    Source src;
                    src.name = name;
                    return bitmapFromDib(*dib, flags, src, cx, cy);
                }
                if (!instance) {
                    // The system's predefined bitmaps (OBM_*) are not built.
                    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
                    return nullptr;
                }
                return bitmapFromModule(instance, name, flags, cx, cy);
            }
            case IMAGE_ICON:
            case IMAGE_CURSOR: {
                bool isIcon = type == IMAGE_ICON;
                if (fromFile) {
                    auto file = readHostFile(name);
                    if (!file) {
                        SetLastError(ERROR_FILE_NOT_FOUND);
                        return nullptr;
                    }
                    return iconFromFile(*file, isIcon, cx, cy, name);
                }
                if (!instance) {
                    if (!isIcon) return LoadCursorA(nullptr, name);
                    // The system's icons (OIC_*, IDI_*), stretched to the size asked for.
                    WORD id = IS_INTRESOURCE(name) ? LOWORD(reinterpret_cast<uintptr_t>(name)) : 0;
                    if (id < 32512 || id > 32517) {
                        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
                        return nullptr;
                    }
                    return systemIconAt(id, cx, cy, flags & LR_SHARED);
                }
                return iconFromModule(instance, name, isIcon, cx, cy, flags & LR_SHARED);
            }
            default:
                SetLastError(ERROR_INVALID_PARAMETER);
                return nullptr;
        }
    });
}

extern "C" HICON WINAPI CreateIconIndirect(PICONINFO info) {
    return inkw::barrier::lastError("CreateIconIndirect", HICON(nullptr), [&]() -> HICON {
        if (!info) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        auto mask = bitmapOf(info->hbmMask);
        auto color = info->hbmColor ? bitmapOf(info->hbmColor) : nullptr;
        if (!mask || (info->hbmColor && !color)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        auto icon = std::make_shared<Icon>();
        icon->isIcon = info->fIcon != FALSE;
        icon->mask = copySurface(*mask->surface);
        if (color) icon->color = copySurface(*color->surface);
        icon->width = mask->surface->width;
        icon->height = color ? mask->surface->height : mask->surface->height / 2;
        icon->hotX = icon->isIcon ? DWORD(icon->width / 2) : info->xHotspot;
        icon->hotY = icon->isIcon ? DWORD(icon->height / 2) : info->yHotspot;
        if (color) icon->source = color->surface->source;
        return static_cast<HICON>(addObject(icon));
    });
}

extern "C" BOOL WINAPI GetIconInfo(HICON hicon, PICONINFO info) try {
    auto icon = iconOf(hicon);
    if (!icon || !info) {
        SetLastError(icon ? ERROR_INVALID_PARAMETER : ERROR_INVALID_CURSOR_HANDLE);
        return FALSE;
    }
    auto wrap = [](std::shared_ptr<Surface> s) {
        auto b = std::make_shared<Bitmap>();
        b->surface = copySurface(*s);
        return static_cast<HBITMAP>(addObject(b));
    };
    info->fIcon = icon->isIcon;
    info->xHotspot = icon->hotX;
    info->yHotspot = icon->hotY;
    info->hbmMask = wrap(icon->mask);
    info->hbmColor = icon->color ? wrap(icon->color) : nullptr;
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("GetIconInfo", BOOL(FALSE));
}

extern "C" HICON WINAPI CopyIcon(HICON hicon) {
    return inkw::barrier::lastError("CopyIcon", HICON(nullptr), [&]() -> HICON {
        auto icon = iconOf(hicon);
        if (!icon) {
            SetLastError(ERROR_INVALID_CURSOR_HANDLE);
            return nullptr;
        }
        auto c = std::make_shared<Icon>(*icon);
        c->stock = false;
        c->shared = false;
        return static_cast<HICON>(addObject(c));
    });
}

extern "C" BOOL WINAPI DestroyIcon(HICON hicon) try {
    auto icon = iconOf(hicon);
    if (!icon) {
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return FALSE;
    }
    // A shared icon belongs to the system and stays.
    if (!icon->shared) removeObject(hicon);
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("DestroyIcon", BOOL(FALSE));
}

extern "C" BOOL WINAPI DrawIconEx(HDC hdc, int x, int y, HICON hicon, int cx, int cy, UINT step,
                                  HBRUSH flickerFree, UINT flags) {
    return inkw::barrier::lastError("DrawIconEx", BOOL(FALSE), [&]() -> BOOL {
        auto dc = dcOf(hdc);
        if (!dc) return FALSE;
        auto icon = iconOf(hicon);
        if (!icon || step != 0) {
            SetLastError(icon ? ERROR_INVALID_PARAMETER : ERROR_INVALID_CURSOR_HANDLE);
            return FALSE;
        }
        if (cx == 0) cx = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CXICON) : icon->width;
        if (cy == 0) cy = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CYICON) : icon->height;
        if (!(flags & DI_NORMAL)) flags |= DI_NORMAL;
        {
            QuietRecording quiet;
            if (flickerFree) {
                RECT r{x, y, x + cx, y + cy};
                FillRect(hdc, &r, flickerFree);
            }
            auto blitSurface = [&](const std::shared_ptr<Surface>& s, int srcY, DWORD rop) {
                auto tmp = std::make_shared<Bitmap>();
                tmp->surface = s;
                HBITMAP hb = static_cast<HBITMAP>(addObject(tmp));
                HDC mem = CreateCompatibleDC(hdc);
                HGDIOBJ old = SelectObject(mem, hb);
                COLORREF text = SetTextColor(hdc, RGB(0, 0, 0)), bk = SetBkColor(hdc, RGB(255, 255, 255));
                StretchBlt(hdc, x, y, cx, cy, mem, 0, srcY, icon->width, icon->height, rop);
                SetTextColor(hdc, text);
                SetBkColor(hdc, bk);
                SelectObject(mem, old);
                DeleteDC(mem);
                removeObject(hb);
            };
            bool both = (flags & DI_NORMAL) == DI_NORMAL;
            if (flags & DI_MASK) blitSurface(icon->mask, 0, both ? SRCAND : SRCCOPY);
            if (flags & DI_IMAGE) {
                if (icon->color)
                    blitSurface(icon->color, 0, both ? SRCINVERT : SRCCOPY);
                else
                    blitSurface(icon->mask, icon->height,
                                both ? SRCINVERT : SRCCOPY);  // monochrome: the lower half
            }
        }
        if (dc->recording()) {
            display::Op op;
            op.kind = display::OpKind::Icon;
            op.rect = dc->toDevice(RECT{x, y, x + cx, y + cy});
            op.module = icon->source.module;
            op.resource = icon->source.resource;
            op.resourceName = icon->source.name;
            op.size = SIZE{icon->width, icon->height};
            op.mode = (flags & DI_NORMAL) == DI_NORMAL ? display::BlendMode::Transparent
                                                       : display::BlendMode::Opaque;
            record(*dc, op);
        }
        return TRUE;
    });
}

extern "C" BOOL WINAPI DrawIcon(HDC hdc, int x, int y, HICON hicon) {
    return inkw::barrier::lastError("DrawIcon", BOOL(FALSE), [&]() -> BOOL {
        return DrawIconEx(hdc, x, y, hicon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
    });
}

// ---- ExtractIconExA: the icons of a file by position ----

namespace {

// One icon of a group found in a .res image, at a size, as a new icon the caller destroys.
HICON iconOfGroup(const std::vector<inkw::res::Entry>& entries, const inkw::res::Entry& group, int size,
                  Source src) {
    auto dir = inkw::res::parseGroupDirectory(group.data, 1);
    if (!dir) return nullptr;
    int best = inkw::res::bestEntry(*dir, size, size);
    if (best < 0) return nullptr;
    const inkw::res::Id image = inkw::res::Id::of(dir->entries[size_t(best)].id);
    for (const inkw::res::Entry& e : entries) {
        if (!(e.type == inkw::res::Id::of(inkw::res::kIcon)) || !(e.name == image)) continue;
        auto img = inkw::res::parseIconImage(e.data, inkw::res::ImageKind::Icon);
        if (!img) return nullptr;
        return iconFromImage(*img, true, std::move(src), false, size, size);
    }
    return nullptr;
}

// A module's icon groups in the order of its resource directory: named groups first (by their
// names), then numbered ones by ascending number; one entry per group whatever its languages.
std::vector<const inkw::res::Entry*> iconGroups(const std::vector<inkw::res::Entry>& entries) {
    std::vector<const inkw::res::Entry*> groups;
    for (const inkw::res::Entry& e : entries) {
        if (!(e.type == inkw::res::Id::of(inkw::res::kGroupIcon))) continue;
        bool seen = false;
        for (const inkw::res::Entry* g : groups) seen = seen || g->name == e.name;
        if (!seen) groups.push_back(&e);
    }
    std::stable_sort(groups.begin(), groups.end(), [](const inkw::res::Entry* a, const inkw::res::Entry* b) {
        if (a->name.isName() != b->name.isName()) return a->name.isName();
        if (a->name.isName()) return a->name.name < b->name.name;
        return a->name.number < b->name.number;
    });
    return groups;
}

}  // namespace

extern "C" UINT WINAPI ExtractIconExA(LPCSTR lpszFile, int nIconIndex, HICON* phiconLarge, HICON* phiconSmall,
                                      UINT nIcons) {
    return inkw::barrier::lastError("ExtractIconExA", UINT(0), [&]() -> UINT {
        if (!lpszFile || !*lpszFile) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        const bool countOnly = nIconIndex == -1 && !phiconLarge && !phiconSmall;
        const int large = GetSystemMetrics(SM_CXICON), small = GetSystemMetrics(SM_CXSMICON);
        std::ifstream probe(inkw::machine::hostPathOf(lpszFile), std::ios::binary);
        char head[4] = {};
        if (!probe || !probe.read(head, 4)) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return 0;
        }
        probe.close();
        UINT extracted = 0;
        if (head[0] == 0 && head[1] == 0 && head[2] == 1 && head[3] == 0) {
            // An icon file holds one icon, at position 0.
            if (countOnly) return 1;
            if (nIconIndex != 0 || nIcons == 0) return 0;
            if (phiconLarge && (phiconLarge[0] = static_cast<HICON>(LoadImageA(
                                    nullptr, lpszFile, IMAGE_ICON, large, large, LR_LOADFROMFILE))))
                ++extracted;
            if (phiconSmall && (phiconSmall[0] = static_cast<HICON>(LoadImageA(
                                    nullptr, lpszFile, IMAGE_ICON, small, small, LR_LOADFROMFILE))))
                ++extracted;
            return extracted;
        }
        auto image = inkw::res::resourcesOfFile(lpszFile);
        if (!image) {
            SetLastError(image.error());
            return 0;
        }
        auto entries = inkw::res::readResFile(inkw::res::Bytes(image->data(), image->size()));
        if (!entries) {
            SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
            return 0;
        }
        std::vector<const inkw::res::Entry*> groups = iconGroups(*entries);
        if (countOnly) return UINT(groups.size());
        // A negative index names the first icon by its resource number.
        size_t first = groups.size();
        if (nIconIndex >= 0) {
            first = size_t(nIconIndex);
        } else {
            for (size_t i = 0; i < groups.size(); ++i)
                if (groups[i]->name == inkw::res::Id::of(WORD(-nIconIndex))) first = i;
        }
        // Pictures of a loaded module are named by it in display lists; others by the file.
        HMODULE module = GetModuleHandleA(lpszFile);
        for (UINT i = 0; i < nIcons && first + i < groups.size(); ++i) {
            const inkw::res::Entry& group = *groups[first + i];
            Source src;
            src.module = module;
            if (group.name.isNumber()) src.resource = group.name.number;
            if (!module || !group.name.isNumber()) src.name = lpszFile;
            if (phiconLarge && (phiconLarge[i] = iconOfGroup(*entries, group, large, src))) ++extracted;
            if (phiconSmall && (phiconSmall[i] = iconOfGroup(*entries, group, small, src))) ++extracted;
        }
        SetLastError(ERROR_SUCCESS);
        return extracted;
    });
}
