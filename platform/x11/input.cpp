// The person's pointer and keys as a window's thread receives them: run on that thread, these
// find the window under the pointer (or the one holding the capture), ask it where the point
// falls, activate it on a press, and put the mouse and key messages into the thread's input
// queue in the order the person made them.
#include <inkw/codepage.h>
#include <user/hooks.h>

#include <cstdlib>

#include <user/wm.h>
#include "x11.h"

#include <X11/X.h>  // last: its macros would rename fields of the headers above

namespace inkw::user {
bool postInput(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void setAsyncKey(BYTE vk, bool down);
}  // namespace inkw::user

namespace inkw::x11 {

bool isDoubleClick(const Press& first, const Press& second, UINT doubleClickTime, SIZE box) {
    if (!first.hwnd || first.hwnd != second.hwnd || first.message != second.message) return false;
    // X server times wrap around after 49 days; the difference is taken in 32 bits.
    uint32_t elapsed = second.time - first.time;
    if (elapsed > doubleClickTime) return false;
    return std::abs(second.screen.x - first.screen.x) <= box.cx / 2 &&
           std::abs(second.screen.y - first.screen.y) <= box.cy / 2;
}

namespace {

thread_local Press t_lastPress;
// The window a press on its frame went to, while the button is held: the press starts a loop of
// the system's (sizing, a scroll bar) that may not have run yet when the pointer's next moves
// arrive, so those beyond every window still go to it, as the server's own grab sends them here.
thread_local HWND t_heldBy = nullptr;

// The deepest visible, enabled window under a point of the screen, from a top-level window. A
// child that answers HTTRANSPARENT (a group box) lets the point through to the siblings below it.
HWND windowAt(HWND top, POINT screen) {
    HWND cur = top;
    LPARAM at = MAKELPARAM(SHORT(screen.x), SHORT(screen.y));
    for (int depth = 0; depth < 64; ++depth) {
        POINT c = screen;
        ScreenToClient(cur, &c);
        RECT cr;
        GetClientRect(cur, &cr);
        if (!PtInRect(&cr, c)) return cur;
        HWND found = nullptr;
        for (HWND ch = GetWindow(cur, GW_CHILD); ch; ch = GetWindow(ch, GW_HWNDNEXT)) {
            if (!IsWindowVisible(ch)) continue;
            RECT wr;
            GetWindowRect(ch, &wr);
            if (!PtInRect(&wr, screen)) continue;
            if (SendMessageA(ch, WM_NCHITTEST, 0, at) == HTTRANSPARENT) continue;
            found = ch;
            break;
        }
        if (!found || !IsWindowEnabled(found)) return cur;
        cur = found;
    }
    return cur;
}

WPARAM mouseKeys(unsigned state, int pressed, bool down) {
    WPARAM k = 0;
    bool left = state & Button1Mask, middle = state & Button2Mask, right = state & Button3Mask;
    if (pressed == 1) left = down;
    if (pressed == 2) middle = down;
    if (pressed == 3) right = down;
    if (left) k |= MK_LBUTTON;
    if (middle) k |= MK_MBUTTON;
    if (right) k |= MK_RBUTTON;
    if (state & ShiftMask) k |= MK_SHIFT;
    if (state & ControlMask) k |= MK_CONTROL;
    return k;
}

HWND topOf(HWND hwnd) {
    HWND h = hwnd;
    while (h && (GetWindowLongA(h, GWL_STYLE) & WS_CHILD) && GetParent(h)) h = GetParent(h);
    return h;
}

void setDefaultCursor(int hit) {
    WORD shape = 32512;  // the arrow
    switch (hit) {
        case HTLEFT:
        case HTRIGHT:
            shape = 32644;
            break;
        case HTTOP:
        case HTBOTTOM:
            shape = 32645;
            break;
        case HTTOPLEFT:
        case HTBOTTOMRIGHT:
            shape = 32642;
            break;
        case HTTOPRIGHT:
        case HTBOTTOMLEFT:
            shape = 32643;
            break;
    }
    SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(shape)));
}

}  // namespace

