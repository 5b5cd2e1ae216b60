// The shell's exported functions over its folders: the desktop, the special folders' locations,
// the network data of items, and running an item's command through ShellExecuteExA.
#include "shell_objects.h"
#include <base/barrier.h>

#include <shellapi.h>

#include <inkw/machine.h>

#include <cstring>
#include <fstream>

using namespace inkw::shell;

namespace {

// The folder that holds the last item of an absolute list, and that item.
HRESULT parentOf(PCIDLIST_ABSOLUTE pidl, ComPtr<IShellFolder>* folder, PCUITEMID_CHILD* last) {
    folder->reset();
    *last = nullptr;
    ComPtr<IShellFolder> desktop;
    HRESULT hr = createDesktopFolder(IID_IShellFolder, desktop.putVoid());
    if (FAILED(hr)) return hr;
    PCUITEMID_CHILD item = ILFindLastID(pidl);
    if (!item || item->mkid.cb == 0) return E_INVALIDARG;
    if (item == pidl) {
        *folder = std::move(desktop);
        *last = item;
        return S_OK;
    }
    PIDLIST_RELATIVE parent = ILClone(pidl);
    if (!parent) return E_OUTOFMEMORY;
    ILRemoveLastID(parent);
    hr = desktop->BindToObject(parent, nullptr, IID_IShellFolder, folder->putVoid());
    ILFree(parent);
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
    return inkw::barrier::hresult("SHGetDesktopFolder", [&]() -> HRESULT {
        if (!ppshf) return E_INVALIDARG;
        return createDesktopFolder(IID_IShellFolder, reinterpret_cast<void**>(ppshf));
    });
}

extern "C" HRESULT WINAPI SHGetSpecialFolderLocation(HWND, int csidl, PIDLIST_ABSOLUTE* ppidl) {
    return inkw::barrier::hresult("SHGetSpecialFolderLocation", [&]() -> HRESULT {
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
            case CSIDL_PRINTERS:
                *ppidl = makeSpecialFolderItem(kClsidPrinters);
                break;
            case CSIDL_NETWORK:
                *ppidl = makeSpecialFolderItem(kClsidNetwork);
                break;
            default:
                // The file-system folders and the other virtual folders are not part of this system.
                return E_INVALIDARG;
        }
        return *ppidl ? S_OK : E_OUTOFMEMORY;
    });
}

extern "C" BOOL WINAPI SHGetPathFromIDListA(PCIDLIST_ABSOLUTE pidl, LPSTR pszPath) {
    return inkw::barrier::lastError("SHGetPathFromIDListA", BOOL(FALSE), [&]() -> BOOL {
        if (!pszPath) return FALSE;
        pszPath[0] = '\0';
        // Every folder of this namespace is virtual (printers, the network): none has a path.
        (void)pidl;
        return FALSE;
    });
}

extern "C" HRESULT WINAPI SHGetDataFromIDListA(IShellFolder* psf, PCUITEMID_CHILD pidl, int nFormat, void* pv,
                                               int cb) {
    return inkw::barrier::hresult("SHGetDataFromIDListA", [&]() -> HRESULT {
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
    });
}

extern "C" BOOL WINAPI ShellExecuteExA(LPSHELLEXECUTEINFOA lpExecInfo) {
    return inkw::barrier::lastError("ShellExecuteExA", BOOL(FALSE), [&]() -> BOOL {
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
        ComPtr<IShellFolder> folder;
        PCUITEMID_CHILD item = nullptr;
        HRESULT hr = parentOf(static_cast<PCIDLIST_ABSOLUTE>(info->lpIDList), &folder, &item);
        if (FAILED(hr)) return failExecute(info, ERROR_FILE_NOT_FOUND, SE_ERR_FNF);
        ComPtr<IContextMenu> menu;
        PCUITEMID_CHILD items[] = {item};
        hr = folder->GetUIObjectOf(info->hwnd, 1, items, IID_IContextMenu, nullptr, menu.putVoid());
        folder.reset();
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
            std::optional<UINT> command = defaultCommand(menu.get());
            if (!command) return failExecute(info, ERROR_NO_ASSOCIATION, SE_ERR_NOASSOC);
            ici.lpVerb = MAKEINTRESOURCEA(*command);
        }
        hr = menu->InvokeCommand(&ici);
        menu.reset();
        if (hr == HRESULT_FROM_WIN32(ERROR_CANCELLED))
            return failExecute(info, ERROR_CANCELLED, SE_ERR_ACCESSDENIED);
        if (FAILED(hr)) return failExecute(info, ERROR_NO_ASSOCIATION, SE_ERR_NOASSOC);
        info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<UINT_PTR>(42));
        return TRUE;
    });
}

