// FLDNetworkEnum: the network printer folder's enumerator: the wrapped folder's items without
// disk shares and file-system items. One item per call to Next.
#pragma once
#include <inkw/comserver.h>
#include <shlobj.h>

namespace foldext {

class FLDNetworkEnum final : public IEnumIDList, public inkw::com::Object<FLDNetworkEnum> {
public:
    // A free-standing enumerator (made by the class factory) enumerates the neighbourhood's top.
    FLDNetworkEnum() = default;
    FLDNetworkEnum(PCUIDLIST_RELATIVE place, HWND owner, SHCONTF flags);
    ~FLDNetworkEnum() override;
    static const inkw::com::InterfaceEntry* interfaces();
    INKW_COM_IUNKNOWN

    // IEnumIDList
    STDMETHODIMP Next(ULONG celt, PITEMID_CHILD* rgelt, ULONG* pceltFetched) override;
    STDMETHODIMP Skip(ULONG celt) override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP Clone(IEnumIDList** ppenum) override;

private:
    bool keeps(PCUITEMID_CHILD item);
    LPITEMIDLIST place_ = nullptr;
    HWND owner_ = nullptr;
    SHCONTF flags_ = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS;
    bool started_ = false;
    inkw::com::ComPtr<IShellFolder> folder_;
    inkw::com::ComPtr<IEnumIDList> inner_;
};

}  // namespace foldext
