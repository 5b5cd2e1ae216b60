// A machine of its own for a fuzz program: a fresh root in a temporary folder (on tmpfs when
// there is one), made once per process and removed at exit.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {

inline const std::string& machineRoot() {
    static const std::string root = [] {
        std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string pattern = base + "/inkw-fuzz-XXXXXX";
        char* made = ::mkdtemp(pattern.data());
        std::string r = made ? made : "";
        ::setenv("INKWARDEN_ROOT", r.c_str(), 1);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(std::getenv("INKWARDEN_ROOT"), ec);
        });
        return r;
    }();
    return root;
}

// Aborts with a message: a property of the code under test did not hold.
[[noreturn]] inline void broken(const char* what) {
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

}  // namespace fuzz
