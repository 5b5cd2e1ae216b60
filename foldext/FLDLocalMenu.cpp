// The merged printer context menu: the system's commands first, then foldext's "new" popup, then
// each taking-part element in ORDER, each source with its own slice of the command range.
#include "FLDLocalMenu.h"

#include "foldextapi.h"
#include "guids.h"
#include "menu_sources.h"
#include "resource.h"

#include <cstring>

namespace foldext {

using inkw::com::ComPtr;
using inkw::com::InterfaceEntry;
using inkw::com::interfaceEntry;

namespace {

// Commands of the system printer folder's menu in front of which elements insert their items,
// in the order they are looked for.
constexpr UINT kInsertionMarks[] = {192, 0xFFFF, 0xFFFFFFFF};

bool isSeparatorAt(HMENU menu, int position) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_TYPE;
    return GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info) && (info.fType & MFT_SEPARATOR);
}

int elementPosition(HMENU menu) {
    for (UINT mark : kInsertionMarks) {
        int at = FindPosition(menu, mark);
        if (at >= 0) return at;
    }
    return -1;
}

HRESULT copyText(UINT id, UINT uType, LPSTR pszName, UINT cchMax) {
    if (!pszName || cchMax == 0) return E_INVALIDARG;
    HINSTANCE module = inkw::com::thisModule();
    // A caller asking for the wide form hands a wide buffer.
    if (uType & GCS_UNICODE)
        LoadStringW(module, id, reinterpret_cast<LPWSTR>(pszName), static_cast<int>(cchMax));
    else
        LoadStringA(module, id, pszName, static_cast<int>(cchMax));
    return S_OK;
}

}  // namespace

const InterfaceEntry* FLDLocalMenu::interfaces() {
    static const InterfaceEntry table[] = {
        interfaceEntry<FLDLocalMenu, IContextMenu>(IID_IContextMenu),
        interfaceEntry<FLDLocalMenu, IContextMenu>(IID_IFLDLocalMenu),
        {nullptr, nullptr},
    };
    return table;
}

HRESULT FLDLocalMenu::create(HWND owner, UINT cidl, PCUITEMID_CHILD_ARRAY apidl, IShellFolder* printers,
                             const std::vector<ExtensionEntry>& extensions, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!printers || (cidl && !apidl)) return E_INVALIDARG;
    ComPtr<FLDLocalMenu> menu = ComPtr<FLDLocalMenu>::adopt(new (std::nothrow) FLDLocalMenu);
    if (!menu) return E_OUTOFMEMORY;
    menu->owner_ = owner;
    menu->count_ = cidl;
    HRESULT hr =
        cidl ? printers->GetUIObjectOf(owner, cidl, apidl, IID_IContextMenu, nullptr, menu->inner_.putVoid())
             : printers->CreateViewObject(owner, IID_IContextMenu, menu->inner_.putVoid());
    if (FAILED(hr) || !menu->inner_) return E_FAIL;
    IShellBrowser* browser = lastViewBrowser();
    for (const ExtensionEntry& entry : extensions) {
        if (!entry.folder || !extensionTakesPart(entry, browser)) continue;
        Element element;
        hr = cidl ? entry.folder->GetUIObjectOf(owner, cidl, apidl, IID_IContextMenu, nullptr,
                                                element.menu.putVoid())
                  : entry.folder->CreateViewObject(owner, IID_IContextMenu, element.menu.putVoid());
        // An element with nothing to offer here is left out.
        if (FAILED(hr) || !element.menu) continue;
        menu->elements_.push_back(std::move(element));
    }
    return menu->QueryInterface(riid, ppv);
}

// ---- IContextMenu ----

UINT FLDLocalMenu::mergeNewPopup(HMENU hmenu, UINT uFlags, UINT idCmdFirst, UINT idCmdLast) {
    HMENU source = LoadMenuA(inkw::com::thisModule(), MAKEINTRESOURCEA(IDM_NEW));
    if (!source) return 0;
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID;
    info.wID = 0;
    SetMenuItemInfoA(source, 0, TRUE, &info);
    UINT src = uFlags & kMenuSourceMask;
    UINT position = 2;
    if (src != 0 && count_ != 0)
        position = static_cast<UINT>(static_cast<int>(GetMenuDefaultItem(hmenu, TRUE, 0)) + 1);
    UINT popupId = idCmdFirst + innerCount_;
    UINT next = MergeMenus(hmenu, source, position, popupId, idCmdLast, TRUE, TRUE);
    DestroyMenu(source);
    // Elements find the popup by this command.
    info.wID = kNewPopupCommand;
    SetMenuItemInfoA(hmenu, popupId, FALSE, &info);
    return next;
}

