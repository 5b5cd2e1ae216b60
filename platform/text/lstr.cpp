// The kernel's lstr... functions on CP932 text, and the word sort that lstrcmpA and lstrcmpiA
// compare with.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include <inkw/codepage.h>

#include "text_internal.h"

namespace {

using inkw::text::charLength;

// The order of the ASCII symbols in the word sort. The apostrophe and the hyphen are not in it:
// the word sort passes over them and lets them decide only between otherwise equal strings
// ("coop" before "co-op").
constexpr std::string_view kSymbolOrder = " !\"#$%&()*,./:;?@[]^_`{|}~\\+<=>";

enum : uint32_t {
    kSymbolBase = 0x100,
    kDigitBase = 0x200,
    kLetterBase = 0x300,
    kOtherBase = 0x10000,  // Everything else, by its UTF-16 value: kana before kanji.
};

// Variants of one letter, from first to last: lower before upper case, narrow before wide, and
// for kana half-width katakana, katakana, hiragana.
enum Variant : uint8_t { kPlain = 0, kWide = 1, kUpper = 2, kKatakana = 1, kHiragana = 2 };

struct Weight {
    uint32_t primary;
    uint8_t variant;
    bool caseVariant;  // The variant is one of case, which lstrcmpiA ignores.
};

struct Ignored {
    uint8_t rank;
    uint32_t position;
};

// Full-width katakana for each half-width form U+FF61-U+FF9F.
constexpr char16_t kHalfWidthKana[] = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30E3,
    0x30E5, 0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB, 0x30AD, 0x30AF,
    0x30B1, 0x30B3, 0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1, 0x30C4, 0x30C6, 0x30C8,
    0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB, 0x30DE, 0x30DF,
    0x30E0, 0x30E1, 0x30E2, 0x30E4, 0x30E6, 0x30E8, 0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF,
    0x30F3, 0x309B, 0x309C,
};

// Returns false for a character the sort passes over (rank set).
bool asciiWeight(unsigned char c, uint8_t variantBase, Weight& w, uint8_t& rank) {
    if (c == '\'' || c == '-' || c < 0x20 || c == 0x7F) {
        rank = c == '\'' ? 0 : c == '-' ? 1 : static_cast<uint8_t>(2 + c);
        return false;
    }
    if (c >= '0' && c <= '9') {
        w = {kDigitBase + (c - '0'), variantBase, false};
    } else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') {
        bool upper = c <= 'Z';
        w = {kLetterBase + static_cast<uint32_t>((c | 0x20) - 'a'),
             static_cast<uint8_t>(variantBase + (upper ? kUpper : kPlain)), true};
    } else {
        w = {kSymbolBase + static_cast<uint32_t>(kSymbolOrder.find(static_cast<char>(c))), variantBase, false};
    }
    return true;
}

void weigh(const char* s, std::vector<Weight>& weights, std::vector<Ignored>& ignored) {
    uint32_t position = 0;
    for (size_t len; (len = charLength(s)) != 0; s += len, ++position) {
        const auto b = static_cast<unsigned char>(*s);
        Weight w{};
        uint8_t rank = 0;
        if (b < 0x80) {
            if (asciiWeight(b, kPlain, w, rank)) weights.push_back(w);
            else ignored.push_back({rank, position});
            continue;
        }
        const std::u16string wide = inkw::cp932::toUtf16(std::string_view(s, len));
        char16_t c = wide.empty() ? 0 : wide[0];
        if (c >= 0xFF01 && c <= 0xFF5E) {
            if (asciiWeight(static_cast<unsigned char>(c - 0xFEE0), kWide, w, rank)) weights.push_back(w);
            else ignored.push_back({rank, position});
            continue;
        }
        if (c == 0x3000) {
            weights.push_back({kSymbolBase, kWide, false});
            continue;
        }
        uint8_t variant = kPlain;
        if (c >= 0xFF61 && c <= 0xFF9F) {
            c = kHalfWidthKana[c - 0xFF61];
        } else if (c >= 0x30A1 && c <= 0x30F6) {
            variant = kKatakana;
        } else if (c >= 0x3041 && c <= 0x3096) {
            variant = kHiragana;
        }
        if (c >= 0x30A1 && c <= 0x30F6) c = static_cast<char16_t>(c - 0x60);  // Kana by their reading.
        weights.push_back({kOtherBase + c, variant, false});
    }
}

enum class Case { Sensitive, Insensitive };

int compare(const char* a, const char* b, Case sensitivity) {
    if (!a || !b) return a ? 1 : b ? -1 : 0;
    if (std::strcmp(a, b) == 0) return 0;
    std::vector<Weight> wa, wb;
    std::vector<Ignored> ia, ib;
    weigh(a, wa, ia);
    weigh(b, wb, ib);
    const size_t n = std::min(wa.size(), wb.size());
    for (size_t i = 0; i < n; ++i)
        if (wa[i].primary != wb[i].primary) return wa[i].primary < wb[i].primary ? -1 : 1;
    if (wa.size() != wb.size()) return wa.size() < wb.size() ? -1 : 1;
    for (size_t i = 0; i < n; ++i) {
        uint8_t va = wa[i].variant, vb = wb[i].variant;
        if (sensitivity == Case::Insensitive) {
            if (wa[i].caseVariant) va &= ~kUpper;
            if (wb[i].caseVariant) vb &= ~kUpper;
        }
        if (va != vb) return va < vb ? -1 : 1;
    }
    const size_t m = std::min(ia.size(), ib.size());
    for (size_t i = 0; i < m; ++i) {
        if (ia[i].rank != ib[i].rank) return ia[i].rank < ib[i].rank ? -1 : 1;
        if (ia[i].position != ib[i].position) return ia[i].position < ib[i].position ? 1 : -1;
    }
    if (ia.size() != ib.size()) return ia.size() < ib.size() ? -1 : 1;
    return 0;
}

}  // namespace

extern "C" int WINAPI lstrlenA(LPCSTR lpString) {
    return lpString ? static_cast<int>(std::strlen(lpString)) : 0;
}

extern "C" LPSTR WINAPI lstrcpyA(LPSTR lpString1, LPCSTR lpString2) {
    if (!lpString1 || !lpString2) return nullptr;
    std::memmove(lpString1, lpString2, std::strlen(lpString2) + 1);
    return lpString1;
}

extern "C" LPSTR WINAPI lstrcpynA(LPSTR lpString1, LPCSTR lpString2, int iMaxLength) {
    if (!lpString1 || !lpString2) return nullptr;
    if (iMaxLength <= 0) return lpString1;
    // At most iMaxLength - 1 bytes and the terminator, and never the first half of a character.
    const size_t limit = static_cast<size_t>(iMaxLength) - 1;
    size_t used = 0;
    for (size_t len; (len = charLength(lpString2 + used)) != 0 && used + len <= limit;) used += len;
    std::memmove(lpString1, lpString2, used);
    lpString1[used] = '\0';
    return lpString1;
}

extern "C" LPSTR WINAPI lstrcatA(LPSTR lpString1, LPCSTR lpString2) {
    if (!lpString1 || !lpString2) return nullptr;
    std::memmove(lpString1 + std::strlen(lpString1), lpString2, std::strlen(lpString2) + 1);
    return lpString1;
}

extern "C" int WINAPI lstrcmpA(LPCSTR lpString1, LPCSTR lpString2) {
    return compare(lpString1, lpString2, Case::Sensitive);
}

extern "C" int WINAPI lstrcmpiA(LPCSTR lpString1, LPCSTR lpString2) {
    return compare(lpString1, lpString2, Case::Insensitive);
}
