// Code page 932 and UTF-8 conversions. Double-byte reading uses a table that glibc's CP932
// converter fills once; writing goes through a converter kept per thread (an iconv_t must not be
// shared between threads). ASCII, half-width katakana and the bytes that glibc leaves out but
// Windows maps (0x80, 0xA0, 0xFD-0xFF) never reach iconv.
#include <inkw/codepage.h>

#include <errno.h>
#include <iconv.h>

#include <array>
#include <cstdint>
#include <mutex>

#include "cp932_detail.h"

namespace inkw::cp932 {
namespace {

// glibc's CP932 agrees with Windows on reading every byte pair: 0x5C is the backslash and 0x7E
// the tilde, 0x8160 is U+FF5E, 0x815F/0x8161/0x817C/0x8191/0x8192/0x81CA are the fullwidth forms,
// and the NEC row 13 and both extension blocks (0xED40-0xEEFC, 0xFA40-0xFC4B) read as on Windows.
// It writes the duplicated characters the way Windows does too (U+2252 to 0x81E0, U+2235 to
// 0x81E6, U+2170 to 0xFA40, U+FFE2 to 0x81CA, U+7E8A to 0xFA5C). Where it differs, Windows wins
// and the difference is handled here:
// - single bytes Windows maps to code points of their own: 0x80, 0xA0, 0xFD-0xFF;
// - characters glibc writes but Windows does not (U+2014, U+2016, U+203E, U+2212, U+301C become
//   the default character on Windows);
// - Windows' best-fit forms that glibc lacks: Latin-1 letters lose their accents (U+00E9 to "e"),
//   U+3094 becomes katakana 0x8394.
constexpr char16_t kByte80 = 0x0080;
constexpr char16_t kByteA0 = 0xF8F0;
constexpr char16_t kByteFD = 0xF8F1;  // 0xFD, 0xFE, 0xFF follow in order.

inline bool isTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

inline int leadIndex(unsigned char lead) { return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31; }

// Every double-byte character, indexed by lead byte and trail byte; 0 where the pair is unmapped.
using DoubleByteTable = std::array<std::array<char16_t, 256>, 60>;

const DoubleByteTable& doubleByteTable() {
    static DoubleByteTable table;
    static std::once_flag once;
    std::call_once(once, [] {
        for (auto& row : table) row.fill(0);
        iconv_t cd = iconv_open("UTF-16LE", "CP932");
        if (cd == reinterpret_cast<iconv_t>(-1)) return;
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
                table[leadIndex(lead)][trail] = static_cast<char16_t>(outBytes[0] | (outBytes[1] << 8));
            }
        }
        iconv_close(cd);
    });
    return table;
}

