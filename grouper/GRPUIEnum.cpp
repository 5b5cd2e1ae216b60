// The group printer folder's enumerator.
#include "GRPUIEnum.h"

#include "group_item_id.h"

namespace grouper {

using inkw::com::InterfaceEntry;
using inkw::com::interfaceEntry;

// Serves the survey's records by position, one for each successful Next, until the survey has no
// record at that position. Without a survey the first valid request already ends with S_FALSE.
const InterfaceEntry* GRPUIEnum::interfaces() {
    static const InterfaceEntry table[] = {
        interfaceEntry<GRPUIEnum, IEnumIDList>(IID_IEnumIDList),
        {nullptr, nullptr},
    };
    return table;
}

STDMETHODIMP GRPUIEnum::Next(ULONG celt, PITEMID_CHILD* rgelt, ULONG* pceltFetched) {
    if (pceltFetched) *pceltFetched = 0;
    if (celt != 1) return E_INVALIDARG;
    if (!rgelt) return E_POINTER;
    rgelt[0] = nullptr;
    const PrinterRecord* record = survey_ ? survey_->record(next_) : nullptr;
    if (!record) return S_FALSE;
    LPITEMIDLIST item = makeGroupItemId(*record);
    if (!item) return E_OUTOFMEMORY;
    // The position moves only once the item exists, so a call after E_OUTOFMEMORY tries the same
    // record again.
    ++next_;
    rgelt[0] = item;
    if (pceltFetched) *pceltFetched = 1;
    return S_OK;
}

STDMETHODIMP GRPUIEnum::Skip(ULONG) { return E_NOTIMPL; }
// There is no rewinding; a second pass takes a new enumerator.
STDMETHODIMP GRPUIEnum::Reset() { return E_NOTIMPL; }
STDMETHODIMP GRPUIEnum::Clone(IEnumIDList** ppenum) {
    if (ppenum) *ppenum = nullptr;
    return E_NOTIMPL;
}

}  // namespace grouper
