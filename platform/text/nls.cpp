// Code pages and conversions at the Win32 surface: 932 is the system (ANSI and OEM) code page,
// UTF-8 the only other one built.
#include <windows.h>
#include <base/barrier.h>

#include <cstring>
#include <string>

#include <inkw/codepage.h>

#include "cp932_detail.h"

namespace {

constexpr UINT kSystemCodePage = 932;
constexpr LCID kJapanese = 0x0411;

enum class CodePage { Cp932, Utf8, Unknown };

CodePage resolve(UINT codePage) {
    switch (codePage) {
        case CP_ACP:
        case CP_OEMCP:
        case CP_THREAD_ACP:
        case kSystemCodePage:
            return CodePage::Cp932;
        case CP_UTF8:
            return CodePage::Utf8;
        default:
            return CodePage::Unknown;
    }
}

int fail(DWORD code) {
    SetLastError(code);
    return 0;
}

}  // namespace

extern "C" UINT WINAPI GetACP(void) { return kSystemCodePage; }
extern "C" UINT WINAPI GetOEMCP(void) { return kSystemCodePage; }
extern "C" LCID WINAPI GetUserDefaultLCID(void) { return kJapanese; }
extern "C" LCID WINAPI GetSystemDefaultLCID(void) { return kJapanese; }
extern "C" LANGID WINAPI GetUserDefaultLangID(void) { return static_cast<LANGID>(kJapanese); }
extern "C" LANGID WINAPI GetSystemDefaultLangID(void) { return static_cast<LANGID>(kJapanese); }

extern "C" BOOL WINAPI IsDBCSLeadByte(BYTE TestChar) try {
    return inkw::cp932::isLeadByte(TestChar);
} catch (...) {
    return inkw::barrier::caughtLastError("IsDBCSLeadByte", BOOL(FALSE));
}

extern "C" BOOL WINAPI IsDBCSLeadByteEx(UINT CodePage, BYTE TestChar) try {
    switch (resolve(CodePage)) {
        case CodePage::Cp932:
            return inkw::cp932::isLeadByte(TestChar);
        case CodePage::Utf8:
            return FALSE;
        default:
            return fail(ERROR_INVALID_PARAMETER);
    }
} catch (...) {
    return inkw::barrier::caughtLastError("IsDBCSLeadByteEx", BOOL(FALSE));
}

extern "C" int WINAPI MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr,
                                          int cbMultiByte, LPWSTR lpWideCharStr, int cchWideChar) {
    return inkw::barrier::lastError("MultiByteToWideChar", int(0), [&]() -> int {
        const ::CodePage cp = resolve(CodePage);
        if (cp == CodePage::Unknown || !lpMultiByteStr || cbMultiByte == 0 || cbMultiByte < -1 ||
            cchWideChar < 0 || (cchWideChar > 0 && !lpWideCharStr))
            return fail(ERROR_INVALID_PARAMETER);
        if (cp == CodePage::Utf8) {
            if (dwFlags & ~static_cast<DWORD>(MB_ERR_INVALID_CHARS)) return fail(ERROR_INVALID_FLAGS);
        } else {
            // Decomposing into combining characters is not built, so MB_COMPOSITE is refused.
            if (dwFlags & ~static_cast<DWORD>(MB_PRECOMPOSED | MB_USEGLYPHCHARS | MB_ERR_INVALID_CHARS))
                return fail(ERROR_INVALID_FLAGS);
        }
        const size_t length =
            cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : static_cast<size_t>(cbMultiByte);
        const std::string_view bytes(lpMultiByteStr, length);
        std::u16string wide;
        const bool clean = cp == CodePage::Utf8 ? inkw::cp932::detail::decodeUtf8(bytes, wide)
                                                : inkw::cp932::detail::decode(bytes, wide);
        if (!clean && (dwFlags & MB_ERR_INVALID_CHARS)) return fail(ERROR_NO_UNICODE_TRANSLATION);
        if (wide.size() > 0x7FFFFFFF) return fail(ERROR_ARITHMETIC_OVERFLOW);
        const int needed = static_cast<int>(wide.size());
        if (cchWideChar == 0) return needed;
        if (needed > cchWideChar) return fail(ERROR_INSUFFICIENT_BUFFER);
        std::memcpy(lpWideCharStr, wide.data(), wide.size() * sizeof(WCHAR));
        return needed;
    });
}

