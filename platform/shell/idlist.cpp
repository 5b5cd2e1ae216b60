// Item identifier lists and the STRRET texts folders return. Lists come from folders and views of
// other modules: every walk checks each identifier's size before stepping over it.
#include <windows.h>
#include <base/barrier.h>
#include <shlobj.h>

#include <cstring>
#include <string>

namespace {

// Item identifiers longer than this are taken as damage, not data.
constexpr UINT kMaxListBytes = 0x10000 * 8;

const BYTE* bytes(PCUIDLIST_RELATIVE pidl) { return reinterpret_cast<const BYTE*>(pidl); }

USHORT cbOf(const BYTE* p) {
    USHORT cb;
    std::memcpy(&cb, p, sizeof cb);
    return cb;
}

// Bytes of the identifiers without the terminator; false when an identifier is malformed.
bool contentSize(PCUIDLIST_RELATIVE pidl, UINT& size) {
    size = 0;
    if (!pidl) return true;
    const BYTE* p = bytes(pidl);
    for (;;) {
        USHORT cb = cbOf(p);
        if (cb == 0) return true;
        if (cb < sizeof(USHORT) || size + cb > kMaxListBytes) return false;
        size += cb;
        p += cb;
    }
}

LPITEMIDLIST allocList(UINT content) {
    auto* mem = static_cast<BYTE*>(CoTaskMemAlloc(content + sizeof(USHORT)));
    if (!mem) return nullptr;
    std::memset(mem + content, 0, sizeof(USHORT));
    return reinterpret_cast<LPITEMIDLIST>(mem);
}

}  // namespace

extern "C" HRESULT WINAPI SHGetMalloc(LPMALLOC* ppMalloc) {
    return inkw::barrier::hresult("SHGetMalloc",
                                  [&]() -> HRESULT { return CoGetMalloc(MEMCTX_TASK, ppMalloc); });
}

extern "C" UINT WINAPI ILGetSize(PCUIDLIST_RELATIVE pidl) try {
    if (!pidl) return 0;
    UINT size = 0;
    if (!contentSize(pidl, size)) return 0;
    return size + sizeof(USHORT);
} catch (...) {
    return inkw::barrier::caughtLastError("ILGetSize", UINT(0));
}

extern "C" PIDLIST_RELATIVE WINAPI ILGetNext(PCUIDLIST_RELATIVE pidl) try {
    if (!pidl) return nullptr;
    USHORT cb = cbOf(bytes(pidl));
    if (cb == 0) return nullptr;
    return reinterpret_cast<PIDLIST_RELATIVE>(const_cast<BYTE*>(bytes(pidl) + cb));
} catch (...) {
    return inkw::barrier::caughtLastError("ILGetNext", PIDLIST_RELATIVE(nullptr));
}

extern "C" PITEMID_CHILD WINAPI ILFindLastID(PCUIDLIST_RELATIVE pidl) try {
    if (!pidl) return nullptr;
    UINT size = 0;
    if (!contentSize(pidl, size)) return nullptr;
    const BYTE* last = bytes(pidl);
    for (const BYTE* p = last; cbOf(p) != 0; p += cbOf(p)) last = p;
    return reinterpret_cast<PITEMID_CHILD>(const_cast<BYTE*>(last));
} catch (...) {
    return inkw::barrier::caughtLastError("ILFindLastID", PITEMID_CHILD(nullptr));
}

extern "C" PIDLIST_RELATIVE WINAPI ILClone(PCUIDLIST_RELATIVE pidl) {
    return inkw::barrier::lastError("ILClone", PIDLIST_RELATIVE(nullptr), [&]() -> PIDLIST_RELATIVE {
        if (!pidl) return nullptr;
        UINT size = 0;
        if (!contentSize(pidl, size)) return nullptr;
        LPITEMIDLIST copy = allocList(size);
        if (copy) std::memcpy(copy, pidl, size);
        return copy;
    });
}

extern "C" PITEMID_CHILD WINAPI ILCloneFirst(PCUIDLIST_RELATIVE pidl) {
    return inkw::barrier::lastError("ILCloneFirst", PITEMID_CHILD(nullptr), [&]() -> PITEMID_CHILD {
        if (!pidl) return nullptr;
        UINT size = 0;
        if (!contentSize(pidl, size)) return nullptr;
        UINT first = size ? cbOf(bytes(pidl)) : 0;
        LPITEMIDLIST copy = allocList(first);
        if (copy) std::memcpy(copy, pidl, first);
        return copy;
    });
}

