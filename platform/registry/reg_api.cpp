// The Win32 registry functions: handles, access rights, the predefined keys and the buffer rules
// of the ...A functions, over the keys and values of the machine's database.
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include <inkw/machine.h>
#include <inkw/registry.h>
#include <machine/setting_keys.h>
#include <shlwapi.h>
#include <registry/machine_values.h>
#include <windows.h>

#include "keys.h"

#include <base/barrier.h>

namespace inkw::registry {
namespace {

struct OpenKey {
    KeyId id;
    REGSAM access;
};

std::unordered_map<uintptr_t, OpenKey> g_handles;
uintptr_t g_nextHandle = 0x1000;

// Ids of the keys that HKEY_CLASSES_ROOT and HKEY_CURRENT_USER stand for, found (or made) on
// first use and dropped whenever a write is rolled back or the machine changes.
KeyId g_classesRoot = 0;
KeyId g_currentUser = 0;
std::string g_currentUserName;
bool g_hooked = false;

bool isPredefined(HKEY h) {
    auto v = reinterpret_cast<uintptr_t>(h);
    return v >= reinterpret_cast<uintptr_t>(HKEY_CLASSES_ROOT) &&
           v <= reinterpret_cast<uintptr_t>(HKEY_DYN_DATA);
}

REGSAM effectiveAccess(REGSAM sam) {
    REGSAM out = sam;
    if (sam & MAXIMUM_ALLOWED) out |= KEY_ALL_ACCESS;
    if (sam & GENERIC_READ) out |= KEY_READ;
    if (sam & GENERIC_WRITE) out |= KEY_WRITE;
    if (sam & GENERIC_EXECUTE) out |= KEY_EXECUTE;
    if (sam & GENERIC_ALL) out |= KEY_ALL_ACCESS;
    return out;
}

DWORD ensureBranch(KeyId base, std::string_view path, KeyId* cache) {
    if (*cache && keyExists(*cache)) return ERROR_SUCCESS;
    KeyId id = 0;
    bool created = false;
    if (DWORD e = createPath(base, path, {}, false, &id, &created)) return e;
    *cache = id;
    return ERROR_SUCCESS;
}

// The key a handle stands for, with the rights it was opened with.
DWORD resolve(HKEY h, OpenKey* out) {
    if (!g_hooked) {
        onRollback([] { g_classesRoot = g_currentUser = 0; });
        g_hooked = true;
    }
    // The machine may have changed since the ids were cached.
    connection();
    if (isPredefined(h)) {
        out->access = KEY_ALL_ACCESS;
        if (h == HKEY_LOCAL_MACHINE) {
            out->id = kLocalMachineId;
            return ERROR_SUCCESS;
        }
        if (h == HKEY_USERS) {
            out->id = kUsersId;
            return ERROR_SUCCESS;
        }
        if (h == HKEY_CLASSES_ROOT) {
            if (DWORD e = ensureBranch(kLocalMachineId, "SOFTWARE\\Classes", &g_classesRoot)) return e;
            out->id = g_classesRoot;
            return ERROR_SUCCESS;
        }
        if (h == HKEY_CURRENT_USER) {
            // The branch follows the user name, which the installer or a test may change.
            std::string user = readMachineText(machine::keys::kControl, machine::keys::kUserValue)
                                   .value_or(machine::keys::kDefaultUser);
            if (user != g_currentUserName) g_currentUser = 0;
            if (DWORD e = ensureBranch(kUsersId, user, &g_currentUser)) return e;
            g_currentUserName = user;
            out->id = g_currentUser;
            return ERROR_SUCCESS;
        }
        // HKEY_CURRENT_CONFIG, HKEY_PERFORMANCE_DATA and HKEY_DYN_DATA are not kept here.
        return ERROR_INVALID_HANDLE;
    }
    auto it = g_handles.find(reinterpret_cast<uintptr_t>(h));
    if (it == g_handles.end()) return ERROR_INVALID_HANDLE;
    *out = it->second;
    return ERROR_SUCCESS;
}

HKEY newHandle(KeyId id, REGSAM access) {
    uintptr_t v = g_nextHandle;
    g_nextHandle += 8;
    g_handles[v] = OpenKey{id, effectiveAccess(access)};
    return reinterpret_cast<HKEY>(v);
}

std::string_view text(LPCSTR s) { return s ? std::string_view(s) : std::string_view(); }

bool isTextType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

// Copies value data into a caller's buffer under the rules of RegQueryValueExA: a null buffer
// asks for the size; a short buffer gets ERROR_MORE_DATA and the size needed and is left as it
// is; text stored without its terminator gets one when the buffer has room for it (the size
// reported stays the stored size).
LONG copyData(const std::string& data, DWORD type, LPBYTE lpData, LPDWORD lpcbData) {
    DWORD size = static_cast<DWORD>(data.size());
    if (!lpcbData) return ERROR_SUCCESS;
    if (!lpData) {
        *lpcbData = size;
        return ERROR_SUCCESS;
    }
    if (*lpcbData < size) {
        *lpcbData = size;
        return ERROR_MORE_DATA;
    }
    if (size) std::memcpy(lpData, data.data(), size);
    if (isTextType(type) && size > 0 && data[size - 1] != '\0' && *lpcbData > size) lpData[size] = 0;
    *lpcbData = size;
    return ERROR_SUCCESS;
}

void toFileTime(int64_t t, PFILETIME ft) {
    if (!ft) return;
    ft->dwLowDateTime = static_cast<DWORD>(t & 0xFFFFFFFF);
    ft->dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(t) >> 32);
}

LONG openSubKey(HKEY hKey, LPCSTR lpSubKey, REGSAM sam, PHKEY phkResult) {
    OpenKey base;
    if (DWORD e = resolve(hKey, &base)) return static_cast<LONG>(e);
    KeyId id = 0;
    if (DWORD e = openPath(base.id, text(lpSubKey), &id)) return static_cast<LONG>(e);
    *phkResult = newHandle(id, sam);
    return ERROR_SUCCESS;
}

LONG createSubKey(HKEY hKey, LPCSTR lpSubKey, LPSTR lpClass, REGSAM sam, PHKEY phkResult,
                  LPDWORD disposition) {
    OpenKey base;
    if (DWORD e = resolve(hKey, &base)) return static_cast<LONG>(e);
    KeyId id = 0;
    bool created = false;
    // Creation is checked against the key's security, not the rights of the handle, so a handle
    // opened for reading may create subkeys; this machine grants every key to its user.
    if (DWORD e = createPath(base.id, text(lpSubKey), text(lpClass), lpClass != nullptr, &id, &created))
        return static_cast<LONG>(e);
    *phkResult = newHandle(id, sam);
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

LONG withKey(HKEY hKey, REGSAM needed, OpenKey* key) {
    if (DWORD e = resolve(hKey, key)) return static_cast<LONG>(e);
    if ((key->access & needed) != needed) return ERROR_ACCESS_DENIED;
    return ERROR_SUCCESS;
}

}  // namespace

DWORD batch(const std::function<DWORD()>& body) {
    std::lock_guard<std::recursive_mutex> guard(storeLock());
    return writeTransaction(body);
}

DWORD snapshot(const std::function<DWORD()>& body) {
    std::lock_guard<std::recursive_mutex> guard(storeLock());
    return readTransaction(body);
}

std::string currentDatabasePath() { return databasePath(); }

ChangeMark changeMark() {
    std::lock_guard<std::recursive_mutex> guard(storeLock());
    // The generation is the machine's own counter, so the machine goes with it; connection() has
    // followed the root already when the generation is asked.
    uint64_t generation = stableGeneration();
    return generation ? ChangeMark{&machine::root(), generation} : ChangeMark{};
}

namespace {

constexpr int kReadAttempts = 4;

DWORD figures(HKEY key, DWORD* maxSub, DWORD* maxName, DWORD* maxData) {
    return static_cast<DWORD>(RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, maxSub, nullptr,
                                               nullptr, maxName, maxData, nullptr, nullptr));
}

}  // namespace

