// The root view: a frame window holding a list control of the root folder's elements.
#include "FLDView.h"

#include "element_id.h"
#include "foldextapi.h"
#include "guids.h"
#include "namespace_keys.h"
#include "resource.h"
#include "view_shared.h"

#include <shellapi.h>

#include <string>

namespace foldext {

using inkw::com::ComPtr;
using inkw::com::InterfaceEntry;
using inkw::com::interfaceEntry;
using namespace views;

namespace {

constexpr char kViewClass[] = "SysListView32Container";
constexpr UINT kListId = 1;

// The root view's merges: "open" at the top of the File popup, the two view commands in front
// of the View popup's options separator.
constexpr MenuMerge kRootMerges[] = {
    {FCIDM_MENU_FILE, IDM_ELEMENT, 0},
    {FCIDM_MENU_EDIT, 0, 0},
    {FCIDM_MENU_VIEW, IDM_VIEW, FCIDM_MENU_VIEW_SEP_OPTIONS},
    {FCIDM_MENU_TOOLS, 0, 0},
    {FCIDM_MENU_HELP, 0, 0},
};

bool registerViewClass(WNDPROC proc) {
    WNDCLASSA wc{};
    HINSTANCE module = inkw::com::thisModule();
    if (GetClassInfoA(module, kViewClass, &wc)) return true;
    wc.style = CS_PARENTDC;
    wc.lpfnWndProc = proc;
    wc.hInstance = module;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kViewClass;
    return RegisterClassA(&wc) != 0;
}

// The comment of an element: its NameSpace key's "COMMENT" value.
std::string commentOf(LPCITEMIDLIST item) {
    CLSID clsid;
    USHORT id = 0;
    if (!readElement(item, clsid, id)) return {};
    OLECHAR wide[40];
    StringFromGUID2(clsid, wide, 40);
    char guid[40] = {};
    WideCharToMultiByte(CP_ACP, 0, wide, -1, guid, sizeof guid, nullptr, nullptr);
    std::string key = std::string(kNameSpaceKey) + "\\" + guid;
    HKEY h = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return {};
    char text[260] = {};
    DWORD type = 0, size = sizeof text - 1;
    LONG rc = RegQueryValueExA(h, "comment", nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(h);
    return rc == ERROR_SUCCESS && type == REG_SZ ? std::string(text) : std::string();
}

}  // namespace

FLDView::FLDView(IShellFolder* folder, HWND owner) : folder_(folder), owner_(owner) {}

FLDView::~FLDView() {
    if (window_) DestroyViewWindow();
}

const InterfaceEntry* FLDView::interfaces() {
    static const InterfaceEntry table[] = {
        interfaceEntry<FLDView, IShellView>(IID_IShellView),
        interfaceEntry<FLDView, IShellView>(IID_IOleWindow),
        interfaceEntry<FLDView, IShellView>(IID_IFLDView),
        {nullptr, nullptr},
    };
    return table;
}

// ---- IOleWindow ----

STDMETHODIMP FLDView::GetWindow(HWND* phwnd) {
    if (phwnd) *phwnd = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP FLDView::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

// ---- IShellView ----

STDMETHODIMP FLDView::TranslateAccelerator(MSG*) { return S_FALSE; }

STDMETHODIMP FLDView::EnableModeless(BOOL) { return E_NOTIMPL; }

STDMETHODIMP FLDView::UIActivate(UINT uState) {
    if (uState == uiState_) return S_OK;
    // Every change rebuilds the composite menu; leaving an active state takes it down.
    removeCompositeMenu(browser_.get(), composite_);
    if (uState != SVUIA_DEACTIVATE) {
        if (!browser_) return E_FAIL;
        composite_ = installCompositeMenu(browser_.get(), kRootMerges,
                                          sizeof kRootMerges / sizeof kRootMerges[0], &settings_, list_);
        if (!composite_) return E_FAIL;
        // "Open" waits for a selection.
        EnableMenuItem(composite_, kCommandOpen,
                       MF_BYCOMMAND | (firstSelected() >= 0 ? MF_ENABLED : MF_GRAYED));
    }
    uiState_ = uState;
    return S_OK;
}

STDMETHODIMP FLDView::Refresh() { return S_OK; }

STDMETHODIMP FLDView::CreateViewWindow(IShellView* psvPrevious, LPCFOLDERSETTINGS pfs, IShellBrowser* psb,
                                       RECT* prcView, HWND* phWnd) {
    if (phWnd) *phWnd = nullptr;
    if (!pfs || !psb || !prcView || !phWnd) return E_POINTER;
    if (window_ || !folder_) return E_FAIL;
    previous_ = psvPrevious;
    settings_ = *pfs;
    rect_ = *prcView;
    browser_ = ComPtr<IShellBrowser>(psb);
    HWND control = nullptr;
    if (SUCCEEDED(psb->GetControlWindow(FCW_TOOLBAR, &control)) && control) toolbar_ = control;
    control = nullptr;
    if (SUCCEEDED(psb->GetControlWindow(FCW_STATUS, &control)) && control) status_ = control;
    setToolbarButtons(psb);
    checkModeOnToolbar(psb, settings_.ViewMode);
    InitCommonControls();  // the list control's class
    if (!registerViewClass(windowProc)) {
        browser_.reset();
        return E_FAIL;
    }
    HWND hwnd =
        CreateWindowExA(0, kViewClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                        prcView->left, prcView->top, prcView->right - prcView->left,
                        prcView->bottom - prcView->top, owner_, nullptr, inkw::com::thisModule(), this);
    if (!hwnd) {
        window_ = nullptr;
        browser_.reset();
        return E_FAIL;
    }
    *phWnd = window_;
    return S_OK;
}

STDMETHODIMP FLDView::DestroyViewWindow() {
    if (!window_) return E_UNEXPECTED;
    removeCompositeMenu(browser_.get(), composite_);
    uiState_ = SVUIA_DEACTIVATE;
    freeItems();
    HWND w = window_;
    window_ = nullptr;
    list_ = nullptr;
    // The list control destroys its image lists with itself.
    DestroyWindow(w);
    large_ = small_ = nullptr;
    contextMenu_.reset();
    browser_.reset();
    return S_OK;
}

STDMETHODIMP FLDView::GetCurrentInfo(LPFOLDERSETTINGS pfs) {
    if (pfs) *pfs = settings_;
    return S_OK;
}

STDMETHODIMP FLDView::AddPropertySheetPages(DWORD, LPFNSVADDPROPSHEETPAGE, LPARAM) { return E_NOTIMPL; }

STDMETHODIMP FLDView::SaveViewState() { return S_OK; }

STDMETHODIMP FLDView::SelectItem(PCUITEMID_CHILD, SVSIF) { return E_NOTIMPL; }

STDMETHODIMP FLDView::GetItemObject(UINT, REFIID, void** ppv) {
    if (ppv) *ppv = nullptr;
    return E_NOTIMPL;
}

// ---- The window ----

LRESULT CALLBACK FLDView::windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* view = reinterpret_cast<FLDView*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (!view) return DefWindowProcA(hwnd, msg, wParam, lParam);
    if (msg == WM_CREATE) return view->onCreate(hwnd) ? 0 : -1;
    if (view->window_ != hwnd) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_SIZE:
            view->onSize(LOWORD(lParam), HIWORD(lParam));
            return 0;
        case WM_CONTEXTMENU:
            view->onContextMenu(lParam);
            return 0;
        case WM_MENUSELECT:
            view->onMenuSelect(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam));
            return 0;
        case WM_COMMAND:
            if (view->onCommand(LOWORD(wParam))) return 0;
            break;
        case WM_NOTIFY:
            return view->onNotify(reinterpret_cast<NMHDR*>(lParam));
        case WM_DESTROY:
            // Destroyed with its owner before DestroyViewWindow: the identifiers go with it.
            view->freeItems();
            view->list_ = nullptr;
            view->window_ = nullptr;
            break;
        case WM_NCDESTROY:
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
            break;
        default:
            break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

bool FLDView::onCreate(HWND hwnd) {
    window_ = hwnd;
    bool made = createContents();
    if (!made) window_ = nullptr;
    return made;
}

bool FLDView::createContents() {
    HWND hwnd = window_;
    RECT client{};
    GetClientRect(hwnd, &client);
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | LVS_SINGLESEL | listTypeOf(settings_.ViewMode);
    list_ = CreateWindowExA(WS_EX_CLIENTEDGE, "SysListView32", "", style, 0, 0, client.right, client.bottom,
                            hwnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kListId)),
                            inkw::com::thisModule(), nullptr);
    if (!list_) return false;

