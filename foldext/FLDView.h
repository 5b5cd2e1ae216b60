// FLDView: the view of the root folder, a list of the namespace elements with their comments,
// icons and the menus and toolbar every folder view shares.
#pragma once
#include <inkw/comserver.h>
#include <commctrl.h>
#include <shlobj.h>

namespace foldext {

class FLDView final : public IShellView, public inkw::com::Object<FLDView> {
public:
    // A free-standing view (made by the class factory) has no folder and makes no window.
    FLDView() = default;
    FLDView(IShellFolder* folder, HWND owner);
    ~FLDView() override;
    static const inkw::com::InterfaceEntry* interfaces();
    INKW_COM_IUNKNOWN

    // IOleWindow
    STDMETHODIMP GetWindow(HWND* phwnd) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) override;
    // IShellView
    STDMETHODIMP TranslateAccelerator(MSG* pmsg) override;
    STDMETHODIMP EnableModeless(BOOL fEnable) override;
    STDMETHODIMP UIActivate(UINT uState) override;
    STDMETHODIMP Refresh() override;
    STDMETHODIMP CreateViewWindow(IShellView* psvPrevious, LPCFOLDERSETTINGS pfs, IShellBrowser* psb,
                                  RECT* prcView, HWND* phWnd) override;
    STDMETHODIMP DestroyViewWindow() override;
    STDMETHODIMP GetCurrentInfo(LPFOLDERSETTINGS pfs) override;
    STDMETHODIMP AddPropertySheetPages(DWORD, LPFNSVADDPROPSHEETPAGE, LPARAM) override;
    STDMETHODIMP SaveViewState() override;
    STDMETHODIMP SelectItem(PCUITEMID_CHILD pidlItem, SVSIF uFlags) override;
    STDMETHODIMP GetItemObject(UINT uItem, REFIID riid, void** ppv) override;

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    bool onCreate(HWND hwnd);
    bool createContents();
    void onSize(int width, int height);
    void onContextMenu(LPARAM lParam);
    void onMenuSelect(UINT item, UINT flags, HMENU menu);
    bool onCommand(UINT command);
    LRESULT onNotify(NMHDR* header);
    void onDisplayInfo(NMLVDISPINFOA* info);
    void onItemChanged(const NMLISTVIEW* change);
    void onToolTip(NMTTDISPINFOA* info);

    HRESULT fill();
    void loadIcons();
    void open();
    LPCITEMIDLIST itemAt(int index) const;
    int firstSelected() const;
    void freeItems();

    inkw::com::ComPtr<IShellFolder> folder_;
    HWND owner_ = nullptr;
    inkw::com::ComPtr<IShellBrowser> browser_;
    IShellView* previous_ = nullptr;  // not held: the browser keeps it
    FOLDERSETTINGS settings_{FVM_ICON, 0};
    RECT rect_{};
    HWND toolbar_ = nullptr, status_ = nullptr;
    HWND window_ = nullptr, list_ = nullptr;
    HIMAGELIST large_ = nullptr, small_ = nullptr;
    HMENU composite_ = nullptr;
    UINT uiState_ = SVUIA_DEACTIVATE;
    // The selection's context menu while a pop-up menu is shown.
    inkw::com::ComPtr<IContextMenu> contextMenu_;
};

}  // namespace foldext
