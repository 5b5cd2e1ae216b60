// Registry dumps and running built programs, for tests.
#include <inkw_test/registry_dump.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <vector>

extern char** environ;

namespace inkw_test {
namespace {

void dumpKey(HKEY parent, const std::string& name, const std::string& path, std::string& out) {
    HKEY h = nullptr;
    if (RegOpenKeyExA(parent, name.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return;
    out += path + "\n";
    for (DWORD i = 0;; ++i) {
        char valueName[16384];
        DWORD nameLen = sizeof valueName;
        DWORD dataLen = 0, type = 0;
        if (RegEnumValueA(h, i, valueName, &nameLen, nullptr, &type, nullptr, &dataLen) != ERROR_SUCCESS)
            break;
        std::vector<BYTE> data(dataLen + 1);
        nameLen = sizeof valueName;
        DWORD size = static_cast<DWORD>(data.size());
        if (RegEnumValueA(h, i, valueName, &nameLen, nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
            break;
        out += path + "|" + std::string(valueName, nameLen) + "|" + std::to_string(type) + "|" +
               std::string(reinterpret_cast<char*>(data.data()), size) + "\n";
    }
    for (DWORD i = 0;; ++i) {
        char child[256];
        DWORD len = sizeof child;
        if (RegEnumKeyExA(h, i, child, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        dumpKey(h, child, path + "\\" + child, out);
    }
    RegCloseKey(h);
}

}  // namespace

std::string dumpRegistry(HKEY root, const std::string& path) {
    std::string out;
    dumpKey(root, path, path, out);
    return out;
}

std::string builtBinaryDir() {
    char self[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return ".";
    std::string p(self, static_cast<size_t>(n));
    return p.substr(0, p.rfind('/'));
}

int runBuiltProgram(const std::string& name, const std::initializer_list<std::string>& args) {
    std::vector<std::string> all{builtBinaryDir() + "/" + name};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace inkw_test
