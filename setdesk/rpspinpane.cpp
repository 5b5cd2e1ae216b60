// The spin pane of 印刷部数.
#include "rpspinpane.h"

#include <afxwin.h>
#include <commctrl.h>

#include <string>

#include "paneres.h"
#include "rpitem.h"

namespace {

constexpr int kLowest = 1;
constexpr int kHighest = 99;

}  // namespace

CRPSpinPane::CRPSpinPane(CRPItem& item) : CRPDialogPane(item, IDD_PANE_SPIN) {}

HWND CRPSpinPane::Edit() const { return GetDlgItem(m_hWnd, IDC_PANE_NUMBER); }

void CRPSpinPane::OnInit() {
    SendDlgItemMessageA(m_hWnd, IDC_PANE_SPIN, UDM_SETBUDDY, reinterpret_cast<WPARAM>(Edit()), 0);
    SendDlgItemMessageA(m_hWnd, IDC_PANE_SPIN, UDM_SETRANGE, 0, MAKELPARAM(kHighest, kLowest));
    SendDlgItemMessageA(m_hWnd, IDC_PANE_SPIN, UDM_SETBASE, 10, 0);
    UpdateControl();
}

void CRPSpinPane::ShowNumber(int number) {
    HWND edit = Edit();
    std::string text = std::to_string(number);
    m_writing = true;
    SetWindowTextA(edit, text.c_str());
    m_writing = false;
    SendMessageA(edit, EM_SETSEL, text.size(), static_cast<LPARAM>(text.size()));
    SendDlgItemMessageA(m_hWnd, IDC_PANE_SPIN, UDM_SETPOS, 0, MAKELPARAM(number, 0));
}

void CRPSpinPane::UpdateControl() {
    auto* choices = dynamic_cast<CRPChoiceItem*>(&m_item);
    int position = choices ? choices->GetSelected() : m_item.GetPosition();
    m_number = position < 0 ? kLowest : position + 1;
    ShowNumber(m_number);
}

void CRPSpinPane::Choose(int number) {
    m_number = number;
    m_item.SelectChoice(number - 1);
    NotifyView();
}

bool CRPSpinPane::OnCommand(int id, int code, HWND) {
    if (id != IDC_PANE_NUMBER || code != EN_CHANGE) return false;
    if (!m_writing) OnTyped();
    return true;
}

void CRPSpinPane::OnTyped() {
    HWND edit = Edit();
    char buffer[64] = {};
    GetWindowTextA(edit, buffer, sizeof buffer);
    std::string typed = buffer;
    std::string digits;
    for (char c : typed)
        if (c >= '0' && c <= '9') digits += c;
    if (digits != typed) {
        // Only digits are kept; what else was typed goes with a beep.
        MessageBeep(0);
        m_writing = true;
        SetWindowTextA(edit, digits.c_str());
        m_writing = false;
        SendMessageA(edit, EM_SETSEL, digits.size(), static_cast<LPARAM>(digits.size()));
    }
    if (digits.empty()) return;  // nothing to take yet
    int number = digits.size() > 3 ? kHighest + 1 : std::stoi(digits);
    if (number < kLowest || number > kHighest) {
        AfxMessageBox(IDS_COPIES_RANGE, MB_OK | MB_ICONQUESTION);
        ShowNumber(m_number);
        return;
    }
    SendMessageA(edit, EM_SETSEL, digits.size(), static_cast<LPARAM>(digits.size()));
    if (number != m_number) Choose(number);
}

bool CRPSpinPane::OnMessage(UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
    if (message != WM_NOTIFY) return false;
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->idFrom != IDC_PANE_SPIN || header->code != UDN_DELTAPOS) return false;
    auto* change = reinterpret_cast<NMUPDOWN*>(lParam);
    // The arrows move by one and wrap: below 1 comes 99, above 99 comes 1.
    int number = m_number + (change->iDelta > 0 ? 1 : change->iDelta < 0 ? -1 : 0);
    if (number < kLowest) number = kHighest;
    if (number > kHighest) number = kLowest;
    ShowNumber(number);
    if (number != m_number) Choose(number);
    *result = TRUE;  // the up-down control keeps its own position out of it
    return true;
}

bool CRPSpinPane::Focus() {
    HWND edit = Edit();
    if (!edit) return false;
    SetFocus(edit);
    return true;
}
