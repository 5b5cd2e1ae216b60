// The hosted views' browser wrapper: everything passes to the real browser but the menu and the
// toolbar, which belong to foldext's view.
#include "browser_wrapper.h"

namespace foldext {

void BrowserWrapper::attach(IShellBrowser* real, IShellView* outer) {
    real_ = inkw::com::ComPtr<IShellBrowser>(real);
    outer_ = outer;
}

void BrowserWrapper::detach() {
    real_.reset();
    outer_ = nullptr;
    inner_ = nullptr;
}

STDMETHODIMP BrowserWrapper::GetWindow(HWND* phwnd) {
    if (!real_) return E_FAIL;
    return real_->GetWindow(phwnd);
}

STDMETHODIMP BrowserWrapper::ContextSensitiveHelp(BOOL fEnterMode) {
    if (!real_) return E_FAIL;
    return real_->ContextSensitiveHelp(fEnterMode);
}

STDMETHODIMP BrowserWrapper::InsertMenusSB(HMENU hmenuShared, LPOLEMENUGROUPWIDTHS lpMenuWidths) {
    if (!real_) return E_FAIL;
    return real_->InsertMenusSB(hmenuShared, lpMenuWidths);
}

// The system view never sets the browser's menu: foldext's view does.
STDMETHODIMP BrowserWrapper::SetMenuSB(HMENU hmenuShared, HOLEMENU, HWND) {
    menu_ = hmenuShared;
    return S_OK;
}

STDMETHODIMP BrowserWrapper::RemoveMenusSB(HMENU hmenuShared) {
    menu_ = nullptr;
    if (!real_) return E_FAIL;
    return real_->RemoveMenusSB(hmenuShared);
}

STDMETHODIMP BrowserWrapper::SetStatusTextSB(LPCOLESTR pszStatusText) {
    if (!real_) return E_FAIL;
    return real_->SetStatusTextSB(pszStatusText);
}

STDMETHODIMP BrowserWrapper::EnableModelessSB(BOOL fEnable) {
    if (!real_) return E_FAIL;
    return real_->EnableModelessSB(fEnable);
}

STDMETHODIMP BrowserWrapper::TranslateAcceleratorSB(MSG* pmsg, WORD wID) {
    if (!real_) return E_FAIL;
    return real_->TranslateAcceleratorSB(pmsg, wID);
}

STDMETHODIMP BrowserWrapper::BrowseObject(PCUIDLIST_RELATIVE pidl, UINT wFlags) {
    if (!real_) return E_FAIL;
    return real_->BrowseObject(pidl, wFlags);
}

STDMETHODIMP BrowserWrapper::GetViewStateStream(DWORD grfMode, IStream** ppStrm) {
    if (!real_) {
        if (ppStrm) *ppStrm = nullptr;
        return E_FAIL;
    }
    return real_->GetViewStateStream(grfMode, ppStrm);
}

STDMETHODIMP BrowserWrapper::GetControlWindow(UINT id, HWND* phwnd) {
    if (!real_) {
        if (phwnd) *phwnd = nullptr;
        return E_FAIL;
    }
    return real_->GetControlWindow(id, phwnd);
}

STDMETHODIMP BrowserWrapper::SendControlMsg(UINT id, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pret) {
    if (!real_) return E_FAIL;
    return real_->SendControlMsg(id, uMsg, wParam, lParam, pret);
}

STDMETHODIMP BrowserWrapper::QueryActiveShellView(IShellView** ppshv) {
    if (!real_) {
        if (ppshv) *ppshv = nullptr;
        return E_FAIL;
    }
    HRESULT hr = real_->QueryActiveShellView(ppshv);
    if (SUCCEEDED(hr) && ppshv && *ppshv && answersWithInnerView() && inner_ && *ppshv == outer_) {
        (*ppshv)->Release();
        inner_->AddRef();
        *ppshv = inner_;
    }
    return hr;
}

STDMETHODIMP BrowserWrapper::OnViewWindowActive(IShellView* pshv) {
    if (!real_) return E_FAIL;
    return real_->OnViewWindowActive(pshv);
}

// The system view's buttons are kept, not shown: foldext's view sets the toolbar.
STDMETHODIMP BrowserWrapper::SetToolbarItems(LPTBBUTTONSB lpButtons, UINT nButtons, UINT) {
    if (nButtons > kMaxButtons) return E_INVALIDARG;
    if (!lpButtons) return E_POINTER;
    buttons_.assign(lpButtons, lpButtons + nButtons);
    return S_OK;
}

}  // namespace foldext
