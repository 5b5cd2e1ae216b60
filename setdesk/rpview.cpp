// The remote panel's view: the start from the first update to the first read.
#include "rpview.h"

#include <inkw/password.h>

#include "mainfrm.h"
#include "paneres.h"
#include "resource.h"
#include "rpdetail_resource.h"
#include "rpapp.h"
#include "rpdoc.h"
#include "rpitem.h"
#include "rppassworddlg.h"
#include "rpselectdlg.h"

// Runs the printer panel's form: a tree of settings and a host area showing the pane of the
// current one, over a document that does the reading and writing. The start goes from password to
// printer binding, checks and first read; the end of a read arrives as a window message, and only
// then is the full tree built. Notices come in through OnDialogMessage, menu and key commands
// through OnCmdMsg. m_treeItems pairs items with tree handles, the printer's own item first, and
// m_current is the item whose pane is in use. A rebuild destroys the items, so a pointer held
// across a dialog has to be looked up again.
IMPLEMENT_DYNCREATE(CRPView)

int CRPView::s_exitPosted = 0;

namespace {

// These numbers are shared with whatever posts to the form's window. kReadDone is also posted by
// the view itself, when a read ended at once by loading defaults.
constexpr UINT kReadDone = WM_USER + 1;
constexpr UINT kWriteDone = WM_USER + 2;
constexpr UINT kPortChanged = WM_USER + 3;
constexpr UINT kStatusChanged = WM_USER + 4;
constexpr UINT kBinConfigChanged = WM_USER + 5;
constexpr UINT kOptConfigChanged = WM_USER + 6;
constexpr UINT kPageCountReady = WM_USER + 10;
constexpr UINT kPrintersChanged = WM_USER + 13;
// Help topics of the tree's background and of the pane area without a pane.
constexpr DWORD kTreeTopic = 0x844C044D;
constexpr DWORD kPaneAreaTopic = 0x844C044E;
// The read started half a second after a status change that made the printer readable.
constexpr UINT_PTR kReadTimer = 1;
constexpr UINT kReadDelayMs = 500;
constexpr int kImagesAtStart = 100;
constexpr int kImagesGrowth = 100;
constexpr int kUnavailableOverlay = 1;

}  // namespace

CRPView::CRPView() : CFormView(1000) {}

CRPView::~CRPView() {
    // The settings go first: their panes are windows of the form, which is gone by now.
    m_root.reset();
    // A tree control does not destroy the image list it was given, so the view owns it and frees
    // it here.
    if (m_imageList) ImageList_Destroy(m_imageList);
}

// Gives null without a document or with one of another class. BindPrinterAtStart, StartFirstRead
// and ReadSettings use the result untested, so their callers must have tested it first.
CRPDoc* CRPView::GetDocument() const { return dynamic_cast<CRPDoc*>(m_pDocument); }

// The command is posted, not sent, so the handler that is running now can finish before the frame
// acts on it.
void CRPView::PostExit() {
    if (CFrameWnd* frame = GetParentFrame()) frame->PostMessage(WM_COMMAND, ID_RP_EXIT, 0);
}

// The steps depend on each other: the password decides whether a printer may be bound, the checks
// need the binding, and the search for a running panel needs the bound printer's name.
void CRPView::OnInitialUpdate() {
    CFormView::OnInitialUpdate();
    CRPDoc* doc = GetDocument();
    auto* app = dynamic_cast<CRPApp*>(AfxGetApp());
    if (!doc || !app) return;

    if (PassPasswordGate()) {
        // A document that is already bound keeps its printer, and no selection is offered.
        if (!doc->IsBound()) BindPrinterAtStart();
    } else {
        doc->OpenPrinter("");
    }

    if (!StartupChecks()) {
        // The exit has only been posted at this point; the hide command keeps the frame from being
        // shown by a start that uses m_nCmdShow.
        app->m_nCmdShow = SW_HIDE;
        return;
    }
    HandOverToRunningPanel();
}

// The password the application already holds is tried first, so a right one passes without a
// dialog. After a mismatch it is wiped and the user is asked: IDOK passes, kRetry goes round again
// with the stored password read afresh, and any other answer refuses.
bool CRPView::PassPasswordGate() {
    auto* app = dynamic_cast<CRPApp*>(AfxGetApp());
    CRPPasswordDlg dialog(GetParentFrame());
    for (;;) {
        std::string stored;
        CRPPasswordDlg::ReadStoredPassword(stored);
        bool match = inkw::password::matches(stored, app->m_strPassword);
        // Wiped before the result is looked at, so both ways on from here leave no readable copy
        // in this string.
        inkw::password::wipe(stored);
        if (match) return true;
        inkw::password::wipe(app->m_strPassword);
        INT_PTR answer = dialog.DoModal();
        if (answer == IDOK) return true;
        if (answer != CRPPasswordDlg::kRetry) return false;
    }
}

