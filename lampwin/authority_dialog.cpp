// The authority dialog (670).
#include "authority_dialog.h"

#include "guard.h"
#include "hub/records.h"
#include "modal_dialog.h"
#include "procedures.h"
#include "resource.h"
#include "status_window.h"

namespace lampwin {
namespace {

using hub::Item;

// Tells a user without the right to the window so, and then closes the window.
// onUserAuthorityChanged judges the stored authority record and runs the dialog modally, and this
// procedure records the dialog's handle in data so that a repeated message finds it open.
INT_PTR dispatch(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    PSWData* data = dialogData(dialog, message, lParam);
    if (!data) return FALSE;
    if (message == WM_INITDIALOG) {
        data->authorityDialog = dialog;
        showAsNotice(dialog, *data, IDC_AUTHORITY_ICON);
        return TRUE;
    }
    return answerDialogMessage(dialog, *data, message, wParam, lParam, {&PSWData::authorityDialog});
}

}  // namespace

void onUserAuthorityChanged(PSWData& data, WPARAM wParam) {
    // An undecodable record counts as 0, so it is treated as lacking the right.
    DWORD authority = hub::decodeDword(data.items->record(Item::UserAuthority)).value_or(0);
    if (authority & hub::kAuthUseWindow) return;
    HWND main = data.main;
    if (!IsWindowVisible(main) && wParam != 1) return;
    if (data.authorityDialog && IsWindow(data.authorityDialog)) {
        MessageBeep(MB_ICONEXCLAMATION);
        SetForegroundWindow(data.authorityDialog);
        return;
    }
    // A false result ends the work here; otherwise visibility is asked again, as it may have
    // changed while the dialog was open.
    if (!runModalDialog(data, IDD_AUTHORITY, AuthorityDlgProc, &PSWData::authorityDialog)) return;
    if (IsWindowVisible(main)) closeStatusWindow(main, 1);
}

}  // namespace lampwin

INKW_EXPORT INT_PTR CALLBACK AuthorityDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return lampwin::guarded("AuthorityDlgProc", INT_PTR(FALSE),
                            [&] { return lampwin::dispatch(hDlg, uMsg, wParam, lParam); });
}
