// Geometry and state: system metrics for the old and the new look, non-client areas, window
// positions and z-order, show states, activation, focus, capture and the cursor.
#include <user/wm.h>
#include <base/barrier.h>

#include <user/hooks.h>
#include <user/window_dc.h>

#include <inkw/machine_settings.h>

#include <algorithm>
#include <atomic>

namespace inkw::user {

// The emulated system's version decides the look: the Windows platform, or NT from 4.0 on, has
// the new one (edges, small icons); NT 3.51 the old one.
bool newLook() { return inkw::machine::windowsVersion() != inkw::machine::WindowsVersion::WindowsNT351; }

}  // namespace inkw::user

using namespace inkw::user;

namespace {

bool needsScreen(int index) {
    return index == SM_CXSCREEN || index == SM_CYSCREEN || index == SM_CXFULLSCREEN ||
           index == SM_CYFULLSCREEN || index == SM_CXMAXIMIZED || index == SM_CYMAXIMIZED ||
           index == SM_CXMAXTRACK || index == SM_CYMAXTRACK;
}

// A metric for a look and screen already known: reads no machine setting, so it may be asked
// under the window manager's lock.
int metricFor(int index, bool modern, SIZE screen) {
    const int screenW = screen.cx, screenH = screen.cy;
    const int frame = 4;
    const int dlgFrame = modern ? 3 : 4;
    const int caption = modern ? 19 : 20;
    switch (index) {
        case SM_CXSCREEN:
            return screenW;
        case SM_CYSCREEN:
            return screenH;
        case SM_CXVSCROLL:
        case SM_CXHSCROLL:
            return modern ? 16 : 17;
        case SM_CYHSCROLL:
        case SM_CYVSCROLL:
            return modern ? 16 : 17;
        case SM_CYCAPTION:
            return caption;
        case SM_CXBORDER:
        case SM_CYBORDER:
            return 1;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
            return dlgFrame;
        case SM_CYVTHUMB:
        case SM_CXHTHUMB:
            return modern ? 16 : 17;
        case SM_CXICON:
        case SM_CYICON:
            return 32;
        case SM_CXCURSOR:
        case SM_CYCURSOR:
            return 32;
        case SM_CYMENU:
            return modern ? 19 : 18;
        case SM_CXFULLSCREEN:
            return screenW;
        case SM_CYFULLSCREEN:
            return screenH - caption;
        case SM_CYKANJIWINDOW:
            return 0;
        case SM_MOUSEPRESENT:
            return 1;
        case SM_DEBUG:
            return 0;
        case SM_SWAPBUTTON:
            return 0;
        case SM_CXMIN:
            return modern ? 112 : 100;
        case SM_CYMIN:
            return modern ? 27 : 28;
        case SM_CXSIZE:
        case SM_CYSIZE:
            return modern ? 18 : 18;
        case SM_CXFRAME:
        case SM_CYFRAME:
            return frame;
        case SM_CXMINTRACK:
            return modern ? 112 : 100;
        case SM_CYMINTRACK:
            return modern ? 27 : 28;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK:
            return 4;
        case SM_CXICONSPACING:
        case SM_CYICONSPACING:
            return modern ? 75 : 64;
        case SM_DBCSENABLED:
            return 1;
        case SM_CMOUSEBUTTONS:
            return 2;
    }
    // The metrics below arrived with the new look; the old system does not know them.
    if (!modern) return 0;
    switch (index) {
        case SM_CXEDGE:
        case SM_CYEDGE:
            return 2;
        case SM_CXSMICON:
        case SM_CYSMICON:
            return 16;
        case SM_CYSMCAPTION:
            return 16;
        case SM_CXSMSIZE:
        case SM_CYSMSIZE:
            return 15;
        case SM_CXMENUSIZE:
        case SM_CYMENUSIZE:
            return 18;
        case SM_CXMINIMIZED:
            return 160;
        case SM_CYMINIMIZED:
            return 24;
        case SM_CXMAXTRACK:
            return screenW + 2 * frame + 4;
        case SM_CYMAXTRACK:
            return screenH + 2 * frame + 4;
        case SM_CXMAXIMIZED:
            return screenW + 2 * frame;
        case SM_CYMAXIMIZED:
            return screenH + 2 * frame;
        case SM_NETWORK:
            return 1;
        case SM_CLEANBOOT:
            return 0;
        case SM_CXMENUCHECK:
        case SM_CYMENUCHECK:
            return 13;
        case SM_MIDEASTENABLED:
            return 0;
        case SM_MOUSEWHEELPRESENT:
            return 0;
        case SM_CMONITORS:
            return 1;
    }
    return 0;
}

}  // namespace

extern "C" int WINAPI GetSystemMetrics(int index) try {
    return metricFor(index, newLook(), needsScreen(index) ? inkw::machine::screenSize() : SIZE{0, 0});
} catch (...) {
    return inkw::barrier::caughtLastError("GetSystemMetrics", int(0));
}

