// The shell's exported functions over its folders: the desktop, the special folders' locations,
// the network data of items, and running an item's command through ShellExecuteExA.
#include "shell_objects.h"

#include <shellapi.h>

#include <cstring>

using namespace inkw::shell;

namespace {

// The folder that holds the last item of an absolute list, and that item.
HRESULT parentOf(PCIDLIST_ABSOLUTE pidl, IShellFolder** folder, PCUITEMID_CHILD* last) {
    *folder = nullptr;
    *last = nullptr;
    IShellFolder* desktop = nullptr;
    HRESULT hr = createDesktopFolder(IID_IShellFolder, reinterpret_cast<void**>(&desktop));
    if (FAILED(hr)) return hr;
    PCUITEMID_CHILD item = ILFindLastID(pidl);
    if (!item || item->mkid.cb == 0) {
        desktop->Release();
        return E_INVALIDARG;
    }
    if (item == pidl) {
        *folder = desktop;
        *last = item;
        return S_OK;
    }
    PIDLIST_RELATIVE parent = ILClone(pidl);
    if (!parent) {
        desktop->Release();
        return E_OUTOFMEMORY;
    }
    ILRemoveLastID(parent);
    hr = desktop->BindToObject(parent, nullptr, IID_IShellFolder, reinterpret_cast<void**>(folder));
    ILFree(parent);
    desktop->Release();
    if (SUCCEEDED(hr)) *last = item;
    return hr;
}

// The command offset of a menu's default item; nullopt when it has none.
std::optional<UINT> defaultCommand(IContextMenu* menu) {
    HMENU popup = CreatePopupMenu();
    if (!popup) return std::nullopt;
    constexpr UINT kFirst = 1;
    std::optional<UINT> found;
    if (SUCCEEDED(menu->QueryContextMenu(popup, 0, kFirst, 0x7FFF, CMF_DEFAULTONLY))) {
        UINT id = GetMenuDefaultItem(popup, FALSE, 0);
        if (id != static_cast<UINT>(-1) && id >= kFirst) found = id - kFirst;
    }
    DestroyMenu(popup);
    return found;
}

BOOL failExecute(LPSHELLEXECUTEINFOA info, DWORD error, UINT seError) {
    info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<UINT_PTR>(seError));
    SetLastError(error);
    return FALSE;
}

}  // namespace

extern "C" HRESULT WINAPI SHGetDesktopFolder(IShellFolder** ppshf) {
    if (!ppshf) return E_INVALIDARG;
    return createDesktopFolder(IID_IShellFolder, reinterpret_cast<void**>(ppshf));
}

extern "C" HRESULT WINAPI SHGetSpecialFolderLocation(HWND, int csidl, PIDLIST_ABSOLUTE* ppidl) {
    if (!ppidl) return E_INVALIDARG;
    *ppidl = nullptr;
    switch (csidl) {
        case CSIDL_DESKTOP: {
            // The desktop is the empty list.
            auto* empty = static_cast<LPITEMIDLIST>(CoTaskMemAlloc(sizeof(USHORT)));
            if (!empty) return E_OUTOFMEMORY;
            empty->mkid.cb = 0;
            *ppidl = empty;
            return S_OK;
        }
        case CSIDL_PRINTERS: *ppidl = makeSpecialFolderItem(kClsidPrinters); break;
        case CSIDL_NETWORK: *ppidl = makeSpecialFolderItem(kClsidNetwork); break;
        default:
            // The file-system folders and the other virtual folders are not part of this system.
            return E_INVALIDARG;
    }
    return *ppidl ? S_OK : E_OUTOFMEMORY;
}

extern "C" BOOL WINAPI SHGetPathFromIDListA(PCIDLIST_ABSOLUTE pidl, LPSTR pszPath) {
    if (!pszPath) return FALSE;
    pszPath[0] = '\0';
    // Every folder of this namespace is virtual (printers, the network): none has a path.
    (void)pidl;
    return FALSE;
}

