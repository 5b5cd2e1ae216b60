// The root folder: enumeration through FLDEnum, binding to the element classes, item comparison,
// attributes, icons and context menus of element items.
#include "FLDFolder.h"

#include "FLDEnum.h"
#include "FLDIcon.h"
#include "FLDMenu.h"
#include "FLDView.h"
#include "element_id.h"
#include "guids.h"

#include <cstdio>
#include <cstring>

namespace foldext {

using inkw::com::ComPtr;
using inkw::com::InterfaceEntry;
using inkw::com::interfaceEntry;

namespace {

std::string clsidKeyText(REFCLSID clsid) {
    OLECHAR wide[40];
    StringFromGUID2(clsid, wide, 40);
    char text[40] = {};
    WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
    return text;
}

// HKCR\CLSID\{clsid}\ShellFolder "Attributes", when the element states them.
bool registeredAttributes(REFCLSID clsid, SFGAOF& attributes) {
    std::string key = "CLSID\\" + clsidKeyText(clsid) + "\\ShellFolder";
    HKEY h = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
    DWORD type = 0, value = 0, size = sizeof value;
    bool has = RegQueryValueExA(h, "Attributes", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
                   ERROR_SUCCESS &&
               type == REG_DWORD && size == sizeof value;
    RegCloseKey(h);
    if (has) attributes = value;
    return has;
}

}  // namespace

FLDFolder::~FLDFolder() { ILFree(location_); }

const InterfaceEntry* FLDFolder::interfaces() {
    static const InterfaceEntry table[] = {
        interfaceEntry<FLDFolder, IShellFolder>(IID_IShellFolder),
        interfaceEntry<FLDFolder, IPersistFolder>(IID_IPersistFolder),
        interfaceEntry<FLDFolder, IPersistFolder>(IID_IPersist),
        interfaceEntry<FLDFolder, IShellFolder>(IID_IFLDFolder),
        {nullptr, nullptr},
    };
    return table;
}

// ---- IPersistFolder ----

STDMETHODIMP FLDFolder::GetClassID(CLSID* pClassID) {
    if (!pClassID) return E_POINTER;
    *pClassID = CLSID_FLDFolder;
    return S_OK;
}

STDMETHODIMP FLDFolder::Initialize(PCIDLIST_ABSOLUTE pidl) {
    ILFree(location_);
    location_ = pidl ? ILClone(pidl) : nullptr;
    return S_OK;
}

// ---- IShellFolder ----

STDMETHODIMP FLDFolder::ParseDisplayName(HWND, LPBC, LPOLESTR, ULONG*, PIDLIST_RELATIVE*, ULONG*) {
    return E_NOTIMPL;
}

STDMETHODIMP FLDFolder::EnumObjects(HWND hwndOwner, SHCONTF grfFlags, IEnumIDList** ppenum) {
    if (!ppenum) return E_POINTER;
    *ppenum = nullptr;
    return FLDEnum::createInstance(IID_IEnumIDList, reinterpret_cast<void**>(ppenum), this, hwndOwner,
                                   grfFlags);
}

STDMETHODIMP FLDFolder::BindToObject(PCUIDLIST_RELATIVE pidl, LPBC, REFIID, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    CLSID clsid;
    USHORT id = 0, type = 0;
    // Only element identifiers name a class; anything else would have us create whatever the
    // bytes happen to say.
    if (!readType(pidl, type) || type != kElementType || !readElement(pidl, clsid, id)) return E_INVALIDARG;
    CoInitialize(nullptr);  // the element may live on a thread that never initialised COM
    ComPtr<IShellFolder> folder;
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IShellFolder, folder.putVoid())) ||
        !folder)
        return S_FALSE;
    HRESULT hr = S_OK;
    ComPtr<IPersistFolder> persist;
    if (SUCCEEDED(folder.as(IID_IPersistFolder, persist))) {
        LPCITEMIDLIST rest = ILGetNext(pidl);
        hr = persist->Initialize(rest && rest->mkid.cb ? rest : nullptr);
        if (FAILED(hr)) return hr;
    }
    *ppv = folder.detach();
    return hr;
}

