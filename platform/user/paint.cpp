// The painting protocol: update rectangles, WM_PAINT when nothing else waits, BeginPaint and
// EndPaint, and the window device contexts (user/window_dc.cpp).
#include <user/wm.h>
#include <base/barrier.h>

#include <inkw/display.h>
#include <user/hooks.h>
#include <user/window_dc.h>

#include <algorithm>

namespace inkw::user {

namespace {

void unionInto(RECT& into, const RECT& r) {
    if (r.left >= r.right || r.top >= r.bottom) return;
    if (into.left >= into.right || into.top >= into.bottom) {
        into = r;
        return;
    }
    into.left = std::min(into.left, r.left);
    into.top = std::min(into.top, r.top);
    into.right = std::max(into.right, r.right);
    into.bottom = std::max(into.bottom, r.bottom);
}

RECT clientBounds(const Window& w) {
    return RECT{0, 0, w.clientRect.right - w.clientRect.left, w.clientRect.bottom - w.clientRect.top};
}

RECT intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.left >= r.right || r.top >= r.bottom) return RECT{0, 0, 0, 0};
    return r;
}

// A window shows when it and its ancestors are visible and none of them is minimized: the icon
// of a minimized window stands for all of it, its children included.
bool visibleLocked(const Window& w) {
    for (const Window* a = &w; a; a = a->parent) {
        if (!(a->style & WS_VISIBLE)) return false;
        if (a != &w && (a->style & WS_MINIMIZE)) return false;
    }
    return true;
}

HWND g_locked = nullptr;

// The windows that were given an update region or an internal paint and may not have painted
// yet, so that finding the next window to paint looks at those and not at every window. Each is
// listed once (Window::paintListed) and dropped when found painted or gone.
std::vector<HWND> g_paintPending;

void notePaintPending(Window& w) {
    if (w.paintListed) return;
    w.paintListed = true;
    g_paintPending.push_back(w.hwnd);
}

bool isLockedLocked(const Window& w) {
    if (!g_locked) return false;
    for (const Window* a = &w; a; a = a->parent)
        if (a->hwnd == g_locked) return true;
    return false;
}

}  // namespace

void invalidate(Window& w, const RECT* rc, bool erase, bool children) {
    if (!visibleLocked(w)) return;
    RECT area = rc ? intersect(*rc, clientBounds(w)) : clientBounds(w);
    bool empty = area.left >= area.right || area.top >= area.bottom;
    if (!empty) {
        if (!w.hasUpdate) w.update = RECT{0, 0, 0, 0};
        unionInto(w.update, area);
        w.hasUpdate = true;
        notePaintPending(w);
        if (erase) w.erase = true;
    }
    if (children && !(w.style & WS_MINIMIZE)) {
        for (Window* c : w.children) {
            if (!(c->style & WS_VISIBLE)) continue;
            if (!rc) {
                invalidate(*c, nullptr, erase, true);
                continue;
            }
            // The part of the rectangle over the child, in the child's client coordinates.
            RECT cr{area.left - c->rect.left - c->clientRect.left, area.top - c->rect.top - c->clientRect.top,
                    area.right - c->rect.left - c->clientRect.left,
                    area.bottom - c->rect.top - c->clientRect.top};
            invalidate(*c, &cr, erase, true);
        }
    }
    wakeThreadLocked(w.threadId);
}

static Window* paintIn(Window* w, HWND filter) {
    if (!(w->style & WS_VISIBLE)) return nullptr;
    bool matches = !filter || w->hwnd == filter || isChildLocked(filter, w->hwnd);
    if (matches && (w->hasUpdate || w->internalPaint) && !w->inPaint && !isLockedLocked(*w)) return w;
    if (w->style & WS_MINIMIZE) return nullptr;  // its children wait until it is restored
    for (Window* c : w->children)
        if (Window* r = paintIn(c, filter)) return r;
    return nullptr;
}

