// The shell browser a hosted system view receives instead of the real one: it passes the calls on,
// keeps the menu and toolbar buttons the system view asks for to itself, and lets the hosted
// view find the system view's own commands among those buttons.
#pragma once
#include <inkw/comserver.h>
#include <commctrl.h>
#include <shlobj.h>

#include <vector>

namespace foldext {

class BrowserWrapper : public IShellBrowser {
public:
    // The most buttons the system view may hand over.
    static constexpr UINT kMaxButtons = 255;

    // Holds one reference to `real`; `outer` is the hosted view, not held (it holds the wrapper).
    void attach(IShellBrowser* real, IShellView* outer);
    // Drops the real browser; every passed-on call then fails.
    void detach();
    // The system view's own buttons, as last given to SetToolbarItems.
    const std::vector<TBBUTTON>& buttons() const { return buttons_; }
    HMENU storedMenu() const { return menu_; }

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

protected:
    virtual ~BrowserWrapper() = default;
    // The network wrapper tells the system view that it is the active view itself.
    virtual bool answersWithInnerView() const { return false; }
    // The system view inside the outer one, for that answer (not held).
    IShellView* inner_ = nullptr;

public:
    void setInnerView(IShellView* inner) { inner_ = inner; }

private:
    inkw::com::ComPtr<IShellBrowser> real_;
    IShellView* outer_ = nullptr;
    HMENU menu_ = nullptr;
    std::vector<TBBUTTON> buttons_;
};

}  // namespace foldext
