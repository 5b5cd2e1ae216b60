// Context help mode: while it is on, a click anywhere in the window opens the help popup of the
// place instead of acting. The panes take the help cursor; toolbar, job area and status bar, whose
// controls would act on a click, are covered by transparent popups that catch it.
#include "panes.h"

#include <commctrl.h>

#include "guard.h"
#include "window_steps.h"
#include "procedures.h"
#include "psw_trace.h"
#include "resource.h"

namespace lampwin {
namespace {

constexpr UINT kHelpCursor = 4101;
constexpr int kIconSize = 32;
constexpr int kIconLeft = 5;
// The job area's halves meet here, and the status bar's two parts.
constexpr int kJobAreaMiddle = 226;
constexpr int kStatusBarFirstPartEnd = 227;
constexpr LRESULT kNoActivate = 3;  // MA_NOACTIVATE: the main window stays active

// Help contexts of the places.
constexpr DWORD kToolbarImageContext = 20100;  // + image number
constexpr DWORD kInfoIconContext = 20108;
constexpr DWORD kToolbarNoButtonContext = 20109;
constexpr DWORD kInfoTextContext = 20110;
constexpr DWORD kVisualContext = 20111;
constexpr DWORD kPrintingSideContext = 20112;
constexpr DWORD kSendingSideContext = 20117;
constexpr DWORD kModelPartContext = 20121;
constexpr DWORD kPortPartContext = 20122;

enum class Region { None, Toolbar, Info, Visual, JobArea, StatusBar };

struct Overlay {
    const char* className;
    const char* title;
    WNDPROC procedure;
    const char* failure;
};
const Overlay kOverlays[] = {
    {"TransToolBarClass", "TransToolBarWndName", TransToolBarProc,
     "TransToolBarWnd RegisterClass() is failed."},
    {"TransJobClass", "TransJobWndName", TransJobAreaProc, "TransJobWnd RegisterClass() is failed."},
    {"TransStBarClass", "TransStBarWndName", TransStBarProc, "TransStBarWnd RegisterClass() is failed."},
};

HWND& overlaySlot(PSWData& data, int index) {
    HWND* slots[] = {&data.helpOverToolbar, &data.helpOverJobArea, &data.helpOverStatusBar};
    return *slots[index];
}

HWND coveredPane(const PSWData& data, int index) {
    const HWND panes[] = {data.toolbar, data.jobArea, data.statusBar};
    return panes[index];
}

HCURSOR helpCursor() { return LoadCursorA(pswInstance(), MAKEINTRESOURCEA(kHelpCursor)); }

// The cursor is the class's, so one pane window of each class is enough to change it.
void setPaneCursors(PSWData& data, HCURSOR cursor) {
    for (HWND pane : {data.infoPane, data.visualPane, data.messageFrame})
        if (pane && IsWindow(pane)) SetClassLongPtrA(pane, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(cursor));
}

// The overlay classes are shared by every status window of the process: one that another window
// registered is as good as our own.
void registerOverlayClasses() {
    HCURSOR cursor = helpCursor();
    for (const Overlay& overlay : kOverlays) {
        UnregisterClassA(overlay.className, pswInstance());
        WNDCLASSA wc{};
        wc.lpfnWndProc = overlay.procedure;
        wc.hInstance = pswInstance();
        wc.hCursor = cursor;
        wc.lpszClassName = overlay.className;
        if (!RegisterClassA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
            traceFailure("ChangeCursorToHelp", overlay.failure, GetLastError());
    }
}

void destroyOverlay(HWND& overlay) {
    HWND window = overlay;
    overlay = nullptr;
    if (window && IsWindow(window)) DestroyWindow(window);
}

// Each shown pane of the three has its overlay over its screen rectangle; a hidden one has none.
void syncOverlays(PSWData& data) {
    for (int i = 0; i < 3; ++i) {
        HWND pane = coveredPane(data, i);
        HWND& overlay = overlaySlot(data, i);
        if (!pane || !IsWindowVisible(pane)) {
            destroyOverlay(overlay);
            continue;
        }
        RECT place{};
        GetWindowRect(pane, &place);
        int width = place.right - place.left, height = place.bottom - place.top;
        if (overlay && IsWindow(overlay)) {
            SetWindowPos(overlay, HWND_TOP, place.left, place.top, width, height, SWP_NOACTIVATE);
            continue;
        }
        overlay =
            CreateWindowExA(WS_EX_TRANSPARENT, kOverlays[i].className, kOverlays[i].title, WS_POPUP,
                            place.left, place.top, width, height, data.main, nullptr, pswInstance(), nullptr);
        if (overlay) ShowWindow(overlay, SW_SHOWNOACTIVATE);
    }
}

Region regionOf(const PSWData& data, HWND window) {
    if (!window) return Region::None;
    if (window == data.toolbar || window == data.helpOverToolbar) return Region::Toolbar;
    if (window == data.infoPane) return Region::Info;
    if (window == data.visualPane || window == data.messageFrame || window == data.messageFrameHelp)
        return Region::Visual;
    if (window == data.jobArea || window == data.helpOverJobArea) return Region::JobArea;
    if (window == data.statusBar || window == data.helpOverStatusBar) return Region::StatusBar;
    // A control of the job area stands for its place in the job area.
    if (data.jobArea && GetParent(window) == data.jobArea) return Region::JobArea;
    return Region::None;
}

DWORD toolbarContext(HWND toolbar, POINT at) {
    int count = static_cast<int>(SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        RECT item{};
        if (!SendMessageA(toolbar, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)))
            continue;
        if (!PtInRect(&item, at)) continue;
        TBBUTTON button{};
        if (!SendMessageA(toolbar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button)))
            break;
        if (button.fsStyle & TBSTYLE_SEP) break;
        return kToolbarImageContext + static_cast<DWORD>(button.iBitmap);
    }
    return kToolbarNoButtonContext;
}

DWORD infoContext(const PSWData& data, POINT at) {
    int top = 5 - GetSystemMetrics(newerLook(data) ? SM_CXEDGE : SM_CYBORDER);
    bool onIcon = at.x >= kIconLeft && at.x < kIconLeft + kIconSize && at.y >= top && at.y < top + kIconSize;
    return onIcon ? kInfoIconContext : kInfoTextContext;
}

DWORD jobControlContext(int id) {
    switch (id) {
        case 602:
        case 603:
            return 20113;
        case 604:
        case 605:
            return 20114;
        case 606:
        case 607:
        case 608:
            return 20115;
        case 609:
            return 20116;
        case 611:
        case 612:
            return 20118;
        case 613:
        case 614:
            return 20119;
        case 615:
            return 20120;
        default:
            return 0;
    }
}

DWORD jobAreaContext(HWND jobArea, POINT at) {
    HWND control = ChildWindowFromPoint(jobArea, at);
    if (control && control != jobArea && IsWindowVisible(control)) {
        DWORD context = jobControlContext(GetDlgCtrlID(control));
        if (context) return context;
    }
    return at.x < kJobAreaMiddle ? kPrintingSideContext : kSendingSideContext;
}

}  // namespace

