// Frame windows: creation from a resource number, the title, the layout of bars and view, the
// command route and the command states of menus and bars.
#include <afxwin.h>
#include <afxext.h>

#include <algorithm>

namespace {

// Creates and runs a frame window around an active view and a list of control bars. LoadFrame
// creates the window, and WM_CREATE leads through OnCreate to the view; later messages enter at
// WindowProc and commands travel from the view to the frame to the application. The same route
// supplies the enabled state of menu items, bars and accelerators. Frame objects must come from
// new, since they delete themselves when creation fails or their window is gone.
bool isNewerShell() {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
    return ::GetVersionExA(&info) && info.dwMajorVersion >= 4;
}

// A command's state as a probe sees it, for a command that arrives by accelerator.
class CTestCmdUI : public CCmdUI {
public:
    BOOL m_bEnabled = TRUE;
    // Setting m_bEnableChanged keeps the handler's answer: without it DoUpdate would replace the
    // answer with the result of its probe.
    void Enable(BOOL bOn) override {
        m_bEnableChanged = TRUE;
        m_bEnabled = bOn;
    }
    // Check marks and text have no bearing on whether a command may run.
    void SetCheck(int) override {}
    void SetText(LPCSTR) override {}
};

}  // namespace

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTA& cs) {
    (void)cs;
    return TRUE;
}

// On FALSE the frame object no longer exists, so the caller must not touch or delete it.
BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                          CCreateContext* pContext) {
    m_nIDHelp = nIDResource;
    m_dwFrameStyle = dwDefaultStyle & (FWS_ADDTOTITLE | FWS_PREFIXTITLE);
    // The shells of version 4 and later put the document's name before the program's.
    if (isNewerShell()) m_dwFrameStyle |= FWS_PREFIXTITLE;
    std::string strings = AfxLoadString(nIDResource);
    m_strTitle = strings.substr(0, strings.find('\n'));

    HINSTANCE resources = AfxGetResourceHandle();
    HMENU menu = ::LoadMenuA(resources, MAKEINTRESOURCEA(nIDResource));
    m_hAccelTable = ::LoadAcceleratorsA(resources, MAKEINTRESOURCEA(nIDResource));

    CREATESTRUCTA cs{};
    // The two title bits are the framework's own; they are kept in m_dwFrameStyle and must not
    // reach the window as styles.
    cs.style = dwDefaultStyle & ~static_cast<DWORD>(FWS_ADDTOTITLE | FWS_PREFIXTITLE);
    cs.x = cs.y = cs.cx = cs.cy = CW_USEDEFAULT;
    cs.lpszName = m_strTitle.c_str();
    cs.hMenu = menu;
    cs.hwndParent = pParentWnd ? pParentWnd->m_hWnd : nullptr;
    if (!PreCreateWindow(cs)) {
        // No window has taken over the menu yet, so it must be destroyed here.
        if (menu) ::DestroyMenu(menu);
        delete this;
        return FALSE;
    }
    // WM_CREATE arrives while CreateEx is still running, and OnCreate gets the context from this
    // member. It is cleared afterwards because the context belongs to the caller and may be gone
    // soon.
    m_pCreating = pContext;
    BOOL created;
    {
        CWndDeletionWatch watch(this);
        created = CreateEx(cs.dwExStyle, nullptr, cs.lpszName, cs.style, cs.x, cs.y, cs.cx, cs.cy,
                           cs.hwndParent, reinterpret_cast<UINT_PTR>(menu));
        // A window that came and went (its creation refused) has taken the object with it.
        if (watch.Deleted()) return FALSE;
    }
    m_pCreating = nullptr;
    if (!created) {
        if (menu) ::DestroyMenu(menu);
        delete this;
        return FALSE;
    }
    if (HICON icon = ::LoadIconA(resources, MAKEINTRESOURCEA(nIDResource)))
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    // The suffix picks the UINT overload, as a plain 0 could also mean a null string. Number 0
    // shows the idle message.
    SetMessageText(0u);
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCTA lpCreateStruct) {
    // Windows gives up creating the window when WM_CREATE returns -1, so a view that can't be made
    // also stops the frame.
    return OnCreateClient(lpCreateStruct, m_pCreating) ? 0 : -1;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCTA lpcs, CCreateContext* pContext) {
    (void)lpcs;
    // A frame without a view class is allowed and counts as success.
    if (!pContext || !pContext->m_pNewViewClass) return TRUE;
    return CreateView(pContext) != nullptr;
}

