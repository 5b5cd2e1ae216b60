// REGEDIT4 text: a parser that checks the whole file before anything changes, the import as one
// transaction, and the export of a key's subtree.
#include <inkw/regfile.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include <inkw/codepage.h>
#include <inkw/registry.h>
#include <shlwapi.h>
#include <windows.h>

#include "keys.h"

namespace inkw::regfile {
namespace {

// A .reg file this large is not an export of this machine's registry.
constexpr size_t kMaxFileBytes = 64u * 1024 * 1024;

bool isLead(unsigned char c) { return cp932::isLeadByte(c); }

bool validUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t extra = c < 0x80                 ? 0
                       : c >= 0xC2 && c <= 0xDF ? 1
                       : (c & 0xF0) == 0xE0     ? 2
                       : c >= 0xF0 && c <= 0xF4 ? 3
                                                : 9;
        if (extra == 9 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) return false;
        for (size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}

struct Root {
    const char* longName;
    const char* shortName;
    HKEY key;
};

const Root kRoots[] = {
    {"HKEY_LOCAL_MACHINE", "HKLM", HKEY_LOCAL_MACHINE},
    {"HKEY_CURRENT_USER", "HKCU", HKEY_CURRENT_USER},
    {"HKEY_CLASSES_ROOT", "HKCR", HKEY_CLASSES_ROOT},
    {"HKEY_USERS", "HKU", HKEY_USERS},
};

bool sameAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

enum class Op { CreateKey, DeleteKey, SetValue, DeleteValue };

struct Change {
    int line;
    Op op;
    HKEY root = nullptr;
    std::string subKey;
    std::string name;
    DWORD type = REG_NONE;
    std::string data;
};

// One logical line: hex data may continue on following lines after a trailing backslash.
struct Line {
    int number;
    std::string text;
};

std::vector<Line> logicalLines(std::string_view text) {
    std::vector<Line> lines;
    int number = 0;
    size_t pos = 0;
    bool continuing = false;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        ++number;
        if (continuing) {
            size_t skip = raw.find_first_not_of(" \t");
            raw = skip == std::string_view::npos ? std::string_view() : raw.substr(skip);
            lines.back().text.append(raw);
        } else {
            lines.push_back({number, std::string(raw)});
        }
        std::string& cur = lines.back().text;
        size_t lead = cur.find_first_not_of(" \t");
        continuing = !cur.empty() && cur.back() == '\\' && lead != std::string::npos && cur[lead] != '[' &&
                     cur[lead] != ';';
        if (continuing) cur.pop_back();
        if (end == text.size()) break;
        pos = end + 1;
    }
    return lines;
}

// A quoted string starting at text[pos] == '"'; escapes are \\ and \". Double-byte characters are
// stepped over, so a trail byte 0x5C is not an escape.
bool parseQuoted(const std::string& text, size_t* pos, std::string* out) {
    size_t i = *pos + 1;
    out->clear();
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (isLead(c) && i + 1 < text.size()) {
            out->append(text, i, 2);
            i += 2;
            continue;
        }
        if (c == '"') {
            *pos = i + 1;
            return true;
        }
        if (c == '\\') {
            if (i + 1 >= text.size()) return false;
            char e = text[i + 1];
            if (e != '\\' && e != '"') return false;
            out->push_back(e);
            i += 2;
            continue;
        }
        out->push_back(static_cast<char>(c));
        ++i;
    }
    return false;
}

bool parseHexBytes(std::string_view s, std::string* out) {
    out->clear();
    size_t i = 0;
    auto skipSpace = [&] {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    };
    skipSpace();
    if (i == s.size()) return true;
    for (;;) {
        skipSpace();
        if (i + 2 > s.size() || !std::isxdigit(static_cast<unsigned char>(s[i])) ||
            !std::isxdigit(static_cast<unsigned char>(s[i + 1])))
            return false;
        out->push_back(static_cast<char>(std::stoi(std::string(s.substr(i, 2)), nullptr, 16)));
        i += 2;
        skipSpace();
        if (i == s.size()) return true;
        if (s[i] != ',') return false;
        ++i;
    }
}

// Why the registry would refuse a name, in words.
std::string nameProblem(std::string_view name, size_t limit, const char* what) {
    if (name.size() > limit)
        return std::string("a ") + what + " name is longer than " + std::to_string(limit) + " bytes";
    if (name.find('\0') != std::string_view::npos) return std::string("a ") + what + " name holds a NUL";
    if (name.find_first_of("\r\n") != std::string_view::npos)
        return std::string("a ") + what + " name holds a line break";
    return std::string("a ") + what +
           " name is not valid CP932 text (a lone lead byte or a pair without a character)";
}

