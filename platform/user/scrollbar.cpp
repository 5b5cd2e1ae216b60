// The scroll bars of a window's frame: SetScrollInfo and its companions keep a range, a page and
// a position for each bar; a bar appears in the frame when its range holds more than a page and
// goes when it does not (or stays, disabled, with SIF_DISABLENOSCROLL). A press on a bar follows
// the pointer until the button is let go and tells the window through WM_VSCROLL or WM_HSCROLL;
// the window moves its contents and sets the new position itself. SB_CTL goes to a scroll-bar
// control through its SBM_ messages.
#include <user/scroll.h>
#include <user/wm.h>
#include <base/barrier.h>

#include <user/hooks.h>

#include <algorithm>
#include <climits>

namespace inkw::user {

namespace {

constexpr UINT_PTR kRepeatTimer = 0xFFF5;  // held arrows and track repeat by it
// Milliseconds: a held arrow or track waits 400 before its first repeat, then steps every 50,
// about twenty times a second.
constexpr UINT kFirstRepeat = 400, kNextRepeat = 50;

// SB_HORZ and SB_VERT also serve as indexes into Window::scrollBars, so this test must pass before
// a bar number is used there; SB_CTL and SB_BOTH are no such indexes.
bool frameBar(int bar) { return bar == SB_HORZ || bar == SB_VERT; }
DWORD styleBit(int bar) { return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

// How far the position can go: a full page stays in view at the end.
int lastPos(const ScrollBar& b) { return b.max - std::max(int(b.page) - 1, 0); }
// With a range of 0 to 99, a page of 10 gives a last position of 90, so the bar scrolls; a page of
// 100 gives 0 and it does not. Pages of 0 and 1 both let the position reach the maximum.
bool scrollsLocked(const ScrollBar& b) { return b.min < lastPos(b); }

// Brings page and position back into the range. The page is cut first because the last position
// depends on it: for 0 to 99 with a page of 10, a position of 95 becomes 90.
void clampLocked(ScrollBar& b) {
    // Counted in 64 bits, since a range of 0 to INT_MAX already holds one value more than an int
    // can.
    long long range = (long long)b.max - b.min + 1;
    if ((long long)b.page > range) b.page = UINT(range);
    // The inner maximum keeps the upper bound from falling below the lower one, which std::clamp
    // does not permit.
    b.pos = std::clamp(b.pos, b.min, std::max(b.min, lastPos(b)));
    // During a drag trackPos belongs to trackScrollBar; at other times it simply follows the
    // position.
    if (!b.tracking) b.trackPos = b.pos;
}

// The bar of a window, made on first use; null for a foreign or unknown window.
ScrollBar* barLocked(HWND hwnd, int bar, bool make) {
    // The caller holds the lock, and the returned pointer may be used only while it does.
    Window* w = lookupLocked(hwnd);
    if (!w) return nullptr;
    ScrollBar& b = w->scrollBars[bar];
    // A mere query does not create a bar the window never had. A bar that exists only through the
    // window style is accepted and marked as made, with its default values.
    if (!b.made && !make && !(w->style & styleBit(bar))) return nullptr;
    b.made = true;
    return &b;
}

// Shows or hides bars in the frame: the client area shrinks or grows and the window hears of it.
void showBars(HWND hwnd, DWORD bits, bool show) {
    RECT before{};
    GetClientRect(hwnd, &before);
    bool changed = false;
    {
        Lock guard(wmLock());
        Window* w = lookupLocked(hwnd);
        if (!w) return;
        DWORD now = show ? (w->style | bits) : (w->style & ~bits);
        changed = now != w->style;
        w->style = now;
    }
    // Callers may ask again on each update; without a style change the frame is not recalculated
    // and no message goes out.
    if (!changed) return;
    // SWP_FRAMECHANGED has the client area worked out again under the new style. The zeros are
    // ignored because of SWP_NOMOVE and SWP_NOSIZE.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT after{};
    GetClientRect(hwnd, &after);
    // The outer size is the same, so the window learns of its new client size from this message,
    // sent only if that size really changed.
    if (!EqualRect(&before, &after)) {
        DWORD style = DWORD(GetWindowLongA(hwnd, GWL_STYLE));
        // Minimized is tested first, because a window minimized from the maximized state can carry
        // both style bits.
        WPARAM type = (style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                      : (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                              : SIZE_RESTORED;
        SendMessageA(hwnd, WM_SIZE, type, MAKELPARAM(after.right, after.bottom));
    }
}

// Stops at the first window without WS_CHILD. GetParent would return the owner of a popup, and
// climbing on to it would lead to a different window on the screen.
HWND topLevelOf(HWND hwnd) {
    HWND h = hwnd;
    while (h && (GetWindowLongA(h, GWL_STYLE) & WS_CHILD) && GetParent(h)) h = GetParent(h);
    return h;
}

// The bar is drawn afresh on the screen.
void redrawBar(HWND hwnd, int bar) {
    ScrollGeometry g;
    if (!IsWindowVisible(hwnd) || !scrollGeometry(hwnd, bar, &g)) return;
    HWND top = topLevelOf(hwnd);
    RECT wr, tr;
    GetWindowRect(hwnd, &wr);
    GetWindowRect(top, &tr);
    RECT r = g.bar;
    // The geometry counts from the window's own corner, while the damage is given relative to the
    // top-level window. A window at 120,80 inside one at 100,50 has its bar shifted by 20,30.
    OffsetRect(&r, wr.left - tr.left, wr.top - tr.top);
    hooks::displayDamaged(top, r);
}

// Changes the values under the lock, then shows, hides and redraws without it, because those steps
// send messages to the window. Returns the position after clamping, which may differ from the one
// asked for.
int setInfo(HWND hwnd, int bar, const SCROLLINFO& si, bool redraw) {
    DWORD show = 0, hide = 0;
    int pos = 0;
    {
        Lock guard(wmLock());
        ScrollBar* b = barLocked(hwnd, bar, true);
        if (!b) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        // Only fields named in the mask are taken. Clamping waits until all are in, so a new
        // position is judged by the new range and page, not by the old ones.
        if (si.fMask & SIF_PAGE) b->page = si.nPage;
        if (si.fMask & SIF_RANGE) {
            // A reversed range has nothing to scroll.
            bool reversed = si.nMin > si.nMax;
            b->min = reversed ? 0 : si.nMin;
            b->max = reversed ? 0 : si.nMax;
        }
        if (si.fMask & SIF_POS) b->pos = si.nPos;
        clampLocked(*b);
        // A change of the position alone never shows or hides a bar.
        if (si.fMask & (SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL)) {
            bool scrolls = scrollsLocked(*b);
            // The bar is kept in the frame with nothing to scroll; scrollGeometry then reports
            // both its arrows as disabled.
            if (!scrolls && (si.fMask & SIF_DISABLENOSCROLL)) {
                show = styleBit(bar);
            } else if (!scrolls) {
                hide = styleBit(bar);
            } else if (si.fMask & SIF_RANGE) {
                // A change of the page alone does not bring a hidden bar back; a range does.
                show = styleBit(bar);
            }
        }
        // Copied while the lock is held, since the messages sent below may change the bar or
        // destroy the window.
        pos = b->pos;
    }
    if (show) showBars(hwnd, show, true);
    if (hide) showBars(hwnd, hide, false);
    // Comes after the style change, so that the area redrawn is the bar's new place; a bar just
    // hidden has no geometry and is skipped.
    if (redraw) redrawBar(hwnd, bar);
    return pos;
}

// The structure is accepted with or without its last field, nTrackPos. Code that fills in a
// caller's structure must therefore check the size before touching that field.
bool goodSize(UINT size) { return size == sizeof(SCROLLINFO) || size == sizeof(SCROLLINFO) - sizeof(int); }

}  // namespace

// Works out where the bar, its arrows and its thumb lie, in coordinates relative to the window's
// top left corner. It returns false if the window style does not include the bar.
bool scrollGeometry(HWND hwnd, int bar, ScrollGeometry* out) {
    if (!frameBar(bar)) return false;
    DWORD style = DWORD(GetWindowLongA(hwnd, GWL_STYLE));
    if (!(style & styleBit(bar))) return false;
    ScrollBar b;
    {
        Lock guard(wmLock());
        Window* w = lookupLocked(hwnd);
        if (!w) return false;
        // The state is copied, so the rest can be computed without holding the lock.
        b = w->scrollBars[bar];
    }
    RECT wr, cr;
    GetWindowRect(hwnd, &wr);
    GetClientRect(hwnd, &cr);
    POINT o{0, 0};
    ClientToScreen(hwnd, &o);
    // The offset of the client area inside the window, that is, the thickness of the frame at its
    // left and top.
    int cx = o.x - wr.left, cy = o.y - wr.top;
    ScrollGeometry g;
    g.vertical = bar == SB_VERT;
    if (g.vertical) {
        int width = GetSystemMetrics(SM_CXVSCROLL);
        // The client area already excludes the bar, which begins where it ends: with an offset of
        // 4, a client width of 200 and a bar 16 wide, it spans 204 to 220.
        g.bar = RECT{cx + cr.right, cy, cx + cr.right + width, cy + cr.bottom};
        g.length = cr.bottom;
        g.arrow = GetSystemMetrics(SM_CYVSCROLL);
    } else {
        int height = GetSystemMetrics(SM_CYHSCROLL);
        g.bar = RECT{cx, cy + cr.bottom, cx + cr.right, cy + cr.bottom + height};
        g.length = cr.right;
        g.arrow = GetSystemMetrics(SM_CXHSCROLL);
    }
    // A bar that came with the window style and was never set is measured with default values.
    if (!b.made) b = ScrollBar{};
    // Arrows shrink to share a bar too short for both.
    g.arrow = std::max(0, std::min(g.arrow, g.length / 2));
    g.canScroll = b.min < lastPos(b);
    // A bar with nothing to scroll counts as fully disabled, whatever EnableScrollBar stored; the
    // stored value takes effect again once there is something to scroll.
    g.disabled = g.canScroll ? b.disabled : ESB_DISABLE_BOTH;
    g.pressed = b.pressed;
    int track = g.length - 2 * g.arrow;
    long long range = (long long)b.max - b.min + 1;
    // The thumb takes the page's share of the track: a track of 100 with 20 of 100 values gives
    // 20. Without a page, or with a tiny share, the system's smallest thumb size applies below.
    int thumb = b.page ? int(track * (long long)b.page / range) : 0;
    thumb = std::max(thumb, GetSystemMetrics(g.vertical ? SM_CYVTHUMB : SM_CXHTHUMB));
    if (g.canScroll && g.disabled != ESB_DISABLE_BOTH && thumb < track) {
        // Cannot be zero here, since canScroll requires the last position to lie above the
        // minimum.
        int span = lastPos(b) - b.min;
        // While the thumb is dragged it is placed by the pointer's position, even if the window
        // has not set its own position yet.
        int at = b.tracking ? b.trackPos : b.pos;
        // With arrows of 16, a track of 100, a thumb of 20, and a range of 0 to 99 with a page of
        // 20, the span is 80. Position 40 puts the thumb at 16 + 80 * 40 / 80 = 56, ending at 76.
        g.thumbStart = g.arrow + int((long long)(track - thumb) * (at - b.min) / span);
        g.thumbEnd = g.thumbStart + thumb;
    } else {
        // Equal ends mean that there is no thumb; scrollPartAt relies on this.
        g.thumbStart = g.thumbEnd = g.arrow;
    }
    *out = g;
    return true;
}

// Takes a distance from the start of the bar; each part includes its first pixel and excludes its
// end. For a bar of length 132 with arrows of 16 and a thumb from 56 to 76: 0 to 15 is line up, 16
// to 55 page up, 56 to 75 the thumb, 76 to 115 page down, 116 to 131 line down. Disabled arrows
// are not considered here; the caller checks them.
int scrollPartAt(const ScrollGeometry& g, int along) {
    if (along < 0 || along >= g.length) return kPartNone;
    if (along < g.arrow) return kPartLineUp;
    if (along >= g.length - g.arrow) return kPartLineDown;
    if (g.thumbEnd == g.thumbStart) return kPartNone;  // no thumb: the track does nothing
    if (along < g.thumbStart) return kPartPageUp;
    if (along >= g.thumbEnd) return kPartPageDown;
    return kPartThumb;
}

// Runs its own message loop and returns only when the press is over. The thumb and the other parts
// share the loop: the thumb follows pointer moves, while arrows and track act once at the press
// and then by timer.
void trackScrollBar(HWND hwnd, int bar, POINT screen) {
    ScrollGeometry g;
    if (!scrollGeometry(hwnd, bar, &g)) return;
    RECT wr;
    GetWindowRect(hwnd, &wr);
    // Turns a screen point into a distance along the bar, using the window and bar rectangles as
    // they were at the press.
    auto along = [&](POINT p) {
        return g.vertical ? int(p.y - wr.top - g.bar.top) : int(p.x - wr.left - g.bar.left);
    };
    int part = scrollPartAt(g, along(screen));
    if (part == kPartNone || g.disabled == ESB_DISABLE_BOTH) return;
    if (part == kPartLineUp && (g.disabled & ESB_DISABLE_UP)) return;
    if (part == kPartLineDown && (g.disabled & ESB_DISABLE_DOWN)) return;
    const UINT msg = g.vertical ? WM_VSCROLL : WM_HSCROLL;
    // The message has only 16 bits for the position, so 70000 arrives as 4464. A window with a
    // larger range can read the full value through GetScrollInfo with SIF_TRACKPOS during the
    // drag.
    auto tell = [&](UINT code, int pos) { SendMessageA(hwnd, msg, MAKEWPARAM(code, WORD(SHORT(pos))), 0); };
    auto setPressed = [&](int p) {
        {
            Lock guard(wmLock());
            if (Window* w = lookupLocked(hwnd)) w->scrollBars[bar].pressed = p;
        }
        redrawBar(hwnd, bar);
    };
    UINT code = part == kPartLineUp     ? SB_LINEUP
                : part == kPartLineDown ? SB_LINEDOWN
                : part == kPartPageUp   ? SB_PAGEUP
                                        : SB_PAGEDOWN;
    // Kept for the whole drag, so the thumb does not jump to put its start under the pointer.
    int grab = along(screen) - g.thumbStart;  // where on the thumb the person holds it
    int trackPos = 0;
    SetCapture(hwnd);
    if (part == kPartThumb) {
        {
            Lock guard(wmLock());
            Window* w = lookupLocked(hwnd);
            if (!w) return;
            ScrollBar& b = w->scrollBars[bar];
            // From here on clampLocked leaves trackPos alone and scrollGeometry draws the thumb
            // from it.
            b.tracking = true;
            b.trackPos = b.pos;
            trackPos = b.pos;
        }
        setPressed(part);
        tell(SB_THUMBTRACK, trackPos);
    } else {
        setPressed(part);
        SetTimer(hwnd, kRepeatTimer, kFirstRepeat, nullptr);
        // The first step happens at the press itself; the timer only supplies the repeats.
        tell(code, 0);
    }
    bool over = true;
    for (;;) {
        MSG m;
        if (!PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            // Without a person at a display nothing more comes: the press ends where it is.
            if (!hooks::displayShown() || !IsWindow(hwnd)) break;
            WaitMessage();
            continue;
        }
        if (m.message == WM_QUIT) {
            // The message has been taken off the queue, so it is posted again for the outer
            // message loop to find.
            PostQuitMessage(int(m.wParam));
            break;
        }
        // The repeat timer is handled here and not dispatched, so the window does not get its
        // WM_TIMER.
        if (m.message == WM_TIMER && m.hwnd == hwnd && m.wParam == kRepeatTimer) {
            if (!over) continue;
            // Paging stops when the thumb has come to the pointer.
            ScrollGeometry now;
            // Measured afresh, because the window has probably moved the thumb in answer to the
            // last step.
            if (!scrollGeometry(hwnd, bar, &now)) break;
            POINT p;
            GetCursorPos(&p);
            // The timer keeps running, so paging goes on if the pointer is later over the same
            // part of the track again.
            if (scrollPartAt(now, along(p)) != part) continue;
            // Setting a timer with the same number replaces it, which changes the first long delay
            // to the short one.
            SetTimer(hwnd, kRepeatTimer, kNextRepeat, nullptr);
            tell(code, 0);
            continue;
        }
        // The pointer over the frame or elsewhere counts as much as over the client area.
        bool release = m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP;
        if (release || m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE) {
            POINT p = m.pt;
            if (part == kPartThumb) {
                ScrollBar b;
                {
                    Lock guard(wmLock());
                    Window* w = lookupLocked(hwnd);
                    if (!w) break;
                    // Read again on each move, since the window may have changed its range or page
                    // while handling the last message.
                    b = w->scrollBars[bar];
                }
                int track = g.length - 2 * g.arrow, thumb = g.thumbEnd - g.thumbStart;
                // At least 1, because it is the divisor below.
                int movable = std::max(1, track - thumb);
                // A pointer beyond either end of the track holds the thumb at that end.
                int start = std::clamp(along(p) - grab - g.arrow, 0, movable);
                int span = lastPos(b) - b.min;
                // The inverse of the thumb placement in scrollGeometry, rounded to the nearest
                // position: with 80 pixels of travel and a span of 40, pixel 21 gives (840 + 40) /
                // 80 = 11.
                int pos = b.min + int(((long long)start * span + movable / 2) / movable);
                if (pos != trackPos) {
                    trackPos = pos;
                    {
                        Lock guard(wmLock());
                        // Stored before the window is told, so a GetScrollInfo call in its handler
                        // already sees the new track position. The real position stays as it was.
                        if (Window* w = lookupLocked(hwnd)) w->scrollBars[bar].trackPos = pos;
                    }
                    redrawBar(hwnd, bar);
                    tell(SB_THUMBTRACK, pos);
                }
            } else {
                // Held on an arrow or the track, the bar repeats only while the pointer stays there.
                ScrollGeometry now;
                if (!scrollGeometry(hwnd, bar, &now)) break;
                POINT w{p.x - wr.left, p.y - wr.top};
                // Tests both directions; the distance along the bar alone would still match with
                // the pointer far off to the side.
                bool inBar = PtInRect(&now.bar, w);
                bool nowOver = inBar && scrollPartAt(now, along(p)) == part;
                if (nowOver != over) {
                    over = nowOver;
                    // Only the drawn state changes. The timer runs on while the pointer is away,
                    // and its ticks are ignored until it returns.
                    setPressed(over ? part : kPartNone);
                }
            }
            // The release is treated as a last move first, so the final pointer position counts.
            if (release) break;
            continue;
        }
        // Other input waits for the end of the press; everything else is handled as usual.
        if ((m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) ||
            (m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCMBUTTONDBLCLK) ||
            (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST))
            continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    if (part != kPartThumb) KillTimer(hwnd, kRepeatTimer);
    // A handler may have given the capture to another window, which must keep it.
    if (GetCapture() == hwnd) ReleaseCapture();
    if (!IsWindow(hwnd)) return;
    if (part == kPartThumb) {
        {
            Lock guard(wmLock());
            // Cleared before SB_THUMBPOSITION is sent, so that when the handler sets a position,
            // clampLocked brings trackPos along with it.
            if (Window* w = lookupLocked(hwnd)) w->scrollBars[bar].tracking = false;
        }
        tell(SB_THUMBPOSITION, trackPos);
        // The position is the window's to set; until it does, the thumb goes back.
        Lock guard(wmLock());
        if (Window* w = lookupLocked(hwnd)) w->scrollBars[bar].trackPos = w->scrollBars[bar].pos;
    }
    setPressed(kPartNone);
    // Closes the press for the thumb as well as for arrows and track, after the bar is drawn as
    // released.
    tell(SB_ENDSCROLL, 0);
}

}  // namespace inkw::user

using namespace inkw::user;

extern "C" int WINAPI SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO si, BOOL redraw) {
    return inkw::barrier::lastError("SetScrollInfo", 0, [&]() -> int {
        if (!si || !goodSize(si->cbSize)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        if (bar == SB_CTL)
            return int(SendMessageA(hwnd, SBM_SETSCROLLINFO, WPARAM(redraw), reinterpret_cast<LPARAM>(si)));
        if (!frameBar(bar)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        return setInfo(hwnd, bar, *si, redraw != FALSE);
    });
}

extern "C" BOOL WINAPI GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO si) {
    return inkw::barrier::lastError("GetScrollInfo", BOOL(FALSE), [&]() -> BOOL {
        if (!si || !goodSize(si->cbSize)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        if (bar == SB_CTL)
            return SendMessageA(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(si)) ? TRUE : FALSE;
        // At least one known field must be asked for. Fields not named in the mask are left as the
        // caller had them.
        if (!frameBar(bar) || !(si->fMask & SIF_ALL)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        Lock guard(wmLock());
        // Looked up separately so that an unknown window and a window without this bar give
        // different errors.
        if (!lookupLocked(hwnd)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        ScrollBar* b = barLocked(hwnd, bar, false);
        if (!b) {
            SetLastError(ERROR_NO_SCROLLBARS);
            return FALSE;
        }
        if (si->fMask & SIF_RANGE) {
            si->nMin = b->min;
            si->nMax = b->max;
        }
        if (si->fMask & SIF_PAGE) si->nPage = b->page;
        if (si->fMask & SIF_POS) si->nPos = b->pos;
        if ((si->fMask & SIF_TRACKPOS) && si->cbSize == sizeof(SCROLLINFO))
            si->nTrackPos = b->tracking ? b->trackPos : b->pos;
        return TRUE;
    });
}

extern "C" int WINAPI SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    return inkw::barrier::lastError("SetScrollPos", 0, [&]() -> int {
        if (bar == SB_CTL) return int(SendMessageA(hwnd, SBM_SETPOS, WPARAM(pos), redraw));
        if (!frameBar(bar)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        int previous;
        {
            Lock guard(wmLock());
            ScrollBar* b = barLocked(hwnd, bar, true);
            if (!b) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return 0;
            }
            // The old position must be read before setInfo, which returns the new one.
            previous = b->pos;
        }
        SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, pos, 0};
        setInfo(hwnd, bar, si, redraw != FALSE);
        return previous;
    });
}

extern "C" int WINAPI GetScrollPos(HWND hwnd, int bar) {
    return inkw::barrier::lastError("GetScrollPos", 0, [&]() -> int {
        if (bar == SB_CTL) return int(SendMessageA(hwnd, SBM_GETPOS, 0, 0));
        SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, 0, 0};
        // Zero stands for failure as well as for a true position of 0; only the last error tells
        // them apart.
        return GetScrollInfo(hwnd, bar, &si) ? si.nPos : 0;
    });
}

extern "C" BOOL WINAPI SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
    return inkw::barrier::lastError("SetScrollRange", BOOL(FALSE), [&]() -> BOOL {
        if ((long long)maxPos - minPos > LONG_MAX) {
            SetLastError(ERROR_INVALID_SCROLLBAR_RANGE);
            return FALSE;
        }
        if (bar == SB_CTL) {
            SendMessageA(hwnd, redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, WPARAM(minPos), LPARAM(maxPos));
            return TRUE;
        }
        if (!frameBar(bar)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // Checked here because setInfo returns 0 both on failure and for a position of 0.
        if (!IsWindow(hwnd)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        SCROLLINFO si{sizeof si, SIF_RANGE, minPos, maxPos, 0, 0, 0};
        // The range also decides whether the bar shows: equal ends, such as 0 and 0, leave nothing
        // to scroll and take it out of the frame.
        setInfo(hwnd, bar, si, redraw != FALSE);
        return TRUE;
    });
}

extern "C" BOOL WINAPI GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos) {
    return inkw::barrier::lastError("GetScrollRange", BOOL(FALSE), [&]() -> BOOL {
        if (!minPos || !maxPos) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        *minPos = *maxPos = 0;
        if (bar == SB_CTL) {
            SendMessageA(hwnd, SBM_GETRANGE, reinterpret_cast<WPARAM>(minPos),
                         reinterpret_cast<LPARAM>(maxPos));
            return TRUE;
        }
        SCROLLINFO si{sizeof si, SIF_RANGE, 0, 0, 0, 0, 0};
        // On failure both results keep the zeros set above.
        if (!GetScrollInfo(hwnd, bar, &si)) return FALSE;
        *minPos = si.nMin;
        *maxPos = si.nMax;
        return TRUE;
    });
}

extern "C" BOOL WINAPI ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    return inkw::barrier::lastError("ShowScrollBar", BOOL(FALSE), [&]() -> BOOL {
        if (bar == SB_CTL) {
            ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
            return TRUE;
        }
        if (!frameBar(bar) && bar != SB_BOTH) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        DWORD bits = 0;
        {
            Lock guard(wmLock());
            if (!lookupLocked(hwnd)) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return FALSE;
            }
            for (int b : {SB_HORZ, SB_VERT}) {
                if (bar != SB_BOTH && bar != b) continue;
                // Marks the bar as made even when it is being hidden, so GetScrollInfo can still
                // read its values without the style bit.
                barLocked(hwnd, b, true);
                bits |= styleBit(b);
            }
        }
        // Both bars change in one call, so the window is resized at most once. The range is
        // untouched, and a later SetScrollInfo with a range may show or hide the bar again.
        showBars(hwnd, bits, show != FALSE);
        return TRUE;
    });
}

extern "C" BOOL WINAPI EnableScrollBar(HWND hwnd, UINT bar, UINT arrows) {
    return inkw::barrier::lastError("EnableScrollBar", BOOL(FALSE), [&]() -> BOOL {
        if (bar == SB_CTL) return SendMessageA(hwnd, SBM_ENABLE_ARROWS, WPARAM(arrows), 0) ? TRUE : FALSE;
        if (!frameBar(int(bar)) && bar != SB_BOTH) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        bool changed = false;
        {
            Lock guard(wmLock());
            if (!lookupLocked(hwnd)) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return FALSE;
            }
            for (int b : {SB_HORZ, SB_VERT}) {
                if (bar != SB_BOTH && int(bar) != b) continue;
                // Not null here: the window was found under this same lock, and the bar is made if
                // needed.
                ScrollBar* s = barLocked(hwnd, b, true);
                UINT want = arrows & ESB_DISABLE_BOTH;
                if (s->disabled != want) changed = true;
                s->disabled = want;
            }
        }
        // Redrawn once the lock is released, and even if the arrows did not change.
        for (int b : {SB_HORZ, SB_VERT})
            if (bar == SB_BOTH || int(bar) == b) redrawBar(hwnd, b);
        // Already in the state asked for: nothing done.
        return changed ? TRUE : FALSE;
    });
}
