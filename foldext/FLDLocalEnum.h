// FLDLocalEnum: the local printer folder's enumerator: the system printer folder's items without
// its first one, the add-printer entry. One item per call to Next.
#pragma once
#include <inkw/comserver.h>
#include <shlobj.h>

namespace foldext {

class FLDLocalEnum final : public IEnumIDList, public inkw::com::Object<FLDLocalEnum> {
public:
    // A free-standing enumerator (made by the class factory) has nothing to enumerate.
    FLDLocalEnum() = default;
    FLDLocalEnum(inkw::com::ComPtr<IShellFolder> printers, inkw::com::ComPtr<IEnumIDList> inner);
    static const inkw::com::InterfaceEntry* interfaces();
    INKW_COM_IUNKNOWN

    // IEnumIDList
    STDMETHODIMP Next(ULONG celt, PITEMID_CHILD* rgelt, ULONG* pceltFetched) override;
    STDMETHODIMP Skip(ULONG celt) override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP Clone(IEnumIDList** ppenum) override;

private:
    void end();
    inkw::com::ComPtr<IShellFolder> printers_;
    inkw::com::ComPtr<IEnumIDList> inner_;
    ULONG seen_ = 0;
};

}  // namespace foldext
