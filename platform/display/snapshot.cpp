// Snapshots: a window's pixels as the screen shows them, its client areas from the backing store of
// its top-level window and its non-client parts (borders, caption, menu bar, scroll bars) drawn in
// the classic style from the window manager's geometry, written as PNG through libpng.
#include <inkw/display.h>
#include <png.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <gdi/gdi.h>
#include <user/hooks.h>
#include <user/scroll.h>
#include <user/wm.h>
#include <user/window_dc.h>

namespace inkw::display {

namespace {

using gdi::Surface;

// Windows 95/98 and NT 4.0 draw the newer frames; NT 3.51 the older ones (black-lined frames, a
// system-menu box, arrow buttons and a centred title).
bool newLook() {
    OSVERSIONINFOA v{};
    v.dwOSVersionInfoSize = sizeof v;
    if (!GetVersionExA(&v)) return true;
    return v.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS ||
           (v.dwPlatformId == VER_PLATFORM_WIN32_NT && v.dwMajorVersion > 3);
}

const char* const kOldDown[] = {"XXXXXXX", ".XXXXX.", "..XXX..", "...X..."};
const char* const kOldUp[] = {"...X...", "..XXX..", ".XXXXX.", "XXXXXXX"};

void pattern(HDC dc, const RECT& box, const char* const* rows, int n, COLORREF c) {
    int w = int(std::strlen(rows[0]));
    int x0 = box.left + (box.right - box.left - w) / 2, y0 = box.top + (box.bottom - box.top - n) / 2;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < w; ++x)
            if (rows[y][x] == 'X') SetPixel(dc, x0 + x, y0 + y, c);
}

// The older caption: returns the title's box.
RECT oldCaption(HDC dc, const RECT& cap, DWORD style) {
    RECT title = cap;
    int bw = cap.bottom - cap.top;
    if (style & WS_SYSMENU) {
        RECT box{cap.left, cap.top, cap.left + bw, cap.bottom};
        FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
        RECT bar{box.left + 3, box.top + bw / 2 - 1, box.right - 3, box.top + bw / 2 + 2};
        FillRect(dc, &bar, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
        FrameRect(dc, &bar, GetSysColorBrush(COLOR_BTNSHADOW));
        RECT sep{box.right, cap.top, box.right + 1, cap.bottom};
        FillRect(dc, &sep, GetSysColorBrush(COLOR_WINDOWFRAME));
        title.left = sep.right;
    }
    int right = cap.right;
    for (DWORD button : {DWORD(WS_MAXIMIZEBOX), DWORD(WS_MINIMIZEBOX)}) {
        if (!(style & button)) continue;
        RECT b{right - bw, cap.top, right, cap.bottom};
        RECT sep{b.left - 1, cap.top, b.left, cap.bottom};
        FillRect(dc, &sep, GetSysColorBrush(COLOR_WINDOWFRAME));
        DrawEdge(dc, &b, EDGE_RAISED, BF_RECT | BF_MIDDLE);
        pattern(dc, b, button == WS_MAXIMIZEBOX ? kOldUp : kOldDown, 4, GetSysColor(COLOR_BTNTEXT));
        right = sep.left;
    }
    title.right = right;
    return title;
}

RECT relative(const RECT& r, const RECT& to) {
    return RECT{r.left - to.left, r.top - to.top, r.right - to.left, r.bottom - to.top};
}

// The window's scroll bars: an arrow at each end, the track between them and the thumb standing
// for the part in view; a bar that cannot scroll has grey arrows and no thumb. rect is the
// window's rectangle in picture coordinates.
void drawScrollBars(HDC dc, HWND hwnd, const RECT& rect, DWORD style) {
    using inkw::user::ScrollGeometry;
    if (!(style & (WS_VSCROLL | WS_HSCROLL))) return;
    // The track is a fine check of the highlight and the bar's colour.
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP check = CreateCompatibleBitmap(dc, 8, 8);
    HGDIOBJ was = SelectObject(mem, check);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            SetPixel(mem, x, y, GetSysColor((x + y) % 2 ? COLOR_SCROLLBAR : COLOR_BTNHIGHLIGHT));
    SelectObject(mem, was);
    DeleteDC(mem);
    HBRUSH track = CreatePatternBrush(check);
    for (int which : {SB_VERT, SB_HORZ}) {
        ScrollGeometry g;
        if (!inkw::user::scrollGeometry(hwnd, which, &g)) continue;
        RECT bar = g.bar;
        OffsetRect(&bar, rect.left, rect.top);
        FillRect(dc, &bar, track);
        auto part = [&](int from, int to) {
            return g.vertical ? RECT{bar.left, bar.top + from, bar.right, bar.top + to}
                              : RECT{bar.left + from, bar.top, bar.left + to, bar.bottom};
        };
        RECT first = part(0, g.arrow), last = part(g.length - g.arrow, g.length);
        UINT firstState = g.vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT;
        UINT lastState = g.vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT;
        if (g.disabled & ESB_DISABLE_UP) firstState |= DFCS_INACTIVE;
        if (g.disabled & ESB_DISABLE_DOWN) lastState |= DFCS_INACTIVE;
        if (g.pressed == inkw::user::kPartLineUp) firstState |= DFCS_PUSHED | DFCS_FLAT;
        if (g.pressed == inkw::user::kPartLineDown) lastState |= DFCS_PUSHED | DFCS_FLAT;
        if (g.arrow > 0) {
            DrawFrameControl(dc, &first, DFC_SCROLL, firstState);
            DrawFrameControl(dc, &last, DFC_SCROLL, lastState);
        }
        // The pressed part of the track darkens while the person holds it.
        if (g.pressed == inkw::user::kPartPageUp || g.pressed == inkw::user::kPartPageDown) {
            RECT held = g.pressed == inkw::user::kPartPageUp ? part(g.arrow, g.thumbStart)
                                                             : part(g.thumbEnd, g.length - g.arrow);
            FillRect(dc, &held, GetSysColorBrush(COLOR_3DDKSHADOW));
        }
        if (g.thumbEnd > g.thumbStart) {
            RECT thumb = part(g.thumbStart, g.thumbEnd);
            FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
            DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
        }
    }
    // Where both bars meet, a square of the face colour.
    if ((style & WS_VSCROLL) && (style & WS_HSCROLL)) {
        ScrollGeometry v, h;
        if (inkw::user::scrollGeometry(hwnd, SB_VERT, &v) && inkw::user::scrollGeometry(hwnd, SB_HORZ, &h)) {
            RECT corner{v.bar.left, h.bar.top, v.bar.right, h.bar.bottom};
            OffsetRect(&corner, rect.left, rect.top);
            FillRect(dc, &corner, GetSysColorBrush(COLOR_BTNFACE));
        }
    }
    DeleteObject(track);
    DeleteObject(check);
}

// Draws one window's non-client parts into a DC on the composed picture; rect is the window's
// rectangle in picture coordinates.
void drawFrame(HDC dc, HWND hwnd, RECT rect, bool topLevel) {
    DWORD style = DWORD(GetWindowLongA(hwnd, GWL_STYLE));
    DWORD ex = DWORD(GetWindowLongA(hwnd, GWL_EXSTYLE));
    if (style & WS_MINIMIZE) return;
    RECT r = rect;
    bool thick = style & WS_THICKFRAME;
    bool modern = newLook();
    bool dlg = inkw::user::hasDialogFrame(style, ex, modern);
    if (!modern && (thick || dlg)) {
        // A black line outside and inside, the border colour between.
        int width = thick ? GetSystemMetrics(SM_CXFRAME) : GetSystemMetrics(SM_CXDLGFRAME);
        FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&r, -1, -1);
        HBRUSH fill = GetSysColorBrush(thick ? COLOR_ACTIVEBORDER : COLOR_ACTIVECAPTION);
        for (int i = 2; i < width; ++i) {
            FrameRect(dc, &r, fill);
            InflateRect(&r, -1, -1);
        }
        FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&r, -1, -1);
    } else if (thick || (dlg && (!(style & WS_BORDER) || (style & WS_CAPTION) == WS_CAPTION)) ||
               (ex & WS_EX_DLGMODALFRAME)) {
        int width = thick ? GetSystemMetrics(SM_CXFRAME) : GetSystemMetrics(SM_CXDLGFRAME);
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
        HBRUSH face = GetSysColorBrush(thick ? COLOR_ACTIVEBORDER : COLOR_BTNFACE);
        for (int i = 2; i < width; ++i) {
            FrameRect(dc, &r, face);
            InflateRect(&r, -1, -1);
        }
    } else if (style & WS_BORDER) {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&r, -1, -1);
    }
    if ((style & WS_CAPTION) == WS_CAPTION) {
        bool tool = ex & WS_EX_TOOLWINDOW;
        int ch = tool ? GetSystemMetrics(SM_CYSMCAPTION) : GetSystemMetrics(SM_CYCAPTION);
        RECT cap{r.left, r.top, r.right, r.top + ch - 1};
        bool active = topLevel && (GetActiveWindow() == hwnd || GetForegroundWindow() == hwnd);
        FillRect(dc, &cap, GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        RECT line{r.left, cap.bottom, r.right, cap.bottom + 1};
        FillRect(dc, &line, GetSysColorBrush(COLOR_BTNFACE));
        int textLeft = cap.left + 2;
        UINT titleFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
        int right = cap.right - 2;
        if (!modern) {
            RECT title = oldCaption(dc, cap, style);
            textLeft = title.left;
            right = title.right;
            titleFormat |= DT_CENTER;
        } else if ((style & WS_SYSMENU) && !tool && !(ex & WS_EX_DLGMODALFRAME)) {
            HICON icon = reinterpret_cast<HICON>(GetClassLongPtrA(hwnd, GCLP_HICONSM));
            if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrA(hwnd, GCLP_HICON));
            int s = GetSystemMetrics(SM_CXSMICON);
            if (icon)
                DrawIconEx(dc, cap.left + 1, cap.top + (ch - 1 - s) / 2, icon, s, s, 0, nullptr, DI_NORMAL);
            textLeft = cap.left + s + 3;
        }
        int bw = GetSystemMetrics(SM_CXSIZE) - 2, bh = GetSystemMetrics(SM_CYSIZE) - 4;
        int by = cap.top + (ch - 1 - bh) / 2;
        if (modern && (style & WS_SYSMENU)) {
            RECT b{right - bw, by, right, by + bh};
            DrawFrameControl(dc, &b, DFC_CAPTION, DFCS_CAPTIONCLOSE);
            right = b.left - 2;
            if (ex & WS_EX_CONTEXTHELP) {
                RECT h{right - bw, by, right, by + bh};
                DrawFrameControl(dc, &h, DFC_CAPTION, DFCS_CAPTIONHELP);
                right = h.left - 2;
            }
            if (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) {
                RECT mx{right - bw, by, right, by + bh};
                DrawFrameControl(dc, &mx, DFC_CAPTION,
                                 ((style & WS_MAXIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX) |
                                     ((style & WS_MAXIMIZEBOX) ? 0 : DFCS_INACTIVE));
                RECT mn{mx.left - bw, by, mx.left, by + bh};
                DrawFrameControl(dc, &mn, DFC_CAPTION,
                                 DFCS_CAPTIONMIN | ((style & WS_MINIMIZEBOX) ? 0 : DFCS_INACTIVE));
                right = mn.left - 2;
            }
        }
        char text[512] = {};
        GetWindowTextA(hwnd, text, sizeof text);
        LOGFONTA lf{};
        lf.lfHeight = tool ? -10 : -12;
        lf.lfWeight = FW_BOLD;
        lf.lfCharSet = SHIFTJIS_CHARSET;
        std::strcpy(lf.lfFaceName, "\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e");
        HFONT font = CreateFontIndirectA(&lf);
        HGDIOBJ old = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        RECT tr{textLeft, cap.top, right, cap.bottom};
        DrawTextA(dc, text, -1, &tr, titleFormat);
        SelectObject(dc, old);
        DeleteObject(font);
        r.top += ch;
    }
    HMENU menu = (!(style & WS_CHILD)) ? GetMenu(hwnd) : nullptr;
    if (menu) {
        int mh = GetSystemMetrics(SM_CYMENU);
        RECT bar{r.left, r.top, r.right, r.top + mh};
        FillRect(dc, &bar, GetSysColorBrush(COLOR_MENU));
        HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        int x = bar.left;
        for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
            char item[256] = {};
            GetMenuStringA(menu, UINT(i), item, sizeof item, MF_BYPOSITION);
            if (char* tab = std::strchr(item, '\t')) *tab = 0;
            UINT state = GetMenuState(menu, UINT(i), MF_BYPOSITION);
            RECT calc{0, 0, 0, 0};
            DrawTextA(dc, item, -1, &calc, DT_SINGLELINE | DT_CALCRECT);
            RECT ir{x, bar.top, x + calc.right + 12, bar.bottom};
            SetTextColor(dc,
                         GetSysColor((state & (MF_GRAYED | MF_DISABLED)) ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
            DrawTextA(dc, item, -1, &ir, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
            x = ir.right;
        }
        SelectObject(dc, old);
        r.top += mh;
    }
    if (ex & WS_EX_CLIENTEDGE)
        DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    else if (ex & WS_EX_STATICEDGE)
        DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    drawScrollBars(dc, hwnd, rect, style);
}

// The frames of a window's children, bottom of the z-order first, each clipped to its parent's
// client area.
void drawChildFrames(HDC dc, HWND parent, const RECT& topRect, RECT clip) {
    std::vector<HWND> kids;
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) kids.push_back(c);
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        HWND c = *it;
        if (!IsWindowVisible(c)) continue;
        RECT wr;
        GetWindowRect(c, &wr);
        RECT rel = relative(wr, topRect);
        int saved = SaveDC(dc);
        IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
        drawFrame(dc, c, rel, false);
        RestoreDC(dc, saved);
        RECT cr;
        GetClientRect(c, &cr);
        POINT o{0, 0};
        ClientToScreen(c, &o);
        RECT childClient{o.x - topRect.left, o.y - topRect.top, o.x - topRect.left + cr.right,
                         o.y - topRect.top + cr.bottom};
        RECT inner;
        if (IntersectRect(&inner, &childClient, &clip)) drawChildFrames(dc, c, topRect, inner);
    }
}

}  // namespace

