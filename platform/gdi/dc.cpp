// Device contexts: memory DCs, the DCs the window manager hands out for windows and the screen,
// their attributes, origins, clipping and saved states. Windows draw into one 32-bit backing
// surface per top-level window, so children and non-client parts land in the same pixels.
#include <windows.h>

#include <user/hooks.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include <gdi/gdi.h>

namespace inkw::gdi {

RECT DC::toDevice(const RECT& r) const {
    POINT a = toDevice(r.left, r.top), b = toDevice(r.right, r.bottom);
    return RECT{a.x, a.y, b.x, b.y};
}

static RECT intersectRect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (r.left >= r.right || r.top >= r.bottom) return RECT{0, 0, 0, 0};
    return r;
}

RECT DC::clipRect() const {
    RECT r = bounds;
    if (surface) r = intersectRect(r, RECT{0, 0, surface->width, surface->height});
    if (state.userClip) r = intersectRect(r, deviceToSurface(*state.userClip));
    return r;
}

void DC::forEachSpan(const RECT& sr, const std::function<void(int, int, int)>& fn) const {
    RECT r = intersectRect(sr, clipRect());
    if (r.left >= r.right) return;
    std::vector<RECT> cut = excluded;
    for (const RECT& u : state.userExcluded) cut.push_back(deviceToSurface(u));
    if (cut.empty()) {
        for (int y = r.top; y < r.bottom; ++y) fn(y, r.left, r.right);
        return;
    }
    std::vector<std::pair<int, int>> holes;
    for (int y = r.top; y < r.bottom; ++y) {
        holes.clear();
        for (const RECT& c : cut)
            if (y >= c.top && y < c.bottom && c.right > r.left && c.left < r.right) holes.emplace_back(c.left, c.right);
        std::sort(holes.begin(), holes.end());
        int x = r.left;
        for (auto [a, b] : holes) {
            if (a > x) fn(y, x, std::min<int>(a, r.right));
            x = std::max(x, b);
            if (x >= r.right) break;
        }
        if (x < r.right) fn(y, x, r.right);
    }
}

// ---- Window surfaces ----

namespace {

std::mutex g_surfacesLock;
std::map<HWND, std::shared_ptr<Surface>> g_surfaces;
std::shared_ptr<Surface> g_screen;

RECT screenRect(HWND hwnd) {
    RECT r{0, 0, 0, 0};
    GetWindowRect(hwnd, &r);
    return r;
}

}  // namespace

HWND topLevelOf(HWND hwnd) {
    HWND h = hwnd;
    while (h && (GetWindowLongA(h, GWL_STYLE) & WS_CHILD)) {
        HWND p = GetParent(h);
        if (!p) break;
        h = p;
    }
    return h;
}

std::shared_ptr<Surface> existingWindowSurface(HWND top) {
    std::lock_guard<std::mutex> g(g_surfacesLock);
    auto it = g_surfaces.find(top);
    return it == g_surfaces.end() ? nullptr : it->second;
}

std::shared_ptr<Surface> windowSurface(HWND top) {
    RECT r = screenRect(top);
    int w = std::max<LONG>(1, r.right - r.left), h = std::max<LONG>(1, r.bottom - r.top);
    std::lock_guard<std::mutex> g(g_surfacesLock);
    // Forget the pixels of windows that are gone.
    for (auto it = g_surfaces.begin(); it != g_surfaces.end();)
        it = IsWindow(it->first) ? std::next(it) : g_surfaces.erase(it);
    auto& s = g_surfaces[top];
    if (!s || s->width != w || s->height != h) {
        auto fresh = Surface::make(w, h, 32);
        // A new window shows the button face until something paints it.
        DWORD face = fresh->fromColor(GetSysColor(COLOR_BTNFACE));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) fresh->set(x, y, face);
        if (s)
            for (int y = 0; y < std::min(h, s->height); ++y)
                for (int x = 0; x < std::min(w, s->width); ++x) fresh->set(x, y, s->get(x, y));
        s = fresh;
    }
    return s;
}

