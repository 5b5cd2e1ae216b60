// Eight processes write and read overlapping keys at once while some of them are killed; the
// database must stay intact and keep every write that was acknowledged.
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include <inkw/registry.h>
#include <inkw_test/fresh_machine.h>
#include <windows.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kProcesses = 8;
constexpr int kKeys = 4;
constexpr auto kRunFor = std::chrono::milliseconds(2500);

std::string keyPath(int k) { return "SOFTWARE\\Stress\\K" + std::to_string(k); }

bool setDword(HKEY key, const std::string& name, DWORD v) {
    return RegSetValueExA(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4) == ERROR_SUCCESS;
}

bool getDword(HKEY key, const std::string& name, DWORD* v) {
    DWORD cb = 4, type = 0;
    return RegQueryValueExA(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(v), &cb) ==
               ERROR_SUCCESS &&
           type == REG_DWORD && cb == 4;
}

// The acknowledgement log of one worker: a line is written only after the registry said yes.
void logLine(int fd, const std::string& line) {
    std::string l = line + "\n";
    (void)!::write(fd, l.data(), l.size());
}

// One worker: writes its own counter to every shared key, a pair of values as one transaction,
// and a value that is never overwritten; reads the others' pairs and counters. Answers 0 when
// it saw nothing wrong, else the number of the check that failed.
int worker(int id, const std::string& logPath) {
    int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (log < 0) return 10;
    HKEY keys[kKeys];
    for (int k = 0; k < kKeys; ++k)
        if (RegCreateKeyA(HKEY_LOCAL_MACHINE, keyPath(k).c_str(), &keys[k]) != ERROR_SUCCESS) return 11;
    std::map<std::string, DWORD> lastSeen;
    std::string me = std::to_string(id);
    auto end = Clock::now() + kRunFor;
    for (DWORD seq = 1; Clock::now() < end; ++seq) {
        HKEY key = keys[seq % kKeys];
        std::string k = std::to_string(seq % kKeys);
        if (!setDword(key, "w" + me, seq)) return 1;
        logLine(log, "counter " + k + " " + me + " " + std::to_string(seq));

        DWORD e = inkw::registry::batch([&]() -> DWORD {
            if (!setDword(key, "a" + me, seq)) return ERROR_WRITE_FAULT;
            if (!setDword(key, "b" + me, seq)) return ERROR_WRITE_FAULT;
            return ERROR_SUCCESS;
        });
        if (e) return 2;
        logLine(log, "pair " + k + " " + me + " " + std::to_string(seq));

        if (seq % 8 == 0) {
            std::string name = "u" + me + "_" + std::to_string(seq);
            if (!setDword(key, name, seq)) return 3;
            logLine(log, "unique " + k + " " + name + " " + std::to_string(seq));
        }

        // Another worker's pair is never seen half written, and its counter never goes back.
        std::string other = std::to_string((id + seq) % kProcesses);
        HKEY probe = keys[(seq + 1) % kKeys];
        DWORD a = 0, b = 0, w = 0;
        bool pairSeen = false, counterSeen = false;
        e = inkw::registry::snapshot([&]() -> DWORD {
            bool hasA = getDword(probe, "a" + other, &a), hasB = getDword(probe, "b" + other, &b);
            if (hasA != hasB) return ERROR_INVALID_DATA;
            pairSeen = hasA;
            counterSeen = getDword(probe, "w" + other, &w);
            return ERROR_SUCCESS;
        });
        if (e) return 4;
        if (pairSeen && a != b) return 5;
        std::string seenKey = std::to_string((seq + 1) % kKeys) + "/" + other;
        if (counterSeen) {
            if (w < lastSeen[seenKey]) return 6;
            lastSeen[seenKey] = w;
        }
    }
    for (HKEY k : keys) RegCloseKey(k);
    ::close(log);
    return 0;
}

class RegistryStress : public inkw_test::FreshMachine {};

}  // namespace

