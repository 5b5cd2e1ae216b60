// The authority dialog (670).
#include "authority_dialog.h"

#include "guard.h"
#include "hub/records.h"
#include "module_strings.h"
#include "procedures.h"
#include "resource.h"
#include "status_window.h"

namespace lampwin {
namespace {

using hub::Item;

INT_PTR dispatch(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    PSWData* data = message == WM_INITDIALOG ? reinterpret_cast<PSWData*>(lParam) : pswDataOfPane(dialog);
    if (!data) return FALSE;
    switch (message) {
        case WM_INITDIALOG:
            data->authorityDialog = dialog;
            SetWindowTextA(dialog,
                           (ModuleStrings(pswInstance()).load(IDS_PSW_TITLE) + data->printerName).c_str());
            SendDlgItemMessageA(dialog, IDC_AUTHORITY_ICON, STM_SETICON,
                                reinterpret_cast<WPARAM>(LoadIconA(nullptr, IDI_EXCLAMATION)), 0);
            SetForegroundWindow(dialog);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, LOWORD(wParam));
                return TRUE;
            }
            return FALSE;
        case WM_DESTROY:
            if (data->authorityDialog == dialog) data->authorityDialog = nullptr;
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

void onUserAuthorityChanged(PSWData& data, WPARAM wParam) {
    DWORD authority = hub::decodeDword(data.items->record(Item::UserAuthority)).value_or(0);
    if (authority & hub::kAuthUseWindow) return;
    HWND main = data.main;
    if (!IsWindowVisible(main) && wParam != 1) return;
    if (data.authorityDialog && IsWindow(data.authorityDialog)) {
        MessageBeep(MB_ICONEXCLAMATION);
        SetForegroundWindow(data.authorityDialog);
        return;
    }
    DialogBoxParamA(pswInstance(), MAKEINTRESOURCEA(IDD_AUTHORITY), main, AuthorityDlgProc,
                    reinterpret_cast<LPARAM>(&data));
    if (!IsWindow(main) || pswDataOf(main) != &data) return;
    data.authorityDialog = nullptr;
    if (IsWindowVisible(main)) closeStatusWindow(main, 1);
}

}  // namespace lampwin

INKW_EXPORT INT_PTR CALLBACK AuthorityDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return lampwin::guarded("AuthorityDlgProc", INT_PTR(FALSE),
                            [&] { return lampwin::dispatch(hDlg, uMsg, wParam, lParam); });
}