void deliverPointer(const PointerEvent& e) {
    if (!IsWindow(e.top)) return;
    SetCursorPos(e.screen.x, e.screen.y);
    HWND capture = GetCapture();
    HWND target = capture ? capture : windowAt(e.top, e.screen);
    LPARAM screenPos = MAKELPARAM(SHORT(e.screen.x), SHORT(e.screen.y));
    int hit = HTCLIENT;
    if (!capture) {
        hit = int(SendMessageA(target, WM_NCHITTEST, 0, screenPos));
        // A window that lets the point through hands it to its parent.
        while (hit == HTTRANSPARENT && (GetWindowLongA(target, GWL_STYLE) & WS_CHILD) && GetParent(target)) {
            target = GetParent(target);
            hit = int(SendMessageA(target, WM_NCHITTEST, 0, screenPos));
        }
        if (hit == HTTRANSPARENT || hit == HTNOWHERE) {
            if (!t_heldBy || e.kind == PointerEvent::Kind::Press || !IsWindow(t_heldBy)) return;
            target = t_heldBy;
            hit = HTCLIENT;
        }
    }
    if (e.kind == PointerEvent::Kind::Press && hit != HTCLIENT) t_heldBy = target;
    if (e.kind == PointerEvent::Kind::Release) t_heldBy = nullptr;
    HWND top = topOf(target);
    bool wheel = e.button >= 4 && e.button <= 7;
    if (wheel) {
        if (e.kind != PointerEvent::Kind::Press) return;
        // The wheel turns for the window with the keyboard focus.
        HWND focus = GetFocus() ? GetFocus() : GetActiveWindow() ? GetActiveWindow() : target;
        int delta = (e.button == 4 || e.button == 7) ? WHEEL_DELTA : -WHEEL_DELTA;
        UINT msg = e.button <= 5 ? WM_MOUSEWHEEL : WM_MOUSEHWHEEL;
        user::postInput(focus, msg, MAKEWPARAM(WORD(mouseKeys(e.state, 0, false)), WORD(SHORT(delta))),
                        screenPos);
        return;
    }
    if (e.button > 3) return;
    static const UINT downs[] = {0, WM_LBUTTONDOWN, WM_MBUTTONDOWN, WM_RBUTTONDOWN};
    UINT clientMsg = WM_MOUSEMOVE;
    if (e.kind == PointerEvent::Kind::Press) clientMsg = downs[e.button];
    if (e.kind == PointerEvent::Kind::Release) clientMsg = downs[e.button] + 1;  // the matching button-up
    if (!capture) {
        // Without a capture the window under the pointer chooses the cursor.
        if (!SendMessageA(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                          MAKELPARAM(WORD(hit), WORD(clientMsg))))
            setDefaultCursor(hit);
    }
    if (e.kind == PointerEvent::Kind::Press && !capture) {
        HWND active = GetActiveWindow();
        if (active != top && IsWindowEnabled(top)) {
            LRESULT r = SendMessageA(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                     MAKELPARAM(WORD(hit), WORD(clientMsg)));
            if (r == MA_ACTIVATE || r == MA_ACTIVATEANDEAT) SetForegroundWindow(top);
            if (r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT) return;
        }
    }
    bool client = hit == HTCLIENT;
    UINT msg = client ? clientMsg : clientMsg - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
    WPARAM keys = mouseKeys(e.state, e.button, e.kind == PointerEvent::Kind::Press);
    if (e.kind == PointerEvent::Kind::Press) {
        Press now{target, msg, e.time, e.screen};
        SIZE box{GetSystemMetrics(SM_CXDOUBLECLK), GetSystemMetrics(SM_CYDOUBLECLK)};
        bool classTakesThem = !client || (GetClassLongA(target, GCL_STYLE) & CS_DBLCLKS);
        if (classTakesThem && isDoubleClick(t_lastPress, now, GetDoubleClickTime(), box)) {
            msg += 2;               // WM_xBUTTONDBLCLK follows WM_xBUTTONUP
            t_lastPress = Press{};  // a third press starts over
        } else {
            t_lastPress = now;
        }
    }
    if (client) {
        POINT c = e.screen;
        ScreenToClient(target, &c);
        user::postInput(target, msg, keys, MAKELPARAM(SHORT(c.x), SHORT(c.y)));
    } else {
        user::postInput(target, msg, WPARAM(hit), screenPos);
    }
}

void deliverKey(const KeyEvent& e) {
    if (!IsWindow(e.top)) return;
    HWND target = GetFocus();
    if (!target) target = GetActiveWindow();
    if (!target) target = e.top;
    if (e.fromInputMethod) {
        // Committed text comes as characters, a double-byte one as its two bytes in order.
        for (unsigned char c : e.text) user::postInput(target, WM_CHAR, c, 1);
        return;
    }
    bool alt = e.state & Mod1Mask;
    if (e.vk == VK_MENU) alt = e.press;
    bool system = alt || e.vk == VK_F10 || (e.vk == VK_MENU);
    if ((e.state & ControlMask) && e.vk != VK_MENU && e.vk != VK_F10) system = false;
    LPARAM l = 1 | (LPARAM(e.scan & 0xFF) << 16);
    if (e.extended) l |= LPARAM(1) << 24;
    if (alt && !(e.state & ControlMask)) l |= LPARAM(1) << 29;
    if (!e.press || e.repeat) l |= LPARAM(1) << 30;
    if (!e.press) l |= LPARAM(1) << 31;
    UINT msg = system ? (e.press ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (e.press ? WM_KEYDOWN : WM_KEYUP);
    UINT vk = e.vk;
    if (e.press && vk && e.text.size() == 1) {
        // TranslateMessage gives the character of the key as the Japanese keyboard has it; where
        // the person's keyboard types another, the key travels as a packet with its character.
        bool shift = e.state & ShiftMask, caps = e.state & LockMask, ctrl = e.state & ControlMask;
        int expected = user::characterOfKey(vk, shift, caps, ctrl);
        if (expected != static_cast<unsigned char>(e.text[0]) && !(ctrl && expected == 0)) {
            WCHAR ch = 0;
            if (MultiByteToWideChar(932, 0, e.text.data(), int(e.text.size()), &ch, 1) == 1) {
                user::postInput(target, WM_KEYDOWN, VK_PACKET, 1 | (LPARAM(WORD(ch)) << 16));
                user::postInput(target, WM_KEYUP, VK_PACKET,
                                1 | (LPARAM(WORD(ch)) << 16) | (LPARAM(3) << 30));
            }
            return;
        }
    }
    if (e.press && !vk && !e.text.empty()) {
        // A key the Japanese keyboard does not have: its characters alone.
        for (unsigned char c : e.text) user::postInput(target, WM_CHAR, c, 1);
        return;
    }
    if (e.press && vk && e.text.size() > 1 && e.text.size() <= 2) {
        WCHAR ch = 0;
        if (MultiByteToWideChar(932, 0, e.text.data(), int(e.text.size()), &ch, 1) == 1) {
            user::postInput(target, WM_KEYDOWN, VK_PACKET, 1 | (LPARAM(WORD(ch)) << 16));
            user::postInput(target, WM_KEYUP, VK_PACKET, 1 | (LPARAM(WORD(ch)) << 16) | (LPARAM(3) << 30));
        }
        return;
    }
    user::setAsyncKey(BYTE(vk), e.press);
    user::postInput(target, msg, vk, l);
}

}  // namespace inkw::x11
