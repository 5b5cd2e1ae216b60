// Processes by number, from the host's process table (/proc).
#include <inkw/processes.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <signal.h>
#include <sys/types.h>

namespace inkw::processes {

bool exists(uint32_t pid) {
    if (pid == 0 || pid > uint32_t(INT32_MAX)) return false;
    // EPERM: it exists, run by another user.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

uint64_t startTime(uint32_t pid) {
    if (pid == 0 || pid > uint32_t(INT32_MAX)) return 0;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%u/stat", pid);
    FILE* f = std::fopen(path, "r");
    if (!f) return 0;
    char buf[1024];
    size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = 0;
    // The command name may hold blanks and parentheses; fields resume after the last ')'.
    char* p = std::strrchr(buf, ')');
    if (!p) return 0;
    ++p;
    char state = 0;
    unsigned long long start = 0;
    // Fields after the name: state (3), then 4..21 skipped, starttime is field 22.
    if (std::sscanf(p, " %c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                    &state, &start) != 2)
        return 0;
    if (state == 'Z' || state == 'X') return 0;
    return start;
}

}  // namespace inkw::processes
