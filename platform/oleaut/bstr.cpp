// Automation strings: a 4-byte byte length in front of the characters and a zero character after
// them, so a BSTR reads as a plain wide string and still knows its length (zeros included).
#include <objbase.h>
#include <oleauto.h>

#include <base/barrier.h>

#include <cstring>

namespace {

constexpr UINT kMaxBytes = 0x7FFFFFF0u;

BSTR allocateBytes(const void* data, UINT bytes) {
    if (bytes > kMaxBytes) return nullptr;
    // Length prefix, the bytes, and a wide zero (one more byte when the length is odd, so the
    // terminator stays a whole character).
    auto* block = static_cast<unsigned char*>(CoTaskMemAlloc(sizeof(DWORD) + bytes + sizeof(OLECHAR) + 1));
    if (!block) return nullptr;
    DWORD length = bytes;
    std::memcpy(block, &length, sizeof length);
    unsigned char* text = block + sizeof(DWORD);
    if (data) {
        std::memcpy(text, data, bytes);
    } else {
        std::memset(text, 0, bytes);
    }
    std::memset(text + bytes, 0, sizeof(OLECHAR) + 1);
    return reinterpret_cast<BSTR>(text);
}

UINT wideLength(const OLECHAR* s) {
    UINT n = 0;
    while (s[n]) ++n;
    return n;
}

}  // namespace

extern "C" {

BSTR WINAPI SysAllocString(const OLECHAR* psz) try {
    if (!psz) return nullptr;
    return SysAllocStringLen(psz, wideLength(psz));
} catch (...) {
    return inkw::barrier::caughtLastError("SysAllocString", BSTR(nullptr));
}

BSTR WINAPI SysAllocStringLen(const OLECHAR* strIn, UINT ui) try {
    if (ui > kMaxBytes / sizeof(OLECHAR)) return nullptr;
    return allocateBytes(strIn, ui * sizeof(OLECHAR));
} catch (...) {
    return inkw::barrier::caughtLastError("SysAllocStringLen", BSTR(nullptr));
}

BSTR WINAPI SysAllocStringByteLen(LPCSTR psz, UINT len) try { return allocateBytes(psz, len); } catch (...) {
    return inkw::barrier::caughtLastError("SysAllocStringByteLen", BSTR(nullptr));
}

INT WINAPI SysReAllocString(BSTR* pbstr, const OLECHAR* psz) try {
    if (!pbstr) return FALSE;
    BSTR fresh = nullptr;
    if (psz) {
        fresh = SysAllocString(psz);
        if (!fresh) return FALSE;
    }
    SysFreeString(*pbstr);
    *pbstr = fresh;
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("SysReAllocString", INT(FALSE));
}

void WINAPI SysFreeString(BSTR bstrString) try {
    if (!bstrString) return;
    CoTaskMemFree(reinterpret_cast<unsigned char*>(bstrString) - sizeof(DWORD));
} catch (...) {
    inkw::barrier::caughtQuiet("SysFreeString");
}

UINT WINAPI SysStringByteLen(BSTR bstr) try {
    if (!bstr) return 0;
    DWORD length = 0;
    std::memcpy(&length, reinterpret_cast<unsigned char*>(bstr) - sizeof(DWORD), sizeof length);
    return length;
} catch (...) {
    return inkw::barrier::caughtLastError("SysStringByteLen", UINT(0));
}

UINT WINAPI SysStringLen(BSTR pbstr) try { return SysStringByteLen(pbstr) / sizeof(OLECHAR); } catch (...) {
    return inkw::barrier::caughtLastError("SysStringLen", UINT(0));
}

}  // extern "C"
