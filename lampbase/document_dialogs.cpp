// The sent-documents and printed-documents dialogs: resizable lists of the group printer's own
// queue and of the group's printing log, rebuilt whenever their items change.
#include "group_window.h"
#include "resource.h"

namespace lampbase {
namespace {

struct Column {
    UINT text;
    int width;
};
constexpr Column kSentColumns[] = {{IDS_COL_DOCUMENT, 242}, {IDS_COL_OWNER, 104}};
constexpr Column kPrintedColumns[] = {{IDS_COL_DOCUMENT, 97},
                                      {IDS_COL_OWNER, 48},
                                      {IDS_COL_PRINTER, 136},
                                      {IDS_COL_LOCATION, 97},
                                      {IDS_COL_END_TIME, 108}};
constexpr DWORD kSentHelp[] = {IDC_SENT_LIST, 60301, IDCANCEL, 60302, 0, 0};
constexpr DWORD kPrintedHelp[] = {IDC_PRINTED_LIST, 60201, IDCANCEL, 60202, 0, 0};

template <std::size_t N>
void insertColumns(HWND list, const Column (&columns)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        std::string text = loadText(dswInstance(), columns[i].text);
        LVCOLUMNA c{};
        c.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        c.fmt = LVCFMT_LEFT;
        c.cx = columns[i].width;
        c.pszText = text.data();
        c.iSubItem = static_cast<int>(i);
        SendMessageA(list, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&c));
    }
}

void addRow(HWND list, const std::vector<std::string>& texts) {
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    std::string first = texts.empty() ? std::string() : texts[0];
    item.pszText = first.data();
    int at = static_cast<int>(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    for (std::size_t sub = 1; sub < texts.size(); ++sub) {
        std::string text = texts[sub];
        LVITEMA s{};
        s.mask = LVIF_TEXT;
        s.iItem = at;
        s.iSubItem = static_cast<int>(sub);
        s.pszText = text.data();
        SendMessageA(list, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&s));
    }
}

// The list fills the top at full width, the close button sits in the bottom-right corner.
void layout(HWND dialog, int listId) {
    RECT client{}, button{};
    GetClientRect(dialog, &client);
    HWND close = GetDlgItem(dialog, IDCANCEL);
    GetWindowRect(close, &button);
    int bw = button.right - button.left, bh = button.bottom - button.top;
    MoveWindow(GetDlgItem(dialog, listId), 0, 0, client.right, client.bottom - bh - 2, TRUE);
    MoveWindow(close, client.right - bw, client.bottom - bh, bw, bh, TRUE);
}

void fillSent(DSWData& data) {
    HWND list = GetDlgItem(data.sentDialog, IDC_SENT_LIST);
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    for (const hub::DocumentEntryRecord& d :
         hub::decodeDocumentQueue(data.items->record(DswItem::SpoolerQueue)).entries)
        addRow(list, {d.documentName, d.owner});
}

void fillPrinted(DSWData& data) {
    HWND list = GetDlgItem(data.printedDialog, IDC_PRINTED_LIST);
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    data.items->readSpoolerLog();
    HINSTANCE module = dswInstance();
    for (const hub::GroupLogRecord& e :
         hub::decodeGroupSpoolerLog(data.items->record(DswItem::GrpSpoolerLog)).entries)
        addRow(list, {e.documentName, e.owner, e.printerName, locationOf(data, e.printerName),
                      endTimeText(module, e.endTime)});
}

INT_PTR documentsDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, bool sent) {
    int listId = sent ? IDC_SENT_LIST : IDC_PRINTED_LIST;
    switch (message) {
        case WM_INITDIALOG: {
            auto* data = reinterpret_cast<DSWData*>(lParam);
            HWND list = GetDlgItem(dialog, listId);
            if (sent) {
                data->sentDialog = dialog;
                insertColumns(list, kSentColumns);
                fillSent(*data);
            } else {
                data->printedDialog = dialog;
                insertColumns(list, kPrintedColumns);
                fillPrinted(*data);
            }
            layout(dialog, listId);
            return TRUE;
        }
        case WM_SIZE:
            if (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED) layout(dialog, listId);
            return TRUE;
        case WM_HELP:
        case WM_CONTEXTMENU:
            if (DSWData* data = dswDataOfDialog(dialog))
                dialogHelp(*data, dialog, message, message == WM_HELP ? lParam : static_cast<LPARAM>(wParam),
                           sent ? kSentHelp : kPrintedHelp);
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

INT_PTR CALLBACK sentProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return documentsDialog(dialog, message, wParam, lParam, true);
}
INT_PTR CALLBACK printedProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return documentsDialog(dialog, message, wParam, lParam, false);
}

}  // namespace

void endDialog(HWND& dialog) {
    if (dialog && IsWindow(dialog)) EndDialog(dialog, IDCANCEL);
    dialog = nullptr;
}

DSWData* runModal(DSWData& data, UINT templateId, DLGPROC procedure) {
    HWND main = data.main;
    DialogBoxParamA(dswInstance(), MAKEINTRESOURCEA(templateId), main, procedure,
                    reinterpret_cast<LPARAM>(&data));
    return IsWindow(main) ? dswDataOf(main) : nullptr;
}

void showSentDocuments(DSWData& data) {
    if (data.sentDialog && IsWindow(data.sentDialog)) return;
    if (DSWData* alive = runModal(data, IDD_SENT_DOCUMENTS, sentProc)) alive->sentDialog = nullptr;
}

void showPrintedDocuments(DSWData& data) {
    if (data.printedDialog && IsWindow(data.printedDialog)) return;
    if (DSWData* alive = runModal(data, IDD_PRINTED_DOCUMENTS, printedProc)) alive->printedDialog = nullptr;
}

void rebuildSentList(DSWData& data) {
    if (data.sentDialog && IsWindow(data.sentDialog)) fillSent(data);
}

void rebuildPrintedList(DSWData& data) {
    if (data.printedDialog && IsWindow(data.printedDialog)) fillPrinted(data);
}

}  // namespace lampbase