static std::shared_ptr<Surface> screenSurface() {
    std::lock_guard<std::mutex> g(g_surfacesLock);
    if (!g_screen) {
        g_screen = Surface::make(std::max(1, GetSystemMetrics(SM_CXSCREEN)), std::max(1, GetSystemMetrics(SM_CYSCREEN)), 32);
        DWORD desk = g_screen->fromColor(GetSysColor(COLOR_BACKGROUND));
        for (int y = 0; y < g_screen->height; ++y)
            for (int x = 0; x < g_screen->width; ++x) g_screen->set(x, y, desk);
    }
    return g_screen;
}

static void defaults(DC& dc) {
    dc.state.brush = static_cast<HBRUSH>(stockObject(WHITE_BRUSH));
    dc.state.pen = static_cast<HPEN>(stockObject(BLACK_PEN));
    dc.state.font = static_cast<HFONT>(stockObject(SYSTEM_FONT));
}

static HDC addDC(std::shared_ptr<DC> dc) {
    HDC h = static_cast<HDC>(addObject(dc));
    dc->handle = h;
    return h;
}

// The window manager's device contexts.
static HDC acquireWindowDC(HWND hwnd, bool whole, const RECT* clip) {
    auto dc = std::make_shared<DC>();
    defaults(*dc);
    if (!hwnd) {
        dc->type = DC::Type::Screen;
        dc->surface = screenSurface();
        dc->bounds = RECT{0, 0, dc->surface->width, dc->surface->height};
        return addDC(dc);
    }
    dc->type = DC::Type::Window;
    dc->hwnd = hwnd;
    dc->wholeWindow = whole;
    dc->paint = clip != nullptr && !whole;
    HWND top = topLevelOf(hwnd);
    dc->surface = windowSurface(top);
    RECT topR = screenRect(top);
    RECT wr = screenRect(hwnd);
    RECT cr{0, 0, 0, 0};
    GetClientRect(hwnd, &cr);
    POINT co{0, 0};
    ClientToScreen(hwnd, &co);
    RECT area = whole ? wr : RECT{co.x, co.y, co.x + cr.right, co.y + cr.bottom};
    // A child shows only inside its ancestors' client areas.
    for (HWND a = hwnd; a && a != top && (GetWindowLongA(a, GWL_STYLE) & WS_CHILD);) {
        HWND p = GetParent(a);
        if (!p) break;
        RECT pc{0, 0, 0, 0};
        GetClientRect(p, &pc);
        POINT po{0, 0};
        ClientToScreen(p, &po);
        area = intersectRect(area, RECT{po.x, po.y, po.x + pc.right, po.y + pc.bottom});
        a = p;
    }
    POINT devOrigin = whole ? POINT{wr.left, wr.top} : co;
    dc->origin = POINT{devOrigin.x - topR.left, devOrigin.y - topR.top};
    dc->bounds = RECT{area.left - topR.left, area.top - topR.top, area.right - topR.left, area.bottom - topR.top};
    if (clip) dc->bounds = intersectRect(dc->bounds, dc->deviceToSurface(*clip));
    // A child with WS_CLIPSIBLINGS leaves the siblings above it in the z-order alone.
    if ((GetWindowLongA(hwnd, GWL_STYLE) & (WS_CHILD | WS_CLIPSIBLINGS)) == (WS_CHILD | WS_CLIPSIBLINGS)) {
        for (HWND s = GetWindow(hwnd, GW_HWNDPREV); s; s = GetWindow(s, GW_HWNDPREV)) {
            if (!IsWindowVisible(s)) continue;
            RECT r = screenRect(s);
            dc->excluded.push_back(RECT{r.left - topR.left, r.top - topR.top, r.right - topR.left, r.bottom - topR.top});
        }
    }
    if (GetWindowLongA(hwnd, GWL_STYLE) & WS_CLIPCHILDREN) {
        for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            if (!IsWindowVisible(c)) continue;
            RECT r = screenRect(c);
            dc->excluded.push_back(RECT{r.left - topR.left, r.top - topR.top, r.right - topR.left, r.bottom - topR.top});
        }
    }
    if (dc->paint && (clip->left >= clip->right || clip->top >= clip->bottom)) {
        // A paint without an update region (an internal paint): the last list stays.
        dc->silent = true;
        dc->bounds = RECT{0, 0, 0, 0};
    }
    if (dc->paint && !dc->silent) beginPaintList(hwnd);
    return addDC(dc);
}