// Chooses by the number of model printers: none gives a message, one is opened without asking, two
// or more bring up the selection dialog.
void CRPView::BindPrinterAtStart() {
    CRPDoc* doc = GetDocument();
    doc->EnumPrinters();
    if (doc->ModelCount() == 0) {
        doc->OpenPrinter("");
        AfxMessageBox(IDS_NO_MODEL_PRINTER, MB_OK | MB_ICONSTOP);
        return;
    }
    if (doc->ModelCount() == 1) {
        const PRINTER_INFO_2A* first = doc->FirstModelPrinter();
        doc->OpenPrinter(first && first->pPrinterName ? first->pPrinterName : "");
        return;
    }
    // The dialog runs its own message loop, so notices still arrive while it is open. This flag
    // makes OnPrinterListChanged and OnPortChanged return at once, so they neither list the
    // printers again nor close the panel under the dialog.
    m_bSelecting = true;
    doc->KillNotification();
    std::optional<std::string> chosen = RunPrinterSelection("");
    // A cancelled selection opens with an empty name; StartupChecks then finds out through IsBound
    // whether the panel can go on.
    doc->OpenPrinter(chosen ? *chosen : std::string());
    m_bSelecting = false;
}

// Returns no value both on cancel and without a document. The callers read that differently: at
// the start it becomes an empty name, on a change of printer it means the current one.
std::optional<std::string> CRPView::RunPrinterSelection(const std::string& title) {
    CRPDoc* doc = GetDocument();
    if (!doc) return std::nullopt;
    CRPSelectDlg dialog(*doc, GetParentFrame());
    dialog.m_strTitle = title;
    if (dialog.DoModal() != IDOK) return std::nullopt;
    return dialog.m_strChosen;
}

// Settles unsaved edits first, then binds a printer and goes through the same checks and hand-over
// as the start. Answering Yes leaves early: OnWriteDone posts this command again once the write
// has ended.
void CRPView::OnChangePrinter(UINT) {
    CRPDoc* doc = GetDocument();
    if (!doc) return;
    if (doc->AccessState() != RPS_READONLY && doc->IsModified()) {
        int answer = AfxMessageBox(IDS_WRITE_BEFORE_CHANGE, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL) return;
        if (answer == IDYES) {
            // The change comes back once the write is done (or given up).
            m_bChangePending = true;
            // The pending flag must be set before this call, since OnWriteDone decides by it
            // whether to come back to the change.
            OnWrite(ID_RP_WRITE);
            return;
        }
    }
    doc->EnumPrinters();
    if (doc->ModelCount() == 0) {
        // No printer is left to serve: the panel ends without a word, and without the question
        // about the edits the user has just chosen not to write.
        doc->SetModifiedFlag(FALSE);
        if (CFrameWnd* frame = GetParentFrame()) frame->PostMessage(WM_CLOSE);
        return;
    }
    if (doc->ModelCount() == 1) {
        const PRINTER_INFO_2A* only = doc->FirstModelPrinter();
        doc->OpenPrinter(only && only->pPrinterName ? only->pPrinterName : "");
    } else {
        m_bSelecting = true;
        doc->KillNotification();
        std::optional<std::string> chosen = RunPrinterSelection(AfxLoadString(IDS_CHANGE_PRINTER_TITLE));
        // Cancel binds the current printer again; its notification is registered by the checks.
        std::string name = chosen ? *chosen : doc->printerName;
        doc->OpenPrinter(name);
        m_bSelecting = false;
    }
    // StartupChecks builds a root only when there is none. Without this call the tree would go on
    // showing the settings of the printer that was bound before.
    ClearSettingTree();
    if (!StartupChecks()) {
        if (CWinApp* app = AfxGetApp()) app->m_nCmdShow = SW_HIDE;
        return;
    }
    HandOverToRunningPanel();
}

void CRPView::OnUpdateChangePrinter(CCmdUI* pCmdUI) {
    CRPDoc* doc = GetDocument();
    // With fewer than two model printers there is nothing to change to. The count is the one from
    // the last listing, not a fresh one.
    pCmdUI->Enable(doc && doc->AccessState() != RPS_TRANSFER && doc->ModelCount() >= 2);
}

// Lists the printers again and looks for the bound name. While it is still there the change
// concerned another printer and passes without a word.
void CRPView::OnPrinterListChanged() {
    CRPDoc* doc = GetDocument();
    if (!doc || !doc->IsBound() || m_bSelecting) return;
    const std::string bound = doc->printerName;
    doc->EnumPrinters();
    for (DWORD i = 0; i < doc->PrinterCount(); ++i) {
        const PRINTER_INFO_2A* p = doc->PrinterAt(i);
        if (p && p->pPrinterName && bound == p->pPrinterName) return;
    }
    if (m_bReported) return;
    // Set before the message box, whose message loop can deliver further notices. OnPortChanged
    // and ReportFatal test the same flag, so the user gets one closing message, not a stack of
    // them.
    m_bReported = true;
    AfxMessageBox(IDS_PRINTER_DELETED, MB_OK);
    PostExit();
}

void CRPView::OnPortChanged() {
    if (m_bReported || m_bSelecting) return;
    m_bReported = true;
    AfxMessageBox(IDS_PORT_CHANGED, MB_OK | MB_ICONINFORMATION);
    if (CFrameWnd* frame = GetParentFrame()) frame->PostMessage(WM_CLOSE);
}

