// The user functions that step through, classify and change the case of CP932 text. Case changes
// reach ASCII letters and the double-byte Latin, Greek and Cyrillic letters and Roman numerals;
// trail bytes, half-width katakana and every other character stay as they are (Windows, which goes
// through UTF-16, would also rewrite duplicate and unmapped codes; that is left out on purpose).
#include <windows.h>
#include <base/barrier.h>

#include <inkw/codepage.h>

#include "text_internal.h"

namespace {

using inkw::text::charLength;

enum class To { Upper, Lower };

unsigned char asciiCase(unsigned char c, To to) {
    if (to == To::Upper && c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
    if (to == To::Lower && c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
    return c;
}

// The CP932 code (lead << 8 | trail) of the other case of a double-byte letter.
unsigned doubleByteCase(unsigned code, To to) {
    if (to == To::Upper) {
        if (code >= 0x8281 && code <= 0x829A) return code - 0x21;  // Full-width Latin.
        if (code >= 0x83BF && code <= 0x83D6) return code - 0x20;  // Greek.
        if (code >= 0x8470 && code <= 0x847E) return code - 0x30;  // Cyrillic, before the gap at 0x847F.
        if (code >= 0x8480 && code <= 0x8491) return code - 0x31;
        // Small Roman numerals, in the IBM extension and in the NEC-selected copy of it.
        if (code >= 0xFA40 && code <= 0xFA49) return code - 0xFA40 + 0x8754;
        if (code >= 0xEEEF && code <= 0xEEF8) return code - 0xEEEF + 0x8754;
    } else {
        if (code >= 0x8260 && code <= 0x8279) return code + 0x21;
        if (code >= 0x839F && code <= 0x83B6) return code + 0x20;
        if (code >= 0x8440 && code <= 0x844E) return code + 0x30;
        if (code >= 0x844F && code <= 0x8460) return code + 0x31;
        // Capital Roman numerals, in the NEC row 13 and in the IBM extension.
        if (code >= 0x8754 && code <= 0x875D) return code - 0x8754 + 0xFA40;
        if (code >= 0xFA4A && code <= 0xFA53) return code - 0xFA4A + 0xFA40;
    }
    return code;
}

// Changes the case of the whole characters in the first `length` bytes; a lead byte whose trail
// lies beyond them is left alone.
void changeCase(char* s, size_t length, To to) {
    for (size_t i = 0; i < length;) {
        auto b = static_cast<unsigned char>(s[i]);
        if (inkw::cp932::isLeadByte(b)) {
            if (i + 1 >= length) return;
            unsigned code = doubleByteCase(b << 8 | static_cast<unsigned char>(s[i + 1]), to);
            s[i] = static_cast<char>(code >> 8);
            s[i + 1] = static_cast<char>(code & 0xFF);
            i += 2;
        } else {
            s[i] = static_cast<char>(asciiCase(b, to));
            ++i;
        }
    }
}

LPSTR changeCaseOf(LPSTR lpsz, To to) {
    // A pointer whose high word is zero carries one character in its low word.
    const auto value = reinterpret_cast<ULONG_PTR>(lpsz);
    if (HIWORD(value) == 0)
        return reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(asciiCase(LOBYTE(value), to)));
    size_t length = 0;
    while (lpsz[length]) ++length;
    changeCase(lpsz, length, to);
    return lpsz;
}

}  // namespace

extern "C" LPSTR WINAPI CharNextA(LPCSTR lpsz) try {
    if (!lpsz) return nullptr;
    return const_cast<LPSTR>(lpsz + charLength(lpsz));
} catch (...) {
    return inkw::barrier::caughtLastError("CharNextA", LPSTR(nullptr));
}

extern "C" LPSTR WINAPI CharPrevA(LPCSTR lpszStart, LPCSTR lpszCurrent) try {
    if (!lpszStart || !lpszCurrent || lpszCurrent <= lpszStart) return const_cast<LPSTR>(lpszStart);
    // Trail bytes look like lead bytes and like ASCII ("ソ" is 0x83 0x5C), so only a walk from the
    // start knows where characters begin.
    const char* p = lpszStart;
    for (;;) {
        size_t len = charLength(p);
        const char* next = p + (len ? len : 1);
        if (next >= lpszCurrent) return const_cast<LPSTR>(p);
        p = next;
    }
} catch (...) {
    return inkw::barrier::caughtLastError("CharPrevA", LPSTR(nullptr));
}

extern "C" LPSTR WINAPI CharUpperA(LPSTR lpsz) {
    return inkw::barrier::lastError("CharUpperA", LPSTR(nullptr),
                                    [&]() -> LPSTR { return changeCaseOf(lpsz, To::Upper); });
}
extern "C" LPSTR WINAPI CharLowerA(LPSTR lpsz) {
    return inkw::barrier::lastError("CharLowerA", LPSTR(nullptr),
                                    [&]() -> LPSTR { return changeCaseOf(lpsz, To::Lower); });
}

extern "C" DWORD WINAPI CharUpperBuffA(LPSTR lpsz, DWORD cchLength) try {
    if (!lpsz) return 0;
    changeCase(lpsz, cchLength, To::Upper);
    return cchLength;
} catch (...) {
    return inkw::barrier::caughtLastError("CharUpperBuffA", DWORD(0));
}

extern "C" DWORD WINAPI CharLowerBuffA(LPSTR lpsz, DWORD cchLength) try {
    if (!lpsz) return 0;
    changeCase(lpsz, cchLength, To::Lower);
    return cchLength;
} catch (...) {
    return inkw::barrier::caughtLastError("CharLowerBuffA", DWORD(0));
}

// Single bytes only: a lead byte is no character on its own. Half-width katakana letters (and the
// prolonged sound mark) count as letters, half-width punctuation (0xA1-0xA5) does not.
extern "C" BOOL WINAPI IsCharAlphaA(CHAR ch) try {
    const auto c = static_cast<unsigned char>(ch);
    return ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || (c >= 0xA6 && c <= 0xDF);
} catch (...) {
    return inkw::barrier::caughtLastError("IsCharAlphaA", BOOL(FALSE));
}

extern "C" BOOL WINAPI IsCharAlphaNumericA(CHAR ch) try {
    return IsCharAlphaA(ch) || (ch >= '0' && ch <= '9');
} catch (...) {
    return inkw::barrier::caughtLastError("IsCharAlphaNumericA", BOOL(FALSE));
}

extern "C" BOOL WINAPI IsCharUpperA(CHAR ch) try { return ch >= 'A' && ch <= 'Z'; } catch (...) {
    return inkw::barrier::caughtLastError("IsCharUpperA", BOOL(FALSE));
}
extern "C" BOOL WINAPI IsCharLowerA(CHAR ch) try { return ch >= 'a' && ch <= 'z'; } catch (...) {
    return inkw::barrier::caughtLastError("IsCharLowerA", BOOL(FALSE));
}
