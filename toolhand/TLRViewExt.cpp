// The tool launcher's view extension: the subclassed local view window and the toolbar buttons.
#include "TLRViewExt.h"

#include "TLRHandler.h"
#include "browser_link.h"
#include "guids.h"
#include "printers.h"
#include "resource.h"

#include <string>
#include <vector>

namespace toolhand {

using inkw::com::ComPtr;
using inkw::com::InterfaceEntry;
using inkw::com::interfaceEntry;

namespace {

constexpr const char* kHookProperty = "InkwardenToolLauncherView";

// Posted to the view window to renew the button states once a burst of selection and focus
// changes is over: selecting all of a large folder sends one change per item, and each renewal
// looks at the whole selection.
UINT renewMessage() {
    static const UINT message = RegisterWindowMessageA("InkwardenToolLauncherRenewButtons");
    return message;
}
// Image indexes of the toolbar table: bit 15 marks the common controls' view pictures, bit 14
// their standard pictures, anything else the module's own bitmap 204.
constexpr int kViewImage = 0x8000, kStandardImage = 0x4000;

// The selected items of the list, as the view's items (the system printer folder's identifiers).
std::vector<LPCITEMIDLIST> selectedItems(HWND list) {
    std::vector<LPCITEMIDLIST> items;
    if (!list) return items;
    for (int i = -1; (i = static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(i),
                                                        LVNI_SELECTED))) != -1;) {
        LVITEMA row{};
        row.mask = LVIF_PARAM;
        row.iItem = i;
        if (SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&row)) && row.lParam)
            items.push_back(reinterpret_cast<LPCITEMIDLIST>(row.lParam));
    }
    return items;
}

}  // namespace

// What the subclassed window keeps: the procedure before ours and the extension it serves. When
// the extension goes while another procedure sits above ours, the hook stays and passes every
// message on until the window ends; while it is installed the module stays loaded.
struct TLRViewExt::Hook {
    explicit Hook(TLRViewExt* extension) : owner(extension) { inkw::com::moduleAddRef(); }
    ~Hook() { inkw::com::moduleRelease(); }
    Hook(const Hook&) = delete;
    Hook& operator=(const Hook&) = delete;
    WNDPROC previous = nullptr;
    TLRViewExt* owner = nullptr;
};

TLRViewExt::~TLRViewExt() {
    unsubclass();
    dropBrowser(this);
}

const InterfaceEntry* TLRViewExt::interfaces() {
    static const InterfaceEntry table[] = {
        interfaceEntry<TLRViewExt, IShellView>(IID_IShellView),
        interfaceEntry<TLRViewExt, IShellView>(IID_IOleWindow),
        interfaceEntry<TLRViewExt, IShellView>(IID_ITLRViewExt),
        {nullptr, nullptr},
    };
    return table;
}

HRESULT TLRViewExt::create(HWND view, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!view || !IsWindow(view)) return E_INVALIDARG;
    ComPtr<TLRViewExt> extension = ComPtr<TLRViewExt>::adopt(new (std::nothrow) TLRViewExt);
    if (!extension) return E_OUTOFMEMORY;
    if (!extension->subclass(view)) return E_FAIL;
    return extension->QueryInterface(riid, ppv);
}

// ---- Subclassing ----

bool TLRViewExt::subclass(HWND view) {
    auto* hook = new (std::nothrow) Hook(this);
    if (!hook) return false;
    if (!SetPropA(view, kHookProperty, hook)) {
        delete hook;
        return false;
    }
    hook->previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TLRViewExt::windowProc)));
    if (!hook->previous) {
        RemovePropA(view, kHookProperty);
        delete hook;
        return false;
    }
    view_ = view;
    hook_ = hook;
    return true;
}

void TLRViewExt::unsubclass() {
    if (!hook_) return;
    Hook* hook = hook_;
    hook_ = nullptr;
    hook->owner = nullptr;
    if (view_ && IsWindow(view_) &&
        GetWindowLongPtrA(view_, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&TLRViewExt::windowProc)) {
        SetWindowLongPtrA(view_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hook->previous));
        RemovePropA(view_, kHookProperty);
        delete hook;
    }
    view_ = nullptr;
}

