// The shared desktop between the processes of a machine: each process publishes its top-level
// windows in a table file in the machine's run-time folder and reads the others'; posted messages
// and requests travel as datagrams to a socket per process, read by a thread that hands them to
// the owning thread's queue. A process that dies leaves a table whose owner no longer runs, and
// its windows vanish from everyone's view.
#include <user/wm.h>

#include <inkw/machine.h>
#include <inkw/processes.h>
#include <inkw/trace.h>
#include <user/hooks.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unordered_map>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace inkw::user {

namespace {

namespace fs = std::filesystem;

const std::string& desktopDir() {
    // The folder of the machine the process uses now: a program keeps one machine, but a test
    // process may use one machine after another and must see each one's windows. The folders are
    // kept past exit for the exit handler.
    static thread_local const std::string* lastRun = nullptr;
    static thread_local const std::string* last = nullptr;
    const std::string& run = inkw::machine::runtimeDir();
    if (last && lastRun == &run) return *last;
    static std::mutex* lock = new std::mutex;
    static auto* dirs = new std::map<std::string, const std::string*>;
    std::lock_guard<std::mutex> g(*lock);
    const std::string*& dir = (*dirs)[run];
    if (!dir) {
        dir = new std::string(run + "/desktop");
        std::error_code ec;
        fs::create_directories(*dir, ec);
    }
    lastRun = &run;
    last = dir;
    return *dir;
}

// The process start time, so a reused process number is not taken for its predecessor.
uint64_t startTimeOf(DWORD pid) { return inkw::processes::startTime(pid); }

std::string hex(std::string_view s) {
    static const char* digits = "0123456789abcdef";
    std::string out = s.empty() ? "-" : "";
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// False for anything a table of ours cannot hold (another process may have died mid-write, or
// the file was damaged): the entry is skipped, never thrown over.
bool unhex(const std::string& s, std::string* out) {
    out->clear();
    if (s == "-") return true;
    if (s.size() % 2) return false;
    for (size_t i = 0; i < s.size(); i += 2) {
        int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out->push_back(char(hi * 16 + lo));
    }
    return true;
}

// The machine a socket address belongs to.
size_t machineKey() { return std::hash<std::string>{}(inkw::machine::runtimeDir()); }

// The socket address of a process on this machine: an abstract name, so it needs no file and
// goes away with its process.
sockaddr_un addressOf(DWORD pid, socklen_t* len) {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    size_t h = machineKey();
    char name[96];
    int n = std::snprintf(name, sizeof name, "inkw-desktop-%zx-%u", h, unsigned(pid));
    a.sun_path[0] = 0;
    std::memcpy(a.sun_path + 1, name, size_t(n));
    *len = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(n));
    return a;
}

enum class Kind : uint32_t {
    Post = 1,
    Show,
    Foreground,
    BroadcastPost,
    BroadcastSend,
    Reply,
    Deactivate,
    Send,
    Exists  // whether a window of the receiver that its table does not list (a child) exists
};

struct Packet {
    uint32_t magic = 0x494b5744;  // "IKWD"
    Kind kind;
    uint64_t hwnd = 0;
    uint32_t msg = 0;
    uint64_t wParam = 0;
    int64_t lParam = 0;
    uint32_t seq = 0;
    uint32_t fromPid = 0;
    int32_t arg = 0;
    int32_t result = 0;
    int64_t value = 0;  // a sent message's result
    uint32_t textLen = 0;
    char text[1024];
};

struct Pending {
    bool done = false;
    int32_t result = 0;
    int64_t value = 0;
    DWORD waiter = 0;  // the thread to wake when the answer comes
};

struct Desktop {
    std::mutex lock;
    std::condition_variable replied;
    int sock = -1;                // the socket packets are sent from
    std::vector<size_t> started;  // the machines this process listens on, one socket each
    std::vector<std::string> ownTables;
    uint32_t nextSeq = 1;
    std::map<uint32_t, Pending> pending;
};

Desktop& dt() {
    static Desktop* d = new Desktop;
    return *d;
}

void sendPacket(DWORD pid, const Packet& p) {
    socklen_t len;
    sockaddr_un a = addressOf(pid, &len);
    int s;
    {
        std::lock_guard<std::mutex> g(dt().lock);
        s = dt().sock;
    }
    size_t size = offsetof(Packet, text) + p.textLen;
    ::sendto(s, &p, size, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&a), len);
}

