// Sizing a window by its frame, as the person drags an edge or a corner: the window hears
// WM_ENTERSIZEMOVE, then for each move WM_SIZING with the rectangle it may change, and the new
// size through SetWindowPos; WM_EXITSIZEMOVE when the button is let go. The size stays within
// what WM_GETMINMAXINFO allows when the press begins. Escape puts the window back as it was.
#include <user/move_size.h>
#include <user/wm.h>

#include <user/hooks.h>

#include <algorithm>

namespace inkw::user {

namespace {

// The rectangle a window has in its parent's client area (the screen's for a top-level window).
RECT placeOf(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    HWND parent = (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) ? GetParent(hwnd) : nullptr;
    if (parent) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void place(HWND hwnd, const RECT& r) {
    SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void trackSize(HWND hwnd, int edge, POINT start) {
    if (edge < WMSZ_LEFT || edge > WMSZ_BOTTOMRIGHT || IsIconic(hwnd) || IsZoomed(hwnd)) return;
    bool left = edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT;
    bool right = edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT;
    bool top = edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT;
    bool bottom = edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT;
    MINMAXINFO mmi = defaultMinMaxInfo();
    SendMessageA(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    SendMessageA(hwnd, WM_ENTERSIZEMOVE, 0, 0);
    const RECT original = placeOf(hwnd);
    RECT last = original;
    SetCapture(hwnd);
    for (;;) {
        MSG m;
        if (!PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            // Without a person at a display nothing more comes: the drag ends where it is.
            if (!hooks::displayShown() || !IsWindow(hwnd)) break;
            WaitMessage();
            continue;
        }
        if (m.message == WM_QUIT) {
            PostQuitMessage(int(m.wParam));
            break;
        }
        // The pointer over the frame or elsewhere counts as much as over the client area.
        bool release = m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP;
        if (release || m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE) {
            int dx = m.pt.x - start.x, dy = m.pt.y - start.y;
            RECT r = original;
            if (left) r.left += dx;
            if (right) r.right += dx;
            if (top) r.top += dy;
            if (bottom) r.bottom += dy;
            // The moving edges stop where the smallest or the largest size is reached.
            int width = std::clamp<int>(r.right - r.left, mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x);
            int height = std::clamp<int>(r.bottom - r.top, mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y);
            if (left)
                r.left = r.right - width;
            else
                r.right = r.left + width;
            if (top)
                r.top = r.bottom - height;
            else
                r.bottom = r.top + height;
            if (!EqualRect(&r, &last)) {
                SendMessageA(hwnd, WM_SIZING, WPARAM(edge), reinterpret_cast<LPARAM>(&r));
                if (!IsWindow(hwnd)) break;
                place(hwnd, r);
                last = r;
            }
            if (release) break;
            continue;
        }
        if (m.message == WM_KEYDOWN && (m.wParam == VK_ESCAPE || m.wParam == VK_RETURN)) {
            if (m.wParam == VK_ESCAPE && !EqualRect(&last, &original)) place(hwnd, original);
            break;
        }
        // Other input waits for the end of the drag; everything else is handled as usual.
        if ((m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) ||
            (m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCMBUTTONDBLCLK) ||
            (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST))
            continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    if (GetCapture() == hwnd) ReleaseCapture();
    if (IsWindow(hwnd)) SendMessageA(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

}  // namespace inkw::user
