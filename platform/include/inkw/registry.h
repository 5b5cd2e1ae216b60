// The registry inside the platform layer, for tools and tests: several changes as one
// transaction, and where the database is.
//
// Every Reg... function waits for a lock that another process holds (a write under way) for at
// most INKWARDEN_REGISTRY_LOCK_WAIT_MS milliseconds (10,000 unless set; read once per process)
// and then fails with ERROR_TIMEOUT, so a process that holds the lock and never lets go cannot
// hang the others. Reads do not wait for a writer. Names are refused with
// ERROR_INVALID_PARAMETER beyond 255 bytes (a key name, one component of a path) or 16,383
// bytes (a value name), and when they hold a NUL, a line break or bytes that are not CP932 text.
#pragma once
#pragma GCC visibility push(default)
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "../windef.h"

namespace inkw::registry {

// Runs `body`, which calls Reg... functions, as one transaction: its changes land together when
// it answers ERROR_SUCCESS and not at all otherwise. Other threads of the process wait meanwhile.
DWORD batch(const std::function<DWORD()>& body);

// Runs `body` in one read transaction: every Reg... call in it sees the same state.
DWORD snapshot(const std::function<DWORD()>& body);

// The values and subkey names of an open key (opened with KEY_READ), with buffers sized from the
// key's own figures. A key that changes meanwhile is read again a bounded number of times; an
// answer that keeps asking for more ends in ERROR_MORE_DATA, never in a loop.
struct Value {
    std::string name;  // CP932
    DWORD type = 0;
    std::string data;
};
DWORD readValues(HKEY key, std::vector<Value>* out);
DWORD readSubKeyNames(HKEY key, std::vector<std::string>* out);

// Every subkey of an open key (opened with KEY_ENUMERATE_SUB_KEYS) with its values, read in one
// pass from one state of the registry: `subKey` is called for each subkey in RegEnumKeyExA's order
// and then `value` for each of that subkey's values in RegEnumValueA's order (texts in CP932, the
// data as stored). The views hold during the call only; neither callback may call the registry.
// A key with thousands of subkeys is read with one query instead of an open and a walk of values
// per subkey.
DWORD readSubKeyValues(
    HKEY key, const std::function<void(std::string_view name)>& subKey,
    const std::function<void(std::string_view name, DWORD type, std::string_view data)>& value);

// A mark of the machine's registry that tells whether anything in it changed since. Two equal
// usable marks mean that no write landed in between, from this process or any other (nor was one
// rolled back), so what was read between them is still what the registry holds. A mark is not
// usable while a write is under way anywhere, inside a transaction of this process, or when the
// database cannot be opened; marks of two machines never compare equal.
struct ChangeMark {
    const void* machine = nullptr;
    uint64_t generation = 0;
    bool usable() const { return generation != 0; }
    bool operator==(const ChangeMark&) const = default;
};
ChangeMark changeMark();

// A number that moves whenever a write transaction of any process of the machine begins or ends,
// and a sleep until it is no longer `seen` (true) or `milliseconds` have passed (false): a test
// waits on it for what another process writes instead of looking again and again.
uint64_t writeCount();
bool waitForWrite(uint64_t seen, DWORD milliseconds);

// The host path of the current machine's registry database.
std::string currentDatabasePath();

}  // namespace inkw::registry
#pragma GCC visibility pop
