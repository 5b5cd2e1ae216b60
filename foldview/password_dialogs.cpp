// The password dialogs.
#include "password_dialogs.h"

#include <inkw/password.h>

#include <initializer_list>

#include "admin_password.h"
#include "frame_state.h"
#include "resource.h"

namespace foldview {
namespace {

std::string editText(HWND dialog, int id) {
    char text[kPasswordRoom] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    std::string value(text);
    inkw::password::wipe(text, sizeof text);
    return value;
}

void setInstruction(HWND dialog, int id, UINT text) { SetDlgItemTextA(dialog, id, loadText(text).c_str()); }

void emptyEdits(HWND dialog, std::initializer_list<int> ids) {
    for (int id : ids) SetDlgItemTextA(dialog, id, "");
    SetFocus(GetDlgItem(dialog, *ids.begin()));
}

// What a dialog hands back through its procedure.
struct Answer {
    std::string text;
};

INT_PTR CALLBACK entryProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG:
            SetWindowLongPtrA(dialog, DWLP_USER, lParam);
            setInstruction(dialog, IDC_ENTRY_INSTRUCTION, IDS_ENTER_PASSWORD);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                std::string typed = editText(dialog, IDC_PASSWORD_EDIT);
                if (matchesStoredPassword(typed)) {
                    reinterpret_cast<Answer*>(GetWindowLongPtrA(dialog, DWLP_USER))->text = std::move(typed);
                    EndDialog(dialog, IDOK);
                } else {
                    inkw::password::wipe(typed);
                    setInstruction(dialog, IDC_ENTRY_INSTRUCTION, IDS_WRONG_PASSWORD);
                    emptyEdits(dialog, {IDC_PASSWORD_EDIT});
                }
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

bool withinLimit(const std::string& text) { return text.size() <= kPasswordMaxBytes; }

INT_PTR CALLBACK initialProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG:
            SetWindowLongPtrA(dialog, DWLP_USER, lParam);
            SetDlgItemTextA(dialog, IDC_NEW_PASSWORD, "");
            SetDlgItemTextA(dialog, IDC_CONFIRM_PASSWORD, "");
            setInstruction(dialog, IDC_INSTRUCTION, IDS_INITIAL_INSTRUCTION);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                std::string first = editText(dialog, IDC_NEW_PASSWORD);
                std::string second = editText(dialog, IDC_CONFIRM_PASSWORD);
                if (first == second && withinLimit(first)) {
                    reinterpret_cast<Answer*>(GetWindowLongPtrA(dialog, DWLP_USER))->text = std::move(first);
                    inkw::password::wipe(second);
                    EndDialog(dialog, IDOK);
                } else {
                    inkw::password::wipe(first);
                    inkw::password::wipe(second);
                    setInstruction(dialog, IDC_INSTRUCTION, IDS_INITIAL_REFUSED);
                    emptyEdits(dialog, {IDC_NEW_PASSWORD, IDC_CONFIRM_PASSWORD});
                }
                return TRUE;
            }
            // There is no way out but OK: Esc and the close command do nothing.
            return LOWORD(wParam) == IDCANCEL;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_CLOSE) {
                SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

INT_PTR CALLBACK changeProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG:
            SetWindowLongPtrA(dialog, DWLP_USER, lParam);
            setInstruction(dialog, IDC_INSTRUCTION, IDS_CHANGE_INSTRUCTION);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                std::string old = editText(dialog, IDC_OLD_PASSWORD);
                std::string first = editText(dialog, IDC_NEW_PASSWORD);
                std::string second = editText(dialog, IDC_CONFIRM_PASSWORD);
                bool accepted = matchesStoredPassword(old) && first == second && withinLimit(first);
                inkw::password::wipe(old);
                inkw::password::wipe(second);
                if (accepted) {
                    reinterpret_cast<Answer*>(GetWindowLongPtrA(dialog, DWLP_USER))->text = std::move(first);
                    EndDialog(dialog, IDOK);
                } else {
                    inkw::password::wipe(first);
                    setInstruction(dialog, IDC_INSTRUCTION, IDS_CHANGE_REFUSED);
                    emptyEdits(dialog, {IDC_OLD_PASSWORD, IDC_NEW_PASSWORD, IDC_CONFIRM_PASSWORD});
                }
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

std::optional<std::string> runPasswordEntryDialog() {
    Answer answer;
    INT_PTR result = DialogBoxParamA(programInstance(), MAKEINTRESOURCEA(IDD_PASSWORD_ENTRY), nullptr,
                                     entryProc, reinterpret_cast<LPARAM>(&answer));
    if (result != IDOK) return std::nullopt;
    return answer.text;
}

std::string runInitialPasswordDialog() {
    Answer answer;
    DialogBoxParamA(programInstance(), MAKEINTRESOURCEA(IDD_PASSWORD_INITIAL), nullptr, initialProc,
                    reinterpret_cast<LPARAM>(&answer));
    return answer.text;
}

std::optional<std::string> runPasswordChangeDialog(HWND owner) {
    Answer answer;
    INT_PTR result = DialogBoxParamA(programInstance(), MAKEINTRESOURCEA(IDD_PASSWORD_CHANGE), owner,
                                     changeProc, reinterpret_cast<LPARAM>(&answer));
    if (result != IDOK) return std::nullopt;
    return answer.text;
}

}  // namespace foldview
