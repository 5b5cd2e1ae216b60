// Helpers over the Reg... functions for the spooler's keys.
#include "reg.h"

#include <inkw/registry.h>

namespace inkw::spooler::reg {

Key& Key::operator=(Key&& o) noexcept {
    if (this != &o) {
        if (h_) RegCloseKey(h_);
        h_ = o.h_;
        o.h_ = nullptr;
    }
    return *this;
}

Key::~Key() {
    if (h_) RegCloseKey(h_);
}

Result<Key> open(HKEY root, const std::string& path, REGSAM access) {
    HKEY h = nullptr;
    LONG rc = RegOpenKeyExA(root, path.c_str(), 0, access, &h);
    if (rc != ERROR_SUCCESS) return fail(static_cast<DWORD>(rc));
    return Key(h);
}

Result<Key> create(HKEY root, const std::string& path) {
    HKEY h = nullptr;
    LONG rc = RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, &h, nullptr);
    if (rc != ERROR_SUCCESS) return fail(static_cast<DWORD>(rc));
    return Key(h);
}

namespace {

std::optional<std::string> readRaw(HKEY key, const char* name, DWORD* type) {
    DWORD size = 0;
    if (RegQueryValueExA(key, name, nullptr, type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
    std::string data(size, '\0');
    // The value may change between the two calls; read until the size holds.
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD got = static_cast<DWORD>(data.size());
        LONG rc = RegQueryValueExA(key, name, nullptr, type, reinterpret_cast<BYTE*>(data.data()), &got);
        if (rc == ERROR_SUCCESS) {
            data.resize(got);
            return data;
        }
        if (rc != ERROR_MORE_DATA) return std::nullopt;
        data.resize(got);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> readString(HKEY key, const char* name) {
    DWORD type = REG_NONE;
    auto raw = readRaw(key, name, &type);
    if (!raw || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::nullopt;
    // A stored text may or may not carry its terminator; it ends at the first zero byte.
    std::string& s = *raw;
    auto zero = s.find('\0');
    if (zero != std::string::npos) s.resize(zero);
    return s;
}

std::string readString(HKEY key, const char* name, const std::string& fallback) {
    auto s = readString(key, name);
    return s ? *s : fallback;
}

std::optional<DWORD> readDword(HKEY key, const char* name) {
    DWORD type = REG_NONE;
    auto raw = readRaw(key, name, &type);
    if (!raw || type != REG_DWORD || raw->size() != sizeof(DWORD)) return std::nullopt;
    const auto* b = reinterpret_cast<const unsigned char*>(raw->data());
    return DWORD(b[0]) | DWORD(b[1]) << 8 | DWORD(b[2]) << 16 | DWORD(b[3]) << 24;
}

DWORD readDword(HKEY key, const char* name, DWORD fallback) {
    auto v = readDword(key, name);
    return v ? *v : fallback;
}

KeyValues::KeyValues(HKEY key) {
    // A record's values are short: buffers of a fixed size hold them without asking the key for
    // its figures first, and a value larger than that has the key read by its figures instead.
    std::vector<char> name(16384);
    std::vector<BYTE> data(2048);
    for (DWORD i = 0;; ++i) {
        DWORD cch = static_cast<DWORD>(name.size()), cb = static_cast<DWORD>(data.size()), type = REG_NONE;
        LONG r = RegEnumValueA(key, i, name.data(), &cch, nullptr, &type, data.data(), &cb);
        if (r == ERROR_NO_MORE_ITEMS) return;
        if (r == ERROR_SUCCESS) {
            values_.push_back(
                {std::string(name.data(), cch), type, std::string(reinterpret_cast<char*>(data.data()), cb)});
            continue;
        }
        values_.clear();
        if (r != ERROR_MORE_DATA) return;
        break;
    }
    std::vector<registry::Value> all;
    if (registry::readValues(key, &all) != ERROR_SUCCESS) return;
    values_.reserve(all.size());
    for (auto& v : all) values_.push_back({std::move(v.name), v.type, std::move(v.data)});
}

std::vector<std::string> readMultiString(HKEY key, const char* name) {
    DWORD type = REG_NONE;
    auto raw = readRaw(key, name, &type);
    std::vector<std::string> out;
    if (!raw || type != REG_MULTI_SZ) return out;
    std::string cur;
    for (char c : *raw) {
        if (c != '\0') {
            cur += c;
            continue;
        }
        if (cur.empty()) break;
        out.push_back(cur);
        cur.clear();
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

Result<void> writeString(HKEY key, const char* name, const std::string& value) {
    LONG rc = RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                             static_cast<DWORD>(value.size() + 1));
    if (rc != ERROR_SUCCESS) return fail(static_cast<DWORD>(rc));
    return {};
}

Result<void> writeDword(HKEY key, const char* name, DWORD value) {
    unsigned char b[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                          static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    LONG rc = RegSetValueExA(key, name, 0, REG_DWORD, b, 4);
    if (rc != ERROR_SUCCESS) return fail(static_cast<DWORD>(rc));
    return {};
}

Result<void> writeMultiString(HKEY key, const char* name, const std::vector<std::string>& values) {
    std::string data;
    for (const auto& v : values) {
        data += v;
        data += '\0';
    }
    data += '\0';
    LONG rc = RegSetValueExA(key, name, 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(data.data()),
                             static_cast<DWORD>(data.size()));
    if (rc != ERROR_SUCCESS) return fail(static_cast<DWORD>(rc));
    return {};
}

std::vector<std::string> subkeys(HKEY key) {
    std::vector<std::string> out;
    for (DWORD i = 0;; ++i) {
        char name[512];
        DWORD len = sizeof name;
        LONG rc = RegEnumKeyExA(key, i, name, &len, nullptr, nullptr, nullptr, nullptr);
        if (rc != ERROR_SUCCESS) break;
        out.emplace_back(name, len);
    }
    return out;
}

std::vector<std::string> valueNames(HKEY key) {
    std::vector<std::string> out;
    for (DWORD i = 0;; ++i) {
        char name[16384];
        DWORD len = sizeof name;
        LONG rc = RegEnumValueA(key, i, name, &len, nullptr, nullptr, nullptr, nullptr);
        if (rc != ERROR_SUCCESS) break;
        out.emplace_back(name, len);
    }
    return out;
}

bool exists(HKEY root, const std::string& path) { return open(root, path).ok(); }

namespace {

Result<void> deleteChildren(HKEY key) {
    for (const auto& child : subkeys(key)) {
        auto sub = open(key, child, KEY_ALL_ACCESS);
        if (sub) {
            auto r = deleteChildren(sub->get());
            if (!r) return r;
        }
        LONG rc = RegDeleteKeyA(key, child.c_str());
        if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) return fail(static_cast<DWORD>(rc));
    }
    return {};
}

}  // namespace

Result<void> deleteTree(HKEY root, const std::string& path) {
    auto key = open(root, path, KEY_ALL_ACCESS);
    if (!key) return key.error() == ERROR_FILE_NOT_FOUND ? Result<void>() : Result<void>(fail(key.error()));
    auto r = deleteChildren(key->get());
    if (!r) return r;
    *key = Key();
    LONG rc = RegDeleteKeyA(root, path.c_str());
    if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) return fail(static_cast<DWORD>(rc));
    return {};
}

Result<void> copyTree(HKEY from, HKEY to) {
    for (const auto& name : valueNames(from)) {
        DWORD type = REG_NONE;
        auto raw = readRaw(from, name.c_str(), &type);
        if (!raw) continue;
        LONG rc = RegSetValueExA(to, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(raw->data()),
                                 static_cast<DWORD>(raw->size()));
        if (rc != ERROR_SUCCESS) return fail(static_cast<DWORD>(rc));
    }
    for (const auto& child : subkeys(from)) {
        auto src = open(from, child);
        if (!src) continue;
        auto dst = create(to, child);
        if (!dst) return fail(dst.error());
        auto r = copyTree(src->get(), dst->get());
        if (!r) return r;
    }
    return {};
}

}  // namespace inkw::spooler::reg
