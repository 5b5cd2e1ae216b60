// The view pane and its navigation.
#include "ViewPane.h"

#include <commctrl.h>

#include <new>

#include "resource.h"

using inkw::com::ComPtr;

namespace foldview {
namespace {

constexpr UINT WM_RELEASE_RETIRED = WM_APP + 1;

void normalise(FOLDERSETTINGS& fs) {
    if (fs.ViewMode == 0) fs.ViewMode = FVM_DETAILS;
    if (fs.fFlags == 0) fs.fFlags = FWF_AUTOARRANGE;
}

}  // namespace

LRESULT ViewPane::onMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE:
            onCreate();
            return 0;
        case WM_SIZE:
            onSize();
            return 0;
        case WM_GETISHELLBROWSER:
            // No reference is added: the view asks for the browser it was given.
            return reinterpret_cast<LRESULT>(state_->browser);
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case CMD_NAVIGATE:
                    onNavigate(reinterpret_cast<NavigationRecord*>(lParam), false);
                    return 0;
                case CMD_NAVIGATE_RELOAD:
                    onNavigate(reinterpret_cast<NavigationRecord*>(lParam), true);
                    return 0;
                case CMD_SAVE_STATE:
                    onSaveState();
                    return 0;
                default:
                    break;
            }
            break;
        case WM_RELEASE_RETIRED:
            releaseRetired();
            return 0;
        case WM_DESTROY:
            releaseRetired();
            if (view_) {
                if (viewWindow_) view_->DestroyViewWindow();
                view_.reset();
            }
            folder_.reset();
            return 0;
        default:
            break;
    }
    return DefWindowProcA(hwnd_, msg, wParam, lParam);
}

RECT ViewPane::clientRect() const {
    RECT r{};
    GetClientRect(hwnd_, &r);
    return r;
}

void ViewPane::publish() {
    state_->currentView = view_;
    state_->viewWindow = viewWindow_;
}

void ViewPane::onCreate() {
    state_->viewPane = hwnd_;
    if (!state_->root) return;
    ComPtr<IShellView> view;
    if (FAILED(state_->root->CreateViewObject(hwnd_, IID_IShellView, view.putVoid())) || !view) return;
    RECT r = clientRect();
    HWND window = nullptr;
    if (FAILED(view->CreateViewWindow(nullptr, &state_->folderSettings, state_->browser, &r, &window)) ||
        !window)
        return;
    view_ = view;
    folder_ = state_->root;
    viewWindow_ = window;
    publish();
    view_->UIActivate(SVUIA_ACTIVATE_FOCUS);
}

void ViewPane::onSize() {
    if (!viewWindow_) return;
    RECT r = clientRect();
    MoveWindow(viewWindow_, 0, 0, r.right, r.bottom, TRUE);
}

void ViewPane::takeCurrentSettings(IShellView* view) {
    FOLDERSETTINGS fs{};
    if (FAILED(view->GetCurrentInfo(&fs))) return;
    normalise(fs);
    state_->folderSettings = fs;
}

void ViewPane::retire(ComPtr<IShellView> view, ComPtr<IShellFolder> folder) {
    if (!state_->browseInProgress) return;  // the pointers go out of scope with the caller
    if (view) retired_.push_back(view.detach());
    if (folder) retired_.push_back(folder.detach());
    PostMessageA(hwnd_, WM_RELEASE_RETIRED, 0, 0);
}

void ViewPane::releaseRetired() {
    std::vector<IUnknown*> retired;
    retired.swap(retired_);
    for (IUnknown* object : retired) object->Release();
}

void ViewPane::onNavigate(NavigationRecord* record, bool reloading) {
    if (!record) return;
    // A navigation that arrives while one runs is handled after it, never dropped.
    if (navigating_) {
        PostMessageA(hwnd_, WM_COMMAND, MAKEWPARAM(reloading ? CMD_NAVIGATE_RELOAD : CMD_NAVIGATE, 0),
                     reinterpret_cast<LPARAM>(record));
        return;
    }
    navigating_ = true;
    bool ok = reloading ? reload(record) : navigate(record);
    navigating_ = false;
    if (ok) {
        returningTo_ = nullptr;
    } else if (!reloading && record->oldItem && record->oldItem != returningTo_ &&
               record->newItem != returningTo_) {
        // Back to the item that was selected; its own navigation shows it again. A failure on the
        // way back does not bounce again.
        returningTo_ = record->oldItem;
        SendMessageA(state_->treeControl, TVM_SELECTITEM, TVGN_CARET,
                     reinterpret_cast<LPARAM>(record->oldItem));
        state_->moveTo(record->oldAbsolute);
    }
    NavigationRecord::free(record);
}