extern "C" HRESULT WINAPI SHGetDataFromIDListA(IShellFolder* psf, PCUITEMID_CHILD pidl, int nFormat, void* pv, int cb) {
    if (!psf || !pidl || !pv || cb <= 0) return E_INVALIDARG;
    if (nFormat != SHGDFIL_NETRESOURCE) {
        // No item here is a file, so there is no find data; descriptions are not built.
        return E_INVALIDARG;
    }
    std::optional<NetworkItem> item = readNetworkItem(ILFindLastID(pidl));
    if (!item) return E_INVALIDARG;
    if (static_cast<size_t>(cb) < sizeof(NETRESOURCEA)) return E_INVALIDARG;
    auto* out = static_cast<NETRESOURCEA*>(pv);
    std::memset(out, 0, sizeof *out);
    out->dwScope = RESOURCE_GLOBALNET;
    out->dwType = item->type;
    out->dwDisplayType = item->displayType;
    out->dwUsage = item->usage;
    // The texts follow the record inside the caller's buffer; a text that does not fit is left
    // out (its pointer stays null).
    char* pos = reinterpret_cast<char*>(out + 1);
    char* end = static_cast<char*>(pv) + cb;
    auto place = [&](const std::string& s) -> LPSTR {
        if (s.empty() || static_cast<size_t>(end - pos) < s.size() + 1) return nullptr;
        std::memcpy(pos, s.c_str(), s.size() + 1);
        LPSTR at = pos;
        pos += s.size() + 1;
        return at;
    };
    out->lpRemoteName = place(item->remoteName);
    out->lpComment = place(item->comment);
    out->lpProvider = place(item->provider);
    return S_OK;
}

extern "C" BOOL WINAPI ShellExecuteExA(LPSHELLEXECUTEINFOA lpExecInfo) {
    if (!lpExecInfo || lpExecInfo->cbSize != sizeof(SHELLEXECUTEINFOA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    LPSHELLEXECUTEINFOA info = lpExecInfo;
    if (!(info->fMask & SEE_MASK_IDLIST) || !info->lpIDList) {
        // Running files and documents through their associations is not built: the suite runs
        // namespace items only.
        return failExecute(info, ERROR_NO_ASSOCIATION, SE_ERR_NOASSOC);
    }
    IShellFolder* folder = nullptr;
    PCUITEMID_CHILD item = nullptr;
    HRESULT hr = parentOf(static_cast<PCIDLIST_ABSOLUTE>(info->lpIDList), &folder, &item);
    if (FAILED(hr)) return failExecute(info, ERROR_FILE_NOT_FOUND, SE_ERR_FNF);
    IContextMenu* menu = nullptr;
    PCUITEMID_CHILD items[] = {item};
    hr = folder->GetUIObjectOf(info->hwnd, 1, items, IID_IContextMenu, nullptr, reinterpret_cast<void**>(&menu));
    folder->Release();
    if (FAILED(hr)) return failExecute(info, ERROR_NO_ASSOCIATION, SE_ERR_NOASSOC);

    CMINVOKECOMMANDINFO ici{};
    ici.cbSize = sizeof ici;
    ici.fMask = (info->fMask & SEE_MASK_FLAG_NO_UI) ? CMIC_MASK_FLAG_NO_UI : 0;
    ici.hwnd = info->hwnd;
    ici.lpParameters = info->lpParameters;
    ici.lpDirectory = info->lpDirectory;
    ici.nShow = info->nShow;
    if (info->lpVerb && *info->lpVerb) {
        ici.lpVerb = info->lpVerb;
    } else {
        std::optional<UINT> command = defaultCommand(menu);
        if (!command) {
            menu->Release();
            return failExecute(info, ERROR_NO_ASSOCIATION, SE_ERR_NOASSOC);
        }
        ici.lpVerb = MAKEINTRESOURCEA(*command);
    }
    hr = menu->InvokeCommand(&ici);
    menu->Release();
    if (hr == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return failExecute(info, ERROR_CANCELLED, SE_ERR_ACCESSDENIED);
    if (FAILED(hr)) return failExecute(info, ERROR_NO_ASSOCIATION, SE_ERR_NOASSOC);
    info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<UINT_PTR>(42));
    return TRUE;
}