namespace inkw::user {

RECT nonClientInsets(DWORD style, DWORD exStyle, bool menu) {
    return nonClientInsets(style, exStyle, menu, newLook());
}

MINMAXINFO defaultMinMaxInfo() {
    // The old system has no metrics for these, yet its windows have the same limits: the screen
    // with the frame outside it.
    bool modern = newLook();
    SIZE screen = inkw::machine::screenSize();
    MINMAXINFO mmi{};
    mmi.ptMaxSize = {metricFor(SM_CXMAXIMIZED, true, screen), metricFor(SM_CYMAXIMIZED, true, screen)};
    mmi.ptMaxPosition = {-metricFor(SM_CXFRAME, modern, screen), -metricFor(SM_CYFRAME, modern, screen)};
    mmi.ptMinTrackSize = {metricFor(SM_CXMINTRACK, modern, screen), metricFor(SM_CYMINTRACK, modern, screen)};
    mmi.ptMaxTrackSize = {metricFor(SM_CXMAXTRACK, true, screen), metricFor(SM_CYMAXTRACK, true, screen)};
    return mmi;
}

bool hasDialogFrame(DWORD style, DWORD exStyle, bool modern) {
    if (exStyle & WS_EX_DLGMODALFRAME) return true;
    if (!(style & WS_DLGFRAME)) return false;
    // On the old look a title bar implies a single border: its dialog-frame bit makes no frame.
    return modern || (style & WS_CAPTION) != WS_CAPTION;
}

RECT nonClientInsets(DWORD style, DWORD exStyle, bool menu, bool modern) {
    auto metric = [modern](int index) { return metricFor(index, modern, SIZE{0, 0}); };
    RECT r{0, 0, 0, 0};
    auto grow = [&](int n) {
        r.left += n;
        r.top += n;
        r.right += n;
        r.bottom += n;
    };
    if (style & WS_THICKFRAME) {
        grow(metric(SM_CXFRAME));
    } else if (hasDialogFrame(style, exStyle, modern)) {
        grow(metric(SM_CXDLGFRAME));
    } else if (style & WS_BORDER) {
        grow(metric(SM_CXBORDER));
    }
    if ((style & WS_CAPTION) == WS_CAPTION)
        r.top += (exStyle & WS_EX_TOOLWINDOW) && modern ? metric(SM_CYSMCAPTION) : metric(SM_CYCAPTION);
    if (menu) r.top += metric(SM_CYMENU);
    if (modern) {
        if (exStyle & WS_EX_CLIENTEDGE) grow(metric(SM_CXEDGE));
        if (exStyle & WS_EX_STATICEDGE) grow(metric(SM_CXBORDER));
    }
    return r;
}

static bool hasMenuBar(const Window& w) {
    return !(w.style & WS_CHILD) && w.id && isMenuHandle(reinterpret_cast<HMENU>(w.id));
}

bool iconicWithClientArea(const Window& w, bool modern) {
    return !modern && (w.style & WS_MINIMIZE) && !(w.style & WS_CHILD);
}

void recomputeClient(Window& w, bool modern) {
    int width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
    RECT in = nonClientInsets(w.style, w.exStyle, hasMenuBar(w), modern);
    if (w.style & WS_VSCROLL) in.right += metricFor(SM_CXVSCROLL, modern, SIZE{0, 0});
    if (w.style & WS_HSCROLL) in.bottom += metricFor(SM_CYHSCROLL, modern, SIZE{0, 0});
    if (w.style & WS_MINIMIZE) {
        // On the old look an iconic top-level window is its icon, all of it client area for the
        // system or the program to paint; the new look's minimized window is a title bar alone.
        w.clientRect = iconicWithClientArea(w, modern) ? RECT{0, 0, width, height} : RECT{0, 0, 0, 0};
        return;
    }
    w.clientRect.left = std::min<LONG>(in.left, width);
    w.clientRect.top = std::min<LONG>(in.top, height);
    w.clientRect.right = std::max<LONG>(w.clientRect.left, width - in.right);
    w.clientRect.bottom = std::max<LONG>(w.clientRect.top, height - in.bottom);
}

POINT clientOrigin(const Window& w) {
    POINT p{w.rect.left + w.clientRect.left, w.rect.top + w.clientRect.top};
    for (Window* a = w.parent; a; a = a->parent) {
        p.x += a->rect.left + a->clientRect.left;
        p.y += a->rect.top + a->clientRect.top;
    }
    return p;
}

static POINT parentOrigin(const Window& w) {
    if (!w.parent) return POINT{0, 0};
    return clientOrigin(*w.parent);
}

}  // namespace inkw::user

extern "C" BOOL WINAPI GetWindowRect(HWND hwnd, LPRECT out) try {
    if (!out) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (isForeignHandle(hwnd)) {
        for (auto& f : foreignTopLevels())
            if (f.hwnd == hwnd) {
                *out = f.rect;
                return TRUE;
            }
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    Lock guard(wmLock());
    Window* w = lookupLocked(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    POINT o = parentOrigin(*w);
    *out = RECT{w->rect.left + o.x, w->rect.top + o.y, w->rect.right + o.x, w->rect.bottom + o.y};
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("GetWindowRect", BOOL(FALSE));
}

extern "C" BOOL WINAPI GetClientRect(HWND hwnd, LPRECT out) try {
    if (!out) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Lock guard(wmLock());
    Window* w = lookupLocked(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *out = RECT{0, 0, w->clientRect.right - w->clientRect.left, w->clientRect.bottom - w->clientRect.top};
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("GetClientRect", BOOL(FALSE));
}

extern "C" BOOL WINAPI AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) try {
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!(style & (WS_CHILD | WS_POPUP))) style |= WS_CAPTION;
    if (!(style & WS_CHILD) && ((style & (WS_DLGFRAME | WS_THICKFRAME)) || (exStyle & WS_EX_DLGMODALFRAME)))
        exStyle |= WS_EX_WINDOWEDGE;
    RECT in = nonClientInsets(style, exStyle, menu != FALSE);
    rect->left -= in.left;
    rect->top -= in.top;
    rect->right += in.right;
    rect->bottom += in.bottom;
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("AdjustWindowRectEx", BOOL(FALSE));
}

extern "C" BOOL WINAPI AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) try {
    return AdjustWindowRectEx(rect, style, menu, 0);
} catch (...) {
    return inkw::barrier::caughtLastError("AdjustWindowRect", BOOL(FALSE));
}

