// The wizard starter view.
#include "GRPUIView.h"

#include <memory>
#include <new>

#include "group_item_id.h"
#include "group_wizard.h"
#include "survey.h"

namespace grouper {

using inkw::com::InterfaceEntry;
using inkw::com::interfaceEntry;

// Stands in for a shell view without ever making a window. create clones the folder's identifier
// list for the view, and CreateViewWindow decodes that list to choose between editing the named
// group and creating a new one, then hands over to the wizard's own thread. The view owns the
// cloned list and frees it here; a view without a location holds null, which ILFree accepts.
GRPUIView::~GRPUIView() { ILFree(location_); }

const InterfaceEntry* GRPUIView::interfaces() {
    static const InterfaceEntry table[] = {
        interfaceEntry<GRPUIView, IShellView>(IID_IShellView),
        {nullptr, nullptr},
    };
    return table;
}

HRESULT GRPUIView::create(HWND owner, PCIDLIST_ABSOLUTE location, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    LPITEMIDLIST copy = nullptr;
    if (location && !(copy = ILClone(location))) return E_OUTOFMEMORY;
    auto* view = new (std::nothrow) GRPUIView(owner, copy);
    if (!view) {
        ILFree(copy);
        return E_OUTOFMEMORY;
    }
    HRESULT hr = view->QueryInterface(riid, ppv);
    // Drops the creator's reference, so the caller's interface pointer holds the view alone; when
    // the interface was refused, the view goes here and its cloned list with it.
    view->Release();
    return hr;
}

STDMETHODIMP GRPUIView::CreateViewWindow(IShellView*, LPCFOLDERSETTINGS, IShellBrowser* psb, RECT*, HWND*) {
    std::shared_ptr<const Survey> survey;
    // The survey itself is not read below: a failure stops the start early, and makeWizardContext
    // makes its own survey for the wizard.
    if (FAILED(Survey::rebuild(survey))) return E_FAIL;
    // Opened on an item, the view edits the group printer the item names.
    std::optional<std::string> group = location_ ? groupItemName(location_) : std::nullopt;
    HRESULT hr = E_FAIL;
    try {
        hr = group ? startGroupWizard(WIZ_EDIT, owner_, *group, inkw::com::thisModule())
                   : startGroupWizard(WIZ_CREATE, owner_, std::string(), inkw::com::thisModule());
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    if (FAILED(hr)) return E_FAIL;
    // The wizard runs on another thread, so this point is reached while its sheet may still be
    // open.
    return psb ? psb->EnableModelessSB(TRUE) : S_OK;
}

// Nothing else of a view is offered: there is no window.
STDMETHODIMP GRPUIView::GetWindow(HWND* phwnd) {
    if (phwnd) *phwnd = nullptr;
    return E_NOTIMPL;
}
STDMETHODIMP GRPUIView::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }
STDMETHODIMP GRPUIView::TranslateAccelerator(MSG*) { return E_NOTIMPL; }
STDMETHODIMP GRPUIView::EnableModeless(BOOL) { return E_NOTIMPL; }
STDMETHODIMP GRPUIView::UIActivate(UINT) { return E_NOTIMPL; }
STDMETHODIMP GRPUIView::Refresh() { return E_NOTIMPL; }
STDMETHODIMP GRPUIView::DestroyViewWindow() { return E_NOTIMPL; }
STDMETHODIMP GRPUIView::GetCurrentInfo(LPFOLDERSETTINGS) { return E_NOTIMPL; }
STDMETHODIMP GRPUIView::AddPropertySheetPages(DWORD, LPFNSVADDPROPSHEETPAGE, LPARAM) { return E_NOTIMPL; }
STDMETHODIMP GRPUIView::SaveViewState() { return E_NOTIMPL; }
STDMETHODIMP GRPUIView::SelectItem(PCUITEMID_CHILD, SVSIF) { return E_NOTIMPL; }
STDMETHODIMP GRPUIView::GetItemObject(UINT, REFIID, void** ppv) {
    if (ppv) *ppv = nullptr;
    return E_NOTIMPL;
}

}  // namespace grouper
