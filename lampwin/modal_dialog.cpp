// What the status window's small modal dialogs share.
#include "modal_dialog.h"

#include "module_strings.h"
#include "panes.h"
#include "resource.h"

namespace lampwin {

PSWData* dialogData(HWND dialog, UINT message, LPARAM lParam) {
    return message == WM_INITDIALOG ? reinterpret_cast<PSWData*>(lParam) : pswDataOfPane(dialog);
}

INT_PTR answerDialogMessage(HWND dialog, PSWData& data, UINT message, WPARAM wParam, LPARAM lParam,
                            const DialogRules& rules) {
    switch (message) {
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, LOWORD(wParam));
                return TRUE;
            }
            return FALSE;
        case WM_HELP:
            if (!rules.helpIds) return rules.quietF1 ? TRUE : FALSE;
            if (auto* info = reinterpret_cast<const HELPINFO*>(lParam))
                openHelp(data, static_cast<HWND>(info->hItemHandle), HELP_WM_HELP,
                         reinterpret_cast<ULONG_PTR>(rules.helpIds));
            return TRUE;
        case WM_CONTEXTMENU:
            if (!rules.helpIds) return FALSE;
            openHelp(data, reinterpret_cast<HWND>(wParam), HELP_CONTEXTMENU,
                     reinterpret_cast<ULONG_PTR>(rules.helpIds));
            return TRUE;
        case WM_DESTROY:
            if (data.*rules.open == dialog) data.*rules.open = nullptr;
            return FALSE;
        default:
            return FALSE;
    }
}

void showAsNotice(HWND dialog, const PSWData& data, int iconId) {
    SetWindowTextA(dialog, (ModuleStrings(pswInstance()).load(IDS_PSW_TITLE) + data.printerName).c_str());
    SendDlgItemMessageA(dialog, iconId, STM_SETICON,
                        reinterpret_cast<WPARAM>(LoadIconA(nullptr, IDI_EXCLAMATION)), 0);
    SetForegroundWindow(dialog);
}

bool runModalDialog(PSWData& data, int templateId, DLGPROC procedure, HWND PSWData::*open) {
    HWND main = data.main;
    DialogBoxParamA(pswInstance(), MAKEINTRESOURCEA(templateId), main, procedure,
                    reinterpret_cast<LPARAM>(&data));
    if (!IsWindow(main) || pswDataOf(main) != &data) return false;
    data.*open = nullptr;
    return true;
}

}  // namespace lampwin
