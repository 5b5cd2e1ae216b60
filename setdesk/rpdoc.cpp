// The remote panel's document: binding a printer and the items it reads at once.
#include "rpdoc.h"

#include <new>

#include "resource.h"
#include "rpdetail.h"
#include "rptext.h"
#include "rpview.h"

IMPLEMENT_DYNCREATE(CRPDoc)

namespace {

// The items the view follows, with their messages in the same order.
constexpr const char kFollowedItems[] =
    "PrinterStatus;PrinterBinConfig;PrinterOptConfig;PrinterExtStatus;Port";
// Matched to kFollowedItems by position: PrinterStatus and PrinterExtStatus share WM_USER + 4, and
// Port has WM_USER + 3. RegisterNotification() passes the count 5 as a literal, so a new item
// needs its name, its message and that count changed together.
constexpr UINT kFollowedMessages[] = {WM_USER + 4, WM_USER + 5, WM_USER + 6, WM_USER + 4, WM_USER + 3};

constexpr DWORD kPortSize = 260;
constexpr DWORD kPrinterStatusSize = 12;
constexpr DWORD kExtGroup = 1u << 3;  // "PrinterExtStatus" bit 3: the printer is a group printer

// The items the document reads, by name.
constexpr const char kPort[] = "Port";
constexpr const char kPrinterStatus[] = "PrinterStatus";
constexpr const char kPrinterExtStatus[] = "PrinterExtStatus";
constexpr const char kUserAuthority[] = "UserAuthority";
constexpr const char kPrinterMemory[] = "PrinterMemory";
constexpr const char kPrinterBinConfig[] = "PrinterBinConfig";
constexpr const char kEmulationInfo[] = "EmulationInfo";
constexpr const char kPrinterFontInfo[] = "PrinterFontInfo";
constexpr const char kPrinterOptConfig[] = "PrinterOptConfig";
constexpr const char kRPVariables[] = "RPVariables";
constexpr const char kRWResult[] = "RWResult";
constexpr const char kReceivePort[] = "ReceivePort";
constexpr const char kPageCount[] = "PageCount";

constexpr UINT kReadDoneMessage = WM_USER + 1;
constexpr UINT kWriteDoneMessage = WM_USER + 2;
constexpr UINT kPageCountMessage = WM_USER + 10;

// A null on either side is no match, so a spooler record that lacks a name can be compared without
// a check first. The comparison minds case.
bool sameText(LPCSTR a, LPCSTR b) { return a && b && lstrcmpA(a, b) == 0; }

}  // namespace

CRPDoc::CRPDoc() { m_hub.Load(); }

// The notification is ended first, while the hub is still loaded and able to take the call.
CRPDoc::~CRPDoc() {
    KillNotification();
    m_hub.Unload();
}

