// FLDIcon: the icon of an element item, taken from its class's DefaultIcon.
#pragma once
#include <inkw/comserver.h>
#include <shlobj.h>

namespace foldext {

class FLDIcon final : public IExtractIconA, public inkw::com::Object<FLDIcon> {
public:
    FLDIcon() = default;
    explicit FLDIcon(PCUITEMID_CHILD item);
    ~FLDIcon() override;
    static const inkw::com::InterfaceEntry* interfaces();
    INKW_COM_IUNKNOWN

    // IExtractIconA
    STDMETHODIMP GetIconLocation(UINT uFlags, LPSTR pszIconFile, UINT cchMax, int* piIndex,
                                 UINT* pwFlags) override;
    STDMETHODIMP Extract(LPCSTR pszFile, UINT nIconIndex, HICON* phiconLarge, HICON* phiconSmall,
                         UINT nIconSize) override;

private:
    LPITEMIDLIST item_ = nullptr;
};

}  // namespace foldext
