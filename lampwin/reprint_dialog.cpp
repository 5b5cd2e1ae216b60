// The reprint dialog (520): the spool files the user may see, sorted by a column on a click, the
// page range and copies of a reprint, and the requests to print or delete a file.
#include "reprint_dialog.h"

#include <commctrl.h>

#include "guard.h"
#include "hub/records.h"
#include "window_steps.h"
#include "module_strings.h"
#include "panes.h"
#include "procedures.h"
#include "reprint_progress.h"
#include "resource.h"

namespace lampwin {
namespace {

using hub::Item;

constexpr UINT kReprintCommand = 114;
constexpr int kUnknownPagesTop = 32767;
// The dialog ends with this when a print request was sent.
constexpr INT_PTR kRequestSent = 1;

const DWORD kHelpIds[] = {
    IDC_SPOOL_LABEL,
    20601,
    IDC_SPOOL_NAME,
    20601,
    IDC_SPOOL_LIST,
    20602,
    IDC_DELETE_AFTER,
    20603,
    IDC_DELETE_SPOOL,
    20604,
    IDC_RANGE_GROUP,
    20605,
    IDC_RANGE_ALL,
    20606,
    IDC_RANGE_PAGES,
    20607,
    IDC_FROM_LABEL,
    20608,
    IDC_FROM_PAGE,
    20608,
    IDC_FROM_SPIN,
    20608,
    IDC_TO_LABEL,
    20609,
    IDC_TO_PAGE,
    20609,
    IDC_TO_SPIN,
    20609,
    IDC_COPIES_GROUP,
    20610,
    IDC_COPIES_LABEL,
    20611,
    IDC_COPIES,
    20611,
    IDC_COPIES_SPIN,
    20611,
    IDC_COLLATE,
    20612,
    IDC_COLLATE_PICTURE,
    20613,
    IDOK,
    20614,
    IDCANCEL,
    20615,
    0,
    0,
};

// The controls that act on the selected file.
constexpr int kFileControls[] = {
    IDC_DELETE_AFTER, IDC_DELETE_SPOOL, IDC_RANGE_GROUP, IDC_RANGE_ALL, IDC_RANGE_PAGES,     IDC_FROM_LABEL,
    IDC_FROM_PAGE,    IDC_FROM_SPIN,    IDC_TO_LABEL,    IDC_TO_PAGE,   IDC_TO_SPIN,         IDC_COPIES_GROUP,
    IDC_COPIES_LABEL, IDC_COPIES,       IDC_COPIES_SPIN, IDC_COLLATE,   IDC_COLLATE_PICTURE, IDOK};

// What the dialog keeps beside the window's record while it is open.
struct DialogState {
    PSWData* data = nullptr;
    // Set while the dialog itself writes its fields, whose changes are no choice of the user.
    bool settingFields = false;
    bool filling = false;
};

DialogState* stateOf(HWND dialog) {
    return reinterpret_cast<DialogState*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

DWORD authorityOf(const PSWData& data) {
    return hub::decodeDword(data.items->record(Item::UserAuthority)).value_or(0);
}

HWND listOf(HWND dialog) { return GetDlgItem(dialog, IDC_SPOOL_LIST); }

std::string load(UINT id) { return ModuleStrings(pswInstance()).load(id); }

int warn(HWND dialog, const PSWData& data, UINT text, UINT buttons = MB_OK) {
    return MessageBoxA(dialog, load(text).c_str(), reprintCaption(data).c_str(),
                       MB_ICONEXCLAMATION | buttons);
}

// The user's short date and time of a UTC time, in local time; empty when it cannot be made.
std::string localTimeText(const FILETIME& utc) {
    FILETIME local{};
    SYSTEMTIME st{};
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &st)) return {};
    char date[80] = {}, time[80] = {};
    if (!GetDateFormatA(LOCALE_USER_DEFAULT, LOCALE_NOUSEROVERRIDE, &st, nullptr, date, sizeof date))
        return {};
    if (!GetTimeFormatA(LOCALE_USER_DEFAULT, LOCALE_NOUSEROVERRIDE, &st, nullptr, time, sizeof time))
        return {};
    return formatText("%s %s", date, time);
}

void addColumns(HWND dialog, const PSWData& data) {
    HWND list = listOf(dialog);
    RECT client{};
    GetClientRect(list, &client);
    std::vector<SpoolColumn> columns = spoolColumns(authorityOf(data), client.right - client.left);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        std::string title = load(columns[i].title);
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.pszText = title.data();
        column.cx = columns[i].width;
        column.iSubItem = static_cast<int>(i);
        SendMessageA(list, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
    }
}

int columnCount(const PSWData& data) { return (authorityOf(data) & hub::kAuthAllDocuments) ? 4 : 3; }

// The list shows the rows; their texts are asked for when drawn.
void showRows(HWND dialog, DialogState& state) {
    PSWData& data = *state.data;
    HWND list = listOf(dialog);
    state.filling = true;
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    for (std::size_t i = 0; i < data.spoolRows.size(); ++i) {
        LVITEMA item{};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(i);
        item.pszText = LPSTR_TEXTCALLBACKA;
        int at = static_cast<int>(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
        for (int column = 1; column < columnCount(data) && at >= 0; ++column) {
            LVITEMA sub{};
            sub.iSubItem = column;
            sub.pszText = LPSTR_TEXTCALLBACKA;
            SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&sub));
        }
    }
    state.filling = false;
}

