// The button pane of a group setting.
#include "rpbuttonpane.h"

#include "paneres.h"
#include "rpitem.h"

// Shows a group setting as a single button and reports its click to the view; the button's text
// comes from the group and its enabled state follows the item.
CRPButtonPane::CRPButtonPane(CRPItem& item) : CRPDialogPane(item, IDD_PANE_BUTTON) {}

void CRPButtonPane::OnInit() {
    if (auto* group = dynamic_cast<CRPGroupItem*>(&m_item))
        SetDlgItemTextA(m_hWnd, IDC_PANE_BUTTON, group->GetButtonText().c_str());
    UpdateControl();
}

void CRPButtonPane::UpdateControl() {
    if (HWND button = GetDlgItem(m_hWnd, IDC_PANE_BUTTON))
        EnableWindow(button, m_item.IsEnabled() ? TRUE : FALSE);
}

// False leaves other controls and notifications unhandled here.
bool CRPButtonPane::OnCommand(int id, int code, HWND) {
    if (id != IDC_PANE_BUTTON || code != BN_CLICKED) return false;
    NotifyView();
    return true;
}

bool CRPButtonPane::Focus() {
    HWND button = GetDlgItem(m_hWnd, IDC_PANE_BUTTON);
    // A disabled button cannot take the focus, so the caller learns that nothing was focused.
    if (!button || !IsWindowEnabled(button)) return false;
    SetFocus(button);
    return true;
}