CView* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
    if (!pContext || !pContext->m_pNewViewClass) return nullptr;
    CObject* object = pContext->m_pNewViewClass->CreateObject();
    auto* view = dynamic_cast<CView*>(object);
    if (!view) {
        delete object;
        return nullptr;
    }
    // The watch tells the two failures apart: deleting a view that has already deleted itself
    // would free it twice.
    CWndDeletionWatch watch(view);
    if (!view->Create(this, nID, pContext)) {
        // A view whose window came and went has deleted itself.
        if (!watch.Deleted()) delete view;
        return nullptr;
    }
    // Only the first view becomes active here; later ones do not displace it.
    if (!m_pViewActive) m_pViewActive = view;
    return view;
}

CDocument* CFrameWnd::GetActiveDocument() const {
    return m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
    if (bMakeVisible) {
        if (pDoc) {
            // OnInitialUpdate may change the document's view list, and the copy keeps this loop's
            // iterators valid.
            std::vector<CView*> views = pDoc->Views();
            for (CView* view : views)
                if (view->GetParentFrame() == this) view->OnInitialUpdate();
        }
        // The program's show command applies to its main window once.
        int nCmdShow = -1;
        CWinApp* app = AfxGetApp();
        if (app && app->m_pMainWnd == this) {
            nCmdShow = app->m_nCmdShow;
            // Once used, the command is set to -1, which lets ActivateFrame choose: restore a
            // minimized frame, otherwise show it normally.
            app->m_nCmdShow = -1;
        }
        if (m_hWnd) ActivateFrame(nCmdShow);
    }
    if (m_hWnd) OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
    if (nCmdShow == -1 || nCmdShow == SW_SHOWDEFAULT)
        nCmdShow = ::IsIconic(m_hWnd) ? SW_RESTORE : SW_SHOWNORMAL;
    ShowWindow(nCmdShow);
    if (IsWindowVisible()) ::BringWindowToTop(m_hWnd);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    if (!m_hWnd || !(m_dwFrameStyle & FWS_ADDTOTITLE)) return;
    std::string title = m_strTitle;
    CDocument* doc = GetActiveDocument();
    if (bAddToTitle && doc && !doc->GetTitle().empty()) {
        // With the frame title "Paint" and the document "a.bmp", the prefix style gives "a.bmp -
        // Paint" and the other "Paint - a.bmp".
        if (m_dwFrameStyle & FWS_PREFIXTITLE)
            title = doc->GetTitle() + " - " + m_strTitle;
        else
            title = m_strTitle + " - " + doc->GetTitle();
    }
    // Setting the text only when it differs spares the caption a needless redraw.
    if (GetWindowText() != title) SetWindowText(title.c_str());
}

void CFrameWnd::AddControlBar(CControlBar* pBar) {
    if (!pBar || std::find(m_bars.begin(), m_bars.end(), pBar) != m_bars.end()) return;
    // The order of adding is the order of layout: the first top bar lies highest and the first
    // bottom bar lowest.
    m_bars.push_back(pBar);
    if (auto* status = dynamic_cast<CStatusBar*>(pBar)) m_pStatusBar = status;
    if (m_hWnd) RecalcLayout();
}

int CFrameWnd::ControlBarHeight() const {
    int height = 0;
    for (CControlBar* bar : m_bars) height += bar->Height();
    return height;
}

// Bars take strips from the top and bottom, and the active view gets what remains. In a client
// area 300 high, a top bar of 28 and a bottom bar of 20 leave the view 252, starting at 28.
void CFrameWnd::RecalcLayout() {
    if (!m_hWnd) return;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    int top = client.top;
    int bottom = client.bottom;
    for (CControlBar* bar : m_bars) {
        if (!bar->m_hWnd) continue;
        // The bars size themselves to the frame's width.
        bar->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
        // The height is read after WM_SIZE, when the bar has its new size. A bar without the
        // visible style reports 0 and takes no room.
        int height = bar->Height();
        int y = bar->AtTop() ? top : bottom - height;
        ::SetWindowPos(bar->m_hWnd, nullptr, 0, y, client.right, height, SWP_NOZORDER | SWP_NOACTIVATE);
        if (bar->AtTop())
            top += height;
        else
            bottom -= height;
    }
    // Bars taller than the frame would make the remainder negative, so it is held at 0.
    if (m_pViewActive && m_pViewActive->m_hWnd)
        ::SetWindowPos(m_pViewActive->m_hWnd, nullptr, 0, top, client.right, std::max(0, bottom - top),
                       SWP_NOZORDER | SWP_NOACTIVATE);
}

