// The registry database: connection per process and machine, cached statements, transactions.
#include "store.h"

#include <fcntl.h>
#include <linux/futex.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <optional>
#include <new>
#include <unordered_map>
#include <vector>

#include <inkw/machine.h>
#include <inkw/registry.h>
#include <inkw/trace.h>
#include <inkw/codepage.h>
#include <winerror.h>

namespace inkw::registry {
namespace {

// What the processes of a machine share beside the database, in one mapped file of its run-time
// folder: the write generation, the threads sleeping until it moves, and the writers' turn.
struct Shared {
    uint64_t generation;
    std::atomic<uint32_t> sleepers;
    uint32_t ready;  // the writers' lock has been made
    // Held by the writer whose transaction runs: the others sleep here rather than polling the
    // database's lock. Robust, so a writer that dies hands it on.
    pthread_mutex_t writers;
};
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "threads sleep on the generation's low half");

struct Connection {
    sqlite3* db = nullptr;
    pid_t pid = 0;
    const std::string* root = nullptr;
    std::unordered_map<const char*, sqlite3_stmt*> statements;
    Shared* shared = nullptr;        // shared by every process of the machine
    uint64_t* generation = nullptr;  // in shared
    uint64_t token = 0;              // the odd generation this process's write is running under
};

Connection g_conn;
std::vector<std::function<void()>> g_rollbackHooks;
// Set while a transaction of this process runs (under the store lock): the connection it began on
// stays the one every call uses until it ends, even when the machine's root changes meanwhile,
// so that its statements, its commit and the release of the writers' turn all reach that machine.
bool g_inTransaction = false;

std::recursive_mutex& lockObject() {
    static std::recursive_mutex* lock = new std::recursive_mutex;
    return *lock;
}

void closeConnection() {
    if (!g_conn.db || g_conn.pid != ::getpid()) return;
    for (auto& [sql, s] : g_conn.statements) sqlite3_finalize(s);
    sqlite3_close(g_conn.db);
    if (g_conn.shared) ::munmap(g_conn.shared, sizeof(Shared));
    g_conn = Connection{};
}

// SQLite keeps per-process records of the files it has open and of the locks it holds on them;
// a child made by fork would inherit those records without the locks. So the connection is
// closed before every fork (it reopens on next use, in parent and child alike), which leaves the
// child nothing stale. The lock is held meanwhile, so no transaction is cut in two.
void prepareFork() {
    lockObject().lock();
    closeConnection();
}
void parentAfterFork() { lockObject().unlock(); }
// The child's thread is not the owner recorded in the recursive mutex (its thread id differs),
// so it cannot unlock it: it starts with a fresh one instead.
void childAfterFork() {
    new (&lockObject()) std::recursive_mutex;
    g_conn = Connection{};
    g_inTransaction = false;
}

// Another process holds the write lock only for the few statements of one transaction, and a
// process that dies releases its locks; a process that holds it and never lets go (stopped, or a
// foreign program on the database) must not hang every other one, so a call waits at most
// lockWaitLimit() and then fails with ERROR_TIMEOUT.
using SteadyClock = std::chrono::steady_clock;
thread_local SteadyClock::time_point t_waitStart;
thread_local uint64_t t_waitsBegun = 0;  // so that a step can tell whether it waited

int waitWhileBusy(void*, int attempt) {
    SteadyClock::time_point now = SteadyClock::now();
    if (attempt == 0) {
        t_waitStart = now;
        ++t_waitsBegun;
    }
    if (now - t_waitStart >= lockWaitLimit()) return 0;
    sqlite3_sleep(attempt < 10 ? 1 : attempt < 100 ? 2 : 10);
    return 1;
}

int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

const char kSchema[] =
    "CREATE TABLE IF NOT EXISTS keys("
    "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  parent INTEGER NOT NULL,"
    "  name BLOB NOT NULL,"
    "  fold BLOB NOT NULL,"
    "  class BLOB,"
    "  written INTEGER NOT NULL,"
    "  UNIQUE(parent, fold));"
    "CREATE TABLE IF NOT EXISTS vals("
    "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  key INTEGER NOT NULL,"
    "  name BLOB NOT NULL,"
    "  fold BLOB NOT NULL,"
    "  type INTEGER NOT NULL,"
    "  data BLOB NOT NULL,"
    "  UNIQUE(key, fold));"
    "CREATE INDEX IF NOT EXISTS vals_in_order ON vals(key, id);";

// The machine's write generation: a counter in shared memory that every write moves, so that a
// process may keep what it read until another process (or itself) writes. A write makes it odd
// (a new odd number) while it runs and the next even number when it ends; a writer that dies
// mid-way leaves it odd, and readers then cache nothing until the next write ends.
Shared* mapShared() {
    std::string path = machine::runtimeDir() + "/registry.generation";
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    // The first process to map the file makes the writers' lock, under the file's own lock.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 &&
              (st.st_size >= off_t(sizeof(Shared)) || ::ftruncate(fd, sizeof(Shared)) == 0);
    void* p = ok ? ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
    Shared* shared = p == MAP_FAILED ? nullptr : static_cast<Shared*>(p);
    if (shared && !std::atomic_ref<uint32_t>(shared->ready).load()) {
        pthread_mutexattr_t attr;
        pthread_mutexattr_init(&attr);
        pthread_mutexattr_setpshared(&attr, PTHREAD_PROCESS_SHARED);
        pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST);
        pthread_mutex_init(&shared->writers, &attr);
        pthread_mutexattr_destroy(&attr);
        std::atomic_ref<uint32_t>(shared->ready).store(1);
    }
    // Let go explicitly: the mapping keeps the open file, and with it a lock, alive past close.
    ::flock(fd, LOCK_UN);
    ::close(fd);
    if (!shared) return nullptr;
    // A new counter reads 0, which tells readers nothing (they would cache nothing until the first
    // write ends): no write has run under it, so it starts as the first settled generation.
    uint64_t fresh = 0;
    std::atomic_ref<uint64_t>(shared->generation).compare_exchange_strong(fresh, 2);
    return shared;
}

