// The printer selection dialog.
#include "rpselectdlg.h"

#include <commctrl.h>

#include <cstring>

#include "resource.h"
#include "rpdetail_resource.h"
#include "rpdoc.h"
#include "rptext.h"

namespace {

constexpr UINT kStatusChanged = WM_USER + 1;
constexpr DWORD kPortSize = 260;
constexpr DWORD kPrinterStatusSize = 12;
constexpr DWORD kPrinterNameSize = 260;
// "PrinterExtStatus" bit 3: the printer is a group printer's, and not offered.
constexpr DWORD kExtGroup = 1u << 3;
// Port byte 0 bit 3 together with status word 1 bit 20: whether it is reached is unknown.
constexpr DWORD kPortUnknownBit = 1u << 3;
constexpr DWORD kW1NoSharing = 0x100000;
constexpr DWORD kW2Reached = 0x7FFF33F;
constexpr DWORD kW1NotReached = 0x10180;

constexpr int kColumnWidths[] = {170, 60, 60};
constexpr UINT kColumnTitles[] = {IDS_COLUMN_PRINTER, IDS_COLUMN_STATE, IDS_COLUMN_PORT};

// The class of dialogs, by which a second selection finds the first.
constexpr const char kDialogClass[] = "#32770";

DWORD helpTopic(int controlId) {
    return 0x80000000u | (static_cast<DWORD>(IDD_PRINTER_SELECT) << 16) | static_cast<DWORD>(controlId);
}

void setSubText(HWND list, int index, int sub, std::string text) {
    LVITEMA item{};
    item.iSubItem = sub;
    item.pszText = text.data();
    ::SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

CRPSelectDlg::Row* rowAt(HWND list, int index) {
    LVITEMA item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    if (!::SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item))) return nullptr;
    return reinterpret_cast<CRPSelectDlg::Row*>(item.lParam);
}

std::string readPrinterName(CRPHub& hub) {
    char name[kPrinterNameSize + 1] = {};
    if (!hub.ReadFixed("PrinterName", name, kPrinterNameSize)) return {};
    return std::string(name, strnlen(name, kPrinterNameSize));
}

void refreshItems(CRPSelectDlg::Row& row) {
    BYTE port[kPortSize] = {};
    if (row.hub.ReadFixed("Port", port, kPortSize)) row.items.ReadPort(port);
    BYTE status[kPrinterStatusSize] = {};
    if (row.hub.ReadFixed("PrinterStatus", status, kPrinterStatusSize)) row.items.ReadPrinterStatus(status);
}

}  // namespace

std::string RPReachText(const RPPrinterInfo& items) {
    UINT text = IDS_UNKNOWN;
    if ((items.port.connectionBits & kPortUnknownBit) && (items.status[1] & kW1NoSharing))
        text = IDS_UNKNOWN;
    else if (items.status[2] & kW2Reached)
        text = IDS_REACH_CONNECTED;
    else if (items.status[1] & kW1NotReached)
        text = IDS_REACH_NOT_CONNECTED;
    return RPLoadString(text);
}

CRPSelectDlg::CRPSelectDlg(CRPDoc& doc, CWnd* pParent) : CDialog(IDD_PRINTER_SELECT, pParent), m_doc(doc) {}

CRPSelectDlg::~CRPSelectDlg() {
    CloseRows();
    if (m_hEvent) ::CloseHandle(m_hEvent);
}

BOOL CRPSelectDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_strTemplateTitle = GetWindowText();
    if (!m_strTitle.empty()) SetWindowText(m_strTitle.c_str());
    if (HandOverToOpenSelection()) {
        EndDialog(IDCANCEL);
        // No focus either: it would take the foreground back from the selection just raised.
        return FALSE;
    }
    for (int id : {IDC_PRINTER_LIST, IDOK, IDCANCEL}) {
        m_helpIds.push_back(static_cast<DWORD>(id));
        m_helpIds.push_back(helpTopic(id));
    }
    m_helpIds.push_back(0);
    m_helpIds.push_back(0);
    AddColumns();
    AddRows();
    HWND list = List();
    if (::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) > 0) {
        LVITEMA state{};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        ::SendMessageA(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
    }
    ::SetFocus(list);
    // The focus is set here.
    return FALSE;
}

bool CRPSelectDlg::HandOverToOpenSelection() {
    m_hEvent = ::CreateEventA(nullptr, TRUE, FALSE, kOpenEvent);
    if (!m_hEvent) return false;
    if (::WaitForSingleObject(m_hEvent, 0) != WAIT_OBJECT_0) {
        // The first selection of the desktop; the event is never reset, and lapses when the last
        // remote panel holding it closes it.
        ::SetEvent(m_hEvent);
        return false;
    }
    // Another selection is open. It is found by the template's title, which this dialog must not
    // carry while it looks; one titled for a printer change is not found.
    const std::string title = GetWindowText();
    SetWindowText((m_strTemplateTitle + " ").c_str());
    HWND open = ::FindWindowA(kDialogClass, m_strTemplateTitle.c_str());
    SetWindowText(title.c_str());
    if (open) ::SetForegroundWindow(open);
    return true;
}

