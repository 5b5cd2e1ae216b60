// The browser object of one window.
#include "ExpShellBrowser.h"

#include <commctrl.h>
#include <inkw/password.h>

#include <cstring>
#include <new>

#include "admin_password.h"
#include "resource.h"
#include "server_count.h"

namespace foldview {

ExpShellBrowser::ExpShellBrowser(FrameState* state, IUnknown* outer) : state_(state), outer_(outer) {
    inner_.self = this;
    serverAddRef();
}

ExpShellBrowser::~ExpShellBrowser() { serverRelease(); }

HRESULT ExpShellBrowser::createForClient(IUnknown* outer, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // An aggregating object may ask only for IUnknown.
    if (outer && !IsEqualGUID(riid, IID_IUnknown)) return CLASS_E_NOAGGREGATION;
    auto* object = new (std::nothrow) ExpShellBrowser(nullptr, outer);
    if (!object) return E_OUTOFMEMORY;
    HRESULT hr = object->inner_.QueryInterface(riid, ppv);
    object->inner_.Release();
    return hr;
}

// ---- IUnknown ----

STDMETHODIMP ExpShellBrowser::Inner::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (IsEqualGUID(riid, IID_IUnknown))
        *ppv = self->outer_ ? static_cast<IUnknown*>(this) : static_cast<IShellBrowser*>(self);
    else if (IsEqualGUID(riid, IID_IShellBrowser))
        *ppv = static_cast<IShellBrowser*>(self);
    else if (IsEqualGUID(riid, IID_IExpShellBrowser))
        *ppv = static_cast<IExpShellBrowser*>(self);
    else
        return E_NOINTERFACE;
    static_cast<IUnknown*>(*ppv)->AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) ExpShellBrowser::Inner::AddRef() { return ++self->refs_; }

STDMETHODIMP_(ULONG) ExpShellBrowser::Inner::Release() {
    ULONG left = --self->refs_;
    if (left == 0) delete self;
    return left;
}

STDMETHODIMP ExpShellBrowser::QueryInterface(REFIID riid, void** ppv) {
    return outer_ ? outer_->QueryInterface(riid, ppv) : inner_.QueryInterface(riid, ppv);
}

STDMETHODIMP_(ULONG) ExpShellBrowser::AddRef() { return outer_ ? outer_->AddRef() : inner_.AddRef(); }

STDMETHODIMP_(ULONG) ExpShellBrowser::Release() { return outer_ ? outer_->Release() : inner_.Release(); }

// ---- IOleWindow ----

STDMETHODIMP ExpShellBrowser::GetWindow(HWND* phwnd) {
    if (!phwnd) return E_POINTER;
    *phwnd = nullptr;
    if (!state_) return E_FAIL;
    *phwnd = state_->viewPane;
    return S_OK;
}

STDMETHODIMP ExpShellBrowser::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

// ---- IShellBrowser: menus ----

