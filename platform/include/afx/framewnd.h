// Frame windows: the program's main window around its view, with menu, accelerators, tool bar
// and status bar. The frame routes commands (active view, its document, the frame, the program)
// and keeps the menu and bars' command states up to date.
#pragma once
#include <string>
#include <vector>

#include "wnd.h"

class CView;
class CDocument;
class CControlBar;
class CStatusBar;
struct CRuntimeClass;

struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
};

// Frame styles: the document's title joins the frame's, before it (FWS_PREFIXTITLE) or after it.
#define FWS_ADDTOTITLE 0x00008000L
#define FWS_PREFIXTITLE 0x00004000L

// The status bar's message pane while nothing else is said (string "Ready" of the program).
#define AFX_IDS_IDLEMESSAGE 0xE001
// The program's title string.
#define AFX_IDS_APP_TITLE 0xE000
#define AFX_IDW_PANE_FIRST 0xE900
// Sets the status bar's message pane: wParam a string number, or 0 with lParam the text.
#define WM_SETMESSAGESTRING 0x0362

class CFrameWnd : public CWnd {
public:
    // Creates the frame: title from the first part of string nIDResource, menu, accelerators and
    // icon of that number; the view of the context inside it. On FALSE the frame object is gone.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    CView* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* pView) { m_pViewActive = pView; }
    CDocument* GetActiveDocument() const;

    // Builds the frame's views (OnInitialUpdate) and, when bMakeVisible, shows it.
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    // Shows the frame: nCmdShow -1 takes the program's show command for its main window.
    virtual void ActivateFrame(int nCmdShow = -1);
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    // Places the control bars and gives the rest of the client area to the view.
    virtual void RecalcLayout();
    void AddControlBar(CControlBar* pBar);
    // The height the control bars take together.
    int ControlBarHeight() const;
    // The message pane of the status bar; nID 0 takes the idle message.
    void SetMessageText(LPCSTR lpszText);
    void SetMessageText(UINT nID);
    // What the status bar says for command nID: its string up to the line break (nID 0: the idle
    // message). Tool tips show the string's part after the line break.
    virtual std::string GetMessageString(UINT nID);
    // The menu's and bars' command states, brought up to date when the program is idle.
    virtual void OnIdleUpdateCmdUI();

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    std::string m_strTitle;
    UINT m_nIDHelp = 0;

protected:
    // The window's styles and place before it is created.
    virtual BOOL PreCreateWindow(CREATESTRUCTA& cs);
    // Commands of the frame itself, asked after the active view and its document.
    virtual BOOL OnFrameCmdMsg(UINT nID, int nCode, void* pExtra);
    virtual int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    virtual BOOL OnCreateClient(LPCREATESTRUCTA lpcs, CCreateContext* pContext);
    virtual void OnClose();
    void OnInitMenuPopup(HMENU hMenu);
    // The tips and fly-by texts of the tool bar's buttons; true when the notice was answered.
    bool OnToolTipNotify(NMHDR* header);
    void PostNcDestroy() override;
    // Whether the frame's accelerators give F1 (with any modifiers) a command.
    bool acceleratesF1() const;

    CView* m_pViewActive = nullptr;
    HACCEL m_hAccelTable = nullptr;
    DWORD m_dwFrameStyle = 0;
    std::vector<CControlBar*> m_bars;
    CStatusBar* m_pStatusBar = nullptr;
    CCreateContext* m_pCreating = nullptr;
    UINT m_nIdleMessage = AFX_IDS_IDLEMESSAGE;
};
