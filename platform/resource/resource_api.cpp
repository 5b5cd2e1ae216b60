// The Win32 resource functions: FindResourceA/ExA, LoadResource, LockResource, SizeofResource,
// FreeResource, LoadStringA and LoadStringW, over the module table's compiled resources.
#include <windows.h>

#include <inkw/codepage.h>
#include <resource/resources.h>

#include <cstring>

#include "module_records.h"
#include <base/barrier.h>

namespace {

using inkw::res::Entry;
using inkw::res::Id;

// An HRSRC is the address of the entry in its module's table; it is checked against the table
// before use, so a stale or foreign handle fails instead of being read.
const Entry* entryOf(HMODULE module, HRSRC handle) {
    if (!handle) return nullptr;
    auto record = inkw::modules::detail::record(module);
    if (!record || record->entries.empty()) return nullptr;
    const Entry* first = record->entries.data();
    const Entry* e = reinterpret_cast<const Entry*>(handle);
    std::less<const Entry*> before;
    if (before(e, first) || !before(e, first + record->entries.size())) return nullptr;
    if ((reinterpret_cast<const char*>(e) - reinterpret_cast<const char*>(first)) % sizeof(Entry) != 0)
        return nullptr;
    return e;
}

HRSRC findResource(HMODULE module, LPCSTR type, LPCSTR name, std::optional<WORD> language) {
    auto typeId = inkw::res::idFromA(type);
    if (!typeId) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    auto nameId = inkw::res::idFromA(name);
    if (!nameId) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    auto entry = inkw::res::find(module, *typeId, *nameId, language);
    if (!entry) {
        SetLastError(entry.error());
        return nullptr;
    }
    return reinterpret_cast<HRSRC>(const_cast<Entry*>(*entry));
}

}  // namespace

extern "C" HRSRC WINAPI FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType) {
    return inkw::barrier::lastError("FindResourceA", HRSRC(nullptr), [&]() -> HRSRC {
        return findResource(hModule, lpType, lpName, std::nullopt);
    });
}

extern "C" HRSRC WINAPI FindResourceExA(HMODULE hModule, LPCSTR lpType, LPCSTR lpName, WORD wLanguage) {
    return inkw::barrier::lastError("FindResourceExA", HRSRC(nullptr), [&]() -> HRSRC {
        return findResource(hModule, lpType, lpName, wLanguage);
    });
}

extern "C" HGLOBAL WINAPI LoadResource(HMODULE hModule, HRSRC hResInfo) {
    return inkw::barrier::lastError("LoadResource", HGLOBAL(nullptr), [&]() -> HGLOBAL {
        const Entry* e = entryOf(hModule, hResInfo);
        if (!e) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        // The data lives in the module's image, so the "global" is simply its address.
        return const_cast<BYTE*>(e->data.data());
    });
}

extern "C" LPVOID WINAPI LockResource(HGLOBAL hResData) try { return hResData; } catch (...) {
    return inkw::barrier::caughtLastError("LockResource", LPVOID(nullptr));
}

extern "C" DWORD WINAPI SizeofResource(HMODULE hModule, HRSRC hResInfo) try {
    const Entry* e = entryOf(hModule, hResInfo);
    if (!e) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return static_cast<DWORD>(e->data.size());
} catch (...) {
    return inkw::barrier::caughtLastError("SizeofResource", DWORD(0));
}

// Resources are never copied out of the module, so there is nothing to free.
extern "C" BOOL WINAPI FreeResource(HGLOBAL) { return FALSE; }

extern "C" int WINAPI LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax) {
    return inkw::barrier::lastError("LoadStringW", int(0), [&]() -> int {
        if (!lpBuffer) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        auto text = inkw::res::loadString(hInstance, uID);
        if (cchBufferMax == 0) {
            // A zero size asks for a read-only pointer into the resource itself, which is not
            // terminated: the count says where the string ends.
            auto data = inkw::res::load(hInstance, Id::of(inkw::res::kString),
                                        Id::of(static_cast<WORD>((uID >> 4) + 1)));
            if (!text || !data || uID > 0xFFFF) {
                SetLastError(text ? data.error() : text.error());
                return 0;
            }
            // Walk to the string inside the block; loadString has already checked the block.
            const BYTE* p = data->data();
            for (UINT i = 0; i < (uID & 15); ++i) p += 2 + 2 * static_cast<size_t>(p[0] | (p[1] << 8));
            *reinterpret_cast<const WCHAR**>(lpBuffer) = reinterpret_cast<const WCHAR*>(p + 2);
            return static_cast<int>(text->size());
        }
        if (!text) {
            SetLastError(text.error());
            if (cchBufferMax > 0) lpBuffer[0] = 0;
            return 0;
        }
        if (cchBufferMax < 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        size_t n = std::min(text->size(), static_cast<size_t>(cchBufferMax - 1));
        std::memcpy(lpBuffer, text->data(), n * sizeof(WCHAR));
        lpBuffer[n] = 0;
        return static_cast<int>(n);
    });
}

extern "C" int WINAPI LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax) {
    return inkw::barrier::lastError("LoadStringA", int(0), [&]() -> int {
        // A zero size has no pointer form in the A function: the system answers -1 and leaves the
        // buffer alone.
        if (cchBufferMax == 0) return -1;
        if (!lpBuffer || cchBufferMax < 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        auto text = inkw::res::loadString(hInstance, uID);
        if (!text) {
            SetLastError(text.error());
            lpBuffer[0] = 0;
            return 0;
        }
        std::string bytes = inkw::cp932::fromUtf16(*text);
        // The buffer counts bytes with the terminator; a double-byte character that does not fit
        // whole is left out rather than split.
        size_t room = static_cast<size_t>(cchBufferMax - 1);
        size_t n = 0;
        while (n < bytes.size()) {
            size_t width =
                inkw::cp932::isLeadByte(static_cast<unsigned char>(bytes[n])) && n + 1 < bytes.size() ? 2 : 1;
            if (n + width > room) break;
            n += width;
        }
        std::memcpy(lpBuffer, bytes.data(), n);
        lpBuffer[n] = 0;
        return static_cast<int>(n);
    });
}