namespace {

// The top-level window composed with its frames, as the screen shows it, on a copy of its
// backing store; only the part inside area (window coordinates) is sure to be drawn.
std::shared_ptr<Surface> compose(HWND top, const RECT& area) {
    auto backing = inkw::user::windowdc::picture(top);
    // Compose on a copy, so the backing store keeps only what the windows painted.
    auto picture = std::make_shared<Surface>(*backing);
    picture->own.assign(backing->bits, backing->bits + size_t(backing->stride) * size_t(backing->height));
    picture->bits = picture->own.data();
    auto bm = std::make_shared<gdi::Bitmap>();
    bm->surface = picture;
    HBITMAP hb = static_cast<HBITMAP>(gdi::addObject(bm));
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, hb);
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    RECT topRect;
    GetWindowRect(top, &topRect);
    drawFrame(dc, top, RECT{0, 0, topRect.right - topRect.left, topRect.bottom - topRect.top}, true);
    RECT cr;
    GetClientRect(top, &cr);
    POINT o{0, 0};
    ClientToScreen(top, &o);
    // A minimized window shows as its icon alone, whatever its children are.
    if (!IsIconic(top)) {
        RECT client{o.x - topRect.left, o.y - topRect.top, o.x - topRect.left + cr.right,
                    o.y - topRect.top + cr.bottom};
        RECT inner;
        if (IntersectRect(&inner, &client, &area)) drawChildFrames(dc, top, topRect, inner);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    gdi::removeObject(hb);
    return picture;
}

Image crop(const Surface& picture, const RECT& area) {
    Image img;
    // Never larger than the picture can be: a window beyond the largest picture is cut.
    img.width = std::clamp<LONG>(area.right - area.left, 0, inkw::user::windowdc::kMaxPictureSide);
    img.height = std::clamp<LONG>(area.bottom - area.top, 0, inkw::user::windowdc::kMaxPictureSide);
    img.pixels.assign(size_t(img.width) * size_t(img.height), 0);
    for (int y = 0; y < img.height; ++y) {
        int sy = area.top + y;
        if (sy < 0 || sy >= picture.height) continue;
        for (int x = 0; x < img.width; ++x) {
            int sx = area.left + x;
            if (sx < 0 || sx >= picture.width) continue;
            img.pixels[size_t(y) * size_t(img.width) + size_t(x)] = picture.get(sx, sy);
        }
    }
    return img;
}

}  // namespace

