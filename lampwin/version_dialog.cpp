// The version dialog (650). F1 does nothing here.
#include "version_dialog.h"

#include <vector>

#include "guard.h"
#include "modal_dialog.h"
#include "procedures.h"
#include "resource.h"

namespace lampwin {
namespace {

// Shows the library's own version in a modal dialog. openVersionDialog starts the dialog, its
// messages come through AboutDlgProc into dispatch, and WM_INITDIALOG records the window handle
// and fills in the text from versionLine. The recorded handle is what stops a second dialog from
// opening. Messages that arrive before the window's data can be found are answered FALSE.
INT_PTR dispatch(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    PSWData* data = dialogData(dialog, message, lParam);
    if (!data) return FALSE;
    if (message == WM_INITDIALOG) {
        data->versionDialog = dialog;
        SetDlgItemTextA(dialog, IDC_VERSION_LINE, versionLine().c_str());
        return TRUE;
    }
    DialogRules rules{&PSWData::versionDialog};
    rules.quietF1 = true;
    return answerDialogMessage(dialog, *data, message, wParam, lParam, rules);
}

}  // namespace

std::string versionLine() {
    char path[MAX_PATH] = {};
    if (!GetModuleFileNameA(pswInstance(), path, sizeof path)) return {};
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(path, &handle);
    if (!size) return {};
    std::vector<BYTE> info(size);
    if (!GetFileVersionInfoA(path, 0, size, info.data())) return {};
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The result points into info, so the buffer must outlive every use of fixed.
    if (!VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length) || !fixed ||
        length < sizeof(VS_FIXEDFILEINFO))
        return {};
    char line[64] = {};
    // High words 1 and 3 with low word 2 give "Version 1.02.003"; the fourth number of the file
    // version is left out.
    wsprintfA(line, "Version %d.%02d.%03d", static_cast<int>(HIWORD(fixed->dwFileVersionMS)),
              static_cast<int>(LOWORD(fixed->dwFileVersionMS)),
              static_cast<int>(HIWORD(fixed->dwFileVersionLS)));
    return line;
}

void openVersionDialog(PSWData& data) {
    if (data.versionDialog) return;
    runModalDialog(data, IDD_VERSION, AboutDlgProc, &PSWData::versionDialog);
}

}  // namespace lampwin

INKW_EXPORT INT_PTR CALLBACK AboutDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return lampwin::guarded("AboutDlgProc", INT_PTR(FALSE),
                            [&] { return lampwin::dispatch(hDlg, uMsg, wParam, lParam); });
}