TEST_F(RegistryStress, KilledWritersLoseNothingAcknowledged) {
    // The parent has the database open before it forks: the children must not share it.
    HKEY base;
    ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Stress", &base), ERROR_SUCCESS);
    RegCloseKey(base);

    pid_t pids[kProcesses];
    for (int i = 0; i < kProcesses; ++i) {
        std::string log = root() + "/ack" + std::to_string(i) + ".log";
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) ::_exit(worker(i, log));
        pids[i] = pid;
    }
    // Half of the workers are killed at staggered moments, in the middle of whatever they do.
    auto start = Clock::now();
    for (int i = 0; i < kProcesses / 2; ++i) {
        std::this_thread::sleep_until(start + std::chrono::milliseconds(300 + 450 * i));
        ::kill(pids[i], SIGKILL);
    }
    auto deadline = Clock::now() + std::chrono::seconds(20);
    for (int i = 0; i < kProcesses; ++i) {
        int status = 0;
        while (::waitpid(pids[i], &status, WNOHANG) == 0) {
            if (Clock::now() > deadline) {
                ::kill(pids[i], SIGKILL);
                ::waitpid(pids[i], &status, 0);
                ADD_FAILURE() << "worker " << i << " did not finish";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (i < kProcesses / 2) {
            EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
                << "worker " << i;
        } else {
            EXPECT_TRUE(WIFEXITED(status)) << "worker " << i;
            EXPECT_EQ(WEXITSTATUS(status), 0) << "worker " << i << " found a fault";
        }
    }

    sqlite3* db = nullptr;
    ASSERT_EQ(
        sqlite3_open_v2(inkw::registry::currentDatabasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
        SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "ok");
    sqlite3_finalize(s);
    sqlite3_close(db);

    // Every acknowledged write is there: counters and pairs at least as far as the log says
    // (a worker may have died between the commit and its log line), unique values exactly.
    size_t acknowledged = 0;
    for (int i = 0; i < kProcesses; ++i) {
        std::ifstream in(root() + "/ack" + std::to_string(i) + ".log");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!text.empty() && text.back() != '\n') text.erase(text.rfind('\n') + 1);  // a line cut short
        std::istringstream lines(text);
        std::string kind, name;
        int k = 0;
        DWORD seq = 0;
        std::map<std::string, DWORD> latest;
        while (lines >> kind >> k >> name >> seq) {
            ++acknowledged;
            if (kind == "unique") {
                HKEY key;
                ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath(k).c_str(), 0, KEY_READ, &key),
                          ERROR_SUCCESS);
                DWORD v = 0;
                EXPECT_TRUE(getDword(key, name, &v)) << name;
                EXPECT_EQ(v, seq) << name;
                RegCloseKey(key);
            } else {
                latest[kind + " " + std::to_string(k)] = seq;
            }
        }
        for (const auto& [what, seqLogged] : latest) {
            int k2 = what.back() - '0';
            HKEY key;
            ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath(k2).c_str(), 0, KEY_READ, &key),
                      ERROR_SUCCESS);
            std::string me = std::to_string(i);
            DWORD v = 0, b = 0;
            if (what.rfind("counter", 0) == 0) {
                EXPECT_TRUE(getDword(key, "w" + me, &v));
                EXPECT_GE(v, seqLogged) << "worker " << i << " " << what;
            } else {
                EXPECT_TRUE(getDword(key, "a" + me, &v));
                EXPECT_TRUE(getDword(key, "b" + me, &b));
                EXPECT_GE(v, seqLogged) << "worker " << i << " " << what;
                EXPECT_EQ(v, b) << "worker " << i << " " << what;
            }
            RegCloseKey(key);
        }
    }
    // Enough happened for the test to mean something.
    EXPECT_GT(acknowledged, 1000u);
    RecordProperty("acknowledged_writes", static_cast<int>(acknowledged));
    std::printf("acknowledged writes: %zu\n", acknowledged);
}

namespace {

// A second connection of this process holds the database's write lock and never lets go.
class HeldWriteLock {
public:
    HeldWriteLock() {
        EXPECT_EQ(sqlite3_open(inkw::registry::currentDatabasePath().c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~HeldWriteLock() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }

private:
    sqlite3* db_ = nullptr;
};

// Runs `body` in a child process and answers its exit code, or -1 when it has not ended within
// `limit` (it is killed then).
int inChild(const std::function<int()>& body, std::chrono::milliseconds limit) {
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    auto end = Clock::now() + limit;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > end) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST_F(RegistryStress, AWriteLockThatIsNeverReleasedEndsWritesWithATimeoutAndLetsReadsThrough) {
    // The wait limit is read once per process, on the first wait.
    ::setenv("INKWARDEN_REGISTRY_LOCK_WAIT_MS", "300", 1);
    HKEY key;
    ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Held", &key), ERROR_SUCCESS);
    ASSERT_TRUE(setDword(key, "before", 1));
    HeldWriteLock held;

    EXPECT_EQ(RegSetValueExA(key, "during", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 2), ERROR_TIMEOUT);
    HKEY made = nullptr;
    EXPECT_EQ(RegCreateKeyA(key, "Child", &made), ERROR_TIMEOUT);
    DWORD v = 0;
    EXPECT_TRUE(getDword(key, "before", &v));
    EXPECT_EQ(v, 1u);

    // A process that opens the database meanwhile reads it: opening takes no write lock. Its
    // writes end with the timeout too.
    int child = inChild(
        [] {
            HKEY k;
            DWORD x = 0;
            if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Held", 0, KEY_ALL_ACCESS, &k) != ERROR_SUCCESS)
                return 1;
            if (!getDword(k, "before", &x) || x != 1) return 2;
            if (RegSetValueExA(k, "child", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&x), 4) !=
                ERROR_TIMEOUT)
                return 3;
            return 0;
        },
        std::chrono::seconds(20));
    EXPECT_EQ(child, 0);
    RegCloseKey(key);
}
