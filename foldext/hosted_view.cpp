// The shared part of the hosted views: the system view's window passes all its messages through
// here first; what foldext does not take goes on to the system view's own procedure.
#include "hosted_view.h"

#include "foldextapi.h"
#include "menu_sources.h"
#include "resource.h"
#include "view_shared.h"

namespace foldext {

using inkw::com::ComPtr;
using namespace views;

namespace {

constexpr char kViewProperty[] = "FoldextHostedView";
constexpr UINT kViewPopupId = 210;
constexpr UINT kFilePopupLimit = 0xBF00;
constexpr UINT kToolsPopup = 0x80C0, kToolsAnchor = 0x80C1;

// The hosted views put their two view commands in front of the View popup's options.
constexpr MenuMerge kHostedMerges[] = {
    {FCIDM_MENU_FILE, 0, 0},
    {FCIDM_MENU_EDIT, 0, 0},
    {FCIDM_MENU_VIEW, IDM_VIEW, FCIDM_MENU_VIEW_SEP_OPTIONS},
    {FCIDM_MENU_TOOLS, 0, 0},
    {FCIDM_MENU_HELP, 0, 0},
};

bool isContextCommand(UINT id) { return id >= kFirstContextCommand && id <= kLastContextCommand; }

UINT commandAt(HMENU menu, int position) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_TYPE;
    if (!GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info)) return 0;
    return (info.fType & MFT_SEPARATOR) ? 0 : info.wID;
}

bool separatorAt(HMENU menu, int position) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_TYPE;
    return GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info) && (info.fType & MFT_SEPARATOR);
}

}  // namespace

HostedView::HostedView(Kind kind, IShellFolder* folder, IShellFolder* system, HWND owner)
    : kind_(kind), folder_(folder), system_(system), owner_(owner) {}

HostedView::~HostedView() {
    if (window_) {
        unsubclassList();
        unsubclassWindow();
    }
    if (inner_) inner_->DestroyViewWindow();
    releaseInner();
}

// ---- IOleWindow and the plain IShellView methods ----

STDMETHODIMP HostedView::GetWindow(HWND*) { return E_NOTIMPL; }
STDMETHODIMP HostedView::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }
STDMETHODIMP HostedView::EnableModeless(BOOL) { return E_NOTIMPL; }

STDMETHODIMP HostedView::TranslateAccelerator(MSG* pmsg) {
    if (!inner_) return E_UNEXPECTED;
    return inner_->TranslateAccelerator(pmsg);
}

STDMETHODIMP HostedView::GetCurrentInfo(LPFOLDERSETTINGS pfs) {
    if (pfs) *pfs = settings_;
    return S_OK;
}

STDMETHODIMP HostedView::AddPropertySheetPages(DWORD, LPFNSVADDPROPSHEETPAGE, LPARAM) { return E_NOTIMPL; }
STDMETHODIMP HostedView::SelectItem(PCUITEMID_CHILD, SVSIF) { return E_NOTIMPL; }

