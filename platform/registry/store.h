// The registry database of the machine: one SQLite connection per process, statements prepared
// once per connection, and transactions that wait out other processes instead of failing.
#pragma once
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include <windef.h>

namespace inkw::registry {

using KeyId = int64_t;

// The two hives kept in the database; every other key hangs below one of them.
constexpr KeyId kLocalMachineId = 1;
constexpr KeyId kUsersId = 2;

// Every registry operation of the process holds this lock; it is taken around fork so that the
// child starts with it free.
std::recursive_mutex& storeLock();

// A prepared statement of the current connection, reset and cleared when the scope ends.
class Stmt {
public:
    explicit Stmt(const char* sql);
    ~Stmt();
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    bool ok() const { return s_ != nullptr; }
    Stmt& bind(int i, int64_t v);
    Stmt& bind(int i, std::string_view blob);
    Stmt& bindNull(int i);
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    int64_t int64(int col) const;
    std::string_view blob(int col) const;
    bool isNull(int col) const;

private:
    sqlite3_stmt* s_ = nullptr;
};

// The connection of this process to the current machine's database, opened on first use (again
// after fork and when the machine's root changes). Null when the database cannot be opened.
sqlite3* connection();

// The Win32 code for a failed SQLite call.
DWORD errorFromSqlite(int rc);

// Runs `body` inside one write transaction and commits it when `body` answers ERROR_SUCCESS,
// else rolls it back. Nested calls join the outer transaction.
DWORD writeTransaction(const std::function<DWORD()>& body);
// Runs `body` inside one read transaction, so that several statements see one state.
DWORD readTransaction(const std::function<DWORD()>& body);
// The machine's write generation when no write is under way anywhere (and none in this
// process's open transaction), else 0. What was read while it stayed the same is still current.
uint64_t stableGeneration();
// Inside a transaction of this process, a number no other transaction of the process had; outside
// one, 0. While it stays the same and this connection changed no row, what was read is current.
uint64_t transactionSerial();

// What this connection may read at this moment: the stable generation outside a transaction, the
// transaction inside one, with the rows this connection changed so far. While two reads see equal
// usable states, they see the same rows; an unusable state (another process is writing) promises
// nothing.
struct ReadState {
    uint64_t generation = 0;
    uint64_t transaction = 0;
    int64_t changes = 0;
    bool usable() const { return generation || transaction; }
    bool operator==(const ReadState&) const = default;
};
ReadState readState();

// The machine's write generation as it is, and a sleep until it moves (see inkw/registry.h).
uint64_t writeCount();
bool waitForWrite(uint64_t seen, DWORD milliseconds);

// Called when a write transaction was rolled back, so caches of key ids can be dropped.
void onRollback(std::function<void()> hook);

// The folded form of a key or value name: ASCII letters in upper case, double-byte characters
// as they are. Names are compared and sorted by it.
std::string foldName(std::string_view name);

// How long a call waits for a lock another process holds before it fails with ERROR_TIMEOUT:
// INKWARDEN_REGISTRY_LOCK_WAIT_MS when set (read once per process), else kDefaultLockWaitMs.
constexpr long kDefaultLockWaitMs = 10000;
std::chrono::milliseconds lockWaitLimit();

// The database file of the current machine.
std::string databasePath();

// Now as a FILETIME count (100 ns since 1601).
int64_t fileTimeNow();

}  // namespace inkw::registry
