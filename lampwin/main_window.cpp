// The main window of a status window: it carries the record, keeps its place and its panes, hides
// on close, ends the host's loop when destroyed, and hands each item message to its handler.
#include "procedures.h"

#include "guard.h"
#include "hub/items.h"
#include "job_control.h"
#include "window_steps.h"
#include "notifications.h"
#include "panes.h"
#include "reprint_error_dialog.h"
#include "status_window.h"

namespace lampwin {

void refreshAfterStatusChange(PSWData& data, bool repaintPanes) {
    // The timers of the icon and of the cable, paper and sleep pictures follow below.
    refreshStatusIcon(data);
    placeMessageFrame(data);
    if (repaintPanes) {
        repaintInfoPane(data);
        repaintVisualPane(data);
        repaintMessageFrame(data);
    }
    restartAnimations(data);
}

namespace {

POINT windowCorner(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return POINT{r.left, r.top};
}

bool samePoint(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

// The record comes with the creation parameters; it is in the user data before WM_CREATE.
void onNcCreate(HWND window, const CREATESTRUCTA* create) {
    if (create && create->lpCreateParams)
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
}

LRESULT onCreate(HWND window, PSWData& data) {
    data.main = window;
    createChildWindows(data);
    return 0;
}

void onMove(HWND window, PSWData& data) {
    // An iconic window stands where the system puts icons, not where the user left it.
    if (IsIconic(window)) return;
    POINT corner = windowCorner(window);
    if (samePoint(corner, data.position)) return;
    data.previousPosition = data.position;
    data.position = corner;
    savePosition(data);
    moveHelpOverlays(data);
}

void onSize(HWND window, PSWData& data, WPARAM kind) {
    if (kind == SIZE_RESTORED) {
        layOutPanes(data);
        return;
    }
    if (kind != SIZE_MINIMIZED) return;
    // Minimizing moves the window to where icons go; what is kept is the corner it comes back
    // to. The move that minimizing made is taken back; a move the user made before stays.
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (GetWindowPlacement(window, &placement))
        data.position = POINT{placement.rcNormalPosition.left, placement.rcNormalPosition.top};
    else
        data.position = data.previousPosition;
    savePosition(data);
    leaveHelpMode(data);
}

// The window's size is the one its panes ask for. On the old look the system knows no tracking
// limits of its own (its metrics for them are 0), which must not cut the frame down.
void onGetMinMaxInfo(const PSWData& data, MINMAXINFO* info) {
    if (!info) return;
    if (info->ptMaxTrackSize.x < data.frameSize.cx) info->ptMaxTrackSize.x = data.frameSize.cx;
    if (info->ptMaxTrackSize.y < data.frameSize.cy) info->ptMaxTrackSize.y = data.frameSize.cy;
}

LRESULT onPaint(HWND window, PSWData& data) {
    if (!IsIconic(window)) return DefWindowProcA(window, WM_PAINT, 0, 0);
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    if (dc) paintIconicWindow(data, dc);
    EndPaint(window, &paint);
    return 0;
}

LRESULT onKeyDown(HWND window, PSWData& data, WPARAM key, LPARAM flags) {
    if (key == VK_TAB && data.jobArea) {
        SetFocus(data.jobArea);
        return 0;
    }
    return DefWindowProcA(window, WM_KEYDOWN, key, flags);
}

void onMenuSelected(PSWData& data, WPARAM wParam, LPARAM lParam) {
    leaveHelpMode(data);
    onMenuSelect(data, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam));
}

BOOL onQueryEndSession(PSWData& data) {
    savePosition(data);
    saveSettings(data);
    return TRUE;
}

bool isItemMessage(UINT message) {
    return (message >= WM_USER && message <= WM_USER + 30) || message == WM_USER + hub::kWarmupAnswerMessage;
}

LRESULT onItem(PSWData& data, UINT message, WPARAM wParam, LPARAM lParam) {
    UINT number = message - WM_USER;
    if (number == hub::itemMessageNumber(hub::Item::CurrentStatus)) {
        onCurrentStatusChanged(data);
        return 0;
    }
    return onItemMessage(data, number, wParam, lParam);
}

LRESULT dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) onNcCreate(window, reinterpret_cast<const CREATESTRUCTA*>(lParam));
    PSWData* data = pswDataOf(window);
    if (!data) return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
        case WM_CREATE:
            return onCreate(window, *data);
        case WM_MOVE:
            onMove(window, *data);
            return 0;
        case WM_SIZE:
            onSize(window, *data, wParam);
            return 0;
        case WM_GETMINMAXINFO:
            onGetMinMaxInfo(*data, reinterpret_cast<MINMAXINFO*>(lParam));
            return 0;
        case WM_ERASEBKGND:
            // Minimized, the paint fills the whole icon before drawing it: nothing to erase first.
            if (IsIconic(window)) return TRUE;
            return DefWindowProcA(window, message, wParam, lParam);
        case WM_PAINT:
            return onPaint(window, *data);
        case WM_QUERYDRAGICON:
            return reinterpret_cast<LRESULT>(data->statusIcon);
        case WM_SYSCOLORCHANGE:
            if (data->toolbar) SendMessageA(data->toolbar, WM_SYSCOLORCHANGE, wParam, lParam);
            return 0;
        case WM_KEYDOWN:
            return onKeyDown(window, *data, wParam, lParam);
        case WM_HELP:
            openStatusHelp(*data);
            return TRUE;
        case WM_MENUSELECT:
            onMenuSelected(*data, wParam, lParam);
            return 0;
        case WM_COMMAND:
            onCommand(*data, LOWORD(wParam));
            return 0;
        case WM_CLOSE:
            closeStatusWindow(window, 1);
            return 0;
        case WM_QUERYENDSESSION:
            return onQueryEndSession(*data);
        case WM_DESTROY:
            releaseStatusWindow(window, data);
            return 0;
        case PSW_MSG_REPRINT_ERROR:
            showReprintError(*data);
            return 0;
        default:
            if (isItemMessage(message)) return onItem(*data, message, wParam, lParam);
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace
}  // namespace lampwin

INKW_EXPORT LRESULT CALLBACK MainWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return lampwin::guarded("MainWndProc", LRESULT(0),
                            [&] { return lampwin::dispatch(hWnd, uMsg, wParam, lParam); });
}