// The per-thread writer: UTF-16LE in, CP932 out.
class Encoder {
public:
    Encoder() : cd_(iconv_open("CP932", "UTF-16LE")) {}
    ~Encoder() {
        if (ok()) iconv_close(cd_);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts a run of characters that are neither ASCII nor hand-mapped; returns false when
    // one of them had no CP932 form.
    bool run(std::u16string_view text, std::string& out, std::string_view defaultChar) {
        bool clean = true;
        if (!ok()) {
            for (size_t i = 0; i < text.size(); ++i) out.append(defaultChar);
            return text.empty();
        }
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* inPtr = reinterpret_cast<char*>(const_cast<char16_t*>(text.data()));
        size_t inLeft = text.size() * sizeof(char16_t);
        char buffer[1024];
        while (inLeft > 0) {
            char* outPtr = buffer;
            size_t outLeft = sizeof buffer;
            size_t r = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            int err = errno;
            out.append(buffer, static_cast<size_t>(outPtr - buffer));
            if (r != static_cast<size_t>(-1) || err == E2BIG) continue;
            // A character without a CP932 form (surrogates never get here).
            clean = false;
            out.append(defaultChar);
            inPtr += sizeof(char16_t);
            inLeft -= sizeof(char16_t);
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        return clean;
    }

private:
    iconv_t cd_;
};

Encoder& threadEncoder() {
    thread_local Encoder encoder;
    return encoder;
}

// What Windows writes for U+0080-U+00FF: one byte, a byte pair (lead byte in the high half), or
// nothing (0).
constexpr uint16_t kLatin1[128] = {
    0x0080, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
    0x0000, 0x0021, 0x8191, 0x8192, 0x0000, 0x005C, 0x007C, 0x8198,
    0x814E, 0x0063, 0x0061, 0x81E1, 0x81CA, 0x002D, 0x0052, 0x8150,
    0x818B, 0x817D, 0x0032, 0x0033, 0x814C, 0x83CA, 0x81F7, 0x8145,
    0x8143, 0x0031, 0x006F, 0x81E2, 0x0000, 0x0000, 0x0000, 0x0000,
    0x0041, 0x0041, 0x0041, 0x0041, 0x0041, 0x0041, 0x0041, 0x0043,
    0x0045, 0x0045, 0x0045, 0x0045, 0x0049, 0x0049, 0x0049, 0x0049,
    0x0044, 0x004E, 0x004F, 0x004F, 0x004F, 0x004F, 0x004F, 0x817E,
    0x004F, 0x0055, 0x0055, 0x0055, 0x0055, 0x0059, 0x0054, 0x0073,
    0x0061, 0x0061, 0x0061, 0x0061, 0x0061, 0x0061, 0x0061, 0x0063,
    0x0065, 0x0065, 0x0065, 0x0065, 0x0069, 0x0069, 0x0069, 0x0069,
    0x0064, 0x006E, 0x006F, 0x006F, 0x006F, 0x006F, 0x006F, 0x8180,
    0x006F, 0x0075, 0x0075, 0x0075, 0x0075, 0x0079, 0x0074, 0x0079,
};

constexpr int kAskIconv = -1;
constexpr int kUnmappable = -2;

// The CP932 code (one byte, or lead << 8 | trail) a character takes without iconv, kUnmappable, or
// kAskIconv.
inline int handMapped(char16_t c) {
    if (c < 0x80) return c;
    if (c < 0x100) return kLatin1[c - 0x80] ? kLatin1[c - 0x80] : kUnmappable;
    if (c >= 0xFF61 && c <= 0xFF9F) return c - 0xFF61 + 0xA1;
    if (c >= 0xD800 && c <= 0xDFFF) return kUnmappable;  // Each half of a pair on its own.
    switch (c) {
    case kByteA0: return 0xA0;
    case kByteFD: return 0xFD;
    case kByteFD + 1: return 0xFE;
    case kByteFD + 2: return 0xFF;
    case 0x3094: return 0x8394;
    case 0x2014: case 0x2016: case 0x203E: case 0x2212: case 0x301C: return kUnmappable;
    default: return kAskIconv;
    }
}

// The character one CP932 code reads back as.
char16_t readBack(int code) {
    if (code < 0x100) {
        std::u16string one;
        char byte = static_cast<char>(code);
        detail::decode(std::string_view(&byte, 1), one);
        return one[0];
    }
    return doubleByteTable()[leadIndex(static_cast<unsigned char>(code >> 8))][code & 0xFF];
}

}  // namespace

namespace detail {

bool decode(std::string_view bytes, std::u16string& out) {
    const DoubleByteTable* table = nullptr;
    bool clean = true;
    out.reserve(out.size() + bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    for (size_t i = 0; i < n;) {
        unsigned char b = p[i];
        if (b < 0x80) {
            out.push_back(b);
            ++i;
        } else if (b >= 0xA1 && b <= 0xDF) {
            out.push_back(static_cast<char16_t>(0xFF61 + (b - 0xA1)));
            ++i;
        } else if (b == 0x80) {
            out.push_back(kByte80);
            ++i;
        } else if (b == 0xA0) {
            out.push_back(kByteA0);
            ++i;
        } else if (b >= 0xFD) {
            out.push_back(static_cast<char16_t>(kByteFD + (b - 0xFD)));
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
            out.push_back(c);
            i += 2;
        } else {
            // A lead byte at the end or before the terminator stands alone.
            clean = false;
            out.push_back(kUndecodable);
            ++i;
        }
    }
    return clean;
}

bool encode(std::u16string_view text, std::string& out, std::string_view defaultChar, BestFit bestFit) {
    bool clean = true;
    out.reserve(out.size() + text.size() * 2);
    auto put = [&out](int code) {
        if (code > 0xFF) out.push_back(static_cast<char>(code >> 8));
        out.push_back(static_cast<char>(code & 0xFF));
    };
    size_t runStart = std::u16string_view::npos;
    for (size_t i = 0; i <= text.size(); ++i) {
        int code = i < text.size() ? handMapped(text[i]) : 0;
        if (i < text.size() && code == kAskIconv && bestFit == BestFit::Allowed) {
            if (runStart == std::u16string_view::npos) runStart = i;
            continue;
        }
        if (runStart != std::u16string_view::npos) {
            clean &= threadEncoder().run(text.substr(runStart, i - runStart), out, defaultChar);
            runStart = std::u16string_view::npos;
        }
        if (i == text.size()) break;
        if (code == kAskIconv) {
            // Without best fit, only what reads back as the same character counts.
            std::string one;
            threadEncoder().run(text.substr(i, 1), one, {});
            code = one.size() == 1 ? static_cast<unsigned char>(one[0])
                 : one.size() == 2 ? (static_cast<unsigned char>(one[0]) << 8 | static_cast<unsigned char>(one[1]))
                                   : kUnmappable;
        }
        if (code >= 0 && bestFit == BestFit::Refused && readBack(code) != text[i]) code = kUnmappable;
        if (code == kUnmappable) {
            clean = false;
            out.append(defaultChar);
        } else {
            put(code);
        }
    }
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
        if (b >= 0xC2 && b <= 0xDF) { len = 2; cp = b & 0x1F; }
        else if (b >= 0xE0 && b <= 0xEF) {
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
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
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

bool isLeadByte(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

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
