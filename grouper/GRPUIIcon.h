// GRPUIIcon: the element's icon class. Its items have no pictures of their own.
#pragma once
#include <inkw/comserver.h>
#include <shlobj.h>

namespace grouper {

class GRPUIIcon final : public IExtractIconA, public inkw::com::Object<GRPUIIcon> {
public:
    static const inkw::com::InterfaceEntry* interfaces();
    INKW_COM_IUNKNOWN

    // IExtractIconA
    STDMETHODIMP GetIconLocation(UINT, LPSTR, UINT, int*, UINT*) override;
    STDMETHODIMP Extract(LPCSTR, UINT, HICON*, HICON*, UINT) override;
};

}  // namespace grouper