extern "C" BOOL WINAPI ClientToScreen(HWND hwnd, LPPOINT p) try {
    Lock guard(wmLock());
    Window* w = lookupLocked(hwnd);
    if (!w || !p) {
        SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    POINT o = clientOrigin(*w);
    p->x += o.x;
    p->y += o.y;
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("ClientToScreen", BOOL(FALSE));
}

extern "C" BOOL WINAPI ScreenToClient(HWND hwnd, LPPOINT p) try {
    Lock guard(wmLock());
    Window* w = lookupLocked(hwnd);
    if (!w || !p) {
        SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    POINT o = clientOrigin(*w);
    p->x -= o.x;
    p->y -= o.y;
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("ScreenToClient", BOOL(FALSE));
}

extern "C" int WINAPI MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) try {
    Lock guard(wmLock());
    POINT a{0, 0}, b{0, 0};
    if (from && from != GetDesktopWindow()) {
        Window* w = lookupLocked(from);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        a = clientOrigin(*w);
    }
    if (to && to != GetDesktopWindow()) {
        Window* w = lookupLocked(to);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        b = clientOrigin(*w);
    }
    int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    SetLastError(ERROR_SUCCESS);
    return MAKELONG(WORD(SHORT(dx)), WORD(SHORT(dy)));
} catch (...) {
    return inkw::barrier::caughtLastError("MapWindowPoints", int(0));
}

static HWND childAt(Window* parent, POINT screen, bool onlyVisible) {
    for (Window* c : parent->children) {
        if (onlyVisible && !(c->style & WS_VISIBLE)) continue;
        POINT o = parentOrigin(*c);
        RECT r{c->rect.left + o.x, c->rect.top + o.y, c->rect.right + o.x, c->rect.bottom + o.y};
        if (screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom)
            return c->hwnd;
    }
    return nullptr;
}

extern "C" HWND WINAPI ChildWindowFromPoint(HWND parent, POINT pt) try {
    Lock guard(wmLock());
    Window* p = lookupLocked(parent);
    if (!p) return nullptr;
    POINT o = clientOrigin(*p);
    POINT s{pt.x + o.x, pt.y + o.y};
    RECT c = p->clientRect;
    if (pt.x < 0 || pt.y < 0 || pt.x >= c.right - c.left || pt.y >= c.bottom - c.top) return nullptr;
    HWND hit = childAt(p, s, false);
    return hit ? hit : parent;
} catch (...) {
    return inkw::barrier::caughtLastError("ChildWindowFromPoint", HWND(nullptr));
}

extern "C" HWND WINAPI WindowFromPoint(POINT pt) try {
    Lock guard(wmLock());
    for (Window* w : topLevelListLocked()) {
        if (!(w->style & WS_VISIBLE)) continue;
        if (pt.x < w->rect.left || pt.x >= w->rect.right || pt.y < w->rect.top || pt.y >= w->rect.bottom)
            continue;
        Window* cur = w;
        for (;;) {
            HWND hit = childAt(cur, pt, true);
            if (!hit) break;
            Window* next = lookupLocked(hit);
            if (!next || (next->style & WS_DISABLED)) break;
            cur = next;
        }
        return cur->hwnd;
    }
    return nullptr;
} catch (...) {
    return inkw::barrier::caughtLastError("WindowFromPoint", HWND(nullptr));
}

// ---- Positions ----

namespace inkw::user {

static std::atomic<uint64_t> g_zCounter{0};

// An owned window stays above its owner: after the owner moved in the z-order its owned windows
// (and theirs), in their own order, come right above it. Those of another band stay where they are.
static void keepOwnedAboveLocked(std::vector<Window*>& list, Window* owner) {
    auto ownedBy = [&](Window* o) {
        for (int depth = 0; o && o->owner && depth < 64; ++depth) {
            if (o->owner == owner->hwnd) return true;
            auto up = std::find_if(list.begin(), list.end(), [&](Window* x) { return x->hwnd == o->owner; });
            o = up == list.end() ? nullptr : *up;
        }
        return false;
    };
    bool topmost = owner->exStyle & WS_EX_TOPMOST;
    std::vector<Window*> owned;
    for (Window* o : list)
        if (o != owner && ownedBy(o) && bool(o->exStyle & WS_EX_TOPMOST) == topmost) owned.push_back(o);
    if (owned.empty()) return;
    list.erase(
        std::remove_if(list.begin(), list.end(),
                       [&](Window* o) { return std::find(owned.begin(), owned.end(), o) != owned.end(); }),
        list.end());
    list.insert(std::find(list.begin(), list.end(), owner), owned.begin(), owned.end());
    // The machine's order across processes follows the stamps: the lowest owned window first.
    uint64_t base = owner->zStamp;
    for (auto o = owned.rbegin(); o != owned.rend(); ++o) (*o)->zStamp = base ? nextZStamp() : 0;
}

static void applyZOrderLocked(Window* w, HWND after) {
    auto& list = w->parent ? w->parent->children : topLevelListLocked();
    list.erase(std::remove(list.begin(), list.end(), w), list.end());
    if (after == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
    if (after == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
    auto firstPlain = [&] {
        return std::find_if(list.begin(), list.end(),
                            [](Window* o) { return !(o->exStyle & WS_EX_TOPMOST); });
    };
    if (after == HWND_BOTTOM) {
        list.push_back(w);
        w->exStyle &= ~WS_EX_TOPMOST;
        w->zStamp = 0;
    } else if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
        bool top = w->parent || (w->exStyle & WS_EX_TOPMOST);
        list.insert(top ? list.begin() : firstPlain(), w);
        w->zStamp = nextZStamp();
    } else {
        auto it = std::find_if(list.begin(), list.end(), [&](Window* o) { return o->hwnd == after; });
        if (it == list.end()) {
            list.insert(list.begin(), w);
        } else {
            list.insert(it + 1, w);
            Window* a = *it;
            w->zStamp = a->zStamp ? a->zStamp - 1 : 0;
        }
    }
    if (!w->parent) keepOwnedAboveLocked(list, w);
}

struct PosResult {
    bool ok = false;
    bool shown = false;
    bool hidden = false;
};

static bool parentsVisibleLocked(Window* w) {
    for (Window* p = w->parent; p; p = p->parent)
        if (!(p->style & WS_VISIBLE)) return false;
    return true;
}

static void sendFramePaint(HWND hwnd) {
    sendMessage(hwnd, WM_NCPAINT, 1, 0);
    bool erase;
    UINT eraseMessage = WM_ERASEBKGND;
    {
        Lock guard(wmLock());
        Window* w = lookupLocked(hwnd);
        erase = w && w->erase && w->hasUpdate && w->clientRect.right > w->clientRect.left &&
                w->clientRect.bottom > w->clientRect.top;
        if (w) eraseMessage = eraseMessageLocked(*w);
    }
    if (erase) {
        HDC dc = GetDC(hwnd);
        LRESULT done = sendMessage(hwnd, eraseMessage, reinterpret_cast<WPARAM>(dc), 0);
        ReleaseDC(hwnd, dc);
        // Erased once now; a handler that declined leaves it to its paint handler (fErase).
        Lock guard(wmLock());
        if (Window* w = lookupLocked(hwnd)) {
            w->erase = false;
            w->eraseDeclined = !done;
        }
    }
}

}  // namespace inkw::user

static bool setWindowPosImpl(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
    WindowPtr w = lookup(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    if (w->threadId != currentThreadId()) {
        // Positions change on the window's own thread, as its messages must be sent there.
        return runOnThread(
                   w->threadId, [=] { return LRESULT(setWindowPosImpl(hwnd, after, x, y, cx, cy, flags)); },
                   Wait::Yes) != 0;
    }
    bool visible, showing, hiding, top;
    {
        Lock guard(wmLock());
        visible = (w->style & WS_VISIBLE) != 0;
        showing = (flags & SWP_SHOWWINDOW) && !visible;
        hiding = (flags & SWP_HIDEWINDOW) && visible;
        top = !w->parent;
    }
    if (w->style & WS_CHILD) flags |= SWP_NOACTIVATE;
    WINDOWPOS wp{hwnd, after, x, y, cx, cy, flags};
    if (!(flags & SWP_NOSENDCHANGING))
        sendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    if (!IsWindow(hwnd)) return false;
    flags = wp.flags;
    bool sized = false, moved = false;
    {
        Lock guard(wmLock());
        if (flags & SWP_NOMOVE) {
            wp.x = w->rect.left;
            wp.y = w->rect.top;
        }
        if (flags & SWP_NOSIZE) {
            wp.cx = w->rect.right - w->rect.left;
            wp.cy = w->rect.bottom - w->rect.top;
        }
        if (wp.cx < 0) wp.cx = 0;
        if (wp.cy < 0) wp.cy = 0;
        moved = wp.x != w->rect.left || wp.y != w->rect.top;
        sized = wp.cx != w->rect.right - w->rect.left || wp.cy != w->rect.bottom - w->rect.top;
    }
    if (sized || (flags & SWP_FRAMECHANGED)) {
        NCCALCSIZE_PARAMS p{};
        p.rgrc[0] = RECT{wp.x, wp.y, wp.x + wp.cx, wp.y + wp.cy};
        {
            Lock guard(wmLock());
            p.rgrc[1] = w->rect;
            p.rgrc[2] = w->clientRect;
        }
        p.lppos = &wp;
        sendMessage(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&p));
    }
    bool modern = newLook();
    {
        Lock guard(wmLock());
        if (w->destroyed) return false;
        w->rect = RECT{wp.x, wp.y, wp.x + wp.cx, wp.y + wp.cy};
        if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->normalRect = w->rect;
        recomputeClient(*w, modern);
        if (!(flags & SWP_NOZORDER)) applyZOrderLocked(w.get(), wp.hwndInsertAfter);
        if (showing) w->style |= WS_VISIBLE;
        if (hiding) w->style &= ~WS_VISIBLE;
    }
    if (top && !hiding && !(flags & SWP_NOACTIVATE) && IsWindowVisible(hwnd)) activate(hwnd);
    bool paint =
        !(flags & SWP_NOREDRAW) && IsWindowVisible(hwnd) && (showing || sized || (flags & SWP_FRAMECHANGED));
    if (paint) {
        {
            Lock guard(wmLock());
            invalidate(*w, nullptr, true, true);
        }
        sendFramePaint(hwnd);
    }
    // What did not change is reported as not asked for.
    if (!moved) wp.flags |= SWP_NOMOVE;
    if (!sized) wp.flags |= SWP_NOSIZE;
    sendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    if (hiding) {
        {
            Lock guard(wmLock());
            w->hasUpdate = false;
        }
        if (top && GetActiveWindow() == hwnd) {
            activate(successorOf(hwnd));
        } else {
            HWND focus = GetFocus();
            if (focus && (focus == hwnd || IsChild(hwnd, focus))) SetFocus(GetParent(hwnd));
        }
        // Nothing of a hidden window shows: its picture goes, and is made again when it is
        // shown and repainted.
        if (top) windowdc::releaseSurface(hwnd);
    }
    if (top) publishTopLevel();
    return true;
}

extern "C" BOOL WINAPI SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
    return inkw::barrier::lastError("SetWindowPos", BOOL(FALSE), [&]() -> BOOL {
        if (isForeignHandle(hwnd)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        return setWindowPosImpl(hwnd, after, x, y, cx, cy, flags) ? TRUE : FALSE;
    });
}

extern "C" BOOL WINAPI MoveWindow(HWND hwnd, int x, int y, int w, int h, BOOL repaint) {
    return inkw::barrier::lastError("MoveWindow", BOOL(FALSE), [&]() -> BOOL {
        return SetWindowPos(hwnd, nullptr, x, y, w, h,
                            SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
    });
}

extern "C" BOOL WINAPI BringWindowToTop(HWND hwnd) {
    return inkw::barrier::lastError("BringWindowToTop", BOOL(FALSE), [&]() -> BOOL {
        return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    });
}

// ---- Show states ----

// The old look keeps the icons of minimized windows along the bottom of the screen, one per cell
// of the icon spacing from the left, the icon at the top of its cell with room for its title below;
// a window takes the first cell no other icon stands in.
static RECT iconSlotLocked(const Window& self, SIZE icon, SIZE spacing, SIZE screen) {
    const int cellW = std::max<int>(spacing.cx, icon.cx), cellH = std::max<int>(spacing.cy, icon.cy);
    const int columns = std::max(1, int(screen.cx / cellW));
    for (int k = 0;; ++k) {
        int column = k % columns, row = k / columns;
        int x = column * cellW + (cellW - icon.cx) / 2;
        int y = screen.cy - (row + 1) * cellH + (cellH - icon.cy) / 4;
        RECT slot{x, y, x + icon.cx, y + icon.cy};
        bool taken = false;
        for (const Window* o : topLevelListLocked()) {
            if (o == &self || !(o->style & WS_MINIMIZE) || !(o->style & WS_VISIBLE)) continue;
            const RECT& r = o->rect;
            if (r.left < slot.right && r.right > slot.left && r.top < slot.bottom && r.bottom > slot.top)
                taken = true;
        }
        if (!taken || y < 0) return slot;
    }
}

static BOOL showWindowImpl(HWND hwnd, int cmd) {
    WindowPtr w = lookup(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (w->threadId != currentThreadId())
        return BOOL(runOnThread(
            w->threadId, [=] { return LRESULT(showWindowImpl(hwnd, cmd)); }, Wait::Yes));
    if (cmd < 0 || cmd > SW_MAX) {
        SetLastError(ERROR_INVALID_SHOWWIN_COMMAND);
        return FALSE;
    }
    DWORD style;
    {
        Lock guard(wmLock());
        style = w->style;
    }
    bool wasVisible = (style & WS_VISIBLE) != 0;
    bool top = !(style & WS_CHILD);
    UINT flags = SWP_NOMOVE | SWP_NOSIZE;
    enum class State { Keep, Minimize, Maximize, Restore } state = State::Keep;
    bool show = true;
    switch (cmd) {
        case SW_HIDE:
            if (!wasVisible) return FALSE;
            show = false;
            flags |= SWP_HIDEWINDOW;
            if (GetActiveWindow() != hwnd) flags |= SWP_NOACTIVATE | SWP_NOZORDER;
            break;
        case SW_SHOWMINNOACTIVE:
        case SW_MINIMIZE:
        case SW_FORCEMINIMIZE:
            flags |= SWP_NOACTIVATE | SWP_NOZORDER;
            [[fallthrough]];
        case SW_SHOWMINIMIZED:
            flags |= SWP_SHOWWINDOW;
            state = State::Minimize;
            break;
        case SW_SHOWMAXIMIZED:
            flags |= SWP_SHOWWINDOW;
            state = State::Maximize;
            break;
        case SW_SHOWNA:
            flags |= SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER;
            break;
        case SW_SHOW:
            flags |= SWP_SHOWWINDOW;
            break;
        case SW_SHOWNOACTIVATE:
            flags |= SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER;
            if (style & (WS_MINIMIZE | WS_MAXIMIZE)) state = State::Restore;
            break;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
        case SW_SHOWDEFAULT:
            flags |= SWP_SHOWWINDOW;
            if (style & (WS_MINIMIZE | WS_MAXIMIZE)) state = State::Restore;
            break;
    }
    if (state == State::Minimize && (style & WS_MINIMIZE)) state = State::Keep;
    if (state == State::Maximize && (style & WS_MAXIMIZE)) state = State::Keep;
    // Showing a child keeps its place among its siblings (seen on Win32: a child made visible,
    // at creation or later, stays below the siblings made before it).
    if (!top) flags |= SWP_NOZORDER;
    if (show != wasVisible) sendMessage(hwnd, WM_SHOWWINDOW, show, 0);
    if (!IsWindow(hwnd)) return wasVisible;
    RECT target{};
    if (state != State::Keep) {
        if (state == State::Restore && (style & WS_MINIMIZE) && !sendMessage(hwnd, WM_QUERYOPEN, 0, 0))
            return wasVisible;
        // Metrics read the machine's settings: asked for before the lock.
        const bool modern = newLook();
        const SIZE minimized{GetSystemMetrics(SM_CXMINIMIZED), GetSystemMetrics(SM_CYMINIMIZED)};
        const SIZE icon{GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)};
        const SIZE spacing{GetSystemMetrics(SM_CXICONSPACING), GetSystemMetrics(SM_CYICONSPACING)};
        const SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        const SIZE maximized{GetSystemMetrics(SM_CXMAXIMIZED), GetSystemMetrics(SM_CYMAXIMIZED)};
        const int f = GetSystemMetrics(SM_CXFRAME);
        Lock guard(wmLock());
        if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
        } else {
            w->normalRect = w->rect;
        }
        switch (state) {
            case State::Minimize:
                target = (!modern && top)
                             ? iconSlotLocked(*w, icon, spacing, screen)
                             : RECT{-32000, -32000, -32000 + minimized.cx, -32000 + minimized.cy};
                w->style = (w->style & ~WS_MAXIMIZE) | WS_MINIMIZE;
                break;
            case State::Maximize: {
                target = RECT{-f, -f, -f + maximized.cx, -f + maximized.cy};
                if (w->style & WS_CHILD && w->parent)
                    target = RECT{-f, -f, w->parent->clientRect.right - w->parent->clientRect.left + f,
                                  w->parent->clientRect.bottom - w->parent->clientRect.top + f};
                w->style = (w->style & ~WS_MINIMIZE) | WS_MAXIMIZE;
                break;
            }
            default:
                target = w->normalRect;
                w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
                break;
        }
        flags &= ~(SWP_NOMOVE | SWP_NOSIZE);
        flags |= SWP_FRAMECHANGED | SWP_NOCOPYBITS;
    }
    bool parentShown;
    {
        Lock guard(wmLock());
        parentShown = parentsVisibleLocked(w.get());
    }
    if (!parentShown) {
        // Under a hidden parent only the style changes; the window appears with its parent.
        bool modern = newLook();
        Lock guard(wmLock());
        if (show)
            w->style |= WS_VISIBLE;
        else
            w->style &= ~WS_VISIBLE;
        if (state != State::Keep) {
            w->rect = target;
            recomputeClient(*w, modern);
        }
        return wasVisible;
    }
    setWindowPosImpl(hwnd, HWND_TOP, target.left, target.top, target.right - target.left,
                     target.bottom - target.top, flags);
    if (top && state == State::Minimize && GetActiveWindow() == hwnd && (flags & SWP_NOACTIVATE))
        activate(nullptr);
    return wasVisible;
}

extern "C" BOOL WINAPI ShowWindow(HWND hwnd, int cmd) {
    return inkw::barrier::lastError("ShowWindow", BOOL(FALSE), [&]() -> BOOL {
        if (isForeignHandle(hwnd)) {
            BOOL previous = FALSE;
            if (!foreignShow(hwnd, cmd, &previous)) return FALSE;
            return previous;
        }
        return showWindowImpl(hwnd, cmd);
    });
}

extern "C" BOOL WINAPI IsWindowVisible(HWND hwnd) try {
    if (isForeignHandle(hwnd)) {
        for (auto& f : foreignTopLevels())
            if (f.hwnd == hwnd) return (f.style & WS_VISIBLE) != 0;
        return FALSE;
    }
    Lock guard(wmLock());
    Window* w = lookupLocked(hwnd);
    if (!w) return FALSE;
    for (Window* a = w; a; a = a->parent)
        if (!(a->style & WS_VISIBLE)) return FALSE;
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("IsWindowVisible", BOOL(FALSE));
}

static DWORD styleOf(HWND hwnd) {
    if (isForeignHandle(hwnd)) {
        for (auto& f : foreignTopLevels())
            if (f.hwnd == hwnd) return f.style;
        return 0;
    }
    Lock guard(wmLock());
    Window* w = lookupLocked(hwnd);
    return w ? w->style : 0;
}

extern "C" BOOL WINAPI IsIconic(HWND hwnd) try { return (styleOf(hwnd) & WS_MINIMIZE) != 0; } catch (...) {
    return inkw::barrier::caughtLastError("IsIconic", BOOL(FALSE));
}
extern "C" BOOL WINAPI IsZoomed(HWND hwnd) try { return (styleOf(hwnd) & WS_MAXIMIZE) != 0; } catch (...) {
    return inkw::barrier::caughtLastError("IsZoomed", BOOL(FALSE));
}
extern "C" BOOL WINAPI IsWindowEnabled(HWND hwnd) try {
    return IsWindow(hwnd) && !(styleOf(hwnd) & WS_DISABLED);
} catch (...) {
    return inkw::barrier::caughtLastError("IsWindowEnabled", BOOL(FALSE));
}

extern "C" BOOL WINAPI EnableWindow(HWND hwnd, BOOL enable) {
    return inkw::barrier::lastError("EnableWindow", BOOL(FALSE), [&]() -> BOOL {
        WindowPtr w = lookup(hwnd);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        bool wasDisabled;
        {
            Lock guard(wmLock());
            wasDisabled = (w->style & WS_DISABLED) != 0;
            if (enable)
                w->style &= ~WS_DISABLED;
            else
                w->style |= WS_DISABLED;
        }
        if (wasDisabled == !enable) return wasDisabled;
        if (!enable) {
            HWND focus = GetFocus();
            if (focus && (focus == hwnd || IsChild(hwnd, focus))) SetFocus(nullptr);
            if (GetCapture() == hwnd) ReleaseCapture();
        }
        sendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
        if (!w->parent) publishTopLevel();
        return wasDisabled;
    });
}

extern "C" BOOL WINAPI GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* wp) try {
    if (!wp) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Lock guard(wmLock());
    Window* w = lookupLocked(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    wp->length = sizeof *wp;
    wp->flags = 0;
    wp->showCmd = (w->style & WS_MINIMIZE)   ? SW_SHOWMINIMIZED
                  : (w->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                  : (w->style & WS_VISIBLE)  ? SW_SHOWNORMAL
                                             : SW_HIDE;
    if (!(w->style & WS_VISIBLE) && !(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) wp->showCmd = SW_SHOWNORMAL;
    // Where the icon stands while minimized; not kept once the window is restored.
    wp->ptMinPosition = (w->style & WS_MINIMIZE) ? POINT{w->rect.left, w->rect.top} : POINT{-1, -1};
    wp->ptMaxPosition = POINT{-1, -1};
    wp->rcNormalPosition = (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) ? w->normalRect : w->rect;
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("GetWindowPlacement", BOOL(FALSE));
}

extern "C" BOOL WINAPI SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* wp) {
    return inkw::barrier::lastError("SetWindowPlacement", BOOL(FALSE), [&]() -> BOOL {
        if (!wp || wp->length != sizeof *wp) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        WindowPtr w = lookup(hwnd);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        const RECT& r = wp->rcNormalPosition;
        bool plain;
        {
            Lock guard(wmLock());
            plain = !(w->style & (WS_MINIMIZE | WS_MAXIMIZE));
            w->normalRect = r;
        }
        if (plain)
            SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(hwnd, int(wp->showCmd));
        return TRUE;
    });
}

// ---- Activation and focus ----

namespace inkw::user {

HWND successorOf(HWND hwnd) {
    Lock guard(wmLock());
    Window* w = lookupLocked(hwnd);
    const DWORD thread = currentThreadId();
    auto canTake = [&](Window* o) {
        return o && o != w && !o->parent && !o->destroying && !o->destroyed && (o->style & WS_VISIBLE) &&
               !(o->style & WS_DISABLED) && o->threadId == thread;
    };
    // An owned pop-up (a dialog) hands it back to its owner; any other window to the one below.
    if (w && (w->style & WS_POPUP) && w->owner)
        if (Window* owner = lookupLocked(w->owner); canTake(owner)) return owner->hwnd;
    for (Window* o : topLevelListLocked())
        if (canTake(o)) return o->hwnd;
    return nullptr;
}

namespace {

// A hidden window is activated for its thread (focus set in a dialog that is not shown yet does
// that), but it is no window the user works with: the machine's foreground stays where it is
// until the window is shown, unless the foreground was asked for by name.
bool takesForeground(HWND hwnd, bool asked) {
    if (asked) return true;
    Lock guard(wmLock());
    Window* w = lookupLocked(hwnd);
    return w && (w->style & WS_VISIBLE);
}

}  // namespace

void activate(HWND hwnd, bool foregroundAsked) {
    Queue& q = currentQueue();
    HWND old = q.active;
    if (old == hwnd) {
        if (hwnd && takesForeground(hwnd, foregroundAsked)) {
            setMachineForeground(hwnd);
            // The machine's foreground may have been another process's: a display raises it.
            hooks::displayWindowsChanged();
        }
        return;
    }
    if (old && IsWindow(old)) {
        sendMessage(old, WM_NCACTIVATE, FALSE, 0);
        sendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old) ? 1 : 0),
                    reinterpret_cast<LPARAM>(hwnd));
    }
    if (!hwnd) {
        q.active = nullptr;
        if (old && IsWindow(old)) sendMessage(old, WM_ACTIVATEAPP, FALSE, 0);
        if (q.focus) {
            HWND f = q.focus;
            q.focus = nullptr;
            if (IsWindow(f)) sendMessage(f, WM_KILLFOCUS, 0, 0);
        }
        if (old) releaseMachineForeground(old);
        // A display draws the caption of the window that lost the activation again.
        hooks::displayWindowsChanged();
        return;
    }
    // lParam names the thread of the window being deactivated; none of this thread's was active.
    if (!old) sendMessage(hwnd, WM_ACTIVATEAPP, TRUE, 0);
    q.active = hwnd;
    {
        Lock guard(wmLock());
        if (Window* w = lookupLocked(hwnd)) applyZOrderLocked(w, HWND_TOP);
    }
    if (takesForeground(hwnd, foregroundAsked)) setMachineForeground(hwnd);
    sendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
    sendMessage(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, IsIconic(hwnd) ? 1 : 0),
                reinterpret_cast<LPARAM>(old));
    publishTopLevel();
}

