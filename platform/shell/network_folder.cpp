// The network neighbourhood: the computers of this computer's own workgroup and the whole
// network at the top, then domains, servers and shares, each item carrying the network
// provider's NETRESOURCE data. Containers browse; printer shares open as printers.
#include "item_list_enum.h"
#include <base/barrier.h>
#include "shell_objects.h"
#include "network_menu.h"
#include "stock_icon.h"

#include <new>
#include <string>
#include <vector>

namespace inkw::shell {
namespace {

bool isContainer(const NetworkItem& item) { return (item.usage & RESOURCEUSAGE_CONTAINER) != 0; }
bool isFolder(const NetworkItem& item) {
    return isContainer(item) || (item.displayType == RESOURCEDISPLAYTYPE_SHARE && !isPrinterShare(item));
}

NetworkItem fromResource(const NETRESOURCEA& r) {
    NetworkItem item;
    item.type = r.dwType;
    item.displayType = r.dwDisplayType;
    item.usage = r.dwUsage;
    if (r.lpRemoteName) item.remoteName = r.lpRemoteName;
    if (r.lpComment) item.comment = r.lpComment;
    if (r.lpProvider) item.provider = r.lpProvider;
    return item;
}

// The resources one enumeration of the provider yields; its error code on failure.
DWORD enumerate(DWORD scope, NETRESOURCEA* at, std::vector<NetworkItem>& out) {
    HANDLE h = nullptr;
    DWORD rc = WNetOpenEnumA(scope, RESOURCETYPE_ANY, 0, at, &h);
    if (rc != NO_ERROR) return rc;
    std::vector<BYTE> buffer(16384);
    for (;;) {
        DWORD count = 0xFFFFFFFF, size = static_cast<DWORD>(buffer.size());
        rc = WNetEnumResourceA(h, &count, buffer.data(), &size);
        if (rc == ERROR_MORE_DATA) {
            buffer.resize(size > buffer.size() ? size : buffer.size() * 2);
            continue;
        }
        if (rc != NO_ERROR) break;
        auto* r = reinterpret_cast<NETRESOURCEA*>(buffer.data());
        for (DWORD i = 0; i < count; ++i) out.push_back(fromResource(r[i]));
    }
    WNetCloseEnum(h);
    return rc == ERROR_NO_MORE_ITEMS ? NO_ERROR : rc;
}

std::vector<NetworkItem> childrenOf(const std::optional<NetworkItem>& at) {
    std::vector<NetworkItem> out;
    if (!at) {
        enumerate(RESOURCE_CONTEXT, nullptr, out);
        enumerate(RESOURCE_GLOBALNET, nullptr, out);  // the whole network, as one container
        return out;
    }
    NETRESOURCEA r{};
    r.dwScope = RESOURCE_GLOBALNET;
    r.dwType = at->type;
    r.dwDisplayType = at->displayType;
    r.dwUsage = at->usage;
    r.lpRemoteName = const_cast<LPSTR>(at->remoteName.c_str());
    r.lpProvider = at->provider.empty() ? nullptr : const_cast<LPSTR>(at->provider.c_str());
    enumerate(RESOURCE_GLOBALNET, &r, out);
    return out;
}

std::string shortName(const NetworkItem& item) {
    const std::string& n = item.remoteName;
    if (n.rfind("\\\\", 0) != 0) return n;
    size_t last = n.rfind('\\');
    return n.substr(last + 1);
}

SFGAOF attributesOf(const NetworkItem& item) {
    if (isPrinterShare(item)) return SFGAO_CANLINK | SFGAO_DROPTARGET | SFGAO_HASPROPSHEET;
    if (item.displayType == RESOURCEDISPLAYTYPE_SHARE)
        return SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_FILESYSANCESTOR | SFGAO_CANLINK | SFGAO_DROPTARGET |
               SFGAO_HASPROPSHEET;
    return SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_CANLINK | SFGAO_HASPROPSHEET;
}

// What a network container lists for the flags: its folders, its other items, or both.
std::vector<NetworkItem> networkFolderItems(const std::optional<NetworkItem>& at, SHCONTF flags) {
    std::vector<NetworkItem> items;
    for (NetworkItem& item : childrenOf(at)) {
        bool folder = isFolder(item);
        if (folder ? (flags & SHCONTF_FOLDERS) : (flags & SHCONTF_NONFOLDERS))
            items.push_back(std::move(item));
    }
    return items;
}

using NetworkEnum = ItemListEnum<NetworkItem, makeNetworkItem>;

class NetworkFolder final : public IShellFolder, public IPersistFolder, public RefCounted<NetworkFolder> {
public:
    explicit NetworkFolder(const NetworkItem* at) {
        if (at) at_ = *at;
    }
    INKW_COM_INTERFACES(INKW_COM_ENTRY(NetworkFolder, IShellFolder),
                        INKW_COM_ENTRY(NetworkFolder, IPersistFolder),
                        inkw::com::interfaceEntry<NetworkFolder, IPersistFolder>(IID_IPersist))

    // IPersist, IPersistFolder
    STDMETHODIMP GetClassID(CLSID* pClassID) noexcept override {
        if (!pClassID) return E_POINTER;
        *pClassID = kClsidNetwork;
        return S_OK;
    }
    STDMETHODIMP Initialize(PCIDLIST_ABSOLUTE) noexcept override {
        return S_OK;
    }  // placed by the folder that made it

