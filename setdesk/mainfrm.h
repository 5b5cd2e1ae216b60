// The remote panel's frame: a small window of fixed size around the form, with the status bar.
#pragma once
#include <afxwin.h>
#include <afxext.h>

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)

protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    int OnCreate(LPCREATESTRUCTA lpCreateStruct) override;
    BOOL OnFrameCmdMsg(UINT nID, int nCode, void* pExtra) override;

private:
    void OnExit(UINT nID);
    void OnAbout(UINT nID);
    CStatusBar m_wndStatusBar;
};
