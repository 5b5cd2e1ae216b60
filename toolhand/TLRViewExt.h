// TLRViewExt: the tool launcher's extension of a local printer view. It subclasses the view's
// window, adds the status-window and remote-panel buttons to the browser's toolbar, keeps their
// states in step with the selection and the focus, and runs their commands.
#pragma once
#include <inkw/comserver.h>
#include <shlobj.h>

namespace toolhand {

// The toolbar commands of the two tools.
inline constexpr UINT kStatusWindowButton = 0x600A;
inline constexpr UINT kRemotePanelButton = 0x600B;

class TLRViewExt final : public IShellView, public inkw::com::Object<TLRViewExt> {
public:
    TLRViewExt() = default;
    ~TLRViewExt() override;
    static const inkw::com::InterfaceEntry* interfaces();
    INKW_COM_IUNKNOWN

    // An extension subclassing the local view's window; E_INVALIDARG when it is not a window.
    static HRESULT create(HWND view, REFIID riid, void** ppv);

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
    STDMETHODIMP GetItemObject(UINT, REFIID, void**) override;

private:
    struct Hook;
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    bool subclass(HWND view);
    void unsubclass();
    // True when the message is answered here; *result is then its answer.
    bool onMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
    bool onNotify(NMHDR* header, LRESULT* result);
    void runTool(UINT verb);
    void addButtons();
    void updateButtons();
    // Renews the states once the messages already queued are handled.
    void renewButtonsSoon();
    bool selectionHasSupportedPrinter() const;

    HWND view_ = nullptr;
    HWND list_ = nullptr;
    Hook* hook_ = nullptr;
    inkw::com::ComPtr<IShellBrowser> browser_;
    bool buttonsAdded_ = false;
    bool renewPosted_ = false;
};

}  // namespace toolhand
