// The machine's root folder and the mapping between DOS paths and host paths inside it.
#include <inkw/codepage.h>
#include <inkw/machine.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

extern char** environ;

namespace inkw::machine {
namespace {

// Lead bytes of code page 932; a trail byte may look like an ASCII letter or a backslash, so
// case folding and splitting must step over double-byte characters.
bool isLead(unsigned char c) { return cp932::isLeadByte(c); }

std::string foldAscii(std::string_view s) { return cp932::foldLower(s); }

// The entries of the environment the root depends on, found in one pass over it, with what
// tells a later change of the environment from none: the array, its length, its last entry and
// the slot of each entry found.
struct EnvironmentMark {
    static constexpr const char* kNames[] = {"INKWARDEN_ROOT=", "XDG_DATA_HOME=", "HOME="};
    char** env = nullptr;
    size_t count = 0;
    const char* last = nullptr;
    size_t slot[3] = {};
    const char* entry[3] = {};  // the entry as it stood ("NAME=value"), null when missing

    const char* value(int i) const {
        if (!entry[i]) return nullptr;
        const char* v = entry[i] + std::strlen(kNames[i]);
        return *v ? v : nullptr;
    }
};

EnvironmentMark markEnvironment() {
    EnvironmentMark m;
    m.env = environ;
    for (char** e = m.env; e && *e; ++e, ++m.count) {
        m.last = *e;
        for (int i = 0; i < 3; ++i) {
            if (m.entry[i] ||
                std::strncmp(*e, EnvironmentMark::kNames[i], std::strlen(EnvironmentMark::kNames[i])))
                continue;
            m.entry[i] = *e;
            m.slot[i] = m.count;
        }
    }
    return m;
}

std::string rawRoot(const EnvironmentMark& m) {
    if (const char* env = m.value(0)) return env;
    std::string base;
    if (const char* xdg = m.value(1))
        base = xdg;
    else if (const char* home = m.value(2))
        base = std::string(home) + "/.local/share";
    else
        base = "/tmp";
    return base + "/inkwarden/machine";
}

std::string normalRoot(const std::string& raw) {
    std::error_code ec;
    fs::path p = fs::absolute(raw, ec);
    if (ec) p = raw;
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

// Roots are interned so that the references handed out stay valid when a test or a tool points
// INKWARDEN_ROOT somewhere else during the life of the process.
std::mutex g_lock;
std::set<std::string>& interned() {
    static std::set<std::string> names;
    return names;
}

const std::string& intern(std::string s) {
    std::lock_guard<std::mutex> guard(g_lock);
    return *interned().insert(std::move(s)).first;
}

void makeFolders(const std::string& root) {
    std::error_code ec;
    fs::create_directories(root + "/run", ec);
    fs::create_directories(root + "/drive_c/windows/system", ec);
    fs::create_directories(root + "/drive_c/windows/system32", ec);
}

// The name of an existing entry of `dir` that matches `name` without regard to case, else the
// lower-case form of `name`.
std::string matchComponent(const std::string& dir, const std::string& name) {
    std::error_code ec;
    if (fs::exists(dir + "/" + name, ec)) return name;
    std::string want = foldAscii(name);
    fs::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (foldAscii(entry) == want) return entry;
    }
    return want;
}

}  // namespace

namespace {

// The root as this thread last resolved it, with the environment it came from. Only pointers to
// interned strings are kept per thread: nothing here is destroyed when a thread ends, so a window
// destroyed at its thread's end can still ask for the machine.
struct ResolvedRoot {
    EnvironmentMark mark;
    const std::string* entry[3] = {};  // interned copies of the entries' texts
    const std::string* raw = nullptr;  // the root as the environment names it
    const std::string* root = nullptr;
};
thread_local ResolvedRoot t_resolved;

// Whether the environment still holds what `r` was resolved from, without a search through it.
// setenv, putenv and unsetenv change the array itself: an entry set again is a new pointer in its
// slot (glibc hands out the same pointer again only for the same text), a removal moves the later
// entries down over it, an addition lands after the last entry (or in a new array). So an entry
// found is still there while its slot holds the same pointer with the same text (putenv's own
// buffer may be written in place), and a missing one is still missing while the array, its length
// and its last entry stay. (A program that removes and sets its last entry again and adds
// INKWARDEN_ROOT in between, keeping the length, is not told apart; the machine's own code and
// tests set the root, which the first check covers exactly.)
bool stillHolds(const ResolvedRoot& r) {
    const EnvironmentMark& m = r.mark;
    char** env = environ;
    if (!r.root || env != m.env || !env) return false;
    auto entryHolds = [&](int i) {
        return env[m.slot[i]] == m.entry[i] && std::strcmp(m.entry[i], r.entry[i]->c_str()) == 0;
    };
    if (m.value(0)) return entryHolds(0);
    if (m.count == 0 ? env[0] != nullptr : env[m.count] != nullptr || env[m.count - 1] != m.last)
        return false;
    for (int i = 0; i < 3; ++i)
        if (m.entry[i] && !entryHolds(i)) return false;
    return true;
}

}  // namespace

const std::string& root() {
    // The common case, asked on every registry call, looks at two or three words of the
    // environment and compares one entry.
    if (stillHolds(t_resolved)) return *t_resolved.root;
    ResolvedRoot r;
    r.mark = markEnvironment();
    for (int i = 0; i < 3; ++i)
        if (r.mark.entry[i]) r.entry[i] = &intern(r.mark.entry[i]);
    std::string raw = rawRoot(r.mark);
    if (t_resolved.root && raw == *t_resolved.raw) {
        r.raw = t_resolved.raw;
        r.root = t_resolved.root;
    } else {
        r.raw = &intern(raw);
        r.root = &intern(normalRoot(raw));
        makeFolders(*r.root);
    }
    t_resolved = r;
    return *r.root;
}

std::string configuredRoot() { return normalRoot(rawRoot(markEnvironment())); }

const std::string& runtimeDir() {
    static thread_local const std::string* last = nullptr;
    static thread_local const std::string* lastRoot = nullptr;
    const std::string& r = root();
    if (last && lastRoot == &r) return *last;
    last = &intern(r + "/run");
    lastRoot = &r;
    return *last;
}

std::string hostPathFromDos(std::string_view path) {
    if (path.empty()) return {};
    if (path[0] == '/') return std::string(path);
    char drive = 0;
    std::string_view rest;
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
        drive = static_cast<char>(std::tolower(static_cast<unsigned char>(path[0])));
        rest = path.substr(2);
        // "C:NAME" is relative to the drive's current folder, which this machine does not keep.
        if (!rest.empty() && rest[0] != '\\' && rest[0] != '/') return {};
    } else if (path[0] == '\\' && !(path.size() > 1 && path[1] == '\\')) {
        // A rooted path without a drive names the system drive.
        drive = 'c';
        rest = path;
    } else {
        return {};
    }
    std::string host = root() + "/drive_" + drive;
    std::vector<std::string> kept;
    for (std::string& part : splitPath(rest)) {
        if (part == ".") continue;
        if (part == "..") {
            if (!kept.empty()) kept.pop_back();
            continue;
        }
        kept.push_back(std::move(part));
    }
    for (const std::string& part : kept) host += "/" + matchComponent(host, part);
    return host;
}