void CRPSelectDlg::AddColumns() {
    HWND list = List();
    for (int i = 0; i < 3; ++i) {
        std::string title = RPLoadString(kColumnTitles[i]);
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.cx = kColumnWidths[i];
        column.pszText = title.data();
        column.iSubItem = i;
        ::SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
}

void CRPSelectDlg::AddRows() {
    HWND list = List();
    // What the last extended status read held; a printer whose read fails is judged by it, so
    // that one that cannot be reached is still offered (0 before the first printer).
    DWORD extStatus = 0;
    for (DWORD i = 0; i < m_doc.PrinterCount(); ++i) {
        const PRINTER_INFO_2A* p = m_doc.PrinterAt(i);
        if (!p || !CRPDoc::IsModelPrinter(*p) || !p->pPrinterName) continue;
        auto row = std::make_unique<Row>();
        row->printerName = p->pPrinterName;
        row->portName = p->pPortName ? p->pPortName : "";
        row->hub.Load();
        row->hub.OpenManagerEx(row->printerName.c_str());
        BYTE ext[4] = {};
        if (row->hub.ReadFixed("PrinterExtStatus", ext, sizeof ext) && row->items.ReadExtStatus(ext))
            extStatus = row->items.extStatus;
        if (extStatus & kExtGroup) {
            row->hub.Unload();
            continue;
        }
        refreshItems(*row);
        row->hub.SetNotificationMsg("PrinterStatus", m_hWnd, kStatusChanged, &row->notify);

        LVITEMA item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = static_cast<int>(m_rows.size());
        item.pszText = row->printerName.data();
        item.lParam = reinterpret_cast<LPARAM>(row.get());
        int at = static_cast<int>(::SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
        setSubText(list, at, 1, RPReachText(row->items));
        setSubText(list, at, 2, row->portName);
        m_rows.push_back(std::move(row));
    }
}

void CRPSelectDlg::UpdateStatus() {
    HWND list = List();
    auto count = static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        Row* row = rowAt(list, i);
        if (!row) continue;
        BYTE status[kPrinterStatusSize] = {};
        if (row->hub.ReadFixed("PrinterStatus", status, kPrinterStatusSize))
            row->items.ReadPrinterStatus(status);
        setSubText(list, i, 1, RPReachText(row->items));
        ::SendMessageA(list, LVM_REDRAWITEMS, static_cast<WPARAM>(i), static_cast<LPARAM>(i));
    }
}

int CALLBACK CRPSelectDlg::CompareRows(LPARAM row1, LPARAM row2, LPARAM dialog) {
    auto* self = reinterpret_cast<CRPSelectDlg*>(dialog);
    auto* a = reinterpret_cast<Row*>(row1);
    auto* b = reinterpret_cast<Row*>(row2);
    if (!self || !a || !b) return 0;
    // The texts are taken afresh from each row's connection.
    auto textOf = [&](Row& row) -> std::string {
        switch (self->m_nSortState / 2) {
            case 0:
                return readPrinterName(row.hub);
            case 1:
                refreshItems(row);
                return RPReachText(row.items);
            default:
                refreshItems(row);
                return row.portName + row.items.port.computerName;
        }
    };
    int order = ::lstrcmpA(textOf(*a).c_str(), textOf(*b).c_str());
    order = order < 0 ? -1 : order > 0 ? 1 : 0;
    return (self->m_nSortState & 1) ? -order : order;
}

void CRPSelectDlg::SortBy(int column) {
    if (column < 0 || column > 2) return;
    // A second click on the column sorted ascending turns it round; any other sorts ascending.
    m_nSortState = m_nSortState == column * 2 ? column * 2 + 1 : column * 2;
    ::SendMessageA(List(), LVM_SORTITEMS, reinterpret_cast<WPARAM>(this),
                   reinterpret_cast<LPARAM>(&CompareRows));
}

void CRPSelectDlg::OnOK() {
    HWND list = List();
    auto selected =
        static_cast<int>(::SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    Row* row = selected >= 0 ? rowAt(list, selected) : nullptr;
    if (!row) {
        AfxMessageBox(IDS_CHOOSE_PRINTER, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_strChosen = row->printerName;
    EndDialog(IDOK);
}

void CRPSelectDlg::CloseRows() {
    for (std::unique_ptr<Row>& row : m_rows) {
        if (row->notify && row->hub.Connection()) row->hub.KillNotificationMsg(row->notify);
        row->notify = 0;
        row->hub.Unload();
    }
    m_rows.clear();
}

BOOL CRPSelectDlg::OnDialogMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    switch (message) {
        case kStatusChanged:
            UpdateStatus();
            *pResult = 0;
            return TRUE;
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (!header || header->idFrom != IDC_PRINTER_LIST) break;
            if (header->code == LVN_COLUMNCLICK) {
                SortBy(reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem);
                *pResult = 0;
                return TRUE;
            }
            if (header->code == NM_DBLCLK) {
                // A double click on a row chooses it, as OK does.
                if (reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem >= 0) OnOK();
                *pResult = 0;
                return TRUE;
            }
            break;
        }
        case WM_HELP:
            if (auto* info = reinterpret_cast<const HELPINFO*>(lParam);
                info && AfxGetApp() && !AfxGetApp()->m_strHelpFilePath.empty())
                ::WinHelpA(static_cast<HWND>(info->hItemHandle), AfxGetApp()->m_strHelpFilePath.c_str(),
                           HELP_WM_HELP, reinterpret_cast<ULONG_PTR>(m_helpIds.data()));
            *pResult = TRUE;
            return TRUE;
        case WM_CONTEXTMENU:
            if (AfxGetApp() && !AfxGetApp()->m_strHelpFilePath.empty())
                ::WinHelpA(reinterpret_cast<HWND>(wParam), AfxGetApp()->m_strHelpFilePath.c_str(),
                           HELP_CONTEXTMENU, reinterpret_cast<ULONG_PTR>(m_helpIds.data()));
            *pResult = 0;
            return TRUE;
        case WM_DESTROY:
            // The rows' connections end with the dialog.
            CloseRows();
            break;
        default:
            break;
    }
    return CDialog::OnDialogMessage(message, wParam, lParam, pResult);
}