// Empty when every component of the path below a root may name a key.
std::string badKeyPath(std::string_view sub) {
    std::vector<std::string_view> parts;
    if (registry::splitPath(sub, &parts)) return "a key path may not start with a backslash";
    for (std::string_view part : parts)
        if (registry::checkName(part, registry::NameKind::Key))
            return nameProblem(part, registry::kMaxKeyNameBytes, "key");
    return {};
}

DWORD refuse(Problem* problem, int line, std::string message) {
    if (problem) *problem = Problem{line, std::move(message)};
    return ERROR_BADDB;
}

DWORD tooLarge(Problem* problem) {
    return refuse(problem, 0,
                  "the file is larger than " + std::to_string(kMaxFileBytes / (1024 * 1024)) + " MB");
}

DWORD parse(std::string_view raw, std::vector<Change>* changes, Problem* problem) {
    if (raw.size() > kMaxFileBytes) return tooLarge(problem);
    if (raw.find('\0') != std::string_view::npos)
        return refuse(problem, 0, "the file is not text (it holds NUL bytes)");
    std::string text;
    if (raw.size() >= 3 && raw.substr(0, 3) == "\xEF\xBB\xBF") raw.remove_prefix(3);
    // A file that is valid UTF-8 is read as UTF-8; anything else is the system code page.
    text = validUtf8(raw) ? cp932::fromUtf8(raw) : std::string(raw);
    std::vector<Line> lines = logicalLines(text);
    size_t first = 0;
    while (first < lines.size() && lines[first].text.find_first_not_of(" \t") == std::string::npos) ++first;
    if (first == lines.size() || lines[first].text != "REGEDIT4")
        return refuse(problem, first < lines.size() ? lines[first].number : 1,
                      "the file does not start with REGEDIT4");
    HKEY root = nullptr;
    std::string subKey;
    bool inKey = false;
    for (size_t n = first + 1; n < lines.size(); ++n) {
        const std::string& t = lines[n].text;
        int ln = lines[n].number;
        size_t start = t.find_first_not_of(" \t");
        if (start == std::string::npos || t[start] == ';') continue;
        if (t[start] == '[') {
            size_t close = t.rfind(']');
            if (close == std::string::npos || close < start ||
                t.find_first_not_of(" \t", close + 1) != std::string::npos)
                return refuse(problem, ln, "a key line must end with ']'");
            std::string path = t.substr(start + 1, close - start - 1);
            bool remove = !path.empty() && path[0] == '-';
            if (remove) path.erase(0, 1);
            HKEY r;
            std::string sub, rootName;
            if (splitKeyPath(path, &r, &sub, &rootName) != ERROR_SUCCESS)
                return refuse(problem, ln, "unknown root key in [" + path + "]");
            if (!remove)
                if (std::string why = badKeyPath(sub); !why.empty()) return refuse(problem, ln, why);
            if (remove) {
                if (sub.empty()) return refuse(problem, ln, "a root key cannot be deleted");
                changes->push_back({ln, Op::DeleteKey, r, sub, {}, REG_NONE, {}});
                inKey = false;
            } else {
                changes->push_back({ln, Op::CreateKey, r, sub, {}, REG_NONE, {}});
                root = r;
                subKey = sub;
                inKey = true;
            }
            continue;
        }
        if (!inKey) return refuse(problem, ln, "a value line stands outside a key");
        std::string name;
        size_t pos = start;
        if (t[pos] == '@') {
            ++pos;
        } else if (t[pos] == '"') {
            if (!parseQuoted(t, &pos, &name)) return refuse(problem, ln, "the value name is not closed");
        } else {
            return refuse(problem, ln, "expected a key in brackets, \"name\"= or @=");
        }
        if (registry::checkName(name, registry::NameKind::Value))
            return refuse(problem, ln, nameProblem(name, registry::kMaxValueNameBytes, "value"));
        while (pos < t.size() && (t[pos] == ' ' || t[pos] == '\t')) ++pos;
        if (pos >= t.size() || t[pos] != '=') return refuse(problem, ln, "expected '=' after the value name");
        ++pos;
        while (pos < t.size() && (t[pos] == ' ' || t[pos] == '\t')) ++pos;
        std::string rest = t.substr(pos);
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.pop_back();
        Change c{ln, Op::SetValue, root, subKey, name, REG_SZ, {}};
        if (rest == "-") {
            c.op = Op::DeleteValue;
        } else if (!rest.empty() && rest[0] == '"') {
            size_t q = 0;
            std::string value;
            if (!parseQuoted(rest, &q, &value) || q != rest.size())
                return refuse(problem, ln, "the text value is not closed or has something after it");
            c.data = value + std::string(1, '\0');
        } else if (rest.compare(0, 6, "dword:") == 0) {
            std::string digits = rest.substr(6);
            if (digits.empty() || digits.size() > 8 ||
                digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                return refuse(problem, ln, "dword: takes up to eight hex digits");
            DWORD v = static_cast<DWORD>(std::stoul(digits, nullptr, 16));
            c.type = REG_DWORD;
            c.data.assign(reinterpret_cast<const char*>(&v), sizeof(v));
        } else if (rest.compare(0, 4, "hex:") == 0 || rest.compare(0, 4, "hex(") == 0) {
            size_t colon = rest.find(':');
            c.type = REG_BINARY;
            if (rest[3] == '(') {
                size_t close = rest.find(')');
                std::string num = close == std::string::npos ? "" : rest.substr(4, close - 4);
                if (num.empty() || num.size() > 8 ||
                    num.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos ||
                    close + 1 != colon)
                    return refuse(problem, ln, "hex(N): takes a hex type number");
                c.type = static_cast<DWORD>(std::stoul(num, nullptr, 16));
            }
            if (!parseHexBytes(std::string_view(rest).substr(colon + 1), &c.data))
                return refuse(problem, ln, "hex data must be two-digit bytes separated by commas");
        } else {
            return refuse(problem, ln, "unknown value data: " + cp932::toUtf8(rest));
        }
        changes->push_back(std::move(c));
    }
    return ERROR_SUCCESS;
}

DWORD apply(const Change& c) {
    switch (c.op) {
        case Op::CreateKey: {
            HKEY k;
            LONG r =
                RegCreateKeyExA(c.root, c.subKey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr);
            if (r == ERROR_SUCCESS) RegCloseKey(k);
            return static_cast<DWORD>(r);
        }
        case Op::DeleteKey: {
            DWORD r = SHDeleteKeyA(c.root, c.subKey.c_str());
            return r == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : r;
        }
        case Op::SetValue:
        case Op::DeleteValue: {
            HKEY k;
            LONG r = RegOpenKeyExA(c.root, c.subKey.c_str(), 0, KEY_SET_VALUE, &k);
            if (r != ERROR_SUCCESS) return static_cast<DWORD>(r);
            if (c.op == Op::SetValue)
                r = RegSetValueExA(k, c.name.c_str(), 0, c.type, reinterpret_cast<const BYTE*>(c.data.data()),
                                   static_cast<DWORD>(c.data.size()));
            else if ((r = RegDeleteValueA(k, c.name.c_str())) == ERROR_FILE_NOT_FOUND)
                r = ERROR_SUCCESS;
            RegCloseKey(k);
            return static_cast<DWORD>(r);
        }
    }
    return ERROR_INVALID_PARAMETER;
}

std::string quoted(std::string_view cp932Text) {
    std::string out = "\"";
    for (size_t i = 0; i < cp932Text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(cp932Text[i]);
        if (isLead(c) && i + 1 < cp932Text.size()) {
            out.append(cp932Text.substr(i, 2));
            ++i;
            continue;
        }
        if (c == '\\' || c == '"') out.push_back('\\');
        out.push_back(static_cast<char>(c));
    }
    out.push_back('"');
    return out;
}

// Text that survives the trip to UTF-8 and back, and has no NUL but its terminator, can be
// written as a quoted string; anything else is written as hex so that it comes back unchanged.
bool plainText(std::string_view data) {
    if (data.empty() || data.back() != '\0') return false;
    std::string_view body = data.substr(0, data.size() - 1);
    if (body.find('\0') != std::string_view::npos || body.find('\n') != std::string_view::npos ||
        body.find('\r') != std::string_view::npos)
        return false;
    return cp932::fromUtf8(cp932::toUtf8(body)) == body;
}

std::string hexLine(std::string prefix, std::string_view data) {
    // Lines are wrapped near 80 columns with a trailing backslash, as the format allows.
    std::string out = std::move(prefix);
    size_t col = out.size();
    char b[4];
    for (size_t i = 0; i < data.size(); ++i) {
        std::snprintf(b, sizeof(b), "%02x", static_cast<unsigned char>(data[i]));
        out += b;
        col += 2;
        if (i + 1 < data.size()) {
            out += ',';
            ++col;
            if (col > 76) {
                out += "\\\n  ";
                col = 2;
            }
        }
    }
    return out;
}

std::string valueLine(const std::string& name, DWORD type, const std::string& data) {
    std::string line = name.empty() ? "@=" : quoted(name) + "=";
    if (type == REG_SZ && plainText(data))
        return line + quoted(std::string_view(data).substr(0, data.size() - 1));
    if (type == REG_DWORD && data.size() == 4) {
        DWORD v;
        std::memcpy(&v, data.data(), 4);
        char b[16];
        std::snprintf(b, sizeof(b), "dword:%08x", v);
        return line + b;
    }
    if (type == REG_BINARY) return hexLine(line + "hex:", data);
    char b[24];
    std::snprintf(b, sizeof(b), "hex(%x):", type);
    return hexLine(line + b, data);
}

DWORD exportTree(HKEY key, const std::string& fullName, std::string* out) {
    *out += "[" + fullName + "]\n";
    std::vector<registry::Value> values;
    if (DWORD e = registry::readValues(key, &values)) return e;
    for (const registry::Value& v : values) *out += valueLine(v.name, v.type, v.data) + "\n";
    *out += "\n";
    std::vector<std::string> subs;
    if (DWORD e = registry::readSubKeyNames(key, &subs)) return e;
    for (const std::string& subName : subs) {
        HKEY child;
        if (LONG r = RegOpenKeyExA(key, subName.c_str(), 0, KEY_READ, &child)) return static_cast<DWORD>(r);
        DWORD e = exportTree(child, fullName + "\\" + subName, out);
        RegCloseKey(child);
        if (e) return e;
    }
    return ERROR_SUCCESS;
}

}  // namespace

