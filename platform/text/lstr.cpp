// The kernel's lstr... functions on CP932 text, and the word sort that lstrcmpA and lstrcmpiA
// compare with.
//
// The sort is Windows' word sort for the Japanese locale, as far as the suite's text goes: what
// callers may rely on is that equal strings give 0; that the ASCII order is Windows' (symbols,
// then digits, then letters without regard to case, lower case before upper case to break ties,
// the apostrophe and hyphen passed over until everything else is equal); that lstrcmpiA ignores
// the case of letters only (ASCII and full-width Latin, Greek, Cyrillic, Roman numerals, compared
// whole when they take two bytes); and that Japanese text sorts by reading
// (kana in syllabary order, with small, plain, voiced and semi-voiced forms and the katakana,
// hiragana and half-width forms of one syllable next to each other; kanji by their JIS order,
// which is by reading; Japanese punctuation among the symbols). The results are -1, 0 and 1.
// Not built: Windows' exact places for the rarer symbols (arrows, shapes), and the prolonged
// sound mark after anything but a kana.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include <inkw/codepage.h>

#include <base/barrier.h>

#include "cp932_detail.h"
#include "text_internal.h"

namespace {

using inkw::text::charLength;

// The order of the ASCII symbols in the word sort. The apostrophe and the hyphen are not in it:
// the word sort passes over them and lets them decide only between otherwise equal strings
// ("coop" before "co-op").
// Japanese punctuation takes its place among them ("、" after ",", "。" after ".").
constexpr std::u16string_view kSymbolOrder =
    u" !\"#$%&()*,\u3001.\u3002/:;?@[]^_`{|}~\\\uFFE5\u300C\u300D\u3006+<=>";

// Bands of the first level, in sort order.
enum : uint32_t {
    kAsciiSymbols = 0x10000,
    kGeneralSymbols = 0x11000,  // U+2000-U+2FFF: punctuation, arrows, shapes
    kCjkSymbols = 0x13000,      // U+3000-U+30FF punctuation ("、", "。", "・")
    kDigits = 0x20000,
    kLetters = 0x30000,
    kOther = 0x40000,  // Greek, Cyrillic and kana, by their UTF-16 value (kana by hiragana)
    kKanji = 0x50000,  // by CP932 code, which orders the first level by reading
    kLast = 0x60000,   // the prolonged sound mark on its own, then the repeat mark "々"
};

// Variants of one letter on the third level, from first to last: lower before upper case, narrow
// before wide; half-width katakana, katakana, hiragana, then a half-width kana with a separate
// sound mark.
enum Variant : uint8_t {
    kPlain = 0,
    kWide = 1,
    kUpper = 2,
    kHalfWidthKana = 0,
    kKatakana = 1,
    kHiragana = 2,
    kHalfWidthMarked = 3,
};

struct Weight {
    uint32_t primary;
    uint8_t diacritic;  // Second level: small kana, then plain, voiced, semi-voiced.
    uint8_t variant;
    bool caseVariant;  // The variant is one of case, which lstrcmpiA ignores.
};

struct Ignored {
    uint8_t rank;
    uint32_t position;
};

// Full-width katakana for each half-width form U+FF61-U+FF9F.
constexpr char16_t kHalfWidthKanaTable[] = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30E3, 0x30E5,
    0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3,
    0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1, 0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC,
    0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4,
    0x30E6, 0x30E8, 0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x309B, 0x309C,
};

constexpr uint8_t kSmall = 0, kNormal = 1, kVoiced = 2, kSemiVoiced = 3, kProlonged = 4;