uint64_t nextZStamp() { return ++g_zCounter + (uint64_t(::time(nullptr)) << 20); }

}  // namespace inkw::user

extern "C" HWND WINAPI GetActiveWindow(void) try { return currentQueue().active; } catch (...) {
    return inkw::barrier::caughtLastError("GetActiveWindow", HWND(nullptr));
}

extern "C" HWND WINAPI SetActiveWindow(HWND hwnd) {
    return inkw::barrier::lastError("SetActiveWindow", HWND(nullptr), [&]() -> HWND {
        if (hwnd) {
            WindowPtr w = lookup(hwnd);
            if (!w || (w->style & WS_CHILD)) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return nullptr;
            }
            if (w->threadId != currentThreadId()) {
                SetLastError(ERROR_ACCESS_DENIED);
                return nullptr;
            }
        }
        HWND old = currentQueue().active;
        activate(hwnd);
        return old;
    });
}

extern "C" BOOL WINAPI SetForegroundWindow(HWND hwnd) {
    return inkw::barrier::lastError("SetForegroundWindow", BOOL(FALSE), [&]() -> BOOL {
        if (isForeignHandle(hwnd)) return foreignForeground(hwnd) ? TRUE : FALSE;
        WindowPtr w = lookup(hwnd);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        HWND topHandle;
        DWORD tid;
        {
            Lock guard(wmLock());
            Window* t = w.get();
            while (t->parent) t = t->parent;
            topHandle = t->hwnd;
            tid = t->threadId;
        }
        if (tid == currentThreadId()) {
            activate(topHandle, true);
        } else {
            runOnThread(
                tid,
                [topHandle] {
                    activate(topHandle, true);
                    return LRESULT(0);
                },
                Wait::Yes);
        }
        return TRUE;
    });
}

