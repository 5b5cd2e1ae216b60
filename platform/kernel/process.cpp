// Processes: CreateProcessA, the command line a process was started with, its startup
// information, its exit code. A child gets its raw command line and startup information in a
// sealed memory file named by an environment variable (no shell runs). A WinMain program gets
// nothing else, so what the line holds (a password, say) stays out of `ps`; a program whose entry
// is main(argc, argv) gets the line split by the C runtime's rules on its argument list as well.
// The same file carries the child's 32-bit exit code back to its parent.
#include <windows.h>

#include <inkw/codepage.h>
#include <inkw/machine.h>
#include <inkw/program.h>
#include <inkw/trace.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

#include <base/barrier.h>
#include <kernel/input_idle.h>
#include <linux/futex.h>
#include <sys/syscall.h>

#include "command_line.h"
#include "elf_image.h"
#include "modules_internal.h"
#include "objects.h"
#include "process_internal.h"
#include "search.h"

extern char** environ;

namespace inkw::kernel {
namespace {

constexpr const char* kStartupVariable = "INKWARDEN_STARTUP_FD";
constexpr const char* kStartupName = "inkw-startup";
constexpr uint32_t kStartupMagic = 0x534B4E49;  // "INKS"
constexpr DWORD kSwShowDefault = 10;
// The whole record may not exceed this: a command line is at most 32 KiB on Windows.
constexpr uint32_t kMaxText = 64 * 1024;

struct StartupRecord {
    uint32_t magic;
    uint32_t exited;  // written by the child as it ends
    uint32_t exitCode;
    uint32_t flags;
    uint32_t showWindow;
    uint32_t x, y, xSize, ySize, xCountChars, yCountChars, fillAttribute;
    // Written by the child the first time it waits for input with none pending (1); by the
    // parent's reaper when the child ended before that (2). Both sides sleep on it as a futex.
    uint32_t idle;
    uint32_t commandLength;
    uint32_t titleLength;
    // command line bytes, then title bytes
};

struct SelfStartup {
    std::string commandLine;
    std::string title;
    STARTUPINFOA info{};
    int fd = -1;                      // the parent's record, for the exit code
    StartupRecord* shared = nullptr;  // the same record mapped, for the idle word
};

constexpr uint32_t kNotIdleYet = 0, kIdle = 1, kEndedBeforeIdle = 2;

StartupRecord* mapRecord(int fd) {
    void* p = ::mmap(nullptr, sizeof(StartupRecord), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    return p == MAP_FAILED ? nullptr : static_cast<StartupRecord*>(p);
}

void wakeIdleWaiters(StartupRecord* rec) {
    ::syscall(SYS_futex, &rec->idle, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
}

std::string quoteIfBlank(const std::string& arg) {
    if (!arg.empty() && arg.find_first_of(" \t") == std::string::npos) return arg;
    return "\"" + arg + "\"";
}

bool validUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

// A program started by hand from a Linux shell: its arguments joined with blanks.
std::string commandLineFromArguments() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    size_t start = 0;
    while (start < raw.size()) {
        size_t end = raw.find('\0', start);
        if (end == std::string::npos) end = raw.size();
        args.push_back(raw.substr(start, end - start));
        start = end + 1;
    }
    std::string line;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) line += ' ';
        // The program name is quoted when it holds a blank, so that the tail rule finds its end.
        line += i == 0 ? quoteIfBlank(args[0]) : args[i];
    }
    // A shell speaks UTF-8; programs read the system code page. Bytes that are not UTF-8 are
    // taken as they are.
    bool ascii =
        std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii && validUtf8(line)) line = inkw::cp932::fromUtf8(line);
    return line;
}

bool isOurRecord(int fd) {
    char link[64], target[256] = {};
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = ::readlink(link, target, sizeof target - 1);
    return n > 0 && std::strncmp(target, "/memfd:inkw-startup", 19) == 0;
}

