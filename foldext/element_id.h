// The item identifier the root folder gives each top-level element:
//   0 cb (24 + name length)   2 type (1)   4 CLSID   20 ID   22 name, terminator, pad   cb: 0
#pragma once
#include <windows.h>
#include <shlobj.h>

#include <string>

namespace foldext {

constexpr USHORT kElementType = 1;
constexpr UINT kElementNameOffset = 22;
constexpr UINT kElementFixedBytes = 24;
constexpr size_t kElementNameMax = 259;

// A new one-item list from the shell allocator; NULL when out of memory.
LPITEMIDLIST makeElementId(REFCLSID clsid, USHORT id, const std::string& name);

// The fields of an identifier's first item; false when it is too short to hold them.
bool readType(LPCITEMIDLIST pidl, USHORT& type);
bool readElement(LPCITEMIDLIST pidl, CLSID& clsid, USHORT& id);
// True when the first item holds the fixed fields and a name terminated inside it.
bool hasElementName(LPCITEMIDLIST pidl);

}  // namespace foldext
