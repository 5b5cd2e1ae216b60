// The network item icon: the neighbourhood's own, never its open form.
#include "FLDNetworkIcon.h"

#include "guids.h"

namespace foldext {

using inkw::com::InterfaceEntry;
using inkw::com::interfaceEntry;

const InterfaceEntry* FLDNetworkIcon::interfaces() {
    static const InterfaceEntry table[] = {
        interfaceEntry<FLDNetworkIcon, IExtractIconA>(IID_IExtractIconA),
        interfaceEntry<FLDNetworkIcon, IExtractIconA>(IID_IFLDNetworkIcon),
        {nullptr, nullptr},
    };
    return table;
}

STDMETHODIMP FLDNetworkIcon::GetIconLocation(UINT uFlags, LPSTR pszIconFile, UINT cchMax, int* piIndex,
                                             UINT* pwFlags) {
    if (!inner_) return E_FAIL;
    return inner_->GetIconLocation(uFlags & ~static_cast<UINT>(GIL_OPENICON), pszIconFile, cchMax, piIndex,
                                   pwFlags);
}

STDMETHODIMP FLDNetworkIcon::Extract(LPCSTR pszFile, UINT nIconIndex, HICON* phiconLarge, HICON* phiconSmall,
                                     UINT nIconSize) {
    if (!inner_) return E_FAIL;
    return inner_->Extract(pszFile, nIconIndex, phiconLarge, phiconSmall, nIconSize);
}

}  // namespace foldext