LRESULT CALLBACK TLRViewExt::windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* hook = static_cast<Hook*>(GetPropA(hwnd, kHookProperty));
    if (!hook) return DefWindowProcA(hwnd, msg, wParam, lParam);
    WNDPROC previous = hook->previous;
    if (msg == WM_NCDESTROY) {
        if (TLRViewExt* owner = hook->owner) {
            owner->hook_ = nullptr;
            owner->view_ = owner->list_ = nullptr;
        }
        if (GetWindowLongPtrA(hwnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&TLRViewExt::windowProc))
            SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        RemovePropA(hwnd, kHookProperty);
        delete hook;
        return CallWindowProcA(previous, hwnd, msg, wParam, lParam);
    }
    LRESULT result = 0;
    if (hook->owner && hook->owner->onMessage(msg, wParam, lParam, &result)) return result;
    return CallWindowProcA(previous, hwnd, msg, wParam, lParam);
}

// ---- Messages ----

bool TLRViewExt::onMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (msg == renewMessage() && msg != 0) {
        renewPosted_ = false;
        updateButtons();
        *result = 0;
        return true;
    }
    switch (msg) {
        case WM_COMMAND:
            if (LOWORD(wParam) == kStatusWindowButton) {
                runTool(IDC_STATUS_WINDOW);
                *result = 0;
                return true;
            }
            if (LOWORD(wParam) == kRemotePanelButton) {
                runTool(IDC_REMOTE_PANEL);
                *result = 0;
                return true;
            }
            return false;
        case WM_NOTIFY:
            return lParam && onNotify(reinterpret_cast<NMHDR*>(lParam), result);
        default:
            return false;
    }
}

bool TLRViewExt::onNotify(NMHDR* header, LRESULT* result) {
    switch (header->code) {
        case LVN_ITEMCHANGED: {
            if (!list_ || header->hwndFrom != list_) return false;
            auto* change = reinterpret_cast<NMLISTVIEW*>(header);
            if ((change->uChanged & LVIF_STATE) && ((change->uOldState ^ change->uNewState) & LVIS_SELECTED))
                renewButtonsSoon();
            return false;
        }
        case NM_SETFOCUS:
        case NM_KILLFOCUS:
            if (list_ && header->hwndFrom == list_) renewButtonsSoon();
            return false;
        case TTN_NEEDTEXTA: {
            UINT text = header->idFrom == kStatusWindowButton  ? IDS_TIP_STATUS_WINDOW
                        : header->idFrom == kRemotePanelButton ? IDS_TIP_REMOTE_PANEL
                                                               : 0;
            if (!text) return false;
            auto* tip = reinterpret_cast<NMTTDISPINFOA*>(header);
            LoadStringA(inkw::com::thisModule(), text, tip->szText, sizeof tip->szText);
            tip->lpszText = tip->szText;
            *result = 0;
            return true;
        }
        default:
            return false;
    }
}

void TLRViewExt::runTool(UINT verb) {
    std::vector<LPCITEMIDLIST> items = selectedItems(list_);
    if (items.empty()) return;
    ComPtr<IContextMenu> menu;
    if (FAILED(
            TLRHandler::createMenu(view_, static_cast<UINT>(items.size()), items.data(), menu.putVoid())) ||
        !menu)
        return;
    CMINVOKECOMMANDINFO invoke{};
    invoke.cbSize = sizeof invoke;
    invoke.hwnd = view_;
    invoke.lpVerb = MAKEINTRESOURCEA(verb);
    invoke.nShow = SW_SHOWNORMAL;
    menu->InvokeCommand(&invoke);
}

// ---- Toolbar ----

bool TLRViewExt::selectionHasSupportedPrinter() const {
    ComPtr<IShellFolder> printers = ComPtr<IShellFolder>::adopt(bindPrinterFolder());
    if (!printers) return false;
    for (LPCITEMIDLIST item : selectedItems(list_)) {
        std::string name = printerNameOf(item, printers.get());
        if (!name.empty() && isSupportedPrinter(name)) return true;
    }
    return false;
}

void TLRViewExt::renewButtonsSoon() {
    if (renewPosted_ || !view_) return;
    renewPosted_ = PostMessageA(view_, renewMessage(), 0, 0) != FALSE;
    if (!renewPosted_) updateButtons();
}