// Returns false when the panel must end, with the exit already posted. True does not promise a
// running read: if none could be started, the panel stays open with just the printer's item in the
// tree.
bool CRPView::StartupChecks() {
    ResizeParentToFit();
    CRPDoc* doc = GetDocument();
    if (!doc || !doc->IsBound()) {
        PostExit();
        return false;
    }
    doc->RefreshState();
    // The state is worked out as if no transfer were under way, so it tells about the printer and
    // not about the panel's own work.
    RPAccessState state = RPComputeAccessState(doc->Printer(), RPTransfer::None);

    struct Refusal {
        bool refused;
        UINT text;
        UINT icon;
    };
    // The first row that applies wins, so the order is the priority: a printer with no link and no
    // rights is reported as having no link. All the conditions are evaluated while the table is
    // filled, so CheckAuthority and IsGroupPrinter run even when an earlier row refuses.
    const Refusal refusals[] = {
        {state == RPS_NOLINK, IDS_NO_LINK, MB_ICONSTOP},
        {state == RPS_NOTMODEL, IDS_NOT_MODEL, MB_ICONSTOP},
        {!doc->CheckAuthority(), IDS_NO_RIGHTS, MB_ICONEXCLAMATION},
        {doc->IsGroupPrinter(), IDS_GROUP_PRINTER, MB_ICONEXCLAMATION},
        {state == RPS_BADPORT, IDS_NO_LINK, MB_ICONEXCLAMATION},
    };
    for (const Refusal& r : refusals) {
        if (!r.refused) continue;
        AfxMessageBox(r.text, MB_OK | r.icon);
        PostExit();
        return false;
    }

    // Reached only by a printer that passed the checks. Both selection paths stopped the
    // notification before their dialog, and this starts it for the printer now bound.
    doc->RegisterNotification(m_hWnd);
    RPReadStart read = StartFirstRead();
    // The printer's item is there while the read runs; the settings below it follow in OnReadDone.
    if (!m_root) BuildRoot();
    if (read == RPReadStart::DefaultsLoaded) {
        AfxMessageBox(IDS_DEFAULTS_SHOWN, MB_OK | MB_ICONINFORMATION);
        // Loaded defaults mean that no read is left to report its end. This is kReadDone, posted
        // by the view so that OnReadDone still builds the tree.
        PostMessage(WM_USER + 1, 1, 0);
    }
    return true;
}

RPReadStart CRPView::StartFirstRead() {
    LONG result = GetDocument()->StartRead(m_hWnd);
    if (result == 0) return RPReadStart::Started;
    if (result == CRPDoc::kReadDefaultsLoaded) return RPReadStart::DefaultsLoaded;
    return RPReadStart::NotStarted;
}

HWND CRPView::Tree() const { return m_hWnd ? ::GetDlgItem(m_hWnd, IDC_SETTING_TREE) : nullptr; }

// Takes everything down in dependency order. The tree is emptied while the items still live,
// because deleting rows can send selection notices that carry item pointers; the image list is
// detached before it is destroyed; the settings go last. It may be called with nothing built.
void CRPView::ClearSettingTree() {
    HWND tree = Tree();
    if (tree) {
        ::SendMessageA(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, 0);
        ::SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    }
    if (m_imageList) ImageList_Destroy(m_imageList);
    m_imageList = nullptr;
    m_treeItems.clear();
    m_rootTreeItem = nullptr;
    m_current = nullptr;
    // The settings go with their panes, children before siblings.
    m_root.reset();
}

// An item gets its pane once and keeps it, so a second call changes nothing. Without the host
// control the item stays without a pane.
void CRPView::AttachPane(CRPItem* item) {
    if (item->GetPane()) return;
    if (HWND host = ::GetDlgItem(m_hWnd, IDC_PANE_HOST)) item->SetPane(RPCreatePane(*item, host));
}

// Starts from an empty tree and puts in the printer's own item alone. The row is inserted with
// text and pointer only; its image and state come from RefreshItem at the end.
void CRPView::BuildRoot() {
    ClearSettingTree();
    HWND tree = Tree();
    CRPDoc* doc = GetDocument();
    if (!tree || !doc) return;
    m_root = std::make_unique<CRPRootItem>();
    m_imageList = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, kImagesAtStart, kImagesGrowth);
    if (m_imageList) {
        HICON overlay = static_cast<HICON>(::LoadImageA(
            ::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_UNAVAILABLE), IMAGE_ICON, 16, 16, LR_SHARED));
        int index = overlay ? ImageList_AddIcon(m_imageList, overlay) : -1;
        // Registers the added icon as overlay number 1, the number RefreshItem puts into a row's
        // state. A failed load or add gives -1, and the tree then works without the mark.
        if (index >= 0) ImageList_SetOverlayImage(m_imageList, index, kUnavailableOverlay);
        ::SendMessageA(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(m_imageList));
    }
    m_root->Initialize(doc);
    AttachPane(m_root.get());
    m_root->AddImages(m_imageList);
    std::string text = m_root->GetText();
    TVINSERTSTRUCTA insert{};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = text.data();
    // OnNotify turns this value back into a CRPItem pointer, so it must be stored as exactly that
    // type; the address of the derived object need not be the same.
    insert.item.lParam = reinterpret_cast<LPARAM>(static_cast<CRPItem*>(m_root.get()));
    m_rootTreeItem = reinterpret_cast<HTREEITEM>(
        ::SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
    // This entry has to be the first: BuildSettingTree keeps entry 0 and throws away the rest.
    m_treeItems.emplace_back(m_root.get(), m_rootTreeItem);
    // Made current before the row is selected, so the selection notice finds nothing left to
    // change.
    MakeCurrent(m_root.get());
    ::SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(m_rootTreeItem));
    RefreshItem(m_root.get(), m_rootTreeItem);
}