    int large = GetSystemMetrics(SM_CXICON), small = GetSystemMetrics(SM_CXSMICON);
    large_ = ImageList_Create(large, large, ILC_MASK | ILC_COLOR24, 16, 16);
    small_ = ImageList_Create(small, small, ILC_MASK | ILC_COLOR24, 16, 16);
    char module[MAX_PATH] = {};
    GetModuleFileNameA(inkw::com::thisModule(), module, MAX_PATH);
    HICON bigIcon = nullptr, smallIcon = nullptr;
    ExtractIconExA(module, 0, &bigIcon, &smallIcon, 1);
    if (large_ && bigIcon) ImageList_ReplaceIcon(large_, -1, bigIcon);
    if (small_ && smallIcon) ImageList_ReplaceIcon(small_, -1, smallIcon);
    if (bigIcon) DestroyIcon(bigIcon);
    if (smallIcon) DestroyIcon(smallIcon);
    SendMessageA(list_, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(large_));
    SendMessageA(list_, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(small_));

    for (UINT column : {IDS_COLUMN_NAME, IDS_COLUMN_COMMENT}) {
        std::string text = moduleText(column);
        if (text.empty()) return false;
        LVCOLUMNA c{};
        c.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
        c.fmt = LVCFMT_LEFT;
        c.cx = 200;
        c.pszText = text.data();
        SendMessageA(list_, LVM_INSERTCOLUMNA, column - IDS_COLUMN_NAME, reinterpret_cast<LPARAM>(&c));
    }
    if (FAILED(fill())) {
        freeItems();
        DestroyWindow(list_);
        list_ = nullptr;
        return false;
    }
    return true;
}