void TLRViewExt::updateButtons() {
    if (!browser_) return;
    bool enabled = list_ && GetFocus() == list_ && selectionHasSupportedPrinter();
    WORD state = enabled ? TBSTATE_ENABLED : TBSTATE_INDETERMINATE;
    for (UINT command : {kStatusWindowButton, kRemotePanelButton}) {
        LRESULT ignored = 0;
        browser_->SendControlMsg(FCW_TOOLBAR, TB_SETSTATE, command, MAKELONG(state, 0), &ignored);
    }
}

void TLRViewExt::addButtons() {
    LRESULT standardBase = 0, viewBase = 0, ownBase = 0;
    TBADDBITMAP standard{HINST_COMMCTRL, IDB_STD_SMALL_COLOR};
    TBADDBITMAP view{HINST_COMMCTRL, IDB_VIEW_SMALL_COLOR};
    TBADDBITMAP own{inkw::com::thisModule(), IDB_TOOLBAR};
    browser_->SendControlMsg(FCW_TOOLBAR, TB_ADDBITMAP, 8, reinterpret_cast<LPARAM>(&standard),
                             &standardBase);
    browser_->SendControlMsg(FCW_TOOLBAR, TB_ADDBITMAP, 8, reinterpret_cast<LPARAM>(&view), &viewBase);
    browser_->SendControlMsg(FCW_TOOLBAR, TB_ADDBITMAP, 2, reinterpret_cast<LPARAM>(&own), &ownBase);
    TBBUTTON buttons[3] = {
        {0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, {}, 0, 0},
        {0, static_cast<int>(kStatusWindowButton), TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
        {1, static_cast<int>(kRemotePanelButton), TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
    };
    for (TBBUTTON& b : buttons) {
        if (b.fsStyle & TBSTYLE_SEP) continue;
        if (b.iBitmap & kViewImage)
            b.iBitmap = (b.iBitmap & ~kViewImage) + static_cast<int>(viewBase);
        else if (b.iBitmap & kStandardImage)
            b.iBitmap = (b.iBitmap & ~kStandardImage) + static_cast<int>(standardBase);
        else
            b.iBitmap += static_cast<int>(ownBase);
    }
    LRESULT ignored = 0;
    browser_->SendControlMsg(FCW_TOOLBAR, TB_ADDBUTTONSA, 3, reinterpret_cast<LPARAM>(buttons), &ignored);
    buttonsAdded_ = true;
}

// ---- IShellView ----

STDMETHODIMP TLRViewExt::GetWindow(HWND* phwnd) {
    if (phwnd) *phwnd = nullptr;
    return E_NOTIMPL;
}
STDMETHODIMP TLRViewExt::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }
STDMETHODIMP TLRViewExt::TranslateAccelerator(MSG*) { return E_NOTIMPL; }
STDMETHODIMP TLRViewExt::EnableModeless(BOOL) { return E_NOTIMPL; }
STDMETHODIMP TLRViewExt::UIActivate(UINT) { return E_NOTIMPL; }
STDMETHODIMP TLRViewExt::Refresh() { return E_NOTIMPL; }
STDMETHODIMP TLRViewExt::GetCurrentInfo(LPFOLDERSETTINGS) { return E_NOTIMPL; }
STDMETHODIMP TLRViewExt::AddPropertySheetPages(DWORD, LPFNSVADDPROPSHEETPAGE, LPARAM) { return E_NOTIMPL; }
STDMETHODIMP TLRViewExt::SaveViewState() { return E_NOTIMPL; }
STDMETHODIMP TLRViewExt::SelectItem(PCUITEMID_CHILD, SVSIF) { return E_NOTIMPL; }
STDMETHODIMP TLRViewExt::GetItemObject(UINT, REFIID, void** ppv) {
    if (ppv) *ppv = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP TLRViewExt::CreateViewWindow(IShellView*, LPCFOLDERSETTINGS, IShellBrowser* psb, RECT*,
                                          HWND* phWnd) {
    if (!psb) return E_INVALIDARG;
    holdBrowser(psb, this);
    browser_ = ComPtr<IShellBrowser>(psb);
    if (phWnd && *phWnd) list_ = *phWnd;
    if (!buttonsAdded_) addButtons();
    updateButtons();
    return S_OK;
}

STDMETHODIMP TLRViewExt::DestroyViewWindow() {
    list_ = nullptr;
    unsubclass();
    dropBrowser(this);
    browser_.reset();
    return S_OK;
}

}  // namespace toolhand
