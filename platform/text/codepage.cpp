// Code page 932 and UTF-8 conversions. glibc's CP932 converter fills two tables once per process
// (every byte pair read, and from those every character written); after that, conversions are
// table lookups that any number of threads share, and no iconv_t is ever used by two threads.
// ASCII, half-width katakana and the bytes glibc leaves out but Windows maps (0x80, 0xA0,
// 0xFD-0xFF) are handled without tables.
#include <inkw/codepage.h>

#include <iconv.h>

#include <algorithm>
#include <array>
#include <memory>
#include <cstdint>

#include <inkw/trace.h>

#include "cp932_detail.h"

namespace inkw::cp932 {
namespace {

// glibc's CP932 agrees with Windows on reading every byte pair: 0x5C is the backslash and 0x7E
// the tilde, 0x8160 is U+FF5E, 0x815F/0x8161/0x817C/0x8191/0x8192/0x81CA are the fullwidth forms,
// and the NEC row 13 and both extension blocks (0xED40-0xEEFC, 0xFA40-0xFC4B) read as on Windows.
// Where it differs, Windows wins:
// - single bytes Windows maps to code points of their own (0x80, 0xA0, 0xFD-0xFF) are done here;
// - writing uses only what reads back, in Windows' order of preference among duplicates, not
//   glibc's own look-alike forms: Windows has no form for U+2014, U+2016, U+203E, U+2212 or
//   U+301C, which glibc would write as 0x815C, 0x8161, 0x7E, 0x817C and 0x8160;
// - Windows' best-fit forms that glibc lacks are done here: Latin-1 letters lose their accents
//   (U+00E9 as "e"), U+3094 becomes katakana 0x8394.
constexpr char16_t kByte80 = 0x0080;
constexpr char16_t kByteA0 = 0xF8F0;
constexpr char16_t kByteFD = 0xF8F1;  // 0xFD, 0xFE, 0xFF follow in order.

inline bool isTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

inline int leadIndex(unsigned char lead) { return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31; }

// Every double-byte character, indexed by lead byte and trail byte; 0 where the pair is unmapped.
using DoubleByteTable = std::array<std::array<char16_t, 256>, 60>;

const DoubleByteTable& doubleByteTable() {
    // Built on first use; the guard of a local static is a plain load afterwards, which matters
    // under every ...A call.
    static const DoubleByteTable* const built = [] {
        auto* table = new DoubleByteTable;
        for (auto& row : *table) row.fill(0);
        iconv_t cd = iconv_open("UTF-16LE", "CP932");
        if (cd == reinterpret_cast<iconv_t>(-1)) {
            // Without glibc's converter modules no double-byte character can be read.
            INKW_TRACE("text", "iconv has no CP932 converter; double-byte text reads as U+30FB");
            return table;
        }
        for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
            if (lead > 0x9F && lead < 0xE0) continue;
            for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
                if (trail == 0x7F) continue;
                char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                unsigned char outBytes[8];
                char* inPtr = in;
                size_t inLeft = 2;
                char* outPtr = reinterpret_cast<char*>(outBytes);
                size_t outLeft = sizeof outBytes;
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) continue;
                if (sizeof outBytes - outLeft != 2) continue;
                (*table)[leadIndex(lead)][trail] = static_cast<char16_t>(outBytes[0] | (outBytes[1] << 8));
            }
        }
        iconv_close(cd);
        return table;
    }();
    return *built;
}

// The code each character is written as (one byte, or lead << 8 | trail), 0 where there is none.
// Where several byte pairs read as the same character, Windows writes the JIS X 0208 form first,
// then the NEC row 13 form, then the IBM extension, and the NEC-selected IBM extension last
// (U+2252 as 0x81E0, U+2160 as 0x8754, U+2170 as 0xFA40, U+7E8A as 0xFA5C).
// Kept in pages of 256 characters, only the pages that hold a written character: about a hundred
// of the 256, so every process that converts text holds some 50 KB instead of 128 KB.
class WriteTable {
public:
    uint16_t at(char16_t c) const {
        const Page* p = pages_[c >> 8].get();
        return p ? (*p)[c & 0xFF] : 0;
    }
    void setIfEmpty(char16_t c, uint16_t code) {
        auto& p = pages_[c >> 8];
        if (!p) {
            p = std::make_unique<Page>();
            p->fill(0);
        }
        if (!(*p)[c & 0xFF]) (*p)[c & 0xFF] = code;
    }

private:
    using Page = std::array<uint16_t, 256>;
    std::array<std::unique_ptr<Page>, 256> pages_;
};

