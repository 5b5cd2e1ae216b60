// The up-down control. The up arrow moves toward the upper end of the range, whichever way round
// the range was given. Each step asks the parent first (UDN_DELTAPOS, which may refuse it), then
// moves, wraps or stops at the end, updates the buddy's text with UDS_SETBUDDYINT and reports the
// new position with WM_VSCROLL (WM_HSCROLL for UDS_HORZ); the release of the arrow ends the scroll.
#include "updown.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace inkw::comctl {

namespace {
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstRepeat = 500, kRepeat = 100;
enum class Arrow { None, Up, Down };
const char* const kBuddyProp = "inkw.updown";
}  // namespace

struct UpDown::State {
    int lower = 100, upper = 0;  // the documented default range: the up arrow counts down to 0
    int pos = 0;
    int base = 10;
    HWND buddy = nullptr;
    WNDPROC buddyProc = nullptr;
    Arrow held = Arrow::None;
    DWORD heldSince = 0;  // tick count when the arrow went down
    std::vector<UDACCEL> accel{UDACCEL{0, 1}};
};

namespace {

UpDown::State* st(HWND hwnd) { return stateOf<UpDown::State>(hwnd); }

bool horizontal(HWND hwnd) { return (styleOf(hwnd) & UDS_HORZ) != 0; }

std::string formatPos(HWND hwnd, int pos) {
    UpDown::State* s = st(hwnd);
    char buf[32];
    if (s->base == 16) {
        std::snprintf(buf, sizeof buf, "0x%04X", unsigned(pos) & 0xFFFF);
        return buf;
    }
    std::snprintf(buf, sizeof buf, "%d", std::abs(pos));
    std::string digits = buf;
    if (!(styleOf(hwnd) & UDS_NOTHOUSANDS))
        for (int i = int(digits.size()) - 3; i > 0; i -= 3) digits.insert(size_t(i), ",");
    return pos < 0 ? "-" + digits : digits;
}

// Reads the buddy's text as a position; false when it is not a number.
bool parseBuddy(HWND hwnd, int& out) {
    UpDown::State* s = st(hwnd);
    char buf[64] = {};
    GetWindowTextA(s->buddy, buf, sizeof buf);
    std::string t;
    for (const char* p = buf; *p; ++p)
        if (*p != ',') t += *p;
    if (t.empty()) return false;
    char* end = nullptr;
    long v = s->base == 16 ? std::strtol(t.c_str(), &end, 16) : std::strtol(t.c_str(), &end, 10);
    if (!end || *end != 0) return false;
    out = int(v);
    return true;
}

void showInBuddy(HWND hwnd) {
    UpDown::State* s = st(hwnd);
    if (s->buddy && (styleOf(hwnd) & UDS_SETBUDDYINT))
        SetWindowTextA(s->buddy, formatPos(hwnd, s->pos).c_str());
}

int lowEnd(const UpDown::State* s) { return s->lower < s->upper ? s->lower : s->upper; }
int highEnd(const UpDown::State* s) { return s->lower < s->upper ? s->upper : s->lower; }

void scrollParent(HWND hwnd, WORD code) {
    UpDown::State* s = st(hwnd);
    SendMessageA(GetParent(hwnd), horizontal(hwnd) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(code, WORD(s->pos)),
                 reinterpret_cast<LPARAM>(hwnd));
}

LRESULT CALLBACK buddyProc(HWND buddy, UINT msg, WPARAM wp, LPARAM lp) {
    HWND updown = static_cast<HWND>(GetPropA(buddy, kBuddyProp));
    UpDown::State* s = updown ? st(updown) : nullptr;
    if (!s) return DefWindowProcA(buddy, msg, wp, lp);
    WNDPROC next = s->buddyProc;
    if (msg == WM_KEYDOWN && (wp == VK_UP || wp == VK_DOWN) && (styleOf(updown) & UDS_ARROWKEYS)) {
        UpDown::onKey(updown, UINT(wp));
        return 0;
    }
    if (msg == WM_KEYUP && (wp == VK_UP || wp == VK_DOWN) && (styleOf(updown) & UDS_ARROWKEYS)) {
        scrollParent(updown, SB_ENDSCROLL);
        return 0;
    }
    return CallWindowProcA(next, buddy, msg, wp, lp);
}

void releaseBuddy(HWND hwnd) {
    UpDown::State* s = st(hwnd);
    if (!s->buddy) return;
    if (s->buddyProc && IsWindow(s->buddy)) {
        SetWindowLongPtrA(s->buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s->buddyProc));
        RemovePropA(s->buddy, kBuddyProp);
    }
    s->buddyProc = nullptr;
    s->buddy = nullptr;
}

