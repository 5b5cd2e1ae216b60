// The process's current folder, in DOS form when it lies inside the machine. Relative names given
// to the module search and to files are taken from it.
#include <windows.h>
#include <base/barrier.h>

#include <inkw/machine.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

std::string hostCurrent() {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::current_path(ec);
    return ec ? std::string() : p.string();
}

// A DOS or host path to a host path; a relative name is taken from the current folder, matched
// without regard to case inside the machine as every DOS path is.
std::string hostPathOf(const std::string& path) {
    std::string host = inkw::machine::hostPathFromDos(path);
    if (!host.empty()) return host;
    std::string current = inkw::machine::dosPathFromHost(hostCurrent());
    bool dos = current.size() >= 2 && current[1] == ':';
    char separator = dos ? '\\' : '/';
    std::string joined = current;
    if (!joined.empty() && joined.back() != '\\' && joined.back() != '/') joined += separator;
    joined += path;
    if (dos) return inkw::machine::hostPathFromDos(joined);
    for (char& c : joined)
        if (c == '\\') c = '/';
    return joined;
}

}  // namespace

extern "C" DWORD WINAPI GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer) {
    return inkw::barrier::lastError("GetCurrentDirectoryA", DWORD(0), [&]() -> DWORD {
        std::string host = hostCurrent();
        if (host.empty()) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return 0;
        }
        std::string dos = inkw::machine::dosPathFromHost(host);
        // Too small a buffer (or none): the size needed, terminator included.
        if (!lpBuffer || nBufferLength < dos.size() + 1) return static_cast<DWORD>(dos.size() + 1);
        dos.copy(lpBuffer, dos.size());
        lpBuffer[dos.size()] = '\0';
        return static_cast<DWORD>(dos.size());
    });
}

extern "C" BOOL WINAPI SetCurrentDirectoryA(LPCSTR lpPathName) {
    return inkw::barrier::lastError("SetCurrentDirectoryA", BOOL(FALSE), [&]() -> BOOL {
        if (!lpPathName || !*lpPathName) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        std::string host = hostPathOf(lpPathName);
        std::error_code ec;
        auto status = std::filesystem::status(host, ec);
        if (!std::filesystem::exists(status)) {
            bool parentExists = std::filesystem::is_directory(std::filesystem::path(host).parent_path(), ec);
            SetLastError(parentExists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
            return FALSE;
        }
        if (!std::filesystem::is_directory(status)) {
            SetLastError(ERROR_DIRECTORY);
            return FALSE;
        }
        if (::chdir(host.c_str()) != 0) {
            SetLastError(errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND);
            return FALSE;
        }
        return TRUE;
    });
}