extern "C" HWND WINAPI GetForegroundWindow(void) try { return machineForeground(); } catch (...) {
    return inkw::barrier::caughtLastError("GetForegroundWindow", HWND(nullptr));
}

extern "C" HWND WINAPI GetFocus(void) try { return currentQueue().focus; } catch (...) {
    return inkw::barrier::caughtLastError("GetFocus", HWND(nullptr));
}

extern "C" HWND WINAPI SetFocus(HWND hwnd) {
    return inkw::barrier::lastError("SetFocus", HWND(nullptr), [&]() -> HWND {
        Queue& q = currentQueue();
        HWND old = q.focus;
        if (hwnd) {
            WindowPtr w = lookup(hwnd);
            if (!w) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return nullptr;
            }
            if (w->threadId != currentThreadId()) {
                SetLastError(ERROR_ACCESS_DENIED);
                return nullptr;
            }
            HWND topHandle;
            {
                Lock guard(wmLock());
                for (Window* a = w.get(); a; a = a->parent)
                    if (a->style & WS_DISABLED) return nullptr;
                Window* t = w.get();
                while (t->parent) t = t->parent;
                topHandle = t->hwnd;
            }
            if (old == hwnd) return old;
            if (q.active != topHandle) {
                activate(topHandle);
                if (q.focus == hwnd) return old;
            }
        }
        old = q.focus;
        q.focus = hwnd;
        if (old && IsWindow(old)) sendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
        if (hwnd && q.focus == hwnd) sendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
        return old;
    });
}

