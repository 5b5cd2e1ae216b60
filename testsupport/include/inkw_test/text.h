// CP932 text in test messages: turns the bytes the ...A functions hand out into UTF-8, so that a
// failure shows "ソ表" instead of escapes, and turns UTF-8 spellings into the CP932 bytes to expect.
#pragma once
#include <string>

namespace inkw_test {

// CP932 bytes as UTF-8.
std::string u8(const std::string& cp932);
// UTF-8 text as CP932 bytes.
std::string cp932(const std::string& utf8);

}  // namespace inkw_test