DWORD readValues(HKEY key, std::vector<Value>* out) {
    out->clear();
    DWORD maxName = 0, maxData = 0;
    if (DWORD e = figures(key, nullptr, &maxName, &maxData)) return e;
    std::vector<char> name(static_cast<size_t>(maxName) + 1);
    std::vector<BYTE> data(std::max<DWORD>(maxData, 1));
    for (DWORD i = 0;; ++i) {
        LONG r = ERROR_MORE_DATA;
        Value v;
        for (int attempt = 0; attempt < kReadAttempts && r == ERROR_MORE_DATA; ++attempt) {
            DWORD cch = static_cast<DWORD>(name.size()), cb = static_cast<DWORD>(data.size());
            r = RegEnumValueA(key, i, name.data(), &cch, nullptr, &v.type, data.data(), &cb);
            if (r == ERROR_SUCCESS) {
                v.name.assign(name.data(), cch);
                v.data.assign(reinterpret_cast<const char*>(data.data()), cb);
            } else if (r == ERROR_MORE_DATA) {
                // The key changed since its figures were read: read them again.
                if (DWORD e = figures(key, nullptr, &maxName, &maxData)) return e;
                name.resize(std::max<size_t>(name.size(), static_cast<size_t>(maxName) + 1));
                data.resize(std::max<size_t>({data.size(), static_cast<size_t>(maxData), cb}));
            }
        }
        if (r == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
        if (r != ERROR_SUCCESS) return static_cast<DWORD>(r);
        out->push_back(std::move(v));
    }
}

DWORD readSubKeyNames(HKEY key, std::vector<std::string>* out) {
    out->clear();
    DWORD maxSub = 0;
    if (DWORD e = figures(key, &maxSub, nullptr, nullptr)) return e;
    std::vector<char> name(static_cast<size_t>(maxSub) + 1);
    for (DWORD i = 0;; ++i) {
        LONG r = ERROR_MORE_DATA;
        DWORD cch = 0;
        for (int attempt = 0; attempt < kReadAttempts && r == ERROR_MORE_DATA; ++attempt) {
            cch = static_cast<DWORD>(name.size());
            r = RegEnumKeyExA(key, i, name.data(), &cch, nullptr, nullptr, nullptr, nullptr);
            if (r == ERROR_MORE_DATA) {
                if (DWORD e = figures(key, &maxSub, nullptr, nullptr)) return e;
                name.resize(std::max<size_t>(name.size(), static_cast<size_t>(maxSub) + 1));
            }
        }
        if (r == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
        if (r != ERROR_SUCCESS) return static_cast<DWORD>(r);
        out->emplace_back(name.data(), cch);
    }
}

DWORD readSubKeyValues(
    HKEY key, const std::function<void(std::string_view name)>& subKey,
    const std::function<void(std::string_view name, DWORD type, std::string_view data)>& value) {
    std::lock_guard<std::recursive_mutex> guard(storeLock());
    OpenKey k;
    if (LONG e = withKey(key, KEY_ENUMERATE_SUB_KEYS, &k)) return static_cast<DWORD>(e);
    return visitChildValues(k.id, subKey, value);
}

DWORD deleteTree(HKEY hKey, LPCSTR lpSubKey) {
    std::lock_guard<std::recursive_mutex> guard(storeLock());
    OpenKey base;
    if (DWORD e = resolve(hKey, &base)) return e;
    KeyId id = 0;
    if (DWORD e = openPath(base.id, text(lpSubKey), &id)) return e;
    return deleteKey(id, DeleteScope::Tree);
}

}  // namespace inkw::registry

using namespace inkw::registry;

extern "C" {

LONG WINAPI RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult) {
    return inkw::barrier::status("RegOpenKeyExA", [&]() -> LONG {
        if (!phkResult) return ERROR_INVALID_PARAMETER;
        *phkResult = nullptr;
        (void)ulOptions;
        std::lock_guard<std::recursive_mutex> guard(storeLock());
        return openSubKey(hKey, lpSubKey, samDesired, phkResult);
    });
}

LONG WINAPI RegOpenKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) {
    return inkw::barrier::status("RegOpenKeyA", [&]() -> LONG {
        if (!phkResult) return ERROR_INVALID_PARAMETER;
        std::lock_guard<std::recursive_mutex> guard(storeLock());
        if (!lpSubKey || !*lpSubKey) {
            OpenKey key;
            if (DWORD e = resolve(hKey, &key)) return static_cast<LONG>(e);
            *phkResult = hKey;
            return ERROR_SUCCESS;
        }
        *phkResult = nullptr;
        return openSubKey(hKey, lpSubKey, MAXIMUM_ALLOWED, phkResult);
    });
}

