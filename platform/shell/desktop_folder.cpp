// The desktop folder: the root of the namespace, holding the system's special folders (the
// printer folder and the network neighbourhood). Its items are the special folders' CLSIDs.
#include "item_list_enum.h"
#include <base/barrier.h>
#include "shell_objects.h"
#include "stock_icon.h"

#include <cstring>
#include <string>
#include <vector>

namespace inkw::shell {

// The CLSIDs the system gives its printer folder and its network neighbourhood.
const CLSID kClsidPrinters = {0x2227A280, 0x3AEA, 0x1069, {0xA2, 0xDE, 0x08, 0x00, 0x2B, 0x30, 0x30, 0x9D}};
const CLSID kClsidNetwork = {0x208D2C60, 0x3AEA, 0x1069, {0xA2, 0xD7, 0x08, 0x00, 0x2B, 0x30, 0x30, 0x9D}};

namespace {

struct SpecialFolder {
    const CLSID* clsid;
    const char* name;  // UTF-8
    SFGAOF attributes;
};

const SpecialFolder kSpecialFolders[] = {
    {&kClsidPrinters, "プリンタ", SFGAO_FOLDER | SFGAO_CANLINK | SFGAO_DROPTARGET},
    {&kClsidNetwork, "ネットワーク コンピュータ",
     SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_CANLINK | SFGAO_HASPROPSHEET},
};

const SpecialFolder* specialFolderOf(PCUIDLIST_RELATIVE pidl) {
    std::optional<CLSID> clsid = readSpecialFolderItem(pidl);
    if (!clsid) return nullptr;
    for (const SpecialFolder& f : kSpecialFolders)
        if (IsEqualGUID(*f.clsid, *clsid)) return &f;
    return nullptr;
}

using DesktopEnum = ItemListEnum<CLSID, makeSpecialFolderItem>;

// The special folders an enumeration with `flags` lists: every one of them is a folder, so a
// request for non-folders only lists nothing.
std::vector<CLSID> desktopItems(SHCONTF flags) {
    std::vector<CLSID> items;
    if (!(flags & SHCONTF_FOLDERS)) return items;
    for (const SpecialFolder& f : kSpecialFolders) items.push_back(*f.clsid);
    return items;
}

class DesktopFolder final : public IShellFolder, public IPersistFolder, public RefCounted<DesktopFolder> {
public:
    INKW_COM_INTERFACES(INKW_COM_ENTRY(DesktopFolder, IShellFolder),
                        INKW_COM_ENTRY(DesktopFolder, IPersistFolder),
                        inkw::com::interfaceEntry<DesktopFolder, IPersistFolder>(IID_IPersist))

    // IPersist, IPersistFolder
    STDMETHODIMP GetClassID(CLSID* pClassID) noexcept override {
        if (!pClassID) return E_POINTER;
        *pClassID = CLSID_ShellDesktop;
        return S_OK;
    }
    STDMETHODIMP Initialize(PCIDLIST_ABSOLUTE) noexcept override { return S_OK; }  // always the root

