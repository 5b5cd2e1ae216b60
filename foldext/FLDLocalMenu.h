// FLDLocalMenu: the context menu of local printers (or of the local folder's background). It
// combines the system printer folder's own menu, the "new" popup with the add-printer command,
// and the menus of the extension elements that take part, in one menu and one command range.
#pragma once
#include <inkw/comserver.h>
#include <shlobj.h>

#include <vector>

#include "extensions.h"

namespace foldext {

class FLDLocalMenu final : public IContextMenu, public inkw::com::Object<FLDLocalMenu> {
public:
    // A free-standing menu (made by the class factory) has no system menu and fails every call.
    FLDLocalMenu() = default;
    static const inkw::com::InterfaceEntry* interfaces();
    INKW_COM_IUNKNOWN

    // The menu for items of the system printer folder (none: its background), with the elements
    // of `extensions` that take part under the browser of the last local view.
    static HRESULT create(HWND owner, UINT cidl, PCUITEMID_CHILD_ARRAY apidl, IShellFolder* printers,
                          const std::vector<ExtensionEntry>& extensions, REFIID riid, void** ppv);

    // IContextMenu
    STDMETHODIMP QueryContextMenu(HMENU hmenu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast,
                                  UINT uFlags) override;
    STDMETHODIMP InvokeCommand(LPCMINVOKECOMMANDINFO pici) override;
    STDMETHODIMP GetCommandString(UINT_PTR idCmd, UINT uType, UINT* pReserved, LPSTR pszName,
                                  UINT cchMax) override;

private:
    struct Element {
        inkw::com::ComPtr<IContextMenu> menu;
        UINT base = 0;  // the element's first command, counted from idCmdFirst
    };
    UINT firstElementBase() const { return elements_.empty() ? end_ : elements_.front().base; }
    // The element whose range holds the offset, with the end of that range; null when none.
    const Element* ownerOf(UINT offset) const;
    UINT mergeNewPopup(HMENU hmenu, UINT uFlags, UINT idCmdFirst, UINT idCmdLast);

    HWND owner_ = nullptr;
    UINT count_ = 0;  // the items are only handed on at creation, so they are not kept
    inkw::com::ComPtr<IContextMenu> inner_;
    UINT innerCount_ = 0;
    std::vector<Element> elements_;
    UINT end_ = 0;  // the closing base: the total count of the last QueryContextMenu
};

}  // namespace foldext
