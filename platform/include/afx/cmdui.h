// The state of one command as a menu item, a tool bar button or a status bar pane shows it. The
// framework fills one per command and asks the route for the state (CN_UPDATE_COMMAND_UI).
#pragma once
#include "cmdtarget.h"

class CCmdUI {
public:
    UINT m_nID = 0;
    UINT m_nIndex = 0;        // position in the menu, or index of the button or pane
    HMENU m_hMenu = nullptr;  // the menu when the command is a menu item
    BOOL m_bEnableChanged = FALSE;

    virtual ~CCmdUI() = default;
    virtual void Enable(BOOL bOn = TRUE);
    // 0 unchecked, 1 checked, 2 indeterminate (shown as checked on menus).
    virtual void SetCheck(int nCheck = 1);
    virtual void SetText(LPCSTR lpszText);

    // Asks the target for the state. Without an update handler the command is disabled when
    // bDisableIfNoHandler is set and no target of the route handles the command itself.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHandler);
};
