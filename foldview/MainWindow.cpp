// The browser window: creation, commands, menu texts, layout, splitter, activation and the
// settings stored when it closes.
#include "MainWindow.h"

#include <commctrl.h>
#include <inkw/password.h>

#include <algorithm>
#include <cstdio>
#include <new>

#include "TreePane.h"
#include "ViewPane.h"
#include "admin_password.h"
#include "password_dialogs.h"
#include "resource.h"
#include "server_count.h"
#include "tree_control.h"
#include "window_settings.h"

using inkw::com::ComPtr;

namespace foldview {
namespace {

// {3ABC00C0-D775-11D1-8A8F-E4040AC10000}: the printer-management folder's root.
constexpr CLSID CLSID_RootFolder = {
    0x3ABC00C0, 0xD775, 0x11D1, {0x8A, 0x8F, 0xE4, 0x04, 0x0A, 0xC1, 0x00, 0x00}};

constexpr int kSplitterMargin = 50;

int heightOf(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r.bottom - r.top;
}

struct ConflictContext {
    HWND* notice;
};

INT_PTR CALLBACK conflictProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG:
            SetWindowLongPtrA(dialog, DWLP_USER, lParam);
            *reinterpret_cast<ConflictContext*>(lParam)->notice = dialog;
            SetForegroundWindow(dialog);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, IDOK);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

INT_PTR CALLBACK aboutProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

MainWindow::MainWindow(Mode mode, std::string heldPassword) : mode_(mode) {
    serverAddRef();
    state_.administrator = mode == Mode::Administrator;
    state_.heldPassword = std::move(heldPassword);
}

MainWindow::~MainWindow() {
    destroy();
    inkw::password::wipe(state_.heldPassword);
    serverRelease();
}

HRESULT MainWindow::createForClient(IUnknown* outer, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* object = new (std::nothrow) MainWindow();
    if (!object) return E_OUTOFMEMORY;
    HRESULT hr = object->QueryInterface(riid, ppv);
    object->Release();
    return hr;
}

// ---- IUnknown ----

STDMETHODIMP MainWindow::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualGUID(riid, IID_IUnknown) && !IsEqualGUID(riid, IID_IMainWindow)) return E_NOINTERFACE;
    *ppv = static_cast<IMainWindow*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) MainWindow::AddRef() { return ++refs_; }