LONG WINAPI RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass, DWORD dwOptions,
                            REGSAM samDesired, LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
                            LPDWORD lpdwDisposition) {
    return inkw::barrier::status("RegCreateKeyExA", [&]() -> LONG {
        (void)Reserved;
        (void)lpSecurityAttributes;
        if (!phkResult || !lpSubKey) return ERROR_INVALID_PARAMETER;
        *phkResult = nullptr;
        // This machine never restarts, so a volatile key lives as long as a stored one; links and
        // backup semantics are not offered.
        if (dwOptions & ~static_cast<DWORD>(REG_OPTION_VOLATILE)) return ERROR_INVALID_PARAMETER;
        std::lock_guard<std::recursive_mutex> guard(storeLock());
        return createSubKey(hKey, lpSubKey, lpClass, samDesired, phkResult, lpdwDisposition);
    });
}

LONG WINAPI RegCreateKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) {
    return inkw::barrier::status("RegCreateKeyA", [&]() -> LONG {
        if (!phkResult) return ERROR_INVALID_PARAMETER;
        std::lock_guard<std::recursive_mutex> guard(storeLock());
        if ((!lpSubKey || !*lpSubKey) && isPredefined(hKey)) {
            OpenKey key;
            if (DWORD e = resolve(hKey, &key)) return static_cast<LONG>(e);
            *phkResult = hKey;
            return ERROR_SUCCESS;
        }
        *phkResult = nullptr;
        return createSubKey(hKey, lpSubKey ? lpSubKey : "", nullptr, MAXIMUM_ALLOWED, phkResult, nullptr);
    });
}