static void releaseWindowDC(HWND, HDC hdc) {
    auto dc = as<DC>(hdc, Kind::DC);
    if (!dc || dc->type == DC::Type::Memory) return;
    bool paint = dc->paint;
    HWND hwnd = dc->hwnd;
    // What this context could have touched, for a display that shows the window.
    RECT touched = dc->type == DC::Type::Window && !dc->silent ? dc->bounds : RECT{0, 0, 0, 0};
    removeObject(hdc);
    if (touched.left < touched.right && touched.top < touched.bottom)
        inkw::user::hooks::displayDamaged(topLevelOf(hwnd), touched);
    if (paint) afterPaint(hwnd);
}

static void fillForWindowManager(HDC dc, const RECT* rect, HBRUSH brush) {
    if (rect) FillRect(dc, rect, brush);
}

namespace {
struct InstallHooks {
    InstallHooks() {
        inkw::user::hooks::Drawing d;
        d.acquire = acquireWindowDC;
        d.release = releaseWindowDC;
        d.fill = fillForWindowManager;
        d.displayListJson = inkw::display::displayListJson;
        inkw::user::hooks::installDrawing(d);
    }
} g_install;
}  // namespace

}  // namespace inkw::gdi

using namespace inkw::gdi;

extern "C" HDC WINAPI CreateCompatibleDC(HDC hdc) {
    if (hdc && !dcOf(hdc)) return nullptr;
    auto dc = std::make_shared<DC>();
    dc->type = DC::Type::Memory;
    defaults(*dc);
    selectInto(*dc, defaultBitmap());
    return addDC(dc);
}

