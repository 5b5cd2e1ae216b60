// Device contexts: memory DCs and the contexts the window manager makes for windows and the screen
// (user/window_dc.cpp), their attributes, origins, clipping and saved states.
#include <windows.h>
#include <base/barrier.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include <gdi/gdi.h>
#include <inkw/machine_settings.h>

namespace inkw::gdi {

RECT DC::toDevice(const RECT& r) const {
    POINT a = toDevice(r.left, r.top), b = toDevice(r.right, r.bottom);
    return RECT{a.x, a.y, b.x, b.y};
}

static RECT intersectRect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.left >= r.right || r.top >= r.bottom) return RECT{0, 0, 0, 0};
    return r;
}

RECT DC::clipRect() const {
    RECT r = bounds;
    if (surface) r = intersectRect(r, RECT{0, 0, surface->width, surface->height});
    if (state.userClip) r = intersectRect(r, deviceToSurface(*state.userClip));
    return r;
}

RECT DC::visiblePart(const RECT& sr) const { return intersectRect(sr, clipRect()); }

DC::Holes::Holes(const DC& dc, const RECT& area) : area_(area), cut_(dc.excluded) {
    for (const RECT& u : dc.state.userExcluded) cut_.push_back(dc.deviceToSurface(u));
}

const std::vector<std::pair<int, int>>& DC::Holes::at(int y) {
    row_.clear();
    for (const RECT& c : cut_)
        if (y >= c.top && y < c.bottom && c.right > area_.left && c.left < area_.right)
            row_.emplace_back(c.left, c.right);
    std::sort(row_.begin(), row_.end());
    return row_;
}

void setDefaults(DC& dc) {
    dc.state.brush = static_cast<HBRUSH>(stockObject(WHITE_BRUSH));
    dc.state.pen = static_cast<HPEN>(stockObject(BLACK_PEN));
    dc.state.font = static_cast<HFONT>(stockObject(SYSTEM_FONT));
}

HDC addDC(std::shared_ptr<DC> dc) {
    HDC h = static_cast<HDC>(addObject(dc));
    dc->handle = h;
    return h;
}

}  // namespace inkw::gdi

using namespace inkw::gdi;

extern "C" HDC WINAPI CreateCompatibleDC(HDC hdc) {
    return inkw::barrier::lastError("CreateCompatibleDC", HDC(nullptr), [&]() -> HDC {
        if (hdc && !dcOf(hdc)) return nullptr;
        auto dc = std::make_shared<DC>();
        dc->type = DC::Type::Memory;
        setDefaults(*dc);
        selectInto(*dc, defaultBitmap());
        return addDC(dc);
    });
}

extern "C" BOOL WINAPI DeleteDC(HDC hdc) {
    return inkw::barrier::lastError("DeleteDC", BOOL(FALSE), [&]() -> BOOL {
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
    });
}

extern "C" int WINAPI SaveDC(HDC hdc) {
    return inkw::barrier::lastError("SaveDC", int(0), [&]() -> int {
        auto dc = dcOf(hdc);
        if (!dc) return 0;
        dc->saved.push_back(dc->state);
        return int(dc->saved.size());
    });
}

extern "C" BOOL WINAPI RestoreDC(HDC hdc, int n) {
    return inkw::barrier::lastError("RestoreDC", BOOL(FALSE), [&]() -> BOOL {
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
    });
}

extern "C" int WINAPI GetDeviceCaps(HDC hdc, int index) try {
    auto dc = dcOf(hdc);
    if (!dc) return 0;
    switch (index) {
        case HORZRES:
            return inkw::machine::screenSize().cx;
        case VERTRES:
            return inkw::machine::screenSize().cy;
        case HORZSIZE:
            return inkw::machine::screenSize().cx * 254 / 960;
        case VERTSIZE:
            return inkw::machine::screenSize().cy * 254 / 960;
        case BITSPIXEL:
            return dc->surface ? dc->surface->bpp : 32;
        case PLANES:
            return 1;
        case NUMCOLORS:
            return -1;
        case LOGPIXELSX:
        case LOGPIXELSY:
            return 96;
        case RASTERCAPS:
            return RC_BITBLT | RC_STRETCHBLT | RC_DI_BITMAP;
        default:
            return 0;
    }
} catch (...) {
    return inkw::barrier::caughtLastError("GetDeviceCaps", int(0));
}

static int clipKind(const DC& dc) {
    RECT r = dc.clipRect();
    if (r.left >= r.right || r.top >= r.bottom) return NULLREGION;
    return dc.excluded.empty() && dc.state.userExcluded.empty() ? SIMPLEREGION : COMPLEXREGION;
}