void reply(const Packet& req, int32_t result, int64_t value = 0) {
    Packet r{};
    r.kind = Kind::Reply;
    r.seq = req.seq;
    r.result = result;
    r.value = value;
    r.fromPid = currentProcessId();
    sendPacket(req.fromPid, r);
}

// A broadcast's string parameter, carried as text so the receiver can hand out its own pointer.
bool carriesText(UINT msg) { return msg == WM_WININICHANGE; }

void handle(const Packet& p) {
    HWND hwnd = reinterpret_cast<HWND>(uintptr_t(p.hwnd));
    switch (p.kind) {
        case Kind::Post:
            if (!postMessage(hwnd, p.msg, WPARAM(p.wParam), LPARAM(p.lParam)))
                INKW_TRACE("user", "desktop: post to %p from %u: no such window", static_cast<void*>(hwnd),
                           p.fromPid);
            return;
        case Kind::Show:
        case Kind::Foreground: {
            WindowPtr w = lookup(hwnd);
            if (!w) {
                reply(p, -1);
                return;
            }
            Packet req = p;
            runOnThread(
                w->threadId,
                [req, hwnd] {
                    int32_t r = req.kind == Kind::Show ? int32_t(ShowWindow(hwnd, req.arg))
                                                       : int32_t(SetForegroundWindow(hwnd));
                    reply(req, r);
                    return LRESULT(0);
                },
                Wait::No);
            return;
        }
        case Kind::BroadcastPost:
            for (auto& w : topLevelWindows())
                if (w->style & (WS_POPUP | WS_CAPTION))
                    postMessage(w->hwnd, p.msg, WPARAM(p.wParam), LPARAM(p.lParam));
            return;
        case Kind::BroadcastSend: {
            std::string text(p.text, std::min<size_t>(p.textLen, sizeof p.text));
            bool hasText = carriesText(p.msg) && p.arg;
            for (auto& w : topLevelWindows()) {
                if (!(w->style & (WS_POPUP | WS_CAPTION))) continue;
                HWND target = w->hwnd;
                UINT msg = p.msg;
                WPARAM wParam = WPARAM(p.wParam);
                LPARAM lParam = LPARAM(p.lParam);
                runOnThread(
                    w->threadId,
                    [=] {
                        return sendMessage(target, msg, wParam,
                                           hasText ? reinterpret_cast<LPARAM>(text.c_str()) : lParam);
                    },
                    Wait::No);
            }
            return;
        }
        case Kind::Deactivate: {
            // Another process took the foreground from this window: its thread loses activation.
            WindowPtr w = lookup(hwnd);
            if (!w) return;
            runOnThread(
                w->threadId,
                [hwnd] {
                    // A notice that comes after the window took the foreground back is stale.
                    if (currentQueue().active == hwnd && machineForeground() != hwnd) activate(nullptr);
                    return LRESULT(0);
                },
                Wait::No);
            return;
        }
        case Kind::Exists:
            // Answered here, not on the window's thread: a busy window still exists.
            reply(p, lookup(hwnd) ? 1 : -1);
            return;
        case Kind::Send: {
            WindowPtr w = lookup(hwnd);
            if (!w) {
                reply(p, -1);
                return;
            }
            Packet req = p;
            runOnThread(
                w->threadId,
                [req, hwnd] {
                    LRESULT r = sendMessage(hwnd, req.msg, WPARAM(req.wParam), LPARAM(req.lParam));
                    reply(req, 0, int64_t(r));
                    return LRESULT(0);
                },
                Wait::No);
            return;
        }
        case Kind::Reply: {
            DWORD waiter = 0;
            {
                std::lock_guard<std::mutex> g(dt().lock);
                auto it = dt().pending.find(p.seq);
                if (it != dt().pending.end()) {
                    it->second.done = true;
                    it->second.result = p.result;
                    it->second.value = p.value;
                    waiter = it->second.waiter;
                }
            }
            dt().replied.notify_all();
            if (waiter) wakeThread(waiter);
            return;
        }
    }
}

