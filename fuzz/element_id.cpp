// The folder extension's item identifiers: any bytes as the first item of an identifier list
// (its size field made to match, as the shell guarantees), read by the element readers and the
// shell's own list functions.
#include <windows.h>
#include <shlobj.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_machine.h"
#include "foldext/element_id.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0xFFF0) return 0;
    std::vector<BYTE> list(size + 4, 0);
    USHORT cb = USHORT(size + 2);
    std::memcpy(list.data(), &cb, 2);
    if (size) std::memcpy(list.data() + 2, data, size);
    auto pidl = reinterpret_cast<LPCITEMIDLIST>(list.data());
    USHORT type = 0, id = 0;
    CLSID clsid{};
    bool typed = foldext::readType(pidl, type);
    bool element = foldext::readElement(pidl, clsid, id);
    if (element && !typed) fuzz::broken("an element without a type");
    if (foldext::hasElementName(pidl) && !element) fuzz::broken("a name without the element fields");
    if (ILGetSize(pidl) != UINT(cb) + 2) fuzz::broken("ILGetSize does not count the item and the terminator");
    if (LPITEMIDLIST copy = ILClone(pidl)) {
        if (ILGetSize(copy) != ILGetSize(pidl) || std::memcmp(copy, pidl, ILGetSize(pidl)) != 0)
            fuzz::broken("a clone differs from its source");
        ILFree(copy);
    }
    return 0;
}
