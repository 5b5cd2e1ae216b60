// File search for LoadLibraryA and CreateProcessA.
#include "search.h"

#include <windows.h>

#include <inkw/codepage.h>
#include <inkw/machine.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace inkw::kernel {
namespace {

bool isLead(unsigned char c) { return cp932::isLeadByte(c); }

// Offset of the last component's first byte.
size_t lastComponentStart(std::string_view path) {
    size_t start = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(path[i]);
        if (isLead(c) && i + 1 < path.size()) {
            ++i;
            continue;
        }
        if (c == '\\' || c == '/' || c == ':') start = i + 1;
    }
    return start;
}

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool isFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// The system and Windows folders are the machine's: its Windows version decides them.
std::string machineFolder(UINT (*query)(LPSTR, UINT)) {
    char buf[MAX_PATH + 1] = {};
    UINT n = query(buf, sizeof buf);
    if (n == 0 || n >= sizeof buf) return {};
    return inkw::machine::hostPathFromDos(std::string(buf, n));
}

std::string currentFolder() {
    std::error_code ec;
    return fs::current_path(ec).string();
}

}  // namespace

std::string foldName(std::string_view name) { return cp932::foldLower(name); }

bool hasPath(std::string_view name) {
    if (name.size() >= 2 && name[1] == ':') return true;
    return lastComponentStart(name) != 0;
}

std::string withDefaultExtension(std::string_view name, std::string_view extension) {
    std::string out(name);
    std::string_view last = name.substr(lastComponentStart(name));
    if (!last.empty() && last.back() == '.') {
        out.pop_back();
        return out;
    }
    if (last.find('.') == std::string_view::npos) out += extension;
    return out;
}

std::string findInFolder(const std::string& dir, std::string_view name) {
    if (dir.empty() || name.empty()) return {};
    std::string exact = dir + "/" + std::string(name);
    if (isRegularFile(exact)) return exact;
    std::string want = foldName(name);
    std::error_code ec;
    fs::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (foldName(entry) == want && isRegularFile(dir + "/" + entry)) return dir + "/" + entry;
    }
    return {};
}

bool isAbsolute(std::string_view path) {
    bool rooted = path.size() >= 1 && (path[0] == '/' || path[0] == '\\');
    bool drive = path.size() >= 2 && path[1] == ':';
    return rooted || drive;
}

Result<std::string> resolveFile(std::string_view path) {
    if (!isAbsolute(path)) return resolveFileFrom(currentFolder(), path);
    std::string host = inkw::machine::hostPathFromDos(path);
    if (host.empty()) return fail(ERROR_PATH_NOT_FOUND);
    if (isRegularFile(host)) return host;
    std::string parent = fs::path(host).parent_path().string();
    return fail(isFolder(parent) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
}

Result<std::string> resolveFileFrom(const std::string& base, std::string_view path) {
    // Each component matched without regard to case.
    std::string dir = base;
    std::vector<std::string> parts = machine::splitPath(path);
    if (parts.empty()) return fail(ERROR_FILE_NOT_FOUND);
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (part == ".") continue;
        if (part == "..") {
            dir = fs::path(dir).parent_path().string();
            continue;
        }
        std::string next = dir + "/" + part;
        if (!isFolder(next)) {
            next.clear();
            std::error_code ec;
            fs::directory_iterator it(dir, ec), end;
            for (; !ec && it != end; it.increment(ec)) {
                std::string entry = it->path().filename().string();
                if (foldName(entry) == foldName(part) && isFolder(dir + "/" + entry)) {
                    next = dir + "/" + entry;
                    break;
                }
            }
            if (next.empty()) return fail(ERROR_PATH_NOT_FOUND);
        }
        dir = next;
    }
    std::string found = findInFolder(dir, parts.back());
    if (found.empty()) return fail(ERROR_FILE_NOT_FOUND);
    return found;
}

const std::string& programPath() {
    static const std::string path = [] {
        std::error_code ec;
        return fs::read_symlink("/proc/self/exe", ec).string();
    }();
    return path;
}

std::string programFolder() { return fs::path(programPath()).parent_path().string(); }

namespace {
void appendPath(std::vector<std::string>& dirs) {
    if (const char* path = std::getenv("PATH")) {
        std::string_view rest(path);
        while (!rest.empty()) {
            size_t colon = rest.find(':');
            std::string_view part = rest.substr(0, colon);
            if (!part.empty()) dirs.emplace_back(part);
            if (colon == std::string_view::npos) break;
            rest = rest.substr(colon + 1);
        }
    }
}
}  // namespace

std::vector<std::string> soundFolders() {
    std::vector<std::string> dirs;
    dirs.push_back(currentFolder());
    dirs.push_back(machineFolder(GetWindowsDirectoryA));
    dirs.push_back(machineFolder(GetSystemDirectoryA));
    appendPath(dirs);
    return dirs;
}

std::vector<std::string> searchFolders() {
    std::vector<std::string> dirs;
    dirs.push_back(programFolder());
    dirs.push_back(currentFolder());
    std::string system = machineFolder(GetSystemDirectoryA);
    std::string windows = machineFolder(GetWindowsDirectoryA);
    dirs.push_back(system);
    // NT also searches the 16-bit system folder, which no function names.
    if (foldName(fs::path(system).filename().string()) == "system32") {
        std::string system16 = windows + "/system";
        std::error_code ec;
        fs::directory_iterator it(windows, ec), end;
        for (; !ec && it != end; it.increment(ec))
            if (foldName(it->path().filename().string()) == "system") system16 = it->path().string();
        dirs.push_back(system16);
    }
    dirs.push_back(windows);
    appendPath(dirs);
    return dirs;
}

std::string searchFile(std::string_view name) {
    for (const std::string& dir : searchFolders()) {
        std::string found = findInFolder(dir, name);
        if (!found.empty()) return found;
    }
    return {};
}

}  // namespace inkw::kernel