STDMETHODIMP HostedView::GetItemObject(UINT, REFIID, void** ppv) {
    if (ppv) *ppv = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP HostedView::UIActivate(UINT uState) {
    if (uState == uiState_) return S_OK;
    // After a deactivation the composite menu stays until the browser replaces it.
    if (uState != SVUIA_DEACTIVATE) {
        removeCompositeMenu(browser_.get(), composite_);
        if (!browser_) return E_FAIL;
        composite_ =
            installCompositeMenu(browser_.get(), kHostedMerges,
                                 sizeof kHostedMerges / sizeof kHostedMerges[0], &settings_, window_);
        if (!composite_) return E_FAIL;
    }
    uiState_ = uState;
    selectionMenu_.reset();
    updateToolbarStates();
    return S_OK;
}

// ---- Creation and the window ----

HRESULT HostedView::createInner(IShellView*, LPCFOLDERSETTINGS pfs, IShellBrowser* psb, RECT* prcView,
                                BrowserWrapper* wrapper) {
    if (!system_ || !folder_) return E_FAIL;
    if (window_) return E_UNEXPECTED;
    settings_ = *pfs;
    rect_ = *prcView;
    browser_ = ComPtr<IShellBrowser>(psb);
    wrapper_ = wrapper;
    wrapperRef_ = ComPtr<IShellBrowser>(wrapper);
    wrapper->attach(psb, this);
    HRESULT hr = system_->CreateViewObject(owner_, IID_IShellView, inner_.putVoid());
    if (FAILED(hr) || !inner_) return FAILED(hr) ? hr : E_FAIL;
    wrapper->setInnerView(inner_.get());
    return S_OK;
}

bool HostedView::findList() {
    list_ = header_ = nullptr;
    for (HWND child = ::GetWindow(window_, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char cls[64] = {};
        GetClassNameA(child, cls, sizeof cls);
        if (lstrcmpiA(cls, WC_LISTVIEWA) == 0) {
            list_ = child;
            break;
        }
    }
    if (!list_) return false;
    for (HWND child = ::GetWindow(list_, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char cls[64] = {};
        GetClassNameA(child, cls, sizeof cls);
        if (lstrcmpiA(cls, WC_HEADERA) == 0) {
            header_ = child;
            break;
        }
    }
    return header_ != nullptr;
}

bool HostedView::subclassWindow() {
    if (!SetPropA(window_, kViewProperty, this)) return false;
    oldWindowProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HostedView::windowProc)));
    if (!oldWindowProc_) {
        RemovePropA(window_, kViewProperty);
        return false;
    }
    return true;
}

bool HostedView::unsubclassWindow() {
    if (!window_ || !oldWindowProc_) return false;
    if (!SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(oldWindowProc_))) return false;
    RemovePropA(window_, kViewProperty);
    oldWindowProc_ = nullptr;
    return true;
}

bool HostedView::subclassList() {
    if (!SetPropA(list_, kViewProperty, this)) return false;
    oldListProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(list_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HostedView::listProc)));
    return oldListProc_ != nullptr;
}

bool HostedView::unsubclassList() {
    if (!list_ || !oldListProc_) return false;
    SetWindowLongPtrA(list_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(oldListProc_));
    RemovePropA(list_, kViewProperty);
    oldListProc_ = nullptr;
    return true;
}

void HostedView::releaseInner() {
    removeCompositeMenu(browser_.get(), composite_);
    selectionMenu_.reset();
    inner_.reset();
    if (wrapper_) wrapper_->detach();
    wrapper_ = nullptr;
    wrapperRef_.reset();
    browser_.reset();
    window_ = list_ = header_ = nullptr;
    uiState_ = SVUIA_DEACTIVATE;
}

LRESULT CALLBACK HostedView::windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* view = static_cast<HostedView*>(GetPropA(hwnd, kViewProperty));
    if (!view) return DefWindowProcA(hwnd, msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {
        // Destroyed with its owner: the system view's procedure sees the end itself.
        WNDPROC old = view->oldWindowProc_;
        view->unsubclassWindow();
        view->window_ = nullptr;
        return CallWindowProcA(old, hwnd, msg, wParam, lParam);
    }
    return view->onMessage(msg, wParam, lParam);
}

// The network view's list control passes through here too; nothing of it is changed yet beyond
// its end.
LRESULT CALLBACK HostedView::listProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* view = static_cast<HostedView*>(GetPropA(hwnd, kViewProperty));
    if (!view) return DefWindowProcA(hwnd, msg, wParam, lParam);
    WNDPROC old = view->oldListProc_;
    if (msg == WM_NCDESTROY) {
        view->unsubclassList();
        view->list_ = nullptr;
    }
    return CallWindowProcA(old, hwnd, msg, wParam, lParam);
}

LRESULT HostedView::passOn(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!oldWindowProc_) return 0;
    return CallWindowProcA(oldWindowProc_, window_, msg, wParam, lParam);
}

