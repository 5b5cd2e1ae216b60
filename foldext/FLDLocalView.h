// FLDLocalView: the local printer folder's view. It hosts the system printer folder's own view,
// hides its add-printer entry, paints every printer with foldext's composite icon and lets the
// extension elements add their view extensions.
#pragma once
#include "hosted_view.h"

#include <string>
#include <unordered_map>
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
    // The composite icons of every item, each picture composed once per icon location.
    void paintIcons();
    // The system folder's identifier of the item at `index` whose text is `text`: the item's own
    // when its name is that text, else the folder's item of that name, looked up in `byName`
    // (filled from one enumeration of the folder the first time it is needed). Null when there is
    // none.
    LPCITEMIDLIST identifierOf(int index, const std::string& text,
                               std::unordered_map<std::string, LPITEMIDLIST>& byName, bool& enumerated);
    // The icon object of one printer and its location; false when it has none.
    bool locationOf(LPCITEMIDLIST item, inkw::com::ComPtr<IExtractIconA>& icon, char (&file)[MAX_PATH],
                    int& index, UINT& flags);
    // The composite icon pair at a location; false when it has none.
    bool extractAt(IExtractIconA* icon, const char* file, int index, UINT flags, HICON& large, HICON& small);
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