uint32_t* generationWord(Shared* shared) { return reinterpret_cast<uint32_t*>(&shared->generation); }

void wakeSleepers() {
    if (g_conn.shared && g_conn.shared->sleepers.load() > 0)
        ::syscall(SYS_futex, generationWord(g_conn.shared), FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
}

void beginGeneration() {
    if (!g_conn.generation) return;
    std::atomic_ref<uint64_t> gen(*g_conn.generation);
    uint64_t next = (gen.load() | 1) + 2;
    gen.store(next);
    g_conn.token = next;
    wakeSleepers();
}

void endGeneration() {
    if (!g_conn.generation || !g_conn.token) return;
    std::atomic_ref<uint64_t> gen(*g_conn.generation);
    uint64_t expected = g_conn.token;
    // When another write has begun since, it owns the counter and will end it.
    gen.compare_exchange_strong(expected, g_conn.token + 1);
    g_conn.token = 0;
    wakeSleepers();
}

// The writers' turn, taken for one write transaction: a writer sleeps until the one before it is
// done, for at most lockWaitLimit() (a holder that is stopped must not hang the others).
class WriterTurn {
public:
    WriterTurn() {
        if (!g_conn.shared) return;
        timespec deadline{};
        clock_gettime(CLOCK_MONOTONIC, &deadline);
        long long ns = deadline.tv_nsec + (long long)(lockWaitLimit().count() % 1000) * 1000000LL;
        deadline.tv_sec += time_t(lockWaitLimit().count() / 1000 + ns / 1000000000LL);
        deadline.tv_nsec = long(ns % 1000000000LL);
        int rc = pthread_mutex_clocklock(&g_conn.shared->writers, CLOCK_MONOTONIC, &deadline);
        if (rc == EOWNERDEAD) {
            // Its database lock went with it; the turn is whole again.
            pthread_mutex_consistent(&g_conn.shared->writers);
            rc = 0;
        }
        if (rc == 0)
            held_ = g_conn.shared;
        else
            error_ = rc == ETIMEDOUT ? ERROR_TIMEOUT : ERROR_REGISTRY_IO_FAILED;
    }
    ~WriterTurn() {
        if (held_) pthread_mutex_unlock(&held_->writers);
    }
    WriterTurn(const WriterTurn&) = delete;
    WriterTurn& operator=(const WriterTurn&) = delete;
    DWORD error() const { return error_; }

private:
    Shared* held_ = nullptr;
    DWORD error_ = ERROR_SUCCESS;
};

bool schemaReady(sqlite3* db) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(
            db,
            "SELECT (SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('keys', 'vals'))"
            " + (SELECT count(*) FROM keys WHERE id IN (1, 2))",
            -1, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return false;
    }
    bool ready = sqlite3_step(s) == SQLITE_ROW && sqlite3_column_int(s, 0) == 4;
    sqlite3_finalize(s);
    return ready;
}

