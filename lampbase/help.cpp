// Help: the model's help file named by "DSWHLP", asked for again while it is unknown; a message
// box when there is none.
#include "group_window.h"
#include "resource.h"

namespace lampbase {
namespace {

// Opens WinHelp on the model's help file for the main window and for dialogs. Both calls first
// pass helpFileKnown, and when no path is found they show this message box and stop.
void warn(DSWData& data, UINT text) {
    std::string caption = loadText(dswInstance(), IDS_DSW_TITLE) + data.printerName;
    MessageBoxA(data.main, loadText(dswInstance(), text).c_str(), caption.c_str(),
                MB_OK | MB_ICONEXCLAMATION);
}

// An empty path triggers a fresh lookup of driver and path on each request, so a driver installed
// later is found without recreating the window. A known path is kept and not checked again.
bool helpFileKnown(DSWData& data) {
    if (data.helpPath.empty()) {
        data.driverName = printerDriverName(data.printerName);
        if (!data.driverName.empty()) readHelpPath(data);
    }
    return !data.helpPath.empty();
}

}  // namespace

void callHelp(DSWData& data, HWND window, UINT command, ULONG_PTR argument) {
    if (!helpFileKnown(data)) {
        warn(data, IDS_HELP_NOT_INSTALLED);
        return;
    }
    WinHelpA(window, data.helpPath.c_str(), command, argument);
}

void dialogHelp(DSWData& data, HWND dialog, UINT message, LPARAM lParam, const DWORD* contexts) {
    if (!helpFileKnown(data)) {
        warn(data, IDS_HELP_NOT_INSTALLED);
        return;
    }
    // WinHelp expects pairs of control id and help context id, ended by a zero pair.
    ULONG_PTR table = reinterpret_cast<ULONG_PTR>(contexts);
    if (message == WM_HELP) {
        auto* info = reinterpret_cast<const HELPINFO*>(lParam);
        HWND control = info ? static_cast<HWND>(info->hItemHandle) : dialog;
        WinHelpA(control, data.helpPath.c_str(), HELP_WM_HELP, table);
    } else {
        // For any message but WM_HELP, lParam must hold the control's window handle.
        WinHelpA(reinterpret_cast<HWND>(lParam), data.helpPath.c_str(), HELP_CONTEXTMENU, table);
    }
}

}  // namespace lampbase
