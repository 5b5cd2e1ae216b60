// The reprint error dialog (652).
#include "reprint_error_dialog.h"

#include "guard.h"
#include "hub/records.h"
#include "job_commands.h"
#include "module_strings.h"
#include "notifications.h"
#include "panes.h"
#include "procedures.h"
#include "resource.h"

namespace lampwin {
namespace {

using hub::Item;

// Turns a newly raised save-failure bit in the printer's status into a beep and a modal box.
// checkReprintFailure decides whether the user hears of it and only posts PSW_MSG_REPRINT_ERROR to
// the main window; showReprintError opens the box, whose messages pass through ErrPSSDlgProc to
// dispatch. The open box's handle is kept in PSWData, so a second call brings it forward instead
// of stacking another.
constexpr DWORD kHelpContext = 25434;
constexpr const char* kHelpWindow = ">sub1";
// "PopUpConditionEx": do not show the window on errors of other users' documents.
constexpr DWORD kNoErrorPopUp = 1u << 3;

void openErrorHelp(PSWData& data, HWND dialog) {
    openHelp(data, dialog, HELP_CONTEXT, kHelpContext, kHelpWindow);
}

INT_PTR dispatch(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    PSWData* data = message == WM_INITDIALOG ? reinterpret_cast<PSWData*>(lParam) : pswDataOfPane(dialog);
    if (!data) return FALSE;
    switch (message) {
        case WM_INITDIALOG:
            data->reprintErrorDialog = dialog;
            SetWindowTextA(
                dialog,
                (ModuleStrings(pswInstance()).load(IDS_REPRINT_ERROR_TITLE) + data->printerName).c_str());
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, LOWORD(wParam));
                return TRUE;
            }
            if (LOWORD(wParam) == IDC_REPRINT_ERROR_HELP) {
                openErrorHelp(*data, dialog);
                return TRUE;
            }
            return FALSE;
        case WM_HELP:
            openErrorHelp(*data, dialog);
            return TRUE;
        case WM_DESTROY:
            // Cleared only while it still names this dialog, so the handle of another one is not
            // lost.
            if (data->reprintErrorDialog == dialog) data->reprintErrorDialog = nullptr;
            return FALSE;
        default:
            return FALSE;
    }
}

bool sendingIsOwn(const PSWData& data) {
    std::optional<hub::DocumentEntryRecord> sending =
        hub::decodeSendingJobInfo(data.items->record(Item::SendingJobInfo));
    // A record that cannot be decoded, or job id 0, counts as not the user's own.
    return sending && sending->jobId != 0 && isUsersDocument(sending->owner.c_str(), data.userName);
}

}  // namespace

void checkReprintFailure(PSWData& data, const hub::CurrentStatusRecord& before,
                         const hub::CurrentStatusRecord& now) {
    // Only the step from off to on counts; a bit that stays on is not announced again at each
    // status change.
    if (before.bit(5, hub::kW5ReprintSaveFailed) || !now.bit(5, hub::kW5ReprintSaveFailed)) return;
    // The rights, the sending job and the pop-up settings are refreshed first, because the tests
    // below judge by them.
    data.items->read(Item::UserAuthority);
    data.items->read(Item::SendingJobInfo);
    readPopUpConditions(data);
    // An authority record that cannot be decoded counts as no rights, which keeps the window
    // quiet.
    DWORD authority = hub::decodeDword(data.items->record(Item::UserAuthority)).value_or(0);
    if (!(authority & hub::kAuthUseWindow)) return;
    if (!sendingIsOwn(data) && (data.popUpConditionEx & kNoErrorPopUp)) return;
    MessageBeep(MB_ICONEXCLAMATION);
    // The dialog is modal: it is shown once the rest of this change has been carried out.
    PostMessageA(data.main, PSW_MSG_REPRINT_ERROR, 0, 0);
}

void showReprintError(PSWData& data) {
    if (data.reprintErrorDialog && IsWindow(data.reprintErrorDialog)) {
        SetForegroundWindow(data.reprintErrorDialog);
        return;
    }
    // Copied now because data may no longer exist when the modal call returns.
    HWND main = data.main;
    DialogBoxParamA(pswInstance(), MAKEINTRESOURCEA(IDD_REPRINT_ERROR), main, ErrPSSDlgProc,
                    reinterpret_cast<LPARAM>(&data));
    // The modal loop dispatches other messages too, so data is touched only if the main window
    // still stands and still maps to it.
    if (IsWindow(main) && pswDataOf(main) == &data) data.reprintErrorDialog = nullptr;
}

}  // namespace lampwin

INKW_EXPORT INT_PTR CALLBACK ErrPSSDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return lampwin::guarded("ErrPSSDlgProc", INT_PTR(FALSE),
                            [&] { return lampwin::dispatch(hDlg, uMsg, wParam, lParam); });
}
