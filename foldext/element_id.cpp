// The element item identifier: built zero-filled, so the pad byte and the terminator are zero.
#include "element_id.h"

#include <cstring>

namespace foldext {

LPITEMIDLIST makeElementId(REFCLSID clsid, USHORT id, const std::string& name) {
    size_t len = name.size() > kElementNameMax ? kElementNameMax : name.size();
    USHORT cb = static_cast<USHORT>(kElementFixedBytes + len);
    IMalloc* malloc = nullptr;
    if (FAILED(SHGetMalloc(&malloc))) return nullptr;
    auto* p = static_cast<BYTE*>(malloc->Alloc(cb + sizeof(USHORT)));
    malloc->Release();
    if (!p) return nullptr;
    std::memset(p, 0, cb + sizeof(USHORT));
    std::memcpy(p, &cb, 2);
    std::memcpy(p + 2, &kElementType, 2);
    std::memcpy(p + 4, &clsid, sizeof(CLSID));
    std::memcpy(p + 20, &id, 2);
    std::memcpy(p + kElementNameOffset, name.data(), len);
    return reinterpret_cast<LPITEMIDLIST>(p);
}

bool readType(LPCITEMIDLIST pidl, USHORT& type) {
    if (!pidl) return false;
    auto* p = reinterpret_cast<const BYTE*>(pidl);
    USHORT cb;
    std::memcpy(&cb, p, 2);
    if (cb < 4) return false;
    std::memcpy(&type, p + 2, 2);
    return true;
}

bool readElement(LPCITEMIDLIST pidl, CLSID& clsid, USHORT& id) {
    if (!pidl) return false;
    auto* p = reinterpret_cast<const BYTE*>(pidl);
    USHORT cb;
    std::memcpy(&cb, p, 2);
    if (cb < kElementFixedBytes) return false;
    std::memcpy(&clsid, p + 4, sizeof(CLSID));
    std::memcpy(&id, p + 20, 2);
    return true;
}

bool hasElementName(LPCITEMIDLIST pidl) {
    if (!pidl) return false;
    auto* p = reinterpret_cast<const BYTE*>(pidl);
    USHORT cb;
    std::memcpy(&cb, p, 2);
    if (cb < kElementFixedBytes) return false;
    return std::memchr(p + kElementNameOffset, 0, cb - kElementNameOffset) != nullptr;
}

}  // namespace foldext
