// The texts of the group window's dialogs built from item records: the configuration lines and
// the end time of a printed document.
#pragma once
#include <string>

#include <windows.h>

#include "hub/group_records.h"

namespace lampbase {

// A string of the module's table; empty when it has none.
std::string loadText(HINSTANCE module, UINT id);

// Two spaces, then the names of the paper sizes in record order joined with ", "; codes without
// a name are skipped, and with no name at all the line is empty.
std::string paperSizeLine(HINSTANCE module, const hub::EntryList<DWORD>& sizes);
// Two spaces, "両面印刷ユニット : " and "あり" when the group has an option, else "なし".
std::string optionLine(HINSTANCE module, bool anyOption);
// Two spaces and the smallest memory in MB, or "不明" for 0 and -1.
std::string memoryLine(HINSTANCE module, DWORD kilobytes);
// The date and time of the user's locale joined by a blank, or "印刷中" when either cannot be
// formatted.
std::string endTimeText(HINSTANCE module, const SYSTEMTIME& end);

}  // namespace lampbase
