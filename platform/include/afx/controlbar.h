// Control bars of a frame: the tool bar at the top and the status bar at the bottom. The frame
// places them and asks them to bring their command states up to date when the program is idle.
#pragma once
#include <string>
#include <vector>

#include "wnd.h"

class CControlBar : public CWnd {
public:
    // TRUE for a bar at the top of the frame, FALSE at the bottom.
    virtual bool AtTop() const = 0;
    // Brings the commands' states up to date from the target's route.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHandler) = 0;
    // The bar's height for a frame client width.
    int Height() const;
};

class CToolBar : public CControlBar {
public:
    BOOL Create(CWnd* pParentWnd, UINT nID = 0xE800);
    // The button pictures: bitmap nIDBitmap of the program, nImages pictures of 16 by 15.
    BOOL LoadBitmap(UINT nIDBitmap, int nImages);
    // The buttons in order; 0 is a separator, the others take the pictures in order.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
    bool AtTop() const override { return true; }
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHandler) override;

private:
    std::vector<UINT> m_ids;
};

#define ID_SEPARATOR 0

class CStatusBar : public CControlBar {
public:
    BOOL Create(CWnd* pParentWnd, UINT nID = 0xE801);
    // The panes: ID_SEPARATOR for the message pane (which stretches), else the string whose text
    // the pane shows while its command is enabled.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
    BOOL SetPaneText(int nIndex, LPCSTR lpszNewText);
    std::string GetPaneText(int nIndex) const;
    bool AtTop() const override { return false; }
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHandler) override;

private:
    void LayoutPanes();
    std::vector<UINT> m_ids;
    std::vector<std::string> m_texts;
};
