// Command states on menu items; tool bars and status bars derive their own.
#include <afx/cmdui.h>

// Applies a command's state to a menu item by position. DoUpdate asks the target to set it through
// these methods, and Enable records that a handler decided.
void CCmdUI::Enable(BOOL bOn) {
    m_bEnableChanged = TRUE;
    if (m_hMenu) ::EnableMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : MF_GRAYED));
}

void CCmdUI::SetCheck(int nCheck) {
    if (m_hMenu) ::CheckMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
}

void CCmdUI::SetText(LPCSTR lpszText) {
    if (!m_hMenu || !lpszText) return;
    // ModifyMenuA replaces the item's flags, so the grayed and checked state is carried over.
    UINT state = ::GetMenuState(m_hMenu, m_nIndex, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
    ::ModifyMenuA(m_hMenu, m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, lpszText);
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHandler) {
    if (!pTarget) return FALSE;
    m_bEnableChanged = FALSE;
    BOOL handled = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this);
    // Without a decision, the item is enabled only if a probe finds a command handler.
    if (bDisableIfNoHandler && !m_bEnableChanged) Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, AFX_CMD_PROBE));
    return handled;
}
