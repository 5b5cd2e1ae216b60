// What the detail dialogs share, and the choice of a dialog for a group setting.
#include "rpdetaildlg.h"

#include <commctrl.h>

#include "rpdetail_resource.h"
#include "rpduplexdlg.h"
#include "rpemulationdlg.h"
#include "rpenvironmentdlg.h"
#include "rpfontdlg.h"
#include "rpotherdlg.h"
#include "rppaperdlg.h"
#include "rpqualitydlg.h"

namespace {

// The help topic of a dialog's control: the dialog number in the high word, the control's in the
// low word, with the top bit that marks a control topic.
DWORD helpTopic(UINT dialogId, int controlId) {
    // For example, dialog 1100 (0x044C) and control 1001 (0x03E9) give 0x844C03E9. The mask
    // matters because controlId is signed: a negative id would otherwise spread its sign bits over
    // the dialog number.
    return 0x80000000u | (static_cast<DWORD>(dialogId) << 16) | static_cast<DWORD>(controlId & 0xFFFF);
}

// A number longer than this is out of every range the dialogs take.
constexpr size_t kLongestNumber = 5;

}  // namespace

INT_PTR RPShowDetailDialog(UINT dialogId, CRPModel& model, CWnd* parent) {
    // Checked before a dialog is built, because Record() dereferences Working() without a check.
    // RPRunDetailDialog() compares the result with IDOK, so -1 and IDCANCEL both come out there as
    // nothing applied.
    if (!model.Working()) return -1;
    switch (dialogId) {
        case IDD_PAPER_DETAIL:
            return CRPPaperDlg(model, parent).DoModal();
        case IDD_FONT_DETAIL:
            return CRPFontDlg(model, parent).DoModal();
        case IDD_QUALITY_DETAIL:
            return CRPQualityDlg(model, parent).DoModal();
        case IDD_EMULATION_DETAIL:
            return CRPEmulationDlg(model, parent).DoModal();
        case IDD_ENVIRONMENT_DETAIL:
            return CRPEnvironmentDlg(model, parent).DoModal();
        case IDD_OTHER_DETAIL:
            return CRPOtherDlg(model, parent).DoModal();
        case IDD_DUPLEX_DETAIL:
            return CRPDuplexDlg(model, parent).DoModal();
        default:
            return -1;
    }
}

CRPDetailDlg::CRPDetailDlg(UINT nIDTemplate, CRPModel& model, CWnd* pParent)
    : CDialog(nIDTemplate, pParent), m_model(model) {}

// The order counts: the base class runs first, the help pairs are built from the child windows,
// and Load() comes last with m_bSettingText raised, so that a derived dialog can tell its own
// filling from the user's typing.
BOOL CRPDetailDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_helpIds.clear();
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        int id = ::GetDlgCtrlID(child);
        // Static controls commonly carry 0xFFFF, which is -1 in 16 bits, so the id cannot tell one
        // from another. OK and Cancel are left out of the table too.
        if (id <= 0 || id == IDOK || id == IDCANCEL || id == 0xFFFF) continue;
        m_helpIds.push_back(static_cast<DWORD>(id));
        m_helpIds.push_back(helpTopic(m_nIDTemplate, id));
    }
    // WinHelp reads the pairs up to a zero control id; without this end mark it would run past the
    // vector.
    m_helpIds.push_back(0);
    m_helpIds.push_back(0);
    m_bSettingText = true;
    Load();
    m_bSettingText = false;
    return TRUE;
}

void CRPDetailDlg::OpenHelp(HWND control, UINT command) {
    CWinApp* app = AfxGetApp();
    // Without a help file nothing is opened, but OnDialogMessage() still reports the message as
    // handled.
    if (!app || app->m_strHelpFilePath.empty()) return;
    ::WinHelpA(control, app->m_strHelpFilePath.c_str(), command,
               reinterpret_cast<ULONG_PTR>(m_helpIds.data()));
}

BOOL CRPDetailDlg::OnDialogMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    switch (message) {
        case WM_HELP:
            if (auto* info = reinterpret_cast<const HELPINFO*>(lParam))
                OpenHelp(static_cast<HWND>(info->hItemHandle), HELP_WM_HELP);
            *pResult = TRUE;
            return TRUE;
        case WM_CONTEXTMENU:
            OpenHelp(reinterpret_cast<HWND>(wParam), HELP_CONTEXTMENU);
            *pResult = 0;
            return TRUE;
        case WM_HSCROLL:
            // A track bar sends its own handle in lParam. It is null for a window's standard
            // scroll bar, which leaves no control to hand to OnTrack().
            if (lParam) OnTrack(reinterpret_cast<HWND>(lParam));
            *pResult = 0;
            return TRUE;
        default:
            return CDialog::OnDialogMessage(message, wParam, lParam, pResult);
    }
}

