// The local enumeration: the printer folder's items after its add-printer entry.
#include "FLDLocalEnum.h"

#include "guids.h"

namespace foldext {

using inkw::com::ComPtr;
using inkw::com::InterfaceEntry;
using inkw::com::interfaceEntry;

FLDLocalEnum::FLDLocalEnum(ComPtr<IShellFolder> printers, ComPtr<IEnumIDList> inner)
    : printers_(std::move(printers)), inner_(std::move(inner)) {}

const InterfaceEntry* FLDLocalEnum::interfaces() {
    static const InterfaceEntry table[] = {
        interfaceEntry<FLDLocalEnum, IEnumIDList>(IID_IEnumIDList),
        interfaceEntry<FLDLocalEnum, IEnumIDList>(IID_IFLDLocalEnum),
        {nullptr, nullptr},
    };
    return table;
}

void FLDLocalEnum::end() {
    inner_.reset();
    printers_.reset();
}

STDMETHODIMP FLDLocalEnum::Next(ULONG, PITEMID_CHILD* rgelt, ULONG* pceltFetched) {
    if (pceltFetched) *pceltFetched = 0;
    if (!rgelt) return E_POINTER;
    rgelt[0] = nullptr;
    if (!inner_ || !printers_) return E_UNEXPECTED;
    for (;;) {
        LPITEMIDLIST item = nullptr;
        ULONG got = 0;
        if (inner_->Next(1, &item, &got) != S_OK || !item) {
            if (item) ILFree(item);
            end();
            return S_FALSE;
        }
        STRRET name{};
        if (FAILED(printers_->GetDisplayNameOf(item, SHGDN_NORMAL, &name))) {
            ILFree(item);
            end();
            return S_FALSE;
        }
        if (name.uType == STRRET_WSTR) CoTaskMemFree(name.pOleStr);
        // The system printer folder leads with its add-printer entry.
        if (seen_++ == 0) {
            ILFree(item);
            continue;
        }
        rgelt[0] = item;
        if (pceltFetched) *pceltFetched = 1;
        return S_OK;
    }
}

STDMETHODIMP FLDLocalEnum::Skip(ULONG) { return E_NOTIMPL; }
STDMETHODIMP FLDLocalEnum::Reset() { return E_NOTIMPL; }
STDMETHODIMP FLDLocalEnum::Clone(IEnumIDList** ppenum) {
    if (ppenum) *ppenum = nullptr;
    return E_NOTIMPL;
}

}  // namespace foldext
