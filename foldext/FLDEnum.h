// FLDEnum: the root folder's enumerator, one element per call to Next.
#pragma once
#include <inkw/comserver.h>
#include <shlobj.h>

namespace foldext {

class FLDFolder;

class FLDEnum final : public IEnumIDList, public inkw::com::Object<FLDEnum> {
public:
    // A free-standing enumerator (made by the class factory) has no folder and lists nothing.
    FLDEnum() = default;
    FLDEnum(FLDFolder* folder, HWND owner, SHCONTF flags);
    static const inkw::com::InterfaceEntry* interfaces();
    INKW_COM_IUNKNOWN

    // IEnumIDList
    STDMETHODIMP Next(ULONG celt, PITEMID_CHILD* rgelt, ULONG* pceltFetched) override;
    STDMETHODIMP Skip(ULONG celt) override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP Clone(IEnumIDList** ppenum) override;

private:
    // The folder is held: a shell may drop the folder while it still walks the enumerator.
    inkw::com::ComPtr<IShellFolder> folder_;
    HWND owner_ = nullptr;
    SHCONTF flags_ = 0;
    DWORD index_ = 0;
};

}  // namespace foldext