LRESULT HostedView::onMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_COMMAND:
            onCommand(wParam, lParam);
            return 0;
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            if (header && header->code == TTN_NEEDTEXTA) {
                onToolTip(reinterpret_cast<NMTTDISPINFOA*>(header));
                return 0;
            }
            if (header && header->hwndFrom == list_) return onListNotify(header);
            return passOn(msg, wParam, lParam);
        }
        case WM_CONTEXTMENU:
            onContextMenu(lParam);
            return 0;
        case WM_MENUSELECT:
            onMenuSelect(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam));
            return 0;
        case WM_INITMENUPOPUP: {
            LRESULT r = passOn(msg, wParam, lParam);
            onInitMenuPopup(reinterpret_cast<HMENU>(wParam));
            return r;
        }
        default:
            return passOn(msg, wParam, lParam);
    }
}

LRESULT HostedView::onListNotify(NMHDR* header) {
    switch (header->code) {
        case LVN_ITEMCHANGED:
            onItemChanged(reinterpret_cast<NMLISTVIEW*>(header));
            return 0;
        case NM_SETFOCUS:
            onSetFocus();
            return 0;
        default:
            return passOn(WM_NOTIFY, static_cast<WPARAM>(header->idFrom), reinterpret_cast<LPARAM>(header));
    }
}

void HostedView::onItemChanged(NMLISTVIEW* change) {
    if (change->uChanged & LVIF_STATE) {
        onSelectionStateChanged(change);
        return;
    }
    passOn(WM_NOTIFY, static_cast<WPARAM>(change->hdr.idFrom), reinterpret_cast<LPARAM>(change));
}

void HostedView::onSelectionStateChanged(NMLISTVIEW* change) {
    passOn(WM_NOTIFY, static_cast<WPARAM>(change->hdr.idFrom), reinterpret_cast<LPARAM>(change));
    if (((change->uNewState ^ change->uOldState) & LVIS_SELECTED) && !forcingStatus_) {
        selectionMenu_.reset();
        updateToolbarStates();
    }
}

void HostedView::onSetFocus() {
    UIActivate(SVUIA_ACTIVATE_FOCUS);
    if (browser_) browser_->OnViewWindowActive(this);
}

// ---- Toolbar, selection and status ----

bool HostedView::selected() const {
    return list_ && uiState_ == SVUIA_ACTIVATE_FOCUS && SendMessageA(list_, LVM_GETSELECTEDCOUNT, 0, 0) > 0;
}

void HostedView::updateToolbarStates() {
    if (!browser_) return;
    bool on = selected();
    for (UINT command = kCommandDelete; command <= kCommandProperties; ++command) {
        bool enabled = on && (kind_ == Kind::Local || command == kCommandProperties);
        LRESULT ignored = 0;
        browser_->SendControlMsg(FCW_TOOLBAR, TB_SETSTATE, command,
                                 MAKELONG(enabled ? TBSTATE_ENABLED : TBSTATE_INDETERMINATE, 0), &ignored);
    }
    checkModeOnToolbar(browser_.get(), settings_.ViewMode);
}

LPCITEMIDLIST HostedView::itemAt(int index) const {
    LVITEMA row{};
    row.mask = LVIF_PARAM;
    row.iItem = index;
    if (!list_ || !SendMessageA(list_, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&row))) return nullptr;
    return reinterpret_cast<LPCITEMIDLIST>(row.lParam);
}

std::vector<LPCITEMIDLIST> HostedView::selectedItems() const {
    std::vector<LPCITEMIDLIST> items;
    if (!list_) return items;
    for (int i = -1; (i = static_cast<int>(SendMessageA(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(i),
                                                        LVNI_SELECTED))) != -1;)
        if (LPCITEMIDLIST item = itemAt(i)) items.push_back(item);
    return items;
}

IContextMenu* HostedView::selectionMenu() {
    if (selectionMenu_ || !folder_) return selectionMenu_.get();
    std::vector<LPCITEMIDLIST> items;
    if (uiState_ == SVUIA_ACTIVATE_FOCUS) items = selectedItems();
    folder_->GetUIObjectOf(list_, static_cast<UINT>(items.size()), items.empty() ? nullptr : items.data(),
                           IID_IContextMenu, nullptr, selectionMenu_.putVoid());
    return selectionMenu_.get();
}

