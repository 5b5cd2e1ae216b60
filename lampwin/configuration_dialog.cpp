// The configuration dialog (560).
#include "configuration_dialog.h"

#include "configuration_texts.h"
#include "guard.h"
#include "hub/records.h"
#include "modal_dialog.h"
#include "module_strings.h"
#include "panes.h"
#include "procedures.h"
#include "resource.h"

namespace lampwin {
namespace {

using hub::Item;

// Shows the printer's paper sources, options and memory in a modal dialog and keeps them current
// while it is open. The dialog fills itself from the records in data.items, and
// refreshConfigurationDialog forwards item messages to it so that the affected part is drawn
// again. While it is open, data.configurationDialog holds its handle, which blocks a second one
// and makes its command appear pressed.
constexpr UINT kConfigurationCommand = 115;

// Pairs of control id and help context, ended by a pair of zeros; a new control needs both numbers
// and must go before the end pair.
const DWORD kHelpIds[] = {
    IDC_CONFIG_FRAME,
    21001,
    IDC_SOURCES_TITLE,
    20201,
    IDC_HOPPER1_LABEL,
    20201,
    IDC_HOPPER2_LABEL,
    20201,
    IDC_HOPPER3_LABEL,
    20201,
    IDC_TRAY_LABEL,
    20201,
    IDC_HOPPER1_VALUE,
    20201,
    IDC_HOPPER2_VALUE,
    20201,
    IDC_HOPPER3_VALUE,
    20201,
    IDC_TRAY_VALUE,
    20201,
    IDC_OPTIONS_TITLE,
    20207,
    IDC_OPTIONS_VALUE,
    20207,
    IDC_MEMORY_TITLE,
    20202,
    IDC_MEMORY_VALUE,
    20204,
    IDCANCEL,
    20206,
    0,
    0,
};

// Row i of configurationSources goes to entry i of both arrays, so their order must match its rows
// and it may not return more than four.
constexpr int kLabels[4] = {IDC_HOPPER1_LABEL, IDC_HOPPER2_LABEL, IDC_HOPPER3_LABEL, IDC_TRAY_LABEL};
constexpr int kValues[4] = {IDC_HOPPER1_VALUE, IDC_HOPPER2_VALUE, IDC_HOPPER3_VALUE, IDC_TRAY_VALUE};

void showSources(HWND dialog, const PSWData& data) {
    ModuleStrings strings(pswInstance());
    auto rows = configurationSources(hub::decodePrinterBinConfig(data.items->record(Item::PrinterBinConfig)),
                                     strings);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SetDlgItemTextA(dialog, kLabels[i], rows[i].label.c_str());
        SetDlgItemTextA(dialog, kValues[i], rows[i].value.c_str());
    }
}

void showOptions(HWND dialog, const PSWData& data) {
    ModuleStrings strings(pswInstance());
    std::string text = configurationOptions(
        hub::decodePrinterOptConfig(data.items->record(Item::PrinterOptConfig)), strings);
    SetDlgItemTextA(dialog, IDC_OPTIONS_VALUE, text.c_str());
}

void showMemory(HWND dialog, const PSWData& data) {
    ModuleStrings strings(pswInstance());
    // Without a decodable record the text is made for 0 kilobytes.
    DWORD kilobytes = hub::decodeDword(data.items->record(Item::PrinterMemory)).value_or(0);
    SetDlgItemTextA(dialog, IDC_MEMORY_VALUE, configurationMemory(kilobytes, strings).c_str());
}

INT_PTR dispatch(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    PSWData* data = dialogData(dialog, message, lParam);
    if (!data) return FALSE;
    // The main window has read the item already.
    if (message == hub::itemMessage(Item::PrinterBinConfig)) {
        showSources(dialog, *data);
        return TRUE;
    }
    if (message == hub::itemMessage(Item::PrinterOptConfig)) {
        showSources(dialog, *data);
        showOptions(dialog, *data);
        return TRUE;
    }
    if (message == hub::itemMessage(Item::PrinterMemory)) {
        showMemory(dialog, *data);
        return TRUE;
    }
    if (message == WM_INITDIALOG) {
        // The handle must be set before the refresh, which derives Pressed from it.
        data->configurationDialog = dialog;
        refreshConfigurationCommand(*data);
        // Memory is registered only while the dialog is open, and openConfigurationDialog ends the
        // registration. It is read at once so that showMemory has a record to start from.
        data->items->registerItem(Item::PrinterMemory);
        data->items->read(Item::PrinterMemory);
        showSources(dialog, *data);
        showOptions(dialog, *data);
        showMemory(dialog, *data);
        return TRUE;
    }
    return answerDialogMessage(dialog, *data, message, wParam, lParam,
                               {&PSWData::configurationDialog, kHelpIds});
}

}  // namespace

void openConfigurationDialog(PSWData& data) {
    if (data.configurationDialog) return;
    // On a false result neither the registration nor the command is touched. Otherwise the command
    // leaves Pressed only if the dialog's handle has been cleared by now.
    if (!runModalDialog(data, IDD_CONFIGURATION, ConfigDlgProc, &PSWData::configurationDialog)) return;
    data.items->endRegistration(Item::PrinterMemory);
    refreshConfigurationCommand(data);
}

// SendMessageA returns after the dialog has redrawn, so the record must be read before this call.
// Without an open dialog nothing happens.
void refreshConfigurationDialog(PSWData& data, UINT itemMessage) {
    if (data.configurationDialog && IsWindow(data.configurationDialog))
        SendMessageA(data.configurationDialog, itemMessage, 0, 0);
}

}  // namespace lampwin

// FALSE, the value handed to guarded, tells the dialog manager that a message was not handled.
INKW_EXPORT INT_PTR CALLBACK ConfigDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return lampwin::guarded("ConfigDlgProc", INT_PTR(FALSE),
                            [&] { return lampwin::dispatch(hDlg, uMsg, wParam, lParam); });
}
