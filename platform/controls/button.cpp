// The button control. A click is a press and a release inside the button, by the mouse or the
// space bar; BM_CLICK plays one through the mouse messages, as Windows does.
#include "button.h"

#include <controls/controls.h>
#include "draw.h"

namespace inkw::controls {

struct Button::State {
    UINT check = BST_UNCHECKED;
    bool pushed = false;
    bool focused = false;
    bool spaceDown = false;
    bool mouseDown = false;
    HFONT font = nullptr;
    HANDLE image = nullptr;
};

UINT Button::type(HWND hwnd) { return styleOf(hwnd) & BS_TYPEMASK; }

static bool isCheckKind(UINT t) {
    return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE ||
           t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON;
}
static bool isRadio(UINT t) { return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON; }

LRESULT Button::onGetDlgCode(HWND hwnd) {
    switch (type(hwnd)) {
        case BS_DEFPUSHBUTTON:
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_PUSHBUTTON:
        case BS_PUSHBOX:
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX:
            return DLGC_STATIC;
        case BS_OWNERDRAW:
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        default:
            return DLGC_BUTTON;
    }
}

LRESULT Button::onGetCheck(HWND hwnd) {
    if (!isCheckKind(type(hwnd))) return BST_UNCHECKED;
    return stateOf<State>(hwnd)->check;
}

LRESULT Button::onSetCheck(HWND hwnd, UINT check) {
    UINT t = type(hwnd);
    if (!isCheckKind(t)) return 0;
    State* s = stateOf<State>(hwnd);
    if (check == BST_INDETERMINATE && t != BS_3STATE && t != BS_AUTO3STATE) check = BST_CHECKED;
    if (check > BST_INDETERMINATE) check = BST_CHECKED;
    if (isRadio(t)) {
        // The checked button of a radio group is the one Tab stops at.
        DWORD style = styleOf(hwnd);
        DWORD want = check ? (style | WS_TABSTOP) : (style & ~DWORD(WS_TABSTOP));
        if (want != style) SetWindowLongA(hwnd, GWL_STYLE, LONG(want));
    }
    if (s->check != check) {
        s->check = check;
        InvalidateRect(hwnd, nullptr, FALSE);
    }
    return 0;
}

LRESULT Button::onGetState(HWND hwnd) {
    State* s = stateOf<State>(hwnd);
    return onGetCheck(hwnd) | (s->pushed ? BST_PUSHED : 0) | (s->focused ? BST_FOCUS : 0);
}

LRESULT Button::onSetState(HWND hwnd, bool pushed) {
    State* s = stateOf<State>(hwnd);
    if (s->pushed == pushed) return 0;
    s->pushed = pushed;
    if (type(hwnd) == BS_OWNERDRAW) {
        HDC dc = GetDC(hwnd);
        drawItem(hwnd, dc, ODA_SELECT);
        ReleaseDC(hwnd, dc);
    } else {
        InvalidateRect(hwnd, nullptr, FALSE);
    }
    return 0;
}

LRESULT Button::onSetStyle(HWND hwnd, DWORD style, bool redraw) {
    DWORD old = styleOf(hwnd);
    DWORD now = (old & ~DWORD(BS_TYPEMASK)) | (style & BS_TYPEMASK);
    if (now != old) SetWindowLongA(hwnd, GWL_STYLE, LONG(now));
    if (redraw) InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

LRESULT Button::onClick(HWND hwnd) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    LPARAM at = MAKELPARAM(rc.right / 2, rc.bottom / 2);
    SendMessageA(hwnd, WM_LBUTTONDOWN, kLeftButton, at);
    SendMessageA(hwnd, WM_LBUTTONUP, 0, at);
    return 0;
}

LRESULT Button::onButtonDown(HWND hwnd) {
    State* s = stateOf<State>(hwnd);
    if (GetFocus() != hwnd) SetFocus(hwnd);
    if (!IsWindow(hwnd)) return 0;
    SetCapture(hwnd);
    s->mouseDown = true;
    onSetState(hwnd, true);
    return 0;
}

LRESULT Button::onButtonUp(HWND hwnd, POINT at) {
    State* s = stateOf<State>(hwnd);
    if (!s->mouseDown) return 0;
    s->mouseDown = false;
    bool wasPushed = s->pushed;
    onSetState(hwnd, false);
    if (GetCapture() == hwnd) ReleaseCapture();
    RECT rc;
    GetClientRect(hwnd, &rc);
    if (wasPushed && PtInRectSimple(rc, at)) clicked(hwnd);
    return 0;
}

LRESULT Button::onKeyDown(HWND hwnd, UINT vk) {
    if (vk != VK_SPACE) return 0;
    State* s = stateOf<State>(hwnd);
    if (s->spaceDown) return 0;
    s->spaceDown = true;
    onSetState(hwnd, true);
    return 0;
}

LRESULT Button::onKeyUp(HWND hwnd, UINT vk) {
    if (vk != VK_SPACE) return 0;
    State* s = stateOf<State>(hwnd);
    if (!s->spaceDown) return 0;
    s->spaceDown = false;
    bool wasPushed = s->pushed;
    onSetState(hwnd, false);
    if (wasPushed) clicked(hwnd);
    return 0;
}

LRESULT Button::onFocus(HWND hwnd, bool gained) {
    State* s = stateOf<State>(hwnd);
    s->focused = gained;
    if (!gained) {
        // Losing the focus in the middle of a press cancels it.
        s->spaceDown = false;
        if (s->pushed && !s->mouseDown) onSetState(hwnd, false);
    }
    if (type(hwnd) == BS_OWNERDRAW) {
        HDC dc = GetDC(hwnd);
        drawItem(hwnd, dc, ODA_FOCUS);
        ReleaseDC(hwnd, dc);
    } else {
        InvalidateRect(hwnd, nullptr, FALSE);
    }
    if (styleOf(hwnd) & BS_NOTIFY) notifyParent(hwnd, gained ? BN_SETFOCUS : BN_KILLFOCUS);
    return 0;
}

LRESULT Button::onCaptureChanged(HWND hwnd) {
    State* s = stateOf<State>(hwnd);
    if (s->mouseDown) {
        s->mouseDown = false;
        onSetState(hwnd, false);
    }
    return 0;
}

void Button::uncheckGroup(HWND hwnd) {
    HWND parent = GetParent(hwnd);
    if (!parent) return;
    for (HWND other = GetNextDlgGroupItem(parent, hwnd, FALSE); other && other != hwnd;
         other = GetNextDlgGroupItem(parent, other, FALSE)) {
        char cls[16];
        GetClassNameA(other, cls, sizeof cls);
        if (lstrcmpiA(cls, "Button") == 0 && (styleOf(other) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
            SendMessageA(other, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

void Button::clicked(HWND hwnd) {
    State* s = stateOf<State>(hwnd);
    switch (type(hwnd)) {
        case BS_AUTOCHECKBOX:
            onSetCheck(hwnd, s->check ? BST_UNCHECKED : BST_CHECKED);
            break;
        case BS_AUTO3STATE:
            onSetCheck(hwnd, (s->check + 1) % 3);
            break;
        case BS_AUTORADIOBUTTON:
            onSetCheck(hwnd, BST_CHECKED);
            uncheckGroup(hwnd);
            break;
    }
    notifyParent(hwnd, BN_CLICKED);
}

void Button::drawItem(HWND hwnd, HDC dc, UINT action) {
    State* s = stateOf<State>(hwnd);
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = UINT(idOf(hwnd));
    dis.itemID = 0;
    dis.itemAction = action;
    dis.itemState = (s->pushed ? ODS_SELECTED : 0) | (s->focused ? ODS_FOCUS : 0) |
                    (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
    dis.hwndItem = hwnd;
    dis.hDC = dc;
    GetClientRect(hwnd, &dis.rcItem);
    HWND parent = GetParent(hwnd);
    if (parent) SendMessageA(parent, WM_DRAWITEM, WPARAM(dis.CtlID), reinterpret_cast<LPARAM>(&dis));
}

LRESULT Button::onPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (type(hwnd) == BS_OWNERDRAW) {
        drawItem(hwnd, dc, ODA_DRAWENTIRE);
    } else {
        draw(hwnd, dc);
    }
    EndPaint(hwnd, &ps);
    return 0;
}

void Button::draw(HWND hwnd, HDC dc) {
    State* s = stateOf<State>(hwnd);
    ButtonLook look{};
    look.type = type(hwnd);
    look.style = styleOf(hwnd);
    look.check = s->check;
    look.pushed = s->pushed;
    look.focused = s->focused;
    look.enabled = IsWindowEnabled(hwnd) != FALSE;
    look.font = s->font;
    drawButton(hwnd, dc, look);
}

LRESULT Button::dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_NCCREATE:
            attachState<State>(hwnd);
            break;
        case WM_NCDESTROY:
            freeState<State>(hwnd);
            break;
    }
    if (!stateOf<State>(hwnd)) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_GETDLGCODE:
            return onGetDlgCode(hwnd);
        case BM_GETCHECK:
            return onGetCheck(hwnd);
        case BM_SETCHECK:
            return onSetCheck(hwnd, UINT(wParam));
        case BM_GETSTATE:
            return onGetState(hwnd);
        case BM_SETSTATE:
            return onSetState(hwnd, wParam != 0);
        case BM_SETSTYLE:
            return onSetStyle(hwnd, DWORD(wParam), LOWORD(lParam) != 0);
        case BM_CLICK:
            return onClick(hwnd);
        case BM_GETIMAGE:
            return reinterpret_cast<LRESULT>(stateOf<State>(hwnd)->image);
        case BM_SETIMAGE: {
            State* s = stateOf<State>(hwnd);
            HANDLE old = s->image;
            s->image = reinterpret_cast<HANDLE>(lParam);
            InvalidateRect(hwnd, nullptr, TRUE);
            return reinterpret_cast<LRESULT>(old);
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            return onButtonDown(hwnd);
        case WM_LBUTTONUP:
            return onButtonUp(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        case WM_KEYDOWN:
            return onKeyDown(hwnd, UINT(wParam));
        case WM_KEYUP:
            return onKeyUp(hwnd, UINT(wParam));
        case WM_SETFOCUS:
            return onFocus(hwnd, true);
        case WM_KILLFOCUS:
            return onFocus(hwnd, false);
        case WM_CAPTURECHANGED:
            return onCaptureChanged(hwnd);
        case WM_SETFONT:
            stateOf<State>(hwnd)->font = reinterpret_cast<HFONT>(wParam);
            if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(stateOf<State>(hwnd)->font);
        case WM_SETTEXT: {
            LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
            InvalidateRect(hwnd, nullptr, TRUE);
            return r;
        }
        case WM_ENABLE:
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            return onPaint(hwnd);
        case WM_NCHITTEST:
            // A group box lets the pointer through to the controls it frames.
            if (type(hwnd) == BS_GROUPBOX) return HTTRANSPARENT;
            break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK buttonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return Button::dispatch(hwnd, msg, wParam, lParam);
}

}  // namespace inkw::controls
