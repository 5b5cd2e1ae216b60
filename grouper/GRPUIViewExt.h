// GRPUIViewExt: the element's column in the local printer view's details list: "自動切替",
// telling for each printer whether it is a group printer and whether it can switch. It follows
// the view's window for the printers the system view inserts later, and fills their cells too.
#pragma once
#include <inkw/comserver.h>
#include <shlobj.h>

#include <memory>

#include "survey.h"

namespace grouper {

class GRPUIViewExt final : public IShellView, public inkw::com::Object<GRPUIViewExt> {
public:
    // A free-standing column (made by the class factory) follows no view window.
    GRPUIViewExt() = default;
    // The column of the local view whose window is `view` (the list control's parent).
    explicit GRPUIViewExt(HWND view) : view_(view) {}
    ~GRPUIViewExt() override;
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
    struct Hook;
    static LRESULT CALLBACK viewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void follow();
    void stopFollowing();
    HRESULT fill();
    HRESULT refill();

    HWND view_ = nullptr;
    Hook* hook_ = nullptr;  // while the view's window is followed
    bool refillPosted_ = false;

    HWND list_ = nullptr;
    int column_ = -1;
    std::shared_ptr<const Survey> survey_;
};

}  // namespace grouper