void selectRow(HWND dialog, DialogState& state, int row) {
    if (row < 0) return;
    LVITEMA item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    state.filling = true;
    SendMessageA(listOf(dialog), LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    SendMessageA(listOf(dialog), LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
    state.filling = false;
}

// Fills the rows from the current "PrivateSpoolInfo"; the row to select, or -1.
int fill(HWND dialog, DialogState& state) {
    PSWData& data = *state.data;
    SpoolTexts texts{localTimeText, load(IDS_UNKNOWN)};
    std::vector<SpoolRow> rows = data.spoolRows;
    int select = fillSpoolRows(hub::decodePrivateSpoolInfo(data.items->record(Item::PrivateSpoolInfo)),
                               authorityOf(data), data.userName, data.selectedSpoolFile, texts, rows);
    // The fill left the rows as they were.
    if (select == -1 && !rows.empty()) return -1;
    data.spoolRows = std::move(rows);
    for (bool& descending : data.sortDescending) descending = false;
    showRows(dialog, state);
    return select;
}

void enableFileControls(HWND dialog, const PSWData& data, bool enable) {
    for (int id : kFileControls) {
        bool on = enable && (id != IDOK || (authorityOf(data) & hub::kAuthUseWindow) != 0);
        EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE);
    }
}

void setSpinRange(HWND dialog, int spin, int top) {
    SendDlgItemMessageA(dialog, spin, UDM_SETRANGE, 0, MAKELONG(top, 1));
}

void onSelectionChange(HWND dialog, DialogState& state) {
    PSWData& data = *state.data;
    state.settingFields = true;
    if (data.spoolRows.empty()) {
        data.selectedSpoolFile.reset();
        SetDlgItemTextA(dialog, IDC_SPOOL_NAME, "");
        CheckDlgButton(dialog, IDC_DELETE_AFTER, BST_UNCHECKED);
        CheckDlgButton(dialog, IDC_COLLATE, BST_UNCHECKED);
        for (int id : {IDC_FROM_PAGE, IDC_TO_PAGE, IDC_COPIES}) SetDlgItemTextA(dialog, id, "");
        CheckDlgButton(dialog, IDC_RANGE_ALL, BST_UNCHECKED);
        CheckDlgButton(dialog, IDC_RANGE_PAGES, BST_UNCHECKED);
        InvalidateRect(GetDlgItem(dialog, IDC_COLLATE_PICTURE), nullptr, TRUE);
        enableFileControls(dialog, data, false);
        state.settingFields = false;
        return;
    }
    int selected = static_cast<int>(
        SendMessageA(listOf(dialog), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), MAKELPARAM(LVNI_SELECTED, 0)));
    if (selected >= 0 && static_cast<std::size_t>(selected) < data.spoolRows.size()) {
        const SpoolRow& row = data.spoolRows[static_cast<std::size_t>(selected)];
        if (!data.selectedSpoolFile || *data.selectedSpoolFile != row.fileId) {
            SetDlgItemTextA(dialog, IDC_SPOOL_NAME, row.name.c_str());
            int top =
                row.pages == -1 ? kUnknownPagesTop : static_cast<int>(std::min<LONG>(row.pages, UD_MAXVAL));
            setSpinRange(dialog, IDC_FROM_SPIN, top);
            setSpinRange(dialog, IDC_TO_SPIN, top);
            if (!data.selectedSpoolFile) {
                CheckDlgButton(dialog, IDC_DELETE_AFTER, BST_UNCHECKED);
                SetDlgItemInt(dialog, IDC_FROM_PAGE, 1, FALSE);
                SetDlgItemInt(dialog, IDC_TO_PAGE, 1, FALSE);
                CheckRadioButton(dialog, IDC_RANGE_ALL, IDC_RANGE_PAGES, IDC_RANGE_ALL);
                SetDlgItemInt(dialog, IDC_COPIES, 1, FALSE);
                CheckDlgButton(dialog, IDC_COLLATE, BST_UNCHECKED);
                InvalidateRect(GetDlgItem(dialog, IDC_COLLATE_PICTURE), nullptr, TRUE);
            }
            data.selectedSpoolFile = row.fileId;
        }
        enableFileControls(dialog, data, true);
    }
    state.settingFields = false;
}