// Walks the siblings in a loop and the children by recursion; a null item ends it. Entries are
// recorded parent first: A with children A1 and A2, followed by B, gives A, A1, A2, B.
// BuildSettingTree relies on this order when it deletes backwards.
void CRPView::InsertItems(CRPItem* item, HTREEITEM parent) {
    HWND tree = Tree();
    for (; item; item = item->GetNext()) {
        // The item is tied to the document before its pane, images and text are asked for.
        item->Initialize(GetDocument());
        AttachPane(item);
        item->AddImages(m_imageList);
        std::string text = item->GetText();
        TVINSERTSTRUCTA insert{};
        insert.hParent = parent;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_PARAM;
        insert.item.pszText = text.data();
        insert.item.lParam = reinterpret_cast<LPARAM>(item);
        auto handle = reinterpret_cast<HTREEITEM>(
            ::SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
        m_treeItems.emplace_back(item, handle);
        RefreshItem(item, handle);
        InsertItems(item->GetChild(), handle);
    }
}

// Replaces everything below the printer's item with the settings the document now holds. Called
// after each successful read, so it must cope with an earlier tree still in place.
void CRPView::BuildSettingTree() {
    CRPDoc* doc = GetDocument();
    HWND tree = Tree();
    if (!doc || !tree) return;
    if (!m_root) BuildRoot();
    if (!m_root) return;
    // A tree built before is replaced, keeping the printer item.
    if (m_current != m_root.get()) MakeCurrent(m_root.get());
    // Runs from the last entry down to entry 1, so children go before their parents and no handle
    // is used after its parent has taken it along. With 4 entries it deletes 3, 2 and 1 and leaves
    // 0.
    for (size_t i = m_treeItems.size(); i-- > 1;)
        ::SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(m_treeItems[i].second));
    m_treeItems.resize(1);
    auto* app = dynamic_cast<CRPApp*>(AfxGetApp());
    m_root->SetChild(RPBuildSettingTree(*doc, app && app->m_bShowPageCount));
    InsertItems(m_root->GetChild(), m_rootTreeItem);
    ::SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(m_rootTreeItem));
    MakeCurrent(m_root.get());
    ::SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(m_rootTreeItem));
    // Entry 1 is the first setting under the printer, by the order InsertItems records; it is
    // opened as well.
    if (m_treeItems.size() > 1)
        ::SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(m_treeItems[1].second));
    ::SendMessageA(tree, TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(m_rootTreeItem));
    ::SetFocus(tree);
}

// The pane and item are brought up to date first, because the text, image and enabled state read
// afterwards depend on it.
void CRPView::RefreshItem(CRPItem* item, HTREEITEM handle) {
    HWND tree = Tree();
    item->RefreshWithPane();
    std::string text = item->GetText();
    int image = item->GetImage();
    TVITEMA change{};
    change.mask = TVIF_TEXT | TVIF_HANDLE | TVIF_STATE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    change.hItem = handle;
    change.pszText = text.data();
    change.stateMask = TVIS_OVERLAYMASK;
    // Overlay 1 becomes 0x100 in the state bits. As the mask covers the overlay bits, a state of 0
    // takes the mark off again once the setting is enabled.
    change.state = item->IsEnabled() ? 0 : INDEXTOOVERLAYMASK(kUnavailableOverlay);
    change.iImage = image;
    change.iSelectedImage = image;
    ::SendMessageA(tree, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&change));
}

void CRPView::RefreshSettings() {
    for (auto& [item, handle] : m_treeItems) RefreshItem(item, handle);
}

// Hint 0 brings only the panes into line with their items, hint 1 refreshes the tree rows too.
// Other hints do nothing.
void CRPView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) {
    (void)pSender;
    (void)pHint;
    if (lHint == 0) {
        for (auto& entry : m_treeItems) entry.first->SyncPane();
    } else if (lHint == 1) {
        RefreshSettings();
    }
}

// Looks the selected handle up in m_treeItems instead of trusting the row's stored pointer, so the
// result is an item the view still lists, or null.
CRPItem* CRPView::SelectedItem(HTREEITEM* handle) const {
    HWND tree = Tree();
    if (!tree) return nullptr;
    auto selected = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    for (const auto& [item, h] : m_treeItems) {
        if (h != selected) continue;
        if (handle) *handle = h;
        return item;
    }
    return nullptr;
}

