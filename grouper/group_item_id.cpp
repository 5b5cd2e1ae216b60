// The group printer folder's item identifier: built in one zero-filled block, read with every
// length checked against the item's own size.
#include "group_item_id.h"

#include <cstring>

namespace grouper {
namespace {

// Packs a printer record into a one-item shell identifier list and reads the printer's name back
// from such a list; both texts are cut so that their terminators still fit in kNameBytes.
constexpr size_t kNameMax = kNameBytes - 1;

std::string cut(const std::string& s) { return s.size() > kNameMax ? s.substr(0, kNameMax) : s; }

}  // namespace

LPITEMIDLIST makeGroupItemId(const PrinterRecord& record) {
    std::string name = cut(record.name), driver = cut(record.driver);
    size_t nameLength = name.size() + 1, driverLength = driver.size() + 1;
    // The 6 is the 2-byte size and the 4-byte flags. Name "Lab" and driver "Drv" give 4 + 4 + 6 =
    // 14; the block is 2 bytes longer for the closing zero size.
    USHORT size = static_cast<USHORT>(nameLength + driverLength + 6);
    IMalloc* malloc = nullptr;
    if (FAILED(SHGetMalloc(&malloc))) return nullptr;
    auto* p = static_cast<BYTE*>(malloc->Alloc(size + sizeof(USHORT)));
    malloc->Release();
    if (!p) return nullptr;
    std::memset(p, 0, size + sizeof(USHORT));
    std::memcpy(p, &size, sizeof size);
    std::memcpy(p + 2, name.data(), name.size());
    DWORD flags = record.flags;
    // Copied as bytes, because the name's length can put the flags at an odd offset.
    std::memcpy(p + 2 + nameLength, &flags, sizeof flags);
    std::memcpy(p + 2 + nameLength + 4, driver.data(), driver.size());
    return reinterpret_cast<LPITEMIDLIST>(p);
}

std::optional<std::string> groupItemName(PCUIDLIST_RELATIVE pidl) {
    if (!pidl) return std::nullopt;
    auto* p = reinterpret_cast<const BYTE*>(pidl);
    USHORT size = 0;
    std::memcpy(&size, p, sizeof size);
    if (size <= 2) return std::nullopt;
    // The search stops at the item's end, so the string built below does too.
    const void* end = std::memchr(p + 2, 0, size - 2u);
    if (!end) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(p + 2));
}

}  // namespace grouper