void readerLoop(int s) {
    Packet p;
    for (;;) {
        ssize_t n = ::recv(s, &p, sizeof p, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Datagrams from outside are untrusted: a short or foreign one is dropped.
        if (size_t(n) < offsetof(Packet, text) || p.magic != 0x494b5744) continue;
        if (p.textLen > sizeof p.text || offsetof(Packet, text) + p.textLen != size_t(n)) continue;
        handle(p);
    }
}

// Listens on this process's address on the machine it uses now (once per machine: a test process
// that moves to another machine is reached there too, and still answers the first).
void ensureStarted() {
    Desktop& d = dt();
    size_t key = machineKey();
    std::lock_guard<std::mutex> g(d.lock);
    if (std::find(d.started.begin(), d.started.end(), key) != d.started.end()) return;
    d.started.push_back(key);
    int s = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    socklen_t len;
    sockaddr_un a = addressOf(currentProcessId(), &len);
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&a), len) != 0) {
        INKW_TRACE("user", "desktop: cannot open this process's socket (%s)", std::strerror(errno));
        if (s >= 0) ::close(s);
        if (d.sock < 0) d.sock = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);  // can still send
        return;
    }
    if (d.sock < 0) d.sock = s;
    std::thread(readerLoop, s).detach();
}

std::string tablePath(DWORD pid) { return desktopDir() + "/" + std::to_string(pid) + ".tbl"; }

// Removes the tables this process published, on every machine it used; runs at exit (the
// desktop record is never destroyed).
void removeOwnTables() {
    Desktop& d = dt();
    std::vector<std::string> tables;
    {
        std::lock_guard<std::mutex> g(d.lock);
        tables = d.ownTables;
    }
    std::error_code ec;
    for (const std::string& t : tables) fs::remove(t, ec);
}

// A table written by publishTopLevel opens with a line of fixed width that carries its writing's
// number, new at every writing (its process's first one starts from the wall clock, so a process
// that comes back with the same id does not repeat the numbers of the one before). A reader that
// keeps the file open tells from those few bytes alone whether the table changed.
constexpr size_t kGenerationLine = 21;  // "gen " + 16 hex digits + "\n"

std::string generationLine(uint64_t generation) {
    char line[kGenerationLine + 1];
    std::snprintf(line, sizeof line, "gen %016llx\n", static_cast<unsigned long long>(generation));
    return std::string(line, kGenerationLine);
}

// The number of a generation line, or 0 when the text does not start with one.
uint64_t parseGenerationLine(std::string_view text) {
    if (text.size() < kGenerationLine || text.substr(0, 4) != "gen " || text[kGenerationLine - 1] != '\n')
        return 0;
    uint64_t g = 0;
    for (char c : text.substr(4, 16)) {
        int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (v < 0) return 0;
        g = g << 4 | uint64_t(v);
    }
    return g;
}

// What one table file said when it was last read; a file is parsed again only when it changed,
// and its owner's start time is checked again at most once a second. A table with a generation
// line is kept open and its number read again on each look (written in place, the file read is
// always the one written); others are compared by their time and size.
struct CachedTable {
    fs::file_time_type mtime{};
    fs::file_time_type parsedAt{};
    uintmax_t size = 0;
    DWORD pid = 0;
    uint64_t start = 0;
    uint64_t generation = 0;
    int fd = -1;
    std::chrono::steady_clock::time_point checked{};
    std::vector<ForeignWindow> windows;
};

// More than the coarsest tick at which file times advance.
constexpr auto kTimeGrain = std::chrono::milliseconds(50);

std::mutex& cacheLock() {
    static std::mutex* m = new std::mutex;
    return *m;
}

std::map<std::string, CachedTable>& cache() {
    static auto* c = new std::map<std::string, CachedTable>;
    return *c;
}

// Tables and the foreground record are written in place under an exclusive lock of the file that
// their readers share: replacing them by a rename made the file system put the new file on the
// disk first, which took milliseconds at every change of a window.
bool writeTableFile(const std::string& path, const std::string& text) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    bool ok = true;
    for (size_t done = 0; ok && done < text.size();) {
        ssize_t n = ::pwrite(fd, text.data() + done, text.size() - done, off_t(done));
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += size_t(n);
    }
    ok = ok && ::ftruncate(fd, off_t(text.size())) == 0;
    ::close(fd);  // lets go of the lock
    return ok;
}

