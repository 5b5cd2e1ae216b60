// The printing list (701) and the sending list (711): the documents of the printer queue and of the
// spooler queue, each with its state, in modal dialogs that follow the queues while open.
#include <commctrl.h>

#include "guard.h"
#include "hub/records.h"
#include "job_control.h"
#include "window_steps.h"
#include "module_strings.h"
#include "panes.h"
#include "procedures.h"
#include "resource.h"

namespace lampwin {
namespace {

using hub::Item;
using Row = PSWData::DocumentRow;

struct ListKind {
    bool printing;
    UINT dialogTemplate;
    int listId;
    Item source;
    HWND PSWData::*dialog;
    std::vector<Row> PSWData::*rows;
    const DWORD* helpIds;
};

const DWORD kPrintingHelpIds[] = {IDC_PRINTING_LIST, 20401, IDOK, 20402, 0, 0};
const DWORD kSendingHelpIds[] = {IDC_SENDING_LIST, 20501, IDOK, 20502, 0, 0};

const ListKind kPrintingList{true,
                             IDD_PRINTING_LIST,
                             IDC_PRINTING_LIST,
                             Item::PrinterQueue,
                             &PSWData::printingListDialog,
                             &PSWData::printingRows,
                             kPrintingHelpIds};
const ListKind kSendingList{false,
                            IDD_SENDING_LIST,
                            IDC_SENDING_LIST,
                            Item::SpoolerQueue,
                            &PSWData::sendingListDialog,
                            &PSWData::sendingRows,
                            kSendingHelpIds};

DWORD sendingJob(const PSWData& data) {
    auto d = hub::decodeSendingJobInfo(data.items->record(Item::SendingJobInfo));
    return d ? d->jobId : 0;
}

DWORD printingJob(const PSWData& data) {
    auto p = hub::decodePrintingJobInfo(data.items->record(Item::PrintingJobInfo));
    return p ? p->document.jobId : 0;
}

// Each row's state from the documents being printed and sent.
void labelRows(PSWData& data, const ListKind& kind) {
    ModuleStrings strings(pswInstance());
    DWORD printing = printingJob(data), sending = sendingJob(data);
    for (Row& row : data.*kind.rows) {
        UINT text;
        if (kind.printing)
            text = row.jobId == printing  ? IDS_STATE_PRINTING
                   : row.jobId == sending ? IDS_STATE_RECEIVING
                                          : IDS_STATE_WAITING;
        else
            text = row.jobId == sending ? IDS_STATE_SENDING : IDS_STATE_SEND_WAITING;
        lstrcpynA(row.state, strings.load(text).c_str(), static_cast<int>(sizeof row.state));
    }
}

HWND listOf(HWND dialog, const ListKind& kind) { return GetDlgItem(dialog, kind.listId); }

void clearList(HWND dialog, PSWData& data, const ListKind& kind) {
    if (HWND list = listOf(dialog, kind)) SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    (data.*kind.rows).clear();
}

// The rows of the queue in queue order; their texts are asked for when they are drawn.
void buildRows(HWND dialog, PSWData& data, const ListKind& kind) {
    clearList(dialog, data, kind);
    for (const hub::DocumentEntryRecord& entry :
         hub::decodeDocumentQueue(data.items->record(kind.source)).entries) {
        Row row;
        row.name = entry.documentName;
        row.owner = entry.owner;
        row.jobId = entry.jobId;
        (data.*kind.rows).push_back(std::move(row));
    }
    labelRows(data, kind);
    HWND list = listOf(dialog, kind);
    if (!list) return;
    const std::vector<Row>& rows = data.*kind.rows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        LVITEMA item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = static_cast<int>(i);
        item.pszText = LPSTR_TEXTCALLBACKA;
        item.lParam = static_cast<LPARAM>(i);
        int at = static_cast<int>(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
        for (int column = 1; column < 3 && at >= 0; ++column) {
            LVITEMA sub{};
            sub.iSubItem = column;
            sub.pszText = LPSTR_TEXTCALLBACKA;
            SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&sub));
        }
    }
}

void relabel(HWND dialog, PSWData& data, const ListKind& kind) {
    labelRows(data, kind);
    if (HWND list = listOf(dialog, kind)) InvalidateRect(list, nullptr, TRUE);
}