void HostedView::forceStatusText() {
    if (!list_) return;
    if (SendMessageA(list_, LVM_GETITEMCOUNT, 0, 0) == 0) {
        if (inner_) inner_->Refresh();
        return;
    }
    forcingStatus_ = true;
    UINT state = static_cast<UINT>(SendMessageA(list_, LVM_GETITEMSTATE, 0, LVIS_SELECTED));
    for (UINT value : {state ^ LVIS_SELECTED, state}) {
        LVITEMA item{};
        item.stateMask = LVIS_SELECTED;
        item.state = value;
        SendMessageA(list_, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
    }
    forcingStatus_ = false;
}

void HostedView::mapToSystemView(UINT image, WPARAM wParam, LPARAM lParam) {
    if (!wrapper_) return;
    const std::vector<TBBUTTON>& buttons = wrapper_->buttons();
    for (auto b = buttons.rbegin(); b != buttons.rend(); ++b) {
        if (b->iBitmap != static_cast<int>(image) || (b->fsStyle & TBSTYLE_SEP)) continue;
        passOn(WM_COMMAND, MAKEWPARAM(b->idCommand, HIWORD(wParam)), lParam);
        return;
    }
}

// ---- Commands and menus ----

bool HostedView::onOwnCommand(UINT command, WPARAM wParam, LPARAM lParam) {
    if (isViewCommand(command)) {
        applyViewCommand(list_, command, settings_, composite_, browser_.get());
        return true;
    }
    if (command == kCommandProperties) {
        mapToSystemView(STD_PROPERTIES, wParam, lParam);
        return true;
    }
    return false;
}

void HostedView::onCommand(WPARAM wParam, LPARAM lParam) {
    UINT command = LOWORD(wParam);
    if (onOwnCommand(command, wParam, lParam)) return;
    if (selectionMenu_ && invokeContextCommand(selectionMenu_.get(), window_, command) == S_OK) return;
    passOn(WM_COMMAND, wParam, lParam);
}

void HostedView::onContextMenu(LPARAM lParam) {
    if (!list_ || !folder_) return;
    POINT at = contextMenuPlace(list_, lParam);
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    std::vector<LPCITEMIDLIST> items = selectedItems();
    if (items.empty()) {
        if (HMENU source = LoadMenuA(inkw::com::thisModule(), MAKEINTRESOURCEA(IDM_VIEW_POPUP))) {
            MENUITEMINFOA info{};
            info.cbSize = sizeof info;
            info.fMask = MIIM_ID;
            info.wID = kViewPopupId;
            SetMenuItemInfoA(source, 0, TRUE, &info);
            MergeMenus(menu, source, 0, 0, 0x7FFF, FALSE, TRUE);
            DestroyMenu(source);
        }
        UpdateViewMenu(menu, &settings_);
    }
    selectionMenu_.reset();
    if (SUCCEEDED(folder_->GetUIObjectOf(list_, static_cast<UINT>(items.size()),
                                         items.empty() ? nullptr : items.data(), IID_IContextMenu, nullptr,
                                         selectionMenu_.putVoid())) &&
        selectionMenu_) {
        UINT flags = CMF_CANRENAME | (browserHasTree(browser_.get()) ? CMF_EXPLORE : 0);
        selectionMenu_->QueryContextMenu(menu, items.empty() ? static_cast<UINT>(-1) : 0,
                                         kFirstContextCommand, kLastContextCommand, flags);
    }
    UINT command = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, window_, nullptr));
    DestroyMenu(menu);
    if (!command || onOwnCommand(command, command, 0)) return;
    if (selectionMenu_) invokeContextCommand(selectionMenu_.get(), window_, command);
}

