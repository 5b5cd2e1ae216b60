// The conversion engine under every ...A function: CP932 and UTF-8 to UTF-16 and back, with the
// failure details that MultiByteToWideChar and WideCharToMultiByte report.
#pragma once
#include <string>
#include <string_view>

namespace inkw::cp932::detail {

// The character Windows puts in place of a CP932 sequence it cannot read ("・").
inline constexpr char16_t kUndecodable = u'\u30FB';

// The UTF-16 form of one CP932 character of one or two bytes (kUndecodable if it is none).
char16_t decodeChar(const char* p, size_t length);

// Appends the UTF-16 form of CP932 bytes; returns false when some sequence was invalid (and was
// replaced by kUndecodable).
bool decode(std::string_view bytes, std::u16string& out);

// Whether a character may be written as a look-alike (U+00E9 as "e") when it has no CP932 form.
enum class BestFit { Allowed, Refused };

// Appends the CP932 form of UTF-16 text. A character without a CP932 form becomes defaultChar
// (one character: one byte, or a lead and a trail byte); returns false when that happened. Each
// half of a surrogate pair counts as one character, as on Windows.
bool encode(std::u16string_view text, std::string& out, std::string_view defaultChar = "?",
            BestFit bestFit = BestFit::Allowed);

// UTF-8 to UTF-16: an invalid sequence becomes U+FFFD; returns false when one was found.
bool decodeUtf8(std::string_view bytes, std::u16string& out);
// UTF-16 to UTF-8: a lone surrogate becomes U+FFFD; returns false when one was found.
bool encodeUtf8(std::u16string_view text, std::string& out);

}  // namespace inkw::cp932::detail