BOOL CRPDetailDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    // lParam is the control's window for a notification and 0 for menu and accelerator commands,
    // which go straight to CDialog. What OnControl() does not handle goes there as well.
    if (lParam != 0 && OnControl(LOWORD(wParam), HIWORD(wParam))) return TRUE;
    return CDialog::OnCommand(wParam, lParam);
}

bool CRPDetailDlg::IsChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED; }

void CRPDetailDlg::Check(int id, bool on) { ::CheckDlgButton(m_hWnd, id, on ? BST_CHECKED : BST_UNCHECKED); }

void CRPDetailDlg::CheckRadio(int first, int last, int id) { ::CheckRadioButton(m_hWnd, first, last, id); }

// The order of the list decides when more than one button is checked.
int CRPDetailDlg::CheckedOf(std::initializer_list<int> ids) const {
    for (int id : ids)
        if (IsChecked(id)) return id;
    return 0;
}

void CRPDetailDlg::Enable(int id, bool on) {
    if (HWND item = Item(id)) ::EnableWindow(item, on ? TRUE : FALSE);
}

void CRPDetailDlg::Show(int id, bool on) {
    if (HWND item = Item(id)) ::ShowWindow(item, on ? SW_SHOW : SW_HIDE);
}

void CRPDetailDlg::ShowIcon(int id, UINT iconId) {
    HICON icon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(iconId));
    if (HWND item = Item(id)) ::SendMessageA(item, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
}

void CRPDetailDlg::SetNumber(int id, int value) {
    // The old value is put back rather than false: during Load() the flag is already true, and
    // clearing it after the first number would let later changes pass for the user's.
    bool was = m_bSettingText;
    m_bSettingText = true;
    ::SetDlgItemTextA(m_hWnd, id, std::to_string(value).c_str());
    m_bSettingText = was;
}

int CRPDetailDlg::NumberOf(int id) const {
    char text[32] = {};
    ::GetDlgItemTextA(m_hWnd, id, text, sizeof text);
    std::string digits(text);
    // A sign or a blank is not a digit here, so "-5" and " 12" both give -1.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    // Leading zeros do not count towards the length: "0000012" gives 12, "000" gives 0 and
    // "123456" gives 999999. At most five digits reach std::stoi, so it cannot overflow.
    size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return 0;
    // A number this long is above every range; it is kept big rather than cut.
    if (digits.size() - first > kLongestNumber) return 999999;
    return std::stoi(digits.substr(first));
}

int CRPDetailDlg::TakeDigits(int id) {
    HWND edit = Item(id);
    if (!edit) return -1;
    int length = ::GetWindowTextLengthA(edit);
    // The extra byte is for the terminating zero that GetWindowTextA writes. The resize then cuts
    // the string to the characters really copied, since the reported length may be larger than the
    // text.
    std::string text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    text.resize(static_cast<size_t>(::GetWindowTextA(edit, text.data(), length + 1)));
    std::string digits;
    bool removed = false;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= '0' && c <= '9') {
            digits += text[i];
            continue;
        }
        removed = true;
        // Both bytes of a double-byte character go.
        if (::IsDBCSLeadByte(c) && i + 1 < text.size()) ++i;
    }
    // The edit is rewritten only when something was removed, so typing a digit leaves the caret
    // alone. "1a2" becomes "12", and as new text sends the caret to the start, it is moved behind
    // the last digit.
    if (removed) {
        bool was = m_bSettingText;
        m_bSettingText = true;
        ::SetWindowTextA(edit, digits.c_str());
        m_bSettingText = was;
        int end = static_cast<int>(digits.size());
        ::SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(end), static_cast<LPARAM>(end));
        ::MessageBeep(MB_OK);
    }
    return NumberOf(id);
}

// The edit is selected and focused after the message box has closed, so the user can type over the
// refused number at once.
void CRPDetailDlg::RefuseNumber(int id, UINT text) {
    AfxMessageBox(text, MB_OK | MB_ICONQUESTION);
    if (HWND edit = Item(id)) {
        ::SendMessageA(edit, EM_SETSEL, 0, -1);
        ::SetFocus(edit);
    }
}