bool readTableFile(const fs::path& path, std::string& text) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    while (::flock(fd, LOCK_SH) != 0 && errno == EINTR) {
    }
    text.clear();
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buf, size_t(n));
    }
    ::close(fd);
    return true;
}

// One line per window; a line that does not read whole is skipped and the rest still count.
bool parseTable(const fs::path& path, CachedTable& t) {
    std::string text;
    if (!readTableFile(path, text)) return false;
    // Read under the file's lock, the number belongs to this text.
    t.generation = parseGenerationLine(text);
    std::istringstream f(t.generation ? text.substr(kGenerationLine) : text);
    std::string line, tag;
    t.windows.clear();
    if (!std::getline(f, line)) return false;
    {
        std::istringstream head(line);
        if (!(head >> tag >> t.pid >> t.start) || tag != "pid") return false;
    }
    while (std::getline(f, line)) {
        std::istringstream in(line);
        ForeignWindow w{};
        uint64_t h = 0;
        std::string cls, title, rest;
        if (!(in >> tag) || tag != "w") continue;
        in >> std::hex >> h >> std::dec >> w.tid >> std::hex >> w.style >> w.exStyle >> std::dec >>
            w.rect.left >> w.rect.top >> w.rect.right >> w.rect.bottom >> w.zStamp >> cls >> title;
        if (!in || (in >> rest) || !unhex(cls, &w.cls) || !unhex(title, &w.title)) continue;
        w.hwnd = reinterpret_cast<HWND>(uintptr_t(h));
        w.pid = t.pid;
        t.windows.push_back(std::move(w));
    }
    return true;
}

void forgetTable(const std::string& path);

// Parses a table again when it changed since it was last parsed; false when it cannot be read.
// Called with the cache's lock held.
bool readChangedTable(const fs::path& path, bool* parsed) {
    *parsed = false;
    std::error_code ec;
    auto mtime = fs::last_write_time(path, ec);
    if (ec) return false;
    auto size = fs::file_size(path, ec);
    if (ec) return false;
    CachedTable& t = cache()[path.string()];
    // File times advance in clock ticks: a table rewritten within the tick of the version parsed
    // here carries the same time, and perhaps the same size. So a table parsed before its time
    // was safely in the past is parsed again until it is.
    bool settled = t.parsedAt - t.mtime > kTimeGrain;
    if (t.generation || t.mtime != mtime || t.size != size || t.pid == 0 || !settled) {
        auto parsedAt = fs::file_time_type::clock::now();
        if (!parseTable(path, t)) {
            forgetTable(path.string());
            return false;
        }
        t.mtime = mtime;
        t.size = size;
        t.parsedAt = parsedAt;
        *parsed = true;
    }
    if (t.generation && t.fd < 0) t.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    return true;
}

void forgetTable(const std::string& path) {
    auto it = cache().find(path);
    if (it == cache().end()) return;
    if (it->second.fd >= 0) ::close(it->second.fd);
    cache().erase(it);
}

// Whether the table kept open still carries the number it was parsed with. The bytes are read
// without the lock: a writing under way shows either the old number (the writing has not
// finished, so the table read still holds) or one that differs.
bool unchangedSince(const CachedTable& t) {
    if (t.fd < 0 || !t.generation) return false;
    char line[kGenerationLine];
    ssize_t n = ::pread(t.fd, line, sizeof line, 0);
    if (n != ssize_t(sizeof line) || parseGenerationLine(std::string_view(line, sizeof line)) != t.generation)
        return false;
    // A table removed (its process seemed gone) and made anew by a process of the same id is
    // another file, which the one kept open does not show.
    struct stat st {};
    return ::fstat(t.fd, &st) == 0 && st.st_nlink > 0;
}

