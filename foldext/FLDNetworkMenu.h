// FLDNetworkMenu: the context menu of network items, passed through to the wrapped folder's.
#pragma once
#include <inkw/comserver.h>
#include <shlobj.h>

namespace foldext {

class FLDNetworkMenu final : public IContextMenu, public inkw::com::Object<FLDNetworkMenu> {
public:
    // A free-standing menu (made by the class factory) has nothing to pass to and fails.
    FLDNetworkMenu() = default;
    explicit FLDNetworkMenu(inkw::com::ComPtr<IContextMenu> inner) : inner_(std::move(inner)) {}
    static const inkw::com::InterfaceEntry* interfaces();
    INKW_COM_IUNKNOWN

    // IContextMenu
    STDMETHODIMP QueryContextMenu(HMENU hmenu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast,
                                  UINT uFlags) override;
    STDMETHODIMP InvokeCommand(LPCMINVOKECOMMANDINFO pici) override;
    STDMETHODIMP GetCommandString(UINT_PTR idCmd, UINT uType, UINT* pReserved, LPSTR pszName,
                                  UINT cchMax) override;

private:
    inkw::com::ComPtr<IContextMenu> inner_;
};

}  // namespace foldext
