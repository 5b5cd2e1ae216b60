// NetworkMenu: the context menu of network neighbourhood items.
#include "network_menu.h"
#include <base/barrier.h>

#include <new>
#include <string>
#include <vector>

#include "shell_objects.h"

namespace inkw::shell {
namespace {

// The menu of network items: open, the default item. A printer share opens as a printer; a
// container is opened by the view that shows it, which browses into it.
class NetworkMenu final : public IContextMenu, public RefCounted<NetworkMenu> {
public:
    // The items are moved into the menu, so it keeps its own list for its whole life; the owner
    // window is only a fallback for InvokeCommand.
    NetworkMenu(HWND owner, std::vector<NetworkItem> items) : owner_(owner), items_(std::move(items)) {}
    INKW_COM_INTERFACES(INKW_COM_ENTRY(NetworkMenu, IContextMenu))

    // IContextMenu
    STDMETHODIMP QueryContextMenu(HMENU hmenu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast,
                                  UINT uFlags) override {
        return inkw::barrier::hresult("QueryContextMenu", [&]() -> HRESULT {
            if (!hmenu) return E_INVALIDARG;
            // An inverted range leaves no identifier to use, so nothing is added and the success
            // code 0 reports that. With first equal to last there is still room for the single
            // entry.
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
            // The code part of the result is the highest offset used plus one: the entry sits at
            // offset 0, so 1 is returned and the caller can go on from idCmdFirst + 1.
            return MAKE_HRESULT(SEVERITY_SUCCESS, 0, 1);
        });
    }
    STDMETHODIMP InvokeCommand(LPCMINVOKECOMMANDINFO pici) override {
        return inkw::barrier::hresult("InvokeCommand", [&]() -> HRESULT {
            if (!pici || pici->cbSize < sizeof(CMINVOKECOMMANDINFO)) return E_INVALIDARG;
            // The verb is either a small integer, an offset from idCmdFirst, or a string. An entry
            // inserted as 100 with idCmdFirst 100 comes back as 0. A null verb also passes
            // IS_INTRESOURCE and so means open.
            bool open = IS_INTRESOURCE(pici->lpVerb) ? LOWORD(reinterpret_cast<UINT_PTR>(pici->lpVerb)) == 0
                                                     : pici->lpVerb && lstrcmpiA(pici->lpVerb, "open") == 0;
            if (!open || items_.empty()) return E_INVALIDARG;
            HWND owner = pici->hwnd ? pici->hwnd : owner_;
            HRESULT result = S_OK;
            // A failing item does not stop the rest, and the first failure is what the caller
            // gets. A container followed by a printer share that opens still returns E_NOTIMPL.
            for (const NetworkItem& item : items_) {
                // Browsing into a container is the view's own work.
                HRESULT hr = isPrinterShare(item) ? openPrinter(owner, item.remoteName, "open") : E_NOTIMPL;
                if (FAILED(hr) && SUCCEEDED(result)) result = hr;
            }
            return result;
        });
    }
    STDMETHODIMP GetCommandString(UINT_PTR idCmd, UINT uType, UINT*, LPSTR pszName, UINT cchMax) override {
        return inkw::barrier::hresult("GetCommandString", [&]() -> HRESULT {
            if (idCmd != 0 || items_.empty()) return E_INVALIDARG;
            // Validation needs no buffer, so it is answered before the buffer is checked.
            if (uType == GCS_VALIDATEA || uType == GCS_VALIDATEW) return S_OK;
            if (!pszName || cchMax == 0) return E_INVALIDARG;
            std::string s = uType == GCS_VERBA || uType == GCS_VERBW ? std::string("open")
                            : uType == GCS_HELPTEXTA || uType == GCS_HELPTEXTW
                                ? text("選択した項目を開きます。")
                                : std::string();
            if (s.empty()) return E_INVALIDARG;
            if (uType & GCS_UNICODE) {
                auto* wide = reinterpret_cast<LPWSTR>(pszName);
                // cchMax counts characters here, not bytes. A result of 0, as when the text does
                // not fit, promises no terminator, so one is put in the last place; cchMax is at
                // least 1 by now.
                if (MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, wide, static_cast<int>(cchMax)) == 0)
                    wide[cchMax - 1] = 0;
                return S_OK;
            }
            lstrcpynA(pszName, s.c_str(), static_cast<int>(cchMax));
            return S_OK;
        });
    }

private:
    HWND owner_;
    std::vector<NetworkItem> items_;
};

}  // namespace

HRESULT createNetworkMenu(HWND owner, UINT cidl, PCUITEMID_CHILD_ARRAY apidl, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    std::vector<NetworkItem> items;
    for (UINT i = 0; i < cidl; ++i) {
        std::optional<NetworkItem> item = readNetworkItem(apidl[i]);
        // One unreadable identifier refuses the whole selection, so no menu acts on just part of
        // it.
        if (!item) return E_INVALIDARG;
        items.push_back(std::move(*item));
    }
    return handOut(new (std::nothrow) NetworkMenu(owner, std::move(items)), riid, ppv);
}

}  // namespace inkw::shell
