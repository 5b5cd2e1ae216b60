// The remote panel's frame.
#include "mainfrm.h"

#include "resource.h"
#include "rpaboutdlg.h"
#include "rpaccess.h"
#include "rpdoc.h"
#include "rpview.h"

// Builds the panel's frame and routes what reaches it: commands through its own table first,
// messages through WindowProc, status-bar prompts through GetMessageString. Help mode is a state
// shared by several methods. OnContextHelp sets m_bHelpMode and captures the mouse, WindowProc
// turns the next left click into a help topic, and EndHelpMode undoes both, also for Escape, a
// right click or a cancelled mode. A change of the printer devices is passed on to the view as a
// posted message.
IMPLEMENT_DYNCREATE(CMainFrame)

namespace {

// The Windows printer list may have changed: the view looks at it again.
constexpr UINT kPrintersChanged = WM_USER + 13;
// Equals the number of real buttons in OnCreate's list: seven entries less two separators. A new
// button needs a new picture and a new count here.
constexpr int kToolBarPictures = 5;

}  // namespace

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTA& cs) {
    // A fixed size: no sizing border and no maximize box.
    cs.style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    return CFrameWnd::PreCreateWindow(cs);
}

// Returning -1 makes the creation of the window fail, so the frame never appears without its tool
// bar or status bar.
int CMainFrame::OnCreate(LPCREATESTRUCTA lpCreateStruct) {
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
    static const UINT buttons[] = {ID_RP_READ,           ID_RP_WRITE,  ID_RP_DEFAULTS, ID_SEPARATOR,
                                   ID_RP_CHANGE_PRINTER, ID_SEPARATOR, ID_CONTEXT_HELP};
    if (!m_wndToolBar.Create(this) || !m_wndToolBar.LoadBitmap(IDR_MAINFRAME, kToolBarPictures) ||
        !m_wndToolBar.SetButtons(buttons, static_cast<int>(sizeof buttons / sizeof buttons[0])))
        return -1;
    static const UINT indicators[] = {ID_SEPARATOR};
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 1)) return -1;
    // The window keeps its size: its system menu cannot size or maximize it.
    if (HMENU system = ::GetSystemMenu(m_hWnd, FALSE)) {
        ::DeleteMenu(system, SC_SIZE, MF_BYCOMMAND);
        ::DeleteMenu(system, SC_MAXIMIZE, MF_BYCOMMAND);
    }
    return 0;
}

std::string CMainFrame::GetMessageString(UINT nID) {
    // Number 0 and the idle message are not looked up here; they leave the prompt empty so that
    // the document's state text takes their place.
    std::string prompt = nID == 0 || nID == m_nIdleMessage ? std::string() : CFrameWnd::GetMessageString(nID);
    if (prompt.empty()) {
        auto* doc = dynamic_cast<CRPDoc*>(GetActiveDocument());
        // Without a document or a state text the base class's string is returned uncut, as this
        // path does not go through RPStatusBarForm.
        if (!doc || doc->stateText.empty()) return CFrameWnd::GetMessageString(nID);
        prompt = doc->stateText;
    }
    return RPStatusBarForm(prompt);
}

void CMainFrame::OnContextHelp(UINT) {
    // The capture brings the next click to this window even when it falls on a control of the
    // form, which would otherwise react to it.
    m_bHelpMode = true;
    ::SetCapture(m_hWnd);
    ::SetCursor(::LoadCursorA(nullptr, IDC_HELP));
}

void CMainFrame::OnUpdateHelp(CCmdUI* pCmdUI) {
    CWinApp* app = AfxGetApp();
    // The path is empty when CRPApp::ReadHelpFile found no help file; the command is then
    // disabled.
    pCmdUI->Enable(app && !app->m_strHelpFilePath.empty());
}

void CMainFrame::EndHelpMode() {
    m_bHelpMode = false;
    // The capture may already have passed to another window, which must keep it.
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg) {
    if (m_bHelpMode && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        EndHelpMode();
        return TRUE;
    }
    return CFrameWnd::PreTranslateMessage(pMsg);
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_bHelpMode) {
        switch (message) {
            case WM_SETCURSOR:
                ::SetCursor(::LoadCursorA(nullptr, IDC_HELP));
                return TRUE;
            case WM_LBUTTONDOWN: {
                // The mode ends before the help is opened, so one request answers one click.
                EndHelpMode();
                // With the mouse captured the click can lie left of or above the client area. The
                // casts keep the sign: a low word of 0xFFF6 becomes -10, not 65526.
                POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
                ::ClientToScreen(m_hWnd, &at);
                auto* view = dynamic_cast<CRPView*>(GetActiveView());
                DWORD topic = view ? view->HelpTopicAt(::WindowFromPoint(at), at) : 0;
                // Outside the view the topic is the main window's own, which has no help.
                if (CWinApp* app = AfxGetApp())
                    app->WinHelp(topic ? topic : CWinApp::kHelpResourceBase + IDR_MAINFRAME, HELP_CONTEXT);
                return 0;
            }
            case WM_RBUTTONDOWN:
            // Windows sends this to cancel modes such as a mouse capture; the help request is
            // dropped without opening a topic.
            case WM_CANCELMODE:
                EndHelpMode();
                return 0;
            default:
                break;
        }
    }
    if (message == WM_WININICHANGE) {
        auto section = reinterpret_cast<LPCSTR>(lParam);
        // lParam names the changed section and may be null, so it is tested before the comparison,
        // which ignores case.
        if (section && lstrcmpiA(section, "devices") == 0) {
            // Posted, not sent, so the sender of the notice does not wait while the view looks at
            // the printers.
            if (CView* view = GetActiveView()) view->PostMessage(kPrintersChanged);
        }
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

// Posting lets the command finish first and then closes the window by the same message as its
// close box.
void CMainFrame::OnExit(UINT) { PostMessage(WM_CLOSE); }

void CMainFrame::OnAbout(UINT) {
    CRPAboutDlg dialog(this);
    dialog.DoModal();
}

BOOL CMainFrame::OnFrameCmdMsg(UINT nID, int nCode, void* pExtra) {
    static const AFX_COMMAND_ENTRY<CMainFrame> table[] = {
        {ID_RP_EXIT, ID_RP_EXIT, &CMainFrame::OnExit, nullptr},
        {ID_APP_ABOUT, ID_APP_ABOUT, &CMainFrame::OnAbout, nullptr},
        {ID_CONTEXT_HELP, ID_CONTEXT_HELP, &CMainFrame::OnContextHelp, &CMainFrame::OnUpdateHelp},
    };
    // A command missing from the table falls through to the base class.
    if (AfxDispatchCommand(this, table, nID, nCode, pExtra)) return TRUE;
    return CFrameWnd::OnFrameCmdMsg(nID, nCode, pExtra);
}