// The vowel ("あいうえお") a hiragana base letter ends in, or 0 ("ん").
char16_t vowelOf(char16_t c) {
    static constexpr char16_t kVowels[] = {0x3042, 0x3044, 0x3046, 0x3048, 0x304A};
    int index = -1;
    if (c >= 0x3042 && c <= 0x304A)
        index = (c - 0x3042) / 2;
    else if (c >= 0x304B && c <= 0x3062)
        index = (c - 0x304B) / 2 % 5;  // か, さ and た rows
    else if (c >= 0x3064 && c <= 0x3069)
        index = 2 + (c - 0x3064) / 2;
    else if (c >= 0x306A && c <= 0x306E)
        index = c - 0x306A;
    else if (c >= 0x306F && c <= 0x307D)
        index = (c - 0x306F) / 3;
    else if (c >= 0x307E && c <= 0x3082)
        index = c - 0x307E;
    else if (c >= 0x3084 && c <= 0x3088)
        index = (c - 0x3084);  // や ゆ よ: 0, 2, 4
    else if (c >= 0x3089 && c <= 0x308D)
        index = c - 0x3089;
    else if (c == 0x308F)
        index = 0;
    else if (c == 0x3090)
        index = 1;
    else if (c == 0x3091)
        index = 3;
    else if (c == 0x3092)
        index = 4;
    return index < 0 ? 0 : kVowels[index];
}

// A hiragana letter's base letter and its second-level weight: "が" is "か" voiced, "ぁ" a small "あ".
void foldKana(char16_t& c, uint8_t& diacritic) {
    diacritic = kNormal;
    auto from = [&](char16_t base, uint8_t d) {
        c = base;
        diacritic = d;
    };
    if (c >= 0x3041 && c <= 0x304A) {
        if ((c - 0x3041) % 2 == 0) from(c + 1, kSmall);
    } else if (c >= 0x304B && c <= 0x3062) {
        if ((c - 0x304B) % 2 == 1) from(c - 1, kVoiced);
    } else if (c == 0x3063) {
        from(0x3064, kSmall);
    } else if (c >= 0x3064 && c <= 0x3069) {
        if ((c - 0x3064) % 2 == 1) from(c - 1, kVoiced);
    } else if (c >= 0x306F && c <= 0x307D) {
        const int r = (c - 0x306F) % 3;
        if (r) from(static_cast<char16_t>(c - r), r == 1 ? kVoiced : kSemiVoiced);
    } else if (c >= 0x3083 && c <= 0x3088) {
        if ((c - 0x3083) % 2 == 0) from(c + 1, kSmall);
    } else if (c == 0x308E) {
        from(0x308F, kSmall);
    } else if (c == 0x3094) {
        from(0x3046, kVoiced);
    } else if (c == 0x3095 || c == 0x3096) {
        from(c == 0x3095 ? 0x304B : 0x3051, kSmall);
    }
}

// Returns false for a character the sort passes over (rank set).
bool asciiWeight(unsigned char c, uint8_t variantBase, Weight& w, uint8_t& rank) {
    if (c == '\'' || c == '-' || c < 0x20 || c == 0x7F) {
        rank = c == '\'' ? 0 : c == '-' ? 1 : static_cast<uint8_t>(4 + c);
        return false;
    }
    if (c >= '0' && c <= '9') {
        w = {kDigits + (c - '0'), kNormal, variantBase, false};
    } else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') {
        bool upper = c <= 'Z';
        w = {kLetters + static_cast<uint32_t>((c | 0x20) - 'a'), kNormal,
             static_cast<uint8_t>(variantBase + (upper ? kUpper : kPlain)), true};
    } else {
        w = {kAsciiSymbols + static_cast<uint32_t>(kSymbolOrder.find(static_cast<char16_t>(c))), kNormal,
             variantBase, false};
    }
    return true;
}

bool isKanji(char16_t c) { return (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF); }