// Reads the spool files again and shows them with the selection the fill chose.
void refill(HWND dialog, DialogState& state) {
    PSWData& data = *state.data;
    if (data.items->read(Item::PrivateSpoolInfo) != 0) return;
    int select = fill(dialog, state);
    selectRow(dialog, state, select);
    onSelectionChange(dialog, state);
}

void answerDisplayInfo(const PSWData& data, NMLVDISPINFOA* info) {
    if (!(info->item.mask & LVIF_TEXT) || !info->item.pszText || info->item.cchTextMax <= 0) return;
    if (info->item.iItem < 0 || static_cast<std::size_t>(info->item.iItem) >= data.spoolRows.size()) return;
    const SpoolRow& row = data.spoolRows[static_cast<std::size_t>(info->item.iItem)];
    const char* text = nullptr;
    switch (info->item.iSubItem) {
        case 0:
            text = row.name.c_str();
            break;
        case 1:
            text = row.pageText.c_str();
            break;
        case 2:
            text = row.timeText.c_str();
            break;
        case 3:
            // Only a user who may see every file sees whose they are.
            if (authorityOf(data) & hub::kAuthAllDocuments) text = row.owner.c_str();
            break;
        default:
            break;
    }
    if (text) lstrcpynA(info->item.pszText, text, info->item.cchTextMax);
}

void onColumnClick(HWND dialog, DialogState& state, int column) {
    PSWData& data = *state.data;
    if (column < 0 || column >= columnCount(data)) return;
    sortSpoolRows(data.spoolRows, column, !data.sortDescending[column]);
    data.sortDescending[column] = !data.sortDescending[column];
    showRows(dialog, state);
    for (std::size_t i = 0; i < data.spoolRows.size(); ++i)
        if (data.selectedSpoolFile && data.spoolRows[i].fileId == *data.selectedSpoolFile)
            selectRow(dialog, state, static_cast<int>(i));
}

// The selected file as the printer now lists it; when it is gone the user is told and the list
// follows.
const hub::PrivateSpoolEntryRecord* selectedEntry(HWND dialog, DialogState& state,
                                                  hub::EntryList<hub::PrivateSpoolEntryRecord>& spool) {
    PSWData& data = *state.data;
    data.items->read(Item::PrivateSpoolInfo);
    spool = hub::decodePrivateSpoolInfo(data.items->record(Item::PrivateSpoolInfo));
    if (data.selectedSpoolFile)
        for (const hub::PrivateSpoolEntryRecord& entry : spool.entries)
            if (entry.fileId == *data.selectedSpoolFile) return &entry;
    warn(dialog, data, IDS_SPOOL_DELETED);
    int select = fill(dialog, state);
    selectRow(dialog, state, select);
    onSelectionChange(dialog, state);
    SetFocus(listOf(dialog));
    return nullptr;
}

hub::PssRequestRecord requestFor(DWORD fileId) {
    hub::PssRequestRecord request;
    request.fileId = fileId;
    request.stamp = GetTickCount();
    char computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = sizeof computer;
    if (GetComputerNameA(computer, &size)) request.computerName = computer;
    request.copies = 0;
    return request;
}

UINT number(HWND dialog, int id) { return GetDlgItemInt(dialog, id, nullptr, FALSE); }

void focusWithText(HWND dialog, int id) {
    HWND edit = GetDlgItem(dialog, id);
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 0, -1);
}