bool readRecord(int fd, SelfStartup& out) {
    StartupRecord rec{};
    if (::pread(fd, &rec, sizeof rec, 0) != static_cast<ssize_t>(sizeof rec)) return false;
    if (rec.magic != kStartupMagic || rec.commandLength > kMaxText || rec.titleLength > kMaxText)
        return false;
    std::string text(rec.commandLength + rec.titleLength, '\0');
    if (!text.empty() &&
        ::pread(fd, text.data(), text.size(), sizeof rec) != static_cast<ssize_t>(text.size()))
        return false;
    out.commandLine = text.substr(0, rec.commandLength);
    out.title = text.substr(rec.commandLength);
    out.info.cb = sizeof(STARTUPINFOA);
    out.info.dwFlags = rec.flags;
    out.info.wShowWindow = static_cast<WORD>(rec.showWindow);
    out.info.dwX = rec.x;
    out.info.dwY = rec.y;
    out.info.dwXSize = rec.xSize;
    out.info.dwYSize = rec.ySize;
    out.info.dwXCountChars = rec.xCountChars;
    out.info.dwYCountChars = rec.yCountChars;
    out.info.dwFillAttribute = rec.fillAttribute;
    return true;
}

SelfStartup* g_self = nullptr;

// Runs as the platform library loads, before the program's main: the record's descriptor must
// not leak into the program's own children, and its variable must not mislead them.
__attribute__((constructor)) void takeStartupRecord() {
    auto* self = new SelfStartup;  // lives as long as the process
    self->info.cb = sizeof(STARTUPINFOA);
    if (const char* var = std::getenv(kStartupVariable)) {
        char* end = nullptr;
        long fd = std::strtol(var, &end, 10);
        if (end && *end == 0 && fd >= 0 && fd < INT_MAX && isOurRecord(static_cast<int>(fd)) &&
            readRecord(static_cast<int>(fd), *self)) {
            self->fd = static_cast<int>(fd);
            ::fcntl(self->fd, F_SETFD, FD_CLOEXEC);
            self->shared = mapRecord(self->fd);
        }
        ::unsetenv(kStartupVariable);
    }
    g_self = self;
}

SelfStartup& self() {
    if (!g_self) takeStartupRecord();
    return *g_self;
}

const std::string& commandLine() {
    SelfStartup& s = self();
    static std::once_flag once;
    std::call_once(once, [&] {
        if (s.fd < 0) s.commandLine = commandLineFromArguments();
    });
    return s.commandLine;
}

void recordExitCode(UINT code) {
    SelfStartup& s = self();
    if (s.fd < 0) return;
    uint32_t words[2] = {1, code};
    (void)::pwrite(s.fd, words, sizeof words, offsetof(StartupRecord, exited));
}

}  // namespace

void noteInputIdle() {
    static std::atomic<bool> told{false};
    if (told.load(std::memory_order_relaxed) || told.exchange(true)) return;
    StartupRecord* rec = self().shared;
    if (!rec) return;
    std::atomic_ref<uint32_t>(rec->idle).store(kIdle);
    wakeIdleWaiters(rec);
}

namespace {

// ---- children ----

struct Child {
    ~Child() {
        if (shared) ::munmap(shared, sizeof(StartupRecord));
    }
    pid_t pid = 0;
    int record = -1;
    StartupRecord* shared = nullptr;  // the record mapped, for the idle word
    bool gui = false;                 // a WinMain program, which has a message queue
    std::mutex lock;
    std::condition_variable ended;
    bool exited = false;
    DWORD exitCode = STILL_ACTIVE;
    bool terminated = false;
    DWORD terminateCode = 0;