void weigh(const char* s, std::vector<Weight>& weights, std::vector<Ignored>& ignored) {
    uint32_t position = 0;
    for (size_t len; (len = charLength(s)) != 0; s += len, ++position) {
        const auto b = static_cast<unsigned char>(*s);
        Weight w{};
        uint8_t rank = 0;
        if (b < 0x80) {
            if (asciiWeight(b, kPlain, w, rank))
                weights.push_back(w);
            else
                ignored.push_back({rank, position});
            continue;
        }
        char16_t c = inkw::cp932::detail::decodeChar(s, len);
        if (c >= 0xFF01 && c <= 0xFF5E) {
            if (asciiWeight(static_cast<unsigned char>(c - 0xFEE0), kWide, w, rank))
                weights.push_back(w);
            else
                ignored.push_back({rank, position});
            continue;
        }
        if (c == 0x3000) {
            weights.push_back({kAsciiSymbols, kNormal, kWide, false});
            continue;
        }
        uint8_t variant = kPlain;
        const bool halfWidth = c >= 0xFF61 && c <= 0xFF9F;
        if (halfWidth) {
            c = kHalfWidthKanaTable[c - 0xFF61];
            // A separate half-width sound mark voices the kana before it.
            if ((c == 0x309B || c == 0x309C) && !weights.empty() &&
                weights.back().primary >= kOther + 0x3041 && weights.back().primary <= kOther + 0x3096 &&
                weights.back().variant == kHalfWidthKana) {
                weights.back().diacritic = c == 0x309B ? kVoiced : kSemiVoiced;
                weights.back().variant = kHalfWidthMarked;
                continue;
            }
            variant = kHalfWidthKana;
        } else if (c >= 0x30A1 && c <= 0x30F6) {
            variant = kKatakana;
        } else if (c >= 0x3041 && c <= 0x3096) {
            variant = kHiragana;
        }
        if (c >= 0x30A1 && c <= 0x30F6) c = static_cast<char16_t>(c - 0x60);  // Kana by their reading.
        uint8_t diacritic = kNormal;
        uint32_t primary;
        if (c >= 0x3041 && c <= 0x3096) {
            foldKana(c, diacritic);
            primary = kOther + c;
        } else if (c == 0x30FC) {
            // The prolonged sound mark repeats the vowel before it ("カー" sorts as a long "かあ").
            const char16_t vowel = weights.empty() || weights.back().primary < kOther + 0x3041 ||
                                           weights.back().primary > kOther + 0x3096
                                       ? 0
                                       : vowelOf(static_cast<char16_t>(weights.back().primary - kOther));
            primary = vowel ? kOther + vowel : kLast;
            diacritic = kProlonged;
        } else if (c >= 0x2460 && c <= 0x2473) {
            // Circled numbers sort as their number, Roman numerals after the digits.
            primary = kDigits + (c - 0x2460 + 1);
            variant = kWide;
        } else if (c >= 0x2160 && c <= 0x217F) {
            weights.push_back({kDigits + 0x100 + (c & 0x0F), kNormal, c >= 0x2170 ? kPlain : kUpper, true});
            continue;
        } else if (c == 0x309B || c == 0x309C) {
            // A sound mark on its own is passed over like the hyphen.
            ignored.push_back({static_cast<uint8_t>(c == 0x309B ? 2 : 3), position});
            continue;
        } else if (c == 0x3005) {
            primary = kLast + 1;
        } else if (c == 0x3007) {
            primary = kDigits;  // "〇" sorts as a zero
            variant = kWide;
        } else if (kSymbolOrder.find(c) != std::u16string_view::npos) {
            primary = kAsciiSymbols + static_cast<uint32_t>(kSymbolOrder.find(c));
            variant = halfWidth ? kPlain : kWide;
        } else if (c >= 0x3001 && c <= 0x30FF && !(c >= 0x3041 && c <= 0x3096) &&
                   !(c >= 0x30A1 && c <= 0x30FA)) {
            primary = kCjkSymbols + (c - 0x3000);
            variant = halfWidth ? kPlain : kWide;
        } else if (c >= 0x2000 && c <= 0x2FFF) {
            primary = kGeneralSymbols + (c - 0x2000);
        } else if (isKanji(c)) {
            primary =
                kKanji + (len == 2 ? (static_cast<uint32_t>(b) << 8 | static_cast<unsigned char>(s[1])) : 0);
        } else {
            // Greek and Cyrillic capitals sort with their small letters, after them.
            const bool greekCapital = c >= 0x0391 && c <= 0x03A9;
            const bool cyrillicCapital = (c >= 0x0410 && c <= 0x042F) || c == 0x0401;
            if (greekCapital || cyrillicCapital) {
                const char16_t small = c == 0x0401 ? 0x0451 : static_cast<char16_t>(c + 0x20);
                weights.push_back({kOther + small, kNormal, kUpper, true});
                continue;
            }
            const bool greekSmall = c >= 0x03B1 && c <= 0x03C9;
            const bool cyrillicSmall = (c >= 0x0430 && c <= 0x044F) || c == 0x0451;
            weights.push_back({kOther + c, kNormal, kPlain, greekSmall || cyrillicSmall});
            continue;
        }
        weights.push_back({primary, diacritic, variant, false});
    }
}