Window* findPaintWindowLocked(DWORD threadId, HWND filter) {
    if (filter == reinterpret_cast<HWND>(-1)) return nullptr;
    // The top-level windows that hold a window waiting for its paint; the list forgets the
    // windows that painted or are gone.
    std::vector<Window*> tops;
    size_t kept = 0;
    for (HWND h : g_paintPending) {
        Window* w = lookupLocked(h);
        if (!w || !(w->hasUpdate || w->internalPaint)) {
            if (w) w->paintListed = false;
            continue;
        }
        g_paintPending[kept++] = h;
        Window* top = w;
        while (top->parent) top = top->parent;
        if (top->threadId == threadId && std::find(tops.begin(), tops.end(), top) == tops.end())
            tops.push_back(top);
    }
    g_paintPending.resize(kept);
    if (tops.empty()) return nullptr;
    // In z-order, as a walk over every window would find them.
    for (Window* w : topLevelListLocked()) {
        if (std::find(tops.begin(), tops.end(), w) == tops.end()) continue;
        if (Window* r = paintIn(w, filter)) return r;
    }
    return nullptr;
}

UINT eraseMessageLocked(const Window& w) {
    // A minimized window whose class has an icon has the icon's background filled; the others
    // erase as always and draw their icon themselves.
    return (w.style & WS_MINIMIZE) && w.cls && w.cls->icon ? WM_ICONERASEBKGND : WM_ERASEBKGND;
}

void drawingFill(HDC dc, const RECT* rect, HBRUSH brush) { windowdc::fill(dc, rect, brush); }

}  // namespace inkw::user

using namespace inkw::user;

extern "C" BOOL WINAPI InvalidateRect(HWND hwnd, const RECT* rc, BOOL erase) {
    return inkw::barrier::lastError("InvalidateRect", BOOL(FALSE), [&]() -> BOOL {
        Lock guard(wmLock());
        if (!hwnd) {
            // The whole screen: every window of this process.
            for (Window* w : topLevelListLocked()) invalidate(*w, nullptr, erase != FALSE, true);
            return TRUE;
        }
        Window* w = lookupLocked(hwnd);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        // Children share the repaint unless the parent clips them, as RedrawWindow's default.
        invalidate(*w, rc, erase != FALSE, !(w->style & WS_CLIPCHILDREN));
        return TRUE;
    });
}

static void validateLocked(Window& w, const RECT* rc) {
    if (!w.hasUpdate) return;
    if (!rc) {
        w.hasUpdate = false;
        w.erase = false;
        return;
    }
    // One rectangle stands for the region: a validation that covers it empties it, a partial
    // one trims it where a whole side is covered.
    RECT u = w.update;
    if (rc->left <= u.left && rc->right >= u.right) {
        if (rc->top <= u.top && rc->bottom >= u.bottom) {
            w.hasUpdate = false;
            w.erase = false;
            return;
        }
        if (rc->top <= u.top && rc->bottom > u.top)
            u.top = rc->bottom;
        else if (rc->bottom >= u.bottom && rc->top < u.bottom)
            u.bottom = rc->top;
    } else if (rc->top <= u.top && rc->bottom >= u.bottom) {
        if (rc->left <= u.left && rc->right > u.left)
            u.left = rc->right;
        else if (rc->right >= u.right && rc->left < u.right)
            u.right = rc->left;
    }
    w.update = u;
    if (u.left >= u.right || u.top >= u.bottom) {
        w.hasUpdate = false;
        w.erase = false;
    }
}