void onPrint(HWND dialog, DialogState& state) {
    PSWData& data = *state.data;
    hub::EntryList<hub::PrivateSpoolEntryRecord> spool;
    const hub::PrivateSpoolEntryRecord* entry = selectedEntry(dialog, state, spool);
    if (!entry) return;
    ReprintChoice choice;
    choice.allPages = IsDlgButtonChecked(dialog, IDC_RANGE_ALL) == BST_CHECKED;
    choice.pageRange = IsDlgButtonChecked(dialog, IDC_RANGE_PAGES) == BST_CHECKED;
    choice.firstPage = number(dialog, IDC_FROM_PAGE);
    choice.lastPage = number(dialog, IDC_TO_PAGE);
    choice.copies = number(dialog, IDC_COPIES);
    choice.collate = IsDlgButtonChecked(dialog, IDC_COLLATE) == BST_CHECKED;
    choice.deleteAfter = IsDlgButtonChecked(dialog, IDC_DELETE_AFTER) == BST_CHECKED;
    hub::PssRequestRecord request = requestFor(entry->fileId);
    switch (checkReprintChoice(choice, entry->pageCount, request)) {
        case ReprintCheck::PagesOutsideTotal:
            warn(dialog, data, IDS_PAGES_OUTSIDE_TOTAL);
            focusWithText(dialog, IDC_FROM_PAGE);
            return;
        case ReprintCheck::PagesReversed:
            warn(dialog, data, IDS_PAGES_REVERSED);
            focusWithText(dialog, IDC_FROM_PAGE);
            return;
        case ReprintCheck::CopiesOutOfRange:
            warn(dialog, data, IDS_COPIES_OUT_OF_RANGE);
            SetFocus(GetDlgItem(dialog, IDC_COPIES));
            return;
        case ReprintCheck::Accepted:
            break;
    }
    if (sendReprintRequest(data, request) != 0) {
        warn(dialog, data, IDS_REPRINT_REFUSED);
        return;
    }
    keepReprintRequest(data, request);
    EndDialog(dialog, kRequestSent);
}

void onDelete(HWND dialog, DialogState& state) {
    PSWData& data = *state.data;
    if (warn(dialog, data, IDS_DELETE_QUESTION, MB_OKCANCEL) == IDOK) {
        hub::EntryList<hub::PrivateSpoolEntryRecord> spool;
        if (const hub::PrivateSpoolEntryRecord* entry = selectedEntry(dialog, state, spool)) {
            hub::PssRequestRecord request = requestFor(entry->fileId);
            request.request = hub::kPssDelete;
            if (sendReprintRequest(data, request) != 0) warn(dialog, data, IDS_DELETE_REFUSED);
        }
    }
    // The list changes when the printer tells that the file has gone.
    SetFocus(listOf(dialog));
}

void onDrawPicture(HWND dialog, const DRAWITEMSTRUCT* item) {
    bool collated = IsDlgButtonChecked(dialog, IDC_COLLATE) == BST_CHECKED;
    FillRect(item->hDC, &item->rcItem, GetSysColorBrush(COLOR_BTNFACE));
    drawKeyedBitmap(item->hDC, collated ? IDB_COLLATED : IDB_NOT_COLLATED, item->rcItem.left,
                    item->rcItem.top);
}

void onInitDialog(HWND dialog, DialogState& state) {
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(&state));
    PSWData& data = *state.data;
    data.reprintDialog = dialog;
    setCommandState(data, kReprintCommand, CommandState::Pressed);
    addColumns(dialog, data);
    setSpinRange(dialog, IDC_COPIES_SPIN, 99);
    data.items->registerItem(Item::PrivateSpoolInfo);
    data.selectedSpoolFile.reset();
    data.spoolRows.clear();
    if (data.items->read(Item::PrivateSpoolInfo) == 0) {
        int select = fill(dialog, state);
        selectRow(dialog, state, select);
    }
    onSelectionChange(dialog, state);
}

INT_PTR onNotify(HWND dialog, DialogState& state, const NMHDR* header) {
    if (!header || header->idFrom != IDC_SPOOL_LIST) return FALSE;
    switch (header->code) {
        case LVN_GETDISPINFOA:
            answerDisplayInfo(*state.data, reinterpret_cast<NMLVDISPINFOA*>(const_cast<NMHDR*>(header)));
            return TRUE;
        case LVN_COLUMNCLICK:
            onColumnClick(dialog, state, reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem);
            return TRUE;
        case LVN_ITEMCHANGED: {
            auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
            if (!state.filling && (change->uChanged & LVIF_STATE) &&
                ((change->uNewState ^ change->uOldState) & LVIS_SELECTED) &&
                (change->uNewState & LVIS_SELECTED))
                onSelectionChange(dialog, state);
            return TRUE;
        }
        case NM_DBLCLK:
            if (reinterpret_cast<const NMITEMACTIVATE*>(header)->iItem >= 0 &&
                IsWindowEnabled(GetDlgItem(dialog, IDOK)))
                onPrint(dialog, state);
            return TRUE;
        default:
            return FALSE;
    }
}