DWORD splitKeyPath(std::string_view keyPath, HKEY* root, std::string* subKey, std::string* rootName) {
    size_t slash = keyPath.find('\\');
    std::string_view head = keyPath.substr(0, slash);
    for (const Root& r : kRoots) {
        if (!sameAscii(head, r.longName) && !sameAscii(head, r.shortName)) continue;
        *root = r.key;
        if (rootName) *rootName = r.longName;
        std::string sub = slash == std::string_view::npos ? "" : std::string(keyPath.substr(slash + 1));
        while (!sub.empty() && sub.back() == '\\' &&
               !(sub.size() >= 2 && isLead(static_cast<unsigned char>(sub[sub.size() - 2]))))
            sub.pop_back();
        *subKey = sub;
        return ERROR_SUCCESS;
    }
    return ERROR_INVALID_PARAMETER;
}

DWORD importText(std::string_view text, Problem* problem) {
    std::vector<Change> changes;
    if (DWORD e = parse(text, &changes, problem)) return e;
    const Change* failed = nullptr;
    DWORD e = registry::batch([&]() -> DWORD {
        for (const Change& c : changes) {
            if (DWORD r = apply(c)) {
                failed = &c;
                return r;
            }
        }
        return ERROR_SUCCESS;
    });
    if (e && problem) {
        char msg[64];
        std::snprintf(msg, sizeof(msg), "the change failed with error %lu", static_cast<unsigned long>(e));
        *problem = Problem{failed ? failed->line : 0, msg};
    }
    return e;
}