    // IShellFolder
    STDMETHODIMP ParseDisplayName(HWND, LPBC, LPOLESTR, ULONG* pchEaten, PIDLIST_RELATIVE* ppidl,
                                  ULONG*) override {
        return inkw::barrier::hresult("ParseDisplayName", [&]() -> HRESULT {
            // Parsing UNC names into the neighbourhood is not built.
            if (ppidl) *ppidl = nullptr;
            if (pchEaten) *pchEaten = 0;
            return E_NOTIMPL;
        });
    }
    STDMETHODIMP EnumObjects(HWND, SHCONTF grfFlags, IEnumIDList** ppenum) override {
        return inkw::barrier::hresult("EnumObjects", [&]() -> HRESULT {
            if (!ppenum) return E_POINTER;
            *ppenum = new (std::nothrow) NetworkEnum(networkFolderItems(at_, grfFlags));
            return *ppenum ? S_OK : E_OUTOFMEMORY;
        });
    }
    STDMETHODIMP BindToObject(PCUIDLIST_RELATIVE pidl, LPBC pbc, REFIID riid, void** ppv) override {
        return inkw::barrier::hresult("BindToObject", [&]() -> HRESULT {
            if (!ppv) return E_POINTER;
            *ppv = nullptr;
            std::optional<NetworkItem> item = readNetworkItem(pidl);
            if (!item) return E_INVALIDARG;
            // The folders of a disk share are the file system's, which this system does not browse.
            if (!isContainer(*item)) return isPrinterShare(*item) ? E_INVALIDARG : E_NOTIMPL;
            ComPtr<IShellFolder> folder;
            HRESULT hr = createNetworkFolder(&*item, IID_IShellFolder, folder.putVoid());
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
            std::optional<NetworkItem> a = readNetworkItem(pidl1), b = readNetworkItem(pidl2);
            if (!a || !b) return E_INVALIDARG;
            int order = lstrcmpiA(a->remoteName.c_str(), b->remoteName.c_str());
            if (order != 0) return compareResult(order);
            PCUIDLIST_RELATIVE restA = ILGetNext(pidl1), restB = ILGetNext(pidl2);
            bool endA = !restA || restA->mkid.cb == 0, endB = !restB || restB->mkid.cb == 0;
            if (endA || endB) return compareResult(endA == endB ? 0 : endA ? -1 : 1);
            return NetworkFolder(&*a).CompareIDs(0, restA, restB);
        });
    }
    STDMETHODIMP CreateViewObject(HWND hwndOwner, REFIID riid, void** ppv) override {
        return inkw::barrier::hresult("CreateViewObject", [&]() -> HRESULT {
            if (!ppv) return E_POINTER;
            *ppv = nullptr;
            if (IsEqualGUID(riid, IID_IContextMenu))
                return createNetworkMenu(hwndOwner, 0, nullptr, riid, ppv);
            if (IsEqualGUID(riid, IID_IShellView)) return createNetworkView(hwndOwner, this, riid, ppv);
            return E_NOINTERFACE;
        });
    }
    STDMETHODIMP GetAttributesOf(UINT cidl, PCUITEMID_CHILD_ARRAY apidl, SFGAOF* rgfInOut) override {
        return inkw::barrier::hresult("GetAttributesOf", [&]() -> HRESULT {
            return commonAttributes(
                cidl, apidl, rgfInOut, [](PCUITEMID_CHILD id) { return readNetworkItem(id); },
                [](const NetworkItem& item) { return attributesOf(item); });
        });
    }
    STDMETHODIMP GetUIObjectOf(HWND hwndOwner, UINT cidl, PCUITEMID_CHILD_ARRAY apidl, REFIID riid, UINT*,
                               void** ppv) override {
        return inkw::barrier::hresult("GetUIObjectOf", [&]() -> HRESULT {
            if (!ppv) return E_POINTER;
            *ppv = nullptr;
            if (cidl && !apidl) return E_INVALIDARG;
            for (UINT i = 0; i < cidl; ++i)
                if (!readNetworkItem(apidl[i])) return E_INVALIDARG;
            if (IsEqualGUID(riid, IID_IExtractIconA)) {
                if (cidl != 1) return E_INVALIDARG;
                std::optional<NetworkItem> item = readNetworkItem(apidl[0]);
                const char* picture = isPrinterShare(*item)                             ? "printer-share"
                                      : item->displayType == RESOURCEDISPLAYTYPE_SHARE  ? "share"
                                      : item->displayType == RESOURCEDISPLAYTYPE_SERVER ? "computer"
                                                                                        : "network";
                return createStockIcon(picture, riid, ppv);
            }
            if (IsEqualGUID(riid, IID_IContextMenu)) {
                if (cidl == 0) return E_INVALIDARG;
                return createNetworkMenu(hwndOwner, cidl, apidl, riid, ppv);
            }
            return E_NOINTERFACE;
        });
    }
    STDMETHODIMP GetDisplayNameOf(PCUITEMID_CHILD pidl, SHGDNF uFlags, STRRET* pName) override {
        return inkw::barrier::hresult("GetDisplayNameOf", [&]() -> HRESULT {
            if (!pName) return E_POINTER;
            std::optional<NetworkItem> item = readNetworkItem(pidl);
            if (!item) return E_INVALIDARG;
            return setStrRet(pName, (uFlags & SHGDN_FORPARSING) ? item->remoteName : shortName(*item));
        });
    }
    STDMETHODIMP SetNameOf(HWND, PCUITEMID_CHILD, LPCWSTR, SHGDNF, PITEMID_CHILD* ppidlOut) override {
        return inkw::barrier::hresult("SetNameOf", [&]() -> HRESULT {
            if (ppidlOut) *ppidlOut = nullptr;
            return E_NOTIMPL;  // network names belong to their servers
        });
    }

private:
    std::optional<NetworkItem> at_;
};

}  // namespace

HRESULT createNetworkFolder(const NetworkItem* at, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    return handOut(new (std::nothrow) NetworkFolder(at), riid, ppv);
}

}  // namespace inkw::shell
