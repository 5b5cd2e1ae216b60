// The group printer element's folder: the survey's printers as items, and the element's objects.
#include "GRPUIFolder.h"

#include "GRPUIEnum.h"
#include "GRPUIMenu.h"
#include "GRPUIView.h"
#include "GRPUIViewExt.h"
#include "group_item_id.h"
#include "guids.h"

namespace grouper {

using inkw::com::InterfaceEntry;
using inkw::com::interfaceEntry;

// Ties the element's objects together around two pieces of state: the location given to
// Initialize, which is passed on to the view, and the survey of the last enumeration. EnumObjects
// renews that survey and shares it with the enumerator, and GetDisplayNameOf looks names up in it,
// so no name resolves before a first enumeration. Menus do not use this survey, as
// GRPUIMenu::create builds its own.
GRPUIFolder::~GRPUIFolder() { ILFree(location_); }

const InterfaceEntry* GRPUIFolder::interfaces() {
    static const InterfaceEntry table[] = {
        interfaceEntry<GRPUIFolder, IShellFolder>(IID_IShellFolder),
        interfaceEntry<GRPUIFolder, IPersistFolder>(IID_IPersistFolder),
        interfaceEntry<GRPUIFolder, IShellFolder>(IID_IGRPUIFolder),
        {nullptr, nullptr},
    };
    return table;
}

// ---- IPersistFolder ----

STDMETHODIMP GRPUIFolder::GetClassID(CLSID*) { return E_NOTIMPL; }

STDMETHODIMP GRPUIFolder::Initialize(PCIDLIST_ABSOLUTE pidl) {
    // A repeated call replaces the earlier location, and a null one just clears it. The folder
    // keeps its own clone, which the destructor frees.
    ILFree(location_);
    location_ = nullptr;
    if (!pidl) return S_OK;
    location_ = ILClone(pidl);
    return location_ ? S_OK : E_OUTOFMEMORY;
}

// ---- IShellFolder ----

STDMETHODIMP GRPUIFolder::ParseDisplayName(HWND, LPBC, LPOLESTR, ULONG*, PIDLIST_RELATIVE* ppidl, ULONG*) {
    if (ppidl) *ppidl = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP GRPUIFolder::EnumObjects(HWND, SHCONTF, IEnumIDList** ppenum) {
    if (!ppenum) return E_POINTER;
    *ppenum = nullptr;
    // The enumerator holds its own reference to the survey, so a later enumeration of this folder
    // does not take it away from one still in use.
    if (FAILED(Survey::rebuild(survey_))) return E_FAIL;
    return GRPUIEnum::createInstance(IID_IEnumIDList, reinterpret_cast<void**>(ppenum), survey_);
}

STDMETHODIMP GRPUIFolder::BindToObject(PCUIDLIST_RELATIVE, LPBC, REFIID, void** ppv) {
    if (ppv) *ppv = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP GRPUIFolder::BindToStorage(PCUIDLIST_RELATIVE, LPBC, REFIID, void** ppv) {
    if (ppv) *ppv = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP GRPUIFolder::CompareIDs(LPARAM, PCUIDLIST_RELATIVE, PCUIDLIST_RELATIVE) { return E_NOTIMPL; }

STDMETHODIMP GRPUIFolder::CreateViewObject(HWND hwndOwner, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (IsEqualGUID(riid, IID_IShellView)) return GRPUIView::create(hwndOwner, location_, riid, ppv);
    // No items means the folder's background: with a count of 0 the menu offers only the command
    // for a new group.
    if (IsEqualGUID(riid, IID_IContextMenu)) return GRPUIMenu::create(hwndOwner, 0, nullptr, riid, ppv);
    return E_NOINTERFACE;
}

STDMETHODIMP GRPUIFolder::GetAttributesOf(UINT, PCUITEMID_CHILD_ARRAY, SFGAOF*) { return E_NOTIMPL; }

STDMETHODIMP GRPUIFolder::GetUIObjectOf(HWND hwndOwner, UINT cidl, PCUITEMID_CHILD_ARRAY apidl, REFIID riid,
                                        UINT*, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (IsEqualGUID(riid, IID_IContextMenu)) {
        // A count without an array is refused, while a count of 0 passes and gives the same menu
        // as the background.
        if (cidl && !apidl) return E_INVALIDARG;
        return GRPUIMenu::create(hwndOwner, cidl, apidl, riid, ppv);
    }
    // The same interface leads to a different object than in CreateViewObject: here it is the
    // column extension, and the selected items play no part.
    if (IsEqualGUID(riid, IID_IShellView)) return GRPUIViewExt::createInstance(riid, ppv, hwndOwner);
    return E_NOINTERFACE;
}

STDMETHODIMP GRPUIFolder::GetDisplayNameOf(PCUITEMID_CHILD pidl, SHGDNF, STRRET* pName) {
    if (!pName) return E_POINTER;
    std::optional<std::string> name = groupItemName(pidl);
    // An item without a readable name, a missing survey and a printer the survey does not hold all
    // end in E_FAIL.
    const PrinterRecord* record = name && survey_ ? survey_->find(*name) : nullptr;
    if (!record) return E_FAIL;
    pName->uType = STRRET_CSTR;
    // The copy is cut to kNameBytes with its terminator, so that constant must not exceed the
    // MAX_PATH bytes of cStr. The text sits in the caller's STRRET, leaving nothing to free.
    lstrcpynA(pName->cStr, record->name.c_str(), static_cast<int>(kNameBytes));
    return S_OK;
}

STDMETHODIMP GRPUIFolder::SetNameOf(HWND, PCUITEMID_CHILD, LPCWSTR, SHGDNF, PITEMID_CHILD* ppidlOut) {
    if (ppidlOut) *ppidlOut = nullptr;
    return E_NOTIMPL;
}

}  // namespace grouper