STDMETHODIMP FLDFolder::BindToStorage(PCUIDLIST_RELATIVE, LPBC, REFIID, void** ppv) {
    if (ppv) *ppv = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP FLDFolder::CompareIDs(LPARAM, PCUIDLIST_RELATIVE pidl1, PCUIDLIST_RELATIVE pidl2) {
    USHORT type1 = 0, type2 = 0;
    if (!readType(pidl1, type1) || !readType(pidl2, type2)) return E_INVALIDARG;
    if (type1 != type2) return E_FAIL;
    CLSID clsid;
    USHORT id1 = 0, id2 = 0;
    if (!readElement(pidl1, clsid, id1) || !readElement(pidl2, clsid, id2)) return E_INVALIDARG;
    return MAKE_HRESULT(SEVERITY_SUCCESS, 0, static_cast<USHORT>(id1 - id2));
}

STDMETHODIMP FLDFolder::CreateViewObject(HWND hwndOwner, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (IsEqualGUID(riid, IID_IShellView))
        return FLDView::createInstance(riid, ppv, static_cast<IShellFolder*>(this), hwndOwner);
    return E_NOINTERFACE;
}

HRESULT FLDFolder::attributesOf(PCUITEMID_CHILD item, SFGAOF& attributes) {
    CLSID clsid;
    USHORT id = 0, type = 0;
    if (!readType(item, type) || type != kElementType || !readElement(item, clsid, id)) return E_INVALIDARG;
    if (registeredAttributes(clsid, attributes)) return S_OK;
    attributes &= ~static_cast<SFGAOF>(SFGAO_HASSUBFOLDER);
    ComPtr<IShellFolder> folder;
    HRESULT hr = BindToObject(item, nullptr, IID_IShellFolder, folder.putVoid());
    if (FAILED(hr) || !folder) {
        attributes |= SFGAO_GHOSTED;
        return hr;
    }
    ComPtr<IEnumIDList> children;
    if (SUCCEEDED(folder->EnumObjects(nullptr, SHCONTF_FOLDERS, children.put())) && children) {
        LPITEMIDLIST child = nullptr;
        ULONG fetched = 0;
        if (children->Next(1, &child, &fetched) == S_OK && child) {
            attributes |= SFGAO_HASSUBFOLDER;
            ILFree(child);
        }
    }
    return S_OK;
}

STDMETHODIMP FLDFolder::GetAttributesOf(UINT cidl, PCUITEMID_CHILD_ARRAY apidl, SFGAOF* rgfInOut) {
    if (!rgfInOut) return E_POINTER;
    *rgfInOut = SFGAO_FOLDER | SFGAO_READONLY;
    if (!apidl) return E_POINTER;
    // Several items share the caller's one attribute word: each item's attributes narrow it, so
    // what is reported holds for every item.
    SFGAOF combined = 0;
    for (UINT i = 0; i < cidl; ++i) {
        SFGAOF attributes = SFGAO_FOLDER | SFGAO_READONLY;
        HRESULT hr = attributesOf(apidl[i], attributes);
        combined = i == 0 ? attributes : combined & attributes;
        *rgfInOut = combined;
        if (hr != S_OK) return hr;
    }
    return S_OK;
}

STDMETHODIMP FLDFolder::GetUIObjectOf(HWND hwndOwner, UINT cidl, PCUITEMID_CHILD_ARRAY apidl, REFIID riid,
                                      UINT*, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (IsEqualGUID(riid, IID_IExtractIconA)) {
        if (cidl != 1 || !apidl) return E_INVALIDARG;
        return FLDIcon::createInstance(riid, ppv, apidl[0]);
    }
    if (IsEqualGUID(riid, IID_IContextMenu)) {
        if (cidl < 1 || !apidl) return E_INVALIDARG;
        return FLDMenu::createInstance(riid, ppv, this, cidl, apidl, hwndOwner);
    }
    return E_NOINTERFACE;
}

STDMETHODIMP FLDFolder::GetDisplayNameOf(PCUITEMID_CHILD pidl, SHGDNF, STRRET* pName) {
    if (!pName) return E_POINTER;
    USHORT type = 0;
    if (!readType(pidl, type) || type != kElementType || !hasElementName(pidl)) return E_FAIL;
    pName->uType = STRRET_OFFSET;
    pName->uOffset = kElementNameOffset;
    return S_OK;
}

STDMETHODIMP FLDFolder::SetNameOf(HWND, PCUITEMID_CHILD, LPCWSTR, SHGDNF, PITEMID_CHILD* ppidlOut) {
    if (ppidlOut) *ppidlOut = nullptr;
    return E_NOTIMPL;
}

}  // namespace foldext
