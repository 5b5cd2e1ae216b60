// The static control. Without SS_NOTIFY it is transparent to the mouse, so clicks reach what
// lies beneath it; with it, the parent hears of clicks.
#include "static.h"

#include <controls/controls.h>
#include "draw.h"

namespace inkw::controls {

struct Static::State {
    HFONT font = nullptr;
    HANDLE image = nullptr;  // an icon for SS_ICON, a bitmap for SS_BITMAP
};

UINT Static::type(HWND hwnd) { return styleOf(hwnd) & SS_TYPEMASK; }

LRESULT Static::onCreate(HWND hwnd, const CREATESTRUCTA* cs) {
    UINT t = type(hwnd);
    if ((t != SS_ICON && t != SS_BITMAP) || !cs->lpszName) return 0;
    // A template names the picture by its resource number (or name); the control takes the
    // picture's size unless it centres it.
    State* s = stateOf<State>(hwnd);
    int cx = 0, cy = 0;
    if (t == SS_ICON) {
        s->image = LoadIconA(cs->hInstance, cs->lpszName);
        cx = GetSystemMetrics(SM_CXICON);
        cy = GetSystemMetrics(SM_CYICON);
    } else {
        s->image = LoadBitmapA(cs->hInstance, cs->lpszName);
        BITMAP bm{};
        if (s->image && GetObjectA(s->image, sizeof bm, &bm)) {
            cx = bm.bmWidth;
            cy = bm.bmHeight;
        }
    }
    if (s->image && cx > 0 && !(styleOf(hwnd) & (SS_CENTERIMAGE | SS_REALSIZEIMAGE)))
        SetWindowPos(hwnd, nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

LRESULT Static::onSetImage(HWND hwnd, UINT imageType, HANDLE image) {
    UINT t = type(hwnd);
    bool fits = (imageType == IMAGE_ICON || imageType == IMAGE_CURSOR)
                    ? t == SS_ICON
                    : (imageType == IMAGE_BITMAP && t == SS_BITMAP);
    if (!fits) return 0;
    State* s = stateOf<State>(hwnd);
    HANDLE old = s->image;
    s->image = image;
    InvalidateRect(hwnd, nullptr, TRUE);
    return reinterpret_cast<LRESULT>(old);
}

LRESULT Static::onGetImage(HWND hwnd, UINT imageType) {
    UINT t = type(hwnd);
    bool fits = (imageType == IMAGE_ICON || imageType == IMAGE_CURSOR)
                    ? t == SS_ICON
                    : (imageType == IMAGE_BITMAP && t == SS_BITMAP);
    return fits ? reinterpret_cast<LRESULT>(stateOf<State>(hwnd)->image) : 0;
}

LRESULT Static::onHitTest(HWND hwnd, LPARAM lParam) {
    if (!(styleOf(hwnd) & SS_NOTIFY)) return HTTRANSPARENT;
    return DefWindowProcA(hwnd, WM_NCHITTEST, 0, lParam);
}

LRESULT Static::onClick(HWND hwnd, WORD code) {
    if (styleOf(hwnd) & SS_NOTIFY) notifyParent(hwnd, code);
    return 0;
}

LRESULT Static::onPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    State* s = stateOf<State>(hwnd);
    if (type(hwnd) == SS_OWNERDRAW) {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_STATIC;
        dis.CtlID = UINT(idOf(hwnd));
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED;
        dis.hwndItem = hwnd;
        dis.hDC = dc;
        GetClientRect(hwnd, &dis.rcItem);
        if (HWND parent = GetParent(hwnd))
            SendMessageA(parent, WM_DRAWITEM, WPARAM(dis.CtlID), reinterpret_cast<LPARAM>(&dis));
    } else {
        drawStatic(hwnd, dc, styleOf(hwnd), s->font, s->image);
    }
    EndPaint(hwnd, &ps);
    return 0;
}

LRESULT Static::dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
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
        case WM_NCCREATE: {
            // A picture's resource number is not the window's text.
            auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
            if (cs && cs->lpszName && IS_INTRESOURCE(cs->lpszName)) return TRUE;
            break;
        }
        case WM_CREATE:
            return onCreate(hwnd, reinterpret_cast<CREATESTRUCTA*>(lParam));
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        case WM_NCHITTEST:
            return onHitTest(hwnd, lParam);
        case WM_LBUTTONDOWN:
            return onClick(hwnd, STN_CLICKED);
        case WM_LBUTTONDBLCLK:
            return onClick(hwnd, STN_DBLCLK);
        case WM_ENABLE:
            if (styleOf(hwnd) & SS_NOTIFY) notifyParent(hwnd, wParam ? STN_ENABLE : STN_DISABLE);
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case STM_SETICON:
            return onSetImage(hwnd, IMAGE_ICON, reinterpret_cast<HANDLE>(wParam));
        case STM_GETICON:
            return onGetImage(hwnd, IMAGE_ICON);
        case STM_SETIMAGE:
            return onSetImage(hwnd, UINT(wParam), reinterpret_cast<HANDLE>(lParam));
        case STM_GETIMAGE:
            return onGetImage(hwnd, UINT(wParam));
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
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            return onPaint(hwnd);
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK staticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return Static::dispatch(hwnd, msg, wParam, lParam);
}

}  // namespace inkw::controls
