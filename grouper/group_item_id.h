// The item identifier of one surveyed printer, as the group printer folder enumerates it:
//   0 size (name length + driver length + 6)   2 name, terminator   flags (32 bits)
//   driver, terminator   size: 0, the end of the list
#pragma once
#include <windows.h>
#include <shlobj.h>

#include <optional>
#include <string>

#include "survey.h"

namespace grouper {

// A new one-item list from the shell allocator; NULL when out of memory. Texts longer than a
// record holds are cut at 259 bytes.
LPITEMIDLIST makeGroupItemId(const PrinterRecord& record);

// The printer name of an identifier's first item: the text that follows its 16-bit size, read
// only inside the item; nothing when the item holds no terminated name.
std::optional<std::string> groupItemName(PCUIDLIST_RELATIVE pidl);

}  // namespace grouper
