// The network printer folder: the neighbourhood's containers and printer shares.
#include "FLDNetworkFolder.h"

#include "FLDNetworkEnum.h"
#include "FLDNetworkIcon.h"
#include "FLDNetworkMenu.h"
#include "FLDNetworkView.h"
#include "guids.h"
#include "shell_data.h"

#include <winnetwk.h>

namespace foldext {

using inkw::com::ComPtr;
using inkw::com::InterfaceEntry;
using inkw::com::interfaceEntry;

namespace {

bool isEmpty(PCUIDLIST_RELATIVE pidl) { return !pidl || pidl->mkid.cb == 0; }

// Whether the network provider can list printers at all.
bool networkListsPrinters() {
    HANDLE h = nullptr;
    if (WNetOpenEnumA(RESOURCE_CONTEXT, RESOURCETYPE_PRINT, 0, nullptr, &h) != NO_ERROR) return false;
    WNetCloseEnum(h);
    return true;
}

}  // namespace

FLDNetworkFolder::~FLDNetworkFolder() { ILFree(relative_); }

const InterfaceEntry* FLDNetworkFolder::interfaces() {
    static const InterfaceEntry table[] = {
        interfaceEntry<FLDNetworkFolder, IShellFolder>(IID_IShellFolder),
        interfaceEntry<FLDNetworkFolder, IPersistFolder>(IID_IPersistFolder),
        interfaceEntry<FLDNetworkFolder, IPersistFolder>(IID_IPersist),
        interfaceEntry<FLDNetworkFolder, IShellFolder>(IID_IFLDNetworkFolder),
        {nullptr, nullptr},
    };
    return table;
}

HRESULT FLDNetworkFolder::bindWrapped(PCUIDLIST_RELATIVE relative, IShellFolder** out) {
    *out = nullptr;
    ComPtr<IShellFolder> network;
    HRESULT hr = bindSpecialFolder(CSIDL_NETWORK, network.put());
    if (FAILED(hr)) return hr;
    if (isEmpty(relative)) {
        *out = network.detach();
        return S_OK;
    }
    NETRESOURCEA data;
    if (networkResourceOf(network.get(), relative, data) && isPrinterShare(data)) return E_NOTIMPL;
    hr = network->BindToObject(relative, nullptr, IID_IShellFolder, reinterpret_cast<void**>(out));
    if (SUCCEEDED(hr) && !*out) hr = E_FAIL;
    return hr;
}

// ---- IPersistFolder ----

STDMETHODIMP FLDNetworkFolder::GetClassID(CLSID* pClassID) {
    if (!pClassID) return E_POINTER;
    *pClassID = CLSID_FLDNetworkFolder;
    return S_OK;
}

STDMETHODIMP FLDNetworkFolder::Initialize(PCIDLIST_ABSOLUTE pidl) {
    wrapped_.reset();
    ILFree(relative_);
    relative_ = nullptr;
    if (!isEmpty(pidl)) {
        relative_ = ILClone(pidl);
        if (!relative_) return E_OUTOFMEMORY;
    }
    if (!networkListsPrinters()) return E_FAIL;
    return bindWrapped(relative_, wrapped_.put());
}

// ---- IShellFolder ----

STDMETHODIMP FLDNetworkFolder::ParseDisplayName(HWND, LPBC, LPOLESTR, ULONG*, PIDLIST_RELATIVE* ppidl,
                                                ULONG*) {
    if (ppidl) *ppidl = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP FLDNetworkFolder::EnumObjects(HWND hwndOwner, SHCONTF grfFlags, IEnumIDList** ppenum) {
    if (!ppenum) return E_POINTER;
    *ppenum = nullptr;
    if (!wrapped_) return E_FAIL;
    return FLDNetworkEnum::createInstance(IID_IEnumIDList, reinterpret_cast<void**>(ppenum), relative_,
                                          hwndOwner, grfFlags);
}

STDMETHODIMP FLDNetworkFolder::BindToObject(PCUIDLIST_RELATIVE pidl, LPBC, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualGUID(riid, IID_IShellFolder)) return E_NOINTERFACE;
    if (!wrapped_) return E_FAIL;
    if (isEmpty(pidl)) return E_INVALIDARG;
    NETRESOURCEA data;
    if (networkResourceOf(wrapped_.get(), pidl, data) && isPrinterShare(data)) return E_NOTIMPL;
    LPITEMIDLIST place = relative_ ? ILCombine(relative_, pidl) : ILClone(pidl);
    if (!place) return E_OUTOFMEMORY;
    ComPtr<FLDNetworkFolder> folder = ComPtr<FLDNetworkFolder>::adopt(new (std::nothrow) FLDNetworkFolder);
    if (!folder) {
        ILFree(place);
        return E_OUTOFMEMORY;
    }
    HRESULT hr = folder->Initialize(place);
    ILFree(place);
    if (FAILED(hr)) return hr;
    *ppv = static_cast<IShellFolder*>(folder.detach());
    return hr;
}

STDMETHODIMP FLDNetworkFolder::BindToStorage(PCUIDLIST_RELATIVE, LPBC, REFIID, void** ppv) {
    if (ppv) *ppv = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP FLDNetworkFolder::CompareIDs(LPARAM lParam, PCUIDLIST_RELATIVE pidl1, PCUIDLIST_RELATIVE pidl2) {
    if (!wrapped_) return E_FAIL;
    return wrapped_->CompareIDs(lParam, pidl1, pidl2);
}

STDMETHODIMP FLDNetworkFolder::CreateViewObject(HWND hwndOwner, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!wrapped_) return E_FAIL;
    if (IsEqualGUID(riid, IID_IShellView)) return FLDNetworkView::createInstance(riid, ppv, this, hwndOwner);
    return E_NOINTERFACE;
}

STDMETHODIMP FLDNetworkFolder::GetAttributesOf(UINT cidl, PCUITEMID_CHILD_ARRAY apidl, SFGAOF* rgfInOut) {
    if (!rgfInOut) return E_POINTER;
    if (!wrapped_) return E_FAIL;
    if (cidl != 1 || !apidl || !apidl[0]) return E_INVALIDARG;
    HRESULT hr = wrapped_->GetAttributesOf(cidl, apidl, rgfInOut);
    if (FAILED(hr)) return hr;
    NETRESOURCEA data;
    if (!networkResourceOf(wrapped_.get(), apidl[0], data)) return hr;
    if (data.dwDisplayType == RESOURCEDISPLAYTYPE_SHARE) {
        *rgfInOut &= ~static_cast<SFGAOF>(SFGAO_FOLDER);
        if (data.dwType == RESOURCETYPE_PRINT) *rgfInOut &= ~static_cast<SFGAOF>(SFGAO_HASSUBFOLDER);
    }
    if (data.dwDisplayType == RESOURCEDISPLAYTYPE_FILE) *rgfInOut &= ~static_cast<SFGAOF>(SFGAO_HASSUBFOLDER);
    if (data.dwDisplayType == 14) *rgfInOut |= SFGAO_FOLDER;
    return hr;
}

STDMETHODIMP FLDNetworkFolder::GetUIObjectOf(HWND hwndOwner, UINT cidl, PCUITEMID_CHILD_ARRAY apidl,
                                             REFIID riid, UINT* rgfReserved, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!wrapped_) return E_FAIL;
    if (IsEqualGUID(riid, IID_IExtractIconA)) {
        if (cidl != 1 || !apidl || !apidl[0]) return E_INVALIDARG;
        ComPtr<IExtractIconA> inner;
        HRESULT hr =
            wrapped_->GetUIObjectOf(hwndOwner, 1, apidl, IID_IExtractIconA, nullptr, inner.putVoid());
        if (FAILED(hr)) return hr;
        return FLDNetworkIcon::createInstance(riid, ppv, inner);
    }
    if (IsEqualGUID(riid, IID_IContextMenu)) {
        if (cidl && !apidl) return E_INVALIDARG;
        ComPtr<IContextMenu> inner;
        HRESULT hr =
            cidl ? wrapped_->GetUIObjectOf(hwndOwner, cidl, apidl, IID_IContextMenu, nullptr, inner.putVoid())
                 : wrapped_->CreateViewObject(hwndOwner, IID_IContextMenu, inner.putVoid());
        if (FAILED(hr)) return hr;
        return FLDNetworkMenu::createInstance(riid, ppv, inner);
    }
    return wrapped_->GetUIObjectOf(hwndOwner, cidl, apidl, riid, rgfReserved, ppv);
}

STDMETHODIMP FLDNetworkFolder::GetDisplayNameOf(PCUITEMID_CHILD pidl, SHGDNF uFlags, STRRET* pName) {
    if (!pName) return E_POINTER;
    if (!wrapped_) return E_FAIL;
    return copyNameOf(wrapped_.get(), pidl, uFlags, pName);
}

STDMETHODIMP FLDNetworkFolder::SetNameOf(HWND, PCUITEMID_CHILD, LPCWSTR, SHGDNF, PITEMID_CHILD* ppidlOut) {
    if (ppidlOut) *ppidlOut = nullptr;
    return E_NOTIMPL;
}

}  // namespace foldext
