// The registrar: parses a registry script into a tree, then applies it for registration or
// unregistration. Parsing finishes before the registry is touched, so a script with an error
// changes nothing.
//
//   HKCR { NoRemove CLSID { ForceRemove {guid} = s 'Name' { InprocServer32 = s '%MODULE%'
//          { val ThreadingModel = s 'Both' } } } }
//
// Keys may carry NoRemove (kept on unregistration), ForceRemove (replaced whole on registration,
// removed whole on unregistration) or Delete (removed on registration). Values: s (text),
// d (number), b (hex bytes), m (text list, entries separated by \0 in the quoted text).
#include <inkw/comserver.h>
#include <inkw/codepage.h>
#include <inkw/trace.h>

#include <windows.h>

#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace inkw::com {
namespace {

constexpr const char* kTrace = "registrar";

enum class KeyFlag { None, NoRemove, ForceRemove, Delete };

struct Value {
    std::string name;  // empty: the key's default value
    DWORD type = REG_SZ;
    std::string data;  // bytes as stored
};

struct Key {
    std::string name;
    KeyFlag flag = KeyFlag::None;
    std::optional<Value> defaultValue;
    std::vector<Value> values;
    std::vector<Key> children;
};

struct Root {
    HKEY hkey;
    std::vector<Key> keys;
};

bool equalsNoCase(const std::string& a, const char* b) { return lstrcmpiA(a.c_str(), b) == 0; }

class Parser {
public:
    Parser(const std::string& text, const ScriptVariables& vars) : text_(text), vars_(vars) {}

