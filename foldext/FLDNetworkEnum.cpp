// The network enumeration: containers and printer shares of the wrapped folder.
#include "FLDNetworkEnum.h"

#include "FLDNetworkFolder.h"
#include "guids.h"
#include "shell_data.h"

namespace foldext {

using inkw::com::InterfaceEntry;
using inkw::com::interfaceEntry;

FLDNetworkEnum::FLDNetworkEnum(PCUIDLIST_RELATIVE place, HWND owner, SHCONTF flags)
    : place_(place ? ILClone(place) : nullptr), owner_(owner), flags_(flags) {}

FLDNetworkEnum::~FLDNetworkEnum() { ILFree(place_); }

const InterfaceEntry* FLDNetworkEnum::interfaces() {
    static const InterfaceEntry table[] = {
        interfaceEntry<FLDNetworkEnum, IEnumIDList>(IID_IEnumIDList),
        interfaceEntry<FLDNetworkEnum, IEnumIDList>(IID_IFLDNetworkEnum),
        {nullptr, nullptr},
    };
    return table;
}

bool FLDNetworkEnum::keeps(PCUITEMID_CHILD item) {
    NETRESOURCEA data;
    if (!networkResourceOf(folder_.get(), item, data)) {
        SFGAOF attributes = SFGAO_FILESYSTEM;
        PCUITEMID_CHILD items[] = {item};
        if (FAILED(folder_->GetAttributesOf(1, items, &attributes))) return true;
        return !(attributes & SFGAO_FILESYSTEM);
    }
    return !(data.dwDisplayType == RESOURCEDISPLAYTYPE_SHARE && data.dwType != RESOURCETYPE_PRINT);
}

STDMETHODIMP FLDNetworkEnum::Next(ULONG, PITEMID_CHILD* rgelt, ULONG* pceltFetched) {
    if (pceltFetched) *pceltFetched = 0;
    if (!rgelt) return E_POINTER;
    rgelt[0] = nullptr;
    if (!started_) {
        started_ = true;
        HRESULT hr = FLDNetworkFolder::bindWrapped(place_, folder_.put());
        if (FAILED(hr)) return hr;
        hr = folder_->EnumObjects(owner_, flags_, inner_.put());
        if (FAILED(hr)) {
            folder_.reset();
            return hr;
        }
    }
    if (!inner_ || !folder_) return E_UNEXPECTED;  // the enumeration has ended
    for (;;) {
        LPITEMIDLIST item = nullptr;
        ULONG got = 0;
        if (inner_->Next(1, &item, &got) != S_OK || !item) {
            if (item) ILFree(item);
            inner_.reset();
            folder_.reset();
            return S_FALSE;
        }
        if (!keeps(item)) {
            ILFree(item);
            continue;
        }
        rgelt[0] = item;
        if (pceltFetched) *pceltFetched = 1;
        return S_OK;
    }
}

STDMETHODIMP FLDNetworkEnum::Skip(ULONG) { return E_NOTIMPL; }
STDMETHODIMP FLDNetworkEnum::Reset() { return E_NOTIMPL; }
STDMETHODIMP FLDNetworkEnum::Clone(IEnumIDList** ppenum) {
    if (ppenum) *ppenum = nullptr;
    return E_NOTIMPL;
}

}  // namespace foldext