extern "C" HWND WINAPI SetCapture(HWND hwnd) try {
    Queue& q = currentQueue();
    HWND old = q.capture;
    if (hwnd && !lookup(hwnd)) return old;
    q.capture = hwnd;
    if (old && old != hwnd && IsWindow(old))
        sendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
} catch (...) {
    return inkw::barrier::caughtLastError("SetCapture", HWND(nullptr));
}

extern "C" HWND WINAPI GetCapture(void) try { return currentQueue().capture; } catch (...) {
    return inkw::barrier::caughtLastError("GetCapture", HWND(nullptr));
}

extern "C" BOOL WINAPI ReleaseCapture(void) try {
    Queue& q = currentQueue();
    HWND old = q.capture;
    q.capture = nullptr;
    if (old && IsWindow(old)) sendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("ReleaseCapture", BOOL(FALSE));
}

// ---- Cursor ----

namespace {
std::atomic<int> g_cursorCount{0};
POINT g_cursorPos{0, 0};
std::mutex g_cursorLock;
}  // namespace

extern "C" HCURSOR WINAPI SetCursor(HCURSOR cursor) try {
    Queue& q = currentQueue();
    HCURSOR old = q.cursor;
    q.cursor = cursor;
    if (old != cursor) hooks::displayCursorChanged(cursor);
    return old;
} catch (...) {
    return inkw::barrier::caughtLastError("SetCursor", HCURSOR(nullptr));
}

