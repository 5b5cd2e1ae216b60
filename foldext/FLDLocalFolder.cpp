// The local printer folder: the system printer folder's items and answers, with composite icons.
#include "FLDLocalFolder.h"

#include "FLDLocalEnum.h"
#include "FLDLocalIcon.h"
#include "FLDLocalMenu.h"
#include "FLDLocalView.h"
#include "guids.h"
#include "shell_data.h"

namespace foldext {

using inkw::com::ComPtr;
using inkw::com::InterfaceEntry;
using inkw::com::interfaceEntry;

FLDLocalFolder::~FLDLocalFolder() { ILFree(location_); }

const InterfaceEntry* FLDLocalFolder::interfaces() {
    static const InterfaceEntry table[] = {
        interfaceEntry<FLDLocalFolder, IShellFolder>(IID_IShellFolder),
        interfaceEntry<FLDLocalFolder, IPersistFolder>(IID_IPersistFolder),
        interfaceEntry<FLDLocalFolder, IPersistFolder>(IID_IPersist),
        interfaceEntry<FLDLocalFolder, IShellFolder>(IID_IFLDLocalFolder),
        {nullptr, nullptr},
    };
    return table;
}

void FLDLocalFolder::forget() {
    printers_.reset();
    ILFree(location_);
    location_ = nullptr;
    extensions_.clear();
}

// ---- IPersistFolder ----

STDMETHODIMP FLDLocalFolder::GetClassID(CLSID* pClassID) {
    if (!pClassID) return E_POINTER;
    *pClassID = CLSID_FLDLocalFolder;
    return S_OK;
}

STDMETHODIMP FLDLocalFolder::Initialize(PCIDLIST_ABSOLUTE pidl) {
    forget();
    if (pidl) {
        location_ = ILClone(pidl);
        if (!location_) return E_OUTOFMEMORY;
    }
    HRESULT hr = bindSpecialFolder(CSIDL_PRINTERS, printers_.put());
    if (FAILED(hr)) {
        forget();
        return hr;
    }
    if (loadLocalExtensions(extensions_) != S_OK) {
        // Without its element key the folder keeps nothing and answers E_FAIL.
        forget();
        return S_FALSE;
    }
    return S_OK;
}

// ---- IShellFolder ----

STDMETHODIMP FLDLocalFolder::ParseDisplayName(HWND, LPBC, LPOLESTR, ULONG*, PIDLIST_RELATIVE* ppidl, ULONG*) {
    if (ppidl) *ppidl = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP FLDLocalFolder::EnumObjects(HWND hwndOwner, SHCONTF grfFlags, IEnumIDList** ppenum) {
    if (!ppenum) return E_POINTER;
    *ppenum = nullptr;
    if (!printers_) return E_INVALIDARG;
    ComPtr<IEnumIDList> inner;
    HRESULT hr = printers_->EnumObjects(hwndOwner, grfFlags, inner.put());
    if (FAILED(hr)) return hr;
    if (!inner) return S_FALSE;
    return FLDLocalEnum::createInstance(IID_IEnumIDList, reinterpret_cast<void**>(ppenum), printers_, inner);
}

STDMETHODIMP FLDLocalFolder::BindToObject(PCUIDLIST_RELATIVE, LPBC, REFIID, void** ppv) {
    if (ppv) *ppv = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP FLDLocalFolder::BindToStorage(PCUIDLIST_RELATIVE, LPBC, REFIID, void** ppv) {
    if (ppv) *ppv = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP FLDLocalFolder::CompareIDs(LPARAM lParam, PCUIDLIST_RELATIVE pidl1, PCUIDLIST_RELATIVE pidl2) {
    if (!printers_) return E_FAIL;
    return printers_->CompareIDs(lParam, pidl1, pidl2);
}

STDMETHODIMP FLDLocalFolder::CreateViewObject(HWND hwndOwner, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!printers_) return E_FAIL;
    if (IsEqualGUID(riid, IID_IShellView)) return FLDLocalView::createInstance(riid, ppv, this, hwndOwner);
    return E_NOINTERFACE;
}

STDMETHODIMP FLDLocalFolder::GetAttributesOf(UINT cidl, PCUITEMID_CHILD_ARRAY apidl, SFGAOF* rgfInOut) {
    if (!rgfInOut) return E_POINTER;
    if (!printers_) return E_FAIL;
    HRESULT hr = printers_->GetAttributesOf(cidl, apidl, rgfInOut);
    *rgfInOut &= ~static_cast<SFGAOF>(SFGAO_HASSUBFOLDER);
    return hr;
}

STDMETHODIMP FLDLocalFolder::GetUIObjectOf(HWND hwndOwner, UINT cidl, PCUITEMID_CHILD_ARRAY apidl,
                                           REFIID riid, UINT* rgfReserved, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!printers_) return E_FAIL;
    if (IsEqualGUID(riid, IID_IExtractIconA)) {
        if (cidl != 1 || !apidl || !apidl[0]) return E_INVALIDARG;
        return FLDLocalIcon::createInstance(riid, ppv, printers_, apidl[0]);
    }
    if (IsEqualGUID(riid, IID_IContextMenu))
        return FLDLocalMenu::create(hwndOwner, cidl, apidl, printers_.get(), extensions_, riid, ppv);
    return printers_->GetUIObjectOf(hwndOwner, cidl, apidl, riid, rgfReserved, ppv);
}

STDMETHODIMP FLDLocalFolder::GetDisplayNameOf(PCUITEMID_CHILD pidl, SHGDNF uFlags, STRRET* pName) {
    if (!pName) return E_POINTER;
    if (!printers_) return E_FAIL;
    return copyNameOf(printers_.get(), pidl, uFlags, pName);
}

STDMETHODIMP FLDLocalFolder::SetNameOf(HWND, PCUITEMID_CHILD, LPCWSTR, SHGDNF, PITEMID_CHILD* ppidlOut) {
    if (ppidlOut) *ppidlOut = nullptr;
    return E_NOTIMPL;
}

}  // namespace foldext