// Sits beside the buddy on the side the style asks, taking the buddy's height.
void alignToBuddy(HWND hwnd) {
    UpDown::State* s = st(hwnd);
    DWORD style = styleOf(hwnd);
    if (!s->buddy || !(style & (UDS_ALIGNLEFT | UDS_ALIGNRIGHT))) return;
    RECT br{}, me{};
    GetWindowRect(s->buddy, &br);
    GetWindowRect(hwnd, &me);
    HWND parent = GetParent(hwnd);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&br), 2);
    int w = me.right - me.left;
    if (w <= 0) w = 16;
    int x = (style & UDS_ALIGNLEFT) ? br.left - w : br.right;
    SetWindowPos(hwnd, nullptr, x, br.top, w, br.bottom - br.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

Arrow arrowAt(HWND hwnd, POINT pt) {
    RECT r{};
    GetClientRect(hwnd, &r);
    if (horizontal(hwnd)) return pt.x >= (r.right + r.left) / 2 ? Arrow::Up : Arrow::Down;
    return pt.y < (r.bottom + r.top) / 2 ? Arrow::Up : Arrow::Down;
}

}  // namespace

bool UpDown::step(HWND hwnd, bool up) {
    State* s = st(hwnd);
    if (s->buddy && (styleOf(hwnd) & UDS_SETBUDDYINT)) {
        // A number the user typed into the buddy is where the step starts.
        int typed;
        if (parseBuddy(hwnd, typed) && typed >= lowEnd(s) && typed <= highEnd(s)) s->pos = typed;
    }
    // The increment grows with the time the arrow has been held, by the acceleration table.
    int inc = int(s->accel.front().nInc);
    if (s->held != Arrow::None) {
        DWORD seconds = (GetTickCount() - s->heldSince) / 1000;
        for (const UDACCEL& a : s->accel)
            if (a.nSec <= seconds) inc = int(a.nInc);
    }
    int delta = (s->upper >= s->lower) == up ? inc : -inc;
    NMUPDOWN nm{};
    nm.iPos = s->pos;
    nm.iDelta = delta;
    if (sendNotify(hwnd, UDN_DELTAPOS, &nm.hdr)) return false;
    delta = nm.iDelta;
    int target = s->pos + delta;
    if (target > highEnd(s))
        target = (styleOf(hwnd) & UDS_WRAP) ? lowEnd(s) : highEnd(s);
    else if (target < lowEnd(s))
        target = (styleOf(hwnd) & UDS_WRAP) ? highEnd(s) : lowEnd(s);
    s->pos = target;
    showInBuddy(hwnd);
    scrollParent(hwnd, SB_THUMBPOSITION);
    return true;
}

LRESULT UpDown::onCreate(HWND hwnd) {
    attachState<State>(hwnd);
    if (styleOf(hwnd) & UDS_AUTOBUDDY) onSetBuddy(hwnd, GetWindow(hwnd, GW_HWNDPREV));
    return 0;
}

LRESULT UpDown::onSetRange(HWND hwnd, int lower, int upper) {
    State* s = st(hwnd);
    s->lower = std::max(UD_MINVAL, std::min(UD_MAXVAL, lower));
    s->upper = std::max(UD_MINVAL, std::min(UD_MAXVAL, upper));
    return 0;
}

LRESULT UpDown::onSetPos(HWND hwnd, int pos) {
    State* s = st(hwnd);
    int old = s->pos;
    s->pos = std::max(lowEnd(s), std::min(highEnd(s), pos));
    showInBuddy(hwnd);
    return old;
}

LRESULT UpDown::onGetPos(HWND hwnd) {
    State* s = st(hwnd);
    if (s->buddy && (styleOf(hwnd) & UDS_SETBUDDYINT)) {
        int typed;
        if (!parseBuddy(hwnd, typed)) return MAKELONG(WORD(s->pos), 1);
        if (typed < lowEnd(s) || typed > highEnd(s)) return MAKELONG(WORD(s->pos), 1);
        s->pos = typed;
    }
    return MAKELONG(WORD(s->pos), 0);
}

LRESULT UpDown::onSetBuddy(HWND hwnd, HWND buddy) {
    State* s = st(hwnd);
    HWND old = s->buddy;
    releaseBuddy(hwnd);
    if (buddy && IsWindow(buddy)) {
        s->buddy = buddy;
        if (styleOf(hwnd) & UDS_ARROWKEYS) {
            SetPropA(buddy, kBuddyProp, hwnd);
            s->buddyProc = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrA(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&buddyProc)));
        }
        alignToBuddy(hwnd);
    }
    return reinterpret_cast<LRESULT>(old);
}

LRESULT UpDown::onSetBase(HWND hwnd, int base) {
    State* s = st(hwnd);
    if (base != 10 && base != 16) return 0;
    int old = s->base;
    s->base = base;
    showInBuddy(hwnd);
    return old;
}

LRESULT UpDown::onButtonDown(HWND hwnd, POINT pt) {
    State* s = st(hwnd);
    if (!IsWindowEnabled(hwnd)) return 0;
    s->held = arrowAt(hwnd, pt) == Arrow::Up ? Arrow::Up : Arrow::Down;
    s->heldSince = GetTickCount();
    SetCapture(hwnd);
    if (s->buddy) SetFocus(s->buddy);
    InvalidateRect(hwnd, nullptr, FALSE);
    step(hwnd, s->held == Arrow::Up);
    SetTimer(hwnd, kRepeatTimer, kFirstRepeat, nullptr);
    return 0;
}

