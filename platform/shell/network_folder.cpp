// The network neighbourhood: the computers of this computer's own workgroup and the whole
// network at the top, then domains, servers and shares, each item carrying the network
// provider's NETRESOURCE data. Containers browse; printer shares open as printers.
#include "shell_objects.h"

#include <new>
#include <string>
#include <vector>

namespace inkw::shell {
namespace {

bool isContainer(const NetworkItem& item) { return (item.usage & RESOURCEUSAGE_CONTAINER) != 0; }
bool isPrinterShare(const NetworkItem& item) {
    return item.displayType == RESOURCEDISPLAYTYPE_SHARE && item.type == RESOURCETYPE_PRINT;
}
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
        if (folder ? (flags & SHCONTF_FOLDERS) : (flags & SHCONTF_NONFOLDERS)) items.push_back(std::move(item));
    }
    return items;
}

using NetworkEnum = ItemListEnum<NetworkItem, makeNetworkItem>;

class NetworkFolder final : public IShellFolder, public IPersistFolder, public RefCounted<NetworkFolder> {
public:
    explicit NetworkFolder(const NetworkItem* at) {
        if (at) at_ = *at;
    }
    INKW_COM_INTERFACES(INKW_COM_ENTRY(NetworkFolder, IShellFolder), INKW_COM_ENTRY(NetworkFolder, IPersistFolder), inkw::com::interfaceEntry<NetworkFolder, IPersistFolder>(IID_IPersist))

    // IPersist, IPersistFolder
    STDMETHODIMP GetClassID(CLSID* pClassID) override {
        if (!pClassID) return E_POINTER;
        *pClassID = kClsidNetwork;
        return S_OK;
    }
    STDMETHODIMP Initialize(PCIDLIST_ABSOLUTE) override { return S_OK; }  // placed by the folder that made it

