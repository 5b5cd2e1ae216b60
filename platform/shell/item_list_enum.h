// IEnumIDList over a list of items taken when the enumerator was made: the shell folders'
// enumerators (desktop, printers, network) are this one class over their own items.
#pragma once
#include <windows.h>
#include <base/barrier.h>
#include <shlobj.h>

#include <com/unknown.h>

#include <new>
#include <utility>
#include <vector>

namespace inkw::shell {

// An enumerator over a list of items taken when it was made; each item becomes an identifier
// through Make as Next hands it out.
template <typename Item, LPITEMIDLIST (*Make)(const Item&)>
class ItemListEnum final : public IEnumIDList, public inkw::com::RefCounted<ItemListEnum<Item, Make>> {
public:
    explicit ItemListEnum(std::vector<Item> items, size_t next = 0) : items_(std::move(items)), next_(next) {}
    INKW_COM_INTERFACES(INKW_COM_ENTRY(ItemListEnum, IEnumIDList))

    // IEnumIDList
    STDMETHODIMP Next(ULONG celt, PITEMID_CHILD* rgelt, ULONG* pceltFetched) override {
        return inkw::barrier::hresult("Next", [&]() -> HRESULT {
            if (pceltFetched) *pceltFetched = 0;
            if (!rgelt || celt == 0) return E_INVALIDARG;
            if (celt > 1 && !pceltFetched) return E_INVALIDARG;
            ULONG got = 0;
            while (got < celt && next_ < items_.size()) {
                rgelt[got] = Make(items_[next_]);
                if (!rgelt[got]) return E_OUTOFMEMORY;
                ++got;
                ++next_;
            }
            if (pceltFetched) *pceltFetched = got;
            return got == celt ? S_OK : S_FALSE;
        });
    }
    STDMETHODIMP Skip(ULONG celt) noexcept override {
        next_ += celt;
        if (next_ <= items_.size()) return S_OK;
        next_ = items_.size();
        return S_FALSE;
    }
    STDMETHODIMP Reset() noexcept override {
        next_ = 0;
        return S_OK;
    }
    STDMETHODIMP Clone(IEnumIDList** ppenum) override {
        return inkw::barrier::hresult("Clone", [&]() -> HRESULT {
            if (!ppenum) return E_POINTER;
            *ppenum = new (std::nothrow) ItemListEnum(items_, next_);
            return *ppenum ? S_OK : E_OUTOFMEMORY;
        });
    }

private:
    std::vector<Item> items_;
    size_t next_ = 0;
};

}  // namespace inkw::shell