LONG WINAPI RegCloseKey(HKEY hKey) {
    return inkw::barrier::status("RegCloseKey", [&]() -> LONG {
        if (isPredefined(hKey)) return ERROR_SUCCESS;
        std::lock_guard<std::recursive_mutex> guard(storeLock());
        return g_handles.erase(reinterpret_cast<uintptr_t>(hKey)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
    });
}

LONG WINAPI RegFlushKey(HKEY hKey) {
    return inkw::barrier::status("RegFlushKey", [&]() -> LONG {
        std::lock_guard<std::recursive_mutex> guard(storeLock());
        OpenKey key;
        if (DWORD e = resolve(hKey, &key)) return static_cast<LONG>(e);
        sqlite3* db = connection();
        if (!db) return ERROR_CANTOPEN;
        int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        return rc == SQLITE_OK || rc == SQLITE_BUSY ? ERROR_SUCCESS : static_cast<LONG>(errorFromSqlite(rc));
    });
}

LONG WINAPI RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                             LPDWORD lpcbData) {
    return inkw::barrier::status("RegQueryValueExA", [&]() -> LONG {
        if (lpReserved || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
        std::lock_guard<std::recursive_mutex> guard(storeLock());
        OpenKey key;
        if (LONG e = withKey(hKey, KEY_QUERY_VALUE, &key)) return e;
        ValueRecord v;
        if (DWORD e = getValue(key.id, text(lpValueName), &v)) return static_cast<LONG>(e);
        if (lpType) *lpType = v.type;
        return copyData(v.data, v.type, lpData, lpcbData);
    });
}

LONG WINAPI RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
                           DWORD cbData) {
    return inkw::barrier::status("RegSetValueExA", [&]() -> LONG {
        (void)Reserved;
        if (!lpData && cbData) return ERROR_NOACCESS;
        std::lock_guard<std::recursive_mutex> guard(storeLock());
        OpenKey key;
        if (LONG e = withKey(hKey, KEY_SET_VALUE, &key)) return e;
        // The bytes are kept as given: text is the caller's CP932, and cbData is trusted to count
        // the terminators, as the function asks of its callers.
        std::string_view data(reinterpret_cast<const char*>(lpData), lpData ? cbData : 0);
        return static_cast<LONG>(setValue(key.id, text(lpValueName), dwType, data));
    });
}

