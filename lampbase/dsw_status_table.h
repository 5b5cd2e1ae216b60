// The group window's own status table: 50 rows in the layout the model libraries hand out, in
// priority order. The built-in judgement uses its first 49 rows, the fallback for a model
// without a usable library all 50.
#pragma once
#include <windows.h>

#include "hub/status_entry.h"

namespace lampbase {

inline constexpr DWORD kDswStatusCount = 50;
inline constexpr DWORD kDswBuiltInCount = 49;

extern const PSWStatusEntry DSWStatusTable[kDswStatusCount];

// The status numbers the window itself names.
inline constexpr DWORD kStatusNoMembers = 1;
inline constexpr DWORD kStatusReady = 47;

// The row of a status number in a table of count rows: the number is the row index; a number
// beyond the table gives its last row (nullptr for an empty table).
const PSWStatusEntry* statusRow(const PSWStatusEntry* table, DWORD count, DWORD status);

}  // namespace lampbase
