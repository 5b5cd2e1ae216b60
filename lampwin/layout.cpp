// The frame of the main window: its child windows, where the shown panes go, and the window's size
// and place around them.
#include "panes.h"

#include "job_control.h"
#include "window_steps.h"
#include "notifications.h"

namespace lampwin {
namespace {

// "ＭＳ Ｐゴシック" in the system code page.
constexpr const char kPaneFontFace[] = "\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";
constexpr int kStatusBarFontHeight = 14;
constexpr int kPaneLeft = 2;
// Each pane keeps two pixels below it before the next one.
constexpr int kPaneGap = 2;

int height(const RECT& r) { return r.bottom - r.top; }

// The range rules for a stored corner: enough of the caption stays on the screen to grab it.
bool storedXUsable(LONG x, int windowWidth) {
    int caption = GetSystemMetrics(SM_CYCAPTION);
    return x < GetSystemMetrics(SM_CXSCREEN) - 2 * caption && x + windowWidth - 2 * caption > 0;
}
bool storedYUsable(LONG y) {
    int caption = GetSystemMetrics(SM_CYCAPTION);
    return y < GetSystemMetrics(SM_CYSCREEN) - caption && y + caption > 0;
}

// Halves rounded towards minus infinity, so a window larger than the screen still centres.
int halfDown(int n) { return n >= 0 ? n / 2 : -((-n + 1) / 2); }

HWND createPane(DWORD exStyle, const std::string& cls, const char* title, DWORD style, HWND parent,
                SIZE size = {}) {
    return CreateWindowExA(exStyle, cls.c_str(), title, style, 0, 0, size.cx, size.cy, parent, nullptr,
                           pswInstance(), nullptr);
}

void createStatusBarFont(PSWData& data) {
    if (data.statusBarFont) return;
    data.statusBarFont = CreateFontA(kStatusBarFontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                     SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                     DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, kPaneFontFace);
}

void createMessageFrameHelpButton(PSWData& data) {
    // The message frame may make its own button when it is created; only one is wanted.
    if (data.messageFrameHelp || !data.messageFrame) return;
    data.messageFrameHelp = CreateWindowExA(
        0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 160, 60, 14, 14, data.messageFrame,
        reinterpret_cast<HMENU>(kMessageFrameHelpId), pswInstance(), nullptr);
}

// The window is of a fixed size: it can only be moved, minimized and restored.
void trimSystemMenu(HWND window) {
    HMENU menu = GetSystemMenu(window, FALSE);
    if (!menu) return;
    DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND);
    DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
}

void resizeStatusBar(const PSWData& data) {
    RECT client{};
    GetClientRect(data.main, &client);
    SendMessageA(data.statusBar, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
}

void place(HWND window, const RECT& r, bool shown) {
    if (!window) return;
    MoveWindow(window, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    ShowWindow(window, shown ? SW_SHOWNA : SW_HIDE);
}

}  // namespace

PaneLayout computeLayout(DWORD displayBits, bool newer, int statusBarHeight) {
    PaneLayout layout;
    layout.toolbarTop = (displayBits & kShowToolbar) ? kToolbarHeight : 0;
    int next = layout.toolbarTop;
    layout.infoPane = RECT{kPaneLeft, next, kPaneLeft + kPaneWidth, next + kInfoPaneHeight};
    next += kInfoPaneHeight + kPaneGap;
    if (displayBits & kShowVisualPane) {
        layout.visualPane = RECT{kPaneLeft, next, kPaneLeft + kPaneWidth, next + kVisualPaneHeight};
        next += kVisualPaneHeight + kPaneGap;
    }
    if (displayBits & kShowJobArea) {
        layout.jobArea = RECT{kPaneLeft, next, kPaneLeft + kPaneWidth, next + kJobAreaHeight};
        next += kJobAreaHeight + kPaneGap;
    }
    layout.clientHeight = next;
    layout.statusBarHeight = (displayBits & kShowStatusBar) ? statusBarHeight : 0;

    int borderX = GetSystemMetrics(newer ? SM_CXEDGE : SM_CXBORDER);
    int borderY = GetSystemMetrics(newer ? SM_CYEDGE : SM_CYBORDER);
    layout.window.cx = kClientWidth + 2 * borderX;
    layout.window.cy = layout.clientHeight + layout.statusBarHeight + GetSystemMetrics(SM_CYCAPTION) +
                       GetSystemMetrics(SM_CYMENU) + 2 * borderY;
    return layout;
}

RECT mainWindowPlacement(PSWData& data) {
    PaneLayout layout = computeLayout(data.displayBits, newerLook(data), kStatusBarMinHeight);
    const SIZE size = layout.window;
    data.frameSize = size;
    bool usable = data.storedPosition.keyOpened && data.storedPosition.hasX && data.storedPosition.hasY &&
                  storedXUsable(data.storedPosition.corner.x, size.cx) &&
                  storedYUsable(data.storedPosition.corner.y);
    if (usable) {
        data.position = data.storedPosition.corner;
    } else {
        data.position = POINT{halfDown(GetSystemMetrics(SM_CXSCREEN) - size.cx),
                              halfDown(GetSystemMetrics(SM_CYSCREEN) - size.cy)};
        savePosition(data);
    }
    data.previousPosition = data.position;
    return RECT{data.position.x, data.position.y, data.position.x + size.cx, data.position.y + size.cy};
}

void createChildWindows(PSWData& data) {
    HWND main = data.main;
    trimSystemMenu(main);
    createStatusBarFont(data);
    data.toolbar = createToolbar(data);
    data.infoPane = createPane(WS_EX_CLIENTEDGE, data.infoClass, "Information", WS_CHILD | WS_BORDER, main);
    data.visualPane = createPane(WS_EX_CLIENTEDGE, data.bitmapClass, "Bitmap", WS_CHILD | WS_BORDER, main);
    data.messageFrame = createPane(WS_EX_TRANSPARENT, data.messageFrameClass, "MsgFrame", WS_CHILD,
                                   data.visualPane, SIZE{200, 100});
    createMessageFrameHelpButton(data);
    data.jobArea = createJobArea(data);
    data.statusBar = createStatusBar(data);
}

void layOutPanes(PSWData& data) {
    // Resizing the main window below comes back as WM_SIZE, which lays out again.
    if (data.layingOut || !data.main) return;
    data.layingOut = true;
    int statusBarHeight = kStatusBarMinHeight;
    if (data.statusBar) {
        // The bar takes its own height from its font when it is told of a size; ask it first, so
        // that the window is made tall enough for the height it will have.
        resizeStatusBar(data);
        RECT bar{};
        if (GetWindowRect(data.statusBar, &bar) && height(bar) > 0) statusBarHeight = height(bar);
    }
    PaneLayout layout = computeLayout(data.displayBits, newerLook(data), statusBarHeight);

    if (data.toolbar) ShowWindow(data.toolbar, (data.displayBits & kShowToolbar) ? SW_SHOWNA : SW_HIDE);
    place(data.infoPane, layout.infoPane, true);
    place(data.visualPane, layout.visualPane, (data.displayBits & kShowVisualPane) != 0);
    if (data.displayBits & kShowJobArea)
        place(data.jobArea, layout.jobArea, true);
    else if (data.jobArea)
        ShowWindow(data.jobArea, SW_HIDE);

    // The corner stays where it is; only the size follows the panes.
    data.frameSize = layout.window;
    SetWindowPos(data.main, nullptr, 0, 0, layout.window.cx, layout.window.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (data.statusBar) {
        ShowWindow(data.statusBar, (data.displayBits & kShowStatusBar) ? SW_SHOWNA : SW_HIDE);
        // The status bar places itself along the bottom of the new client area.
        resizeStatusBar(data);
    }
    data.layingOut = false;
}

}  // namespace lampwin
