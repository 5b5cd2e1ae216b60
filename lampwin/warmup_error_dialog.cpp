// The warm-up error dialog (690).
#include "warmup_error_dialog.h"

#include "guard.h"
#include "modal_dialog.h"
#include "procedures.h"
#include "resource.h"

namespace lampwin {
namespace {

// Keeps at most one notice open per PSWData: showWarmupError starts it, ErrWarmupDlgProc passes
// its messages here, and WM_INITDIALOG records the handle in warmupErrorDialog, which the next
// showWarmupError looks at. Messages that arrive without a PSWData are left unhandled.
INT_PTR dispatch(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    PSWData* data = dialogData(dialog, message, lParam);
    if (!data) return FALSE;
    if (message == WM_INITDIALOG) {
        data->warmupErrorDialog = dialog;
        showAsNotice(dialog, *data, IDC_WARMUP_ERROR_ICON);
        return TRUE;
    }
    return answerDialogMessage(dialog, *data, message, wParam, lParam, {&PSWData::warmupErrorDialog});
}

}  // namespace

void showWarmupError(PSWData& data) {
    // The stored handle alone is not enough: if its window is gone, a new dialog is run.
    if (data.warmupErrorDialog && IsWindow(data.warmupErrorDialog)) {
        SetForegroundWindow(data.warmupErrorDialog);
        return;
    }
    runModalDialog(data, IDD_WARMUP_ERROR, ErrWarmupDlgProc, &PSWData::warmupErrorDialog);
}

}  // namespace lampwin

INKW_EXPORT INT_PTR CALLBACK ErrWarmupDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return lampwin::guarded("ErrWarmupDlgProc", INT_PTR(FALSE),
                            [&] { return lampwin::dispatch(hDlg, uMsg, wParam, lParam); });
}