// The windows of one table, or none when its process has gone (the table is removed then).
bool readTable(const fs::path& path, std::vector<ForeignWindow>& out) {
    std::lock_guard<std::mutex> g(cacheLock());
    std::error_code ec;
    auto now = std::chrono::steady_clock::now();
    bool fresh = false;
    auto known = cache().find(path.string());
    if (known == cache().end() || !unchangedSince(known->second)) {
        if (known != cache().end() && known->second.fd >= 0) {
            ::close(known->second.fd);  // opened again on the file the path names now
            known->second.fd = -1;
        }
        if (!readChangedTable(path, &fresh)) return false;
    }
    CachedTable& t = cache()[path.string()];
    if (t.pid == currentProcessId()) return true;
    bool running = inkw::processes::exists(t.pid);
    if (running && (fresh || now - t.checked > std::chrono::seconds(1))) {
        running = startTimeOf(t.pid) == t.start;
        t.checked = now;
    }
    if (!running) {
        fs::remove(path, ec);  // its process is gone, and its windows with it
        forgetTable(path.string());
        return true;
    }
    out.insert(out.end(), t.windows.begin(), t.windows.end());
    return true;
}

bool request(HWND hwnd, Kind kind, int arg, int32_t* result) {
    ensureStarted();
    Packet p{};
    p.kind = kind;
    p.hwnd = uint64_t(reinterpret_cast<uintptr_t>(hwnd));
    p.arg = arg;
    p.fromPid = currentProcessId();
    Desktop& d = dt();
    {
        std::lock_guard<std::mutex> g(d.lock);
        p.seq = d.nextSeq++;
        d.pending[p.seq] = Pending{};
    }
    sendPacket(processOfHandle(hwnd), p);
    std::unique_lock<std::mutex> g(d.lock);
    bool ok = d.replied.wait_for(g, std::chrono::seconds(5), [&] { return d.pending[p.seq].done; });
    int32_t r = d.pending[p.seq].result;
    d.pending.erase(p.seq);
    if (!ok) {
        SetLastError(ERROR_TIMEOUT);
        return false;
    }
    if (r < 0) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    *result = r;
    return true;
}

}  // namespace

bool processSent(Queue& q);