    Result<DWORD> wait(DWORD milliseconds) {
        std::unique_lock<std::mutex> guard(lock);
        auto done = [&] { return exited; };
        if (milliseconds == INFINITE)
            ended.wait(guard, done);
        else if (!ended.wait_for(guard, std::chrono::milliseconds(milliseconds), done))
            return DWORD{WAIT_TIMEOUT};
        return DWORD{WAIT_OBJECT_0};
    }
    DWORD code() {
        std::lock_guard<std::mutex> guard(lock);
        return exited ? exitCode : STILL_ACTIVE;
    }
};

class ProcessObject final : public Object {
public:
    explicit ProcessObject(std::shared_ptr<Child> c) : child(std::move(c)) {}
    ObjectKind kind() const override { return ObjectKind::Process; }
    Result<DWORD> wait(DWORD milliseconds) override { return child->wait(milliseconds); }
    std::shared_ptr<Child> child;
};

// The child's main thread: it ends with its process.
class ChildThreadObject final : public Object {
public:
    explicit ChildThreadObject(std::shared_ptr<Child> c) : child(std::move(c)) {}
    ObjectKind kind() const override { return ObjectKind::Thread; }
    Result<DWORD> wait(DWORD milliseconds) override { return child->wait(milliseconds); }
    std::shared_ptr<Child> child;
};

// A process that ended without telling its exit code ended by a signal or by exit(): the
// nearest Windows codes for what happened.
DWORD codeFromStatus(int status, const Child& c) {
    if (WIFEXITED(status)) return static_cast<DWORD>(WEXITSTATUS(status));
    if (!WIFSIGNALED(status)) return 1;
    int sig = WTERMSIG(status);
    if (c.terminated && sig == SIGKILL) return c.terminateCode;
    switch (sig) {
        case SIGSEGV:
        case SIGBUS:
            return 0xC0000005;  // access violation
        case SIGILL:
            return 0xC000001D;  // illegal instruction
        case SIGFPE:
            return 0xC0000094;  // integer divide by zero
        case SIGABRT:
            return 3;  // abort()
        default:
            return 1;
    }
}

void reap(std::shared_ptr<Child> c) {
    int status = 0;
    while (::waitpid(c->pid, &status, 0) < 0 && errno == EINTR) {
    }
    uint32_t words[2] = {0, 0};
    bool told = ::pread(c->record, words, sizeof words, offsetof(StartupRecord, exited)) == sizeof words &&
                words[0] == 1;
    std::lock_guard<std::mutex> guard(c->lock);
    c->exitCode = (told && !c->terminated) ? words[1] : codeFromStatus(status, *c);
    c->exited = true;
    ::close(c->record);
    c->record = -1;
    if (c->shared) {
        uint32_t notYet = kNotIdleYet;
        std::atomic_ref<uint32_t>(c->shared->idle).compare_exchange_strong(notYet, kEndedBeforeIdle);
        wakeIdleWaiters(c->shared);
    }
    c->ended.notify_all();
}

int makeRecord(const std::string& commandLine, const STARTUPINFOA& si) {
    int fd = ::memfd_create(kStartupName, MFD_CLOEXEC);
    if (fd < 0) return -1;
    std::string title = si.lpTitle ? si.lpTitle : "";
    StartupRecord rec{};
    rec.magic = kStartupMagic;
    rec.flags = si.dwFlags;
    rec.showWindow = si.wShowWindow;
    rec.x = si.dwX;
    rec.y = si.dwY;
    rec.xSize = si.dwXSize;
    rec.ySize = si.dwYSize;
    rec.xCountChars = si.dwXCountChars;
    rec.yCountChars = si.dwYCountChars;
    rec.fillAttribute = si.dwFillAttribute;
    rec.commandLength = static_cast<uint32_t>(commandLine.size());
    rec.titleLength = static_cast<uint32_t>(title.size());
    std::string bytes(reinterpret_cast<const char*>(&rec), sizeof rec);
    bytes += commandLine;
    bytes += title;
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The program a command line names when no application name is given: a quoted first token,
// or else the shortest run of blank-separated words that names a file (the Windows rule for
// unquoted paths with blanks). ".EXE" is added to a name without extension.
Result<std::string> programOfCommandLine(std::string_view line) {
    size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::vector<std::string> candidates;
    if (i < line.size() && line[i] == '"') {
        size_t close = line.find('"', i + 1);
        candidates.emplace_back(
            line.substr(i + 1, close == std::string_view::npos ? std::string_view::npos : close - i - 1));
    } else {
        size_t pos = i;
        for (;;) {
            size_t blank = line.find_first_of(" \t", pos);
            candidates.emplace_back(
                line.substr(i, blank == std::string_view::npos ? std::string_view::npos : blank - i));
            if (blank == std::string_view::npos) break;
            pos = blank + 1;
        }
    }
    // The failure told is the one of the first reading.
    DWORD error = 0;
    for (const std::string& candidate : candidates) {
        if (candidate.empty()) continue;
        std::string name = withDefaultExtension(candidate, ".EXE");
        if (hasPath(name)) {
            Result<std::string> found = resolveFile(name);
            if (found) return found;
            if (!error) error = found.error();
        } else if (std::string found = searchFile(name); !found.empty()) {
            return found;
        }
        if (!error) error = ERROR_FILE_NOT_FOUND;
    }
    return fail(error ? error : ERROR_FILE_NOT_FOUND);
}

std::vector<std::string> environmentFor(LPVOID block) {
    std::vector<std::string> env;
    if (block) {
        for (const char* p = static_cast<const char*>(block); *p; p += std::strlen(p) + 1)
            env.emplace_back(p);
    } else {
        for (char** e = environ; e && *e; ++e) env.emplace_back(*e);
    }
    auto named = [](const std::string& entry, const char* name) {
        size_t n = std::strlen(name);
        return entry.size() > n && entry.compare(0, n, name) == 0 && entry[n] == '=';
    };
    std::erase_if(env, [&](const std::string& e) { return named(e, kStartupVariable); });
    // A child always lives in its parent's machine, whatever environment it was given.
    if (block && std::none_of(env.begin(), env.end(),
                              [&](const std::string& e) { return named(e, "INKWARDEN_ROOT"); }))
        env.push_back("INKWARDEN_ROOT=" + inkw::machine::root());
    return env;
}

DWORD errorForExec(int err) {
    switch (err) {
        case ENOENT:
            return ERROR_FILE_NOT_FOUND;
        case ENOTDIR:
            return ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
            return ERROR_ACCESS_DENIED;
        case ENOEXEC:
            return ERROR_BAD_EXE_FORMAT;
        case ENOMEM:
            return ERROR_NOT_ENOUGH_MEMORY;
        default:
            return ERROR_GEN_FAILURE;
    }
}

bool isWinMainProgram(const std::string& path) { return imageHasSection(path, "inkw_winmain"); }

// What goes on the child's argument list: a WinMain program (marked by inkw_winmain) gets its
// path only; any other program the C runtime's split of the line, as UTF-8 like every Linux
// program's arguments.
std::vector<std::string> argumentsFor(const std::string& path, const std::string& commandLine) {
    if (isWinMainProgram(path)) return {path};
    std::vector<std::string> args = splitCommandLine(commandLine);
    for (std::string& a : args)
        if (std::any_of(a.begin(), a.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            a = inkw::cp932::toUtf8(a);
    return args;
}

std::string exeOf(pid_t pid) {
    char link[64], target[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/%d/exe", static_cast<int>(pid));
    ssize_t n = ::readlink(link, target, sizeof target - 1);
    return n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string();
}

// Waits for the child's report on its exec: the error it failed with (the answer is its size),
// or the end of the pipe when exec closed it (0). Another process forked meanwhile (by another
// thread, and not yet exec'd) also holds the pipe open, so the wait is bounded: the child is
// taken as started once its program is no longer this one, or after kStartReportLimit.
constexpr auto kStartReportLimit = std::chrono::seconds(5);

ssize_t awaitStartReport(int fd, pid_t pid, int* err) {
    const std::string own = exeOf(::getpid());
    const auto end = std::chrono::steady_clock::now() + kStartReportLimit;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        int ready = ::poll(&p, 1, 20);
        if (ready < 0 && errno != EINTR) return 0;
        if (ready > 0) {
            ssize_t n;
            while ((n = ::read(fd, err, sizeof *err)) < 0 && errno == EINTR) {
            }
            return n;
        }
        std::string now = exeOf(pid);
        if (!now.empty() && now != own) return 0;
        // A child that has ended already (its program cannot be read any more) told its error
        // before it ended, if it had one.
        if (now.empty()) {
            pollfd last{fd, POLLIN, 0};
            if (::poll(&last, 1, 0) > 0) continue;
            return 0;
        }
        if (std::chrono::steady_clock::now() >= end) {
            INKW_TRACE("kernel", "process %d gave no start-up report; taken as started",
                       static_cast<int>(pid));
            return 0;
        }
    }
}

BOOL failBool(DWORD code) {
    SetLastError(code);
    return FALSE;
}

// What the suite passes, and flags that only matter to consoles, WOW or error boxes, which this
// system has none of. Debugging and suspended starts are not built.
constexpr DWORD kAcceptedFlags = DETACHED_PROCESS | CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS |
                                 IDLE_PRIORITY_CLASS | HIGH_PRIORITY_CLASS | REALTIME_PRIORITY_CLASS |
                                 CREATE_NEW_PROCESS_GROUP | CREATE_SEPARATE_WOW_VDM | CREATE_SHARED_WOW_VDM |
                                 CREATE_DEFAULT_ERROR_MODE | CREATE_NO_WINDOW;

}  // namespace

BOOL processThreadExitCode(Object& thread, LPDWORD exitCode) {
    auto* t = dynamic_cast<ChildThreadObject*>(&thread);
    if (!t) return failBool(ERROR_INVALID_HANDLE);
    *exitCode = t->child->code();
    return TRUE;
}

}  // namespace inkw::kernel

using namespace inkw;
using namespace inkw::kernel;

extern "C" BOOL WINAPI CreateProcessA(LPCSTR lpApplicationName, LPSTR lpCommandLine, LPSECURITY_ATTRIBUTES,
                                      LPSECURITY_ATTRIBUTES, BOOL, DWORD dwCreationFlags,
                                      LPVOID lpEnvironment, LPCSTR lpCurrentDirectory,
                                      LPSTARTUPINFOA lpStartupInfo,
                                      LPPROCESS_INFORMATION lpProcessInformation) {
    return inkw::barrier::lastError("CreateProcessA", BOOL(FALSE), [&]() -> BOOL {
        if ((!lpApplicationName && !lpCommandLine) || !lpStartupInfo || !lpProcessInformation)
            return failBool(ERROR_INVALID_PARAMETER);
        if ((dwCreationFlags & DETACHED_PROCESS) && (dwCreationFlags & CREATE_NEW_CONSOLE))
            return failBool(ERROR_INVALID_PARAMETER);
        if (dwCreationFlags & ~kAcceptedFlags) return failBool(ERROR_NOT_SUPPORTED);

        // An application name is taken as given, relative to the current folder, with its extension;
        // only a program named by the command line is searched for.
        Result<std::string> program =
            lpApplicationName ? resolveFile(lpApplicationName) : programOfCommandLine(lpCommandLine);
        if (!program) return failBool(program.error());
        std::string commandLine = lpCommandLine ? lpCommandLine : lpApplicationName;

        std::string folder;
        if (lpCurrentDirectory) {
            folder = inkw::machine::hostPathFromDos(lpCurrentDirectory);
            std::error_code ec;
            if (folder.empty() || !std::filesystem::is_directory(folder, ec))
                return failBool(ERROR_DIRECTORY);
        }

        int record = makeRecord(commandLine, *lpStartupInfo);
        if (record < 0) return failBool(ERROR_NOT_ENOUGH_MEMORY);
        std::vector<std::string> env = environmentFor(lpEnvironment);
        env.push_back(std::string(kStartupVariable) + "=" + std::to_string(record));
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string path = *program;
        std::vector<std::string> args = argumentsFor(path, commandLine);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);

        int report[2];
        if (::pipe2(report, O_CLOEXEC) != 0) {
            ::close(record);
            return failBool(ERROR_NOT_ENOUGH_MEMORY);
        }
        pid_t pid = ::fork();
        if (pid == 0) {
            // Only async-signal-safe calls from here to exec.
            if (dwCreationFlags & DETACHED_PROCESS)
                ::setsid();
            else if (dwCreationFlags & CREATE_NEW_PROCESS_GROUP)
                ::setpgid(0, 0);
            int err = 0;
            if (!folder.empty() && ::chdir(folder.c_str()) != 0) err = errno;
            if (!err) {
                ::fcntl(record, F_SETFD, 0);
                ::execve(path.c_str(), argv.data(), envp.data());
                err = errno;
            }
            (void)!::write(report[1], &err, sizeof err);
            ::_exit(127);
        }
        ::close(report[1]);
        if (pid < 0) {
            ::close(report[0]);
            ::close(record);
            return failBool(ERROR_NOT_ENOUGH_MEMORY);
        }
        int err = 0;
        ssize_t n = awaitStartReport(report[0], pid, &err);
        ::close(report[0]);
        if (n == sizeof err) {
            int status;
            ::waitpid(pid, &status, 0);
            ::close(record);
            return failBool(errorForExec(err));
        }

        auto child = std::make_shared<Child>();
        child->pid = pid;
        child->record = record;
        child->shared = mapRecord(record);
        child->gui = isWinMainProgram(path);
        try {
            std::thread(reap, child).detach();
        } catch (const std::system_error&) {
            // Without a thread to reap it the child could never be waited for: take it back.
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            ::close(record);
            return failBool(ERROR_NOT_ENOUGH_MEMORY);
        }
        INKW_TRACE("kernel", "CreateProcessA %s as %d", path.c_str(), static_cast<int>(pid));

        lpProcessInformation->hProcess =
            insertHandle(std::make_shared<ProcessObject>(child), PROCESS_ALL_ACCESS);
        lpProcessInformation->hThread =
            insertHandle(std::make_shared<ChildThreadObject>(child), THREAD_ALL_ACCESS);
        lpProcessInformation->dwProcessId = static_cast<DWORD>(pid);
        // A process's first thread has the process's id on this system.
        lpProcessInformation->dwThreadId = static_cast<DWORD>(pid);
        return TRUE;
    });
}

DWORD inkw::kernel::waitForInputIdle(HANDLE process, DWORD milliseconds) {
    if (process == currentProcessPseudoHandle()) return WAIT_FAILED;
    Result<HandleEntry> entry = lookupHandle(process, ObjectKind::Process);
    if (!entry) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    std::shared_ptr<Child> child = static_cast<ProcessObject&>(*entry->object).child;
    // A console program has no message queue to be idle in.
    if (!child->gui || !child->shared) return WAIT_FAILED;
    std::atomic_ref<uint32_t> idle(child->shared->idle);
    Deadline deadline(milliseconds);
    for (;;) {
        uint32_t state = idle.load();
        if (state == kIdle) return WAIT_OBJECT_0;
        if (state == kEndedBeforeIdle) return WAIT_FAILED;
        uint64_t left = deadline.infinite() ? UINT64_MAX : deadline.remainingMs();
        if (left == 0) return WAIT_TIMEOUT;
        timespec rel{};
        timespec* relp = nullptr;
        if (left != UINT64_MAX) {
            rel.tv_sec = static_cast<time_t>(left / 1000);
            rel.tv_nsec = static_cast<long>((left % 1000) * 1000000);
            relp = &rel;
        }
        ::syscall(SYS_futex, &child->shared->idle, FUTEX_WAIT, state, relp, nullptr, 0);
    }
}

extern "C" BOOL WINAPI GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode) {
    return inkw::barrier::lastError("GetExitCodeProcess", BOOL(FALSE), [&]() -> BOOL {
        if (!lpExitCode) return failBool(ERROR_INVALID_PARAMETER);
        if (hProcess == currentProcessPseudoHandle()) {
            *lpExitCode = STILL_ACTIVE;
            return TRUE;
        }
        Result<HandleEntry> entry = lookupHandle(hProcess, ObjectKind::Process);
        if (!entry) return failBool(entry.error());
        *lpExitCode = static_cast<ProcessObject&>(*entry->object).child->code();
        return TRUE;
    });
}

