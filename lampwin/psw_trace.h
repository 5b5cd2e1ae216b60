// The status window's diagnostic lines: "[" + step + "] " + text, with the code that went with
// it (mostly GetLastError), handed to the library's trace channel, which is off unless asked for.
#pragma once
#include <string>

#include <windows.h>

namespace lampwin {

void traceFailure(const char* step, const std::string& text, DWORD code);
// A line already in its final form, as the item table builds them.
void traceLine(const std::string& line, DWORD code);

}  // namespace lampwin