extern "C" int WINAPI GetClipBox(HDC hdc, LPRECT out) try {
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
} catch (...) {
    return inkw::barrier::caughtLastError("GetClipBox", int(ERROR));
}

extern "C" int WINAPI IntersectClipRect(HDC hdc, int l, int t, int r, int b) {
    return inkw::barrier::lastError("IntersectClipRect", int(ERROR), [&]() -> int {
        auto dc = dcOf(hdc);
        if (!dc) return ERROR;
        RECT d = dc->toDevice(RECT{l, t, r, b});
        dc->state.userClip = dc->state.userClip ? intersectRect(*dc->state.userClip, d) : d;
        return clipKind(*dc);
    });
}

extern "C" int WINAPI ExcludeClipRect(HDC hdc, int l, int t, int r, int b) {
    return inkw::barrier::lastError("ExcludeClipRect", int(ERROR), [&]() -> int {
        auto dc = dcOf(hdc);
        if (!dc) return ERROR;
        dc->state.userExcluded.push_back(dc->toDevice(RECT{l, t, r, b}));
        return clipKind(*dc);
    });
}

static BOOL setPoint(HDC hdc, POINT DCState::*field, int x, int y, LPPOINT old, bool offset = false) {
    auto dc = dcOf(hdc);
    if (!dc) return FALSE;
    POINT& p = dc->state.*field;
    if (old) *old = p;
    p = offset ? POINT{p.x + x, p.y + y} : POINT{x, y};
    return TRUE;
}

extern "C" BOOL WINAPI SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old) try {
    return setPoint(hdc, &DCState::windowOrg, x, y, old);
} catch (...) {
    return inkw::barrier::caughtLastError("SetWindowOrgEx", BOOL(FALSE));
}
extern "C" BOOL WINAPI SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) try {
    return setPoint(hdc, &DCState::viewportOrg, x, y, old);
} catch (...) {
    return inkw::barrier::caughtLastError("SetViewportOrgEx", BOOL(FALSE));
}
extern "C" BOOL WINAPI OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) try {
    return setPoint(hdc, &DCState::viewportOrg, x, y, old, true);
} catch (...) {
    return inkw::barrier::caughtLastError("OffsetViewportOrgEx", BOOL(FALSE));
}
extern "C" BOOL WINAPI SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old) try {
    return setPoint(hdc, &DCState::brushOrg, x, y, old);
} catch (...) {
    return inkw::barrier::caughtLastError("SetBrushOrgEx", BOOL(FALSE));
}

extern "C" BOOL WINAPI GetWindowOrgEx(HDC hdc, LPPOINT p) try {
    auto dc = dcOf(hdc);
    if (!dc || !p) return FALSE;
    *p = dc->state.windowOrg;
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("GetWindowOrgEx", BOOL(FALSE));
}
extern "C" BOOL WINAPI GetViewportOrgEx(HDC hdc, LPPOINT p) try {
    auto dc = dcOf(hdc);
    if (!dc || !p) return FALSE;
    *p = dc->state.viewportOrg;
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("GetViewportOrgEx", BOOL(FALSE));
}

extern "C" int WINAPI SetMapMode(HDC hdc, int mode) try {
    auto dc = dcOf(hdc);
    if (!dc) return 0;
    if (mode != MM_TEXT) {
        // Only the text mapping mode is built: one logical unit is one pixel.
        SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
        return 0;
    }
    return MM_TEXT;
} catch (...) {
    return inkw::barrier::caughtLastError("SetMapMode", int(0));
}
extern "C" int WINAPI GetMapMode(HDC hdc) try { return dcOf(hdc) ? MM_TEXT : 0; } catch (...) {
    return inkw::barrier::caughtLastError("GetMapMode", int(0));
}

