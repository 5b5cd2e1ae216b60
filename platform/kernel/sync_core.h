// The state of one mutex or event, laid out so that it may live in memory shared by the
// processes of a machine as well as in this process's own heap.
#pragma once
#include <windows.h>

#include <inkw/result.h>

#include <atomic>
#include <pthread.h>

#include "objects.h"

namespace inkw::kernel {

enum class CoreKind : uint32_t { Mutex = 1, Event = 2 };
enum class Sharing { Process, Machine };

struct SyncCore {
    uint32_t kind;  // CoreKind
    // For a mutex, holding this robust lock is owning the mutex, so that the death of the owner
    // (thread or process) hands the next waiter EOWNERDEAD, that is WAIT_ABANDONED. For an event
    // it guards the state below and is held only for a moment.
    pthread_mutex_t lock;
    std::atomic<int32_t> ownerPid;
    std::atomic<int32_t> ownerTid;
    uint32_t recursion;
    uint32_t manualReset;
    uint32_t signaled;
    // Bumped on every SetEvent; event waiters sleep on it as a futex.
    std::atomic<uint32_t> sequence;
};
static_assert(std::atomic<int32_t>::is_always_lock_free && std::atomic<uint32_t>::is_always_lock_free);

void initMutexCore(SyncCore& core, Sharing sharing);
void initEventCore(SyncCore& core, Sharing sharing, bool manualReset, bool initialState);

// Takes the mutex for the calling thread (recursively when it owns it already).
Result<DWORD> waitMutex(SyncCore& core, DWORD milliseconds);
// ERROR_NOT_OWNER unless the calling thread owns the mutex.
Result<void> releaseMutex(SyncCore& core);
// True while some live thread holds the mutex (the slot of a named mutex must not be reused).
bool mutexHeld(const SyncCore& core);

Result<DWORD> waitEvent(SyncCore& core, DWORD milliseconds);
void setEvent(SyncCore& core);
void resetEvent(SyncCore& core);

}  // namespace inkw::kernel