STDMETHODIMP_(ULONG) MainWindow::Release() {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

// ---- IMainWindow ----

STDMETHODIMP MainWindow::Initialize() {
    if (state_.mainWindow) return E_UNEXPECTED;
    bool admin = state_.administrator;
    // Without the root folder the frame still works; its view pane stays empty.
    CoCreateInstance(CLSID_RootFolder, nullptr, CLSCTX_INPROC_SERVER, IID_IShellFolder,
                     state_.root.putVoid());
    CreateStreamOnHGlobal(nullptr, TRUE, state_.localStream.put());
    CreateStreamOnHGlobal(nullptr, TRUE, state_.networkStream.put());

    WindowSettings s = readWindowSettings(admin);
    for (auto [stream, bytes] : {std::pair{state_.localStream.get(), &s.localStream},
                                 std::pair{state_.networkStream.get(), &s.networkStream}}) {
        if (!stream) continue;
        if (!bytes->empty()) stream->Write(bytes->data(), static_cast<ULONG>(bytes->size()), nullptr);
        LARGE_INTEGER start{};
        stream->Seek(start, STREAM_SEEK_SET, nullptr);
    }
    state_.folderSettings = FOLDERSETTINGS{s.viewMode, s.folderFlags};
    state_.toolbarShown = s.toolbarShown;
    state_.statusShown = s.statusShown;
    state_.maximized = s.maximized;
    RECT r = s.window;
    int desktopWidth = GetSystemMetrics(SM_CXSCREEN), desktopHeight = GetSystemMetrics(SM_CYSCREEN);
    if (r.right - r.left > desktopWidth) r.right = r.left + desktopWidth;
    if (r.bottom - r.top > desktopHeight) r.bottom = r.top + desktopHeight;
    initialRect_ = r;
    int width = r.right - r.left;
    // The lower bound wins when the window is narrower than 100.
    state_.treePaneRight = std::max(std::min(s.treePaneRight, width - kSplitterMargin), kSplitterMargin);

    std::string title = loadText(admin ? IDS_TITLE_ADMIN : IDS_TITLE_LIST);
    state_.baseMenu = LoadMenuA(programInstance(), MAKEINTRESOURCEA(admin ? IDM_ADMIN : IDM_LIST));
    state_.helpAvailable = readMainHelpFile(admin).has_value();
    if (admin) state_.helpEntries = readHelpEntries();
    if (state_.baseMenu) {
        CheckMenuItem(state_.baseMenu, CMD_TOOLBAR,
                      MF_BYCOMMAND | (state_.toolbarShown ? MF_CHECKED : MF_UNCHECKED));
        CheckMenuItem(state_.baseMenu, CMD_STATUSBAR,
                      MF_BYCOMMAND | (state_.statusShown ? MF_CHECKED : MF_UNCHECKED));
        if (!state_.helpAvailable) EnableMenuItem(state_.baseMenu, CMD_HELP_TOPICS, MF_BYCOMMAND | MF_GRAYED);
    }

    browserObject_ = new (std::nothrow) ExpShellBrowser(&state_);
    if (!browserObject_) return E_OUTOFMEMORY;
    state_.browser = browserObject_;

    WNDCLASSA wc{};
    if (!GetClassInfoA(programInstance(), kClassName, &wc)) {
        wc.lpfnWndProc = windowProc;
        wc.hInstance = programInstance();
        wc.hIcon = LoadIconA(programInstance(), MAKEINTRESOURCEA(IDI_FOLDVIEW));
        wc.hCursor = LoadCursorA(programInstance(), MAKEINTRESOURCEA(IDC_FOLDVIEW));
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = kClassName;
        if (!RegisterClassA(&wc)) return E_FAIL;
    }
    HWND hwnd = CreateWindowExA(0, kClassName, title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, r.left, r.top,
                                width, r.bottom - r.top, nullptr, state_.baseMenu, programInstance(), this);
    if (!hwnd) return E_FAIL;
    // The first layout comes with the panes in place, whatever size messages creation sent before.
    RECT client{};
    GetClientRect(hwnd, &client);
    SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    return S_OK;
}

STDMETHODIMP MainWindow::Show(int nShowCmd) {
    if (!state_.mainWindow) return E_UNEXPECTED;
    ShowWindow(state_.mainWindow, state_.maximized ? SW_SHOWMAXIMIZED : nShowCmd);
    return S_OK;
}

void MainWindow::destroy() {
    if (state_.mainWindow) {
        HWND hwnd = state_.mainWindow;
        DestroyWindow(hwnd);
        state_.mainWindow = nullptr;
    }
    if (browserObject_) {
        state_.browser = nullptr;
        browserObject_->Release();
        browserObject_ = nullptr;
    }
    state_.currentView.reset();
    state_.root.reset();
    state_.localStream.reset();
    state_.networkStream.reset();
}

// ---- The window ----

LRESULT CALLBACK MainWindow::windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (msg == WM_NCCREATE) {
        self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        self->state_.mainWindow = hwnd;
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    if (!self) return DefWindowProcA(hwnd, msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    return self->onMessage(msg, wParam, lParam);
}

LRESULT MainWindow::onMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = state_.mainWindow;
    switch (msg) {
        case WM_CREATE:
            return onCreate();
        case WM_COMMAND:
            if (LOWORD(wParam) < 0x8000) {
                if (state_.viewWindow) return SendMessageA(state_.viewWindow, WM_COMMAND, wParam, lParam);
                return 0;
            }
            onCommand(LOWORD(wParam));
            return 0;
        case WM_MENUSELECT:
            onMenuSelect(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam));
            if (HIWORD(wParam) == 0xFFFF && !lParam && state_.viewWindow)
                SendMessageA(state_.viewWindow, WM_MENUSELECT, wParam, lParam);
            return 0;
        case WM_INITMENUPOPUP:
            if (state_.viewWindow) SendMessageA(state_.viewWindow, WM_INITMENUPOPUP, wParam, lParam);
            return 0;
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            if (header && header->code == TTN_NEEDTEXTA && state_.viewWindow)
                SendMessageA(state_.viewWindow, WM_NOTIFY, wParam, lParam);
            return 0;
        }
        case WM_SETTINGCHANGE:
        case WM_SYSCOLORCHANGE:
            if (state_.viewWindow) SendMessageA(state_.viewWindow, msg, wParam, lParam);
            if (state_.treeControl) PostMessageA(state_.treeControl, msg, wParam, lParam);
            return 0;
        case WM_SETFOCUS:
            if (state_.focus == Focus::View && state_.viewWindow)
                SetFocus(state_.viewWindow);
            else if (state_.treeControl)
                SetFocus(state_.treeControl);
            return 0;
        case WM_SIZE:
            onSize(LOWORD(lParam), HIWORD(lParam));
            return 0;
        case WM_LBUTTONDOWN:
            onButtonDown(static_cast<short>(LOWORD(lParam)));
            return 0;
        case WM_MOUSEMOVE:
            onMouseMove(static_cast<short>(LOWORD(lParam)));
            return 0;
        case WM_LBUTTONUP:
            onButtonUp();
            return 0;
        case WM_CLOSE:
            saveAndEnd(true);
            return 0;
        case WM_QUERYENDSESSION:
            saveAndEnd(false);
            return TRUE;
        case WM_ENDSESSION:
            // The settings are stored and the views gone: when the session goes on after all,
            // the hidden window would stay behind holding the one-copy rule, so the program ends.
            if (!wParam) PostQuitMessage(0);
            return 0;
        case WM_BROWSER_ACTIVATE:
            onActivateRequest(wParam == 1);
            return 0;
        default:
            break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT MainWindow::onCreate() {
    HWND hwnd = state_.mainWindow;
    InitCommonControls();
    state_.edge = GetSystemMetrics(SM_CXEDGE);
    state_.toolbar =
        CreateWindowExA(0, TOOLBARCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS, 0, 0, 0, 0, hwnd,
                        reinterpret_cast<HMENU>(IDC_TOOLBAR), programInstance(), nullptr);
    SendMessageA(state_.toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    state_.toolbarHeight = heightOf(state_.toolbar);
    state_.statusBar = CreateStatusWindowA(WS_CHILD | WS_VISIBLE, "", hwnd, IDC_STATUSBAR);
    state_.statusHeight = heightOf(state_.statusBar);

    RECT client{};
    GetClientRect(hwnd, &client);
    int top = state_.toolbarHeight + state_.edge;
    int bottom = client.bottom - state_.statusHeight;
    RECT tree{0, top, 0, bottom}, view{0, top, client.right, bottom};
    if (state_.administrator) {
        tree.right = state_.treePaneRight;
        view.left = state_.treePaneRight + state_.edge;
    }
    state_.viewRect = view;
    ViewPane::create(&state_, view);
    TreePane::create(&state_, tree);

    std::string localText = loadText(IDS_LOCAL_NODE), networkText = loadText(IDS_NETWORK_NODE);
    if (HWND control = state_.treeControl)
        for (HTREEITEM item = tree::root(control); item; item = tree::sibling(control, item)) {
            char text[MAX_PATH] = {};
            TVITEMA tv{};
            tv.mask = TVIF_TEXT | TVIF_PARAM;
            tv.hItem = item;
            tv.pszText = text;
            tv.cchTextMax = sizeof text;
            if (!tree::getItem(control, &tv) || !tv.lParam) continue;
            auto* data = reinterpret_cast<TreeItemData*>(tv.lParam);
            if (!state_.localNode && localText == text) state_.localNode = ILClone(data->relative);
            if (!state_.networkNode && networkText == text) state_.networkNode = ILClone(data->relative);
        }
    if (state_.viewPane) ShowWindow(state_.viewPane, SW_SHOW);
    if (state_.treePane) ShowWindow(state_.treePane, SW_SHOW);
    if (state_.viewPane) SetFocus(state_.viewPane);
    if (state_.treePane) PostMessageA(state_.treePane, WM_COMMAND, MAKEWPARAM(CMD_RESTORE_SELECTION, 0), 0);
    return 0;
}

void MainWindow::setStatusText(const char* text) {
    if (state_.statusBar)
        SendMessageA(state_.statusBar, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

void MainWindow::onCommand(UINT id) {
    if ((id >= 0x8000 && id <= 0x9FFF) || id > 0xBF00) return;
    switch (id) {
        case CMD_EXIT:
            SendMessageA(state_.mainWindow, WM_CLOSE, 0, 0);
            return;
        case CMD_REFRESH:
            if (state_.treePane) SendMessageA(state_.treePane, WM_COMMAND, MAKEWPARAM(CMD_REFRESH, 0), 0);
            return;
        case CMD_TOOLBAR:
        case CMD_STATUSBAR:
            toggleBar(id);
            return;
        case CMD_CHANGE_PASSWORD:
            changePassword();
            return;
        case CMD_HELP_TOPICS:
            showMainHelp();
            return;
        case CMD_SWITCH_PANE:
            if (state_.focus == Focus::Tree) {
                if (state_.viewWindow) SetFocus(state_.viewWindow);
                if (state_.currentView) state_.currentView->UIActivate(SVUIA_ACTIVATE_FOCUS);
                state_.focus = Focus::View;
            } else {
                if (state_.treeControl) SetFocus(state_.treeControl);
                if (state_.currentView) state_.currentView->UIActivate(SVUIA_ACTIVATE_NOFOCUS);
                state_.focus = Focus::Tree;
            }
            return;
        case CMD_ABOUT:
            DialogBoxParamA(programInstance(), MAKEINTRESOURCEA(IDD_ABOUT), state_.mainWindow, aboutProc, 0);
            return;
        default:
            break;
    }
    if (id >= CMD_COMPONENT_HELP && id <= CMD_COMPONENT_HELP_LAST)
        for (const HelpEntry& entry : state_.helpEntries)
            if (entry.command == id) {
                WinHelpA(state_.mainWindow, entry.path.c_str(), HELP_FINDER, 0);
                return;
            }
}

void MainWindow::toggleBar(UINT command) {
    bool& shown = command == CMD_TOOLBAR ? state_.toolbarShown : state_.statusShown;
    UINT checked = GetMenuState(state_.baseMenu, command, MF_BYCOMMAND) & MF_CHECKED;
    UINT next = checked ? MF_UNCHECKED : MF_CHECKED;
    CheckMenuItem(state_.baseMenu, command, MF_BYCOMMAND | next);
    bool nowShown = next == MF_CHECKED;
    if (nowShown != shown) {
        shown = nowShown;
        RECT client{};
        GetClientRect(state_.mainWindow, &client);
        SendMessageA(state_.mainWindow, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    }
    if (state_.sharedMenu) CheckMenuItem(state_.sharedMenu, command, MF_BYCOMMAND | next);
}

void MainWindow::changePassword() {
    if (!state_.administrator) return;
    std::optional<std::string> next = runPasswordChangeDialog(state_.mainWindow);
    if (!next) return;
    writePassword(*next);
    inkw::password::wipe(state_.heldPassword);
    state_.heldPassword = std::move(*next);
}

void MainWindow::showMainHelp() {
    std::optional<std::string> file = readMainHelpFile(state_.administrator);
    if (file) WinHelpA(state_.mainWindow, file->c_str(), HELP_FINDER, 0);
}

void MainWindow::onMenuSelect(UINT item, UINT flags, HMENU menu) {
    if (flags == 0xFFFF && !menu) return;  // the view hears of the menu closing
    if (flags & MF_SEPARATOR) {
        setStatusText("");
        return;
    }
    if ((flags & MF_POPUP) && item <= 4 && menu) {
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID;
        if (GetMenuItemInfoA(menu, item, TRUE, &info)) {
            UINT text = 0;
            switch (info.wID) {
                case 0x8000:
                    text = IDS_STATUS_FILE_GROUP;
                    break;
                case 0x8080:
                    text = IDS_STATUS_VIEW_GROUP;
                    break;
                case 0x80C0:
                    text = IDS_STATUS_TOOLS_GROUP;
                    break;
                case 0x8100:
                    text = IDS_STATUS_HELP_GROUP;
                    break;
                default:
                    break;
            }
            if (text) {
                setStatusText(loadText(text).c_str());
                return;
            }
        }
    }
    if ((flags & MF_POPUP) || item < 0xA000 || item > 0xBF00) {
        if (state_.viewWindow)
            SendMessageA(state_.viewWindow, WM_MENUSELECT, MAKEWPARAM(item, flags),
                         reinterpret_cast<LPARAM>(menu));
        return;
    }
    UINT text = 0;
    switch (item) {
        case CMD_EXIT:
            text = IDS_STATUS_EXIT;
            break;
        case CMD_TOOLBAR:
            text = IDS_STATUS_TOOLBAR;
            break;
        case CMD_STATUSBAR:
            text = IDS_STATUS_STATUSBAR;
            break;
        case CMD_REFRESH:
            text = IDS_STATUS_REFRESH;
            break;
        case CMD_CHANGE_PASSWORD:
            text = IDS_STATUS_PASSWORD;
            break;
        case CMD_ABOUT:
            text = IDS_STATUS_ABOUT;
            break;
        case CMD_HELP_TOPICS:
            text = IDS_STATUS_HELP_TOPICS;
            break;
        default:
            break;
    }
    if (text) {
        setStatusText(loadText(text).c_str());
        return;
    }
    for (const HelpEntry& entry : state_.helpEntries)
        if (entry.command == item) {
            // The title less its last four bytes (its mnemonic, such as "(&G)").
            std::string title = entry.title.size() > 4 ? entry.title.substr(0, entry.title.size() - 4) : "";
            char line[1024] = {};
            std::snprintf(line, sizeof line, loadText(IDS_STATUS_COMPONENT_HELP).c_str(), title.c_str());
            setStatusText(line);
            return;
        }
    setStatusText("");
}

void MainWindow::onSize(int width, int height) {
    int statusHeight = 0, toolbarHeight = 0;
    if (state_.statusShown) {
        statusHeight = state_.statusHeight;
        MoveWindow(state_.statusBar, 0, height - statusHeight, width, statusHeight, TRUE);
        ShowWindow(state_.statusBar, SW_SHOW);
    } else {
        ShowWindow(state_.statusBar, SW_HIDE);
    }
    if (state_.toolbarShown) {
        toolbarHeight = state_.toolbarHeight;
        MoveWindow(state_.toolbar, 0, 0, width, toolbarHeight, TRUE);
        ShowWindow(state_.toolbar, SW_SHOW);
    } else {
        ShowWindow(state_.toolbar, SW_HIDE);
    }
    int bottom = height - statusHeight;
    if (state_.administrator)
        state_.viewRect = RECT{state_.treePaneRight + 2 * state_.edge, toolbarHeight, width, bottom};
    else
        state_.viewRect = RECT{0, toolbarHeight, width, bottom};
    DrawMenuBar(state_.mainWindow);
    placePanes();
}

void MainWindow::placePanes() {
    const RECT& v = state_.viewRect;
    if (state_.administrator && state_.treePane)
        MoveWindow(state_.treePane, 0, v.top, state_.treePaneRight, v.bottom - v.top, TRUE);
    if (state_.viewPane) MoveWindow(state_.viewPane, v.left, v.top, v.right - v.left, v.bottom - v.top, TRUE);
}

RECT MainWindow::trackingArea() const {
    RECT client{};
    GetClientRect(state_.mainWindow, &client);
    client.top = state_.toolbarShown ? state_.toolbarHeight : 0;
    client.bottom -= state_.statusShown ? state_.statusHeight : 0;
    return client;
}

void MainWindow::invertBar(int left) {
    RECT area = trackingArea();
    HDC dc = GetDC(state_.mainWindow);
    PatBlt(dc, left, area.top, 2 * state_.edge, area.bottom - area.top, DSTINVERT);
    ReleaseDC(state_.mainWindow, dc);
}

void MainWindow::onButtonDown(int x) {
    if (!state_.administrator) return;
    SetCapture(state_.mainWindow);
    RECT area = trackingArea();
    x = std::max(std::min(x, static_cast<int>(area.right) - kSplitterMargin), kSplitterMargin);
    tracking_ = true;
    moved_ = false;
    barX_ = x - state_.edge + 1;
    invertBar(barX_);
}

void MainWindow::onMouseMove(int x) {
    if (!tracking_) return;
    invertBar(barX_);
    RECT area = trackingArea();
    if (x < 0) x = kSplitterMargin;
    x = std::max(std::min(x, static_cast<int>(area.right) - kSplitterMargin), kSplitterMargin);
    barX_ = x + 1;
    invertBar(barX_);
    moved_ = true;
}

void MainWindow::onButtonUp() {
    if (!tracking_) return;
    invertBar(barX_);
    tracking_ = false;
    if (moved_) {
        state_.treePaneRight = barX_;
        state_.viewRect.left = barX_ + 2 * state_.edge;
        placePanes();
    }
    ReleaseCapture();
}

void MainWindow::saveAndEnd(bool closing) {
    HWND hwnd = state_.mainWindow;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(hwnd, &placement);
    ShowWindow(hwnd, SW_HIDE);
    DWORD flags = (state_.toolbarShown ? 1u : 0u) | (state_.statusShown ? 2u : 0u) |
                  (placement.showCmd == SW_SHOWMAXIMIZED ? 4u : 0u);
    writeWindowPlacement(state_.administrator, flags, state_.treePaneRight, placement.rcNormalPosition);
    if (state_.viewPane) SendMessageA(state_.viewPane, WM_COMMAND, MAKEWPARAM(CMD_SAVE_STATE, 0), 0);
    if (state_.treePane) SendMessageA(state_.treePane, WM_COMMAND, MAKEWPARAM(CMD_SAVE_STATE, 0), 0);
    std::vector<BYTE> streams[2];
    IStream* sources[2] = {state_.localStream.get(), state_.networkStream.get()};
    for (int i = 0; i < 2; ++i) {
        if (!sources[i]) continue;
        LARGE_INTEGER start{};
        sources[i]->Seek(start, STREAM_SEEK_SET, nullptr);
        streams[i].resize(kStreamBytes);
        ULONG read = 0;
        if (FAILED(sources[i]->Read(streams[i].data(), kStreamBytes, &read))) read = 0;
        streams[i].resize(read);
    }
    writeViewState(state_.administrator, streams[0], streams[1], state_.folderSettings);
    if (closing) PostQuitMessage(0);
}

void MainWindow::onActivateRequest(bool administratorRequested) {
    if (administratorRequested != state_.administrator) {
        if (conflictNotice_ && IsWindow(conflictNotice_)) {
            SetForegroundWindow(conflictNotice_);
            return;
        }
        ConflictContext context{&conflictNotice_};
        DialogBoxParamA(programInstance(), MAKEINTRESOURCEA(IDD_MODE_CONFLICT), GetActiveWindow(),
                        conflictProc, reinterpret_cast<LPARAM>(&context));
        conflictNotice_ = nullptr;
    }
    if (IsIconic(state_.mainWindow)) ShowWindow(state_.mainWindow, SW_RESTORE);
    SetForegroundWindow(state_.mainWindow);
}

}  // namespace foldview