    // IShellFolder
    STDMETHODIMP ParseDisplayName(HWND, LPBC, LPOLESTR, ULONG* pchEaten, PIDLIST_RELATIVE* ppidl,
                                  ULONG*) override {
        return inkw::barrier::hresult("ParseDisplayName", [&]() -> HRESULT {
            // Parsing paths and "::{CLSID}" names of the desktop is not built.
            if (ppidl) *ppidl = nullptr;
            if (pchEaten) *pchEaten = 0;
            return E_NOTIMPL;
        });
    }
    STDMETHODIMP EnumObjects(HWND, SHCONTF grfFlags, IEnumIDList** ppenum) override {
        return inkw::barrier::hresult("EnumObjects", [&]() -> HRESULT {
            if (!ppenum) return E_POINTER;
            *ppenum = new (std::nothrow) DesktopEnum(desktopItems(grfFlags));
            return *ppenum ? S_OK : E_OUTOFMEMORY;
        });
    }
    STDMETHODIMP BindToObject(PCUIDLIST_RELATIVE pidl, LPBC pbc, REFIID riid, void** ppv) override {
        return inkw::barrier::hresult("BindToObject", [&]() -> HRESULT {
            if (!ppv) return E_POINTER;
            *ppv = nullptr;
            const SpecialFolder* f = specialFolderOf(pidl);
            if (!f) return E_INVALIDARG;
            ComPtr<IShellFolder> folder;
            HRESULT hr = IsEqualGUID(*f->clsid, kClsidPrinters)
                             ? createPrinterFolder(IID_IShellFolder, folder.putVoid())
                             : createNetworkFolder(nullptr, IID_IShellFolder, folder.putVoid());
            if (FAILED(hr)) return hr;
            return bindRest(folder, pidl, pbc, riid, ppv);
        });
    }
    STDMETHODIMP BindToStorage(PCUIDLIST_RELATIVE, LPBC, REFIID, void** ppv) noexcept override {
        if (ppv) *ppv = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP CompareIDs(LPARAM, PCUIDLIST_RELATIVE pidl1, PCUIDLIST_RELATIVE pidl2) override {
        return inkw::barrier::hresult("CompareIDs", [&]() -> HRESULT {
            const SpecialFolder* a = specialFolderOf(pidl1);
            const SpecialFolder* b = specialFolderOf(pidl2);
            if (!a || !b) return E_INVALIDARG;
            if (a != b) return compareResult(a < b ? -1 : 1);
            // The same folder: what lies below it decides.
            PCUIDLIST_RELATIVE restA = ILGetNext(pidl1), restB = ILGetNext(pidl2);
            bool endA = !restA || restA->mkid.cb == 0, endB = !restB || restB->mkid.cb == 0;
            if (endA || endB) return compareResult(endA == endB ? 0 : endA ? -1 : 1);
            ComPtr<IShellFolder> folder;
            PITEMID_CHILD first = ILCloneFirst(pidl1);
            HRESULT hr = BindToObject(first, nullptr, IID_IShellFolder, folder.putVoid());
            ILFree(first);
            if (FAILED(hr)) return hr;
            return folder->CompareIDs(0, restA, restB);
        });
    }
    STDMETHODIMP CreateViewObject(HWND, REFIID, void** ppv) override {
        return inkw::barrier::hresult("CreateViewObject", [&]() -> HRESULT {
            // The desktop shows no view of its own in this system.
            if (ppv) *ppv = nullptr;
            return E_NOINTERFACE;
        });
    }
    STDMETHODIMP GetAttributesOf(UINT cidl, PCUITEMID_CHILD_ARRAY apidl, SFGAOF* rgfInOut) override {
        return inkw::barrier::hresult("GetAttributesOf", [&]() -> HRESULT {
            if (!rgfInOut) return E_POINTER;
            if (cidl == 0) return S_OK;
            if (!apidl) return E_INVALIDARG;
            SFGAOF common = ~SFGAOF(0);
            for (UINT i = 0; i < cidl; ++i) {
                const SpecialFolder* f = specialFolderOf(apidl[i]);
                if (!f) return E_INVALIDARG;
                common &= f->attributes;
            }
            *rgfInOut &= common;
            return S_OK;
        });
    }
    STDMETHODIMP GetUIObjectOf(HWND, UINT cidl, PCUITEMID_CHILD_ARRAY apidl, REFIID riid, UINT*,
                               void** ppv) override {
        return inkw::barrier::hresult("GetUIObjectOf", [&]() -> HRESULT {
            if (!ppv) return E_POINTER;
            *ppv = nullptr;
            if (IsEqualGUID(riid, IID_IExtractIconA)) {
                if (cidl != 1 || !apidl || !specialFolderOf(apidl[0])) return E_INVALIDARG;
                return createStockIcon(
                    IsEqualGUID(*specialFolderOf(apidl[0])->clsid, kClsidPrinters) ? "printers" : "network",
                    riid, ppv);
            }
            return E_NOINTERFACE;
        });
    }
    STDMETHODIMP GetDisplayNameOf(PCUITEMID_CHILD pidl, SHGDNF uFlags, STRRET* pName) override {
        return inkw::barrier::hresult("GetDisplayNameOf", [&]() -> HRESULT {
            if (!pName) return E_POINTER;
            const SpecialFolder* f = specialFolderOf(pidl);
            if (!f) return E_INVALIDARG;
            PCUIDLIST_RELATIVE rest = ILGetNext(pidl);
            if (rest && rest->mkid.cb != 0) {
                // A name of an item further down is the name its own folder gives it.
                ComPtr<IShellFolder> folder;
                PITEMID_CHILD first = ILCloneFirst(pidl);
                HRESULT hr = BindToObject(first, nullptr, IID_IShellFolder, folder.putVoid());
                ILFree(first);
                if (FAILED(hr)) return hr;
                PIDLIST_RELATIVE parent = ILClone(rest);
                PITEMID_CHILD last = ILClone(ILFindLastID(rest));
                ILRemoveLastID(parent);
                ComPtr<IShellFolder> inner = folder;
                if (parent && parent->mkid.cb != 0)
                    hr = folder->BindToObject(parent, nullptr, IID_IShellFolder, inner.putVoid());
                if (SUCCEEDED(hr)) hr = inner->GetDisplayNameOf(last, uFlags, pName);
                ILFree(parent);
                ILFree(last);
                return hr;
            }
            if (uFlags & SHGDN_FORPARSING) {
                OLECHAR wide[40];
                StringFromGUID2(*f->clsid, wide, 40);
                char guid[40] = {};
                WideCharToMultiByte(CP_ACP, 0, wide, -1, guid, sizeof guid, nullptr, nullptr);
                return setStrRet(pName, std::string("::") + guid);
            }
            return setStrRet(pName, text(f->name));
        });
    }
    STDMETHODIMP SetNameOf(HWND, PCUITEMID_CHILD, LPCWSTR, SHGDNF, PITEMID_CHILD* ppidlOut) override {
        return inkw::barrier::hresult("SetNameOf", [&]() -> HRESULT {
            if (ppidlOut) *ppidlOut = nullptr;
            return E_NOTIMPL;  // the special folders keep their names
        });
    }
};

}  // namespace

HRESULT createDesktopFolder(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    return handOut(new (std::nothrow) DesktopFolder, riid, ppv);
}

}  // namespace inkw::shell