DWORD importFile(const std::string& hostPath, Problem* problem) {
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) {
        if (problem) *problem = Problem{0, "cannot read " + hostPath};
        return ERROR_FILE_NOT_FOUND;
    }
    // Only as much as the limit allows is read: a larger file (or a device without end) is
    // refused without reading the rest.
    std::string text;
    char chunk[64 * 1024];
    while (in.read(chunk, sizeof(chunk)) || in.gcount() > 0) {
        text.append(chunk, static_cast<size_t>(in.gcount()));
        if (text.size() > kMaxFileBytes) return tooLarge(problem);
    }
    return importText(text, problem);
}

DWORD exportKey(std::string_view keyPath, std::string* text) {
    HKEY root;
    std::string sub, rootName;
    if (DWORD e = splitKeyPath(keyPath, &root, &sub, &rootName)) return e;
    std::string body;
    DWORD e = registry::snapshot([&]() -> DWORD {
        HKEY key;
        LONG r = RegOpenKeyExA(root, sub.c_str(), 0, KEY_READ, &key);
        if (r != ERROR_SUCCESS) return static_cast<DWORD>(r);
        DWORD x = exportTree(key, sub.empty() ? rootName : rootName + "\\" + sub, &body);
        RegCloseKey(key);
        return x;
    });
    if (e) return e;
    *text = cp932::toUtf8("REGEDIT4\n\n" + body);
    return ERROR_SUCCESS;
}

}  // namespace inkw::regfile