enum class Case { Sensitive, Insensitive };

int compare(const char* a, const char* b, Case sensitivity) {
    if (!a || !b) return a ? 1 : b ? -1 : 0;
    if (std::strcmp(a, b) == 0) return 0;
    std::vector<Weight> wa, wb;
    std::vector<Ignored> ia, ib;
    wa.reserve(std::strlen(a));
    wb.reserve(std::strlen(b));
    weigh(a, wa, ia);
    weigh(b, wb, ib);
    const size_t n = std::min(wa.size(), wb.size());
    for (size_t i = 0; i < n; ++i)
        if (wa[i].primary != wb[i].primary) return wa[i].primary < wb[i].primary ? -1 : 1;
    if (wa.size() != wb.size()) return wa.size() < wb.size() ? -1 : 1;
    for (size_t i = 0; i < n; ++i)
        if (wa[i].diacritic != wb[i].diacritic) return wa[i].diacritic < wb[i].diacritic ? -1 : 1;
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

// The order of two texts by their bytes alone, for when the weights cannot be had.
int compareBytes(const char* a, const char* b) noexcept {
    if (!a || !b) return a ? 1 : b ? -1 : 0;
    int order = std::strcmp(a, b);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

}  // namespace

extern "C" int WINAPI lstrlenA(LPCSTR lpString) try {
    return lpString ? static_cast<int>(std::strlen(lpString)) : 0;
} catch (...) {
    return inkw::barrier::caughtLastError("lstrlenA", int(0));
}

extern "C" LPSTR WINAPI lstrcpyA(LPSTR lpString1, LPCSTR lpString2) try {
    if (!lpString1 || !lpString2) return nullptr;
    std::memmove(lpString1, lpString2, std::strlen(lpString2) + 1);
    return lpString1;
} catch (...) {
    return inkw::barrier::caughtLastError("lstrcpyA", LPSTR(nullptr));
}

extern "C" LPSTR WINAPI lstrcpynA(LPSTR lpString1, LPCSTR lpString2, int iMaxLength) try {
    if (!lpString1 || !lpString2) return nullptr;
    if (iMaxLength <= 0) return lpString1;
    // At most iMaxLength - 1 bytes and the terminator, and never the first half of a character.
    const size_t limit = static_cast<size_t>(iMaxLength) - 1;
    size_t used = 0;
    for (size_t len; (len = charLength(lpString2 + used)) != 0 && used + len <= limit;) used += len;
    std::memmove(lpString1, lpString2, used);
    lpString1[used] = '\0';
    return lpString1;
} catch (...) {
    return inkw::barrier::caughtLastError("lstrcpynA", LPSTR(nullptr));
}

extern "C" LPSTR WINAPI lstrcatA(LPSTR lpString1, LPCSTR lpString2) try {
    if (!lpString1 || !lpString2) return nullptr;
    std::memmove(lpString1 + std::strlen(lpString1), lpString2, std::strlen(lpString2) + 1);
    return lpString1;
} catch (...) {
    return inkw::barrier::caughtLastError("lstrcatA", LPSTR(nullptr));
}

extern "C" int WINAPI lstrcmpA(LPCSTR lpString1, LPCSTR lpString2) try {
    return compare(lpString1, lpString2, Case::Sensitive);
} catch (...) {
    return inkw::barrier::caughtLastError("lstrcmpA", compareBytes(lpString1, lpString2));
}

extern "C" int WINAPI lstrcmpiA(LPCSTR lpString1, LPCSTR lpString2) try {
    return compare(lpString1, lpString2, Case::Insensitive);
} catch (...) {
    return inkw::barrier::caughtLastError("lstrcmpiA", compareBytes(lpString1, lpString2));
}