bool foreignSend(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, uint64_t timeoutMs, LRESULT* result) {
    if (!foreignIsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    ensureStarted();
    Packet p{};
    p.kind = Kind::Send;
    p.hwnd = uint64_t(reinterpret_cast<uintptr_t>(hwnd));
    p.msg = msg;
    p.wParam = wParam;
    p.lParam = lParam;
    p.fromPid = currentProcessId();
    Desktop& d = dt();
    {
        std::lock_guard<std::mutex> g(d.lock);
        p.seq = d.nextSeq++;
        Pending pending;
        pending.waiter = currentThreadId();
        d.pending[p.seq] = pending;
    }
    sendPacket(processOfHandle(hwnd), p);
    // While waiting, this thread answers what is sent to it (the receiver may send back), as a
    // send within the process does.
    Queue& me = currentQueue();
    auto start = std::chrono::steady_clock::now();
    auto lastCheck = start;
    for (;;) {
        processSent(me);
        uint64_t seen;
        {
            std::lock_guard<std::mutex> g(me.m);
            seen = me.wakes;
        }
        {
            std::lock_guard<std::mutex> g(d.lock);
            Pending& pending = d.pending[p.seq];
            if (pending.done) {
                int32_t status = pending.result;
                *result = LRESULT(pending.value);
                d.pending.erase(p.seq);
                if (status < 0) {
                    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                    return false;
                }
                return true;
            }
        }
        auto now = std::chrono::steady_clock::now();
        bool timedOut = timeoutMs != UINT64_MAX && now - start >= std::chrono::milliseconds(timeoutMs);
        // A receiver that dies never answers; look for it now and then.
        bool gone = now - lastCheck > std::chrono::seconds(1) && !foreignIsWindow(hwnd);
        if (now - lastCheck > std::chrono::seconds(1)) lastCheck = now;
        if (timedOut || gone) {
            std::lock_guard<std::mutex> g(d.lock);
            d.pending.erase(p.seq);
            SetLastError(timedOut ? ERROR_TIMEOUT : ERROR_INVALID_WINDOW_HANDLE);
            return false;
        }
        std::unique_lock<std::mutex> g(me.m);
        me.cv.wait_for(g, std::chrono::milliseconds(50), [&] { return me.wakes != seen; });
    }
}

// Publications of one process follow each other: the snapshot and its writing happen under one
// lock, so an earlier snapshot never lands after a later one and no two threads write the same
// temporary file. Taken before the window manager's lock, never while it is held.
std::mutex& publicationLock() {
    static std::mutex* m = new std::mutex;
    return *m;
}

namespace {

// A window's line of the table and what it was made from: a window whose published state did
// not change since is not formatted again.
struct TableLine {
    DWORD threadId = 0, style = 0, exStyle = 0;
    RECT rect{};
    uint64_t zStamp = 0;
    std::string text;
    std::string line;
    uint64_t seen = 0;  // the publication that last listed the window
};

struct Publication {
    std::unordered_map<HWND, TableLine> lines;
    uint64_t serial = 0;
    uint64_t generation = 0;                     // of the last table written, on any machine
    std::map<std::string, std::string> written;  // the last table written to each path
};

Publication& publication() {
    static auto* p = new Publication;  // guarded by publicationLock()
    return *p;
}

bool sameLine(const TableLine& l, const Window& w) {
    return l.threadId == w.threadId && l.style == w.style && l.exStyle == w.exStyle &&
           l.rect.left == w.rect.left && l.rect.top == w.rect.top && l.rect.right == w.rect.right &&
           l.rect.bottom == w.rect.bottom && l.zStamp == w.zStamp && l.text == w.text;
}

}  // namespace

void publishTopLevel() {
    hooks::displayWindowsChanged();
    std::lock_guard<std::mutex> serial(publicationLock());
    Publication& pub = publication();
    const uint64_t now = ++pub.serial;
    std::string out;
    size_t count = 0;
    DWORD pid = currentProcessId();
    out += "pid " + std::to_string(pid) + " " + std::to_string(startTimeOf(pid)) + "\n";
    {
        Lock guard(wmLock());
        for (Window* w : topLevelListLocked()) {
            if (w->destroyed) continue;
            TableLine& l = pub.lines[w->hwnd];
            if (l.line.empty() || !sameLine(l, *w)) {
                std::ostringstream f;
                f << "w " << std::hex << uint64_t(reinterpret_cast<uintptr_t>(w->hwnd)) << std::dec << " "
                  << w->threadId << " " << std::hex << w->style << " " << w->exStyle << std::dec << " "
                  << w->rect.left << " " << w->rect.top << " " << w->rect.right << " " << w->rect.bottom
                  << " " << w->zStamp << " " << hex(w->cls->name) << " " << hex(w->text) << "\n";
                l.threadId = w->threadId;
                l.style = w->style;
                l.exStyle = w->exStyle;
                l.rect = w->rect;
                l.zStamp = w->zStamp;
                l.text = w->text;
                l.line = f.str();
            }
            l.seen = now;
            out += l.line;
            ++count;
        }
    }
    // Lines of windows that are gone.
    if (pub.lines.size() > count)
        std::erase_if(pub.lines, [&](const auto& e) { return e.second.seen != now; });
    Desktop& d = dt();
    std::string path = tablePath(pid);
    bool published;
    {
        std::lock_guard<std::mutex> g(d.lock);
        published = std::find(d.ownTables.begin(), d.ownTables.end(), path) != d.ownTables.end();
    }
    if (!count && !published) return;
    // A change that leaves the table as it was (a window moved to where it is) writes nothing.
    auto last = pub.written.find(path);
    std::error_code ec;
    if (published && last != pub.written.end() && last->second == out && fs::exists(path, ec)) return;
    ensureStarted();
    if (!pub.generation)
        pub.generation = uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                      std::chrono::system_clock::now().time_since_epoch())
                                      .count());
    if (!writeTableFile(path, generationLine(++pub.generation) + out)) return;
    pub.written[path] = std::move(out);
    if (!published) {
        std::lock_guard<std::mutex> g(d.lock);
        if (d.ownTables.empty()) std::atexit(removeOwnTables);
        d.ownTables.push_back(path);
    }
}

std::vector<ForeignWindow> foreignTopLevels() {
    std::vector<ForeignWindow> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(desktopDir(), ec)) {
        if (e.path().extension() != ".tbl") continue;
        readTable(e.path(), out);
    }
    return out;
}

bool foreignIsWindow(HWND hwnd) {
    // Only the table of the process the handle names needs reading.
    std::vector<ForeignWindow> list;
    readTable(tablePath(processOfHandle(hwnd)), list);
    for (auto& f : list)
        if (f.hwnd == hwnd) return true;
    // The tables list top-level windows only. A child window lives under one of them, so a
    // process that still runs with windows of its own is asked about the others.
    if (list.empty()) return false;
    int32_t exists = 0;
    return request(hwnd, Kind::Exists, 0, &exists) && exists > 0;
}