extern "C" BOOL WINAPI DeleteDC(HDC hdc) {
    auto dc = dcOf(hdc);
    if (!dc) return FALSE;
    if (dc->type != DC::Type::Memory) {
        // A window's DC goes back through ReleaseDC or EndPaint.
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (auto bm = bitmapOf(dc->state.bitmap)) bm->selectedInto = nullptr;
    for (auto& s : dc->saved)
        if (auto bm = bitmapOf(s.bitmap); bm && s.bitmap != dc->state.bitmap) bm->selectedInto = nullptr;
    removeObject(hdc);
    return TRUE;
}

extern "C" int WINAPI SaveDC(HDC hdc) {
    auto dc = dcOf(hdc);
    if (!dc) return 0;
    dc->saved.push_back(dc->state);
    return int(dc->saved.size());
}

extern "C" BOOL WINAPI RestoreDC(HDC hdc, int n) {
    auto dc = dcOf(hdc);
    if (!dc) return FALSE;
    int count = int(dc->saved.size());
    int index = n < 0 ? count + n : n - 1;  // -1 is the most recent
    if (n == 0 || index < 0 || index >= count) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DCState st = dc->saved[size_t(index)];
    dc->saved.resize(size_t(index));
    HBITMAP bitmap = st.bitmap;
    st.bitmap = dc->state.bitmap;
    dc->state = st;
    if (dc->type == DC::Type::Memory && bitmap != dc->state.bitmap) selectInto(*dc, bitmap);
    return TRUE;
}

extern "C" int WINAPI GetDeviceCaps(HDC hdc, int index) {
    auto dc = dcOf(hdc);
    if (!dc) return 0;
    switch (index) {
    case HORZRES: return GetSystemMetrics(SM_CXSCREEN);
    case VERTRES: return GetSystemMetrics(SM_CYSCREEN);
    case HORZSIZE: return GetSystemMetrics(SM_CXSCREEN) * 254 / 960;
    case VERTSIZE: return GetSystemMetrics(SM_CYSCREEN) * 254 / 960;
    case BITSPIXEL: return dc->surface ? dc->surface->bpp : 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT | RC_DI_BITMAP;
    default: return 0;
    }
}

static int clipKind(const DC& dc) {
    RECT r = dc.clipRect();
    if (r.left >= r.right || r.top >= r.bottom) return NULLREGION;
    return dc.excluded.empty() && dc.state.userExcluded.empty() ? SIMPLEREGION : COMPLEXREGION;
}

extern "C" int WINAPI GetClipBox(HDC hdc, LPRECT out) {
    auto dc = dcOf(hdc);
    if (!dc || !out) return ERROR;
    RECT r = dc->clipRect();
    if (r.left >= r.right || r.top >= r.bottom) {
        *out = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    // Back to logical coordinates.
    POINT shift{-dc->origin.x + dc->state.windowOrg.x - dc->state.viewportOrg.x,
                -dc->origin.y + dc->state.windowOrg.y - dc->state.viewportOrg.y};
    *out = RECT{r.left + shift.x, r.top + shift.y, r.right + shift.x, r.bottom + shift.y};
    return clipKind(*dc);
}

extern "C" int WINAPI IntersectClipRect(HDC hdc, int l, int t, int r, int b) {
    auto dc = dcOf(hdc);
    if (!dc) return ERROR;
    RECT d = dc->toDevice(RECT{l, t, r, b});
    dc->state.userClip = dc->state.userClip ? intersectRect(*dc->state.userClip, d) : d;
    return clipKind(*dc);
}

extern "C" int WINAPI ExcludeClipRect(HDC hdc, int l, int t, int r, int b) {
    auto dc = dcOf(hdc);
    if (!dc) return ERROR;
    dc->state.userExcluded.push_back(dc->toDevice(RECT{l, t, r, b}));
    return clipKind(*dc);
}

static BOOL setPoint(HDC hdc, POINT DCState::*field, int x, int y, LPPOINT old, bool offset = false) {
    auto dc = dcOf(hdc);
    if (!dc) return FALSE;
    POINT& p = dc->state.*field;
    if (old) *old = p;
    p = offset ? POINT{p.x + x, p.y + y} : POINT{x, y};
    return TRUE;
}

extern "C" BOOL WINAPI SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old) { return setPoint(hdc, &DCState::windowOrg, x, y, old); }
extern "C" BOOL WINAPI SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) { return setPoint(hdc, &DCState::viewportOrg, x, y, old); }
extern "C" BOOL WINAPI OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) {
    return setPoint(hdc, &DCState::viewportOrg, x, y, old, true);
}
extern "C" BOOL WINAPI SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old) { return setPoint(hdc, &DCState::brushOrg, x, y, old); }

extern "C" BOOL WINAPI GetWindowOrgEx(HDC hdc, LPPOINT p) {
    auto dc = dcOf(hdc);
    if (!dc || !p) return FALSE;
    *p = dc->state.windowOrg;
    return TRUE;
}
extern "C" BOOL WINAPI GetViewportOrgEx(HDC hdc, LPPOINT p) {
    auto dc = dcOf(hdc);
    if (!dc || !p) return FALSE;
    *p = dc->state.viewportOrg;
    return TRUE;
}

extern "C" int WINAPI SetMapMode(HDC hdc, int mode) {
    auto dc = dcOf(hdc);
    if (!dc) return 0;
    if (mode != MM_TEXT) {
        // Only the text mapping mode is built: one logical unit is one pixel.
        SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
        return 0;
    }
    return MM_TEXT;
}
extern "C" int WINAPI GetMapMode(HDC hdc) { return dcOf(hdc) ? MM_TEXT : 0; }