std::optional<Image> capture(HWND hwnd) {
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return std::nullopt;
    }
    HWND top = inkw::user::windowdc::topLevelOf(hwnd);
    RECT topRect, want;
    GetWindowRect(top, &topRect);
    GetWindowRect(hwnd, &want);
    RECT whole{0, 0, topRect.right - topRect.left, topRect.bottom - topRect.top};
    auto picture = compose(top, whole);
    return crop(*picture, relative(want, topRect));
}

std::optional<Image> captureArea(HWND topLevel, const RECT& area) {
    if (!IsWindow(topLevel) || inkw::user::windowdc::topLevelOf(topLevel) != topLevel) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return std::nullopt;
    }
    RECT topRect;
    GetWindowRect(topLevel, &topRect);
    RECT whole{0, 0, topRect.right - topRect.left, topRect.bottom - topRect.top}, cut;
    if (!IntersectRect(&cut, &whole, &area)) return Image{};
    auto picture = compose(topLevel, cut);
    return crop(*picture, cut);
}

namespace {

std::atomic<unsigned> g_tempSerial{0};

bool writePngFile(const Image& image, const std::string& hostPath) {
    if (image.width <= 0 || image.height <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    FILE* f = std::fopen(hostPath.c_str(), "wb");
    if (!f) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    std::vector<png_byte> row(size_t(image.width) * 3);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        SetLastError(ERROR_WRITE_FAULT);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            uint32_t p = image.at(x, y);
            row[size_t(x) * 3] = png_byte(p >> 16);
            row[size_t(x) * 3 + 1] = png_byte(p >> 8);
            row[size_t(x) * 3 + 2] = png_byte(p);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    bool ok = std::fclose(f) == 0;
    if (!ok) SetLastError(ERROR_WRITE_FAULT);
    return ok;
}

}  // namespace

bool writePng(const Image& image, const std::string& hostPath) {
    // Written beside its place and renamed over it: a reader (a person's viewer, a test) sees the
    // previous picture or the new one, never a half-written file.
    std::string tmp = hostPath + ".tmp." + std::to_string(::getpid()) + "." +
                      std::to_string(g_tempSerial.fetch_add(1, std::memory_order_relaxed));
    if (!writePngFile(image, tmp)) {
        std::remove(tmp.c_str());
        return false;
    }
    if (std::rename(tmp.c_str(), hostPath.c_str()) != 0) {
        std::remove(tmp.c_str());
        SetLastError(ERROR_WRITE_FAULT);
        return false;
    }
    return true;
}

bool writeSnapshot(HWND hwnd, const std::string& hostPath) {
    auto img = capture(hwnd);
    if (!img) return false;
    return writePng(*img, hostPath);
}

}  // namespace inkw::display

namespace {
// Paints write snapshots through this area once it is loaded.
const bool g_snapshotsInstalled =
    (inkw::user::hooks::installSnapshotWriter(&inkw::display::writeSnapshot), true);
}  // namespace