HRESULT FLDView::fill() {
    ComPtr<IEnumIDList> elements;
    HRESULT hr = folder_->EnumObjects(window_, SHCONTF_FOLDERS, elements.put());
    if (FAILED(hr)) return hr;
    if (!elements) return S_OK;
    LPITEMIDLIST item = nullptr;
    while (elements->Next(1, &item, nullptr) == S_OK && item) {
        STRRET name{};
        hr = folder_->GetDisplayNameOf(item, SHGDN_NORMAL, &name);
        if (FAILED(hr)) {
            ILFree(item);
            return hr;
        }
        if (name.uType == STRRET_WSTR) CoTaskMemFree(name.pOleStr);
        // By ascending ID; equal IDs keep the enumeration's order.
        int count = static_cast<int>(SendMessageA(list_, LVM_GETITEMCOUNT, 0, 0));
        int place = count;
        for (int i = 0; i < count; ++i) {
            HRESULT order = folder_->CompareIDs(0, item, itemAt(i));
            if (SUCCEEDED(order) && static_cast<short>(HRESULT_CODE(order)) < 0) {
                place = i;
                break;
            }
        }
        LVITEMA row{};
        row.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        row.iItem = place;
        row.pszText = LPSTR_TEXTCALLBACKA;
        row.iImage = I_IMAGECALLBACK;
        row.lParam = reinterpret_cast<LPARAM>(item);
        int at = static_cast<int>(SendMessageA(list_, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&row)));
        if (at < 0) {
            ILFree(item);
            return E_OUTOFMEMORY;
        }
        std::string comment = commentOf(item);
        LVITEMA sub{};
        sub.iSubItem = 1;
        sub.pszText = comment.data();
        SendMessageA(list_, LVM_SETITEMTEXTA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&sub));
    }
    loadIcons();
    return S_OK;
}