// Compares pointers without following them, so it may be asked about an item that has since been
// destroyed. The checks after Step and Apply depend on this.
HTREEITEM CRPView::HandleOf(const CRPItem* item) const {
    for (const auto& [i, h] : m_treeItems)
        if (i == item) return h;
    return nullptr;
}

void CRPView::MakeCurrent(CRPItem* item) {
    if (m_current == item) {
        // The current item's pane may have been hidden meanwhile, so it is shown again even though
        // nothing changes.
        if (item) item->ShowPane(SW_SHOW);
        return;
    }
    if (m_current) m_current->ShowPane(SW_HIDE);
    m_current = item;
    if (m_current) m_current->ShowPane(SW_SHOW);
}

void CRPView::EnableTree(bool enable) {
    if (HWND tree = ::GetDlgItem(m_hWnd, IDC_SETTING_TREE)) ::EnableWindow(tree, enable ? TRUE : FALSE);
}

// m_bReported holds for this view, s_exitPosted for the whole process: further reports neither
// show a second box nor post a second exit from here.
void CRPView::ReportFatal(UINT text, UINT icon) {
    if (m_bReported) return;
    m_bReported = true;
    AfxMessageBox(text, MB_OK | icon);
    if (s_exitPosted == 0) PostExit();
    ++s_exitPosted;
}

// Finishes a read and builds the tree. On failure the user may retry in the loop; on cancel the
// tree stays as it is.
void CRPView::OnReadDone() {
    CRPDoc* doc = GetDocument();
    if (!doc) return;
    for (;;) {
        if (doc->FinishRead()) {
            doc->RequestPageCount(m_hWnd);
            BuildSettingTree();
            return;
        }
        if (AfxMessageBox(IDS_READ_FAILED, MB_RETRYCANCEL | MB_ICONEXCLAMATION) != IDRETRY) return;
        // Other messages are handled while the box is open, so the document may have become usable
        // in the meantime; then no further read is started.
        if (doc->Working()) return;
        LONG started = doc->StartRead(m_hWnd);
        // A read that was accepted ends with its own message; the defaults are shown at once.
        if (started != CRPDoc::kReadDefaultsLoaded) return;
    }
}

// The old settings are taken down before the read starts, and only the printer's item stands in
// the tree until the read ends.
void CRPView::ReadSettings() {
    CRPDoc* doc = GetDocument();
    ClearSettingTree();
    LONG started = doc->StartRead(m_hWnd);
    BuildRoot();
    if (started == CRPDoc::kReadDefaultsLoaded) PostMessage(kReadDone, 1, 0);
}

