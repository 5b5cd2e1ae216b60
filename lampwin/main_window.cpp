// The main window of a status window: it carries the record, hides on close, ends the host's loop
// when destroyed, and hands each item message to its handler.
#include "procedures.h"

#include "guard.h"
#include "hub/items.h"
#include "later_parts.h"
#include "status_window.h"

namespace lampwin {

void refreshAfterStatusChange(PSWData&, bool) {
    // Not built yet: icons, animations, message frame and panes are repainted by their panes.
}

namespace {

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
    if (message == PSW_MSG_USERAUTHORITY && wParam == 1) {
        showAuthorityDialog(data, wParam);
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
    case WM_CLOSE:
        closeStatusWindow(window, 1);
        return 0;
    case WM_QUERYENDSESSION:
        return onQueryEndSession(*data);
    case WM_DESTROY:
        releaseStatusWindow(window, data);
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