bool openConnection(Connection& c, const std::string& root) {
    std::string path = root + "/registry.db";
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        INKW_TRACE("registry", "cannot open %s: %s", path.c_str(), db ? sqlite3_errmsg(db) : "?");
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_handler(db, waitWhileBusy, nullptr);
    // WAL keeps readers off the writer's back; with WAL, NORMAL syncing keeps every committed
    // transaction when a process is killed (the log is in the file system already), and
    // RegFlushKey checkpoints it to the disk.
    exec(db, "PRAGMA journal_mode=WAL");
    exec(db, "PRAGMA synchronous=NORMAL");
    exec(db, "PRAGMA foreign_keys=OFF");
    // A database that has its schema and hives is used as it is: opening it takes no write lock,
    // so a program starts (and reads) while another one writes or holds the lock.
    if (schemaReady(db)) {
        c.db = db;
        c.shared = mapShared();
        c.generation = c.shared ? &c.shared->generation : nullptr;
        return true;
    }
    rc = exec(db, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) rc = exec(db, kSchema);
    if (rc == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        rc = sqlite3_prepare_v2(db,
                                "INSERT OR IGNORE INTO keys(id, parent, name, fold, written) VALUES"
                                "(1, 0, 'HKEY_LOCAL_MACHINE', 'HKEY_LOCAL_MACHINE', ?1),"
                                "(2, 0, 'HKEY_USERS', 'HKEY_USERS', ?1)",
                                -1, &s, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_int64(s, 1, fileTimeNow());
            rc = sqlite3_step(s) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
        }
        sqlite3_finalize(s);
    }
    if (rc == SQLITE_OK) rc = exec(db, "COMMIT");
    if (rc != SQLITE_OK) {
        INKW_TRACE("registry", "cannot prepare %s: %s", path.c_str(), sqlite3_errmsg(db));
        exec(db, "ROLLBACK");
        sqlite3_close(db);
        return false;
    }
    c.db = db;
    c.shared = mapShared();
    c.generation = c.shared ? &c.shared->generation : nullptr;
    return true;
}

}  // namespace

std::recursive_mutex& storeLock() {
    static bool registered = [] {
        pthread_atfork(prepareFork, parentAfterFork, childAfterFork);
        return true;
    }();
    (void)registered;
    return lockObject();
}

sqlite3* connection() {
    if (g_inTransaction) return g_conn.db;
    const std::string& root = machine::root();
    // The fork handlers drop the connection, so the process id is only asked for when the
    // machine changes, not on every call.
    if (g_conn.db && g_conn.root == &root) return g_conn.db;
    pid_t pid = ::getpid();
    closeConnection();
    // A connection inherited through a fork that bypassed the handlers belongs to the parent: it
    // is left alone, not closed, since closing it would touch the parent's locks and log.
    g_conn = Connection{};
    if (!openConnection(g_conn, root)) return nullptr;
    g_conn.pid = pid;
    g_conn.root = &root;
    for (auto& hook : g_rollbackHooks) hook();
    return g_conn.db;
}

