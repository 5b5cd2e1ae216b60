// The remote panel's frame: a small window of fixed size around the form, with the tool bar and
// the status bar.
#pragma once
#include <afxwin.h>
#include <afxext.h>

#include <string>

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)

public:
    // The idle message and an empty prompt show the state text's status-bar form; other prompts
    // are cut the same way.
    std::string GetMessageString(UINT nID) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // In help mode Escape ends it, wherever the focus is.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    int OnCreate(LPCREATESTRUCTA lpCreateStruct) override;
    BOOL OnFrameCmdMsg(UINT nID, int nCode, void* pExtra) override;

private:
    void OnExit(UINT nID);
    void OnAbout(UINT nID);
    // Shift+F1 and the tool bar's help button: the next click asks for the help of what it hits.
    void OnContextHelp(UINT nID);
    void OnUpdateHelp(CCmdUI* pCmdUI);
    void EndHelpMode();
    bool m_bHelpMode = false;
    CToolBar m_wndToolBar;
    CStatusBar m_wndStatusBar;
};