const WriteTable& writeTable() {
    static const WriteTable* const built = [] {
        auto* table = new WriteTable;
        const DoubleByteTable& read = doubleByteTable();
        auto fillRows = [&](unsigned first, unsigned last) {
            for (unsigned lead = first; lead <= last; ++lead) {
                if (lead > 0x9F && lead < 0xE0) continue;
                for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
                    const char16_t c = read[leadIndex(static_cast<unsigned char>(lead))][trail];
                    if (c) table->setIfEmpty(c, static_cast<uint16_t>(lead << 8 | trail));
                }
            }
        };
        fillRows(0x81, 0x86);
        fillRows(0x88, 0xEC);
        fillRows(0xEF, 0xF9);
        fillRows(0x87, 0x87);
        fillRows(0xFA, 0xFC);
        fillRows(0xED, 0xEE);
        return table;
    }();
    return *built;
}

// What Windows writes for U+0080-U+00FF: one byte, a byte pair (lead byte in the high half), or
// nothing (0).
constexpr uint16_t kLatin1[128] = {
    0x0080, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0021, 0x8191, 0x8192, 0x0000, 0x005C, 0x007C,
    0x8198, 0x814E, 0x0063, 0x0061, 0x81E1, 0x81CA, 0x002D, 0x0052, 0x8150, 0x818B, 0x817D, 0x0032, 0x0033,
    0x814C, 0x83CA, 0x81F7, 0x8145, 0x8143, 0x0031, 0x006F, 0x81E2, 0x0000, 0x0000, 0x0000, 0x0000, 0x0041,
    0x0041, 0x0041, 0x0041, 0x0041, 0x0041, 0x0041, 0x0043, 0x0045, 0x0045, 0x0045, 0x0045, 0x0049, 0x0049,
    0x0049, 0x0049, 0x0044, 0x004E, 0x004F, 0x004F, 0x004F, 0x004F, 0x004F, 0x817E, 0x004F, 0x0055, 0x0055,
    0x0055, 0x0055, 0x0059, 0x0054, 0x0073, 0x0061, 0x0061, 0x0061, 0x0061, 0x0061, 0x0061, 0x0061, 0x0063,
    0x0065, 0x0065, 0x0065, 0x0065, 0x0069, 0x0069, 0x0069, 0x0069, 0x0064, 0x006E, 0x006F, 0x006F, 0x006F,
    0x006F, 0x006F, 0x8180, 0x006F, 0x0075, 0x0075, 0x0075, 0x0075, 0x0079, 0x0074, 0x0079,
};

constexpr int kUnmappable = -1;

enum class Form { RoundTrip, BestFit };

// The CP932 code (one byte, or lead << 8 | trail) a character is written as, or kUnmappable; and
// whether the code reads back as the same character.
inline int codeFor(char16_t c, Form& form) {
    form = Form::RoundTrip;
    if (c < 0x80) return c;
    if (c >= 0xFF61 && c <= 0xFF9F) return c - 0xFF61 + 0xA1;
    switch (c) {
        case kByte80:
            return 0x80;
        case kByteA0:
            return 0xA0;
        case kByteFD:
            return 0xFD;
        case kByteFD + 1:
            return 0xFE;
        case kByteFD + 2:
            return 0xFF;
        default:
            break;
    }
    if (const uint16_t code = writeTable().at(c)) return code;
    form = Form::BestFit;
    if (c < 0x100) return kLatin1[c - 0x80] ? kLatin1[c - 0x80] : kUnmappable;
    if (c == 0x3094) return 0x8394;  // "ゔ" as katakana "ヴ"
    return kUnmappable;
}

}  // namespace