    // IShellFolder
    STDMETHODIMP ParseDisplayName(HWND, LPBC, LPOLESTR, ULONG* pchEaten, PIDLIST_RELATIVE* ppidl, ULONG*) override {
        // Parsing UNC names into the neighbourhood is not built.
        if (ppidl) *ppidl = nullptr;
        if (pchEaten) *pchEaten = 0;
        return E_NOTIMPL;
    }
    STDMETHODIMP EnumObjects(HWND, SHCONTF grfFlags, IEnumIDList** ppenum) override {
        if (!ppenum) return E_POINTER;
        *ppenum = new (std::nothrow) NetworkEnum(networkFolderItems(at_, grfFlags));
        return *ppenum ? S_OK : E_OUTOFMEMORY;
    }
    STDMETHODIMP BindToObject(PCUIDLIST_RELATIVE pidl, LPBC pbc, REFIID riid, void** ppv) override {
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
    }
    STDMETHODIMP BindToStorage(PCUIDLIST_RELATIVE, LPBC, REFIID, void** ppv) override {
        if (ppv) *ppv = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP CompareIDs(LPARAM, PCUIDLIST_RELATIVE pidl1, PCUIDLIST_RELATIVE pidl2) override {
        std::optional<NetworkItem> a = readNetworkItem(pidl1), b = readNetworkItem(pidl2);
        if (!a || !b) return E_INVALIDARG;
        int order = lstrcmpiA(a->remoteName.c_str(), b->remoteName.c_str());
        if (order != 0) return compareResult(order);
        PCUIDLIST_RELATIVE restA = ILGetNext(pidl1), restB = ILGetNext(pidl2);
        bool endA = !restA || restA->mkid.cb == 0, endB = !restB || restB->mkid.cb == 0;
        if (endA || endB) return compareResult(endA == endB ? 0 : endA ? -1 : 1);
        return NetworkFolder(&*a).CompareIDs(0, restA, restB);
    }
    STDMETHODIMP CreateViewObject(HWND hwndOwner, REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (IsEqualGUID(riid, IID_IContextMenu)) return createNetworkMenu(hwndOwner, 0, nullptr, riid, ppv);
        if (IsEqualGUID(riid, IID_IShellView)) return createNetworkView(hwndOwner, this, riid, ppv);
        return E_NOINTERFACE;
    }
    STDMETHODIMP GetAttributesOf(UINT cidl, PCUITEMID_CHILD_ARRAY apidl, SFGAOF* rgfInOut) override {
        return commonAttributes(cidl, apidl, rgfInOut, [](PCUITEMID_CHILD id) { return readNetworkItem(id); },
                                [](const NetworkItem& item) { return attributesOf(item); });
    }
    STDMETHODIMP GetUIObjectOf(HWND hwndOwner, UINT cidl, PCUITEMID_CHILD_ARRAY apidl, REFIID riid, UINT*,
                               void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (cidl && !apidl) return E_INVALIDARG;
        for (UINT i = 0; i < cidl; ++i)
            if (!readNetworkItem(apidl[i])) return E_INVALIDARG;
        if (IsEqualGUID(riid, IID_IExtractIconA)) {
            if (cidl != 1) return E_INVALIDARG;
            std::optional<NetworkItem> item = readNetworkItem(apidl[0]);
            const char* picture = isPrinterShare(*item) ? "printer-share"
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
    }
    STDMETHODIMP GetDisplayNameOf(PCUITEMID_CHILD pidl, SHGDNF uFlags, STRRET* pName) override {
        if (!pName) return E_POINTER;
        std::optional<NetworkItem> item = readNetworkItem(pidl);
        if (!item) return E_INVALIDARG;
        return setStrRet(pName, (uFlags & SHGDN_FORPARSING) ? item->remoteName : shortName(*item));
    }
    STDMETHODIMP SetNameOf(HWND, PCUITEMID_CHILD, LPCWSTR, SHGDNF, PITEMID_CHILD* ppidlOut) override {
        if (ppidlOut) *ppidlOut = nullptr;
        return E_NOTIMPL;  // network names belong to their servers
    }

private:
    std::optional<NetworkItem> at_;
};

// The menu of network items: open, the default item. A printer share opens as a printer; a
// container is opened by the view that shows it, which browses into it.
class NetworkMenu final : public IContextMenu, public RefCounted<NetworkMenu> {
public:
    NetworkMenu(HWND owner, std::vector<NetworkItem> items) : owner_(owner), items_(std::move(items)) {}
    INKW_COM_INTERFACES(INKW_COM_ENTRY(NetworkMenu, IContextMenu))

    // IContextMenu
    STDMETHODIMP QueryContextMenu(HMENU hmenu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast, UINT uFlags) override {
        if (!hmenu) return E_INVALIDARG;
        if (items_.empty() || idCmdFirst > idCmdLast) return MAKE_HRESULT(SEVERITY_SUCCESS, 0, 0);
        std::string label = text("開く(&O)");
        MENUITEMINFOA mii{};
        mii.cbSize = sizeof mii;
        mii.fMask = MIIM_TYPE | MIIM_ID | MIIM_STATE;
        mii.fType = MFT_STRING;
        mii.dwTypeData = label.data();
        mii.wID = idCmdFirst;
        mii.fState = (uFlags & CMF_NODEFAULT) ? 0 : MFS_DEFAULT;
        if (!InsertMenuItemA(hmenu, indexMenu, TRUE, &mii)) return HRESULT_FROM_WIN32(GetLastError());
        return MAKE_HRESULT(SEVERITY_SUCCESS, 0, 1);
    }
    STDMETHODIMP InvokeCommand(LPCMINVOKECOMMANDINFO pici) override {
        if (!pici || pici->cbSize < sizeof(CMINVOKECOMMANDINFO)) return E_INVALIDARG;
        bool open = IS_INTRESOURCE(pici->lpVerb) ? LOWORD(reinterpret_cast<UINT_PTR>(pici->lpVerb)) == 0
                                                 : pici->lpVerb && lstrcmpiA(pici->lpVerb, "open") == 0;
        if (!open || items_.empty()) return E_INVALIDARG;
        HWND owner = pici->hwnd ? pici->hwnd : owner_;
        HRESULT result = S_OK;
        for (const NetworkItem& item : items_) {
            // Browsing into a container is the view's own work.
            HRESULT hr = isPrinterShare(item) ? openPrinter(owner, item.remoteName, "open") : E_NOTIMPL;
            if (FAILED(hr) && SUCCEEDED(result)) result = hr;
        }
        return result;
    }
    STDMETHODIMP GetCommandString(UINT_PTR idCmd, UINT uType, UINT*, LPSTR pszName, UINT cchMax) override {
        if (idCmd != 0 || items_.empty()) return E_INVALIDARG;
        if (uType == GCS_VALIDATEA || uType == GCS_VALIDATEW) return S_OK;
        if (!pszName || cchMax == 0) return E_INVALIDARG;
        std::string s = uType == GCS_VERBA || uType == GCS_VERBW ? std::string("open")
                        : uType == GCS_HELPTEXTA || uType == GCS_HELPTEXTW ? text("選択した項目を開きます。")
                                                                            : std::string();
        if (s.empty()) return E_INVALIDARG;
        if (uType & GCS_UNICODE) {
            auto* wide = reinterpret_cast<LPWSTR>(pszName);
            if (MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, wide, static_cast<int>(cchMax)) == 0) wide[cchMax - 1] = 0;
            return S_OK;
        }
        lstrcpynA(pszName, s.c_str(), static_cast<int>(cchMax));
        return S_OK;
    }

private:
    HWND owner_;
    std::vector<NetworkItem> items_;
};

}  // namespace

HRESULT createNetworkFolder(const NetworkItem* at, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    return handOut(new (std::nothrow) NetworkFolder(at), riid, ppv);
}

HRESULT createNetworkMenu(HWND owner, UINT cidl, PCUITEMID_CHILD_ARRAY apidl, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    std::vector<NetworkItem> items;
    for (UINT i = 0; i < cidl; ++i) {
        std::optional<NetworkItem> item = readNetworkItem(apidl[i]);
        if (!item) return E_INVALIDARG;
        items.push_back(std::move(*item));
    }
    return handOut(new (std::nothrow) NetworkMenu(owner, std::move(items)), riid, ppv);
}

}  // namespace inkw::shell
