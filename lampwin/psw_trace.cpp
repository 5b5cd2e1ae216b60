// Diagnostic lines go to the "lampwin" trace channel; with the channel off they are discarded.
#include "psw_trace.h"

#include <inkw/trace.h>

namespace lampwin {

void traceLine(const std::string& line, DWORD code) {
    INKW_TRACE("lampwin", "%s (%lu)", line.c_str(), static_cast<unsigned long>(code));
}

void traceFailure(const char* step, const std::string& text, DWORD code) {
    traceLine(std::string("[") + step + "] " + text, code);
}

}  // namespace lampwin