LRESULT UpDown::onButtonUp(HWND hwnd) {
    State* s = st(hwnd);
    if (s->held == Arrow::None) return 0;
    s->held = Arrow::None;
    KillTimer(hwnd, kRepeatTimer);
    if (GetCapture() == hwnd) ReleaseCapture();
    InvalidateRect(hwnd, nullptr, FALSE);
    scrollParent(hwnd, SB_ENDSCROLL);
    return 0;
}

LRESULT UpDown::onKey(HWND hwnd, UINT vk) {
    if (!(styleOf(hwnd) & UDS_ARROWKEYS)) return 0;
    if (vk == VK_UP)
        step(hwnd, true);
    else if (vk == VK_DOWN)
        step(hwnd, false);
    return 0;
}

void UpDown::paint(HWND hwnd, HDC dc) {
    State* s = st(hwnd);
    RECT r{};
    GetClientRect(hwnd, &r);
    RECT up = r, down = r;
    bool horz = horizontal(hwnd);
    if (horz) {
        down.right = up.left = (r.left + r.right) / 2;
    } else {
        up.bottom = down.top = (r.top + r.bottom) / 2;
    }
    UINT disabled = IsWindowEnabled(hwnd) ? 0 : DFCS_INACTIVE;
    DrawFrameControl(
        dc, &up, DFC_SCROLL,
        (horz ? DFCS_SCROLLRIGHT : DFCS_SCROLLUP) | (s->held == Arrow::Up ? DFCS_PUSHED : 0) | disabled);
    DrawFrameControl(
        dc, &down, DFC_SCROLL,
        (horz ? DFCS_SCROLLLEFT : DFCS_SCROLLDOWN) | (s->held == Arrow::Down ? DFCS_PUSHED : 0) | disabled);
}

LRESULT CALLBACK upDownProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) return DefWindowProcA(hwnd, msg, wp, lp);
    if (msg == WM_CREATE) return UpDown::onCreate(hwnd);
    UpDown::State* s = st(hwnd);
    if (!s) return DefWindowProcA(hwnd, msg, wp, lp);
    switch (msg) {
        case UDM_SETRANGE:
            return UpDown::onSetRange(hwnd, short(HIWORD(lp)), short(LOWORD(lp)));
        case UDM_GETRANGE:
            return MAKELONG(WORD(s->upper), WORD(s->lower));
        case UDM_SETPOS:
            return UpDown::onSetPos(hwnd, short(LOWORD(lp)));
        case UDM_GETPOS:
            return UpDown::onGetPos(hwnd);
        case UDM_SETBUDDY:
            return UpDown::onSetBuddy(hwnd, reinterpret_cast<HWND>(wp));
        case UDM_GETBUDDY:
            return reinterpret_cast<LRESULT>(s->buddy);
        case UDM_SETBASE:
            return UpDown::onSetBase(hwnd, int(wp));
        case UDM_GETBASE:
            return s->base;
        case UDM_SETACCEL: {
            const UDACCEL* a = reinterpret_cast<const UDACCEL*>(lp);
            if (!a || wp == 0) return FALSE;
            s->accel.assign(a, a + wp);
            return TRUE;
        }
        case UDM_GETACCEL: {
            UDACCEL* out = reinterpret_cast<UDACCEL*>(lp);
            size_t n = std::min<size_t>(size_t(wp), s->accel.size());
            if (out) std::copy(s->accel.begin(), s->accel.begin() + long(n), out);
            return LRESULT(s->accel.size());
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            return UpDown::onButtonDown(hwnd, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        case WM_LBUTTONUP:
            return UpDown::onButtonUp(hwnd);
        case WM_CAPTURECHANGED:
            if (s->held != Arrow::None && reinterpret_cast<HWND>(lp) != hwnd) UpDown::onButtonUp(hwnd);
            return 0;
        case WM_TIMER:
            if (wp == kRepeatTimer && s->held != Arrow::None) {
                // The arrow held down repeats, faster after the first repeat.
                SetTimer(hwnd, kRepeatTimer, kRepeat, nullptr);
                UpDown::step(hwnd, s->held == Arrow::Up);
            }
            return 0;
        case WM_KEYDOWN:
            return UpDown::onKey(hwnd, UINT(wp));
        case WM_KEYUP:
            if ((wp == VK_UP || wp == VK_DOWN) && (styleOf(hwnd) & UDS_ARROWKEYS))
                scrollParent(hwnd, SB_ENDSCROLL);
            return 0;
        case WM_GETDLGCODE:
            return (styleOf(hwnd) & UDS_ARROWKEYS) ? DLGC_WANTARROWS : 0;
        case WM_ENABLE:
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            UpDown::paint(hwnd, dc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_DESTROY:
            KillTimer(hwnd, kRepeatTimer);
            releaseBuddy(hwnd);
            freeState<UpDown::State>(hwnd);
            return 0;
        default:
            return DefWindowProcA(hwnd, msg, wp, lp);
    }
}

}  // namespace inkw::comctl
