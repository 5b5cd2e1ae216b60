// FLDLocalView: the local printer folder's view. It hosts the system printer folder's own view,
// hides its add-printer entry, paints every printer with foldext's composite icon and lets the
// extension elements add their view extensions.
#pragma once
#include "hosted_view.h"

#include <vector>

namespace foldext {

class FLDLocalFolder;

class FLDLocalView final : public HostedView, public inkw::com::Object<FLDLocalView> {
public:
    // A free-standing view (made by the class factory) has no folder and makes no window.
    FLDLocalView();
    FLDLocalView(FLDLocalFolder* folder, HWND owner);
    ~FLDLocalView() override;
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
    bool onOwnCommand(UINT command, WPARAM wParam, LPARAM lParam) override;
    void onItemChanged(NMLISTVIEW* change) override;

    void adjustStyles();
    void hideAddPrinterEntry();
    void waitForItems();
    // The composite icons of every item, found through one map of the folder's items.
    void paintIcons();
    // The composite icon pair of one printer; false when it has none.
    bool iconsOf(LPCITEMIDLIST item, HICON& large, HICON& small, int& index);
    void setItemImage(int item, int image, int iconIndex);
    void repaintItem(int item);
    void addPrinter();
    void createExtensions(LPCFOLDERSETTINGS pfs, IShellBrowser* psb, RECT* prcView);
    void destroyExtensions();

    FLDLocalFolder* local_ = nullptr;  // held through folder_
    HIMAGELIST saved_[3] = {};         // the system view's normal, small and state lists
    bool savedLists_ = false;
    HIMAGELIST large_ = nullptr, small_ = nullptr;
    bool painting_ = false;
    bool hidePosted_ = false;
    std::vector<inkw::com::ComPtr<IShellView>> extensions_;
};

}  // namespace foldext
