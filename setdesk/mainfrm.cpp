// The remote panel's frame.
#include "mainfrm.h"

#include "resource.h"
#include "rpaboutdlg.h"

IMPLEMENT_DYNCREATE(CMainFrame)

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTA& cs) {
    // A fixed size: no sizing border and no maximize box.
    cs.style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    return CFrameWnd::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(LPCREATESTRUCTA lpCreateStruct) {
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
    static const UINT indicators[] = {ID_SEPARATOR};
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 1)) return -1;
    return 0;
}

void CMainFrame::OnExit(UINT) { PostMessage(WM_CLOSE); }

void CMainFrame::OnAbout(UINT) {
    CRPAboutDlg dialog(this);
    dialog.DoModal();
}

BOOL CMainFrame::OnFrameCmdMsg(UINT nID, int nCode, void* pExtra) {
    static const AFX_COMMAND_ENTRY<CMainFrame> table[] = {
        {ID_RP_EXIT, ID_RP_EXIT, &CMainFrame::OnExit, nullptr},
        {ID_APP_ABOUT, ID_APP_ABOUT, &CMainFrame::OnAbout, nullptr},
    };
    if (AfxDispatchCommand(this, table, nID, nCode, pExtra)) return TRUE;
    return CFrameWnd::OnFrameCmdMsg(nID, nCode, pExtra);
}