    bool parse(std::vector<Root>& roots) {
        for (;;) {
            std::string word;
            if (!next(word)) return error_.empty();
            Root root{};
            if (!rootKey(word, root.hkey)) return fail("unknown root key " + word);
            if (!expect("{")) return false;
            if (!keyList(root.keys)) return false;
            roots.push_back(std::move(root));
        }
    }
    const std::string& error() const { return error_; }

private:
    static bool rootKey(const std::string& w, HKEY& out) {
        struct Name {
            const char* shortName;
            const char* longName;
            HKEY key;
        };
        static const Name names[] = {
            {"HKCR", "HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
            {"HKCU", "HKEY_CURRENT_USER", HKEY_CURRENT_USER},
            {"HKLM", "HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
            {"HKU", "HKEY_USERS", HKEY_USERS},
        };
        for (const Name& n : names)
            if (equalsNoCase(w, n.shortName) || equalsNoCase(w, n.longName)) {
                out = n.key;
                return true;
            }
        return false;
    }

    bool keyList(std::vector<Key>& keys) {
        for (;;) {
            size_t mark = pos_;
            std::string word;
            bool quoted = false;
            if (!next(word, &quoted)) return fail("missing '}'");
            if (!quoted && word == "}") return true;
            if (!quoted && equalsNoCase(word, "val")) return fail("a value outside a key");
            pos_ = mark;
            if (!keyItem(keys)) return false;
        }
    }

    // After a key's name: an optional "= type value" and an optional "{ ... }" block.
    bool keyBody(Key& key) {
        size_t mark = pos_;
        std::string word;
        bool quoted = false;
        if (!next(word, &quoted)) return fail("missing '}'");
        if (!quoted && word == "=") {
            Value v;
            if (!typedValue(v)) return false;
            key.defaultValue = std::move(v);
            mark = pos_;
            if (!next(word, &quoted)) return fail("missing '}'");
        }
        if (quoted || word != "{") {
            pos_ = mark;  // not a block: the word belongs to the enclosing list
            return true;
        }
        for (;;) {
            mark = pos_;
            if (!next(word, &quoted)) return fail("missing '}'");
            if (!quoted && word == "}") return true;
            if (!quoted && equalsNoCase(word, "val")) {
                Value v;
                if (!next(word, &quoted)) return fail("a value name is missing");
                v.name = substitute(word);
                if (!expect("=")) return false;
                if (!typedValue(v)) return false;
                key.values.push_back(std::move(v));
                continue;
            }
            pos_ = mark;
            std::vector<Key> one;
            if (!keyItem(one)) return false;
            for (Key& k : one) key.children.push_back(std::move(k));
        }
    }

    // One key inside a block (reusing the list parser for a single item).
    bool keyItem(std::vector<Key>& out) {
        std::string word;
        bool quoted = false;
        if (!next(word, &quoted)) return fail("missing '}'");
        Key key;
        if (!quoted && (equalsNoCase(word, "NoRemove") || equalsNoCase(word, "ForceRemove") ||
                        equalsNoCase(word, "Delete"))) {
            key.flag = equalsNoCase(word, "NoRemove")      ? KeyFlag::NoRemove
                       : equalsNoCase(word, "ForceRemove") ? KeyFlag::ForceRemove
                                                           : KeyFlag::Delete;
            if (!next(word, &quoted)) return fail("a key name is missing");
        }
        if (!quoted && (word == "{" || word == "=")) return fail("a key name is missing");
        key.name = substitute(word);
        if (!keyBody(key)) return false;
        out.push_back(std::move(key));
        return true;
    }

    bool typedValue(Value& v) {
        std::string type, data;
        bool quoted = false;
        if (!next(type, &quoted) || quoted) return fail("a value type is missing");
        if (!next(data, &quoted)) return fail("a value is missing");
        if (!quoted && (data == "{" || data == "}" || data == "=")) return fail("a value is missing");
        data = substitute(data);
        if (equalsNoCase(type, "s")) {
            v.type = REG_SZ;
            v.data = data;
        } else if (equalsNoCase(type, "d")) {
            char* end = nullptr;
            unsigned long n = std::strtoul(data.c_str(), &end, 0);
            if (data.empty() || *end) return fail("not a number: " + data);
            DWORD d = static_cast<DWORD>(n);
            v.type = REG_DWORD;
            v.data.assign(reinterpret_cast<const char*>(&d), sizeof d);
        } else if (equalsNoCase(type, "b")) {
            if (data.size() % 2) return fail("odd number of hex digits");
            v.type = REG_BINARY;
            for (size_t i = 0; i < data.size(); i += 2) {
                if (!std::isxdigit(static_cast<unsigned char>(data[i])) ||
                    !std::isxdigit(static_cast<unsigned char>(data[i + 1])))
                    return fail("not hex: " + data);
                v.data.push_back(static_cast<char>(std::stoi(data.substr(i, 2), nullptr, 16)));
            }
        } else if (equalsNoCase(type, "m")) {
            v.type = REG_MULTI_SZ;
            // Entries are separated by the two characters \0 in the script.
            std::string entry;
            for (size_t i = 0; i < data.size(); ++i) {
                if (data[i] == '\\' && i + 1 < data.size() && data[i + 1] == '0') {
                    v.data += entry;
                    v.data.push_back('\0');
                    entry.clear();
                    ++i;
                } else {
                    entry.push_back(data[i]);
                }
            }
            if (!entry.empty()) {
                v.data += entry;
                v.data.push_back('\0');
            }
        } else {
            return fail("unknown value type " + type);
        }
        return true;
    }

    bool expect(const char* token) {
        std::string word;
        bool quoted = false;
        if (!next(word, &quoted) || quoted || word != token)
            return fail(std::string("expected '") + token + "'");
        return true;
    }

    // The next token: a brace, '=', a quoted text ('' stands for one quote), a braced GUID, or a
    // bare word. False at the end of the text or on an error (error_ set).
    bool next(std::string& out, bool* quoted = nullptr) {
        if (quoted) *quoted = false;
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) {
            if (text_[pos_] == '\n') ++line_;
            ++pos_;
        }
        if (pos_ >= text_.size()) return false;
        char c = text_[pos_];
        if (c == '{' && isGuidAt(pos_)) {
            out = text_.substr(pos_, 38);
            pos_ += 38;
            return true;
        }
        if (c == '{' || c == '}' || c == '=') {
            out.assign(1, c);
            ++pos_;
            return true;
        }
        if (c == '\'') {
            out.clear();
            ++pos_;
            for (;;) {
                if (pos_ >= text_.size()) return fail("unterminated text");
                char d = text_[pos_++];
                if (d == '\'') {
                    if (pos_ < text_.size() && text_[pos_] == '\'') {
                        out.push_back('\'');
                        ++pos_;
                        continue;
                    }
                    break;
                }
                if (d == '\n') ++line_;
                out.push_back(d);
                // A double-byte character's trail byte may be a quote; take it whole.
                if (cp932::isLeadByte(static_cast<unsigned char>(d)) && pos_ < text_.size())
                    out.push_back(text_[pos_++]);
            }
            if (quoted) *quoted = true;
            return true;
        }
        size_t start = pos_;
        while (pos_ < text_.size()) {
            char d = text_[pos_];
            if (std::isspace(static_cast<unsigned char>(d)) || d == '{' || d == '}' || d == '=' || d == '\'')
                break;
            ++pos_;
        }
        out = text_.substr(start, pos_ - start);
        return true;
    }

    bool isGuidAt(size_t p) const {
        if (p + 38 > text_.size() || text_[p + 37] != '}') return false;
        for (size_t i = 1; i < 37; ++i) {
            char c = text_[p + i];
            bool dash = (i == 9 || i == 14 || i == 19 || i == 24);
            if (dash ? c != '-' : !std::isxdigit(static_cast<unsigned char>(c))) return false;
        }
        return true;
    }

    std::string substitute(const std::string& in) {
        std::string out;
        for (size_t i = 0; i < in.size(); ++i) {
            if (in[i] != '%') {
                out.push_back(in[i]);
                continue;
            }
            size_t end = in.find('%', i + 1);
            if (end == std::string::npos) {
                out.push_back('%');
                continue;
            }
            std::string name = in.substr(i + 1, end - i - 1);
            if (name.empty()) {
                out.push_back('%');
            } else {
                auto it = vars_.find(name);
                if (it == vars_.end()) {
                    fail("unknown variable %" + name + "%");
                    out += in.substr(i, end - i + 1);
                } else {
                    out += it->second;
                }
            }
            i = end;
        }
        return out;
    }

    bool fail(const std::string& what) {
        if (error_.empty()) error_ = "line " + std::to_string(line_) + ": " + what;
        return false;
    }

    const std::string& text_;
    const ScriptVariables& vars_;
    size_t pos_ = 0;
    int line_ = 1;
    std::string error_;
};

// Removes a key with everything under it. Missing keys are not an error.
LONG deleteTree(HKEY parent, const std::string& name) {
    HKEY h = nullptr;
    LONG rc = RegOpenKeyExA(parent, name.c_str(), 0, KEY_ALL_ACCESS, &h);
    if (rc == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
    if (rc != ERROR_SUCCESS) return rc;
    for (;;) {
        char child[256];
        DWORD len = sizeof child;
        rc = RegEnumKeyExA(h, 0, child, &len, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_NO_MORE_ITEMS) break;
        if (rc != ERROR_SUCCESS) {
            RegCloseKey(h);
            return rc;
        }
        rc = deleteTree(h, child);
        if (rc != ERROR_SUCCESS) {
            RegCloseKey(h);
            return rc;
        }
    }
    RegCloseKey(h);
    return RegDeleteKeyA(parent, name.c_str());
}

LONG setValue(HKEY key, const Value& v) {
    std::string data = v.data;
    if (v.type == REG_SZ) data.push_back('\0');
    if (v.type == REG_MULTI_SZ) data.push_back('\0');
    return RegSetValueExA(key, v.name.empty() ? nullptr : v.name.c_str(), 0, v.type,
                          reinterpret_cast<const BYTE*>(data.data()), static_cast<DWORD>(data.size()));
}

LONG registerKey(HKEY parent, const Key& key) {
    if (key.flag == KeyFlag::Delete) return deleteTree(parent, key.name);
    if (key.flag == KeyFlag::ForceRemove) {
        LONG rc = deleteTree(parent, key.name);
        if (rc != ERROR_SUCCESS) return rc;
    }
    HKEY h = nullptr;
    LONG rc = RegCreateKeyExA(parent, key.name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr);
    if (rc != ERROR_SUCCESS) return rc;
    if (key.defaultValue) rc = setValue(h, *key.defaultValue);
    for (const Value& v : key.values)
        if (rc == ERROR_SUCCESS) rc = setValue(h, v);
    for (const Key& child : key.children)
        if (rc == ERROR_SUCCESS) rc = registerKey(h, child);
    RegCloseKey(h);
    return rc;
}

bool hasSubkeys(HKEY h) {
    char child[256];
    DWORD len = sizeof child;
    return RegEnumKeyExA(h, 0, child, &len, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

// Removes what registration wrote: a ForceRemove key whole; a plain key with what the script
// put in it, and the key itself once nothing else is left in it; a NoRemove key keeps itself.
LONG unregisterKey(HKEY parent, const Key& key) {
    if (key.flag == KeyFlag::Delete) return ERROR_SUCCESS;
    if (key.flag == KeyFlag::ForceRemove) return deleteTree(parent, key.name);
    HKEY h = nullptr;
    LONG rc = RegOpenKeyExA(parent, key.name.c_str(), 0, KEY_ALL_ACCESS, &h);
    if (rc == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
    if (rc != ERROR_SUCCESS) return rc;
    for (const Key& child : key.children) {
        rc = unregisterKey(h, child);
        if (rc != ERROR_SUCCESS) {
            RegCloseKey(h);
            return rc;
        }
    }
    if (key.flag == KeyFlag::NoRemove) {
        RegCloseKey(h);
        return ERROR_SUCCESS;
    }
    for (const Value& v : key.values) RegDeleteValueA(h, v.name.c_str());
    if (key.defaultValue) RegDeleteValueA(h, nullptr);
    DWORD valueCount = 0;
    RegQueryInfoKeyA(h, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &valueCount, nullptr, nullptr,
                     nullptr, nullptr);
    bool empty = !hasSubkeys(h) && valueCount == 0;
    RegCloseKey(h);
    return empty ? RegDeleteKeyA(parent, key.name.c_str()) : ERROR_SUCCESS;
}

}  // namespace

HRESULT runRegistryScript(const std::string& script, ScriptAction action, const ScriptVariables& variables) {
    ScriptVariables vars = variables;
    if (!vars.count("MODULE")) {
        char path[MAX_PATH];
        DWORD n = GetModuleFileNameA(thisModule(), path, sizeof path);
        if (n == 0 || n >= sizeof path) return E_FAIL;
        vars["MODULE"] = std::string(path, n);
    }
    std::vector<Root> roots;
    Parser parser(script, vars);
    if (!parser.parse(roots) || !parser.error().empty()) {
        INKW_TRACE(kTrace, "registry script refused: %s", parser.error().c_str());
        return HRESULT_FROM_WIN32(ERROR_INVALID_DATA);
    }
    for (const Root& root : roots)
        for (const Key& key : root.keys) {
            LONG rc = action == ScriptAction::Register ? registerKey(root.hkey, key)
                                                       : unregisterKey(root.hkey, key);
            if (rc != ERROR_SUCCESS) return HRESULT_FROM_WIN32(rc);
        }
    return S_OK;
}

HRESULT runRegistryResource(HMODULE module, UINT resourceId, ScriptAction action, ScriptVariables variables) {
    HRSRC info = FindResourceA(module, MAKEINTRESOURCEA(resourceId), "REGISTRY");
    if (!info) return HRESULT_FROM_WIN32(GetLastError());
    HGLOBAL loaded = LoadResource(module, info);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    DWORD size = SizeofResource(module, info);
    if (!data) return HRESULT_FROM_WIN32(GetLastError());
    // Scripts are written in UTF-8; the registry keeps text in the system code page.
    std::string script = cp932::fromUtf8(std::string(static_cast<const char*>(data), size));
    if (variables.find("MODULE") == variables.end()) {
        char path[MAX_PATH];
        DWORD n = GetModuleFileNameA(module, path, sizeof path);
        if (n == 0 || n >= sizeof path) return E_FAIL;
        variables["MODULE"] = std::string(path, n);
    }
    return runRegistryScript(script, action, variables);
}

}  // namespace inkw::com