Stmt::Stmt(const char* sql) {
    sqlite3* db = connection();
    if (!db) return;
    auto it = g_conn.statements.find(sql);
    if (it != g_conn.statements.end()) {
        s_ = it->second;
        return;
    }
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s_, nullptr) != SQLITE_OK) {
        INKW_TRACE("registry", "cannot prepare [%s]: %s", sql, sqlite3_errmsg(db));
        s_ = nullptr;
        return;
    }
    g_conn.statements.emplace(sql, s_);
}

Stmt::~Stmt() {
    if (!s_) return;
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
}

Stmt& Stmt::bind(int i, int64_t v) {
    if (s_) sqlite3_bind_int64(s_, i, v);
    return *this;
}

Stmt& Stmt::bind(int i, std::string_view blob) {
    // A zero-length blob must still be a blob, not NULL, so that NOT NULL columns accept it.
    if (s_)
        sqlite3_bind_blob(s_, i, blob.data() ? blob.data() : "", static_cast<int>(blob.size()),
                          SQLITE_TRANSIENT);
    return *this;
}

Stmt& Stmt::bindNull(int i) {
    if (s_) sqlite3_bind_null(s_, i);
    return *this;
}

int Stmt::step() {
    if (!s_) return SQLITE_CANTOPEN;
    uint64_t waits = t_waitsBegun;
    int rc = sqlite3_step(s_);
    if (rc != SQLITE_BUSY) return rc;
    // The busy handler has waited its limit already, or was not consulted (a reader meeting
    // recovery): such a wait is bounded here, counted from the handler's first wait when it had
    // one. The clock is read only then, not for every row.
    SteadyClock::time_point start = t_waitsBegun != waits ? t_waitStart : SteadyClock::now();
    for (;;) {
        sqlite3_reset(s_);
        if (SteadyClock::now() - start >= lockWaitLimit()) return SQLITE_BUSY;
        sqlite3_sleep(1);
        rc = sqlite3_step(s_);
        if (rc != SQLITE_BUSY) return rc;
    }
}

int64_t Stmt::int64(int col) const { return sqlite3_column_int64(s_, col); }

std::string_view Stmt::blob(int col) const {
    const void* p = sqlite3_column_blob(s_, col);
    int n = sqlite3_column_bytes(s_, col);
    return p ? std::string_view(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string_view();
}

bool Stmt::isNull(int col) const { return sqlite3_column_type(s_, col) == SQLITE_NULL; }

DWORD errorFromSqlite(int rc) {
    switch (rc & 0xFF) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE:
            return ERROR_SUCCESS;
        case SQLITE_NOMEM:
            return ERROR_NOT_ENOUGH_MEMORY;
        case SQLITE_FULL:
            return ERROR_DISK_FULL;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return ERROR_REGISTRY_CORRUPT;
        case SQLITE_CANTOPEN:
            return ERROR_CANTOPEN;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return ERROR_TIMEOUT;
        default:
            return ERROR_REGISTRY_IO_FAILED;
    }
}

namespace {

uint64_t g_transactionSerial = 0;

DWORD runTransaction(const char* begin, bool write, const std::function<DWORD()>& body) {
    std::lock_guard<std::recursive_mutex> guard(storeLock());
    sqlite3* db = connection();
    if (!db) return ERROR_CANTOPEN;
    if (!sqlite3_get_autocommit(db)) return body();
    // Writers of the machine's processes wait for each other here, asleep; the database's own
    // lock is then free when BEGIN IMMEDIATE asks, unless a program of another kind holds it.
    std::optional<WriterTurn> turn;
    if (write) {
        turn.emplace();
        if (turn->error()) return turn->error();
    }
    // Step waits out a busy database up to the limit and then answers SQLITE_BUSY, which
    // becomes ERROR_TIMEOUT.
    int rc = Stmt(begin).step();
    if (rc != SQLITE_DONE) return errorFromSqlite(rc);
    struct Pin {
        Pin() { g_inTransaction = true; }
        ~Pin() { g_inTransaction = false; }
    } pin;
    ++g_transactionSerial;
    if (write) beginGeneration();
    DWORD result = body();
    if (result == ERROR_SUCCESS) {
        rc = Stmt("COMMIT").step();
        if (rc == SQLITE_DONE) {
            if (write) endGeneration();
            return ERROR_SUCCESS;
        }
        result = errorFromSqlite(rc);
    }
    if (!sqlite3_get_autocommit(db)) Stmt("ROLLBACK").step();
    if (write) {
        endGeneration();
        for (auto& hook : g_rollbackHooks) hook();
    }
    return result;
}

}  // namespace

