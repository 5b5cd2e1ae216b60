// GUIDs as text: the braced registry form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", and ProgIDs.
#include <objbase.h>
#include <base/barrier.h>
#include <winreg.h>

#include <inkw/codepage.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace {

constexpr int kGuidChars = 38;  // without the terminator

std::u16string formatGuid(REFGUID g) {
    char text[kGuidChars + 1];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2],
                  g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return std::u16string(text, text + kGuidChars);
}

int hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Reads `digits` hex digits at text[pos]; false when any of them is not a hex digit.
bool readHex(const char16_t* text, int pos, int digits, uint32_t& out) {
    uint32_t v = 0;
    for (int i = 0; i < digits; ++i) {
        int d = hexValue(text[pos + i]);
        if (d < 0) return false;
        v = (v << 4) | static_cast<uint32_t>(d);
    }
    out = v;
    return true;
}

std::optional<GUID> parseBracedGuid(LPCOLESTR s) {
    if (!s) return std::nullopt;
    size_t len = 0;
    while (s[len] && len <= kGuidChars) ++len;
    if (len != kGuidChars || s[0] != u'{' || s[37] != u'}' || s[9] != u'-' || s[14] != u'-' ||
        s[19] != u'-' || s[24] != u'-')
        return std::nullopt;
    GUID g{};
    uint32_t v = 0;
    if (!readHex(s, 1, 8, v)) return std::nullopt;
    g.Data1 = v;
    if (!readHex(s, 10, 4, v)) return std::nullopt;
    g.Data2 = static_cast<uint16_t>(v);
    if (!readHex(s, 15, 4, v)) return std::nullopt;
    g.Data3 = static_cast<uint16_t>(v);
    static const int bytePos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (int i = 0; i < 8; ++i) {
        if (!readHex(s, bytePos[i], 2, v)) return std::nullopt;
        g.Data4[i] = static_cast<uint8_t>(v);
    }
    return g;
}

HRESULT allocString(const std::u16string& text, LPOLESTR* out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    auto* mem = static_cast<LPOLESTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(OLECHAR)));
    if (!mem) return E_OUTOFMEMORY;
    std::memcpy(mem, text.c_str(), (text.size() + 1) * sizeof(OLECHAR));
    *out = mem;
    return S_OK;
}

}  // namespace

extern "C" int WINAPI StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax) try {
    if (!lpsz || cchMax < kGuidChars + 1) return 0;
    std::u16string text = formatGuid(rguid);
    std::memcpy(lpsz, text.c_str(), (text.size() + 1) * sizeof(OLECHAR));
    return kGuidChars + 1;
} catch (...) {
    return inkw::barrier::caughtLastError("StringFromGUID2", int(0));
}

extern "C" HRESULT WINAPI StringFromCLSID(REFCLSID rclsid, LPOLESTR* lplpsz) {
    return inkw::barrier::hresult("StringFromCLSID",
                                  [&]() -> HRESULT { return allocString(formatGuid(rclsid), lplpsz); });
}

extern "C" HRESULT WINAPI StringFromIID(REFIID riid, LPOLESTR* lplpsz) {
    return inkw::barrier::hresult("StringFromIID",
                                  [&]() -> HRESULT { return allocString(formatGuid(riid), lplpsz); });
}

extern "C" HRESULT WINAPI IIDFromString(LPCOLESTR lpsz, LPIID lpiid) {
    return inkw::barrier::hresult("IIDFromString", [&]() -> HRESULT {
        if (!lpiid) return E_INVALIDARG;
        if (!lpsz) {
            *lpiid = GUID_NULL;
            return S_OK;
        }
        std::optional<GUID> g = parseBracedGuid(lpsz);
        if (!g) return E_INVALIDARG;
        *lpiid = *g;
        return S_OK;
    });
}

extern "C" HRESULT WINAPI CLSIDFromProgID(LPCOLESTR lpszProgID, LPCLSID lpclsid) {
    return inkw::barrier::hresult("CLSIDFromProgID", [&]() -> HRESULT {
        if (!lpszProgID || !lpclsid) return E_INVALIDARG;
        *lpclsid = GUID_NULL;
        std::u16string progId(lpszProgID);
        std::string key = inkw::cp932::fromUtf16(progId) + "\\CLSID";
        char value[64];
        LONG size = sizeof value;
        if (RegQueryValueA(HKEY_CLASSES_ROOT, key.c_str(), value, &size) != ERROR_SUCCESS)
            return CO_E_CLASSSTRING;
        std::u16string wide = inkw::cp932::toUtf16(std::string(value));
        std::optional<GUID> g = parseBracedGuid(wide.c_str());
        if (!g) return CO_E_CLASSSTRING;
        *lpclsid = *g;
        return S_OK;
    });
}

extern "C" HRESULT WINAPI CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid) {
    return inkw::barrier::hresult("CLSIDFromString", [&]() -> HRESULT {
        if (!pclsid) return E_INVALIDARG;
        if (!lpsz) {
            *pclsid = GUID_NULL;
            return S_OK;
        }
        if (lpsz[0] == u'{') {
            std::optional<GUID> g = parseBracedGuid(lpsz);
            if (!g) {
                *pclsid = GUID_NULL;
                return CO_E_CLASSSTRING;
            }
            *pclsid = *g;
            return S_OK;
        }
        // Not a braced GUID: the documented fallback is a ProgID.
        return CLSIDFromProgID(lpsz, pclsid);
    });
}
