// Threads, critical sections, interlocked operations and Sleep.
#include <windows.h>
#include <base/barrier.h>

#include <atomic>
#include <climits>
#include <condition_variable>
#include <linux/futex.h>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "clock_link.h"
#include "modules_internal.h"
#include "process_internal.h"
#include "objects.h"

namespace inkw::kernel {
namespace {

class ThreadObject final : public Object {
public:
    ObjectKind kind() const override { return ObjectKind::Thread; }
    Result<DWORD> wait(DWORD milliseconds) override {
        std::unique_lock<std::mutex> guard(lock_);
        auto done = [&] { return finished_; };
        if (milliseconds == INFINITE) {
            cv_.wait(guard, done);
        } else if (!cv_.wait_for(guard, std::chrono::milliseconds(milliseconds), done)) {
            return DWORD{WAIT_TIMEOUT};
        }
        return DWORD{WAIT_OBJECT_0};
    }
    void finish(DWORD code) {
        std::lock_guard<std::mutex> guard(lock_);
        exitCode_ = code;
        finished_ = true;
        cv_.notify_all();
    }
    DWORD exitCode() {
        std::lock_guard<std::mutex> guard(lock_);
        return finished_ ? exitCode_ : STILL_ACTIVE;
    }

    LPTHREAD_START_ROUTINE start = nullptr;
    LPVOID parameter = nullptr;
    std::atomic<DWORD> tid{0};

private:
    std::mutex lock_;
    std::condition_variable cv_;
    bool finished_ = false;
    DWORD exitCode_ = STILL_ACTIVE;
};

struct StartBox {
    std::shared_ptr<ThreadObject> thread;
    std::mutex lock;
    std::condition_variable started;
    bool ready = false;
};

void* threadMain(void* arg) {
    auto* box = static_cast<StartBox*>(arg);
    std::shared_ptr<ThreadObject> self = box->thread;
    self->tid = currentThreadId();
    {
        std::lock_guard<std::mutex> guard(box->lock);
        box->ready = true;
        box->started.notify_all();
    }
    // box belongs to the creator from here on.
    notifyThreadAttach();
    // What the routine throws ends its thread, traced, with the exit code of the failure: it does
    // not take the process down with it.
    DWORD code = 0;
    try {
        code = self->start(self->parameter);
    } catch (const std::bad_alloc&) {
        INKW_TRACE("kernel", "a thread's routine ran out of memory");
        code = ERROR_NOT_ENOUGH_MEMORY;
    } catch (const std::exception& e) {
        INKW_TRACE("kernel", "a thread's routine threw: %s", e.what());
        code = ERROR_INTERNAL_ERROR;
    } catch (...) {
        INKW_TRACE("kernel", "a thread's routine threw");
        code = ERROR_INTERNAL_ERROR;
    }
    notifyThreadDetach();
    self->finish(code);
    return nullptr;
}

long futex(std::atomic<LONG>* word, int op, LONG value) {
    return ::syscall(SYS_futex, reinterpret_cast<int*>(word), op, value, nullptr, nullptr, 0);
}

// The critical section's lock word: 0 free, 1 held, 2 held with sleepers.
std::atomic<LONG>& lockWord(LPCRITICAL_SECTION cs) {
    static_assert(sizeof(std::atomic<LONG>) == sizeof(LONG));
    return *reinterpret_cast<std::atomic<LONG>*>(&cs->LockCount);
}

HANDLE ownerValue() { return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(currentThreadId())); }

std::atomic<HANDLE>& owner(LPCRITICAL_SECTION cs) {
    return *reinterpret_cast<std::atomic<HANDLE>*>(&cs->OwningThread);
}

}  // namespace
}  // namespace inkw::kernel

using namespace inkw;
using namespace inkw::kernel;

extern "C" HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T dwStackSize,
                                      LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter,
                                      DWORD dwCreationFlags, LPDWORD lpThreadId) {
    return inkw::barrier::lastError("CreateThread", HANDLE(nullptr), [&]() -> HANDLE {
        if (!lpStartAddress) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        if (dwCreationFlags & CREATE_SUSPENDED) {
            // Threads that start suspended (and ResumeThread) are not built: the suite's threads run
            // at once.
            SetLastError(ERROR_NOT_SUPPORTED);
            return nullptr;
        }
        auto thread = std::make_shared<ThreadObject>();
        thread->start = lpStartAddress;
        thread->parameter = lpParameter;
        StartBox box;
        box.thread = thread;
        pthread_attr_t attr;
        pthread_attr_init(&attr);
        pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
        if (dwStackSize)
            pthread_attr_setstacksize(&attr, dwStackSize < static_cast<SIZE_T>(PTHREAD_STACK_MIN)
                                                 ? static_cast<SIZE_T>(PTHREAD_STACK_MIN)
                                                 : dwStackSize);
        pthread_t id;
        int rc = pthread_create(&id, &attr, threadMain, &box);
        pthread_attr_destroy(&attr);
        if (rc != 0) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        {
            std::unique_lock<std::mutex> guard(box.lock);
            box.started.wait(guard, [&] { return box.ready; });
        }
        if (lpThreadId) *lpThreadId = thread->tid;
        return insertHandle(std::move(thread), THREAD_ALL_ACCESS);
    });
}

