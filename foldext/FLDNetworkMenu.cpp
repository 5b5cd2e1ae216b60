// The network item menu: the neighbourhood's own menu, unchanged.
#include "FLDNetworkMenu.h"

#include "guids.h"

namespace foldext {

using inkw::com::InterfaceEntry;
using inkw::com::interfaceEntry;

const InterfaceEntry* FLDNetworkMenu::interfaces() {
    static const InterfaceEntry table[] = {
        interfaceEntry<FLDNetworkMenu, IContextMenu>(IID_IContextMenu),
        interfaceEntry<FLDNetworkMenu, IContextMenu>(IID_IFLDNetworkMenu),
        {nullptr, nullptr},
    };
    return table;
}

STDMETHODIMP FLDNetworkMenu::QueryContextMenu(HMENU hmenu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast,
                                              UINT uFlags) {
    if (!inner_) return E_FAIL;
    return inner_->QueryContextMenu(hmenu, indexMenu, idCmdFirst, idCmdLast, uFlags);
}

STDMETHODIMP FLDNetworkMenu::InvokeCommand(LPCMINVOKECOMMANDINFO pici) {
    if (!inner_) return E_FAIL;
    return inner_->InvokeCommand(pici);
}

STDMETHODIMP FLDNetworkMenu::GetCommandString(UINT_PTR idCmd, UINT uType, UINT* pReserved, LPSTR pszName,
                                              UINT cchMax) {
    if (!inner_) return E_FAIL;
    return inner_->GetCommandString(idCmd, uType, pReserved, pszName, cchMax);
}

}  // namespace foldext