// Name half the width, state a sixth, owner the rest.
void addColumns(HWND dialog, const ListKind& kind) {
    HWND list = listOf(dialog, kind);
    if (!list) return;
    RECT client{};
    GetClientRect(list, &client);
    int w = client.right - client.left;
    ModuleStrings strings(pswInstance());
    struct Column {
        UINT text;
        int width;
    };
    const Column columns[] = {
        {IDS_COLUMN_DOCUMENT, w / 2}, {IDS_COLUMN_STATE, w / 6}, {IDS_COLUMN_OWNER, w - w / 2 - w / 6}};
    for (int i = 0; i < 3; ++i) {
        std::string text = strings.load(columns[i].text);
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.pszText = text.data();
        column.cx = columns[i].width;
        column.iSubItem = i;
        SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
}

void answerDisplayInfo(const PSWData& data, const ListKind& kind, NMLVDISPINFOA* info) {
    // An unsupported printer tells nothing about its documents.
    if (data.status.status == kStatusUnsupported || !(info->item.mask & LVIF_TEXT) || !info->item.pszText ||
        info->item.cchTextMax <= 0)
        return;
    const std::vector<Row>& rows = data.*kind.rows;
    std::size_t index = static_cast<std::size_t>(info->item.lParam);
    if (info->item.iItem >= 0) index = static_cast<std::size_t>(info->item.iItem);
    if (index >= rows.size()) return;
    const Row& row = rows[index];
    const char* text = info->item.iSubItem == 0   ? row.name.c_str()
                       : info->item.iSubItem == 1 ? row.state
                                                  : row.owner.c_str();
    lstrcpynA(info->item.pszText, text, info->item.cchTextMax);
}

void closeList(HWND dialog, PSWData& data, const ListKind& kind, INT_PTR result) {
    clearList(dialog, data, kind);
    EndDialog(dialog, result);
}

INT_PTR dispatch(const ListKind& kind, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    PSWData* data = message == WM_INITDIALOG ? reinterpret_cast<PSWData*>(lParam) : pswDataOfPane(dialog);
    if (!data) return FALSE;
    const UINT rebuild = hub::itemMessage(kind.source);
    if (message == rebuild) {
        buildRows(dialog, *data, kind);
        return TRUE;
    }
    if (message == hub::itemMessage(Item::SendingJobInfo) ||
        (kind.printing && message == hub::itemMessage(Item::PrintingJobInfo))) {
        relabel(dialog, *data, kind);
        return TRUE;
    }
    switch (message) {
        case WM_INITDIALOG:
            data->*kind.dialog = dialog;
            addColumns(dialog, kind);
            buildRows(dialog, *data, kind);
            return TRUE;
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            if (header && static_cast<int>(header->idFrom) == kind.listId && header->code == LVN_GETDISPINFOA)
                answerDisplayInfo(*data, kind, reinterpret_cast<NMLVDISPINFOA*>(lParam));
            return FALSE;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                closeList(dialog, *data, kind, LOWORD(wParam));
                return TRUE;
            }
            return FALSE;
        case WM_HELP:
            if (auto* info = reinterpret_cast<const HELPINFO*>(lParam))
                openHelp(*data, static_cast<HWND>(info->hItemHandle), HELP_WM_HELP,
                         reinterpret_cast<ULONG_PTR>(kind.helpIds));
            return TRUE;
        case WM_CONTEXTMENU:
            openHelp(*data, reinterpret_cast<HWND>(wParam), HELP_CONTEXTMENU,
                     reinterpret_cast<ULONG_PTR>(kind.helpIds));
            return TRUE;
        case WM_DESTROY:
            (data->*kind.rows).clear();
            if (data->*kind.dialog == dialog) data->*kind.dialog = nullptr;
            return FALSE;
        default:
            return FALSE;
    }
}

void openList(PSWData& data, const ListKind& kind, DLGPROC procedure) {
    if (data.*kind.dialog) return;
    DialogBoxParamA(pswInstance(), MAKEINTRESOURCEA(kind.dialogTemplate), data.main, procedure,
                    reinterpret_cast<LPARAM>(&data));
    data.*kind.dialog = nullptr;
    (data.*kind.rows).clear();
}

}  // namespace

void openPrintingList(PSWData& data) {
    data.items->read(Item::PrintingJobInfo);
    data.items->read(Item::SendingJobInfo);
    openList(data, kPrintingList, PrinterQueueProc);
}

void openSendingList(PSWData& data) {
    data.items->read(Item::SendingJobInfo);
    openList(data, kSendingList, SpoolerQueueProc);
}

}  // namespace lampwin

INKW_EXPORT INT_PTR CALLBACK PrinterQueueProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return lampwin::guarded("PrinterQueueProc", INT_PTR(FALSE), [&] {
        return lampwin::dispatch(lampwin::kPrintingList, hDlg, uMsg, wParam, lParam);
    });
}

INKW_EXPORT INT_PTR CALLBACK SpoolerQueueProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return lampwin::guarded("SpoolerQueueProc", INT_PTR(FALSE), [&] {
        return lampwin::dispatch(lampwin::kSendingList, hDlg, uMsg, wParam, lParam);
    });
}
