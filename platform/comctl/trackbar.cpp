// The track bar. Positions are kept within the range; each move by the user is reported to the
// parent with WM_HSCROLL (WM_VSCROLL for TBS_VERT): a line or page code, the thumb's track and
// final position while it is dragged, then TB_ENDTRACK. Setting the position by message reports
// nothing.
#include "trackbar.h"

#include <algorithm>
#include <set>

namespace inkw::comctl {

namespace {
constexpr int kThumbLength = 20;  // along the thumb's axis across the channel
constexpr int kThumbWidth = 10;   // along the channel
constexpr int kMargin = 8;        // from the window's end to the first position
constexpr UINT_PTR kPageTimer = 1;
}  // namespace

struct TrackBar::State {
    int low = 0, high = 100, pos = 0;
    int line = 1, page = 20;
    int freq = 1;
    std::set<int> tics;  // set by TBM_SETTIC
    bool dragging = false;
    int dragOffset = 0;
    int pageDir = 0;  // paging toward a click in the channel: -1, +1
    bool focused = false;
};

namespace {

TrackBar::State* st(HWND hwnd) { return stateOf<TrackBar::State>(hwnd); }
bool vertical(HWND hwnd) { return (styleOf(hwnd) & TBS_VERT) != 0; }

int clampPos(const TrackBar::State* s, int pos) { return std::max(s->low, std::min(s->high, pos)); }

void report(HWND hwnd, WORD code) {
    TrackBar::State* s = st(hwnd);
    WORD pos = (code == TB_THUMBPOSITION || code == TB_THUMBTRACK) ? WORD(s->pos) : 0;
    SendMessageA(GetParent(hwnd), vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos),
                 reinterpret_cast<LPARAM>(hwnd));
}

// The pixel along the channel where a position sits, and back.
int pixelOf(HWND hwnd, int pos) {
    TrackBar::State* s = st(hwnd);
    RECT c = TrackBar::channel(hwnd);
    int a = vertical(hwnd) ? c.top : c.left, b = vertical(hwnd) ? c.bottom : c.right;
    int span = std::max(1, s->high - s->low);
    return a + int((long long)(pos - s->low) * (b - a) / span);
}

int posOf(HWND hwnd, int pixel) {
    TrackBar::State* s = st(hwnd);
    RECT c = TrackBar::channel(hwnd);
    int a = vertical(hwnd) ? c.top : c.left, b = vertical(hwnd) ? c.bottom : c.right;
    if (b <= a) return s->low;
    long long span = s->high - s->low;
    long long rel = (long long)(pixel - a) * span;
    int p = s->low + int((rel + (b - a) / 2) / (b - a));
    return clampPos(s, p);
}

void moveTo(HWND hwnd, int pos) {
    TrackBar::State* s = st(hwnd);
    pos = clampPos(s, pos);
    if (pos == s->pos) return;
    s->pos = pos;
    InvalidateRect(hwnd, nullptr, TRUE);
}

void pageStep(HWND hwnd, POINT pt) {
    TrackBar::State* s = st(hwnd);
    int along = vertical(hwnd) ? pt.y : pt.x;
    int at = pixelOf(hwnd, s->pos);
    if (s->pageDir > 0 && along > at) {
        moveTo(hwnd, s->pos + s->page);
        report(hwnd, TB_PAGEDOWN);
    } else if (s->pageDir < 0 && along < at) {
        moveTo(hwnd, s->pos - s->page);
        report(hwnd, TB_PAGEUP);
    }
}

}  // namespace

RECT TrackBar::channel(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    // The channel runs between the margins through the thumb's middle.
    if (vertical(hwnd)) {
        int x = r.left + kMargin + kThumbLength / 2;
        return RECT{x - 2, r.top + kMargin, x + 2, r.bottom - kMargin};
    }
    int y = r.top + kMargin + kThumbLength / 2;
    return RECT{r.left + kMargin, y - 2, r.right - kMargin, y + 2};
}