uint64_t writeCount() {
    std::lock_guard<std::recursive_mutex> guard(storeLock());
    if (!connection() || !g_conn.generation) return 0;
    return std::atomic_ref<uint64_t>(*g_conn.generation).load();
}

bool waitForWrite(uint64_t seen, DWORD milliseconds) {
    Shared* shared;
    {
        std::lock_guard<std::recursive_mutex> guard(storeLock());
        if (!connection() || !g_conn.shared) return false;
        shared = g_conn.shared;  // mapped for as long as the machine is used
    }
    constexpr DWORD kForever = 0xFFFFFFFF;  // INFINITE
    std::atomic_ref<uint64_t> gen(shared->generation);
    const auto end = SteadyClock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        uint64_t now = gen.load();
        if (now != seen) return true;
        auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(end - SteadyClock::now());
        if (milliseconds != kForever && left.count() <= 0) return false;
        timespec rel{time_t(left.count() / 1000000000LL), long(left.count() % 1000000000LL)};
        shared->sleepers.fetch_add(1);
        ::syscall(SYS_futex, generationWord(shared), FUTEX_WAIT, uint32_t(now),
                  milliseconds == kForever ? nullptr : &rel, nullptr, 0);
        shared->sleepers.fetch_sub(1);
    }
}

uint64_t stableGeneration() {
    sqlite3* db = connection();
    if (!db || !g_conn.generation || !sqlite3_get_autocommit(db)) return 0;
    uint64_t g = std::atomic_ref<uint64_t>(*g_conn.generation).load();
    return g & 1 ? 0 : g;
}

ReadState readState() {
    // One look at the connection for the three figures: this is asked on every cached read.
    sqlite3* db = connection();
    if (!db) return {};
    ReadState state;
    state.changes = sqlite3_total_changes64(db);
    if (!sqlite3_get_autocommit(db)) {
        state.transaction = g_transactionSerial;
    } else if (g_conn.generation) {
        uint64_t g = std::atomic_ref<uint64_t>(*g_conn.generation).load();
        state.generation = g & 1 ? 0 : g;
    }
    return state;
}

uint64_t transactionSerial() {
    sqlite3* db = connection();
    return db && !sqlite3_get_autocommit(db) ? g_transactionSerial : 0;
}

DWORD writeTransaction(const std::function<DWORD()>& body) {
    return runTransaction("BEGIN IMMEDIATE", true, body);
}

DWORD readTransaction(const std::function<DWORD()>& body) { return runTransaction("BEGIN", false, body); }

void onRollback(std::function<void()> hook) {
    std::lock_guard<std::recursive_mutex> guard(storeLock());
    g_rollbackHooks.push_back(std::move(hook));
}

std::string foldName(std::string_view name) { return cp932::foldUpper(name); }

std::chrono::milliseconds lockWaitLimit() {
    static const std::chrono::milliseconds limit = [] {
        const char* v = std::getenv("INKWARDEN_REGISTRY_LOCK_WAIT_MS");
        char* end = nullptr;
        long ms = v ? std::strtol(v, &end, 10) : 0;
        return std::chrono::milliseconds(v && *v && !*end && ms > 0 ? ms : kDefaultLockWaitMs);
    }();
    return limit;
}

std::string databasePath() { return machine::root() + "/registry.db"; }

int64_t fileTimeNow() {
    using namespace std::chrono;
    // 11644473600 seconds lie between 1601-01-01 and 1970-01-01.
    auto since1970 = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100;
    return since1970 + 116444736000000000LL;
}

}  // namespace inkw::registry