void CFrameWnd::SetMessageText(LPCSTR lpszText) {
    if (m_pStatusBar) m_pStatusBar->SetPaneText(0, lpszText);
}

void CFrameWnd::SetMessageText(UINT nID) { SetMessageText(GetMessageString(nID).c_str()); }

// A command's string holds the status bar text before the newline and the tip after it. Number 0
// stands for the idle message.
std::string CFrameWnd::GetMessageString(UINT nID) {
    std::string text = AfxLoadString(nID ? nID : m_nIdleMessage);
    return text.substr(0, text.find('\n'));
}

void CFrameWnd::OnIdleUpdateCmdUI() {
    for (CControlBar* bar : m_bars)
        if (bar->m_hWnd) bar->OnUpdateCmdUI(this, TRUE);
}

// True means the notification has been answered; false lets WindowProc hand it on to CWnd.
bool CFrameWnd::OnToolTipNotify(NMHDR* header) {
    if (!header) return false;
    const UINT id = static_cast<UINT>(header->idFrom);
    switch (header->code) {
        case TTN_NEEDTEXTA: {
            // A tool bar button's tip is the second part of its command's string.
            auto* info = reinterpret_cast<NMTTDISPINFOA*>(header);
            std::string text = AfxLoadString(id);
            std::size_t brk = text.find('\n');
            // A string without a newline gives an empty tip; "Save the file\nSave" gives "Save".
            text = brk == std::string::npos ? std::string() : text.substr(brk + 1);
            // lstrcpynA cuts a long tip to the size of szText and keeps the terminating zero.
            lstrcpynA(info->szText, text.c_str(), static_cast<int>(sizeof info->szText));
            info->lpszText = info->szText;
            return true;
        }
        case TTN_SHOW:
            // While a button's tip shows, the status bar tells what the button does.
            SetMessageText(id);
            return false;
        case TTN_POP:
            SetMessageText(0u);
            return false;
        default:
            return false;
    }
}

void CFrameWnd::OnInitMenuPopup(HMENU hMenu) {
    int count = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < count; ++i) {
        // GetMenuItemID returns 0 for a separator and -1 for an item that opens a popup.
        UINT id = ::GetMenuItemID(hMenu, i);
        // Separators and popups have no command of their own.
        if (id == 0 || id == static_cast<UINT>(-1)) continue;
        CCmdUI ui;
        ui.m_nID = id;
        ui.m_nIndex = static_cast<UINT>(i);
        ui.m_hMenu = hMenu;
        // Passing TRUE grays an item that no target on the route handles.
        ui.DoUpdate(this, TRUE);
    }
}

BOOL CFrameWnd::OnFrameCmdMsg(UINT nID, int nCode, void* pExtra) {
    // The qualified call reaches only the frame's own handlers. Calling the virtual OnCmdMsg here
    // would start the whole route again and never end.
    return CWnd::OnCmdMsg(nID, nCode, pExtra);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra) {
    // The first target to return TRUE ends the route, so a view's handler takes precedence over
    // the frame's and the application's for the same number.
    if (m_pViewActive && m_pViewActive->OnCmdMsg(nID, nCode, pExtra)) return TRUE;
    if (OnFrameCmdMsg(nID, nCode, pExtra)) return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra);
}

bool CFrameWnd::acceleratesF1() const {
    if (!m_hAccelTable) return false;
    // Called without a buffer, the function returns the number of entries, which sizes the table
    // for the second call.
    int n = ::CopyAcceleratorTableA(m_hAccelTable, nullptr, 0);
    std::vector<ACCEL> table(size_t(n > 0 ? n : 0));
    if (table.empty() || ::CopyAcceleratorTableA(m_hAccelTable, table.data(), n) != n) return false;
    // Without FVIRTKEY the key is a character code, and VK_F1 (0x70) would equally match the
    // letter "p".
    return std::any_of(table.begin(), table.end(),
                       [](const ACCEL& a) { return (a.fVirt & FVIRTKEY) && a.key == VK_F1; });
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        // The frame's accelerators come before the view, which might otherwise use up the key
        // itself.
        if (m_hAccelTable && ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, pMsg)) return TRUE;
        if (m_pViewActive && m_pViewActive->PreTranslateMessage(pMsg)) return TRUE;
    }
    return FALSE;
}

