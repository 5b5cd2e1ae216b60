// The configuration dialog: the paper sizes, the options and the smallest memory of the group,
// followed by their own registrations while the dialog is open.
#include "group_window.h"
#include "resource.h"

namespace lampbase {
namespace {

constexpr DWORD kConfigHelp[] = {IDC_CONFIG_BLANK,
                                 61001,
                                 IDC_PAPER_LABEL,
                                 60401,
                                 IDC_PAPER_LINE,
                                 60402,
                                 IDC_OPTION_LABEL,
                                 60403,
                                 IDC_OPTION_LINE,
                                 60404,
                                 IDC_MEMORY_LABEL,
                                 60405,
                                 IDC_MEMORY_LINE,
                                 60406,
                                 IDCANCEL,
                                 60407,
                                 0,
                                 0};
constexpr DswItem kConfigItems[] = {DswItem::GrpSupportPaperSize, DswItem::PrinterOptConfig,
                                    DswItem::PrinterMemory};

void fillLine(DSWData& data, DswItem item) {
    HINSTANCE module = dswInstance();
    hub::RecordView record = data.items->record(item);
    switch (item) {
        case DswItem::GrpSupportPaperSize:
            SetDlgItemTextA(data.configurationDialog, IDC_PAPER_LINE,
                            paperSizeLine(module, hub::decodeGroupSupportPaperSize(record)).c_str());
            break;
        case DswItem::PrinterOptConfig:
            SetDlgItemTextA(data.configurationDialog, IDC_OPTION_LINE,
                            optionLine(module, !hub::decodePrinterOptConfig(record).entries.empty()).c_str());
            break;
        case DswItem::PrinterMemory:
            SetDlgItemTextA(data.configurationDialog, IDC_MEMORY_LINE,
                            memoryLine(module, hub::decodeDword(record).value_or(0)).c_str());
            break;
        default:
            break;
    }
}

INT_PTR CALLBACK configProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            auto* data = reinterpret_cast<DSWData*>(lParam);
            data->configurationDialog = dialog;
            for (DswItem item : kConfigItems) {
                data->items->registerSingle(item);
                data->items->read(item);
                fillLine(*data, item);
            }
            return TRUE;
        }
        case WM_HELP:
        case WM_CONTEXTMENU:
            if (DSWData* data = dswDataOfDialog(dialog))
                dialogHelp(*data, dialog, message, message == WM_HELP ? lParam : static_cast<LPARAM>(wParam),
                           kConfigHelp);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, LOWORD(wParam));
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

void showConfiguration(DSWData& data) {
    if (data.configurationDialog && IsWindow(data.configurationDialog)) return;
    DSWData* alive = runModal(data, IDD_CONFIGURATION, configProc);
    if (!alive) return;
    alive->configurationDialog = nullptr;
    for (DswItem item : kConfigItems) alive->items->endSingle(item);
}

void configurationItemChanged(DSWData& data, DswItem item) {
    if (!data.configurationDialog || !IsWindow(data.configurationDialog)) return;
    data.items->read(item);
    fillLine(data, item);
}

}  // namespace lampbase