bool helpModeOn(const PSWData& data) { return data.helpMode; }

void enterHelpMode(PSWData& data) {
    if (data.helpMode) return;
    data.helpMode = true;
    setPaneCursors(data, helpCursor());
    registerOverlayClasses();
    syncOverlays(data);
    setCommandState(data, IDM_HELP_MODE, CommandState::Pressed);
}

void leaveHelpMode(PSWData& data) {
    if (!data.helpMode) return;
    data.helpMode = false;
    setPaneCursors(data, LoadCursorA(nullptr, IDC_ARROW));
    for (int i = 0; i < 3; ++i) destroyOverlay(overlaySlot(data, i));
    setCommandState(data, IDM_HELP_MODE, CommandState::Enabled);
    if (data.main && IsWindow(data.main))
        RedrawWindow(data.main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void moveHelpOverlays(PSWData& data) {
    if (data.helpMode) syncOverlays(data);
}

DWORD helpContextAt(PSWData& data, HWND window, POINT client) {
    Region region = regionOf(data, window);
    HWND pane = nullptr;
    switch (region) {
        case Region::Toolbar:
            pane = data.toolbar;
            break;
        case Region::Info:
            pane = data.infoPane;
            break;
        case Region::Visual:
            return kVisualContext;
        case Region::JobArea:
            pane = data.jobArea;
            break;
        case Region::StatusBar:
            pane = data.statusBar;
            break;
        case Region::None:
            return 0;
    }
    if (!pane) return 0;
    POINT at = client;
    if (window != pane) MapWindowPoints(window, pane, &at, 1);
    switch (region) {
        case Region::Toolbar:
            return toolbarContext(pane, at);
        case Region::Info:
            return infoContext(data, at);
        case Region::JobArea:
            return jobAreaContext(pane, at);
        case Region::StatusBar:
            return at.x <= kStatusBarFirstPartEnd ? kModelPartContext : kPortPartContext;
        default:
            return 0;
    }
}

bool helpModeClick(PSWData& data, HWND pane, POINT client) {
    if (!data.helpMode) return false;
    DWORD context = helpContextAt(data, pane, client);
    // The click was help mode's even where no place answers: it never reaches the pane.
    if (context) openHelp(data, data.main, HELP_CONTEXTPOPUP, context);
    leaveHelpMode(data);
    return true;
}

}  // namespace lampwin

namespace {

LRESULT overlayProcedure(const char* step, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return lampwin::guarded(step, LRESULT(0), [&]() -> LRESULT {
        switch (message) {
            case WM_MOUSEACTIVATE:
                return lampwin::kNoActivate;
            case WM_LBUTTONDOWN:
                if (lampwin::PSWData* data = lampwin::pswDataOfPane(window)) {
                    POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                    lampwin::helpModeClick(*data, window, at);
                }
                return 0;
            case WM_ERASEBKGND:
                // Nothing of its own to draw: the pane beneath shows through.
                return TRUE;
            case WM_PAINT: {
                PAINTSTRUCT ps;
                BeginPaint(window, &ps);
                EndPaint(window, &ps);
                return 0;
            }
            default:
                return DefWindowProcA(window, message, wParam, lParam);
        }
    });
}

}  // namespace

INKW_EXPORT LRESULT CALLBACK TransToolBarProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return overlayProcedure("TransToolBarProc", hWnd, uMsg, wParam, lParam);
}
INKW_EXPORT LRESULT CALLBACK TransJobAreaProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return overlayProcedure("TransJobAreaProc", hWnd, uMsg, wParam, lParam);
}
INKW_EXPORT LRESULT CALLBACK TransStBarProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return overlayProcedure("TransStBarProc", hWnd, uMsg, wParam, lParam);
}
