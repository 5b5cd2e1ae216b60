// The desktop's notification service (freedesktop notifications over the session bus), asked
// through the bus's own command-line client so that nothing here links the bus library. Without a
// session bus or a notification service the request fails, quietly.
#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "x11.h"

extern char** environ;

namespace inkw::x11 {

namespace {

std::string onPath(const char* name) {
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "";
    size_t at = 0;
    while (at <= rest.size()) {
        size_t colon = rest.find(':', at);
        std::string candidate =
            rest.substr(at, colon == std::string::npos ? std::string::npos : colon - at) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        if (colon == std::string::npos) break;
        at = colon + 1;
    }
    return {};
}

// A GVariant text literal: quotes and backslashes escaped.
std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'' || c == '\\') out += '\\';
        out += c;
    }
    return out + "'";
}

}  // namespace

bool notifyDesktop(const std::string& summaryUtf8, const std::string& bodyUtf8) {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!bus || !*bus) return false;
    std::string gdbus = onPath("gdbus");
    if (gdbus.empty()) return false;
    // Arguments go to the program as a list, never through a shell.
    std::string args[] = {gdbus,
                          "call",
                          "--session",
                          "--dest=org.freedesktop.Notifications",
                          "--object-path=/org/freedesktop/Notifications",
                          "--method=org.freedesktop.Notifications.Notify",
                          "Inkwarden",
                          "0",
                          "printer",
                          quoted(summaryUtf8),
                          quoted(bodyUtf8),
                          "[]",
                          "{}",
                          "5000"};
    char* argv[sizeof args / sizeof args[0] + 1];
    for (size_t i = 0; i < sizeof args / sizeof args[0]; ++i) argv[i] = args[i].data();
    argv[sizeof args / sizeof args[0]] = nullptr;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    bool started = posix_spawn(&pid, gdbus.c_str(), &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!started) return false;
    // The client ends in moments (or when the bus gives up on it); a thread of its own reaps it,
    // so the window's thread never waits for the desktop.
    try {
        std::thread([pid] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // Without a thread the ended client stays a zombie until the process ends: harmless.
    }
    return true;
}

}  // namespace inkw::x11