BOOL CRPDoc::OnNewDocument() {
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CRPDoc::OnOpenDocument(LPCSTR lpszPathName) {
    SetModifiedFlag(FALSE);
    EnumPrinters();
    // The print processor is not looked at here: a group printer of that name is refused later.
    // The name is matched without regard to case and bound as the spooler spells it, so that the
    // connection and the one-panel-per-printer title do not depend on how it was typed.
    for (DWORD i = 0; i < m_printerCount; ++i) {
        // Not checked for null: the index is below m_printerCount, which is above zero only while
        // there is a list.
        const PRINTER_INFO_2A* p = PrinterAt(i);
        if (sameText(p->pDriverName, kRPModelDriver) && p->pPrinterName && lpszPathName &&
            lstrcmpiA(p->pPrinterName, lpszPathName) == 0) {
            OpenPrinter(p->pPrinterName);
            return TRUE;
        }
    }
    return FALSE;
}

// Replaces the connection, then reads the port, the status and the variable items. An item that
// cannot be read is not decoded, so Printer() keeps what it held for it.
void CRPDoc::OpenPrinter(const std::string& name) {
    printerName = name;
    if (name.empty()) return;
    if (m_hub.Connection()) {
        // This must come before CloseManager(), because KillNotification() calls the hub only
        // while there is a connection.
        KillNotification();
        m_hub.CloseManager();
    }
    m_hub.OpenManagerEx(name.c_str());

    BYTE port[kPortSize] = {};
    if (m_hub.ReadFixed(kPort, port, kPortSize)) Printer().ReadPort(port);
    BYTE status[kPrinterStatusSize] = {};
    if (m_hub.ReadFixed(kPrinterStatus, status, kPrinterStatusSize)) Printer().ReadPrinterStatus(status);
    SetTitle(name.c_str());
    ReadVariableItems();
}

// One buffer serves the four items in turn. The font item is moved out of it instead of decoded,
// so the next read has to fill the buffer anew.
void CRPDoc::ReadVariableItems() {
    std::vector<BYTE> record;
    if (m_hub.ReadVariable(kPrinterBinConfig, record)) Printer().ReadBinConfig(record);
    if (m_hub.ReadVariable(kEmulationInfo, record)) Printer().ReadEmulationInfo(record);
    if (m_hub.ReadVariable(kPrinterFontInfo, record)) Printer().fontInfo = std::move(record);
    if (m_hub.ReadVariable(kPrinterOptConfig, record)) Printer().ReadOptConfig(record);
}

void CRPDoc::EnumPrinters() {
    // The list and both counts are reset together, so that each early return below leaves an empty
    // list and not an old count.
    m_printerList.reset();
    m_printerCount = 0;
    m_modelCount = 0;
    constexpr DWORD kFlags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    DWORD needed = 0;
    DWORD returned = 0;
    ::EnumPrintersA(kFlags, nullptr, 2, nullptr, 0, &needed, &returned);
    // The first call has no buffer and only reports the size needed. The second can still fail,
    // for instance when a printer was added in between, and then the list stays empty.
    if (needed == 0) return;
    std::unique_ptr<BYTE[]> list(new (std::nothrow) BYTE[needed]);
    if (!list || !::EnumPrintersA(kFlags, nullptr, 2, list.get(), needed, &needed, &returned)) return;
    // The records stand at the start of the block and their strings lie in the same block, so
    // pointers from PrinterAt() hold only until the next EnumPrinters().
    m_printerList = std::move(list);
    m_printerCount = returned;
    for (DWORD i = 0; i < m_printerCount; ++i)
        if (IsModelPrinter(*PrinterAt(i))) ++m_modelCount;
}

const PRINTER_INFO_2A* CRPDoc::PrinterAt(DWORD index) const {
    if (!m_printerList || index >= m_printerCount) return nullptr;
    return reinterpret_cast<const PRINTER_INFO_2A*>(m_printerList.get()) + index;
}

const PRINTER_INFO_2A* CRPDoc::FirstModelPrinter() const {
    for (DWORD i = 0; i < m_printerCount; ++i)
        if (IsModelPrinter(*PrinterAt(i))) return PrinterAt(i);
    return nullptr;
}

// A printer without a print processor name does not match the group processor, so it still counts
// as a model printer.
bool CRPDoc::IsModelPrinter(const PRINTER_INFO_2A& info) {
    return sameText(info.pDriverName, kRPModelDriver) && !sameText(info.pPrintProcessor, kRPGroupProcessor);
}

// Either source is enough: the print processor in the list of the last EnumPrinters(), or the
// extended status. For example, an extStatus of 0x0A has bit 3 set (0x0A & 0x08 is 0x08), while
// 0x07 has not.
bool CRPDoc::IsGroupPrinter() const {
    for (DWORD i = 0; i < m_printerCount; ++i) {
        const PRINTER_INFO_2A* p = PrinterAt(i);
        if (sameText(p->pPrinterName, printerName.c_str()) && sameText(p->pPrintProcessor, kRPGroupProcessor))
            return true;
    }
    return (Printer().extStatus & kExtGroup) != 0;
}

bool CRPDoc::CheckAuthority() {
    // Without a connection there is no authority to ask for, and the answer is true. When the read
    // fails, the authority already held decides.
    if (!m_hub.Connection()) return true;
    BYTE record[4] = {};
    if (m_hub.ReadFixed(kUserAuthority, record, sizeof record)) Printer().ReadAuthority(record);
    return RPHasPanelRights(Printer().authority);
}

void CRPDoc::RefreshState() {
    BYTE status[kPrinterStatusSize] = {};
    if (m_hub.ReadFixed(kPrinterStatus, status, kPrinterStatusSize)) Printer().ReadPrinterStatus(status);
    // The same four bytes serve three items, so each is decoded before the next read overwrites
    // it.
    BYTE word[4] = {};
    if (m_hub.ReadFixed(kPrinterExtStatus, word, sizeof word)) Printer().ReadExtStatus(word);
    if (m_hub.ReadFixed(kUserAuthority, word, sizeof word)) Printer().ReadAuthority(word);
    if (m_hub.ReadFixed(kPrinterMemory, word, sizeof word)) Printer().ReadMemory(word);
    UpdateState(Transfer());
    ShowStatusMessage(stateText);
}

// Worked out from two fields and not stored, so a caller has to change m_bReading or
// m_writeRequest before it asks for the state. Reading goes first if both are set.
RPTransfer CRPDoc::Transfer() const {
    if (m_bReading) return RPTransfer::Reading;
    if (m_writeRequest != 0) return RPTransfer::Writing;
    return RPTransfer::None;
}

RPAccessState CRPDoc::AccessState() const { return RPComputeAccessState(Printer(), Transfer()); }

// Unlike RefreshState(), this leaves the state text and the status bar alone, and it reads the
// port where the other reads the memory.
void CRPDoc::ReadTransferState() {
    BYTE status[kPrinterStatusSize] = {};
    if (m_hub.ReadFixed(kPrinterStatus, status, kPrinterStatusSize)) Printer().ReadPrinterStatus(status);
    BYTE word[4] = {};
    if (m_hub.ReadFixed(kPrinterExtStatus, word, sizeof word)) Printer().ReadExtStatus(word);
    if (m_hub.ReadFixed(kUserAuthority, word, sizeof word)) Printer().ReadAuthority(word);
    BYTE port[kPortSize] = {};
    if (m_hub.ReadFixed(kPort, port, kPortSize)) Printer().ReadPort(port);
}

void CRPDoc::ShowStatusMessage(const std::string& text) {
    const std::string line = RPStatusBarForm(text);
    for (CView* view : Views())
        if (CFrameWnd* frame = view->GetParentFrame()) frame->SetMessageText(line.c_str());
}

void CRPDoc::BeginWait() {
    HCURSOR previous = ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
    // Only the outermost wait keeps the cursor. In a nested one the previous cursor is already the
    // hourglass, and saving it would leave the hourglass on after the last EndWait().
    if (m_waiting++ == 0) m_restoreCursor = previous;
}

void CRPDoc::EndWait() {
    // A call without an open wait is ignored, so the count cannot fall below zero.
    if (m_waiting == 0) return;
    if (--m_waiting == 0) ::SetCursor(m_restoreCursor ? m_restoreCursor : ::LoadCursorA(nullptr, IDC_ARROW));
}

LONG CRPDoc::StartRead(HWND view) {
    if (m_bReading) return kReadNotStarted;
    Settings().Clear();
    // AccessState() works on the values in Printer(), so they are read again before it is asked.
    ReadTransferState();
    RPAccessState state = AccessState();
    if (state == RPS_BUSY || state == RPS_TRANSFER) return kReadNotStarted;
    // No request is made in this state. The defaults fill the working record and are then copied
    // to the snapshot, so the two start out equal.
    if (state == RPS_WRITEONLY) {
        Settings().CreateRecords();
        LoadDefaults();
        Settings().CopyWorkingToSnapshot();
        return kReadDefaultsLoaded;
    }
    BeginWait();
    ShowStatusMessage(RPLoadString(IDS_STATE_READING));
    // Set before the request goes out, so that Transfer() already answers Reading during the call.
    // When the request is taken, the flag and the wait cursor stay until ReadAndTake() ends them.
    m_bReading = true;
    LONG result = m_hub.GetReqPrinterStatusMsg(kRPVariables, view, kReadDoneMessage);
    if (result != 0) {
        // The request was refused: no answer will come, so nothing is outstanding.
        m_bReading = false;
        EndWait();
    }
    return result;
}

CRPVariables* CRPDoc::FinishRead() {
    // The work is in a function of its own so that the status bar is refreshed whichever way it
    // returns.
    CRPVariables* record = ReadAndTake();
    // The status bar said that the read was running: it shows the state again.
    UpdateState(Transfer());
    ShowStatusMessage(stateText);
    return record;
}

CRPVariables* CRPDoc::ReadAndTake() {
    ReadTransferState();
    // Cleared before AccessState() is asked, since Transfer() would otherwise still report this
    // read as running.
    m_bReading = false;
    RPAccessState state = AccessState();
    // From here on each way out calls EndWait() once, to match the BeginWait() of StartRead().
    if (state == RPS_BUSY || state == RPS_WRITEONLY || state == RPS_TRANSFER) {
        EndWait();
        return Working();
    }
    BYTE result[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    m_hub.ReadFixed(kRWResult, result, sizeof result);
    if (!RPTransferSucceeded(result)) {
        EndWait();
        return nullptr;
    }
    // StartRead() cleared the records, so one found here was made since then. It is kept, and the
    // answer is not read over it.
    if (Working()) {
        EndWait();
        return Working();
    }
    ReadVariableItems();
    BYTE receive[4] = {};
    if (m_hub.ReadFixed(kReceivePort, receive, sizeof receive)) Printer().ReadReceivePort(receive);
    BYTE record[kRPVariablesSize] = {};
    bool read = m_hub.ReadFixed(kRPVariables, record, sizeof record);
    EndWait();
    // A record that is refused leaves no copies behind, so that no page shows it.
    if (!read) {
        Settings().Clear();
        return nullptr;
    }
    return AcceptRead(record) ? Working() : nullptr;
}

// Nothing happens, and no message is posted, while a transfer runs or without a working record.
// When the hub takes the request, the wait cursor and m_writeRequest stay until FinishWrite().
void CRPDoc::StartWrite(HWND view) {
    if (m_bReading || m_writeRequest != 0 || !Working()) return;
    BeginWait();
    ShowStatusMessage(RPLoadString(IDS_STATE_WRITING));
    hub::HREQUEST request = 0;
    LONG result = m_hub.SetReqPrinterStatusMsg(kRPVariables, Working()->Data(), kRPVariablesSize, view,
                                               kWriteDoneMessage, &request);
    // Both are needed: Transfer() takes a request of 0 to mean that no write is running. A result
    // of 0 with a request of 0 is therefore treated as refused and posted as -1.
    if (result == 0 && request != 0) {
        m_writeRequest = request;
        return;
    }
    // Refused at once: the write ends here with the hub's answer, as one that failed.
    EndWait();
    ::PostMessageA(view, kWriteDoneMessage, 0, static_cast<LPARAM>(result != 0 ? result : -1));
}

LONG CRPDoc::FinishWrite() {
    LONG result = -1;
    if (m_writeRequest != 0) {
        LONG answer = 0;
        LONG rc = m_hub.ResSetPrinterStatus(m_writeRequest, &answer);
        // The hub's own error goes before the answer to the write: rc 5 gives 5 whatever the
        // answer is, and rc 0 with answer 3 gives 3. Without an outstanding request the result
        // stays -1.
        result = rc != 0 ? rc : answer;
    }
    // Cleared before RefreshState(), which would otherwise still work out the state as Writing.
    m_writeRequest = 0;
    SetModifiedFlag(FALSE);
    RefreshState();
    // Accepted before the views are told, so that they update from the settled record. Their hint
    // is 0 after a success and -1 after a failure.
    if (result == 0) Settings().AcceptWrite();
    UpdateAllViews(nullptr, result == 0 ? 0 : -1);
    EndWait();
    return result;
}

// This request is not recorded in m_bReading, so Transfer() does not change while the count is on
// its way. GetPageCount() fetches the value once the message has come.
LONG CRPDoc::RequestPageCount(HWND view) {
    return m_hub.GetReqPrinterStatusMsg(kPageCount, view, kPageCountMessage);
}

LONG CRPDoc::GetPageCount() {
    BYTE record[4] = {};
    if (!m_hub.ReadFixed(kPageCount, record, sizeof record)) return -1;
    return RPDecodePageCount(record);
}

BOOL CRPDoc::SaveModified() {
    if (!IsModified()) return TRUE;
    RPAccessState state = AccessState();
    // In these states the document closes without a question, and the changes are not written.
    if (state == RPS_READONLY || state == RPS_TRANSFER || state == RPS_NOTMODEL) return TRUE;
    int answer = AfxMessageBox(IDS_SAVE_BEFORE_EXIT, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDNO) return TRUE;
    // The write is only posted here and ends later, so Yes returns FALSE just as Cancel does and
    // the document stays open meanwhile; m_bSaveOnExit tells the two apart. The loop stops at the
    // first CRPView, so the command is posted once.
    if (answer == IDYES) {
        m_bSaveOnExit = true;
        for (CView* view : Views())
            if (dynamic_cast<CRPView*>(view)) {
                view->PostMessage(WM_COMMAND, ID_RP_WRITE, 0);
                break;
            }
    }
    return FALSE;
}

LONG CRPDoc::RegisterNotification(HWND view) {
    // Ends an earlier registration and sets m_notify to 0, so a failed call below leaves no old
    // handle behind.
    KillNotification();
    hub::HNOTIFY notify = 0;
    LONG result = m_hub.SetNotificationMsgEx(5, kFollowedItems, view, kFollowedMessages, &notify);
    if (result == 0) m_notify = notify;
    return result;
}

void CRPDoc::KillNotification() {
    // The hub is called only with a handle and a connection, but the handle is forgotten in either
    // case, which makes a second call harmless.
    if (m_notify && m_hub.Connection()) m_hub.KillNotificationMsg(m_notify);
    m_notify = 0;
}

int CRPDoc::RunDetailDialog(UINT dialogId) { return RPRunDetailDialog(*this, dialogId); }
