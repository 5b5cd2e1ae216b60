// Mutexes, events, waits and handle closing at the Win32 surface.
#include <windows.h>
#include <base/barrier.h>

#include <sched.h>
#include <vector>
#include <time.h>

#include "named_objects.h"
#include "objects.h"

namespace inkw::kernel {
namespace {

// A mutex or event. Unnamed ones own their core; each handle to a named one holds one counted
// reference in the machine's table.
class SyncObject final : public Object {
public:
    static std::shared_ptr<SyncObject> makeLocal(CoreKind kind) {
        auto o = std::shared_ptr<SyncObject>(new SyncObject(kind));
        o->local_ = std::make_unique<SyncCore>();
        o->core_ = o->local_.get();
        return o;
    }
    static std::shared_ptr<SyncObject> makeNamed(CoreKind kind, const NamedRef& ref) {
        auto o = std::shared_ptr<SyncObject>(new SyncObject(kind));
        o->named_ = ref;
        o->core_ = ref.core;
        return o;
    }
    ~SyncObject() override {
        if (named_.core) {
            releaseNamed(named_);
        } else if (local_ && kind_ == CoreKind::Mutex && core_->ownerTid.load() != 0) {
            // Still owned by a thread of ours: its robust-lock list points into the core, so
            // the core must outlive that thread. A mutex abandoned like this is rare; let it be.
            (void)local_.release();
        }
    }

    ObjectKind kind() const override {
        return kind_ == CoreKind::Mutex ? ObjectKind::Mutex : ObjectKind::Event;
    }
    Result<DWORD> wait(DWORD milliseconds) override {
        return kind_ == CoreKind::Mutex ? waitMutex(*core_, milliseconds) : waitEvent(*core_, milliseconds);
    }
    std::shared_ptr<Object> duplicate(const std::shared_ptr<Object>& self) override {
        if (!named_.core) return self;
        Result<NamedRef> again = addNamedRef(named_);
        if (!again) return nullptr;
        return makeNamed(kind_, *again);
    }
    SyncCore& core() { return *core_; }

private:
    explicit SyncObject(CoreKind kind) : kind_(kind) {}
    CoreKind kind_;
    SyncCore* core_ = nullptr;
    std::unique_ptr<SyncCore> local_;
    NamedRef named_;
};

SyncObject& syncOf(const HandleEntry& entry) { return static_cast<SyncObject&>(*entry.object); }

HANDLE failHandle(DWORD code) {
    SetLastError(code);
    return nullptr;
}

BOOL failBool(DWORD code) {
    SetLastError(code);
    return FALSE;
}

struct CreateArgs {
    CoreKind kind;
    LPCSTR name;
    bool manualReset = false;
    bool initialState = false;
    bool initialOwner = false;
};

HANDLE createSync(const CreateArgs& a, DWORD allAccess) {
    if (!a.name || !*a.name) {
        auto o = SyncObject::makeLocal(a.kind);
        if (a.kind == CoreKind::Mutex) {
            initMutexCore(o->core(), Sharing::Process);
            if (a.initialOwner) (void)waitMutex(o->core(), 0);
        } else {
            initEventCore(o->core(), Sharing::Process, a.manualReset, a.initialState);
        }
        SetLastError(ERROR_SUCCESS);
        return insertHandle(std::move(o), allAccess);
    }
    NamedRequest req{a.name, a.kind, OpenMode::CreateOrOpen, a.manualReset, a.initialState, a.initialOwner};
    Result<NamedOpened> opened = openNamed(req);
    if (!opened) return failHandle(opened.error());
    HANDLE h = insertHandle(SyncObject::makeNamed(a.kind, opened->ref), allAccess);
    SetLastError(opened->existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return h;
}

HANDLE openSync(CoreKind kind, DWORD access, LPCSTR name) {
    if (!name) return failHandle(ERROR_INVALID_PARAMETER);
    Result<NamedOpened> opened = openNamed(NamedRequest{name, kind, OpenMode::OpenOnly});
    if (!opened) return failHandle(opened.error());
    return insertHandle(SyncObject::makeNamed(kind, opened->ref), access);
}

Result<HandleEntry> eventForModify(HANDLE h) {
    Result<HandleEntry> entry = lookupHandle(h, ObjectKind::Event);
    if (!entry) return entry;
    if (!(entry->access & EVENT_MODIFY_STATE)) return fail(ERROR_ACCESS_DENIED);
    return entry;
}

Result<std::shared_ptr<Object>> waitable(HANDLE h) {
    Result<HandleEntry> entry = lookupHandle(h);
    if (!entry) return fail(entry.error());
    if (!(entry->access & SYNCHRONIZE)) return fail(ERROR_ACCESS_DENIED);
    return entry->object;
}

}  // namespace
}  // namespace inkw::kernel

using namespace inkw;
using namespace inkw::kernel;

extern "C" HANDLE WINAPI CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL bInitialOwner, LPCSTR lpName) {
    return inkw::barrier::lastError("CreateMutexA", HANDLE(nullptr), [&]() -> HANDLE {
        CreateArgs a{CoreKind::Mutex, lpName};
        a.initialOwner = bInitialOwner != FALSE;
        return createSync(a, MUTEX_ALL_ACCESS);
    });
}