void CRPView::OnRead(UINT) {
    CRPDoc* doc = GetDocument();
    if (!doc) return;
    // The state is fetched anew so that the question below goes by the present access. For a
    // read-only printer the edits are dropped without asking, as they could not be written.
    doc->RefreshState();
    if (doc->AccessState() != RPS_READONLY && doc->IsModified() &&
        AfxMessageBox(IDS_DISCARD_AND_RELOAD, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    ReadSettings();
}

// Does nothing while a read or write is running. m_current stays unchanged throughout, so
// OnWriteDone knows which pane to bring back.
void CRPView::OnWrite(UINT) {
    CRPDoc* doc = GetDocument();
    if (!doc || doc->IsReading() || doc->IsWriting()) return;
    // StepSelected refuses to work on a disabled tree, so no setting is stepped during the write.
    EnableTree(false);
    doc->StartWrite(m_hWnd);
    // While the write runs the printer's state is shown in place of the current setting.
    if (m_current) m_current->ShowPane(SW_HIDE);
    // Comes after the hiding: when the printer's item is itself the current one, this order leaves
    // its pane visible.
    if (m_root) m_root->ShowPane(SW_SHOW);
    RefreshSettings();
}

// A retry keeps the tree disabled and the printer's pane in view, and ends here again. Success and
// a write given up take the same way out, so the tree is enabled in both cases.
void CRPView::OnWriteDone() {
    CRPDoc* doc = GetDocument();
    if (!doc) return;
    LONG result = doc->FinishWrite();
    if (result != 0 && AfxMessageBox(IDS_WRITE_FAILED, MB_RETRYCANCEL | MB_ICONEXCLAMATION) == IDRETRY) {
        doc->StartWrite(m_hWnd);
        RefreshSettings();
        return;
    }
    EnableTree(true);
    if (m_root && m_current != m_root.get()) m_root->ShowPane(SW_HIDE);
    if (m_current) m_current->ShowPane(SW_SHOW);
    RefreshSettings();
    // A write made for closing takes precedence: the frame is closed and a pending change of
    // printer is not started.
    if (doc->m_bSaveOnExit) {
        if (CFrameWnd* frame = GetParentFrame()) frame->PostMessage(WM_CLOSE);
        return;
    }
    if (m_bChangePending) {
        // Cleared before the command is posted, so a later write does not bring the change up
        // again.
        m_bChangePending = false;
        if (CFrameWnd* frame = GetParentFrame()) frame->PostMessage(WM_COMMAND, ID_RP_CHANGE_PRINTER, 0);
    }
}

void CRPView::OnDefaults(UINT) {
    CRPDoc* doc = GetDocument();
    if (!doc || !doc->Working()) return;
    doc->LoadDefaults();
    doc->UpdateAllViews(nullptr, 1);
}

// Steps the selected setting, refreshes its row and lets the settings work out whether they differ
// from before. A tree disabled by a running write stops it at the start.
void CRPView::StepSelected(RPStep direction) {
    CRPDoc* doc = GetDocument();
    HWND tree = Tree();
    if (!doc || !tree || !::IsWindowEnabled(tree)) return;
    HTREEITEM handle = nullptr;
    CRPItem* item = SelectedItem(&handle);
    if (!item) return;
    MakeCurrent(item);
    item->Step(direction);
    // A dialog may have closed the tree underneath (a new read); the item is then gone.
    if (HandleOf(item) != handle) return;
    RefreshItem(item, handle);
    doc->Settings().UpdateModified();
    // A hopper type decides what the hopper paper sizes offer: every setting is refreshed.
    if (item->RefreshesAll()) doc->UpdateAllViews(nullptr, 1);
}

void CRPView::OnStep(UINT nID) {
    // Space steps the setting only while the tree has the focus; in a pane it is the pane's.
    if (::GetFocus() != Tree()) return;
    StepSelected(nID == ID_RP_STEP_BACKWARD ? RPStep::Backward : RPStep::Forward);
}

void CRPView::OnTreeDoubleClick() {
    HWND tree = Tree();
    if (::GetFocus() != tree) return;
    // A double click counts only on an item's icon or label.
    DWORD where = ::GetMessagePos();
    TVHITTESTINFO hit{};
    // The position is packed as two 16-bit halves in screen coordinates, which are negative on a
    // monitor left of or above the primary one. The cast keeps the sign: 0xFFF6 gives -10, not
    // 65526.
    hit.pt.x = static_cast<short>(LOWORD(where));
    hit.pt.y = static_cast<short>(HIWORD(where));
    ::ScreenToClient(tree, &hit.pt);
    ::SendMessageA(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    if (!hit.hItem || !(hit.flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL))) return;
    StepSelected(RPStep::Forward);
}

void CRPView::OnApply() {
    CRPDoc* doc = GetDocument();
    HTREEITEM handle = nullptr;
    CRPItem* item = SelectedItem(&handle);
    if (!doc || !item) return;
    m_current = item;
    if (item->Apply() == 0) return;
    // If applying rebuilt the tree, the item is no longer listed and must not be touched.
    if (HandleOf(item) != handle) return;
    // One value can change what other settings show, so all rows are refreshed and not just this
    // one.
    RefreshSettings();
    RefreshItem(item, handle);
    doc->Settings().UpdateModified();
}

// Works as a switch, whichever command of its range arrives: from anywhere else the focus goes to
// the tree, from the tree into the current pane.
void CRPView::OnFocusKey(UINT) {
    HWND tree = Tree();
    if (!tree) return;
    if (::GetFocus() != tree) {
        ::SetFocus(tree);
        return;
    }
    if (m_current) m_current->FocusPane();
}

void CRPView::OnGroupKey(UINT nID) {
    struct GroupKey {
        UINT command;
        UINT name;
    };
    // Pairs each group key with the text its setting shows in the tree. The match is by that text,
    // so an item's caption and the string here must stay identical, or the key does nothing.
    static constexpr GroupKey kKeys[] = {
        {ID_RP_KEY_PRINT_QUALITY, IDS_PRINT_QUALITY},
        {ID_RP_KEY_ADVANCED_PAPER, IDS_ADVANCED_PAPER},
        {ID_RP_KEY_FONTS, IDS_FONTS},
        {ID_RP_KEY_PORT_EMULATION, IDS_PORT_EMULATION},
        {ID_RP_KEY_ENVIRONMENT, IDS_ENVIRONMENT},
        {ID_RP_KEY_DUPLEX, IDS_DUPLEX},
        {ID_RP_KEY_OTHER, IDS_OTHER},
    };
    CRPItem* item = SelectedItem();
    if (!item) return;
    for (const GroupKey& key : kKeys) {
        if (key.command != nID) continue;
        // Only while that group is the current setting: the key opens its dialog by stepping it.
        if (item->GetText() == AfxLoadString(key.name)) StepSelected(RPStep::Forward);
        return;
    }
}

void CRPView::OnHelp(UINT) {
    CWinApp* app = AfxGetApp();
    if (app && m_current) app->WinHelp(m_current->GetHelpTopic(), HELP_CONTEXT);
}

void CRPView::OnUpdateHelp(CCmdUI* pCmdUI) {
    CWinApp* app = AfxGetApp();
    pCmdUI->Enable(app && !app->m_strHelpFilePath.empty());
}

// Goes from the most exact topic to the most general: tree row or tree background, then the
// editing control, the pane, and the empty pane area. 0 means the point is outside both, and no
// help is opened.
DWORD CRPView::HelpTopicAt(HWND window, POINT screen) const {
    HWND tree = Tree();
    if (window && window == tree) {
        TVHITTESTINFO hit{};
        hit.pt = screen;
        ::ScreenToClient(tree, &hit.pt);
        ::SendMessageA(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        if (hit.hItem && (hit.flags & TVHT_ONITEM))
            for (const auto& [item, handle] : m_treeItems)
                if (handle == hit.hItem) return item->GetHelpTopic();
        return kTreeTopic;
    }
    HWND host = ::GetDlgItem(m_hWnd, IDC_PANE_HOST);
    RECT area{};
    ::GetWindowRect(host, &area);
    if (!::PtInRect(&area, screen)) return 0;
    CRPPane* pane = m_current ? m_current->GetPane() : nullptr;
    if (!pane || !::IsWindowVisible(pane->GetHwnd())) return kPaneAreaTopic;
    // The control that edits the value has the setting's topic, the rest of the pane the pane's.
    POINT local = screen;
    ::ScreenToClient(pane->GetHwnd(), &local);
    // This call returns the pane's own window when the point hits no child, and null when it lies
    // outside; both give id 0 and so the pane's topic.
    HWND control = ::ChildWindowFromPoint(pane->GetHwnd(), local);
    int id = control && control != pane->GetHwnd() ? ::GetDlgCtrlID(control) : 0;
    if (id == IDC_PANE_LIST || id == IDC_PANE_NUMBER || id == IDC_PANE_SPIN || id == IDC_PANE_SLIDER ||
        id == IDC_PANE_BUTTON)
        return m_current->GetHelpTopic();
    return CWinApp::kHelpResourceBase + m_current->GetPaneTemplate();
}

void CRPView::OnNotify(NMHDR* header, LRESULT* pResult) {
    *pResult = 0;
    if (header->idFrom != IDC_SETTING_TREE) return;
    if (header->code == TVN_SELCHANGEDA) {
        auto* change = reinterpret_cast<NMTREEVIEWA*>(header);
        auto* item = reinterpret_cast<CRPItem*>(change->itemNew.lParam);
        // Selection notices also come while rows are being deleted or inserted, so the pointer
        // counts only if the item is listed at that moment.
        if (item && HandleOf(item)) MakeCurrent(item);
    } else if (header->code == NM_DBLCLK) {
        OnTreeDoubleClick();
        // The tree does not expand or collapse an item the double click stepped.
        *pResult = 1;
    }
}

// Applies the link, model and rights checks of the start to a running panel, in the same order,
// and plans a read when the printer is readable but nothing usable has been read.
void CRPView::OnStatusChange() {
    CRPDoc* doc = GetDocument();
    if (!doc) return;
    doc->RefreshState();
    RPAccessState state = doc->AccessState();
    if (state == RPS_NOLINK) {
        ReportFatal(IDS_NO_LINK, MB_ICONSTOP);
        return;
    }
    if (state == RPS_NOTMODEL) {
        ReportFatal(IDS_NOT_MODEL, MB_ICONSTOP);
        return;
    }
    if (!doc->CheckAuthority()) {
        ReportFatal(IDS_NO_RIGHTS, MB_ICONEXCLAMATION);
        return;
    }
    // Setting a timer that is already running starts it over, so a burst of changes leads to one
    // read: changes at 0, 200 and 400 ms give a read at about 900 ms.
    if ((state == RPS_READWRITE || state == RPS_READONLY) && !doc->Working())
        ::SetTimer(m_hWnd, kReadTimer, kReadDelayMs, nullptr);
    RefreshSettings();
}

void CRPView::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kReadTimer) return;
    ::KillTimer(m_hWnd, kReadTimer);
    CRPDoc* doc = GetDocument();
    // Any result but 0, loaded defaults included, goes on to the read command, which clears the
    // tree and tries again from the beginning.
    if (doc && doc->StartRead(m_hWnd) != 0) PostMessage(WM_COMMAND, ID_RP_READ, 0);
}

void CRPView::OnPageCountReady() { RefreshSettings(); }

void CRPView::OnUpdateRead(CCmdUI* pCmdUI) {
    CRPDoc* doc = GetDocument();
    // A missing document counts as busy, which disables the command. The check mark shows that a
    // read is running.
    RPAccessState state = doc ? doc->AccessState() : RPS_BUSY;
    pCmdUI->Enable(state != RPS_BUSY && state != RPS_WRITEONLY && state != RPS_TRANSFER);
    pCmdUI->SetCheck(doc && doc->IsReading() ? 1 : 0);
}

void CRPView::OnUpdateWrite(CCmdUI* pCmdUI) {
    CRPDoc* doc = GetDocument();
    RPAccessState state = doc ? doc->AccessState() : RPS_BUSY;
    // A write-only printer can be written at any time, as its settings cannot be compared with a
    // read. Otherwise there must be edits: read-write without changes stays disabled.
    bool enable = state == RPS_WRITEONLY || (doc && doc->IsModified() && state != RPS_BUSY &&
                                             state != RPS_READONLY && state != RPS_TRANSFER);
    pCmdUI->Enable(enable);
    pCmdUI->SetCheck(doc && doc->IsWriting() ? 1 : 0);
}

void CRPView::OnUpdateDefaults(CCmdUI* pCmdUI) {
    CRPDoc* doc = GetDocument();
    pCmdUI->Enable(doc && doc->AccessState() != RPS_TRANSFER && doc->Working());
}

BOOL CRPView::OnCmdMsg(UINT nID, int nCode, void* pExtra) {
    // Each row covers a run of command numbers from first to last, so the ids between the two ends
    // must stay consecutive and in this order. Commands without a row go on to the form's own
    // handling.
    static const AFX_COMMAND_ENTRY<CRPView> table[] = {
        {ID_RP_READ, ID_RP_READ, &CRPView::OnRead, &CRPView::OnUpdateRead},
        {ID_RP_WRITE, ID_RP_WRITE, &CRPView::OnWrite, &CRPView::OnUpdateWrite},
        {ID_RP_DEFAULTS, ID_RP_DEFAULTS, &CRPView::OnDefaults, &CRPView::OnUpdateDefaults},
        {ID_RP_STEP_FORWARD, ID_RP_STEP_BACKWARD, &CRPView::OnStep, nullptr},
        {ID_RP_FOCUS_NEXT, ID_RP_FOCUS_ENTER, &CRPView::OnFocusKey, nullptr},
        {ID_RP_KEY_PRINT_QUALITY, ID_RP_KEY_OTHER, &CRPView::OnGroupKey, nullptr},
        {IDC_PANE_HOST, IDC_PANE_HOST, &CRPView::OnApplyCommand, nullptr},
        {ID_HELP, ID_HELP, &CRPView::OnHelp, &CRPView::OnUpdateHelp},
        {ID_RP_CHANGE_PRINTER, ID_RP_CHANGE_PRINTER, &CRPView::OnChangePrinter,
         &CRPView::OnUpdateChangePrinter},
    };
    if (AfxDispatchCommand(this, table, nID, nCode, pExtra)) return TRUE;
    return CFormView::OnCmdMsg(nID, nCode, pExtra);
}

// Rebuilds the title a panel's frame carries, since HandOverToRunningPanel searches by it. With
// printer P1 and application title Panel it is "Panel - P1" on Windows NT 3.51 and "P1 - Panel"
// elsewhere.
std::string CRPView::PanelTitle(const std::string& printerName) {
    std::string appTitle = AfxLoadString(IDS_APP_TITLE);
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    bool nt351 = ::GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT &&
                 version.dwMajorVersion == 3 && version.dwMinorVersion == 51;
    return nt351 ? appTitle + " - " + printerName : printerName + " - " + appTitle;
}

// Looks for another panel already serving this printer. If there is one it comes to the front and
// this one exits; the result is true in that case.
bool CRPView::HandOverToRunningPanel() {
    CRPDoc* doc = GetDocument();
    if (!doc || !doc->IsBound()) return false;
    const std::string name = doc->printerName;
    const std::string title = PanelTitle(name);
    // This frame must not find itself: for the look-up its title is made different.
    doc->SetTitle((name + " ").c_str());
    // The search compares whole titles, so the added space is enough to leave this frame out. The
    // title is put back right after, whatever was found.
    HWND running = ::FindWindowA(nullptr, title.c_str());
    doc->SetTitle(name.c_str());
    if (!running) return false;
    PostExit();
    ::SetForegroundWindow(running);
    if (CWinApp* app = AfxGetApp()) app->m_nCmdShow = SW_HIDE;
    return true;
}

// Messages handled here end with result 0 and TRUE; unknown ones go to the base class with the
// result left to it.
BOOL CRPView::OnDialogMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    switch (message) {
        case kReadDone:
            OnReadDone();
            break;
        case kWriteDone:
            OnWriteDone();
            break;
        case kStatusChanged:
            OnStatusChange();
            break;
        case kPageCountReady:
            OnPageCountReady();
            break;
        case WM_NOTIFY:
            OnNotify(reinterpret_cast<NMHDR*>(lParam), pResult);
            // Returns directly because OnNotify has set its own result: the 1 after a double click
            // would be lost to the zero below.
            return TRUE;
        case WM_CONTEXTMENU: {
            // Screen coordinates again, cast to keep their sign on monitors left of or above the
            // primary one.
            POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            DWORD topic = HelpTopicAt(reinterpret_cast<HWND>(wParam), at);
            if (topic != 0)
                if (CWinApp* app = AfxGetApp()) app->WinHelp(topic, HELP_CONTEXT);
            break;
        }
        case kPrintersChanged:
            OnPrinterListChanged();
            break;
        case WM_TIMER:
            OnTimer(static_cast<UINT_PTR>(wParam));
            break;
        case kPortChanged:
            OnPortChanged();
            break;
        case kBinConfigChanged:
        case kOptConfigChanged:
            // The printer's bins and options are read again with each read; a change alone does
            // nothing.
            break;
        default:
            return CFormView::OnDialogMessage(message, wParam, lParam, pResult);
    }
    *pResult = 0;
    return TRUE;
}