void HostedView::onMenuSelect(UINT item, UINT flags, HMENU menu) {
    if (flags == 0xFFFF && !menu) {
        forceStatusText();
        return;
    }
    std::string text;
    if (flags & MF_POPUP) {
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID;
        if (!GetMenuItemInfoA(menu, item, TRUE, &info)) return;
        if (info.wID == kViewPopupId)
            text = moduleText(IDS_HELP_VIEW_POPUP);
        else if (info.wID == kNewPopupCommand)
            text = moduleText(IDS_HELP_NEW_POPUP);
        else
            return;
    } else if (item >= kFirstContextCommand) {
        char help[260] = {};
        if (!selectionMenu_ || FAILED(selectionMenu_->GetCommandString(
                                   item - kFirstContextCommand, GCS_HELPTEXTA, nullptr, help, sizeof help)))
            return;
        text = help;
    } else if (item == kViewLargeIcons) {
        text = moduleText(IDS_HELP_LARGE_ICONS);
    } else if (item == kViewDetails) {
        text = moduleText(IDS_HELP_DETAILS);
    } else if (item == kAddPrinterCommand && kind_ == Kind::Local) {
        text = moduleText(IDS_HELP_ADD_PRINTER);
    } else {
        return;
    }
    setStatusText(browser_.get(), text.c_str());
}

void HostedView::onInitMenuPopup(HMENU popup) {
    if (!composite_ || !popup) return;
    if (popup == FindMenu(composite_, FCIDM_MENU_FILE)) {
        if (uiState_ != SVUIA_DEACTIVATE) fillFilePopup(popup);
    } else if (popup == FindMenu(composite_, kToolsPopup)) {
        if (kind_ == Kind::Local && uiState_ == SVUIA_ACTIVATE_FOCUS) fillToolsPopup(popup);
    }
}

void HostedView::fillFilePopup(HMENU file) {
    // The selection's items of an earlier opening, and everything above them, go first.
    for (int i = GetMenuItemCount(file) - 1; i >= 0; --i) {
        if (!isContextCommand(commandAt(file, i))) continue;
        for (int j = i; j >= 0; --j) DeleteMenu(file, static_cast<UINT>(j), MF_BYPOSITION);
        break;
    }
    if (GetMenuItemCount(file) > 0 && separatorAt(file, 0)) DeleteMenu(file, 0, MF_BYPOSITION);
    IContextMenu* menu = selectionMenu();
    if (!menu) return;
    HMENU fresh = CreatePopupMenu();
    if (!fresh) return;
    UINT flags = kind_ == Kind::Network
                     ? (CMF_CANRENAME | CMF_EXPLORE)
                     : (kMenuFromFile | CMF_CANRENAME | (browserHasTree(browser_.get()) ? CMF_EXPLORE : 0));
    menu->QueryContextMenu(fresh, 0, kFirstContextCommand, kLastContextCommand, flags);
    MergeMenus(file, fresh, 0, 0, kFilePopupLimit, TRUE, TRUE);
    DestroyMenu(fresh);
}

void HostedView::fillToolsPopup(HMENU tools) {
    for (int i = GetMenuItemCount(tools) - 1; i >= 0; --i)
        if (isContextCommand(commandAt(tools, i))) DeleteMenu(tools, static_cast<UINT>(i), MF_BYPOSITION);
    IContextMenu* menu = selectionMenu();
    if (!menu) return;
    HMENU fresh = CreatePopupMenu();
    if (!fresh) return;
    menu->QueryContextMenu(fresh, 0, kFirstContextCommand, kLastContextCommand,
                           kMenuFromTools | kMenuFromToolsSource | CMF_CANRENAME);
    int anchor = FindPosition(tools, kToolsAnchor);
    UINT position = anchor >= 0 ? static_cast<UINT>(anchor) : static_cast<UINT>(GetMenuItemCount(tools));
    MergeMenus(tools, fresh, position, 0, kFilePopupLimit, TRUE, TRUE);
    DestroyMenu(fresh);
}

void HostedView::onToolTip(NMTTDISPINFOA* info) {
    std::string text = tooltipOf(static_cast<UINT>(info->hdr.idFrom));
    lstrcpynA(info->szText, text.c_str(), sizeof info->szText);
    info->lpszText = info->szText;
}

}  // namespace foldext