extern "C" HANDLE WINAPI OpenMutexA(DWORD dwDesiredAccess, BOOL, LPCSTR lpName) {
    return inkw::barrier::lastError("OpenMutexA", HANDLE(nullptr), [&]() -> HANDLE {
        return openSync(CoreKind::Mutex, dwDesiredAccess, lpName);
    });
}

extern "C" BOOL WINAPI ReleaseMutex(HANDLE hMutex) {
    return inkw::barrier::lastError("ReleaseMutex", BOOL(FALSE), [&]() -> BOOL {
        Result<HandleEntry> entry = lookupHandle(hMutex, ObjectKind::Mutex);
        if (!entry) return failBool(entry.error());
        if (Result<void> r = releaseMutex(syncOf(*entry).core()); !r) return failBool(r.error());
        return TRUE;
    });
}

extern "C" HANDLE WINAPI CreateEventA(LPSECURITY_ATTRIBUTES, BOOL bManualReset, BOOL bInitialState,
                                      LPCSTR lpName) {
    return inkw::barrier::lastError("CreateEventA", HANDLE(nullptr), [&]() -> HANDLE {
        CreateArgs a{CoreKind::Event, lpName};
        a.manualReset = bManualReset != FALSE;
        a.initialState = bInitialState != FALSE;
        return createSync(a, EVENT_ALL_ACCESS);
    });
}

extern "C" HANDLE WINAPI OpenEventA(DWORD dwDesiredAccess, BOOL, LPCSTR lpName) {
    return inkw::barrier::lastError("OpenEventA", HANDLE(nullptr), [&]() -> HANDLE {
        return openSync(CoreKind::Event, dwDesiredAccess, lpName);
    });
}

extern "C" BOOL WINAPI SetEvent(HANDLE hEvent) {
    return inkw::barrier::lastError("SetEvent", BOOL(FALSE), [&]() -> BOOL {
        Result<HandleEntry> entry = eventForModify(hEvent);
        if (!entry) return failBool(entry.error());
        setEvent(syncOf(*entry).core());
        return TRUE;
    });
}

extern "C" BOOL WINAPI ResetEvent(HANDLE hEvent) {
    return inkw::barrier::lastError("ResetEvent", BOOL(FALSE), [&]() -> BOOL {
        Result<HandleEntry> entry = eventForModify(hEvent);
        if (!entry) return failBool(entry.error());
        resetEvent(syncOf(*entry).core());
        return TRUE;
    });
}

