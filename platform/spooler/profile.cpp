// The profile: the sections of WIN.INI kept in the registry. The sections Windows NT maps into its
// own keys live there ("windows", "devices", "PrinterPorts" for the user, "Ports" for the
// machine); any other section is a key of its own under the platform's WIN.INI key.
#include "profile.h"
#include <base/barrier.h>

#include <inkw/codepage.h>

#include <cstring>
#include <string>
#include <vector>

#include <windows.h>
#include <winreg.h>

#include "reg.h"

namespace inkw::spooler::profile {

namespace {

constexpr const char* kNtVersionKey = "Software\\Microsoft\\Windows NT\\CurrentVersion";
constexpr const char* kOtherSectionsKey = "SOFTWARE\\Inkwarden Platform\\WIN.INI";

struct Mapped {
    const char* section;
    bool user;
    const char* subkey;
};
constexpr Mapped kMapped[] = {
    {"windows", true, "Windows"},
    {"devices", true, "Devices"},
    {"PrinterPorts", true, "PrinterPorts"},
    {"Ports", false, "Ports"},
};

}  // namespace

Place placeOf(const char* section) {
    for (const auto& m : kMapped) {
        if (cp932::equalsNoCase(m.section, section))
            return {m.user ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE,
                    std::string(kNtVersionKey) + "\\" + m.subkey, true};
    }
    return {HKEY_LOCAL_MACHINE, std::string(kOtherSectionsKey) + "\\" + section, false};
}

std::optional<std::string> read(const char* section, const char* key) {
    Place p = placeOf(section);
    auto k = reg::open(p.root, p.path);
    if (!k) return std::nullopt;
    return reg::readString(k->get(), key);
}

bool write(const char* section, const char* key, const char* value) {
    Place p = placeOf(section);
    if (!value) {
        auto k = reg::open(p.root, p.path, KEY_ALL_ACCESS);
        if (!k) return true;
        LONG rc = RegDeleteValueA(k->get(), key);
        return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
    }
    auto k = reg::create(p.root, p.path);
    if (!k) {
        SetLastError(k.error());
        return false;
    }
    auto r = reg::writeString(k->get(), key, value);
    if (!r) SetLastError(r.error());
    return r.ok();
}

namespace {

// A list of texts, each with its terminator, then one more; cut as the profile functions cut it.
DWORD copyList(const std::vector<std::string>& items, LPSTR out, DWORD size) {
    std::string full;
    for (const auto& s : items) {
        full += s;
        full += '\0';
    }
    if (full.size() + 1 <= size) {
        std::memcpy(out, full.data(), full.size());
        out[full.size()] = '\0';
        if (full.empty() && size >= 2) out[1] = '\0';
        return static_cast<DWORD>(full.size());
    }
    if (size < 2) {
        out[0] = '\0';
        return 0;
    }
    std::memcpy(out, full.data(), size - 2);
    out[size - 2] = '\0';
    out[size - 1] = '\0';
    return size - 2;
}

DWORD copyText(const std::string& text, LPSTR out, DWORD size) {
    DWORD n = static_cast<DWORD>(text.size());
    if (n >= size) n = size - 1;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return n;
}

std::vector<std::string> sectionNames() {
    std::vector<std::string> out;
    for (const auto& m : kMapped) {
        Place p = placeOf(m.section);
        if (reg::exists(p.root, p.path)) out.emplace_back(m.section);
    }
    if (auto k = reg::open(HKEY_LOCAL_MACHINE, kOtherSectionsKey)) {
        for (auto& s : reg::subkeys(k->get())) out.push_back(std::move(s));
    }
    return out;
}

}  // namespace

}  // namespace inkw::spooler::profile

using namespace inkw::spooler;

extern "C" DWORD WINAPI GetProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                                          LPSTR lpReturnedString, DWORD nSize) {
    return inkw::barrier::lastError("GetProfileStringA", DWORD(0), [&]() -> DWORD {
        if (!lpReturnedString || nSize == 0) return 0;
        if (!lpAppName) return profile::copyList(profile::sectionNames(), lpReturnedString, nSize);
        profile::Place p = profile::placeOf(lpAppName);
        auto key = reg::open(p.root, p.path);
        if (!lpKeyName) {
            std::vector<std::string> names;
            if (key) names = reg::valueNames(key->get());
            return profile::copyList(names, lpReturnedString, nSize);
        }
        std::optional<std::string> value;
        if (key) value = reg::readString(key->get(), lpKeyName);
        if (value) return profile::copyText(*value, lpReturnedString, nSize);
        // The default loses its trailing blanks.
        std::string fallback = lpDefault ? lpDefault : "";
        while (!fallback.empty() && fallback.back() == ' ') fallback.pop_back();
        return profile::copyText(fallback, lpReturnedString, nSize);
    });
}

extern "C" BOOL WINAPI WriteProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString) {
    return inkw::barrier::lastError("WriteProfileStringA", BOOL(FALSE), [&]() -> BOOL {
        if (!lpAppName) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return FALSE;
        }
        if (!lpKeyName) {
            profile::Place p = profile::placeOf(lpAppName);
            if (!p.mapped) {
                auto r = reg::deleteTree(p.root, p.path);
                if (!r) SetLastError(r.error());
                return r.ok();
            }
            // A mapped section's key belongs to the system: empty it, keep it.
            auto key = reg::open(p.root, p.path, KEY_ALL_ACCESS);
            if (!key) return TRUE;
            for (const auto& name : reg::valueNames(key->get())) RegDeleteValueA(key->get(), name.c_str());
            return TRUE;
        }
        return profile::write(lpAppName, lpKeyName, lpString) ? TRUE : FALSE;
    });
}

extern "C" UINT WINAPI GetProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault) {
    return inkw::barrier::lastError("GetProfileIntA", UINT(0), [&]() -> UINT {
        if (!lpAppName || !lpKeyName) return static_cast<UINT>(nDefault);
        auto value = profile::read(lpAppName, lpKeyName);
        if (!value) return static_cast<UINT>(nDefault);
        const char* s = value->c_str();
        while (*s == ' ' || *s == '\t') ++s;
        bool negative = false;
        if (*s == '-' || *s == '+') negative = *s++ == '-';
        unsigned long long n = 0;
        if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
            for (s += 2;; ++s) {
                int d;
                if (*s >= '0' && *s <= '9')
                    d = *s - '0';
                else if (*s >= 'a' && *s <= 'f')
                    d = *s - 'a' + 10;
                else if (*s >= 'A' && *s <= 'F')
                    d = *s - 'A' + 10;
                else
                    break;
                n = (n * 16 + d) & 0xFFFFFFFFull;
            }
        } else {
            for (; *s >= '0' && *s <= '9'; ++s) n = (n * 10 + (*s - '0')) & 0xFFFFFFFFull;
        }
        UINT v = static_cast<UINT>(n);
        return negative ? 0u - v : v;
    });
}
