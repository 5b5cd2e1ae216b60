// The browser object of one window: the IShellBrowser the hosted views talk to, and
// IExpShellBrowser, through which hosted code asks for the mode and the administrator password.
#pragma once
#include <windows.h>
#include <shlobj.h>

#include <atomic>

#include "expshellbrowser.h"
#include "frame_state.h"

namespace foldview {

// {FAD81914-CAA4-11D1-A781-00600842099F}
inline constexpr CLSID CLSID_ExpShellBrowser = {
    0xFAD81914, 0xCAA4, 0x11D1, {0xA7, 0x81, 0x00, 0x60, 0x08, 0x42, 0x09, 0x9F}};

class ExpShellBrowser final : public IShellBrowser, public IExpShellBrowser {
public:
    // The window's own object (state null: an object made by an outside COM client, which fails
    // every call). An outer object aggregates it.
    ExpShellBrowser(FrameState* state, IUnknown* outer = nullptr);
    ExpShellBrowser(const ExpShellBrowser&) = delete;
    ExpShellBrowser& operator=(const ExpShellBrowser&) = delete;

    // The non-delegating IUnknown of the object (what an aggregating outer object holds).
    IUnknown* inner() { return &inner_; }

    // IUnknown (delegating to the outer object when aggregated)
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // IOleWindow
    STDMETHODIMP GetWindow(HWND* phwnd) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL fEnterMode) override;
    // IShellBrowser
    STDMETHODIMP InsertMenusSB(HMENU hmenuShared, LPOLEMENUGROUPWIDTHS lpMenuWidths) override;
    STDMETHODIMP SetMenuSB(HMENU hmenuShared, HOLEMENU holemenuRes, HWND hwndActiveObject) override;
    STDMETHODIMP RemoveMenusSB(HMENU hmenuShared) override;
    STDMETHODIMP SetStatusTextSB(LPCOLESTR pszStatusText) override;
    STDMETHODIMP EnableModelessSB(BOOL fEnable) override;
    STDMETHODIMP TranslateAcceleratorSB(MSG* pmsg, WORD wID) override;
    STDMETHODIMP BrowseObject(PCUIDLIST_RELATIVE pidl, UINT wFlags) override;
    STDMETHODIMP GetViewStateStream(DWORD grfMode, IStream** ppStrm) override;
    STDMETHODIMP GetControlWindow(UINT id, HWND* phwnd) override;
    STDMETHODIMP SendControlMsg(UINT id, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pret) override;
    STDMETHODIMP QueryActiveShellView(IShellView** ppshv) override;
    STDMETHODIMP OnViewWindowActive(IShellView* pshv) override;
    STDMETHODIMP SetToolbarItems(LPTBBUTTONSB lpButtons, UINT nButtons, UINT uFlags) override;
    // IExpShellBrowser
    STDMETHODIMP IsAdministratorMode() override;
    STDMETHODIMP GetAdministratorPassword(LPCLSID lpCLSID, LPSTR szPassword) override;

    // Creates an object for an outside COM client (the class object's CreateInstance).
    static HRESULT createForClient(IUnknown* outer, REFIID riid, void** ppv);

private:
    ~ExpShellBrowser();

    struct Inner final : IUnknown {
        ExpShellBrowser* self = nullptr;
        STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
        STDMETHODIMP_(ULONG) AddRef() override;
        STDMETHODIMP_(ULONG) Release() override;
    };

    // Takes down the shared menu in place: the base menu goes back on the window.
    void removeSharedMenu();
    void fillHelpPopup(HMENU help);

    FrameState* state_;
    IUnknown* outer_;
    Inner inner_;
    std::atomic<ULONG> refs_{1};
};

}  // namespace foldview
