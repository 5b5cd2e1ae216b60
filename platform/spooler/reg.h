// Small helpers over the Reg... functions for the spooler's own keys: an owned key, typed reads
// and writes, and whole-tree copy and delete.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>
#include <winreg.h>

#include <inkw/result.h>

namespace inkw::spooler::reg {

class Key {
public:
    Key() = default;
    explicit Key(HKEY h) : h_(h) {}
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    Key(Key&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Key& operator=(Key&& o) noexcept;
    ~Key();
    HKEY get() const { return h_; }
    explicit operator bool() const { return h_ != nullptr; }

private:
    HKEY h_ = nullptr;
};

Result<Key> open(HKEY root, const std::string& path, REGSAM access = KEY_READ);
Result<Key> create(HKEY root, const std::string& path);

std::optional<std::string> readString(HKEY key, const char* name);
std::string readString(HKEY key, const char* name, const std::string& fallback);
std::optional<DWORD> readDword(HKEY key, const char* name);
DWORD readDword(HKEY key, const char* name, DWORD fallback);

// Every value of a key in the registry's order, read in one pass: for a record of many values,
// one read instead of one (or two) per value. A key that cannot be read has no values, so a
// reader gives every field its fallback, as single reads would.
class KeyValues {
public:
    struct Value {
        std::string name;
        DWORD type = REG_NONE;
        std::string data;
    };
    explicit KeyValues(HKEY key);
    const std::vector<Value>& all() const { return values_; }

private:
    std::vector<Value> values_;
};
std::vector<std::string> readMultiString(HKEY key, const char* name);

Result<void> writeString(HKEY key, const char* name, const std::string& value);
Result<void> writeDword(HKEY key, const char* name, DWORD value);
Result<void> writeMultiString(HKEY key, const char* name, const std::vector<std::string>& values);

// Names of the subkeys and of the values, in the registry's enumeration order.
std::vector<std::string> subkeys(HKEY key);
std::vector<std::string> valueNames(HKEY key);
bool exists(HKEY root, const std::string& path);

// Deletes a key with everything under it; a missing key is not an error.
Result<void> deleteTree(HKEY root, const std::string& path);
// Copies every value and subkey of one key into another (created when missing).
Result<void> copyTree(HKEY from, HKEY to);

}  // namespace inkw::spooler::reg
