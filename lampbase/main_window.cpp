// The group window's main window and information pane: classes, creation, the dispatcher, the
// layout of the panes, the status icon with its animation, the menu's commands and geometry.
#include "group_window.h"
#include "resource.h"

namespace lampbase {
namespace {

// Runs the main window, whose messages reach dispatch once the record is attached to the window
// handle. Numbers from WM_USER to WM_USER + 200 go to the item handler, and the rest drive the
// menu, layout, icon and geometry. The status icon depends on ownClass and animationPhase, which
// the timer advances, so a change to either must be followed by a redraw. WM_DESTROY ends in
// teardown, which frees the record, and nothing may use it afterwards.
constexpr const char* kMainClass = "DSWMainWndClass";
constexpr const char* kInfoClass = "DSWInfoWndClass";
constexpr int kInfoTop = 2;
constexpr int kInfoHeight = 48;
constexpr int kListTop = 52;

LRESULT CALLBACK infoWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

int edgeWidth(const DSWData& data) { return GetSystemMetrics(newerLook(data) ? SM_CXEDGE : SM_CXBORDER); }

// Takes the outer rectangle in screen coordinates, the same measure createMainWindow passes to
// CreateWindowExA, so saved geometry fits back without conversion. The position goes to the
// record, the size to the settings.
void takeGeometry(DSWData& data) {
    RECT r{};
    GetWindowRect(data.main, &r);
    data.position = {r.left, r.top};
    data.settings.width = r.right - r.left;
    data.settings.height = r.bottom - r.top;
}

// The check marks must match the settings from the start, because toggle derives the new state
// from the mark and not from the setting.
void setChecks(DSWData& data) {
    HMENU menu = GetMenu(data.main);
    CheckMenuItem(menu, IDM_END_PRINTED_MSG,
                  MF_BYCOMMAND | (data.settings.endPrintedMsg ? MF_CHECKED : MF_UNCHECKED));
    CheckMenuItem(menu, IDM_ANIMATION, MF_BYCOMMAND | (data.settings.animation ? MF_CHECKED : MF_UNCHECKED));
    CheckMenuItem(menu, IDM_ALWAYS_ON_TOP,
                  MF_BYCOMMAND | (data.settings.alwaysOnTop ? MF_CHECKED : MF_UNCHECKED));
}

// A toggle takes the item's previous state from its check mark.
bool toggle(DSWData& data, UINT command) {
    HMENU menu = GetMenu(data.main);
    bool wasChecked = (GetMenuState(menu, command, MF_BYCOMMAND) & MF_CHECKED) != 0;
    CheckMenuItem(menu, command, MF_BYCOMMAND | (wasChecked ? MF_UNCHECKED : MF_CHECKED));
    return !wasChecked;
}

void onCommand(DSWData& data, UINT command) {
    switch (command) {
        case IDM_SENT_DOCUMENTS:
            showSentDocuments(data);
            break;
        case IDM_PRINTED_DOCUMENTS:
            showPrintedDocuments(data);
            break;
        case IDM_CONFIGURATION:
            showConfiguration(data);
            break;
        case IDM_END_PRINTED_MSG:
            data.settings.endPrintedMsg = toggle(data, command) ? 1 : 0;
            break;
        case IDM_ANIMATION:
            data.settings.animation = toggle(data, command) ? 1 : 0;
            if (data.settings.animation) {
                // The timer starts whatever the own status is; with a normal status the phase
                // advances but the icon stays the same.
                SetTimer(data.main, kIconTimer, kIconTimerMs, nullptr);
                data.animating = true;
            } else {
                stopAnimation(data);
            }
            drawStatusIcon(data);
            break;
        case IDM_ALWAYS_ON_TOP:
            data.settings.alwaysOnTop = toggle(data, command) ? 1 : 0;
            SetWindowPos(data.main, data.settings.alwaysOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            break;
        case IDM_HELP_FINDER:
            callHelp(data, data.main, HELP_FINDER, 0);
            break;
        case IDM_VERSION:
            showVersion(data);
            break;
        default:
            break;
    }
}

void onTimer(DSWData& data) {
    // Runs 0, 1, 2, 3 and back to 0, so each alarm class needs four icons with consecutive ids.
    data.animationPhase = (data.animationPhase + 1) % 4;
    drawStatusIcon(data);
}

void paintIconic(DSWData& data) {
    PAINTSTRUCT ps;
    // BeginPaint and EndPaint run even when nothing is drawn, since they validate the window;
    // without them WM_PAINT would keep coming.
    HDC dc = BeginPaint(data.main, &ps);
    if (IsIconic(data.main)) DrawIcon(dc, 0, 0, statusIcon(data));
    EndPaint(data.main, &ps);
}

void paintInfoPane(DSWData& data, HWND pane) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(pane, &ps);
    // The edge width is taken off the top: an edge of 2 puts the icon at y = 6, an edge of 1 at y
    // = 7.
    if (!IsIconic(data.main)) DrawIcon(dc, 5, 8 - edgeWidth(data), statusIcon(data));
    HFONT font =
        CreateFontA(16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "ＭＳ Ｐゴシック");
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    // The text starts at x = 50, right of the icon, and the 16-pixel height matches the font.
    // Longer text is clipped at x = 450.
    RECT r{50, 16, 450, 32};
    std::string text = loadText(dswInstance(), data.ownLongText);
    DrawTextA(dc, text.c_str(), -1, &r, DT_LEFT | DT_TOP | DT_NOPREFIX);
    // The font must leave the device context before it is deleted.
    SelectObject(dc, old);
    DeleteObject(font);
    EndPaint(pane, &ps);
}

// The pane keeps no record of its own and takes its parent's. When the parent has none, default
// handling validates the pane without drawing text.
LRESULT CALLBACK infoWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        if (DSWData* data = dswDataOf(GetParent(window))) {
            paintInfoPane(*data, window);
            return 0;
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT dispatch(DSWData& data, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= WM_USER && message <= WM_USER + 200)
        return onItemMessage(data, message - WM_USER, wParam, lParam);
    switch (message) {
        case WM_COMMAND:
            onCommand(data, LOWORD(wParam));
            return 0;
        case WM_NOTIFY:
            return onMemberListNotify(data, reinterpret_cast<NMHDR*>(lParam));
        case WM_TIMER:
            if (wParam == kIconTimer) onTimer(data);
            return 0;
        case WM_MOVE:
            // The rectangle of a minimised window is not a place to reopen it, so it must not
            // reach the saved geometry.
            if (!IsIconic(window)) {
                // Kept one move back, for the minimise case of WM_SIZE.
                data.previousPosition = data.position;
                takeGeometry(data);
            }
            return 0;
        case WM_SIZE:
            if (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED) {
                layoutPanes(data);
                takeGeometry(data);
            } else if (wParam == SIZE_MINIMIZED) {
                data.position = data.previousPosition;
            }
            return 0;
        case WM_PAINT:
            if (IsIconic(window)) {
                // Draws the icon by hand, for systems where the class is registered without a
                // large icon and a minimised window paints itself.
                paintIconic(data);
                return 0;
            }
            break;
        case WM_ERASEBKGND:
            // Reports the background as erased, so nothing is filled behind the icon.
            if (IsIconic(window)) return 1;
            break;
        case WM_QUERYDRAGICON:
            return reinterpret_cast<LRESULT>(statusIcon(data));
        case WM_HELP:
            callHelp(data, window, HELP_CONTEXT, 65001);
            return TRUE;
        case WM_CLOSE:
            // Default handling would destroy the window; here the close box only hides it.
            closeStatusWindow(window, 1);
            return 0;
        case WM_QUERYENDSESSION:
            // Saved now because the process may be ended at log-off without a WM_DESTROY.
            saveSettings(data);
            return TRUE;
        case WM_DESTROY:
            // The record is gone after this call, so the case returns at once.
            teardown(&data);
            return 0;
        default:
            break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

bool registerWindowClasses() {
    HINSTANCE instance = dswInstance();
    // RegisterClassExA fails for a name this module has already registered, so leftover
    // registrations are removed first.
    UnregisterClassA(kMainClass, instance);
    UnregisterClassA(kInfoClass, instance);
    OSVERSIONINFOA os{};
    os.dwOSVersionInfoSize = sizeof os;
    GetVersionExA(&os);
    bool newer = os.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS ||
                 (os.dwPlatformId == VER_PLATFORM_WIN32_NT && os.dwMajorVersion > 3);

    WNDCLASSEXA main{};
    main.cbSize = sizeof main;
    main.lpfnWndProc = mainWndProc;
    main.cbWndExtra = 4;
    main.hInstance = instance;
    // Without a class icon, older systems let the window paint its own minimised state, which
    // paintIconic does.
    main.hIcon = newer ? LoadIconA(instance, MAKEINTRESOURCEA(IDI_DSW)) : nullptr;
    main.hIconSm = LoadIconA(instance, MAKEINTRESOURCEA(IDI_DSW));
    main.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    main.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    main.lpszMenuName = MAKEINTRESOURCEA(IDM_DSW_MAIN);
    main.lpszClassName = kMainClass;
    if (!RegisterClassExA(&main)) return false;

    WNDCLASSEXA info{};
    info.cbSize = sizeof info;
    info.lpfnWndProc = infoWndProc;
    info.cbWndExtra = 4;
    info.hInstance = instance;
    info.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    info.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    info.lpszClassName = kInfoClass;
    return RegisterClassExA(&info) != 0;
}

// Returns null only when the main window itself cannot be made. A missing pane or list leaves a
// null handle, which the layout and repaint code tests for.
HWND createMainWindow(DSWData& data) {
    HINSTANCE instance = dswInstance();
    HWND window =
        CreateWindowExA(0, kMainClass, "DSW", WS_OVERLAPPEDWINDOW, data.position.x, data.position.y,
                        data.settings.width, data.settings.height, nullptr, nullptr, instance, nullptr);
    if (!window) return nullptr;
    data.main = window;
    // Messages sent during CreateWindowExA arrive before this and get default handling, so the
    // size and move handlers cannot overwrite the settings with creation-time geometry.
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&data));
    data.infoPane = CreateWindowExA(WS_EX_CLIENTEDGE, kInfoClass, "", WS_CHILD | WS_VISIBLE | WS_BORDER, 0,
                                    kInfoTop, 0, kInfoHeight, window, nullptr, instance, nullptr);
    data.memberList = createMemberList(data);
    setChecks(data);
    if (data.settings.animation) {
        SetTimer(window, kIconTimer, kIconTimerMs, nullptr);
        data.animating = true;
    } else {
        stopAnimation(data);
    }
    // The panes were created with zero width; this gives them their real size.
    layoutPanes(data);
    return window;
}

LRESULT CALLBACK mainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DSWData* data = dswDataOf(window);
    if (!data) return DefWindowProcA(window, message, wParam, lParam);
    return dispatch(*data, window, message, wParam, lParam);
}

// The pane covers y = 2 to 50 and the list starts at 52. A client height of 300 leaves the list
// 248; at 52 or less it gets 0 instead of a negative height.
void layoutPanes(DSWData& data) {
    RECT client{};
    GetClientRect(data.main, &client);
    int width = client.right - client.left;
    int height = client.bottom - client.top;
    if (data.infoPane) MoveWindow(data.infoPane, 0, kInfoTop, width, kInfoHeight, TRUE);
    if (data.memberList)
        MoveWindow(data.memberList, 0, kListTop, width, height > kListTop ? height - kListTop : 0, TRUE);
}

void retitle(DSWData& data) {
    std::string title = loadText(dswInstance(), IDS_DSW_TITLE) + data.printerName;
    SetWindowTextA(data.main, title.c_str());
}

// An error in phase 2 gives IDI_ERROR_FIRST + 2. Any class other than error or warning gets the
// plain icon and ignores the phase. LoadIconA returns a shared icon, which must not be destroyed.
HICON statusIcon(const DSWData& data) {
    int id = IDI_DSW;
    if (data.ownClass == hub::kAlarmError)
        id = IDI_ERROR_FIRST + data.animationPhase;
    else if (data.ownClass == hub::kAlarmWarning)
        id = IDI_WARNING_FIRST + data.animationPhase;
    return LoadIconA(dswInstance(), MAKEINTRESOURCEA(id));
}

void drawStatusIcon(DSWData& data) {
    HICON icon = statusIcon(data);
    if (newerLook(data)) SendMessageA(data.main, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    if (IsIconic(data.main)) {
        // Invalidates the whole window so that WM_PAINT reaches paintIconic; the pane is not
        // visible then.
        InvalidateRect(data.main, nullptr, TRUE);
        return;
    }
    if (data.infoPane) InvalidateRect(data.infoPane, nullptr, TRUE);
}

void repaintInfoPane(DSWData& data) {
    if (data.infoPane) InvalidateRect(data.infoPane, nullptr, TRUE);
    if (newerLook(data))
        SendMessageA(data.main, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(statusIcon(data)));
}

void followAnimation(DSWData& data) {
    if (!data.settings.animation) return;
    if (data.ownClass == hub::kAlarmNormal) {
        // An own status back to normal ends the timer and resets the phase; the next alarm starts
        // again from its first icon.
        stopAnimation(data);
    } else if (!data.animating) {
        SetTimer(data.main, kIconTimer, kIconTimerMs, nullptr);
        data.animating = true;
    }
    repaintInfoPane(data);
}

void stopAnimation(DSWData& data) {
    KillTimer(data.main, kIconTimer);
    data.animating = false;
    data.animationPhase = 0;
}

void teardown(DSWData* data) {
    // Walks a copy, so that a notice removed from the list while the dialogs end cannot upset the
    // loop.
    for (HWND notice : std::vector<HWND>(data->notices))
        if (IsWindow(notice)) EndDialog(notice, IDOK);
    data->notices.clear();
    // Notices posted but not yet shown are freed with the window.
    MSG pending;
    // The filter covers exactly this message number, whose lParam owns a PrintedNotice; PM_REMOVE
    // makes sure each is freed once.
    while (PeekMessageA(&pending, data->main, WM_USER + kPrintedNoticeNumber, WM_USER + kPrintedNoticeNumber,
                        PM_REMOVE))
        delete reinterpret_cast<PrintedNotice*>(pending.lParam);
    // Items end while the manager is open, and the manager closes while the hub is loaded; the hub
    // is unloaded further down.
    data->items->endAll();
    if (data->manager) data->hub.closeManager(data->manager);
    data->manager = nullptr;
    // Needs the settings and position, so it runs before the record is deleted.
    saveSettings(*data);
    KillTimer(data->main, kIconTimer);
    if (data->images) ImageList_Destroy(data->images);
    data->images = nullptr;
    // Messages still to come, such as WM_NCDESTROY, then find no record and get default handling
    // instead of freed memory.
    SetWindowLongPtrA(data->main, GWLP_USERDATA, 0);
    data->members.clear();
    data->modelTables.reset();
    data->hub.unload();
    delete data;
    PostQuitMessage(0);
}

}  // namespace lampbase