extern "C" PIDLIST_ABSOLUTE WINAPI ILCombine(PCIDLIST_ABSOLUTE pidl1, PCUIDLIST_RELATIVE pidl2) {
    return inkw::barrier::lastError("ILCombine", PIDLIST_ABSOLUTE(nullptr), [&]() -> PIDLIST_ABSOLUTE {
        if (!pidl1 && !pidl2) return nullptr;
        UINT a = 0, b = 0;
        if (!contentSize(pidl1, a) || !contentSize(pidl2, b)) return nullptr;
        LPITEMIDLIST combined = allocList(a + b);
        if (!combined) return nullptr;
        if (a) std::memcpy(combined, pidl1, a);
        if (b) std::memcpy(reinterpret_cast<BYTE*>(combined) + a, pidl2, b);
        return combined;
    });
}

extern "C" void WINAPI ILFree(PIDLIST_RELATIVE pidl) try { CoTaskMemFree(pidl); } catch (...) {
    inkw::barrier::caughtQuiet("ILFree");
}

extern "C" BOOL WINAPI ILIsEqual(PCIDLIST_ABSOLUTE pidl1, PCIDLIST_ABSOLUTE pidl2) try {
    if (!pidl1 || !pidl2) return pidl1 == pidl2;
    UINT a = 0, b = 0;
    if (!contentSize(pidl1, a) || !contentSize(pidl2, b)) return FALSE;
    return a == b && std::memcmp(pidl1, pidl2, a) == 0;
} catch (...) {
    return inkw::barrier::caughtLastError("ILIsEqual", BOOL(FALSE));
}

extern "C" BOOL WINAPI ILRemoveLastID(PIDLIST_RELATIVE pidl) try {
    if (!pidl || cbOf(bytes(pidl)) == 0) return FALSE;
    PITEMID_CHILD last = ILFindLastID(pidl);
    if (!last) return FALSE;
    std::memset(last, 0, sizeof(USHORT));
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("ILRemoveLastID", BOOL(FALSE));
}

namespace {

// The text of a STRRET as CP932 bytes; frees a STRRET_WSTR's text as documented.
HRESULT strRetText(STRRET* pstr, PCUITEMID_CHILD pidl, std::string& out) {
    if (!pstr) return E_INVALIDARG;
    switch (pstr->uType) {
        case STRRET_WSTR: {
            LPWSTR wide = pstr->pOleStr;
            if (!wide) return E_INVALIDARG;
            int n = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
            out.assign(n > 0 ? static_cast<size_t>(n) : 1, '\0');
            if (n > 0) WideCharToMultiByte(CP_ACP, 0, wide, -1, out.data(), n, nullptr, nullptr);
            out.resize(std::strlen(out.c_str()));
            CoTaskMemFree(wide);
            pstr->pOleStr = nullptr;
            return S_OK;
        }
        case STRRET_CSTR:
            out.assign(pstr->cStr, strnlen(pstr->cStr, sizeof pstr->cStr));
            return S_OK;
        case STRRET_OFFSET: {
            // The text lies inside the item's own bytes; it must end before the item does.
            if (!pidl) return E_INVALIDARG;
            USHORT cb = cbOf(bytes(pidl));
            if (pstr->uOffset >= cb) return E_INVALIDARG;
            const char* text = reinterpret_cast<const char*>(bytes(pidl) + pstr->uOffset);
            size_t len = strnlen(text, cb - pstr->uOffset);
            if (len == cb - pstr->uOffset) return E_INVALIDARG;
            out.assign(text, len);
            return S_OK;
        }
        default:
            return E_INVALIDARG;
    }
}

}  // namespace

extern "C" HRESULT WINAPI StrRetToBufA(STRRET* pstr, PCUITEMID_CHILD pidl, LPSTR pszBuf, UINT cchBuf) {
    return inkw::barrier::hresult("StrRetToBufA", [&]() -> HRESULT {
        if (!pszBuf || cchBuf == 0) return E_INVALIDARG;
        pszBuf[0] = '\0';
        std::string text;
        HRESULT hr = strRetText(pstr, pidl, text);
        if (FAILED(hr)) return hr;
        lstrcpynA(pszBuf, text.c_str(), static_cast<int>(cchBuf));
        return S_OK;
    });
}

extern "C" HRESULT WINAPI StrRetToStrA(STRRET* pstr, PCUITEMID_CHILD pidl, LPSTR* ppsz) {
    return inkw::barrier::hresult("StrRetToStrA", [&]() -> HRESULT {
        if (!ppsz) return E_INVALIDARG;
        *ppsz = nullptr;
        std::string text;
        HRESULT hr = strRetText(pstr, pidl, text);
        if (FAILED(hr)) return hr;
        auto* copy = static_cast<LPSTR>(CoTaskMemAlloc(text.size() + 1));
        if (!copy) return E_OUTOFMEMORY;
        std::memcpy(copy, text.c_str(), text.size() + 1);
        *ppsz = copy;
        return S_OK;
    });
}
