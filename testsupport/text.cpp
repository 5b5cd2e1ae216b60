// CP932 and UTF-8 for test messages, on the platform's own codec.
#include <inkw_test/text.h>

#include <inkw/codepage.h>

namespace inkw_test {

std::string u8(const std::string& cp932) { return inkw::cp932::toUtf8(cp932); }
std::string cp932(const std::string& utf8) { return inkw::cp932::fromUtf8(utf8); }

}  // namespace inkw_test