LONG WINAPI RegQueryValueA(HKEY hKey, LPCSTR lpSubKey, LPSTR lpData, PLONG lpcbData) {
    return inkw::barrier::status("RegQueryValueA", [&]() -> LONG {
        if (lpData && !lpcbData) return ERROR_INVALID_PARAMETER;
        std::lock_guard<std::recursive_mutex> guard(storeLock());
        OpenKey base;
        if (DWORD e = resolve(hKey, &base)) return static_cast<LONG>(e);
        KeyId id = base.id;
        if (lpSubKey && *lpSubKey) {
            if (DWORD e = openPath(base.id, lpSubKey, &id)) return static_cast<LONG>(e);
        } else if ((base.access & KEY_QUERY_VALUE) != KEY_QUERY_VALUE) {
            return ERROR_ACCESS_DENIED;
        }
        ValueRecord v;
        DWORD e = getValue(id, "", &v);
        // A key whose default value was never set answers with empty text.
        if (e == ERROR_FILE_NOT_FOUND)
            v = ValueRecord{"", REG_SZ, std::string(1, '\0')};
        else if (e)
            return static_cast<LONG>(e);
        if (isTextType(v.type) && (v.data.empty() || v.data.back() != '\0')) v.data.push_back('\0');
        if (!lpcbData) return ERROR_SUCCESS;
        DWORD cb = static_cast<DWORD>(*lpcbData);
        LONG r = copyData(v.data, v.type, reinterpret_cast<LPBYTE>(lpData), &cb);
        *lpcbData = static_cast<LONG>(cb);
        return r;
    });
}

LONG WINAPI RegSetValueA(HKEY hKey, LPCSTR lpSubKey, DWORD dwType, LPCSTR lpData, DWORD cbData) {
    return inkw::barrier::status("RegSetValueA", [&]() -> LONG {
        (void)cbData;  // the length is taken from the text, as documented
        if (dwType != REG_SZ || !lpData) return ERROR_INVALID_PARAMETER;
        std::lock_guard<std::recursive_mutex> guard(storeLock());
        std::string data(lpData, std::strlen(lpData) + 1);
        if (!lpSubKey || !*lpSubKey) {
            OpenKey key;
            if (LONG e = withKey(hKey, KEY_SET_VALUE, &key)) return e;
            return static_cast<LONG>(setValue(key.id, "", REG_SZ, data));
        }
        OpenKey base;
        if (DWORD e = resolve(hKey, &base)) return static_cast<LONG>(e);
        return static_cast<LONG>(writeTransaction([&]() -> DWORD {
            KeyId id = 0;
            bool created = false;
            if (DWORD e = createPath(base.id, lpSubKey, {}, false, &id, &created)) return e;
            return setValue(id, "", REG_SZ, data);
        }));
    });
}

LONG WINAPI RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved,
                          LPSTR lpClass, LPDWORD lpcchClass, PFILETIME lpftLastWriteTime) {
    return inkw::barrier::status("RegEnumKeyExA", [&]() -> LONG {
        if (!lpName || !lpcchName || lpReserved || (lpClass && !lpcchClass)) return ERROR_INVALID_PARAMETER;
        std::lock_guard<std::recursive_mutex> guard(storeLock());
        OpenKey key;
        if (LONG e = withKey(hKey, KEY_ENUMERATE_SUB_KEYS, &key)) return e;
        KeyRecord rec;
        if (DWORD e = childAt(key.id, dwIndex, &rec)) return static_cast<LONG>(e);
        if (rec.name.size() + 1 > *lpcchName) return ERROR_MORE_DATA;
        if (lpClass && rec.keyClass.size() + 1 > *lpcchClass) return ERROR_MORE_DATA;
        std::memcpy(lpName, rec.name.c_str(), rec.name.size() + 1);
        *lpcchName = static_cast<DWORD>(rec.name.size());
        if (lpClass) std::memcpy(lpClass, rec.keyClass.c_str(), rec.keyClass.size() + 1);
        if (lpcchClass) *lpcchClass = static_cast<DWORD>(rec.keyClass.size());
        toFileTime(rec.written, lpftLastWriteTime);
        return ERROR_SUCCESS;
    });
}