extern "C" DWORD WINAPI WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
    return inkw::barrier::lastError("WaitForSingleObject", DWORD(WAIT_FAILED), [&]() -> DWORD {
        Result<std::shared_ptr<Object>> object = waitable(hHandle);
        if (!object) {
            SetLastError(object.error());
            return WAIT_FAILED;
        }
        Result<DWORD> r = (*object)->wait(dwMilliseconds);
        if (!r) {
            SetLastError(r.error());
            return WAIT_FAILED;
        }
        return *r;
    });
}

extern "C" DWORD WINAPI WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll,
                                               DWORD dwMilliseconds) {
    return inkw::barrier::lastError("WaitForMultipleObjects", DWORD(WAIT_FAILED), [&]() -> DWORD {
        if (nCount == 0 || nCount > MAXIMUM_WAIT_OBJECTS || !lpHandles) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return WAIT_FAILED;
        }
        std::vector<std::shared_ptr<Object>> objects;
        for (DWORD i = 0; i < nCount; ++i) {
            Result<std::shared_ptr<Object>> object = waitable(lpHandles[i]);
            if (!object) {
                SetLastError(object.error());
                return WAIT_FAILED;
            }
            objects.push_back(*object);
        }
        if (nCount == 1) return WaitForSingleObject(lpHandles[0], dwMilliseconds);
        if (bWaitAll) {
            // Taking several objects at once, all or none, is not built: nothing in the suite asks.
            SetLastError(ERROR_NOT_SUPPORTED);
            return WAIT_FAILED;
        }
        // Waiting for any one of several objects of different kinds (and processes) looks at each in
        // turn, sleeping a little between rounds.
        Deadline deadline(dwMilliseconds);
        for (;;) {
            for (DWORD i = 0; i < nCount; ++i) {
                Result<DWORD> r = objects[i]->wait(0);
                if (!r) {
                    SetLastError(r.error());
                    return WAIT_FAILED;
                }
                if (*r != WAIT_TIMEOUT) return *r + i;
            }
            if (deadline.remainingMs() == 0) return WAIT_TIMEOUT;
            timespec nap{0, 2 * 1000 * 1000};
            ::nanosleep(&nap, nullptr);
        }
    });
}

extern "C" BOOL WINAPI CloseHandle(HANDLE hObject) {
    return inkw::barrier::lastError("CloseHandle", BOOL(FALSE), [&]() -> BOOL {
        if (hObject == currentProcessPseudoHandle() || hObject == currentThreadPseudoHandle()) return TRUE;
        if (Result<void> r = closeHandle(hObject); !r) return failBool(r.error());
        return TRUE;
    });
}

extern "C" BOOL WINAPI DuplicateHandle(HANDLE hSourceProcessHandle, HANDLE hSourceHandle,
                                       HANDLE hTargetProcessHandle, LPHANDLE lpTargetHandle,
                                       DWORD dwDesiredAccess, BOOL, DWORD dwOptions) {
    return inkw::barrier::lastError("DuplicateHandle", BOOL(FALSE), [&]() -> BOOL {
        // Handles move between processes of this machine only by name; within the process they
        // duplicate freely.
        if (hSourceProcessHandle != currentProcessPseudoHandle() ||
            hTargetProcessHandle != currentProcessPseudoHandle())
            return failBool(ERROR_NOT_SUPPORTED);
        if (!lpTargetHandle) return failBool(ERROR_INVALID_PARAMETER);
        Result<HandleEntry> entry = lookupHandle(hSourceHandle);
        if (!entry) return failBool(entry.error());
        std::shared_ptr<Object> copy = entry->object->duplicate(entry->object);
        if (!copy) return failBool(ERROR_NOT_ENOUGH_MEMORY);
        DWORD access = (dwOptions & DUPLICATE_SAME_ACCESS) ? entry->access : dwDesiredAccess;
        *lpTargetHandle = insertHandle(std::move(copy), access);
        if (dwOptions & DUPLICATE_CLOSE_SOURCE) (void)closeHandle(hSourceHandle);
        return TRUE;
    });
}
