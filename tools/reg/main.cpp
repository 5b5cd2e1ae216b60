// reg: query, add, delete, import and export keys and values of the current machine's registry.
// Arguments and output are UTF-8; the registry holds CP932.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <inkw/cli.h>
#include <inkw/codepage.h>
#include <inkw/machine.h>
#include <inkw/regfile.h>
#include <inkw/registry.h>
#include <shlwapi.h>
#include <windows.h>

namespace {

const char kUsage[] =
    "usage: reg query KEY [/v NAME | /ve] [/s]\n"
    "       reg add KEY [/v NAME | /ve] [/t TYPE] [/s SEPARATOR] [/d DATA] [/f]\n"
    "       reg delete KEY [/v NAME | /ve | /va] [/f]\n"
    "       reg import FILE\n"
    "       reg export KEY FILE [/y]\n"
    "       reg /? | --help | --version\n"
    "\n"
    "Works on the registry of the machine named by INKWARDEN_ROOT. KEY starts with HKLM, HKCU, HKCR,\n"
    "HKU or their long names. TYPE is REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ, REG_DWORD, REG_BINARY or\n"
    "REG_NONE. Switches may be written /v or -v, in either case. FILE is a host path or a DOS path\n"
    "inside the machine.\n"
    "\n"
    "  /v NAME    the value NAME          /ve   the default value      /va  every value (delete)\n"
    "  /s         query: every subkey     /s SEPARATOR  add: between the strings of REG_MULTI_SZ\n"
    "  /t TYPE    add: the value's type   /d DATA       add: the value's data\n"
    "  /f         add, delete: no question asked      /y  export: overwrite the file\n"
    "\n"
    "Exit status: 0 on success, 1 on a failure (or an answer of no), 2 on a usage error.\n";

using inkw::cli::Failure;
using inkw::cli::UsageError;

[[noreturn]] int failure(const std::string& message) { throw Failure{message}; }

std::string describe(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
            return "The system was unable to find the specified registry key or value.";
        case ERROR_ACCESS_DENIED:
            return "Access is denied.";
        case ERROR_BAD_PATHNAME:
            return "The key name is not valid.";
        case ERROR_INVALID_PARAMETER:
            return "Invalid key name.";
        case ERROR_KEY_DELETED:
            return "The key was deleted meanwhile.";
        default:
            return inkw::cli::systemMessage(code) + ".";
    }
}