void FLDView::loadIcons() {
    int count = static_cast<int>(SendMessageA(list_, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        LPCITEMIDLIST item = itemAt(i);
        ComPtr<IExtractIconA> extract;
        if (FAILED(
                folder_->GetUIObjectOf(window_, 1, &item, IID_IExtractIconA, nullptr, extract.putVoid())) ||
            !extract)
            continue;
        char file[MAX_PATH] = {};
        int index = 0;
        UINT flags = 0;
        if (FAILED(extract->GetIconLocation(GIL_FORSHELL, file, sizeof file, &index, &flags)) || !file[0])
            continue;
        HICON large = nullptr, small = nullptr;
        if (ExtractIconExA(file, index, &large, &small, 1) > 0 && large && small) {
            int image = ImageList_ReplaceIcon(large_, -1, large);
            ImageList_ReplaceIcon(small_, -1, small);
            if (image >= 0) {
                LVITEMA row{};
                row.mask = LVIF_IMAGE;
                row.iItem = i;
                row.iImage = image;
                SendMessageA(list_, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&row));
            }
        }
        if (large) DestroyIcon(large);
        if (small) DestroyIcon(small);
    }
}

void FLDView::onSize(int width, int height) {
    if (list_) MoveWindow(list_, 0, 0, width, height, TRUE);
}

LPCITEMIDLIST FLDView::itemAt(int index) const {
    LVITEMA row{};
    row.mask = LVIF_PARAM;
    row.iItem = index;
    if (!list_ || !SendMessageA(list_, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&row))) return nullptr;
    return reinterpret_cast<LPCITEMIDLIST>(row.lParam);
}

int FLDView::firstSelected() const {
    if (!list_) return -1;
    return static_cast<int>(SendMessageA(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void FLDView::freeItems() {
    if (!list_) return;
    int count = static_cast<int>(SendMessageA(list_, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        LVITEMA row{};
        row.mask = LVIF_PARAM;
        row.iItem = i;
        if (SendMessageA(list_, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&row)) && row.lParam) {
            ILFree(reinterpret_cast<LPITEMIDLIST>(row.lParam));
            row.lParam = 0;
            SendMessageA(list_, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&row));
        }
    }
    SendMessageA(list_, LVM_DELETEALLITEMS, 0, 0);
}

void FLDView::open() {
    int selected = firstSelected();
    if (selected < 0 || !browser_) return;
    if (LPCITEMIDLIST item = itemAt(selected)) browser_->BrowseObject(item, SBSP_RELATIVE);
}

bool FLDView::onCommand(UINT command) {
    if (command == kCommandOpen) {
        open();
        return true;
    }
    if (isViewCommand(command)) {
        applyViewCommand(list_, command, settings_, composite_, browser_.get());
        return true;
    }
    return false;
}

void FLDView::onContextMenu(LPARAM lParam) {
    if (!list_) return;
    POINT at = contextMenuPlace(list_, lParam);
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    int selected = firstSelected();
    if (selected < 0) {
        if (HMENU source = LoadMenuA(inkw::com::thisModule(), MAKEINTRESOURCEA(IDM_VIEW_POPUP))) {
            MergeMenus(menu, source, 0, 0, 0x7FFF, FALSE, FALSE);
            DestroyMenu(source);
        }
        UpdateViewMenu(menu, &settings_);
    } else {
        LPCITEMIDLIST item = itemAt(selected);
        if (SUCCEEDED(
                folder_->GetUIObjectOf(list_, 1, &item, IID_IContextMenu, nullptr, contextMenu_.putVoid())) &&
            contextMenu_)
            contextMenu_->QueryContextMenu(menu, 0, kFirstContextCommand, kLastContextCommand,
                                           browserHasTree(browser_.get()) ? CMF_EXPLORE : CMF_NORMAL);
    }
    UINT command = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, window_, nullptr));
    DestroyMenu(menu);
    if (command && !onCommand(command) && contextMenu_)
        invokeContextCommand(contextMenu_.get(), window_, command);
    contextMenu_.reset();
}