extern "C" int WINAPI WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr,
                                          int cchWideChar, LPSTR lpMultiByteStr, int cbMultiByte,
                                          LPCSTR lpDefaultChar, LPBOOL lpUsedDefaultChar) {
    return inkw::barrier::lastError("WideCharToMultiByte", int(0), [&]() -> int {
        const ::CodePage cp = resolve(CodePage);
        if (cp == CodePage::Unknown || !lpWideCharStr || cchWideChar == 0 || cchWideChar < -1 ||
            cbMultiByte < 0 || (cbMultiByte > 0 && !lpMultiByteStr) ||
            (lpMultiByteStr &&
             static_cast<const void*>(lpMultiByteStr) == static_cast<const void*>(lpWideCharStr)))
            return fail(ERROR_INVALID_PARAMETER);
        size_t length = 0;
        if (cchWideChar == -1) {
            while (lpWideCharStr[length]) ++length;
            ++length;
        } else {
            length = static_cast<size_t>(cchWideChar);
        }
        const std::u16string_view text(lpWideCharStr, length);
        std::string bytes;
        bool clean;
        if (cp == CodePage::Utf8) {
            if (dwFlags & ~static_cast<DWORD>(WC_ERR_INVALID_CHARS)) return fail(ERROR_INVALID_FLAGS);
            if (lpDefaultChar || lpUsedDefaultChar) return fail(ERROR_INVALID_PARAMETER);
            clean = inkw::cp932::detail::encodeUtf8(text, bytes);
            if (!clean && (dwFlags & WC_ERR_INVALID_CHARS)) return fail(ERROR_NO_UNICODE_TRANSLATION);
        } else {
            // WC_COMPOSITECHECK, WC_DISCARDNS, WC_SEPCHARS and WC_DEFAULTCHAR only matter for
            // combining characters, which CP932 cannot hold; each one becomes the default character.
            if (dwFlags & ~static_cast<DWORD>(WC_COMPOSITECHECK | WC_DISCARDNS | WC_SEPCHARS |
                                              WC_DEFAULTCHAR | WC_NO_BEST_FIT_CHARS))
                return fail(ERROR_INVALID_FLAGS);
            std::string_view defaultChar = "?";
            if (lpDefaultChar && lpDefaultChar[0]) {
                const bool pair =
                    inkw::cp932::isLeadByte(static_cast<unsigned char>(lpDefaultChar[0])) && lpDefaultChar[1];
                defaultChar = std::string_view(lpDefaultChar, pair ? 2 : 1);
            } else if (lpDefaultChar) {
                defaultChar = std::string_view(lpDefaultChar, 1);
            }
            const auto bestFit = (dwFlags & WC_NO_BEST_FIT_CHARS) ? inkw::cp932::detail::BestFit::Refused
                                                                  : inkw::cp932::detail::BestFit::Allowed;
            clean = inkw::cp932::detail::encode(text, bytes, defaultChar, bestFit);
        }
        if (bytes.size() > 0x7FFFFFFF) return fail(ERROR_ARITHMETIC_OVERFLOW);
        const int needed = static_cast<int>(bytes.size());
        if (cbMultiByte == 0) {
            if (lpUsedDefaultChar) *lpUsedDefaultChar = !clean;
            return needed;
        }
        if (needed > cbMultiByte) return fail(ERROR_INSUFFICIENT_BUFFER);
        std::memcpy(lpMultiByteStr, bytes.data(), bytes.size());
        if (lpUsedDefaultChar) *lpUsedDefaultChar = !clean;
        return needed;
    });
}