namespace {

// The icon an item's icon object names: extracted by the object itself (GIL_NOTFILENAME) or
// taken from the file it names. Fills the location when asked.
bool itemIcon(IShellFolder* folder, PCUITEMID_CHILD item, UINT flags, SHFILEINFOA* out) {
    ComPtr<IExtractIconA> extract;
    PCUITEMID_CHILD items[] = {item};
    if (FAILED(folder->GetUIObjectOf(nullptr, 1, items, IID_IExtractIconA, nullptr, extract.putVoid())) ||
        !extract)
        return false;
    char file[MAX_PATH] = {};
    int index = 0;
    UINT gil = 0;
    bool ok = SUCCEEDED(extract->GetIconLocation((flags & SHGFI_OPENICON) ? GIL_OPENICON : GIL_FORSHELL, file,
                                                 sizeof file, &index, &gil));
    const bool small = flags & SHGFI_SMALLICON;
    if (ok && (flags & SHGFI_ICONLOCATION)) {
        lstrcpynA(out->szDisplayName, (gil & GIL_NOTFILENAME) ? "" : file, MAX_PATH);
        out->iIcon = index;
    }
    if (ok && (flags & SHGFI_ICON)) {
        HICON large = nullptr, smallIcon = nullptr;
        if (gil & GIL_NOTFILENAME) {
            UINT sizes = MAKELONG(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CXSMICON));
            ok = extract->Extract(file, UINT(index), &large, &smallIcon, sizes) == S_OK;
        } else {
            ok = ExtractIconExA(file, index, &large, &smallIcon, 1) > 0;
        }
        out->hIcon = small ? smallIcon : large;
        if (HICON other = small ? large : smallIcon) DestroyIcon(other);
        ok = ok && out->hIcon;
    }
    return ok;
}

}  // namespace

extern "C" DWORD_PTR WINAPI SHGetFileInfoA(LPCSTR pszPath, DWORD, SHFILEINFOA* psfi, UINT cbFileInfo,
                                           UINT uFlags) {
    return inkw::barrier::lastError("SHGetFileInfoA", DWORD_PTR(0), [&]() -> DWORD_PTR {
        constexpr UINT kBuilt = SHGFI_PIDL | SHGFI_DISPLAYNAME | SHGFI_ATTRIBUTES | SHGFI_ATTR_SPECIFIED |
                                SHGFI_ICON | SHGFI_ICONLOCATION | SHGFI_SMALLICON | SHGFI_OPENICON;
        if (!pszPath || !psfi || cbFileInfo < sizeof(SHFILEINFOA)) return 0;
        if (uFlags & ~kBuilt) {
            // System image lists, type names, executable types and overlays are not built.
            SetLastError(ERROR_NOT_SUPPORTED);
            return 0;
        }
        SHFILEINFOA info{};
        if (uFlags & SHGFI_ATTR_SPECIFIED) info.dwAttributes = psfi->dwAttributes;
        if (!(uFlags & SHGFI_PIDL)) {
            // A file: its name and the first icon it holds.
            if (uFlags & (SHGFI_ATTRIBUTES | SHGFI_OPENICON)) return 0;
            if (!std::ifstream(inkw::machine::hostPathOf(pszPath))) return 0;
            if (uFlags & SHGFI_DISPLAYNAME) {
                const char* name = pszPath;
                for (const char* p = pszPath; *p; p = CharNextA(p))
                    if (*p == '\\' || *p == '/') name = p + 1;
                lstrcpynA(info.szDisplayName, name, MAX_PATH);
            }
            if (uFlags & SHGFI_ICONLOCATION) lstrcpynA(info.szDisplayName, pszPath, MAX_PATH);
            if (uFlags & SHGFI_ICON) {
                HICON icon = nullptr;
                bool small = uFlags & SHGFI_SMALLICON;
                if (ExtractIconExA(pszPath, 0, small ? nullptr : &icon, small ? &icon : nullptr, 1) == 0 ||
                    !icon)
                    return 0;
                info.hIcon = icon;
            }
            *psfi = info;
            return 1;
        }
        ComPtr<IShellFolder> folder;
        PCUITEMID_CHILD item = nullptr;
        if (FAILED(parentOf(reinterpret_cast<PCIDLIST_ABSOLUTE>(pszPath), &folder, &item))) return 0;
        bool ok = true;
        if (uFlags & SHGFI_DISPLAYNAME) {
            STRRET name{};
            ok = SUCCEEDED(folder->GetDisplayNameOf(item, SHGDN_NORMAL, &name)) &&
                 SUCCEEDED(StrRetToBufA(&name, item, info.szDisplayName, MAX_PATH));
        }
        if (ok && (uFlags & SHGFI_ATTRIBUTES)) {
            SFGAOF attributes = (uFlags & SHGFI_ATTR_SPECIFIED) ? info.dwAttributes : ~SFGAOF(0);
            PCUITEMID_CHILD items[] = {item};
            ok = SUCCEEDED(folder->GetAttributesOf(1, items, &attributes));
            info.dwAttributes = attributes;
        }
        if (ok && (uFlags & (SHGFI_ICON | SHGFI_ICONLOCATION)))
            ok = itemIcon(folder.get(), item, uFlags, &info);
        folder.reset();
        if (!ok) {
            if (info.hIcon) DestroyIcon(info.hIcon);
            return 0;
        }
        *psfi = info;
        return 1;
    });
}