extern "C" BOOL WINAPI ValidateRect(HWND hwnd, const RECT* rc) try {
    Lock guard(wmLock());
    if (!hwnd) return TRUE;
    Window* w = lookupLocked(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    validateLocked(*w, rc);
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("ValidateRect", BOOL(FALSE));
}

extern "C" BOOL WINAPI GetUpdateRect(HWND hwnd, LPRECT rc, BOOL erase) try {
    bool doErase;
    UINT eraseMessage;
    {
        Lock guard(wmLock());
        Window* w = lookupLocked(hwnd);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        if (rc) *rc = w->hasUpdate ? w->update : RECT{0, 0, 0, 0};
        if (!w->hasUpdate) return FALSE;
        doErase = erase && w->erase;
        eraseMessage = eraseMessageLocked(*w);
    }
    if (doErase) {
        HDC dc = GetDC(hwnd);
        LRESULT done = SendMessageA(hwnd, eraseMessage, reinterpret_cast<WPARAM>(dc), 0);
        ReleaseDC(hwnd, dc);
        Lock guard(wmLock());
        if (Window* w = lookupLocked(hwnd); w && done) w->erase = false;
    }
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("GetUpdateRect", BOOL(FALSE));
}

static void paintNow(HWND hwnd, bool children) {
    bool need;
    std::vector<HWND> kids;
    {
        Lock guard(wmLock());
        Window* w = lookupLocked(hwnd);
        if (!w || !visibleLocked(*w)) return;
        need = (w->hasUpdate || w->internalPaint) && !w->inPaint;
        if (children && !(w->style & WS_MINIMIZE))
            for (Window* c : w->children) kids.push_back(c->hwnd);
    }
    if (need) {
        SendMessageA(hwnd, WM_PAINT, 0, 0);
        Lock guard(wmLock());
        if (Window* w = lookupLocked(hwnd)) w->internalPaint = false;
    }
    for (HWND k : kids) paintNow(k, true);
}

namespace inkw::user {

static void markWhole(Window& w) {
    RECT area = clientBounds(w);
    if (area.left < area.right && area.top < area.bottom) {
        w.update = area;
        w.hasUpdate = true;
        w.erase = true;
        notePaintPending(w);
    }
    if (w.style & WS_MINIMIZE) return;
    for (Window* c : w.children)
        if (c->style & WS_VISIBLE) markWhole(*c);
}

static void paintMarked(HWND hwnd) {
    bool need;
    std::vector<HWND> kids;
    {
        Lock guard(wmLock());
        Window* w = lookupLocked(hwnd);
        if (!w) return;
        need = w->hasUpdate && !w->inPaint;
        if (!(w->style & WS_MINIMIZE))
            for (Window* c : w->children)
                if (c->style & WS_VISIBLE) kids.push_back(c->hwnd);
    }
    if (need) SendMessageA(hwnd, WM_PAINT, 0, 0);
    for (HWND k : kids) paintMarked(k);
}

void paintHiddenTree(HWND topLevel) {
    {
        Lock guard(wmLock());
        Window* w = lookupLocked(topLevel);
        if (!w || w->parent) return;
        markWhole(*w);
    }
    paintMarked(topLevel);
}

}  // namespace inkw::user

extern "C" BOOL WINAPI UpdateWindow(HWND hwnd) {
    return inkw::barrier::lastError("UpdateWindow", BOOL(FALSE), [&]() -> BOOL {
        if (!IsWindow(hwnd)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        paintNow(hwnd, true);
        return TRUE;
    });
}

extern "C" BOOL WINAPI RedrawWindow(HWND hwnd, const RECT* rc, HRGN rgn, UINT flags) {
    return inkw::barrier::lastError("RedrawWindow", BOOL(FALSE), [&]() -> BOOL {
        if (rgn) {
            // Regions belong to the drawing area; until it lands, only rectangles are understood.
            SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
            return FALSE;
        }
        if (!hwnd) hwnd = nullptr;
        {
            Lock guard(wmLock());
            Window* w = hwnd ? lookupLocked(hwnd) : nullptr;
            if (hwnd && !w) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return FALSE;
            }
            bool children = (flags & RDW_ALLCHILDREN) ||
                            (!(flags & RDW_NOCHILDREN) && !(w && (w->style & WS_CLIPCHILDREN)));
            auto apply = [&](Window& x) {
                if (flags & RDW_INVALIDATE) invalidate(x, rc, (flags & RDW_ERASE) != 0, children);
                if (flags & RDW_INTERNALPAINT) {
                    x.internalPaint = true;
                    notePaintPending(x);
                    wakeThreadLocked(x.threadId);
                }
                if (flags & RDW_NOINTERNALPAINT) x.internalPaint = false;
                if (flags & RDW_VALIDATE) {
                    validateLocked(x, rc);
                    if (children)
                        for (Window* c : x.children) validateLocked(*c, nullptr);
                }
                if (flags & RDW_NOERASE) x.erase = false;
            };
            if (w) {
                apply(*w);
            } else {
                for (Window* t : topLevelListLocked()) apply(*t);
            }
        }
        if (hwnd && (flags & (RDW_UPDATENOW | RDW_ERASENOW))) {
            if (flags & RDW_UPDATENOW) {
                paintNow(hwnd, !(flags & RDW_NOCHILDREN));
            } else {
                RECT r;
                GetUpdateRect(hwnd, &r, TRUE);
            }
        }
        return TRUE;
    });
}

extern "C" BOOL WINAPI LockWindowUpdate(HWND hwnd) try {
    Lock guard(wmLock());
    if (hwnd) {
        if (g_locked) {
            SetLastError(ERROR_SCREEN_ALREADY_LOCKED);
            return FALSE;
        }
        if (!lookupLocked(hwnd)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        g_locked = hwnd;
        return TRUE;
    }
    HWND was = g_locked;
    g_locked = nullptr;
    if (Window* w = was ? lookupLocked(was) : nullptr) invalidate(*w, nullptr, true, true);
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("LockWindowUpdate", BOOL(FALSE));
}

extern "C" HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
    return inkw::barrier::lastError("BeginPaint", HDC(nullptr), [&]() -> HDC {
        if (!ps) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        *ps = PAINTSTRUCT{};
        RECT paint;
        bool erase;
        UINT eraseMessage;
        {
            Lock guard(wmLock());
            Window* w = lookupLocked(hwnd);
            if (!w) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return nullptr;
            }
            paint = w->hasUpdate ? w->update : RECT{0, 0, 0, 0};
            erase = w->hasUpdate && w->erase;
            eraseMessage = eraseMessageLocked(*w);
            bool declined = w->eraseDeclined;
            w->eraseDeclined = false;
            ps->fErase = declined ? TRUE : FALSE;
            // The update region is taken now: invalidations during painting start a new one.
            w->hasUpdate = false;
            w->erase = false;
            w->internalPaint = false;
        }
        HDC dc = windowdc::acquire(hwnd, false, &paint);
        ps->hdc = dc;
        ps->rcPaint = paint;
        if (erase)
            ps->fErase = SendMessageA(hwnd, eraseMessage, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
        return dc;
    });
}

extern "C" BOOL WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT* ps) try {
    if (!ps) return FALSE;
    if (ps->hdc) windowdc::release(hwnd, ps->hdc);
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("EndPaint", BOOL(FALSE));
}

extern "C" HDC WINAPI GetDC(HWND hwnd) {
    return inkw::barrier::lastError("GetDC", HDC(nullptr), [&]() -> HDC {
        if (hwnd && !IsWindow(hwnd)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        return windowdc::acquire(hwnd, false, nullptr);
    });
}

extern "C" HDC WINAPI GetWindowDC(HWND hwnd) {
    return inkw::barrier::lastError("GetWindowDC", HDC(nullptr), [&]() -> HDC {
        if (hwnd && !IsWindow(hwnd)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        return windowdc::acquire(hwnd, true, nullptr);
    });
}

extern "C" int WINAPI ReleaseDC(HWND hwnd, HDC dc) try {
    if (!dc) return 0;
    windowdc::release(hwnd, dc);
    return 1;
} catch (...) {
    return inkw::barrier::caughtLastError("ReleaseDC", int(0));
}