bool sameAscii(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

struct Options {
    std::vector<std::string> positional;
    std::optional<std::string> valueName;  // CP932; empty for /ve
    bool allValues = false;
    bool recurse = false;
    bool force = false;
    std::optional<std::string> type;
    std::optional<std::string> data;
    std::string separator = "\\0";
};

// The switches of each verb; positional arguments come first (a host path may start with '/').
Options parse(const char* verb, std::span<char* const> args, size_t positionals) {
    using inkw::cli::Takes;
    const bool add = sameAscii(verb, "add");
    std::vector<inkw::cli::Option> switches;
    if (sameAscii(verb, "query")) switches = {{"v", Takes::Value}, {"ve"}, {"s"}};
    if (add)
        switches = {{"v", Takes::Value}, {"ve"}, {"t", Takes::Value}, {"s", Takes::Value},
                    {"d", Takes::Value}, {"f"}};
    if (sameAscii(verb, "delete")) switches = {{"v", Takes::Value}, {"ve"}, {"va"}, {"f"}};
    if (sameAscii(verb, "export")) switches = {{"y"}};
    inkw::cli::Arguments a =
        inkw::cli::parse(args, switches, {inkw::cli::Style::Switches, inkw::cli::Text::AsGiven, positionals});
    Options o;
    o.positional = a.words();
    if (o.positional.size() < positionals)
        throw UsageError{sameAscii(verb, "import") || o.positional.size() == 1 ? "missing FILE"
                                                                               : "missing KEY"};
    int valueSwitches = a.has("v") + a.has("ve") + a.has("va");
    if (valueSwitches > 1 || a.all("v").size() > 1) throw UsageError{"give one of /v, /ve and /va"};
    if (a.has("v")) o.valueName = inkw::cp932::fromUtf8(a.get("v"));
    if (a.has("ve")) o.valueName = std::string();
    o.allValues = a.has("va");
    o.force = a.has("f") || a.has("y");
    if (a.has("t")) o.type = a.get("t");
    if (a.has("d")) o.data = inkw::cp932::fromUtf8(a.get("d"));
    if (add && a.has("s")) {
        if (a.get("s").empty()) throw UsageError{"/s needs a separator"};
        o.separator = a.get("s");
    } else {
        o.recurse = a.has("s");
    }
    return o;
}

bool confirm(const std::string& question) {
    std::printf("%s (Yes/No)? ", question.c_str());
    std::fflush(stdout);
    std::string answer;
    if (!std::getline(std::cin, answer)) answer.clear();
    std::printf("\n");
    return !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y');
}

[[noreturn]] void badKey(const std::string& utf8) {
    throw UsageError{"invalid key name " + inkw::cli::quoted(utf8) +
                     " (a key starts with HKLM, HKCU, HKCR, HKU or their long names)"};
}

struct KeyName {
    HKEY root;
    std::string sub;
    std::string rootName;
    std::string full;  // CP932
};

std::optional<KeyName> keyName(const std::string& utf8) {
    KeyName k;
    k.full = inkw::cp932::fromUtf8(utf8);
    if (inkw::regfile::splitKeyPath(k.full, &k.root, &k.sub, &k.rootName) != ERROR_SUCCESS)
        return std::nullopt;
    k.full = k.sub.empty() ? k.rootName : k.rootName + "\\" + k.sub;
    return k;
}

const struct {
    const char* name;
    DWORD type;
} kTypes[] = {{"REG_NONE", REG_NONE},     {"REG_SZ", REG_SZ},       {"REG_EXPAND_SZ", REG_EXPAND_SZ},
              {"REG_BINARY", REG_BINARY}, {"REG_DWORD", REG_DWORD}, {"REG_MULTI_SZ", REG_MULTI_SZ}};

std::string typeName(DWORD type) {
    for (const auto& t : kTypes)
        if (t.type == type) return t.name;
    char b[32];
    std::snprintf(b, sizeof(b), "REG_0x%x", type);
    return b;
}

std::string showData(DWORD type, const std::string& data) {
    auto upToNul = [](std::string_view s) { return std::string(s.substr(0, s.find('\0'))); };
    switch (type) {
        case REG_SZ:
        case REG_EXPAND_SZ:
            return inkw::cp932::toUtf8(upToNul(data));
        case REG_DWORD:
            if (data.size() == 4) {
                DWORD v;
                std::memcpy(&v, data.data(), 4);
                char b[16];
                std::snprintf(b, sizeof(b), "0x%x", v);
                return b;
            }
            break;
        case REG_MULTI_SZ: {
            std::string out;
            size_t pos = 0;
            while (pos < data.size() && data[pos] != '\0') {
                size_t end = data.find('\0', pos);
                if (end == std::string::npos) end = data.size();
                if (!out.empty()) out += "\\0";
                out += inkw::cp932::toUtf8(data.substr(pos, end - pos));
                pos = end + 1;
            }
            return out;
        }
    }
    std::string out;
    char b[4];
    for (unsigned char c : data) {
        std::snprintf(b, sizeof(b), "%02X", c);
        out += b;
    }
    return out;
}

void showValue(const std::string& name, DWORD type, const std::string& data) {
    std::string shown = name.empty() ? "(Default)" : inkw::cp932::toUtf8(name);
    std::printf("    %s    %s    %s\n", shown.c_str(), typeName(type).c_str(), showData(type, data).c_str());
}

LONG queryTree(HKEY key, const std::string& full, const Options& o, int* matches) {
    std::printf("\n%s\n", inkw::cp932::toUtf8(full).c_str());
    std::vector<inkw::registry::Value> values;
    if (DWORD e = inkw::registry::readValues(key, &values)) return static_cast<LONG>(e);
    for (const auto& v : values) {
        showValue(v.name, v.type, v.data);
        ++*matches;
    }
    std::vector<std::string> subs;
    if (DWORD e = inkw::registry::readSubKeyNames(key, &subs)) return static_cast<LONG>(e);
    if (!o.recurse) {
        if (!subs.empty()) std::printf("\n");
        for (const auto& s : subs) std::printf("%s\n", inkw::cp932::toUtf8(full + "\\" + s).c_str());
        return ERROR_SUCCESS;
    }
    for (const auto& s : subs) {
        HKEY child;
        LONG r = RegOpenKeyExA(key, s.c_str(), 0, KEY_READ, &child);
        if (r != ERROR_SUCCESS) return r;
        r = queryTree(child, full + "\\" + s, o, matches);
        RegCloseKey(child);
        if (r != ERROR_SUCCESS) return r;
    }
    return ERROR_SUCCESS;
}

int doQuery(const Options& o) {
    auto k = keyName(o.positional[0]);
    if (!k) badKey(o.positional[0]);
    HKEY key;
    LONG r = RegOpenKeyExA(k->root, k->sub.c_str(), 0, KEY_READ, &key);
    if (r != ERROR_SUCCESS) return failure(describe(static_cast<DWORD>(r)));
    if (o.valueName) {
        DWORD type = 0, cb = 0;
        r = RegQueryValueExA(key, o.valueName->c_str(), nullptr, &type, nullptr, &cb);
        std::string data(cb, '\0');
        if (r == ERROR_SUCCESS)
            r = RegQueryValueExA(key, o.valueName->c_str(), nullptr, &type,
                                 reinterpret_cast<BYTE*>(data.data()), &cb);
        RegCloseKey(key);
        if (r != ERROR_SUCCESS) return failure(describe(static_cast<DWORD>(r)));
        data.resize(cb);
        std::printf("\n%s\n", inkw::cp932::toUtf8(k->full).c_str());
        showValue(*o.valueName, type, data);
        return 0;
    }
    int matches = 0;
    r = queryTree(key, k->full, o, &matches);
    RegCloseKey(key);
    if (r != ERROR_SUCCESS) return failure(describe(static_cast<DWORD>(r)));
    if (o.recurse) std::printf("\nEnd of search: %d match(es) found.\n", matches);
    return 0;
}

std::optional<std::string> encode(DWORD type, const Options& o, std::string* out) {
    std::string d = o.data.value_or("");
    switch (type) {
        case REG_SZ:
        case REG_EXPAND_SZ:
            *out = d + std::string(1, '\0');
            return std::nullopt;
        case REG_MULTI_SZ: {
            out->clear();
            size_t pos = 0;
            while (!d.empty()) {
                size_t end = d.find(o.separator, pos);
                std::string part = d.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
                if (part.empty()) return "REG_MULTI_SZ data holds an empty string";
                *out += part + std::string(1, '\0');
                if (end == std::string::npos) break;
                pos = end + o.separator.size();
            }
            *out += std::string(1, '\0');
            return std::nullopt;
        }
        case REG_DWORD: {
            if (d.empty()) d = "0";
            char* end = nullptr;
            errno = 0;
            unsigned long long v =
                std::strtoull(d.c_str(), &end, d.rfind("0x", 0) == 0 || d.rfind("0X", 0) == 0 ? 16 : 10);
            if (errno || *end || d[0] == '-' || v > 0xFFFFFFFFull)
                return "REG_DWORD data must be a number from 0 to 4294967295";
            DWORD x = static_cast<DWORD>(v);
            out->assign(reinterpret_cast<const char*>(&x), 4);
            return std::nullopt;
        }
        case REG_BINARY:
        case REG_NONE: {
            if (d.size() % 2 || d.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                return "binary data must be pairs of hex digits";
            out->clear();
            for (size_t i = 0; i < d.size(); i += 2)
                out->push_back(static_cast<char>(std::stoi(d.substr(i, 2), nullptr, 16)));
            return std::nullopt;
        }
    }
    return "unknown type";
}

int doAdd(const Options& o) {
    auto k = keyName(o.positional[0]);
    if (!k) badKey(o.positional[0]);
    if (k->sub.empty()) throw UsageError{"values are added under a subkey, not a root key"};
    DWORD type = REG_SZ;
    if (o.type) {
        bool known = false;
        for (const auto& t : kTypes)
            if (sameAscii(*o.type, t.name)) type = t.type, known = true;
        if (!known)
            throw UsageError{
                "unknown type " + inkw::cli::quoted(*o.type) +
                " (one of: REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ, REG_DWORD, REG_BINARY, REG_NONE)"};
    }
    std::string data;
    if (auto problem = encode(type, o, &data)) throw UsageError{*problem};
    HKEY key;
    LONG r = RegCreateKeyExA(k->root, k->sub.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (r != ERROR_SUCCESS) return failure(describe(static_cast<DWORD>(r)));
    if (o.valueName || o.data || o.type) {
        std::string name = o.valueName.value_or("");
        bool exists =
            RegQueryValueExA(key, name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
        std::string shown = name.empty() ? "(Default)" : inkw::cp932::toUtf8(name);
        if (exists && !o.force && !confirm("Value " + shown + " exists, overwrite")) {
            RegCloseKey(key);
            return failure("The operation was cancelled.");
        }
        r = RegSetValueExA(key, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(data.data()),
                           static_cast<DWORD>(data.size()));
    }
    RegCloseKey(key);
    if (r != ERROR_SUCCESS) return failure(describe(static_cast<DWORD>(r)));
    std::printf("The operation completed successfully.\n");
    return 0;
}

int doDelete(const Options& o) {
    auto k = keyName(o.positional[0]);
    if (!k) badKey(o.positional[0]);
    if (!o.valueName && !o.allValues) {
        if (k->sub.empty()) throw UsageError{"a root key cannot be deleted"};
        if (!o.force && !confirm("Permanently delete the registry key " + inkw::cp932::toUtf8(k->full)))
            return failure("The operation was cancelled.");
        DWORD r = SHDeleteKeyA(k->root, k->sub.c_str());
        if (r != ERROR_SUCCESS) return failure(describe(r));
        std::printf("The operation completed successfully.\n");
        return 0;
    }
    HKEY key;
    LONG r = RegOpenKeyExA(k->root, k->sub.c_str(), 0, KEY_READ | KEY_SET_VALUE, &key);
    if (r != ERROR_SUCCESS) return failure(describe(static_cast<DWORD>(r)));
    std::string what =
        o.allValues ? "all values under " + inkw::cp932::toUtf8(k->full)
                    : "the registry value " + (o.valueName->empty() ? std::string("(Default)")
                                                                    : inkw::cp932::toUtf8(*o.valueName));
    if (!o.force && !confirm("Delete " + what)) {
        RegCloseKey(key);
        return failure("The operation was cancelled.");
    }
    if (o.allValues) {
        std::vector<inkw::registry::Value> values;
        r = static_cast<LONG>(inkw::registry::readValues(key, &values));
        for (const auto& v : values)
            if (r != ERROR_SUCCESS || (r = RegDeleteValueA(key, v.name.c_str())) != ERROR_SUCCESS) break;
    } else {
        r = RegDeleteValueA(key, o.valueName->c_str());
    }
    RegCloseKey(key);
    if (r != ERROR_SUCCESS) return failure(describe(static_cast<DWORD>(r)));
    std::printf("The operation completed successfully.\n");
    return 0;
}

// A DOS path names a file in the machine; anything else is a host path.
std::string hostFile(const std::string& arg) {
    std::string mapped = inkw::machine::hostPathFromDos(arg);
    return mapped.empty() ? arg : mapped;
}

int doImport(const Options& o) {
    inkw::regfile::Problem problem;
    std::string path = hostFile(o.positional[0]);
    if (inkw::regfile::importFile(path, &problem) != ERROR_SUCCESS) {
        if (problem.line)
            return failure(o.positional[0] + " line " + std::to_string(problem.line) + ": " +
                           problem.message);
        return failure(problem.message);
    }
    std::printf("The operation completed successfully.\n");
    return 0;
}

int doExport(const Options& o) {
    std::string path = hostFile(o.positional[1]);
    std::string text;
    DWORD r = inkw::regfile::exportKey(inkw::cp932::fromUtf8(o.positional[0]), &text);
    if (r == ERROR_INVALID_PARAMETER) badKey(o.positional[0]);
    if (r != ERROR_SUCCESS) return failure(describe(r));
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && !o.force &&
        !confirm("File " + o.positional[1] + " already exists. Overwrite"))
        return failure("The operation was cancelled.");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) return failure("cannot write " + path + ": " + std::strerror(errno));
    std::printf("The operation completed successfully.\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return inkw::cli::run(
        {"reg", kUsage, inkw::cli::Style::Switches}, argc, argv, [](std::span<char* const> args) {
            if (args.empty())
                throw UsageError{"missing the operation (query, add, delete, import or export)"};
            std::string verb = args[0];
            struct Verb {
                const char* name;
                size_t positionals;
                int (*run)(const Options&);
            } verbs[] = {{"query", 1, doQuery},
                         {"add", 1, doAdd},
                         {"delete", 1, doDelete},
                         {"import", 1, doImport},
                         {"export", 2, doExport}};
            for (const Verb& v : verbs) {
                if (!sameAscii(verb, v.name)) continue;
                Options o = parse(v.name, args.subspan(1), v.positionals);
                inkw::cli::requireMachine(inkw::cli::MachineUse::Existing);
                return v.run(o);
            }
            throw UsageError{"unknown operation " + inkw::cli::quoted(verb) +
                             " (one of: query, add, delete, import, export)"};
        });
}
