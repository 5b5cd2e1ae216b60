// The hosted network view: the system network view inside foldext's, without disk shares, with
// foldext's toolbar, and containers browsed inside foldext's network folder.
#include "FLDNetworkView.h"

#include "FLDNetworkBrowser.h"
#include "FLDNetworkFolder.h"
#include "guids.h"
#include "shell_data.h"
#include "view_shared.h"

namespace foldext {

using inkw::com::ComPtr;
using inkw::com::InterfaceEntry;
using inkw::com::interfaceEntry;
using namespace views;

namespace {

UINT insertedMessage() {
    static const UINT message = RegisterWindowMessageA("FoldextNetworkViewItemsInserted");
    return message;
}

}  // namespace

FLDNetworkView::FLDNetworkView() : HostedView(Kind::Network, nullptr, nullptr, nullptr) {}

FLDNetworkView::FLDNetworkView(FLDNetworkFolder* folder, HWND owner)
    : HostedView(Kind::Network, static_cast<IShellFolder*>(folder), folder ? folder->wrapped() : nullptr,
                 owner) {}

const InterfaceEntry* FLDNetworkView::interfaces() {
    static const InterfaceEntry table[] = {
        interfaceEntry<FLDNetworkView, IShellView>(IID_IShellView),
        interfaceEntry<FLDNetworkView, IShellView>(IID_IOleWindow),
        interfaceEntry<FLDNetworkView, IShellView>(IID_IFLDNetworkView),
        {nullptr, nullptr},
    };
    return table;
}

STDMETHODIMP FLDNetworkView::CreateViewWindow(IShellView* psvPrevious, LPCFOLDERSETTINGS pfs,
                                              IShellBrowser* psb, RECT* prcView, HWND* phWnd) {
    if (phWnd) *phWnd = nullptr;
    if (!pfs || !psb || !prcView || !phWnd) return E_POINTER;
    ComPtr<FLDNetworkBrowser> wrapper =
        ComPtr<FLDNetworkBrowser>::adopt(new (std::nothrow) FLDNetworkBrowser);
    if (!wrapper) return E_OUTOFMEMORY;
    HRESULT hr = createInner(psvPrevious, pfs, psb, prcView, wrapper.get());
    if (FAILED(hr)) {
        releaseInner();
        return hr;
    }
    HWND hwnd = nullptr;
    hr = inner_->CreateViewWindow(psvPrevious, pfs, wrapperRef_.get(), prcView, &hwnd);
    if (FAILED(hr) || !hwnd) {
        releaseInner();
        return FAILED(hr) ? hr : E_FAIL;
    }
    window_ = hwnd;
    auto fail = [&] {
        unsubclassList();
        unsubclassWindow();
        inner_->DestroyViewWindow();
        releaseInner();
        return E_UNEXPECTED;
    };
    if (!subclassWindow() || !findList() || !subclassList()) return fail();
    psb->GetControlWindow(FCW_TOOLBAR, &toolbar_);
    psb->GetControlWindow(FCW_STATUS, &status_);
    SetWindowLongPtrA(header_, GWL_STYLE,
                      GetWindowLongPtrA(header_, GWL_STYLE) & ~static_cast<LONG_PTR>(HDS_BUTTONS));
    InvalidateRect(header_, nullptr, TRUE);
    // What the system view listed before its window was ours goes through the same filter.
    filterItems();
    setToolbarButtons(psb);
    updateToolbarStates();
    *phWnd = window_;
    return S_OK;
}

STDMETHODIMP FLDNetworkView::DestroyViewWindow() {
    if (!inner_ || !window_) return E_UNEXPECTED;
    unsubclassList();
    unsubclassWindow();
    HRESULT hr = inner_->DestroyViewWindow();
    releaseInner();
    return hr;
}

STDMETHODIMP FLDNetworkView::Refresh() {
    if (!inner_) return E_UNEXPECTED;
    return inner_->Refresh();
}

STDMETHODIMP FLDNetworkView::SaveViewState() {
    if (!inner_) return E_UNEXPECTED;
    return inner_->SaveViewState();
}

LRESULT FLDNetworkView::onMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == insertedMessage()) {
        if (filterPosted_) {
            filterPosted_ = false;
            filterItems();
        }
        return 0;
    }
    return HostedView::onMessage(msg, wParam, lParam);
}

bool FLDNetworkView::keeps(LPCITEMIDLIST item) const {
    if (!item) return true;
    NETRESOURCEA data;
    if (networkResourceOf(system_.get(), item, data))
        return data.dwDisplayType != RESOURCEDISPLAYTYPE_SHARE || isPrinterShare(data);
    SFGAOF attributes = SFGAO_FILESYSTEM;
    return FAILED(system_->GetAttributesOf(1, &item, &attributes)) || !(attributes & SFGAO_FILESYSTEM);
}

void FLDNetworkView::filterItems() {
    if (!list_ || !system_) return;
    for (int i = static_cast<int>(SendMessageA(list_, LVM_GETITEMCOUNT, 0, 0)) - 1; i >= 0; --i)
        if (!keeps(itemAt(i))) SendMessageA(list_, LVM_DELETEITEM, static_cast<WPARAM>(i), 0);
}

LRESULT FLDNetworkView::onListNotify(NMHDR* header) {
    switch (header->code) {
        case LVN_INSERTITEM:
            // Not passed on; the new items are looked at once the system view has done inserting.
            if (!filterPosted_ && PostMessageA(window_, insertedMessage(), 0, 0)) filterPosted_ = true;
            return 0;
        case NM_RETURN:
            return open(header, static_cast<int>(SendMessageA(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1),
                                                              LVNI_SELECTED)));
        case NM_DBLCLK: {
            if (GetKeyState(VK_MENU) < 0)
                return passOn(WM_NOTIFY, static_cast<WPARAM>(header->idFrom),
                              reinterpret_cast<LPARAM>(header));
            LVHITTESTINFO hit{};
            hit.pt = reinterpret_cast<NMITEMACTIVATE*>(header)->ptAction;
            int item = static_cast<int>(SendMessageA(list_, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
            if (item < 0) return 0;
            return open(header, item);
        }
        default:
            return HostedView::onListNotify(header);
    }
}

// Containers with folders of their own are the system view's to open, and so are printer shares;
// a container without further folders is browsed inside foldext's network folder.
LRESULT FLDNetworkView::open(NMHDR* header, int index) {
    LPCITEMIDLIST item = index >= 0 ? itemAt(index) : nullptr;
    auto passed = [&] {
        return passOn(WM_NOTIFY, static_cast<WPARAM>(header->idFrom), reinterpret_cast<LPARAM>(header));
    };
    if (!item) return passed();
    SFGAOF attributes = SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_FILESYSANCESTOR;
    if (SUCCEEDED(system_->GetAttributesOf(1, &item, &attributes))) {
        bool folder = (attributes & SFGAO_FOLDER) != 0;
        bool opensItself = (attributes & SFGAO_HASSUBFOLDER) && !(attributes & SFGAO_FILESYSANCESTOR);
        if (!folder || opensItself) return passed();
    }
    NETRESOURCEA data;
    if (networkResourceOf(system_.get(), item, data) && isPrinterShare(data)) return passed();
    if (browser_) browser_->BrowseObject(item, SBSP_SAMEBROWSER | SBSP_RELATIVE);
    return 0;
}

}  // namespace foldext
