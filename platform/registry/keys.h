// Keys and values by their ids in the database, below the handles of the Win32 surface.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "store.h"

namespace inkw::registry {

struct ValueRecord {
    std::string name;
    DWORD type = 0;
    std::string data;
};

struct KeyRecord {
    std::string name;
    std::string keyClass;
    int64_t written = 0;
};

// The longest key name (one component of a path) and value name, in CP932 bytes. Windows counts
// characters; counting bytes keeps every name that fits inside a 256-byte buffer.
constexpr size_t kMaxKeyNameBytes = 255;
constexpr size_t kMaxValueNameBytes = 16383;

// ERROR_SUCCESS when `name` may name a key (a path component) or a value: within its limit, with
// no NUL and no line break, and CP932 text that reads back as the same bytes (no lone lead byte,
// which would swallow the next separator, and no byte pair without a character). Such a name
// survives the trip through a .reg file. Otherwise ERROR_INVALID_PARAMETER.
enum class NameKind { Key, Value };
DWORD checkName(std::string_view name, NameKind kind);

// Splits "A\B\C" into its components; a leading backslash is ERROR_BAD_PATHNAME, empty
// components between backslashes are skipped.
DWORD splitPath(std::string_view path, std::vector<std::string_view>* parts);

bool keyExists(KeyId id);
// ERROR_SUCCESS and the id, ERROR_FILE_NOT_FOUND, or ERROR_KEY_DELETED when `base` is gone.
DWORD openPath(KeyId base, std::string_view path, KeyId* out);
// Opens or creates every missing component; the class goes to a key made by this call.
DWORD createPath(KeyId base, std::string_view path, std::string_view keyClass, bool withClass, KeyId* out,
                 bool* created);

DWORD getValue(KeyId key, std::string_view name, ValueRecord* out);
DWORD setValue(KeyId key, std::string_view name, DWORD type, std::string_view data);
DWORD deleteValue(KeyId key, std::string_view name);

DWORD childAt(KeyId key, DWORD index, KeyRecord* out);
DWORD valueAt(KeyId key, DWORD index, ValueRecord* out);
DWORD keyRecord(KeyId key, KeyRecord* out);

// Every subkey of `key` in childAt's order, each followed by its values in valueAt's order, from
// one ordered read: a walk of n subkeys and their values is one query. The views handed to the
// callbacks hold during the call only, and the callbacks must not call the registry.
using ChildVisitor = std::function<void(std::string_view name)>;
using ValueVisitor = std::function<void(std::string_view name, DWORD type, std::string_view data)>;
DWORD visitChildValues(KeyId key, const ChildVisitor& child, const ValueVisitor& value);

struct KeyInfo {
    DWORD subKeys = 0, maxSubKeyLen = 0, maxClassLen = 0;
    DWORD values = 0, maxValueNameLen = 0, maxValueLen = 0;
    int64_t written = 0;
    std::string keyClass;
};
DWORD keyInfo(KeyId key, KeyInfo* out);

// Removes a key; with `tree` everything under it too, without it a key with subkeys is refused
// with ERROR_ACCESS_DENIED.
enum class DeleteScope { KeyOnly, Tree };
DWORD deleteKey(KeyId key, DeleteScope scope);

}  // namespace inkw::registry
