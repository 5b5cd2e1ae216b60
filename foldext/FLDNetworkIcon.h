// FLDNetworkIcon: the icon of a network item, passed through to the wrapped folder's own.
#pragma once
#include <inkw/comserver.h>
#include <shlobj.h>

namespace foldext {

class FLDNetworkIcon final : public IExtractIconA, public inkw::com::Object<FLDNetworkIcon> {
public:
    // A free-standing icon object (made by the class factory) has nothing to pass to and fails.
    FLDNetworkIcon() = default;
    explicit FLDNetworkIcon(inkw::com::ComPtr<IExtractIconA> inner) : inner_(std::move(inner)) {}
    static const inkw::com::InterfaceEntry* interfaces();
    INKW_COM_IUNKNOWN

    // IExtractIconA
    STDMETHODIMP GetIconLocation(UINT uFlags, LPSTR pszIconFile, UINT cchMax, int* piIndex,
                                 UINT* pwFlags) override;
    STDMETHODIMP Extract(LPCSTR pszFile, UINT nIconIndex, HICON* phiconLarge, HICON* phiconSmall,
                         UINT nIconSize) override;

private:
    inkw::com::ComPtr<IExtractIconA> inner_;
};

}  // namespace foldext
