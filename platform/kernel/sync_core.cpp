// Mutex and event semantics over a SyncCore. Event waiters sleep on a futex rather than a
// process-shared condition variable: a waiter killed in its sleep leaves nothing behind that a
// later SetEvent could trip over.
#include "sync_core.h"

#include <inkw/processes.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace inkw::kernel {
namespace {

void initLock(pthread_mutex_t& lock, Sharing sharing) {
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST);
    if (sharing == Sharing::Machine) pthread_mutexattr_setpshared(&attr, PTHREAD_PROCESS_SHARED);
    pthread_mutex_init(&lock, &attr);
    pthread_mutexattr_destroy(&attr);
}

// Takes a lock that only guards state for a moment; a holder that died mid-update left simple
// fields behind, which every reader re-checks anyway.
void lockState(pthread_mutex_t& lock) {
    if (pthread_mutex_lock(&lock) == EOWNERDEAD) pthread_mutex_consistent(&lock);
}

void futexWait(std::atomic<uint32_t>& word, uint32_t expected, uint64_t timeoutMs) {
    timespec rel{};
    timespec* relp = nullptr;
    if (timeoutMs != UINT64_MAX) {
        rel.tv_sec = static_cast<time_t>(timeoutMs / 1000);
        rel.tv_nsec = static_cast<long>((timeoutMs % 1000) * 1000000);
        relp = &rel;
    }
    ::syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAIT, expected, relp, nullptr, 0);
}

void futexWakeAll(std::atomic<uint32_t>& word) {
    ::syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
}

bool processAlive(int32_t pid) { return pid > 0 && inkw::processes::exists(uint32_t(pid)); }

}  // namespace

void initMutexCore(SyncCore& core, Sharing sharing) {
    core.kind = static_cast<uint32_t>(CoreKind::Mutex);
    initLock(core.lock, sharing);
    core.ownerPid.store(0);
    core.ownerTid.store(0);
    core.recursion = 0;
    core.manualReset = 0;
    core.signaled = 0;
    core.sequence.store(0);
}

void initEventCore(SyncCore& core, Sharing sharing, bool manualReset, bool initialState) {
    core.kind = static_cast<uint32_t>(CoreKind::Event);
    initLock(core.lock, sharing);
    core.ownerPid.store(0);
    core.ownerTid.store(0);
    core.recursion = 0;
    core.manualReset = manualReset ? 1 : 0;
    core.signaled = initialState ? 1 : 0;
    core.sequence.store(0);
}

Result<DWORD> waitMutex(SyncCore& core, DWORD milliseconds) {
    const auto self = static_cast<int32_t>(currentThreadId());
    if (core.ownerTid.load() == self) {
        // The documented limit of recursive acquisitions.
        if (core.recursion >= 0x7FFFFFFFu) return fail(ERROR_NOT_ENOUGH_MEMORY);
        ++core.recursion;
        return DWORD{WAIT_OBJECT_0};
    }
    int rc;
    if (milliseconds == 0) {
        rc = pthread_mutex_trylock(&core.lock);
    } else if (milliseconds == INFINITE) {
        rc = pthread_mutex_lock(&core.lock);
    } else {
        Deadline deadline(milliseconds);
        long long sec;
        long nsec;
        deadline.asTimespec(sec, nsec);
        timespec abs{static_cast<time_t>(sec), nsec};
        rc = pthread_mutex_clocklock(&core.lock, CLOCK_MONOTONIC, &abs);
    }
    if (rc == EBUSY || rc == ETIMEDOUT) return DWORD{WAIT_TIMEOUT};
    DWORD answer = WAIT_OBJECT_0;
    if (rc == EOWNERDEAD) {
        pthread_mutex_consistent(&core.lock);
        answer = WAIT_ABANDONED;
    } else if (rc != 0) {
        return fail(ERROR_INVALID_HANDLE);
    }
    core.ownerPid.store(static_cast<int32_t>(currentProcessId()));
    core.ownerTid.store(self);
    core.recursion = 1;
    return answer;
}

Result<void> releaseMutex(SyncCore& core) {
    if (core.ownerTid.load() != static_cast<int32_t>(currentThreadId())) return fail(ERROR_NOT_OWNER);
    if (--core.recursion > 0) return {};
    core.ownerTid.store(0);
    core.ownerPid.store(0);
    pthread_mutex_unlock(&core.lock);
    return {};
}

bool mutexHeld(const SyncCore& core) {
    return core.ownerTid.load() != 0 && processAlive(core.ownerPid.load());
}

Result<DWORD> waitEvent(SyncCore& core, DWORD milliseconds) {
    Deadline deadline(milliseconds);
    for (;;) {
        lockState(core.lock);
        if (core.signaled) {
            if (!core.manualReset) core.signaled = 0;
            pthread_mutex_unlock(&core.lock);
            return DWORD{WAIT_OBJECT_0};
        }
        uint32_t seen = core.sequence.load();
        pthread_mutex_unlock(&core.lock);
        uint64_t left = deadline.remainingMs();
        if (left == 0) return DWORD{WAIT_TIMEOUT};
        futexWait(core.sequence, seen, left);
    }
}

void setEvent(SyncCore& core) {
    lockState(core.lock);
    core.signaled = 1;
    core.sequence.fetch_add(1);
    pthread_mutex_unlock(&core.lock);
    futexWakeAll(core.sequence);
}

void resetEvent(SyncCore& core) {
    lockState(core.lock);
    core.signaled = 0;
    pthread_mutex_unlock(&core.lock);
}

}  // namespace inkw::kernel
