// The status bar of a frame: the message pane and indicator panes whose texts show while their
// commands are enabled.
#include <afxext.h>

namespace {

class CStatusCmdUI : public CCmdUI {
public:
    CStatusBar* m_pBar = nullptr;
    void Enable(BOOL bOn) override {
        m_bEnableChanged = TRUE;
        m_pBar->SetPaneText(static_cast<int>(m_nIndex), bOn ? AfxLoadString(m_nID).c_str() : "");
    }
    void SetCheck(int) override {}
    void SetText(LPCSTR lpszText) override { m_pBar->SetPaneText(static_cast<int>(m_nIndex), lpszText); }
};

// The width of an indicator pane: its text at the bar's font, with a margin.
int paneWidth(HWND bar, const std::string& text) {
    int width = 8 * static_cast<int>(text.size());
    if (HDC dc = ::GetDC(bar)) {
        HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageA(bar, WM_GETFONT, 0, 0)));
        SIZE size{};
        if (::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size)) width = size.cx;
        if (old) ::SelectObject(dc, old);
        ::ReleaseDC(bar, dc);
    }
    return width + 12;
}

}  // namespace

BOOL CStatusBar::Create(CWnd* pParentWnd, UINT nID) {
    // The bar's window class is the common controls'; the framework registers it itself.
    ::InitCommonControls();
    RECT none{0, 0, 0, 0};
    if (!pParentWnd ||
        !CreateEx(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | CCS_BOTTOM, none, pParentWnd, nID))
        return FALSE;
    if (auto* frame = dynamic_cast<CFrameWnd*>(pParentWnd)) frame->AddControlBar(this);
    return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
    if (!m_hWnd || !lpIDArray || nIDCount <= 0 || nIDCount > 255) return FALSE;
    m_ids.assign(lpIDArray, lpIDArray + nIDCount);
    m_texts.assign(m_ids.size(), std::string());
    for (size_t i = 0; i < m_ids.size(); ++i)
        if (m_ids[i] != ID_SEPARATOR) m_texts[i] = AfxLoadString(m_ids[i]);
    LayoutPanes();
    for (size_t i = 0; i < m_ids.size(); ++i)
        SendMessage(SB_SETTEXTA, i, reinterpret_cast<LPARAM>(m_texts[i].c_str()));
    return TRUE;
}

void CStatusBar::LayoutPanes() {
    if (m_ids.empty()) return;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    std::vector<int> edges(m_ids.size());
    int right = client.right;
    // Panes are placed from the right; the first one takes what is left.
    for (size_t i = m_ids.size(); i-- > 1;) {
        edges[i] = right;
        right -= paneWidth(m_hWnd, AfxLoadString(m_ids[i]));
    }
    edges[0] = m_ids.size() == 1 ? -1 : right;
    SendMessage(SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCSTR lpszNewText) {
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_texts.size()) return FALSE;
    m_texts[static_cast<size_t>(nIndex)] = lpszNewText ? lpszNewText : "";
    return SendMessage(SB_SETTEXTA, static_cast<WPARAM>(nIndex),
                       reinterpret_cast<LPARAM>(m_texts[static_cast<size_t>(nIndex)].c_str())) != 0;
}

std::string CStatusBar::GetPaneText(int nIndex) const {
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_texts.size()) return {};
    return m_texts[static_cast<size_t>(nIndex)];
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHandler) {
    (void)bDisableIfNoHandler;
    for (size_t i = 1; i < m_ids.size(); ++i) {
        if (m_ids[i] == ID_SEPARATOR) continue;
        CStatusCmdUI ui;
        ui.m_pBar = this;
        ui.m_nID = m_ids[i];
        ui.m_nIndex = static_cast<UINT>(i);
        // An indicator without a handler keeps its text.
        ui.DoUpdate(pTarget, FALSE);
    }
}