extern "C" BOOL WINAPI LPtoDP(HDC hdc, LPPOINT pts, int n) {
    auto dc = dcOf(hdc);
    if (!dc || (n > 0 && !pts)) return FALSE;
    for (int i = 0; i < n; ++i) pts[i] = dc->toDevice(pts[i].x, pts[i].y);
    return TRUE;
}
extern "C" BOOL WINAPI DPtoLP(HDC hdc, LPPOINT pts, int n) {
    auto dc = dcOf(hdc);
    if (!dc || (n > 0 && !pts)) return FALSE;
    for (int i = 0; i < n; ++i)
        pts[i] = POINT{pts[i].x + dc->state.windowOrg.x - dc->state.viewportOrg.x,
                       pts[i].y + dc->state.windowOrg.y - dc->state.viewportOrg.y};
    return TRUE;
}

// ---- Attributes ----

template <typename T>
static T swapAttr(HDC hdc, T DCState::*field, T value, T failed) {
    auto dc = dcOf(hdc);
    if (!dc) return failed;
    T old = dc->state.*field;
    dc->state.*field = value;
    return old;
}
template <typename T>
static T getAttr(HDC hdc, T DCState::*field, T failed) {
    auto dc = dcOf(hdc);
    return dc ? dc->state.*field : failed;
}

extern "C" COLORREF WINAPI SetTextColor(HDC hdc, COLORREF c) { return swapAttr(hdc, &DCState::textColor, c & 0x00FFFFFF, COLORREF(CLR_INVALID)); }
extern "C" COLORREF WINAPI GetTextColor(HDC hdc) { return getAttr(hdc, &DCState::textColor, COLORREF(CLR_INVALID)); }
extern "C" COLORREF WINAPI SetBkColor(HDC hdc, COLORREF c) { return swapAttr(hdc, &DCState::bkColor, c & 0x00FFFFFF, COLORREF(CLR_INVALID)); }
extern "C" COLORREF WINAPI GetBkColor(HDC hdc) { return getAttr(hdc, &DCState::bkColor, COLORREF(CLR_INVALID)); }
extern "C" int WINAPI SetBkMode(HDC hdc, int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return swapAttr(hdc, &DCState::bkMode, mode, 0);
}
extern "C" int WINAPI GetBkMode(HDC hdc) { return getAttr(hdc, &DCState::bkMode, 0); }
extern "C" UINT WINAPI SetTextAlign(HDC hdc, UINT a) { return swapAttr(hdc, &DCState::textAlign, a, UINT(GDI_ERROR)); }
extern "C" UINT WINAPI GetTextAlign(HDC hdc) { return getAttr(hdc, &DCState::textAlign, UINT(GDI_ERROR)); }
extern "C" int WINAPI SetROP2(HDC hdc, int rop2) {
    if (rop2 < R2_BLACK || rop2 > R2_WHITE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return swapAttr(hdc, &DCState::rop2, rop2, 0);
}
extern "C" int WINAPI GetROP2(HDC hdc) { return getAttr(hdc, &DCState::rop2, 0); }
extern "C" int WINAPI SetStretchBltMode(HDC hdc, int mode) {
    if (mode < BLACKONWHITE || mode > HALFTONE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return swapAttr(hdc, &DCState::stretchMode, mode, 0);
}
extern "C" int WINAPI GetStretchBltMode(HDC hdc) { return getAttr(hdc, &DCState::stretchMode, 0); }
extern "C" COLORREF WINAPI SetDCBrushColor(HDC hdc, COLORREF c) { return swapAttr(hdc, &DCState::dcBrushColor, c & 0x00FFFFFF, COLORREF(CLR_INVALID)); }
extern "C" COLORREF WINAPI SetDCPenColor(HDC hdc, COLORREF c) { return swapAttr(hdc, &DCState::dcPenColor, c & 0x00FFFFFF, COLORREF(CLR_INVALID)); }

extern "C" BOOL WINAPI GdiFlush(void) { return TRUE; }