void CFrameWnd::OnClose() {
    if (CDocument* doc = GetActiveDocument()) {
        // A FALSE answer from SaveModified cancels the close and leaves everything open.
        if (!doc->SaveModified()) return;
        // This destroys the frames that show the document and then deletes the document. The frame
        // object may be gone on return, so nothing may use its members afterwards.
        doc->OnCloseDocument();
    } else
        DestroyWindow();
}

// Ends the object along with its window. When the main frame goes, the application's pointer is
// cleared first, and the posted quit message ends the message loop.
void CFrameWnd::PostNcDestroy() {
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    delete this;
}

LRESULT CFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            if (OnCreate(reinterpret_cast<LPCREATESTRUCTA>(lParam)) == -1) return -1;
            return DefWindowProc(message, wParam, lParam);
        case WM_COMMAND:
            // A menu command or accelerator runs only while its command is enabled.
            if (lParam == 0) {
                // An accelerator can arrive without its menu ever having been opened, so the state
                // is asked afresh instead of being read from the menu item.
                CTestCmdUI state;
                state.m_nID = LOWORD(wParam);
                state.DoUpdate(this, TRUE);
                if (!state.m_bEnabled) return 0;
            }
            if (OnCommand(wParam, lParam)) return 0;
            return DefWindowProc(message, wParam, lParam);
        case WM_INITMENUPOPUP:
            // A nonzero high word marks the window's system menu, whose items are not program
            // commands.
            if (!HIWORD(lParam)) OnInitMenuPopup(reinterpret_cast<HMENU>(wParam));
            return DefWindowProc(message, wParam, lParam);
        case WM_MENUSELECT:
            // Flags of 0xFFFF with no menu handle mean that the menu has closed, so the idle
            // message returns.
            if (HIWORD(wParam) == 0xFFFF && lParam == 0)
                SetMessageText(0u);
            else if (HIWORD(wParam) & (MF_POPUP | MF_SEPARATOR))
                SetMessageText("");
            else
                SetMessageText(static_cast<UINT>(LOWORD(wParam)));
            return 0;
        case WM_SETMESSAGESTRING:
            if (wParam)
                SetMessageText(static_cast<UINT>(wParam));
            else
                SetMessageText(reinterpret_cast<LPCSTR>(lParam));
            return 0;
        case WM_SIZE:
            RecalcLayout();
            return DefWindowProc(message, wParam, lParam);
        case WM_NOTIFY:
            // Notifications the tip handler leaves open still go through the normal handling in
            // CWnd.
            if (OnToolTipNotify(reinterpret_cast<NMHDR*>(lParam))) return 0;
            return CWnd::WindowProc(message, wParam, lParam);
        case WM_ACTIVATE:
            // A form keeps the control that had the focus while the frame is inactive.
            if (LOWORD(wParam) == WA_INACTIVE)
                if (auto* form = dynamic_cast<CFormView*>(m_pViewActive)) form->SaveFocusControl();
            return DefWindowProc(message, wParam, lParam);
        case WM_SETFOCUS:
            // The focus passes on to the active view.
            if (m_pViewActive && m_pViewActive->m_hWnd && ::IsWindowVisible(m_pViewActive->m_hWnd)) {
                ::SetFocus(m_pViewActive->m_hWnd);
                return 0;
            }
            return DefWindowProc(message, wParam, lParam);
        case WM_CLOSE:
            OnClose();
            return 0;
        case WM_HELP: {
            // Help asked for in a message box carries the box's context; other help asks for the
            // frame's, unless F1 is one of the frame's accelerators: then the key has already
            // given its command, and the system's WM_HELP that follows the key asks nothing more.
            auto* info = reinterpret_cast<LPHELPINFO>(lParam);
            if (CWinApp* app = AfxGetApp()) {
                if (info && info->dwContextId)
                    app->WinHelp(info->dwContextId, HELP_CONTEXT);
                else if (!acceleratesF1())
                    OnCmdMsg(ID_HELP, CN_COMMAND, nullptr);
            }
            return TRUE;
        }
        default:
            return CWnd::WindowProc(message, wParam, lParam);
    }
}