INT_PTR onCommand(HWND dialog, DialogState& state, WORD id, WORD code) {
    switch (id) {
        case IDOK:
            onPrint(dialog, state);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        case IDC_DELETE_SPOOL:
            onDelete(dialog, state);
            return TRUE;
        case IDC_COLLATE:
            InvalidateRect(GetDlgItem(dialog, IDC_COLLATE_PICTURE), nullptr, TRUE);
            return TRUE;
        case IDC_FROM_PAGE:
        case IDC_TO_PAGE:
            // Typing a page, or stepping it with its spin, chooses a range.
            if (code == EN_CHANGE && !state.settingFields)
                CheckRadioButton(dialog, IDC_RANGE_ALL, IDC_RANGE_PAGES, IDC_RANGE_PAGES);
            return TRUE;
        default:
            return FALSE;
    }
}

INT_PTR dispatch(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        onInitDialog(dialog, *reinterpret_cast<DialogState*>(lParam));
        return TRUE;
    }
    DialogState* state = stateOf(dialog);
    if (!state || !state->data) return FALSE;
    PSWData& data = *state->data;
    if (message == hub::itemMessage(Item::PrivateSpoolInfo)) {
        refill(dialog, *state);
        return TRUE;
    }
    switch (message) {
        case WM_NOTIFY:
            return onNotify(dialog, *state, reinterpret_cast<const NMHDR*>(lParam));
        case WM_COMMAND:
            return onCommand(dialog, *state, LOWORD(wParam), HIWORD(wParam));
        case WM_DRAWITEM:
            if (wParam != IDC_COLLATE_PICTURE) return FALSE;
            onDrawPicture(dialog, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_HELP:
            if (auto* info = reinterpret_cast<const HELPINFO*>(lParam))
                openHelp(data, static_cast<HWND>(info->hItemHandle), HELP_WM_HELP,
                         reinterpret_cast<ULONG_PTR>(kHelpIds));
            return TRUE;
        case WM_CONTEXTMENU:
            openHelp(data, reinterpret_cast<HWND>(wParam), HELP_CONTEXTMENU,
                     reinterpret_cast<ULONG_PTR>(kHelpIds));
            return TRUE;
        case WM_DESTROY:
            if (data.reprintDialog == dialog) data.reprintDialog = nullptr;
            SetWindowLongPtrA(dialog, DWLP_USER, 0);
            return FALSE;
        default:
            return FALSE;
    }
}

bool hasRecordOrRead(PSWData& data, Item item) {
    return data.items->hasReadRecord(item) || data.items->read(item) == 0;
}

}  // namespace

std::string reprintCaption(const PSWData& data) { return load(IDS_PSW_TITLE) + data.printerName; }

LONG sendReprintRequest(PSWData& data, const hub::PssRequestRecord& request) {
    std::array<BYTE, hub::layout::PssRequest::kSize> bytes = hub::encodePssRequest(request);
    return data.hub.updatePrinterStatus(data.manager, hub::kPssRequest, bytes.data(),
                                        static_cast<DWORD>(bytes.size()));
}

void refreshReprintCommand(PSWData& data) {
    if (!data.items) return;
    for (Item item : {Item::Port, Item::PrinterExtStatus, Item::RunningPSS})
        if (!hasRecordOrRead(data, item)) return;
    CommandState state = CommandState::Off;
    DWORD ext = hub::decodeDword(data.items->record(Item::PrinterExtStatus)).value_or(0);
    DWORD pss = hub::decodeDword(data.items->record(Item::RunningPSS)).value_or(hub::kUnknown);
    if (data.reprintDialog)
        state = CommandState::Pressed;
    else if (data.status.status != kStatusUnsupported && (ext & hub::kExtTwoWay) && pss != hub::kUnknown &&
             (pss & hub::kPssRunning))
        state = CommandState::Enabled;
    setCommandState(data, kReprintCommand, state);
}

void openReprintDialog(PSWData& data) {
    if (data.reprintDialog) return;
    HWND main = data.main;
    DialogState state;
    state.data = &data;
    INT_PTR result = DialogBoxParamA(pswInstance(), MAKEINTRESOURCEA(IDD_REPRINT), main, ReprintDlgProc,
                                     reinterpret_cast<LPARAM>(&state));
    // The window may have ended while the dialog was open.
    if (!IsWindow(main) || pswDataOf(main) != &data) return;
    data.reprintDialog = nullptr;
    data.items->endRegistration(Item::PrivateSpoolInfo);
    data.spoolRows.clear();
    if (result == kRequestSent) {
        setCommandState(data, kReprintCommand, CommandState::Off);
        showReprintProgress(data);
    } else {
        refreshReprintCommand(data);
    }
}

}  // namespace lampwin

INKW_EXPORT INT_PTR CALLBACK ReprintDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return lampwin::guarded("ReprintDlgProc", INT_PTR(FALSE),
                            [&] { return lampwin::dispatch(hDlg, uMsg, wParam, lParam); });
}
