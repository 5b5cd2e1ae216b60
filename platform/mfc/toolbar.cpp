// The tool bar of a frame: buttons for commands, enabled and checked as their commands are.
#include <afxext.h>

namespace {

class CToolCmdUI : public CCmdUI {
public:
    HWND m_hToolBar = nullptr;
    void Enable(BOOL bOn) override {
        m_bEnableChanged = TRUE;
        ::SendMessageA(m_hToolBar, TB_ENABLEBUTTON, m_nID, MAKELPARAM(bOn ? TRUE : FALSE, 0));
    }
    void SetCheck(int nCheck) override {
        ::SendMessageA(m_hToolBar, TB_CHECKBUTTON, m_nID, MAKELPARAM(nCheck ? TRUE : FALSE, 0));
    }
    void SetText(LPCSTR) override {}
};

}  // namespace

BOOL CToolBar::Create(CWnd* pParentWnd, UINT nID) {
    // The bar's window class is the common controls'; the framework registers it itself.
    ::InitCommonControls();
    RECT none{0, 0, 0, 0};
    if (!pParentWnd || !CreateEx(0, TOOLBARCLASSNAMEA, nullptr,
                                 WS_CHILD | WS_VISIBLE | CCS_TOP | TBSTYLE_TOOLTIPS, none, pParentWnd, nID))
        return FALSE;
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    if (auto* frame = dynamic_cast<CFrameWnd*>(pParentWnd)) frame->AddControlBar(this);
    return TRUE;
}

BOOL CToolBar::LoadBitmap(UINT nIDBitmap, int nImages) {
    TBADDBITMAP bitmap{AfxGetResourceHandle(), nIDBitmap};
    return SendMessage(TB_ADDBITMAP, static_cast<WPARAM>(nImages), reinterpret_cast<LPARAM>(&bitmap)) != -1;
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount) {
    if (!m_hWnd || !lpIDArray || nIDCount < 0) return FALSE;
    std::vector<TBBUTTON> buttons(static_cast<size_t>(nIDCount));
    int image = 0;
    for (int i = 0; i < nIDCount; ++i) {
        TBBUTTON& b = buttons[static_cast<size_t>(i)];
        b.idCommand = static_cast<int>(lpIDArray[i]);
        b.fsState = TBSTATE_ENABLED;
        if (lpIDArray[i] == ID_SEPARATOR) {
            b.fsStyle = TBSTYLE_SEP;
        } else {
            b.fsStyle = TBSTYLE_BUTTON;
            b.iBitmap = image++;
        }
    }
    if (!SendMessage(TB_ADDBUTTONSA, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()))) return FALSE;
    m_ids.assign(lpIDArray, lpIDArray + nIDCount);
    SendMessage(TB_AUTOSIZE);
    return TRUE;
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHandler) {
    for (size_t i = 0; i < m_ids.size(); ++i) {
        if (m_ids[i] == ID_SEPARATOR) continue;
        CToolCmdUI ui;
        ui.m_hToolBar = m_hWnd;
        ui.m_nID = m_ids[i];
        ui.m_nIndex = static_cast<UINT>(i);
        ui.DoUpdate(pTarget, bDisableIfNoHandler);
    }
}
