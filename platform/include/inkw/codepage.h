// Code page 932 (Shift-JIS), the system code page, inside the platform layer. Conversions go
// through glibc iconv; lead-byte tests follow the code page's own table.
#pragma once
#pragma GCC visibility push(default)
#include <string>
#include <string_view>

namespace inkw::cp932 {

// True for a byte that starts a double-byte character (0x81-0x9F, 0xE0-0xFC).
bool isLeadByte(unsigned char byte);
// Names compared without regard to case (classes, keys, files, printers, messages): the ASCII
// letters of single-byte characters fold; a double-byte character stays as it is, since its trail
// byte may look like a letter.
std::string foldUpper(std::string_view text);
std::string foldLower(std::string_view text);
bool equalsNoCase(std::string_view a, std::string_view b);
// UTF-16 to CP932 bytes, as Windows writes them (best-fit forms included); a character without a
// CP932 form becomes '?' (each half of a surrogate pair counts as one character).
std::string fromUtf16(std::u16string_view text);
// CP932 bytes to UTF-16; an invalid sequence becomes U+30FB ("・"): a lead byte takes the next
// byte (unless it is NUL) with it, so an unmapped pair gives one U+30FB and a lone lead byte one.
std::u16string toUtf16(std::string_view bytes);
// CP932 bytes to UTF-8 and back, for messages, dumps, files and tests.
std::string toUtf8(std::string_view bytes);
std::string fromUtf8(std::string_view utf8);

}  // namespace inkw::cp932
#pragma GCC visibility pop
