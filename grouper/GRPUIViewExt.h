// GRPUIViewExt: the element's column in the local printer view's details list: "自動切替",
// telling for each printer whether it is a group printer and whether it can switch.
#pragma once
#include <inkw/comserver.h>
#include <shlobj.h>

#include <memory>

#include "survey.h"

namespace grouper {

class GRPUIViewExt final : public IShellView, public inkw::com::Object<GRPUIViewExt> {
public:
    // The column needs only the list control it is given at CreateViewWindow.
    GRPUIViewExt() = default;
    static const inkw::com::InterfaceEntry* interfaces();
    INKW_COM_IUNKNOWN

    // IOleWindow
    STDMETHODIMP GetWindow(HWND* phwnd) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) override;
    // IShellView
    STDMETHODIMP TranslateAccelerator(MSG*) override;
    STDMETHODIMP EnableModeless(BOOL) override;
    STDMETHODIMP UIActivate(UINT) override;
    STDMETHODIMP Refresh() override;
    // *phWnd holds, on entry, the list control that shows the printers.
    STDMETHODIMP CreateViewWindow(IShellView* psvPrevious, LPCFOLDERSETTINGS pfs, IShellBrowser* psb,
                                  RECT* prcView, HWND* phWnd) override;
    STDMETHODIMP DestroyViewWindow() override;
    STDMETHODIMP GetCurrentInfo(LPFOLDERSETTINGS) override;
    STDMETHODIMP AddPropertySheetPages(DWORD, LPFNSVADDPROPSHEETPAGE, LPARAM) override;
    STDMETHODIMP SaveViewState() override;
    STDMETHODIMP SelectItem(PCUITEMID_CHILD, SVSIF) override;
    STDMETHODIMP GetItemObject(UINT, REFIID, void** ppv) override;

private:
    HRESULT fill();

    HWND list_ = nullptr;
    int column_ = -1;
    std::shared_ptr<const Survey> survey_;
};

}  // namespace grouper
