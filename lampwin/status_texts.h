// The texts of a status: the naming tables of paper sources, kinds, sizes and levels, the memory
// text, and the message frame's advice composed with the names and numbers of the detail items.
// All texts are Shift-JIS strings from the string table.
#pragma once
#include <string>

#include <windows.h>

#include "status_evaluation.h"
#include "status_items.h"

namespace lampwin {

// Where the texts come from: a string number to its text, empty when the number has none.
class StringSource {
public:
    virtual ~StringSource() = default;
    virtual std::string load(UINT id) const = 0;
};

// The system's look decides some words: the newer look (Windows 95 family, or NT above 3) calls
// the printers' place the printer folder.
enum class SystemLook { Classic, Newer };

// Naming tables: the string number of a name, or 0 when the value has no name.
UINT paperSourceString(WORD source);
// Kinds without a name of their own give 1428 ("unknown"); kinds 4 and 2001 give numbers without text.
UINT sourceKindString(WORD kind);
UINT paperSizeString(WORD dmpaper);
// Levels without a name give 1441.
UINT paperLevelString(BYTE level);

// The installed memory as the configuration shows it: "%dMB (標準)" or "%dMB (標準 + %dMB)";
// 0 or -1 kilobytes show "不明".
std::string memoryText(DWORD kilobytes, const StringSource& strings);

// The message frame text of the current status; empty when the frame shows nothing. Status 5
// reads "ErrNSMError" again, 6 reads "ServerOS" and 14 "CurrentFeeder"; the others use the
// records already read.
std::string composeAdvice(const StatusState& state, StatusItems& items, const StringSource& strings,
                          SystemLook look);

// The information pane text of the current status.
std::string composeLongText(const StatusState& state, const StatusItems& items, const StringSource& strings);

// The sound file name of a status; empty when it has none.
std::string statusSound(DWORD status, const StringSource& strings);

// Fills a text of the string table with its arguments, as wsprintfA does (at most 1024 bytes).
// Texts go in as C strings, numbers as LONG (%d) or DWORD (%lu).
template <typename... Args>
std::string formatText(const std::string& format, Args... args) {
    char buffer[1024];
    int n = wsprintfA(buffer, format.c_str(), args...);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

}  // namespace lampwin