void ExpShellBrowser::fillHelpPopup(HMENU help) {
    if (!state_->helpAvailable) EnableMenuItem(help, CMD_HELP_TOPICS, MF_BYCOMMAND | MF_GRAYED);
    if (!state_->administrator || state_->helpEntries.empty()) return;
    for (const HelpEntry& entry : state_->helpEntries) {
        int count = GetMenuItemCount(help);
        int position = 0;
        for (int i = 0; i < count; ++i) {
            UINT id = GetMenuItemID(help, i);
            if (id != static_cast<UINT>(-1) && id > entry.command) {
                position = i;
                break;
            }
        }
        InsertMenuA(help, static_cast<UINT>(position), MF_BYPOSITION | MF_STRING, entry.command,
                    entry.title.c_str());
    }
    int count = GetMenuItemCount(help);
    for (int i = 0; i < count; ++i)
        if (GetMenuItemID(help, i) == CMD_ABOUT) {
            InsertMenuA(help, static_cast<UINT>(i), MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
            break;
        }
}

STDMETHODIMP ExpShellBrowser::InsertMenusSB(HMENU hmenuShared, LPOLEMENUGROUPWIDTHS lpMenuWidths) {
    if (!state_) return E_FAIL;
    if (!hmenuShared) return E_INVALIDARG;
    HMENU source =
        LoadMenuA(programInstance(), MAKEINTRESOURCEA(state_->administrator ? IDM_ADMIN : IDM_LIST));
    if (!source) return E_FAIL;
    // The popups move from the fresh copy into the shared menu; the copy's empty rest goes.
    HMENU popups[6] = {};
    char texts[6][64] = {};
    for (int i = 0; i < 5; ++i) {
        popups[i] = GetSubMenu(source, i);
        if (popups[i]) GetMenuStringA(source, static_cast<UINT>(i), texts[i], sizeof texts[i], MF_BYPOSITION);
    }
    for (int i = 4; i >= 0; --i)
        if (popups[i]) RemoveMenu(source, static_cast<UINT>(i), MF_BYPOSITION);
    DestroyMenu(source);
    if (popups[4]) fillHelpPopup(popups[4]);

    // File, Edit, Container, Object, Window, Help: what the frame gives each group.
    const int sourceOf[6] = {0, -1, 2, 3, 4, -1};
    for (int group = 0; group < 6; ++group) {
        HMENU popup = sourceOf[group] >= 0 ? popups[sourceOf[group]] : nullptr;
        MENUITEMINFOA item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_TYPE | MIIM_ID | (popup ? MIIM_SUBMENU : 0);
        item.fType = MFT_STRING;
        item.wID = kGroupIds[group];
        item.hSubMenu = popup;
        item.dwTypeData = popup ? texts[sourceOf[group]] : const_cast<char*>("");
        InsertMenuItemA(hmenuShared, static_cast<UINT>(group), TRUE, &item);
        if (lpMenuWidths) lpMenuWidths->width[group] = popup ? GetMenuItemCount(popup) : 0;
    }
    if (HMENU view = popups[2]) {
        MENUITEMINFOA separator{};
        separator.cbSize = sizeof separator;
        separator.fMask = MIIM_ID;
        separator.wID = kViewSeparatorId;
        SetMenuItemInfoA(view, 2, TRUE, &separator);
    }
    for (UINT command : {CMD_TOOLBAR, CMD_STATUSBAR}) {
        UINT checked = GetMenuState(state_->baseMenu, command, MF_BYCOMMAND) & MF_CHECKED;
        CheckMenuItem(hmenuShared, command, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
    }
    return S_OK;
}

void ExpShellBrowser::removeSharedMenu() {
    if (!state_->sharedMenu) return;
    SetMenu(state_->mainWindow, state_->baseMenu);
    DestroyMenu(state_->sharedMenu);
    state_->sharedMenu = nullptr;
    DrawMenuBar(state_->mainWindow);
}

STDMETHODIMP ExpShellBrowser::SetMenuSB(HMENU hmenuShared, HOLEMENU, HWND) {
    if (!state_) return E_FAIL;
    if (state_->sharedMenu && state_->sharedMenu != hmenuShared) removeSharedMenu();
    SetMenu(state_->mainWindow, hmenuShared ? hmenuShared : state_->baseMenu);
    state_->sharedMenu = hmenuShared;
    DrawMenuBar(state_->mainWindow);
    return S_OK;
}

STDMETHODIMP ExpShellBrowser::RemoveMenusSB(HMENU) {
    if (!state_) return E_FAIL;
    removeSharedMenu();
    return S_OK;
}

STDMETHODIMP ExpShellBrowser::SetStatusTextSB(LPCOLESTR) { return E_NOTIMPL; }
STDMETHODIMP ExpShellBrowser::EnableModelessSB(BOOL) { return E_NOTIMPL; }
STDMETHODIMP ExpShellBrowser::TranslateAcceleratorSB(MSG*, WORD) { return E_NOTIMPL; }

// ---- IShellBrowser: navigation and views ----

STDMETHODIMP ExpShellBrowser::BrowseObject(PCUIDLIST_RELATIVE pidl, UINT wFlags) {
    if (!state_) return E_FAIL;
    // The tree pane carries it out inside this call: the calling view is replaced before it returns.
    bool outer = state_->browseInProgress;
    state_->browseInProgress = true;
    SendMessageA(state_->treePane, WM_BROWSER_BROWSE, reinterpret_cast<WPARAM>(pidl),
                 static_cast<LPARAM>(wFlags));
    state_->browseInProgress = outer;
    return S_OK;
}

STDMETHODIMP ExpShellBrowser::GetViewStateStream(DWORD grfMode, IStream** ppStrm) {
    if (!ppStrm) return E_POINTER;
    *ppStrm = nullptr;
    if (!state_) return E_FAIL;
    // A view saves its state while the browser is already moving on: writing is for the folder left.
    LPCITEMIDLIST folder = (grfMode & 3) == STGM_WRITE ? state_->previousFolder : state_->currentFolder;
    IStream* stream = nullptr;
    if (sameFirstItem(folder, state_->localNode))
        stream = state_->localStream.get();
    else if (sameFirstItem(folder, state_->networkNode))
        stream = state_->networkStream.get();
    if (!stream) return E_FAIL;
    LARGE_INTEGER start{};
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    stream->AddRef();
    *ppStrm = stream;
    return S_OK;
}

STDMETHODIMP ExpShellBrowser::GetControlWindow(UINT id, HWND* phwnd) {
    if (!phwnd) return E_POINTER;
    *phwnd = nullptr;
    if (!state_) return E_FAIL;
    switch (id) {
        case FCW_STATUS:
            *phwnd = state_->statusBar;
            return S_OK;
        case FCW_TOOLBAR:
            *phwnd = state_->toolbar;
            return S_OK;
        case FCW_TREE:
            *phwnd = state_->treeControl;
            return S_OK;
        default:
            return S_FALSE;
    }
}

STDMETHODIMP ExpShellBrowser::SendControlMsg(UINT id, UINT uMsg, WPARAM wParam, LPARAM lParam,
                                             LRESULT* pret) {
    if (!state_) return E_FAIL;
    HWND to = id == FCW_STATUS ? state_->statusBar : id == FCW_TOOLBAR ? state_->toolbar : nullptr;
    if (!to) return E_FAIL;
    LRESULT result = SendMessageA(to, uMsg, wParam, lParam);
    if (pret) *pret = result;
    return S_OK;
}

STDMETHODIMP ExpShellBrowser::QueryActiveShellView(IShellView** ppshv) {
    if (!ppshv) return E_POINTER;
    *ppshv = nullptr;
    if (!state_ || !state_->currentView) return E_FAIL;
    *ppshv = state_->currentView.get();
    (*ppshv)->AddRef();
    return S_OK;
}

STDMETHODIMP ExpShellBrowser::OnViewWindowActive(IShellView*) {
    if (!state_) return E_FAIL;
    state_->focus = GetFocus() == state_->treeControl ? Focus::Tree : Focus::View;
    return S_OK;
}

STDMETHODIMP ExpShellBrowser::SetToolbarItems(LPTBBUTTONSB lpButtons, UINT nButtons, UINT uFlags) {
    if (!state_) return E_FAIL;
    HWND toolbar = state_->toolbar;
    for (int i = static_cast<int>(SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0)) - 1; i >= 0; --i)
        SendMessageA(toolbar, TB_DELETEBUTTON, static_cast<WPARAM>(i), 0);
    // The button record of this platform (20 bytes on 32-bit Windows).
    SendMessageA(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    if ((uFlags & FCT_MERGE) && lpButtons && nButtons)
        SendMessageA(toolbar, TB_ADDBUTTONSA, nButtons, reinterpret_cast<LPARAM>(lpButtons));
    return S_OK;
}

// ---- IExpShellBrowser ----

STDMETHODIMP ExpShellBrowser::IsAdministratorMode() {
    return state_ && state_->administrator ? S_OK : S_FALSE;
}

STDMETHODIMP ExpShellBrowser::GetAdministratorPassword(LPCLSID, LPSTR szPassword) {
    if (!szPassword) return E_POINTER;
    szPassword[0] = '\0';
    if (!state_ || !state_->administrator) return E_FAIL;
    std::optional<std::string> stored = readStoredPassword();
    if (!stored) return E_FAIL;
    inkw::password::wipe(*stored);
    // The held password is at most 8 bytes; the caller's room is at least 260.
    size_t n =
        state_->heldPassword.size() < kPasswordRoom - 1 ? state_->heldPassword.size() : kPasswordRoom - 1;
    std::memcpy(szPassword, state_->heldPassword.data(), n);
    szPassword[n] = '\0';
    return S_OK;
}

}  // namespace foldview