extern "C" BOOL WINAPI LPtoDP(HDC hdc, LPPOINT pts, int n) try {
    auto dc = dcOf(hdc);
    if (!dc || (n > 0 && !pts)) return FALSE;
    for (int i = 0; i < n; ++i) pts[i] = dc->toDevice(pts[i].x, pts[i].y);
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("LPtoDP", BOOL(FALSE));
}
extern "C" BOOL WINAPI DPtoLP(HDC hdc, LPPOINT pts, int n) try {
    auto dc = dcOf(hdc);
    if (!dc || (n > 0 && !pts)) return FALSE;
    for (int i = 0; i < n; ++i)
        pts[i] = POINT{pts[i].x + dc->state.windowOrg.x - dc->state.viewportOrg.x,
                       pts[i].y + dc->state.windowOrg.y - dc->state.viewportOrg.y};
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("DPtoLP", BOOL(FALSE));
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

extern "C" COLORREF WINAPI SetTextColor(HDC hdc, COLORREF c) try {
    return swapAttr(hdc, &DCState::textColor, c & 0x00FFFFFF, COLORREF(CLR_INVALID));
} catch (...) {
    return inkw::barrier::caughtLastError("SetTextColor", COLORREF(CLR_INVALID));
}
extern "C" COLORREF WINAPI GetTextColor(HDC hdc) try {
    return getAttr(hdc, &DCState::textColor, COLORREF(CLR_INVALID));
} catch (...) {
    return inkw::barrier::caughtLastError("GetTextColor", COLORREF(CLR_INVALID));
}
extern "C" COLORREF WINAPI SetBkColor(HDC hdc, COLORREF c) try {
    return swapAttr(hdc, &DCState::bkColor, c & 0x00FFFFFF, COLORREF(CLR_INVALID));
} catch (...) {
    return inkw::barrier::caughtLastError("SetBkColor", COLORREF(CLR_INVALID));
}
extern "C" COLORREF WINAPI GetBkColor(HDC hdc) try {
    return getAttr(hdc, &DCState::bkColor, COLORREF(CLR_INVALID));
} catch (...) {
    return inkw::barrier::caughtLastError("GetBkColor", COLORREF(CLR_INVALID));
}
extern "C" int WINAPI SetBkMode(HDC hdc, int mode) try {
    if (mode != TRANSPARENT && mode != OPAQUE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return swapAttr(hdc, &DCState::bkMode, mode, 0);
} catch (...) {
    return inkw::barrier::caughtLastError("SetBkMode", int(0));
}
extern "C" int WINAPI GetBkMode(HDC hdc) try { return getAttr(hdc, &DCState::bkMode, 0); } catch (...) {
    return inkw::barrier::caughtLastError("GetBkMode", int(0));
}
extern "C" UINT WINAPI SetTextAlign(HDC hdc, UINT a) try {
    return swapAttr(hdc, &DCState::textAlign, a, UINT(GDI_ERROR));
} catch (...) {
    return inkw::barrier::caughtLastError("SetTextAlign", UINT(GDI_ERROR));
}
extern "C" UINT WINAPI GetTextAlign(HDC hdc) try {
    return getAttr(hdc, &DCState::textAlign, UINT(GDI_ERROR));
} catch (...) {
    return inkw::barrier::caughtLastError("GetTextAlign", UINT(GDI_ERROR));
}
extern "C" int WINAPI SetROP2(HDC hdc, int rop2) try {
    if (rop2 < R2_BLACK || rop2 > R2_WHITE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return swapAttr(hdc, &DCState::rop2, rop2, 0);
} catch (...) {
    return inkw::barrier::caughtLastError("SetROP2", int(0));
}
extern "C" int WINAPI GetROP2(HDC hdc) try { return getAttr(hdc, &DCState::rop2, 0); } catch (...) {
    return inkw::barrier::caughtLastError("GetROP2", int(0));
}
extern "C" int WINAPI SetStretchBltMode(HDC hdc, int mode) try {
    if (mode < BLACKONWHITE || mode > HALFTONE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return swapAttr(hdc, &DCState::stretchMode, mode, 0);
} catch (...) {
    return inkw::barrier::caughtLastError("SetStretchBltMode", int(0));
}
extern "C" int WINAPI GetStretchBltMode(HDC hdc) try {
    return getAttr(hdc, &DCState::stretchMode, 0);
} catch (...) {
    return inkw::barrier::caughtLastError("GetStretchBltMode", int(0));
}
extern "C" COLORREF WINAPI SetDCBrushColor(HDC hdc, COLORREF c) try {
    return swapAttr(hdc, &DCState::dcBrushColor, c & 0x00FFFFFF, COLORREF(CLR_INVALID));
} catch (...) {
    return inkw::barrier::caughtLastError("SetDCBrushColor", COLORREF(CLR_INVALID));
}
extern "C" COLORREF WINAPI SetDCPenColor(HDC hdc, COLORREF c) try {
    return swapAttr(hdc, &DCState::dcPenColor, c & 0x00FFFFFF, COLORREF(CLR_INVALID));
} catch (...) {
    return inkw::barrier::caughtLastError("SetDCPenColor", COLORREF(CLR_INVALID));
}

extern "C" BOOL WINAPI GdiFlush(void) { return TRUE; }