extern "C" BOOL WINAPI TerminateProcess(HANDLE hProcess, UINT uExitCode) {
    return inkw::barrier::lastError("TerminateProcess", BOOL(FALSE), [&]() -> BOOL {
        if (hProcess == currentProcessPseudoHandle()) {
            recordExitCode(uExitCode);
            ::_exit(static_cast<int>(uExitCode & 0xFF));
        }
        Result<HandleEntry> entry = lookupHandle(hProcess, ObjectKind::Process);
        if (!entry) return failBool(entry.error());
        Child& c = *static_cast<ProcessObject&>(*entry->object).child;
        std::lock_guard<std::mutex> guard(c.lock);
        // A process that has ended cannot be terminated again.
        if (c.exited) return failBool(ERROR_ACCESS_DENIED);
        c.terminated = true;
        c.terminateCode = uExitCode;
        ::kill(c.pid, SIGKILL);
        return TRUE;
    });
}

extern "C" void WINAPI ExitProcess(UINT uExitCode) try {
    detachAllAtExit();
    recordExitCode(uExitCode);
    std::fflush(nullptr);
    std::exit(static_cast<int>(uExitCode & 0xFF));
} catch (...) {
    // The process ends all the same, without what was left to run at exit.
    inkw::barrier::caughtQuiet("ExitProcess");
    std::_Exit(static_cast<int>(uExitCode & 0xFF));
}

