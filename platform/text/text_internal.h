// Small helpers shared by the CP932 string functions.
#pragma once
#include <cstddef>

#include <inkw/codepage.h>

namespace inkw::text {

// The length in bytes of the character at p: 2 for a lead byte followed by anything but the
// terminator, otherwise 1 (0 at the terminator).
inline size_t charLength(const char* p) {
    if (!*p) return 0;
    return inkw::cp932::isLeadByte(static_cast<unsigned char>(*p)) && p[1] ? 2 : 1;
}

}  // namespace inkw::text