RECT TrackBar::thumb(HWND hwnd) {
    State* s = st(hwnd);
    int at = pixelOf(hwnd, s->pos);
    RECT r{};
    GetClientRect(hwnd, &r);
    if (vertical(hwnd))
        return RECT{r.left + kMargin, at - kThumbWidth / 2, r.left + kMargin + kThumbLength,
                    at + kThumbWidth / 2};
    return RECT{at - kThumbWidth / 2, r.top + kMargin, at + kThumbWidth / 2, r.top + kMargin + kThumbLength};
}

LRESULT TrackBar::onCreate(HWND hwnd) {
    attachState<State>(hwnd);
    return 0;
}

LRESULT TrackBar::onSetRange(HWND hwnd, int low, int high, bool redraw) {
    State* s = st(hwnd);
    s->low = low;
    s->high = high;
    if (s->high < s->low) std::swap(s->low, s->high);
    s->pos = clampPos(s, s->pos);
    // The page stays a fifth of the range, as at creation.
    s->page = std::max(1, (s->high - s->low) / 5);
    if (redraw) InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

LRESULT TrackBar::onSetPos(HWND hwnd, int pos, bool redraw) {
    State* s = st(hwnd);
    s->pos = clampPos(s, pos);
    if (redraw) InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

LRESULT TrackBar::onSetTicFreq(HWND hwnd, int freq) {
    State* s = st(hwnd);
    // The frequency applies to automatic ticks only.
    if (!(styleOf(hwnd) & TBS_AUTOTICKS)) return 0;
    s->freq = std::max(1, freq);
    InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

LRESULT TrackBar::onSetTic(HWND hwnd, int pos) {
    State* s = st(hwnd);
    if (pos <= s->low || pos >= s->high) return FALSE;
    s->tics.insert(pos);
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

LRESULT TrackBar::onGetNumTics(HWND hwnd) {
    State* s = st(hwnd);
    if (styleOf(hwnd) & TBS_NOTICKS) return 0;
    // The ends always carry a tick; the count includes them.
    std::set<int> all = s->tics;
    if (styleOf(hwnd) & TBS_AUTOTICKS)
        for (int p = s->low + s->freq; p < s->high; p += s->freq) all.insert(p);
    return LRESULT(all.size() + 2);
}

LRESULT TrackBar::onGetTic(HWND hwnd, int index) {
    State* s = st(hwnd);
    std::set<int> all = s->tics;
    if (styleOf(hwnd) & TBS_AUTOTICKS)
        for (int p = s->low + s->freq; p < s->high; p += s->freq) all.insert(p);
    if (index < 0 || index >= int(all.size())) return -1;
    auto it = all.begin();
    std::advance(it, index);
    return *it;
}

LRESULT TrackBar::onButtonDown(HWND hwnd, POINT pt) {
    State* s = st(hwnd);
    SetFocus(hwnd);
    RECT t = thumb(hwnd);
    SetCapture(hwnd);
    if (pt.x >= t.left && pt.x < t.right && pt.y >= t.top && pt.y < t.bottom) {
        s->dragging = true;
        s->dragOffset = (vertical(hwnd) ? pt.y : pt.x) - pixelOf(hwnd, s->pos);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    int along = vertical(hwnd) ? pt.y : pt.x;
    s->pageDir = along > pixelOf(hwnd, s->pos) ? 1 : -1;
    pageStep(hwnd, pt);
    SetTimer(hwnd, kPageTimer, 500, nullptr);
    return 0;
}

LRESULT TrackBar::onMouseMove(HWND hwnd, POINT pt) {
    State* s = st(hwnd);
    if (!s->dragging) return 0;
    int pos = posOf(hwnd, (vertical(hwnd) ? pt.y : pt.x) - s->dragOffset);
    if (pos == s->pos) return 0;
    moveTo(hwnd, pos);
    report(hwnd, TB_THUMBTRACK);
    return 0;
}

LRESULT TrackBar::onButtonUp(HWND hwnd, POINT) {
    State* s = st(hwnd);
    bool wasDragging = s->dragging, wasPaging = s->pageDir != 0;
    s->dragging = false;
    s->pageDir = 0;
    KillTimer(hwnd, kPageTimer);
    if (GetCapture() == hwnd) ReleaseCapture();
    if (wasDragging) {
        report(hwnd, TB_THUMBPOSITION);
        report(hwnd, TB_ENDTRACK);
        InvalidateRect(hwnd, nullptr, TRUE);
    } else if (wasPaging) {
        report(hwnd, TB_ENDTRACK);
    }
    return 0;
}

LRESULT TrackBar::onKeyDown(HWND hwnd, UINT vk) {
    State* s = st(hwnd);
    WORD code;
    int to;
    switch (vk) {
        case VK_LEFT:
        case VK_UP:
            code = TB_LINEUP, to = s->pos - s->line;
            break;
        case VK_RIGHT:
        case VK_DOWN:
            code = TB_LINEDOWN, to = s->pos + s->line;
            break;
        case VK_PRIOR:
            code = TB_PAGEUP, to = s->pos - s->page;
            break;
        case VK_NEXT:
            code = TB_PAGEDOWN, to = s->pos + s->page;
            break;
        case VK_HOME:
            code = TB_TOP, to = s->low;
            break;
        case VK_END:
            code = TB_BOTTOM, to = s->high;
            break;
        default:
            return 0;
    }
    // A key that cannot move the thumb (at the end already) reports nothing but the end of the
    // track when it is released.
    int before = s->pos;
    moveTo(hwnd, to);
    if (s->pos != before) report(hwnd, code);
    return 0;
}

void TrackBar::paint(HWND hwnd, HDC dc) {
    State* s = st(hwnd);
    RECT client{};
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    RECT c = channel(hwnd);
    DrawEdge(dc, &c, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    FillRect(dc, &c, GetSysColorBrush(COLOR_WINDOW));
    DWORD style = styleOf(hwnd);
    if (!(style & TBS_NOTICKS)) {
        // Ticks below (right of) the channel, unless the style puts them on the other side or both.
        std::set<int> all = s->tics;
        all.insert(s->low);
        all.insert(s->high);
        if (style & TBS_AUTOTICKS)
            for (int p = s->low + s->freq; p < s->high; p += s->freq) all.insert(p);
        HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
        HGDIOBJ old = SelectObject(dc, pen);
        bool far = !(style & TBS_TOP) || (style & TBS_BOTH), near = (style & TBS_TOP) || (style & TBS_BOTH);
        for (int p : all) {
            int at = pixelOf(hwnd, p);
            int len = (p == s->low || p == s->high) ? 4 : 3;
            if (vertical(hwnd)) {
                int right = client.left + kMargin + kThumbLength + 2, left = client.left + kMargin - 2;
                if (far) MoveToEx(dc, right, at, nullptr), LineTo(dc, right + len, at);
                if (near) MoveToEx(dc, left, at, nullptr), LineTo(dc, left - len, at);
            } else {
                int below = client.top + kMargin + kThumbLength + 2, above = client.top + kMargin - 2;
                if (far) MoveToEx(dc, at, below, nullptr), LineTo(dc, at, below + len);
                if (near) MoveToEx(dc, at, above, nullptr), LineTo(dc, at, above - len);
            }
        }
        SelectObject(dc, old);
        DeleteObject(pen);
    }
    if (!(style & TBS_NOTHUMB)) {
        RECT t = thumb(hwnd);
        FillRect(dc, &t, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(dc, &t, EDGE_RAISED, BF_RECT | BF_SOFT);
    }
    if (s->focused) {
        RECT f = client;
        DrawFocusRect(dc, &f);
    }
}

LRESULT CALLBACK trackBarProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) return DefWindowProcA(hwnd, msg, wp, lp);
    if (msg == WM_CREATE) return TrackBar::onCreate(hwnd);
    TrackBar::State* s = st(hwnd);
    if (!s) return DefWindowProcA(hwnd, msg, wp, lp);
    POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    switch (msg) {
        case TBM_GETPOS:
            return s->pos;
        case TBM_GETRANGEMIN:
            return s->low;
        case TBM_GETRANGEMAX:
            return s->high;
        case TBM_SETPOS:
            return TrackBar::onSetPos(hwnd, int(lp), wp != 0);
        case TBM_SETRANGE:
            return TrackBar::onSetRange(hwnd, short(LOWORD(lp)), short(HIWORD(lp)), wp != 0);
        case TBM_SETRANGEMIN:
            return TrackBar::onSetRange(hwnd, int(lp), s->high, wp != 0);
        case TBM_SETRANGEMAX:
            return TrackBar::onSetRange(hwnd, s->low, int(lp), wp != 0);
        case TBM_SETTICFREQ:
            return TrackBar::onSetTicFreq(hwnd, int(wp));
        case TBM_SETTIC:
            return TrackBar::onSetTic(hwnd, int(lp));
        case TBM_GETTIC:
            return TrackBar::onGetTic(hwnd, int(wp));
        case TBM_CLEARTICS:
            s->tics.clear();
            if (wp) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case TBM_GETNUMTICS:
            return TrackBar::onGetNumTics(hwnd);
        case TBM_SETPAGESIZE: {
            int old = s->page;
            s->page = int(lp);
            return old;
        }
        case TBM_GETPAGESIZE:
            return s->page;
        case TBM_SETLINESIZE: {
            int old = s->line;
            s->line = int(lp);
            return old;
        }
        case TBM_GETLINESIZE:
            return s->line;
        case TBM_GETTHUMBRECT:
            if (lp) *reinterpret_cast<RECT*>(lp) = TrackBar::thumb(hwnd);
            return 0;
        case TBM_GETCHANNELRECT:
            if (lp) *reinterpret_cast<RECT*>(lp) = TrackBar::channel(hwnd);
            return 0;
        case WM_LBUTTONDOWN:
            return TrackBar::onButtonDown(hwnd, pt);
        case WM_MOUSEMOVE:
            return TrackBar::onMouseMove(hwnd, pt);
        case WM_LBUTTONUP:
            return TrackBar::onButtonUp(hwnd, pt);
        case WM_CAPTURECHANGED:
            if ((s->dragging || s->pageDir) && reinterpret_cast<HWND>(lp) != hwnd)
                TrackBar::onButtonUp(hwnd, pt);
            return 0;
        case WM_TIMER:
            if (wp == kPageTimer && s->pageDir) {
                POINT cur{};
                GetCursorPos(&cur);
                ScreenToClient(hwnd, &cur);
                pageStep(hwnd, cur);
                SetTimer(hwnd, kPageTimer, 100, nullptr);
            }
            return 0;
        case WM_KEYDOWN:
            return TrackBar::onKeyDown(hwnd, UINT(wp));
        case WM_KEYUP:
            if (wp == VK_LEFT || wp == VK_RIGHT || wp == VK_UP || wp == VK_DOWN || wp == VK_PRIOR ||
                wp == VK_NEXT || wp == VK_HOME || wp == VK_END)
                report(hwnd, TB_ENDTRACK);
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            s->focused = msg == WM_SETFOCUS;
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            TrackBar::paint(hwnd, dc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_DESTROY:
            KillTimer(hwnd, kPageTimer);
            freeState<TrackBar::State>(hwnd);
            return 0;
        default:
            return DefWindowProcA(hwnd, msg, wp, lp);
    }
}

}  // namespace inkw::comctl
