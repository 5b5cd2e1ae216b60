// Packing records into a caller's buffer the way the spooler and the network provider do: the
// fixed records one after the other from the start, their texts from the end of the buffer
// downwards. A first pass only measures.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

namespace inkw::spooler {

class TextPool {
public:
    // Measuring pool.
    TextPool() = default;
    TextPool(BYTE* base, size_t size) : base_(base), top_(size) {}
    LPSTR put(const std::string& s) {
        used_ += s.size() + 1;
        if (!base_) return nullptr;
        top_ -= s.size() + 1;
        std::memcpy(base_ + top_, s.c_str(), s.size() + 1);
        return reinterpret_cast<LPSTR>(base_ + top_);
    }
    size_t used() const { return used_; }

private:
    BYTE* base_ = nullptr;
    size_t top_ = 0;
    size_t used_ = 0;
};

// Fills an array of T from items with fill(item, T&, TextPool&). Answers as the spooler's
// enumerations do: the size needed always, the records only when they all fit.
template <typename T, typename Item, typename Fill>
BOOL packAll(const std::vector<Item>& items, Fill fill, LPBYTE buffer, DWORD cbBuf, LPDWORD pcbNeeded,
             LPDWORD pcReturned) {
    TextPool measure;
    for (const auto& item : items) {
        T scratch{};
        fill(item, scratch, measure);
    }
    size_t needed = items.size() * sizeof(T) + measure.used();
    if (pcReturned) *pcReturned = 0;
    *pcbNeeded = static_cast<DWORD>(needed);
    if (needed > cbBuf || (needed > 0 && !buffer)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    TextPool pool(buffer, cbBuf);
    T* records = reinterpret_cast<T*>(buffer);
    for (size_t i = 0; i < items.size(); ++i) {
        records[i] = T{};
        fill(items[i], records[i], pool);
    }
    if (pcReturned) *pcReturned = static_cast<DWORD>(items.size());
    return TRUE;
}

}  // namespace inkw::spooler