bool foreignPost(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!foreignIsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    ensureStarted();
    Packet p{};
    p.kind = Kind::Post;
    p.hwnd = uint64_t(reinterpret_cast<uintptr_t>(hwnd));
    p.msg = msg;
    p.wParam = wParam;
    p.lParam = lParam;
    p.fromPid = currentProcessId();
    sendPacket(processOfHandle(hwnd), p);
    return true;
}

bool foreignShow(HWND hwnd, int cmd, BOOL* previous) {
    int32_t r = 0;
    if (!request(hwnd, Kind::Show, cmd, &r)) return false;
    *previous = r ? TRUE : FALSE;
    return true;
}

bool foreignForeground(HWND hwnd) {
    int32_t r = 0;
    return request(hwnd, Kind::Foreground, 0, &r) && r;
}

void foreignBroadcast(UINT msg, WPARAM wParam, LPARAM lParam, bool send) {
    std::vector<DWORD> pids;
    for (auto& f : foreignTopLevels())
        if (std::find(pids.begin(), pids.end(), f.pid) == pids.end()) pids.push_back(f.pid);
    if (pids.empty()) return;
    ensureStarted();
    Packet p{};
    p.kind = send ? Kind::BroadcastSend : Kind::BroadcastPost;
    p.msg = msg;
    p.wParam = wParam;
    p.lParam = lParam;
    p.fromPid = currentProcessId();
    if (send && carriesText(msg) && lParam) {
        const char* text = reinterpret_cast<const char*>(lParam);
        size_t n = std::min(std::strlen(text), sizeof p.text - 1);
        std::memcpy(p.text, text, n);
        p.text[n] = 0;
        p.textLen = uint32_t(n + 1);
        p.arg = 1;
    }
    for (DWORD pid : pids) sendPacket(pid, p);
}

namespace {

// The machine's foreground record is one file that every process of the machine reads and
// rewrites. A change reads the record, decides and writes the new one while it holds a lock
// shared by the processes, so two windows activating at once cannot both take the record for
// their own, and the one that loses is told.
HWND readForeground(const std::string& path) {
    std::string text;
    if (!readTableFile(path, text)) return nullptr;
    std::istringstream f(text);
    uint64_t h = 0;
    if (!(f >> std::hex >> h)) return nullptr;
    return reinterpret_cast<HWND>(uintptr_t(h));
}

class ForegroundRecord {
public:
    ForegroundRecord() : path_(desktopDir() + "/foreground") {
        fd_ = ::open((path_ + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~ForegroundRecord() {
        if (fd_ >= 0) ::close(fd_);
    }
    ForegroundRecord(const ForegroundRecord&) = delete;
    ForegroundRecord& operator=(const ForegroundRecord&) = delete;

    HWND read() const { return readForeground(path_); }
    void write(HWND hwnd) const {
        std::ostringstream f;
        f << std::hex << uint64_t(reinterpret_cast<uintptr_t>(hwnd)) << "\n";
        writeTableFile(path_, f.str());
    }

private:
    std::string path_;
    int fd_ = -1;
};

// The window of another process that had the foreground loses its activation there.
void tellDeactivated(HWND previous) {
    if (!previous || !isForeignHandle(previous)) return;
    ensureStarted();
    Packet p{};
    p.kind = Kind::Deactivate;
    p.hwnd = uint64_t(reinterpret_cast<uintptr_t>(previous));
    p.fromPid = currentProcessId();
    sendPacket(processOfHandle(previous), p);
}

}  // namespace

void setMachineForeground(HWND hwnd) {
    HWND previous;
    {
        ForegroundRecord record;
        previous = record.read();
        if (previous == hwnd) return;
        record.write(hwnd);
    }
    tellDeactivated(previous);
}

bool releaseMachineForeground(HWND hwnd) {
    ForegroundRecord record;
    if (!hwnd || record.read() != hwnd) return false;
    record.write(nullptr);
    return true;
}

HWND machineForeground() {
    HWND hwnd = readForeground(desktopDir() + "/foreground");
    // The foreground window of a process that has gone is no window.
    return IsWindow(hwnd) ? hwnd : nullptr;
}

}  // namespace inkw::user