namespace detail {

char16_t decodeChar(const char* p, size_t length) {
    char16_t c = 0;
    if (length == 2) {
        const auto lead = static_cast<unsigned char>(p[0]), trail = static_cast<unsigned char>(p[1]);
        if (isLeadByte(lead) && isTrailByte(trail)) c = doubleByteTable()[leadIndex(lead)][trail];
        return c ? c : kUndecodable;
    }
    std::u16string one;
    decode(std::string_view(p, length), one);
    return one.size() == 1 ? one[0] : kUndecodable;
}

bool decode(std::string_view bytes, std::u16string& out) {
    const DoubleByteTable* table = nullptr;
    bool clean = true;
    const size_t start = out.size();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    // Never more characters than bytes: write in place, then cut to what was written.
    out.resize(start + n);
    char16_t* w = out.data() + start;
    for (size_t i = 0; i < n;) {
        unsigned char b = p[i];
        if (b < 0x80) {
            *w++ = b;
            ++i;
        } else if (b >= 0xA1 && b <= 0xDF) {
            *w++ = static_cast<char16_t>(0xFF61 + (b - 0xA1));
            ++i;
        } else if (b == 0x80) {
            *w++ = kByte80;
            ++i;
        } else if (b == 0xA0) {
            // 0xA0 and 0xFD-0xFF read as private-use characters, but they are no characters of
            // CP932: MB_ERR_INVALID_CHARS refuses them (0x80 it accepts).
            clean = false;
            *w++ = kByteA0;
            ++i;
        } else if (b >= 0xFD) {
            clean = false;
            *w++ = static_cast<char16_t>(kByteFD + (b - 0xFD));
            ++i;
        } else if (i + 1 < n && p[i + 1] != 0) {
            // A lead byte takes the next byte with it whatever that byte is; a pair that is not a
            // character reads as one undecodable character, as on Windows.
            char16_t c = 0;
            if (isTrailByte(p[i + 1])) {
                if (!table) table = &doubleByteTable();
                c = (*table)[leadIndex(b)][p[i + 1]];
            }
            if (c == 0) {
                clean = false;
                c = kUndecodable;
            }
            *w++ = c;
            i += 2;
        } else {
            // A lead byte at the end or before the terminator stands alone.
            clean = false;
            *w++ = kUndecodable;
            ++i;
        }
    }
    out.resize(static_cast<size_t>(w - out.data()));
    return clean;
}

bool encode(std::u16string_view text, std::string& out, std::string_view defaultChar, BestFit bestFit) {
    bool clean = true;
    const size_t start = out.size();
    // At most two bytes a character, or the default character: write in place, then cut.
    out.resize(start + text.size() * std::max<size_t>(2, defaultChar.size()));
    char* w = out.data() + start;
    for (const char16_t c : text) {
        if (c < 0x80) {
            *w++ = static_cast<char>(c);
            continue;
        }
        Form form;
        const int code = codeFor(c, form);
        if (code == kUnmappable || (form == Form::BestFit && bestFit == BestFit::Refused)) {
            clean = false;
            w = std::copy(defaultChar.begin(), defaultChar.end(), w);
        } else if (code > 0xFF) {
            *w++ = static_cast<char>(code >> 8);
            *w++ = static_cast<char>(code & 0xFF);
        } else {
            *w++ = static_cast<char>(code);
        }
    }
    out.resize(static_cast<size_t>(w - out.data()));
    return clean;
}

bool decodeUtf8(std::string_view bytes, std::u16string& out) {
    bool clean = true;
    out.reserve(out.size() + bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    for (size_t i = 0; i < n;) {
        unsigned char b = p[i];
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        size_t len = 0;
        char32_t cp = 0;
        unsigned char lo = 0x80, hi = 0xBF;  // The range of the second byte.
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            cp = b & 0x0F;
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;  // No surrogates.
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            cp = b & 0x07;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        }
        // The longest valid beginning of a sequence is replaced as one unit.
        size_t k = 1;
        for (; len != 0 && k < len && i + k < n; ++k) {
            unsigned char c = p[i + k];
            if (k == 1 ? (c < lo || c > hi) : (c & 0xC0) != 0x80) break;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (len == 0 || k < len) {
            clean = false;
            out.push_back(u'\uFFFD');
            i += k;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return clean;
}

bool encodeUtf8(std::u16string_view text, std::string& out) {
    bool clean = true;
    out.reserve(out.size() + text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
            continue;
        }
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            clean = false;
            cp = 0xFFFD;
        }
        if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return clean;
}

}  // namespace detail

bool isLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

namespace {

std::string folded(std::string_view text, char from, char to) {
    std::string out(text);
    for (size_t i = 0; i < out.size(); ++i) {
        char c = out[i];
        if (isLeadByte(static_cast<unsigned char>(c)) && i + 1 < out.size()) {
            ++i;
            continue;
        }
        if (c >= from && c <= char(from + 25)) out[i] = char(c - from + to);
    }
    return out;
}

}  // namespace

std::string foldUpper(std::string_view text) { return folded(text, 'a', 'A'); }
std::string foldLower(std::string_view text) { return folded(text, 'A', 'a'); }
bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && foldUpper(a) == foldUpper(b);
}

std::string fromUtf16(std::u16string_view text) {
    std::string out;
    detail::encode(text, out);
    return out;
}

std::u16string toUtf16(std::string_view bytes) {
    std::u16string out;
    detail::decode(bytes, out);
    return out;
}

std::string toUtf8(std::string_view bytes) {
    std::u16string wide;
    detail::decode(bytes, wide);
    std::string out;
    detail::encodeUtf8(wide, out);
    return out;
}

std::string fromUtf8(std::string_view utf8) {
    std::u16string wide;
    detail::decodeUtf8(utf8, wide);
    std::string out;
    detail::encode(wide, out);
    return out;
}

}  // namespace inkw::cp932