void FLDView::onMenuSelect(UINT item, UINT flags, HMENU menu) {
    if (flags == 0xFFFF && !menu) {
        setStatusText(browser_.get(), nullptr);
        return;
    }
    std::string text;
    if (flags & MF_POPUP) {
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID;
        // The view popup of the context menu has no command of its own.
        if (GetMenuItemInfoA(menu, item, TRUE, &info) && info.wID == 0)
            text = moduleText(IDS_HELP_VIEW_POPUP);
    } else if (item >= kFirstContextCommand) {
        char help[260] = {};
        if (!contextMenu_ || FAILED(contextMenu_->GetCommandString(item - kFirstContextCommand, GCS_HELPTEXTA,
                                                                   nullptr, help, sizeof help)))
            return;
        text = help;
    } else if (item == kViewLargeIcons) {
        text = moduleText(IDS_HELP_LARGE_ICONS);
    } else if (item == kViewDetails) {
        text = moduleText(IDS_HELP_DETAILS);
    }
    setStatusText(browser_.get(), text.c_str());
}

LRESULT FLDView::onNotify(NMHDR* header) {
    if (!header) return 0;
    if (header->code == TTN_NEEDTEXTA) {
        onToolTip(reinterpret_cast<NMTTDISPINFOA*>(header));
        return 0;
    }
    if (header->hwndFrom != list_) return 0;
    switch (header->code) {
        case NM_RETURN:
        case NM_DBLCLK:
            open();
            return 0;
        case LVN_GETDISPINFOA:
            onDisplayInfo(reinterpret_cast<NMLVDISPINFOA*>(header));
            return 0;
        case LVN_ITEMCHANGED:
            onItemChanged(reinterpret_cast<NMLISTVIEW*>(header));
            return 0;
        case NM_SETFOCUS:
            UIActivate(SVUIA_ACTIVATE_FOCUS);
            if (browser_) browser_->OnViewWindowActive(this);
            return 0;
        default:
            return 0;
    }
}

void FLDView::onDisplayInfo(NMLVDISPINFOA* info) {
    LVITEMA& item = info->item;
    if (item.iSubItem != 0) return;
    if (item.mask & LVIF_TEXT) {
        LPCITEMIDLIST pidl = reinterpret_cast<LPCITEMIDLIST>(item.lParam);
        if (!pidl) pidl = itemAt(item.iItem);
        STRRET name{};
        char text[260] = {};
        if (pidl && SUCCEEDED(folder_->GetDisplayNameOf(pidl, SHGDN_NORMAL, &name)))
            StrRetToBufA(&name, pidl, text, sizeof text);
        if (item.pszText && item.cchTextMax > 0) lstrcpynA(item.pszText, text, item.cchTextMax);
    }
    if (item.mask & LVIF_IMAGE) item.iImage = item.iItem;
    item.mask |= LVIF_DI_SETITEM;
}

void FLDView::onItemChanged(const NMLISTVIEW* change) {
    if (!((change->uNewState ^ change->uOldState) & LVIS_SELECTED)) return;
    if (!composite_ || !FindMenu(composite_, FCIDM_MENU_FILE)) return;
    EnableMenuItem(composite_, kCommandOpen, MF_BYCOMMAND | (firstSelected() >= 0 ? MF_ENABLED : MF_GRAYED));
}

void FLDView::onToolTip(NMTTDISPINFOA* info) {
    std::string text = tooltipOf(static_cast<UINT>(info->hdr.idFrom));
    lstrcpynA(info->szText, text.c_str(), sizeof info->szText);
    info->lpszText = info->szText;
}

}  // namespace foldext
