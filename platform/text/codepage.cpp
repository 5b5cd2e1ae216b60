// Code page 932 and UTF-8 conversions. Double-byte reading uses a table that glibc's CP932
// converter fills once; writing goes through a converter kept per thread (an iconv_t must not be
// shared between threads). ASCII, half-width katakana and the bytes that glibc leaves out but
// Windows maps (0x80, 0xA0, 0xFD-0xFF) never reach iconv.
#include <inkw/codepage.h>

#include <errno.h>
#include <iconv.h>

#include <array>
#include <cstring>
#include <mutex>

#include "cp932_detail.h"

namespace inkw::cp932 {
namespace {

// glibc's CP932 agrees with Windows on 0x5C (backslash, not yen), 0x7E (tilde, not overline),
// 0x8160 (U+FF5E fullwidth tilde), 0x815F/0x8161/0x817C/0x8191/0x8192/0x81CA (the fullwidth forms
// Windows uses), the NEC row 13 and both extension blocks (0xED40-0xEEFC and 0xFA40-0xFC4B), and
// writes the duplicated characters the way Windows does (U+2252 to 0x81E0, U+2235 to 0x81E6,
// U+2170 to 0xFA40, U+FFE2 to 0x81CA, U+7E8A to 0xFA5C), best-fit forms included (U+00A5 to
// 0x5C, U+203E to 0x7E). What it leaves out are the single bytes Windows maps to code points of
// their own; those are corrected here by hand.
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
            // EILSEQ (no CP932 form, or a lone low surrogate) or EINVAL (a high surrogate at the
            // end): one default character for the character, a surrogate pair counting as one.
            clean = false;
            out.append(defaultChar);
            char16_t unit;
            std::memcpy(&unit, inPtr, sizeof unit);
            size_t skip = sizeof(char16_t);
            if (unit >= 0xD800 && unit <= 0xDBFF && inLeft >= 2 * sizeof(char16_t)) {
                char16_t next;
                std::memcpy(&next, inPtr + sizeof(char16_t), sizeof next);
                if (next >= 0xDC00 && next <= 0xDFFF) skip = 2 * sizeof(char16_t);
            }
            inPtr += skip;
            inLeft -= skip;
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

// The single byte a code point maps to without iconv, or -1.
inline int singleByteFor(char16_t c) {
    if (c < 0x80) return c;
    if (c >= 0xFF61 && c <= 0xFF9F) return c - 0xFF61 + 0xA1;
    if (c == kByte80) return 0x80;
    if (c == kByteA0) return 0xA0;
    if (c >= kByteFD && c <= kByteFD + 2) return c - kByteFD + 0xFD;
    return -1;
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
        } else if (i + 1 < n && isTrailByte(p[i + 1])) {
            if (!table) table = &doubleByteTable();
            char16_t c = (*table)[leadIndex(b)][p[i + 1]];
            if (c == 0) {
                clean = false;
                c = kUndecodable;
            }
            out.push_back(c);
            i += 2;
        } else {
            // A lead byte at the end, or before a byte that cannot follow it: the lead byte alone is
            // unreadable and the next byte is read on its own.
            clean = false;
            out.push_back(kUndecodable);
            ++i;
        }
    }
    return clean;
}

bool encode(std::u16string_view text, std::string& out, std::string_view defaultChar) {
    bool clean = true;
    out.reserve(out.size() + text.size() * 2);
    size_t runStart = std::u16string_view::npos;
    for (size_t i = 0; i <= text.size(); ++i) {
        int single = i < text.size() ? singleByteFor(text[i]) : 0;
        if (i < text.size() && single < 0) {
            if (runStart == std::u16string_view::npos) runStart = i;
            continue;
        }
        if (runStart != std::u16string_view::npos) {
            clean &= threadEncoder().run(text.substr(runStart, i - runStart), out, defaultChar);
            runStart = std::u16string_view::npos;
        }
        if (i < text.size()) out.push_back(static_cast<char>(single));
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