std::string hostPathOf(std::string_view path) {
    if (path.empty()) return {};
    bool relative = path[0] != '/' && path[0] != '\\' && !(path.size() >= 2 && path[1] == ':');
    if (!relative) return hostPathFromDos(path);
    std::error_code ec;
    std::string host = fs::current_path(ec).string();
    if (ec) return {};
    for (std::string& part : splitPath(path)) {
        if (part == ".") continue;
        if (part == "..") {
            host = fs::path(host).parent_path().string();
            continue;
        }
        host += "/" + matchComponent(host, part);
    }
    return host;
}

std::string dosPathFromHost(std::string_view hostPath) {
    const std::string& r = root();
    std::string prefix = r + "/drive_";
    if (hostPath.size() < prefix.size() + 1 || hostPath.substr(0, prefix.size()) != prefix)
        return std::string(hostPath);
    char drive = hostPath[prefix.size()];
    if (!std::isalpha(static_cast<unsigned char>(drive))) return std::string(hostPath);
    std::string_view rest = hostPath.substr(prefix.size() + 1);
    if (!rest.empty() && rest[0] != '/') return std::string(hostPath);
    std::string dos;
    dos += static_cast<char>(std::toupper(static_cast<unsigned char>(drive)));
    dos += ":\\";
    bool first = true;
    size_t i = 0;
    while (i < rest.size()) {
        while (i < rest.size() && rest[i] == '/') ++i;
        size_t j = rest.find('/', i);
        if (j == std::string_view::npos) j = rest.size();
        if (j > i) {
            if (!first) dos += '\\';
            dos.append(rest.substr(i, j - i));
            first = false;
        }
        i = j;
    }
    return dos;
}

std::vector<std::string> splitPath(std::string_view path) {
    std::vector<std::string> parts;
    std::string cur;
    for (size_t i = 0; i < path.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(path[i]);
        if (isLead(c) && i + 1 < path.size()) {
            cur += path[i];
            cur += path[++i];
            continue;
        }
        if (c == '\\' || c == '/') {
            if (!cur.empty()) parts.push_back(std::move(cur));
            cur.clear();
            continue;
        }
        cur += path[i];
    }
    if (!cur.empty()) parts.push_back(std::move(cur));
    return parts;
}

}  // namespace inkw::machine
