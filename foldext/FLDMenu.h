// FLDMenu: the context menu of element items in the root folder: one "open" command.
#pragma once
#include <inkw/comserver.h>
#include <shlobj.h>

#include <vector>

namespace foldext {

class FLDFolder;

class FLDMenu final : public IContextMenu, public inkw::com::Object<FLDMenu> {
public:
    FLDMenu() = default;
    FLDMenu(FLDFolder* folder, UINT count, PCUITEMID_CHILD_ARRAY items, HWND owner);
    ~FLDMenu() override;
    static const inkw::com::InterfaceEntry* interfaces();
    INKW_COM_IUNKNOWN

    // IContextMenu
    STDMETHODIMP QueryContextMenu(HMENU hmenu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast,
                                  UINT uFlags) override;
    STDMETHODIMP InvokeCommand(LPCMINVOKECOMMANDINFO pici) override;
    STDMETHODIMP GetCommandString(UINT_PTR idCmd, UINT uType, UINT* pReserved, LPSTR pszName,
                                  UINT cchMax) override;

private:
    inkw::com::ComPtr<IShellFolder> folder_;
    std::vector<LPITEMIDLIST> items_;
    HWND owner_ = nullptr;
};

}  // namespace foldext