extern "C" HCURSOR WINAPI GetCursor(void) try { return currentQueue().cursor; } catch (...) {
    return inkw::barrier::caughtLastError("GetCursor", HCURSOR(nullptr));
}

extern "C" HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name) {
    return inkw::barrier::lastError("LoadCursorA", HCURSOR(nullptr), [&]() -> HCURSOR {
        if (!instance && IS_INTRESOURCE(name)) {
            WORD id = LOWORD(reinterpret_cast<uintptr_t>(name));
            // The system's shared cursors; their handles stand for the cursor shape.
            static const WORD known[] = {32512, 32513, 32514, 32515, 32516, 32642, 32643,
                                         32644, 32645, 32646, 32648, 32650, 32651};
            for (WORD k : known)
                if (k == id) return reinterpret_cast<HCURSOR>(uintptr_t(0x7F000000u | id));
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
        if (!instance) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
        // A module's cursor at the system's cursor size, loaded once and shared, as LoadCursor does.
        return static_cast<HCURSOR>(
            LoadImageA(instance, name, IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
    });
}

extern "C" BOOL WINAPI GetCursorPos(LPPOINT p) try {
    if (!p) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> g(g_cursorLock);
    *p = g_cursorPos;
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("GetCursorPos", BOOL(FALSE));
}

extern "C" BOOL WINAPI SetCursorPos(int x, int y) try {
    const int right = GetSystemMetrics(SM_CXSCREEN) - 1, bottom = GetSystemMetrics(SM_CYSCREEN) - 1;
    std::lock_guard<std::mutex> g(g_cursorLock);
    g_cursorPos = POINT{std::clamp(x, 0, right), std::clamp(y, 0, bottom)};
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("SetCursorPos", BOOL(FALSE));
}

extern "C" int WINAPI ShowCursor(BOOL show) try {
    return show ? ++g_cursorCount : --g_cursorCount;
} catch (...) {
    return inkw::barrier::caughtLastError("ShowCursor", int(0));
}