extern "C" HANDLE WINAPI GetCurrentProcess(void) { return currentProcessPseudoHandle(); }
extern "C" DWORD WINAPI GetCurrentProcessId(void) try { return currentProcessId(); } catch (...) {
    return inkw::barrier::caughtLastError("GetCurrentProcessId", DWORD(0));
}

extern "C" LPSTR WINAPI GetCommandLineA(void) try {
    return const_cast<LPSTR>(commandLine().c_str());
} catch (...) {
    return inkw::barrier::caughtLastError("GetCommandLineA", LPSTR(nullptr));
}

extern "C" void WINAPI GetStartupInfoA(LPSTARTUPINFOA lpStartupInfo) try {
    if (!lpStartupInfo) return;
    SelfStartup& s = self();
    *lpStartupInfo = s.info;
    lpStartupInfo->cb = sizeof(STARTUPINFOA);
    lpStartupInfo->lpTitle = s.title.empty() ? nullptr : s.title.data();
} catch (...) {
    inkw::barrier::caughtQuiet("GetStartupInfoA");
}

namespace inkw::program {

LPSTR commandTail() {
    const char* p = GetCommandLineA();
    if (*p == '"') {
        ++p;
        while (*p && *p != '"') ++p;
        if (*p == '"') ++p;
    } else {
        while (*p && *p != ' ' && *p != '\t') ++p;
    }
    while (*p == ' ' || *p == '\t') ++p;
    return const_cast<LPSTR>(p);
}

bool hasStartupShowWindow() { return (self().info.dwFlags & STARTF_USESHOWWINDOW) != 0; }

int showCommand() {
    return hasStartupShowWindow() ? static_cast<int>(self().info.wShowWindow)
                                  : static_cast<int>(kSwShowDefault);
}

void runWinMain(WinMainProc winMain) {
    int result = winMain(GetModuleHandleA(nullptr), nullptr, commandTail(), showCommand());
    ExitProcess(static_cast<UINT>(result));
}

}  // namespace inkw::program