STDMETHODIMP FLDLocalMenu::QueryContextMenu(HMENU hmenu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast,
                                            UINT uFlags) {
    if (!inner_) return E_FAIL;
    if (!hmenu) return E_INVALIDARG;
    UINT src = uFlags & kMenuSourceMask;
    bool fileMenu = (uFlags & (kMenuSourceMask | kMenuFromTools)) == kMenuFromFile;
    if (src == 0 || fileMenu) {
        HRESULT hr =
            inner_->QueryContextMenu(hmenu, indexMenu, idCmdFirst, idCmdLast, uFlags & ~kMenuSourceMask);
        if (SUCCEEDED(hr)) innerCount_ = HRESULT_CODE(hr);
    }
    UINT running = innerCount_;
    if (src == kMenuFromFile || (src == 0 && count_ == 0)) {
        UINT next = mergeNewPopup(hmenu, uFlags, idCmdFirst, idCmdLast);
        if (next == 0) return E_OUTOFMEMORY;
        running = next - idCmdFirst;
    }
    bool first = true;
    for (Element& element : elements_) {
        element.base = running;
        int position = elementPosition(hmenu);
        if (first) {
            int items = GetMenuItemCount(hmenu);
            if (position > 0 && position < items && !isSeparatorAt(hmenu, position) &&
                !isSeparatorAt(hmenu, position - 1))
                InsertMenuA(hmenu, static_cast<UINT>(position), MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
            first = false;
        }
        HRESULT hr = element.menu->QueryContextMenu(hmenu, static_cast<UINT>(position), idCmdFirst + running,
                                                    idCmdLast, uFlags);
        if (SUCCEEDED(hr)) running += HRESULT_CODE(hr) & 0xFFFF;
    }
    end_ = running;
    return S_OK;
}

const FLDLocalMenu::Element* FLDLocalMenu::ownerOf(UINT offset) const {
    for (size_t i = 0; i < elements_.size(); ++i) {
        UINT next = i + 1 < elements_.size() ? elements_[i + 1].base : end_;
        if (offset >= elements_[i].base && offset < next) return &elements_[i];
    }
    return nullptr;
}

STDMETHODIMP FLDLocalMenu::InvokeCommand(LPCMINVOKECOMMANDINFO pici) {
    if (!inner_) return E_FAIL;
    if (!pici || pici->cbSize < sizeof(CMINVOKECOMMANDINFO)) return E_INVALIDARG;
    // A verb by name is the system menu's to know.
    if (!IS_INTRESOURCE(pici->lpVerb)) return inner_->InvokeCommand(pici);
    UINT verb = LOWORD(reinterpret_cast<UINT_PTR>(pici->lpVerb));
    if (verb < innerCount_) {
        HRESULT hr = inner_->InvokeCommand(pici);
        // The system view carries out what its menu leaves to it, under its own command number.
        if (hr == E_NOTIMPL) PostMessageA(pici->hwnd, WM_COMMAND, verb + kSystemViewCommandBase, 0);
        return hr;
    }
    if (verb < firstElementBase()) {
        PostMessageA(pici->hwnd, WM_COMMAND, verb - innerCount_, 0);
        return S_OK;
    }
    const Element* element = ownerOf(verb);
    if (!element) return S_FALSE;
    std::vector<BYTE> copy(pici->cbSize);
    std::memcpy(copy.data(), pici, pici->cbSize);
    auto* info = reinterpret_cast<CMINVOKECOMMANDINFO*>(copy.data());
    info->lpVerb = MAKEINTRESOURCEA(verb - element->base);
    return element->menu->InvokeCommand(info);
}

STDMETHODIMP FLDLocalMenu::GetCommandString(UINT_PTR idCmd, UINT uType, UINT* pReserved, LPSTR pszName,
                                            UINT cchMax) {
    if (!inner_) return E_FAIL;
    if (idCmd < innerCount_) return inner_->GetCommandString(idCmd, uType, pReserved, pszName, cchMax);
    if (idCmd < firstElementBase() || idCmd == kNewPopupCommand) {
        if (idCmd == kNewPopupCommand || idCmd == innerCount_ + kAddPrinterCommand - 1)
            return copyText(IDS_HELP_NEW_POPUP, uType, pszName, cchMax);
        if (idCmd == innerCount_ + kAddPrinterCommand)
            return copyText(IDS_HELP_ADD_PRINTER, uType, pszName, cchMax);
        return S_OK;
    }
    const Element* element = ownerOf(static_cast<UINT>(idCmd));
    if (!element) return S_FALSE;
    return element->menu->GetCommandString(idCmd - element->base, uType, pReserved, pszName, cchMax);
}

}  // namespace foldext