bool ViewPane::navigate(NavigationRecord* record) {
    state_->moveTo(record->newAbsolute);
    if (view_) {
        view_->SaveViewState();
        takeCurrentSettings(view_.get());
    }
    ComPtr<IShellFolder> folder;
    HRESULT hr = record->newParent ? record->newParent->BindToObject(record->newRelative, nullptr,
                                                                     IID_IShellFolder, folder.putVoid())
                                   : E_FAIL;
    if (FAILED(hr) || !folder) return false;
    ComPtr<IShellView> view;
    if (FAILED(folder->CreateViewObject(hwnd_, IID_IShellView, view.putVoid())) || !view) return false;
    RECT r = clientRect();
    HWND window = nullptr;
    if (FAILED(view->CreateViewWindow(view_.get(), &state_->folderSettings, state_->browser, &r, &window)) ||
        !window)
        return false;

    ComPtr<IShellView> oldView = std::move(view_);
    ComPtr<IShellFolder> oldFolder = std::move(folder_);
    if (oldView && viewWindow_) oldView->DestroyViewWindow();
    view_ = view;
    folder_ = folder;
    viewWindow_ = window;
    publish();
    retire(std::move(oldView), std::move(oldFolder));
    view_->UIActivate(SVUIA_ACTIVATE_FOCUS);
    view_->UIActivate(SVUIA_ACTIVATE_NOFOCUS);
    const RECT& v = state_->viewRect;
    if (v.right > v.left) MoveWindow(hwnd_, v.left, v.top, v.right - v.left, v.bottom - v.top, TRUE);
    return true;
}

bool ViewPane::reload(NavigationRecord* record) {
    state_->reloadAt(record->newAbsolute);
    if (view_) {
        view_->SaveViewState();
        takeCurrentSettings(view_.get());
    }
    ComPtr<IShellFolder> folder;
    HRESULT hr = record->newParent ? record->newParent->BindToObject(record->newRelative, nullptr,
                                                                     IID_IShellFolder, folder.putVoid())
                                   : E_FAIL;
    if (FAILED(hr) || !folder) return false;
    ComPtr<IShellView> view;
    if (FAILED(folder->CreateViewObject(hwnd_, IID_IShellView, view.putVoid())) || !view) return false;

    // The old view goes first and the new one takes its place without a flicker between.
    LockWindowUpdate(hwnd_);
    ComPtr<IShellView> oldView = std::move(view_);
    ComPtr<IShellFolder> oldFolder = std::move(folder_);
    if (oldView && viewWindow_) oldView->DestroyViewWindow();
    viewWindow_ = nullptr;
    publish();
    retire(std::move(oldView), std::move(oldFolder));
    RECT r = clientRect();
    HWND window = nullptr;
    hr = view->CreateViewWindow(nullptr, &state_->folderSettings, state_->browser, &r, &window);
    LockWindowUpdate(nullptr);
    // Without a window the pane stays empty until the next navigation.
    if (FAILED(hr) || !window) return true;
    view_ = view;
    folder_ = folder;
    viewWindow_ = window;
    publish();
    view_->UIActivate(SVUIA_ACTIVATE_FOCUS);
    view_->UIActivate(SVUIA_ACTIVATE_NOFOCUS);
    const RECT& v = state_->viewRect;
    if (v.right > v.left) MoveWindow(hwnd_, v.left, v.top, v.right - v.left, v.bottom - v.top, TRUE);
    return true;
}

void ViewPane::onSaveState() {
    if (view_) {
        state_->reloadAt(state_->currentFolder);
        view_->SaveViewState();
        takeCurrentSettings(view_.get());
        if (viewWindow_) view_->DestroyViewWindow();
        viewWindow_ = nullptr;
        view_.reset();
        publish();
    }
    folder_.reset();
}

}  // namespace foldview