extern "C" BOOL WINAPI GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode) try {
    Result<HandleEntry> entry = lookupHandle(hThread, ObjectKind::Thread);
    if (!entry) {
        SetLastError(entry.error());
        return FALSE;
    }
    if (!lpExitCode) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto* own = dynamic_cast<ThreadObject*>(entry->object.get());
    if (own) {
        *lpExitCode = own->exitCode();
        return TRUE;
    }
    // The main thread of a child process answers for its process.
    return processThreadExitCode(*entry->object, lpExitCode);
} catch (...) {
    return inkw::barrier::caughtLastError("GetExitCodeThread", BOOL(FALSE));
}

extern "C" HANDLE WINAPI GetCurrentThread(void) { return currentThreadPseudoHandle(); }
extern "C" DWORD WINAPI GetCurrentThreadId(void) try { return currentThreadId(); } catch (...) {
    return inkw::barrier::caughtLastError("GetCurrentThreadId", DWORD(0));
}

extern "C" void WINAPI Sleep(DWORD dwMilliseconds) try {
    if (dwMilliseconds == 0) {
        sched_yield();
        return;
    }
    // Sleep follows the process clock: with a manual clock it ends when a test advances the clock.
    clockSleep(dwMilliseconds);
} catch (...) {
    inkw::barrier::caughtQuiet("Sleep");
}

extern "C" void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION lpCriticalSection) try {
    lpCriticalSection->DebugInfo = nullptr;
    lpCriticalSection->LockCount = 0;
    lpCriticalSection->RecursionCount = 0;
    lpCriticalSection->OwningThread = nullptr;
    lpCriticalSection->LockSemaphore = nullptr;
    lpCriticalSection->SpinCount = 0;
} catch (...) {
    inkw::barrier::caughtQuiet("InitializeCriticalSection");
}

extern "C" BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection) try {
    if (owner(lpCriticalSection).load() == ownerValue()) {
        ++lpCriticalSection->RecursionCount;
        return TRUE;
    }
    LONG expected = 0;
    if (!lockWord(lpCriticalSection).compare_exchange_strong(expected, 1)) return FALSE;
    owner(lpCriticalSection).store(ownerValue());
    lpCriticalSection->RecursionCount = 1;
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("TryEnterCriticalSection", BOOL(FALSE));
}

extern "C" void WINAPI EnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection) try {
    if (owner(lpCriticalSection).load() == ownerValue()) {
        ++lpCriticalSection->RecursionCount;
        return;
    }
    std::atomic<LONG>& word = lockWord(lpCriticalSection);
    LONG c = 0;
    if (!word.compare_exchange_strong(c, 1)) {
        if (c != 2) c = word.exchange(2);
        while (c != 0) {
            futex(&word, FUTEX_WAIT_PRIVATE, 2);
            c = word.exchange(2);
        }
    }
    owner(lpCriticalSection).store(ownerValue());
    lpCriticalSection->RecursionCount = 1;
} catch (...) {
    inkw::barrier::caughtQuiet("EnterCriticalSection");
}

extern "C" void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION lpCriticalSection) try {
    // Leaving a section the thread does not hold is undefined on Windows; here it is ignored.
    if (owner(lpCriticalSection).load() != ownerValue()) return;
    if (--lpCriticalSection->RecursionCount > 0) return;
    owner(lpCriticalSection).store(nullptr);
    std::atomic<LONG>& word = lockWord(lpCriticalSection);
    if (word.exchange(0) == 2) futex(&word, FUTEX_WAKE_PRIVATE, 1);
} catch (...) {
    inkw::barrier::caughtQuiet("LeaveCriticalSection");
}

extern "C" void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION lpCriticalSection) try {
    InitializeCriticalSection(lpCriticalSection);
} catch (...) {
    inkw::barrier::caughtQuiet("DeleteCriticalSection");
}

extern "C" LONG WINAPI InterlockedIncrement(LONG volatile* lpAddend) {
    return __atomic_add_fetch(lpAddend, 1, __ATOMIC_SEQ_CST);
}
extern "C" LONG WINAPI InterlockedDecrement(LONG volatile* lpAddend) {
    return __atomic_sub_fetch(lpAddend, 1, __ATOMIC_SEQ_CST);
}
extern "C" LONG WINAPI InterlockedExchange(LONG volatile* Target, LONG Value) {
    return __atomic_exchange_n(Target, Value, __ATOMIC_SEQ_CST);
}
extern "C" LONG WINAPI InterlockedCompareExchange(LONG volatile* Destination, LONG Exchange, LONG Comperand) {
    __atomic_compare_exchange_n(Destination, &Comperand, Exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return Comperand;
}
extern "C" LONG WINAPI InterlockedExchangeAdd(LONG volatile* Addend, LONG Value) {
    return __atomic_fetch_add(Addend, Value, __ATOMIC_SEQ_CST);
}
extern "C" PVOID WINAPI InterlockedExchangePointer(PVOID volatile* Target, PVOID Value) {
    return __atomic_exchange_n(Target, Value, __ATOMIC_SEQ_CST);
}
extern "C" PVOID WINAPI InterlockedCompareExchangePointer(PVOID volatile* Destination, PVOID Exchange,
                                                          PVOID Comperand) {
    __atomic_compare_exchange_n(Destination, &Comperand, Exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return Comperand;
}
