// GRPUIMenu: the element's context menu: "new group printer" in the folder's "新規作成" popup, and
// "group settings" for a selection, enabled when a group printer is selected. Both start the
// wizard.
#pragma once
#include <inkw/comserver.h>
#include <shlobj.h>

#include <string>
#include <vector>

namespace grouper {

class GRPUIMenu final : public IContextMenu, public inkw::com::Object<GRPUIMenu> {
public:
    // A selected printer as the survey knew it when the menu was made.
    struct Selected {
        std::string name;
        bool group = false;
    };

    // A free-standing menu (made by the class factory) has no owner and no selection.
    GRPUIMenu() = default;
    GRPUIMenu(HWND owner, UINT count, std::vector<Selected> selected)
        : owner_(owner), count_(count), selected_(std::move(selected)) {}
    static const inkw::com::InterfaceEntry* interfaces();
    INKW_COM_IUNKNOWN

    // The menu for the window and the printer folder items (none: the folder's background), from
    // a fresh survey; E_FAIL when the printers cannot be surveyed.
    static HRESULT create(HWND owner, UINT count, PCUITEMID_CHILD_ARRAY items, REFIID riid, void** ppv);

    // IContextMenu
    STDMETHODIMP QueryContextMenu(HMENU hmenu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast,
                                  UINT uFlags) override;
    STDMETHODIMP InvokeCommand(LPCMINVOKECOMMANDINFO pici) override;
    STDMETHODIMP GetCommandString(UINT_PTR idCmd, UINT uType, UINT* pReserved, LPSTR pszName,
                                  UINT cchMax) override;

private:
    HWND owner_ = nullptr;
    UINT count_ = 0;  // selected items, named or not
    std::vector<Selected> selected_;
};

}  // namespace grouper
