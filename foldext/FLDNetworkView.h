// FLDNetworkView: the network printer folder's view. It hosts the system network view, keeps
// only containers and printer shares in it, and browses containers inside foldext's folder.
#pragma once
#include "hosted_view.h"

namespace foldext {

class FLDNetworkFolder;

class FLDNetworkView final : public HostedView, public inkw::com::Object<FLDNetworkView> {
public:
    // A free-standing view (made by the class factory) has no folder and makes no window.
    FLDNetworkView();
    FLDNetworkView(FLDNetworkFolder* folder, HWND owner);
    static const inkw::com::InterfaceEntry* interfaces();
    INKW_COM_IUNKNOWN

    // IShellView
    STDMETHODIMP Refresh() override;
    STDMETHODIMP CreateViewWindow(IShellView* psvPrevious, LPCFOLDERSETTINGS pfs, IShellBrowser* psb,
                                  RECT* prcView, HWND* phWnd) override;
    STDMETHODIMP DestroyViewWindow() override;
    STDMETHODIMP SaveViewState() override;

private:
    LRESULT onMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT onListNotify(NMHDR* header) override;
    // Removes the items that are neither containers nor printer shares.
    void filterItems();
    bool keeps(LPCITEMIDLIST item) const;
    LRESULT open(NMHDR* header, int item);

    bool filterPosted_ = false;
};

}  // namespace foldext
