// FLDLocalIcon: the composite icon of one local printer. Its location is not a file but four tags
// (model, default mark, connection, state), which its own Extract composes through GetIcon.
#pragma once
#include <inkw/comserver.h>
#include <shlobj.h>

#include <string>

namespace foldext {

class FLDLocalIcon final : public IExtractIconA, public inkw::com::Object<FLDLocalIcon> {
public:
    // A free-standing icon object (made by the class factory) has no printer and fails.
    FLDLocalIcon() = default;
    FLDLocalIcon(inkw::com::ComPtr<IShellFolder> printers, PCUITEMID_CHILD item);
    ~FLDLocalIcon() override;
    static const inkw::com::InterfaceEntry* interfaces();
    INKW_COM_IUNKNOWN

    // IExtractIconA
    STDMETHODIMP GetIconLocation(UINT uFlags, LPSTR pszIconFile, UINT cchMax, int* piIndex,
                                 UINT* pwFlags) override;
    STDMETHODIMP Extract(LPCSTR pszFile, UINT nIconIndex, HICON* phiconLarge, HICON* phiconSmall,
                         UINT nIconSize) override;

private:
    inkw::com::ComPtr<IShellFolder> printers_;
    LPITEMIDLIST item_ = nullptr;
};

}  // namespace foldext
