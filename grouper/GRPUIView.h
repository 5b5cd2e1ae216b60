// GRPUIView: the element's view. It makes no window: creating it starts the wizard, for the
// group printer its folder was opened on, or for a new one.
#pragma once
#include <inkw/comserver.h>
#include <shlobj.h>

namespace grouper {

class GRPUIView final : public IShellView, public inkw::com::Object<GRPUIView> {
public:
    // A free-standing view (made by the class factory) starts the creating wizard without owner.
    GRPUIView() = default;
    GRPUIView(HWND owner, LPITEMIDLIST location) : owner_(owner), location_(location) {}
    ~GRPUIView() override;
    static const inkw::com::InterfaceEntry* interfaces();
    INKW_COM_IUNKNOWN

    // The view for the owner window, with a copy of the folder's identifier list (may be null).
    static HRESULT create(HWND owner, PCIDLIST_ABSOLUTE location, REFIID riid, void** ppv);

    // IOleWindow
    STDMETHODIMP GetWindow(HWND* phwnd) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) override;
    // IShellView
    STDMETHODIMP TranslateAccelerator(MSG*) override;
    STDMETHODIMP EnableModeless(BOOL) override;
    STDMETHODIMP UIActivate(UINT) override;
    STDMETHODIMP Refresh() override;
    STDMETHODIMP CreateViewWindow(IShellView* psvPrevious, LPCFOLDERSETTINGS pfs, IShellBrowser* psb,
                                  RECT* prcView, HWND* phWnd) override;
    STDMETHODIMP DestroyViewWindow() override;
    STDMETHODIMP GetCurrentInfo(LPFOLDERSETTINGS) override;
    STDMETHODIMP AddPropertySheetPages(DWORD, LPFNSVADDPROPSHEETPAGE, LPARAM) override;
    STDMETHODIMP SaveViewState() override;
    STDMETHODIMP SelectItem(PCUITEMID_CHILD, SVSIF) override;
    STDMETHODIMP GetItemObject(UINT, REFIID, void** ppv) override;

private:
    HWND owner_ = nullptr;
    LPITEMIDLIST location_ = nullptr;
};

}  // namespace grouper
