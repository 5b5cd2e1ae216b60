// Kernel objects of this process: the handle table and the object kinds that handles name.
#pragma once
#include <windows.h>

#include <inkw/result.h>

#include <memory>

namespace inkw::kernel {

enum class ObjectKind { Process, Thread, Mutex, Event };

// Whatever a handle names. A wait answers WAIT_OBJECT_0, WAIT_ABANDONED or WAIT_TIMEOUT, or an
// error for objects that cannot be waited on.
class Object {
public:
    virtual ~Object() = default;
    virtual ObjectKind kind() const = 0;
    virtual Result<DWORD> wait(DWORD milliseconds) = 0;
    // A second handle to the same object (DuplicateHandle): objects that count handles across
    // processes make a new counted reference, others share themselves.
    virtual std::shared_ptr<Object> duplicate(const std::shared_ptr<Object>& self) { return self; }
};

struct HandleEntry {
    std::shared_ptr<Object> object;
    DWORD access = 0;
};

// The pseudo-handles of GetCurrentProcess and GetCurrentThread.
inline HANDLE currentProcessPseudoHandle() { return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)); }
inline HANDLE currentThreadPseudoHandle() { return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-2)); }

HANDLE insertHandle(std::shared_ptr<Object> object, DWORD access);
Result<HandleEntry> lookupHandle(HANDLE handle);
// The entry for a handle of the given kind: ERROR_INVALID_HANDLE for an unknown handle or one of
// another kind.
Result<HandleEntry> lookupHandle(HANDLE handle, ObjectKind kind);
Result<void> closeHandle(HANDLE handle);

// Thread and process identities as the system reports them.
DWORD currentThreadId();
DWORD currentProcessId();

// Absolute deadline on the monotonic clock for a wait of `milliseconds` (INFINITE: none).
struct Deadline {
    explicit Deadline(DWORD milliseconds);
    bool infinite() const { return infinite_; }
    // Milliseconds left, 0 once passed.
    uint64_t remainingMs() const;
    // The deadline as a CLOCK_MONOTONIC timespec (seconds, nanoseconds).
    void asTimespec(long long& seconds, long& nanoseconds) const;

private:
    bool infinite_ = false;
    long long deadlineNs_ = 0;
};

}  // namespace inkw::kernel