LONG WINAPI RegEnumKeyA(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD cchName) {
    return inkw::barrier::status("RegEnumKeyA", [&]() -> LONG {
        DWORD cch = cchName;
        return RegEnumKeyExA(hKey, dwIndex, lpName, &cch, nullptr, nullptr, nullptr, nullptr);
    });
}

LONG WINAPI RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName,
                          LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
    return inkw::barrier::status("RegEnumValueA", [&]() -> LONG {
        if (!lpValueName || !lpcchValueName || lpReserved || (lpData && !lpcbData))
            return ERROR_INVALID_PARAMETER;
        std::lock_guard<std::recursive_mutex> guard(storeLock());
        OpenKey key;
        if (LONG e = withKey(hKey, KEY_QUERY_VALUE, &key)) return e;
        ValueRecord v;
        if (DWORD e = valueAt(key.id, dwIndex, &v)) return static_cast<LONG>(e);
        DWORD size = static_cast<DWORD>(v.data.size());
        bool nameFits = v.name.size() + 1 <= *lpcchValueName;
        bool dataFits = !lpData || size <= *lpcbData;
        if (!nameFits || !dataFits) {
            if (lpType) *lpType = v.type;
            if (lpcbData) *lpcbData = size;
            return ERROR_MORE_DATA;
        }
        std::memcpy(lpValueName, v.name.c_str(), v.name.size() + 1);
        *lpcchValueName = static_cast<DWORD>(v.name.size());
        if (lpType) *lpType = v.type;
        return copyData(v.data, v.type, lpData, lpcbData);
    });
}

LONG WINAPI RegQueryInfoKeyA(HKEY hKey, LPSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved,
                             LPDWORD lpcSubKeys, LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen,
                             LPDWORD lpcValues, LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen,
                             LPDWORD lpcbSecurityDescriptor, PFILETIME lpftLastWriteTime) {
    return inkw::barrier::status("RegQueryInfoKeyA", [&]() -> LONG {
        if (lpReserved || (lpClass && !lpcchClass)) return ERROR_INVALID_PARAMETER;
        std::lock_guard<std::recursive_mutex> guard(storeLock());
        OpenKey key;
        if (LONG e = withKey(hKey, KEY_QUERY_VALUE, &key)) return e;
        KeyInfo info;
        if (DWORD e = keyInfo(key.id, &info)) return static_cast<LONG>(e);
        if (lpClass) {
            if (info.keyClass.size() + 1 > *lpcchClass) {
                *lpcchClass = static_cast<DWORD>(info.keyClass.size());
                return ERROR_MORE_DATA;
            }
            std::memcpy(lpClass, info.keyClass.c_str(), info.keyClass.size() + 1);
        }
        if (lpcchClass) *lpcchClass = static_cast<DWORD>(info.keyClass.size());
        if (lpcSubKeys) *lpcSubKeys = info.subKeys;
        if (lpcbMaxSubKeyLen) *lpcbMaxSubKeyLen = info.maxSubKeyLen;
        if (lpcbMaxClassLen) *lpcbMaxClassLen = info.maxClassLen;
        if (lpcValues) *lpcValues = info.values;
        if (lpcbMaxValueNameLen) *lpcbMaxValueNameLen = info.maxValueNameLen;
        if (lpcbMaxValueLen) *lpcbMaxValueLen = info.maxValueLen;
        // Keys carry no security descriptors on this machine.
        if (lpcbSecurityDescriptor) *lpcbSecurityDescriptor = 0;
        toFileTime(info.written, lpftLastWriteTime);
        return ERROR_SUCCESS;
    });
}

LONG WINAPI RegDeleteValueA(HKEY hKey, LPCSTR lpValueName) {
    return inkw::barrier::status("RegDeleteValueA", [&]() -> LONG {
        std::lock_guard<std::recursive_mutex> guard(storeLock());
        OpenKey key;
        if (LONG e = withKey(hKey, KEY_SET_VALUE, &key)) return e;
        return static_cast<LONG>(deleteValue(key.id, text(lpValueName)));
    });
}

