// The warm-up error dialog (690).
#include "warmup_error_dialog.h"

#include "guard.h"
#include "module_strings.h"
#include "procedures.h"
#include "resource.h"

namespace lampwin {
namespace {

INT_PTR dispatch(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    PSWData* data = message == WM_INITDIALOG ? reinterpret_cast<PSWData*>(lParam) : pswDataOfPane(dialog);
    if (!data) return FALSE;
    switch (message) {
        case WM_INITDIALOG:
            data->warmupErrorDialog = dialog;
            SetWindowTextA(dialog,
                           (ModuleStrings(pswInstance()).load(IDS_PSW_TITLE) + data->printerName).c_str());
            SendDlgItemMessageA(dialog, IDC_WARMUP_ERROR_ICON, STM_SETICON,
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
            if (data->warmupErrorDialog == dialog) data->warmupErrorDialog = nullptr;
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

void showWarmupError(PSWData& data) {
    if (data.warmupErrorDialog && IsWindow(data.warmupErrorDialog)) {
        SetForegroundWindow(data.warmupErrorDialog);
        return;
    }
    HWND main = data.main;
    DialogBoxParamA(pswInstance(), MAKEINTRESOURCEA(IDD_WARMUP_ERROR), main, ErrWarmupDlgProc,
                    reinterpret_cast<LPARAM>(&data));
    if (IsWindow(main) && pswDataOf(main) == &data) data.warmupErrorDialog = nullptr;
}

}  // namespace lampwin

INKW_EXPORT INT_PTR CALLBACK ErrWarmupDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return lampwin::guarded("ErrWarmupDlgProc", INT_PTR(FALSE),
                            [&] { return lampwin::dispatch(hDlg, uMsg, wParam, lParam); });
}
