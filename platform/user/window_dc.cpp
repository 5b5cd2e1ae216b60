// The device contexts the window manager hands out (GetDC, GetWindowDC, BeginPaint) on the
// backing surface of each top-level window, so children and non-client parts land in the same
// pixels, and on the screen; their origin and clipping follow the window tree.
#include <user/window_dc.h>

#include <windows.h>

#include <gdi/gdi.h>
#include <inkw/display.h>
#include <user/hooks.h>
#include <user/wm.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <mutex>

namespace inkw::user::windowdc {

using namespace inkw::gdi;

namespace {

RECT intersectRect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.left >= r.right || r.top >= r.bottom) return RECT{0, 0, 0, 0};
    return r;
}

}  // namespace

namespace {

std::mutex g_surfacesLock;
std::map<HWND, std::shared_ptr<Surface>> g_surfaces;
// Hidden windows painted for a snapshot just now: their contexts draw into their pictures.
std::set<HWND> g_offscreen;
// The screen's pixels live while a context on the screen is out: code asks for one to measure
// text or to make compatible bitmaps, and a process kept a whole screen (3 MB at 1024x768) for
// good after its first menu.
std::weak_ptr<Surface> g_screen;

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

std::shared_ptr<Surface> existingSurface(HWND top) {
    std::lock_guard<std::mutex> g(g_surfacesLock);
    auto it = g_surfaces.find(top);
    return it == g_surfaces.end() ? nullptr : it->second;
}

std::shared_ptr<Surface> surface(HWND top) {
    RECT r = screenRect(top);
    // A window's picture covers at most kMaxPictureSide pixels each way: a window made larger
    // (from a damaged dialog template, say) would otherwise ask for terabytes. What lies beyond
    // is not drawn; DCs are clipped to the picture.
    int w = std::clamp<LONG>(r.right - r.left, 1, kMaxPictureSide);
    int h = std::clamp<LONG>(r.bottom - r.top, 1, kMaxPictureSide);
    std::lock_guard<std::mutex> g(g_surfacesLock);
    auto& s = g_surfaces[top];
    if (!s || s->width != w || s->height != h) {
        auto fresh = Surface::make(w, h, 32);
        // A new window shows the button face until something paints it; a resized one keeps
        // what it showed. Row by row: a picture may be 4096 pixels each way.
        DWORD face = fresh->fromColor(GetSysColor(COLOR_BTNFACE));
        for (int x = 0; x < w; ++x) fresh->set(x, 0, face);
        const size_t rowBytes = size_t(w) * 4;
        for (int y = 1; y < h; ++y) std::memcpy(fresh->row(y), fresh->row(0), rowBytes);
        if (s && s->bpp == fresh->bpp) {
            const size_t kept = size_t(std::min(w, s->width)) * 4;
            for (int y = 0; y < std::min(h, s->height); ++y) std::memcpy(fresh->row(y), s->row(y), kept);
        }
        s = fresh;
    }
    return s;
}

std::shared_ptr<Surface> picture(HWND top) {
    if (IsWindowVisible(top)) return surface(top);
    // A hidden window has no pixels: it paints into a picture of its own for the asker, which
    // it does not keep.
    {
        std::lock_guard<std::mutex> g(g_surfacesLock);
        g_offscreen.insert(top);
    }
    auto s = surface(top);
    paintHiddenTree(top);
    std::lock_guard<std::mutex> g(g_surfacesLock);
    g_offscreen.erase(top);
    g_surfaces.erase(top);
    return s;
}

void releaseSurface(HWND top) {
    std::shared_ptr<Surface> gone;  // freed outside the lock
    std::lock_guard<std::mutex> g(g_surfacesLock);
    auto it = g_surfaces.find(top);
    if (it == g_surfaces.end()) return;
    gone = std::move(it->second);
    g_surfaces.erase(it);
}

namespace {

std::shared_ptr<Surface> screenSurface() {
    const int w = std::max(1, GetSystemMetrics(SM_CXSCREEN)), h = std::max(1, GetSystemMetrics(SM_CYSCREEN));
    const COLORREF desktop = GetSysColor(COLOR_BACKGROUND);
    std::lock_guard<std::mutex> g(g_surfacesLock);
    if (auto s = g_screen.lock()) return s;
    auto s = Surface::make(w, h, 32);
    DWORD desk = s->fromColor(desktop);
    for (int x = 0; x < w; ++x) s->set(x, 0, desk);
    for (int y = 1; y < h; ++y) std::memcpy(s->row(y), s->row(0), size_t(w) * 4);
    g_screen = s;
    return s;
}

bool offscreen(HWND top) {
    std::lock_guard<std::mutex> g(g_surfacesLock);
    return g_offscreen.count(top) != 0;
}

// What the device contexts of a hidden window draw into: nothing shows, so nothing is kept. One
// pixel, never written: such a context's bounds are empty.
std::shared_ptr<Surface> nowhere() {
    static const std::shared_ptr<Surface> s = Surface::make(1, 1, 32);
    return s;
}

}  // namespace

HDC acquire(HWND hwnd, bool whole, const RECT* clip) {
    auto dc = std::make_shared<DC>();
    setDefaults(*dc);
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
    // Only a shown window has pixels: a hidden one's drawing is clipped away, as on the screen
    // (its display list is still recorded). It gets its picture when it is first shown and
    // painted, and loses it when it is hidden again.
    const bool shown = IsWindowVisible(top) || offscreen(top);
    dc->surface = shown ? surface(top) : nowhere();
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
    dc->bounds =
        RECT{area.left - topR.left, area.top - topR.top, area.right - topR.left, area.bottom - topR.top};
    if (clip) dc->bounds = intersectRect(dc->bounds, dc->deviceToSurface(*clip));
    dc->bounds = intersectRect(dc->bounds, RECT{0, 0, dc->surface->width, dc->surface->height});
    if (!shown) dc->bounds = RECT{0, 0, 0, 0};
    // A child with WS_CLIPSIBLINGS leaves the siblings above it in the z-order alone.
    if ((GetWindowLongA(hwnd, GWL_STYLE) & (WS_CHILD | WS_CLIPSIBLINGS)) == (WS_CHILD | WS_CLIPSIBLINGS)) {
        for (HWND s = GetWindow(hwnd, GW_HWNDPREV); s; s = GetWindow(s, GW_HWNDPREV)) {
            if (!IsWindowVisible(s)) continue;
            RECT r = screenRect(s);
            dc->excluded.push_back(
                RECT{r.left - topR.left, r.top - topR.top, r.right - topR.left, r.bottom - topR.top});
        }
    }
    if (GetWindowLongA(hwnd, GWL_STYLE) & WS_CLIPCHILDREN) {
        for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            if (!IsWindowVisible(c)) continue;
            RECT r = screenRect(c);
            dc->excluded.push_back(
                RECT{r.left - topR.left, r.top - topR.top, r.right - topR.left, r.bottom - topR.top});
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

void release(HWND, HDC hdc) {
    auto dc = as<DC>(hdc, Kind::DC);
    if (!dc || dc->type == DC::Type::Memory) return;
    bool paint = dc->paint;
    HWND hwnd = dc->hwnd;
    // What this context could have touched, for a display that shows the window.
    RECT touched = dc->type == DC::Type::Window && !dc->silent ? dc->bounds : RECT{0, 0, 0, 0};
    removeObject(hdc);
    if (touched.left < touched.right && touched.top < touched.bottom)
        hooks::displayDamaged(topLevelOf(hwnd), touched);
    if (paint) afterPaint(hwnd);
}

void fill(HDC dc, const RECT* rect, HBRUSH brush) {
    if (rect) FillRect(dc, rect, brush);
}

void afterPaint(HWND hwnd) {
    const char* dir = std::getenv("INKWARDEN_SNAPSHOT_DIR");
    if (!dir || !*dir || !IsWindow(hwnd)) return;
    hooks::SnapshotWriter write = hooks::snapshotWriter();
    if (!write) return;
    HWND top = topLevelOf(hwnd);
    // INKWARDEN_SNAPSHOT_NUMBERED keeps one file per paint (window-<handle>-<n>.png, n counting
    // the process's snapshots from 1) instead of one per window that each paint replaces.
    static const bool numbered = [] {
        const char* v = std::getenv("INKWARDEN_SNAPSHOT_NUMBERED");
        return v && *v && std::strcmp(v, "0") != 0;
    }();
    static std::atomic<unsigned long> serial{0};
    char name[96];
    auto handle = static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(top));
    if (numbered)
        std::snprintf(name, sizeof name, "/window-%llx-%06lu.png", handle, serial.fetch_add(1) + 1);
    else
        std::snprintf(name, sizeof name, "/window-%llx.png", handle);
    write(top, std::string(dir) + name);
}

}  // namespace inkw::user::windowdc