LONG WINAPI RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey) {
    return inkw::barrier::status("RegDeleteKeyA", [&]() -> LONG {
        if (!lpSubKey) return ERROR_INVALID_PARAMETER;
        std::lock_guard<std::recursive_mutex> guard(storeLock());
        OpenKey base;
        if (DWORD e = resolve(hKey, &base)) return static_cast<LONG>(e);
        // The hives and the keys the predefined handles stand for stay.
        if (!*lpSubKey && isPredefined(hKey)) return ERROR_ACCESS_DENIED;
        KeyId id = 0;
        if (DWORD e = openPath(base.id, lpSubKey, &id)) return static_cast<LONG>(e);
        // Windows 95 and 98 take the whole subtree; Windows NT refuses a key that has subkeys.
        using namespace inkw::machine;
        WindowsVersion version =
            keys::versionFrom(inkw::registry::readMachineText(keys::kNtVersion, "CurrentVersion"),
                              inkw::registry::readMachineText(keys::kWinVersion, "VersionNumber"));
        DeleteScope scope = isWindowsNT(version) ? DeleteScope::KeyOnly : DeleteScope::Tree;
        return static_cast<LONG>(deleteKey(id, scope));
    });
}

DWORD WINAPI SHDeleteKeyA(HKEY hKey, LPCSTR pszSubKey) try {
    return static_cast<DWORD>(inkw::barrier::status("SHDeleteKeyA", [&]() -> LONG {
        if (!pszSubKey) return ERROR_INVALID_PARAMETER;
        std::lock_guard<std::recursive_mutex> guard(storeLock());
        if (!*pszSubKey && isPredefined(hKey)) return ERROR_ACCESS_DENIED;
        return deleteTree(hKey, pszSubKey);
    }));
} catch (...) {
    return inkw::barrier::caughtStatus("SHDeleteKeyA");
}

}  // extern "C"

namespace inkw::registry {

namespace {

// The machine's own values are read on nearly every call of some functions (the Windows version,
// the screen's figures): each is kept with the read state it was read under and read again only
// once the machine changed.
struct MachineValue {
    ReadState state;
    DWORD type = REG_NONE;
    std::string data;
    bool found = false;
};
std::unordered_map<std::string, MachineValue> g_machineValues;
constexpr size_t kMachineValueLimit = 256;

MachineValue machineValue(const char* path, const char* name) {
    std::lock_guard<std::recursive_mutex> guard(storeLock());
    static bool hooked = [] {
        // A new connection (another machine, or the same one after a fork) starts afresh.
        onRollback([] { g_machineValues.clear(); });
        return true;
    }();
    (void)hooked;
    std::string id = std::string(path) + '\0' + name;
    ReadState before = readState();
    if (auto it = g_machineValues.find(id);
        it != g_machineValues.end() && before.usable() && it->second.state == before)
        return it->second;
    MachineValue v;
    HKEY key;
    LONG r = RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_QUERY_VALUE, &key);
    if (r == ERROR_SUCCESS) {
        char buf[512];
        DWORD size = sizeof(buf) - 1;
        r = RegQueryValueExA(key, name, nullptr, &v.type, reinterpret_cast<BYTE*>(buf), &size);
        RegCloseKey(key);
        if (r == ERROR_SUCCESS) {
            v.found = true;
            v.data.assign(buf, size);
        }
    }
    // A value that could not be read for a passing reason is not kept.
    bool settled = r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND || r == ERROR_MORE_DATA;
    if (settled && before.usable() && readState() == before) v.state = before;
    if (g_machineValues.size() >= kMachineValueLimit) g_machineValues.clear();
    return g_machineValues[id] = std::move(v);
}

}  // namespace

std::optional<std::string> readMachineText(const char* path, const char* name) {
    MachineValue v = machineValue(path, name);
    if (!v.found || v.type != REG_SZ) return std::nullopt;
    std::string s = v.data;
    s.resize(std::strlen(s.c_str()));
    return s;
}

std::optional<DWORD> readMachineDword(const char* path, const char* name) {
    MachineValue v = machineValue(path, name);
    if (!v.found || v.type != REG_DWORD || v.data.size() != sizeof(DWORD)) return std::nullopt;
    DWORD d = 0;
    std::memcpy(&d, v.data.data(), sizeof d);
    return d;
}

}  // namespace inkw::registry
