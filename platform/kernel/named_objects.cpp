// The machine's table of named objects. Its lock is a robust process-shared mutex, so a process
// killed while holding it does not stop the others.
#include "named_objects.h"

#include <inkw/processes.h>

#include <inkw/machine.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace inkw::kernel {
namespace {

constexpr uint32_t kMagic = 0x4F4B4E49;  // "INKO"
constexpr uint32_t kVersion = 1;
constexpr int kSlots = 256;
constexpr int kRefs = 32;

struct ProcessRef {
    int32_t pid;
    uint32_t count;
    uint64_t startTime;
};

struct Slot {
    uint32_t used;
    uint32_t kind;
    uint32_t nameLength;
    char name[MAX_PATH + 1];
    SyncCore core;
    ProcessRef refs[kRefs];
};

struct Table {
    uint32_t magic;
    uint32_t version;
    uint32_t slotCount;
    uint32_t slotSize;
    pthread_mutex_t lock;
    Slot slots[kSlots];
};

// The start time of a process tells a live process from a later one that reuses its id.
uint64_t processStartTime(int32_t pid) { return pid > 0 ? processes::startTime(uint32_t(pid)) : 0; }

uint64_t selfStartTime() {
    static const uint64_t t = processStartTime(static_cast<int32_t>(::getpid()));
    return t;
}

bool refAlive(const ProcessRef& r) {
    if (r.pid == static_cast<int32_t>(::getpid())) return r.startTime == selfStartTime();
    uint64_t start = processStartTime(r.pid);
    return start != 0 && start == r.startTime;
}

class TableLock {
public:
    explicit TableLock(Table* t) : t_(t) {
        if (pthread_mutex_lock(&t_->lock) == EOWNERDEAD) pthread_mutex_consistent(&t_->lock);
    }
    ~TableLock() { pthread_mutex_unlock(&t_->lock); }
    TableLock(const TableLock&) = delete;
    TableLock& operator=(const TableLock&) = delete;

private:
    Table* t_;
};

std::mutex g_mapLock;
std::map<std::string, Table*>& mappedTables() {
    static auto* m = new std::map<std::string, Table*>;  // mappings live as long as the process
    return *m;
}

// Maps the table of the current machine, making it on first use. Tables stay mapped for the
// life of the process: robust-lock lists of threads point into them.
Result<Table*> machineTable() {
    // The layout is part of the name: programs built with another layout keep to their own table
    // rather than misread this one.
    const std::string path = inkw::machine::runtimeDir() + "/kernel-objects-" + std::to_string(kVersion) +
                             "-" + std::to_string(sizeof(Table));
    std::lock_guard<std::mutex> guard(g_mapLock);
    auto& tables = mappedTables();
    if (auto it = tables.find(path); it != tables.end()) return it->second;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return fail(ERROR_ACCESS_DENIED);
    // The file lock serialises only the making of the table; the kernel drops it if we die.
    ::flock(fd, LOCK_EX);
    struct stat st {};
    ::fstat(fd, &st);
    bool fresh = st.st_size == 0;
    if (fresh && ::ftruncate(fd, sizeof(Table)) != 0) {
        ::flock(fd, LOCK_UN);
        ::close(fd);
        return fail(ERROR_DISK_FULL);
    }
    if (!fresh && static_cast<size_t>(st.st_size) < sizeof(Table)) {
        ::flock(fd, LOCK_UN);
        ::close(fd);
        return fail(ERROR_INVALID_DATA);
    }
    void* mem = ::mmap(nullptr, sizeof(Table), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mem == MAP_FAILED) {
        ::flock(fd, LOCK_UN);
        ::close(fd);
        return fail(ERROR_NOT_ENOUGH_MEMORY);
    }
    auto* table = static_cast<Table*>(mem);
    if (fresh) {
        pthread_mutexattr_t attr;
        pthread_mutexattr_init(&attr);
        pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST);
        pthread_mutexattr_setpshared(&attr, PTHREAD_PROCESS_SHARED);
        pthread_mutex_init(&table->lock, &attr);
        pthread_mutexattr_destroy(&attr);
        table->slotCount = kSlots;
        table->slotSize = sizeof(Slot);
        table->version = kVersion;
        __atomic_store_n(&table->magic, kMagic, __ATOMIC_RELEASE);
    }
    ::flock(fd, LOCK_UN);
    ::close(fd);
    if (table->magic != kMagic || table->version != kVersion || table->slotCount != kSlots ||
        table->slotSize != sizeof(Slot)) {
        ::munmap(mem, sizeof(Table));
        return fail(ERROR_INVALID_DATA);
    }
    tables[path] = table;
    return table;
}

uint32_t liveCount(const Slot& s) {
    uint32_t total = 0;
    for (const ProcessRef& r : s.refs) total += r.count;
    return total;
}

// Drops the handles of processes that are gone and frees slots that nobody holds any more.
void reclaim(Table* t) {
    for (Slot& s : t->slots) {
        if (!s.used) continue;
        for (ProcessRef& r : s.refs)
            if (r.count && !refAlive(r)) r.count = 0;
        if (liveCount(s) == 0) s.used = 0;
    }
}

Result<void> addRef(Slot& s) {
    const auto pid = static_cast<int32_t>(::getpid());
    ProcessRef* empty = nullptr;
    for (ProcessRef& r : s.refs) {
        if (r.count && r.pid == pid && r.startTime == selfStartTime()) {
            ++r.count;
            return {};
        }
        if (!r.count && !empty) empty = &r;
    }
    if (!empty) return fail(ERROR_NOT_ENOUGH_MEMORY);
    *empty = ProcessRef{pid, 1, selfStartTime()};
    return {};
}

// A free slot that is safe to reinitialise: a mutex still held by a live thread stays on that
// thread's robust list, so its slot waits until the holder is gone.
Slot* freeSlot(Table* t) {
    for (Slot& s : t->slots)
        if (!s.used && !(s.kind == static_cast<uint32_t>(CoreKind::Mutex) && mutexHeld(s.core))) return &s;
    return nullptr;
}

std::string_view plainName(std::string_view name) {
    // One session: the global and local namespaces are the same here.
    for (std::string_view prefix : {std::string_view("Global\\"), std::string_view("Local\\")})
        if (name.substr(0, prefix.size()) == prefix) return name.substr(prefix.size());
    return name;
}

}  // namespace

Result<NamedOpened> openNamed(const NamedRequest& request) {
    std::string_view name = plainName(request.name);
    if (request.name.size() > MAX_PATH) return fail(ERROR_FILENAME_EXCED_RANGE);
    Result<Table*> mapped = machineTable();
    if (!mapped) return fail(mapped.error());
    Table* t = *mapped;
    TableLock guard(t);
    reclaim(t);
    for (int i = 0; i < kSlots; ++i) {
        Slot& s = t->slots[i];
        if (!s.used || s.nameLength != name.size() || std::memcmp(s.name, name.data(), name.size()) != 0)
            continue;
        if (s.kind != static_cast<uint32_t>(request.kind)) return fail(ERROR_INVALID_HANDLE);
        if (Result<void> added = addRef(s); !added) return fail(added.error());
        return NamedOpened{NamedRef{&s.core, i, t}, true, false};
    }
    if (request.mode == OpenMode::OpenOnly) return fail(ERROR_FILE_NOT_FOUND);
    Slot* s = freeSlot(t);
    if (!s) return fail(ERROR_NOT_ENOUGH_MEMORY);
    std::memset(static_cast<void*>(s), 0, sizeof(Slot));
    s->kind = static_cast<uint32_t>(request.kind);
    s->nameLength = static_cast<uint32_t>(name.size());
    std::memcpy(s->name, name.data(), name.size());
    bool owned = false;
    if (request.kind == CoreKind::Mutex) {
        initMutexCore(s->core, Sharing::Machine);
        // Taken before the slot becomes visible, so no other process can get there first.
        if (request.initialOwner) owned = waitMutex(s->core, 0).value_or(WAIT_TIMEOUT) == WAIT_OBJECT_0;
    } else {
        initEventCore(s->core, Sharing::Machine, request.manualReset, request.initialState);
    }
    s->refs[0] = ProcessRef{static_cast<int32_t>(::getpid()), 1, selfStartTime()};
    __atomic_store_n(&s->used, 1u, __ATOMIC_RELEASE);
    return NamedOpened{NamedRef{&s->core, static_cast<int>(s - t->slots), t}, false, owned};
}

Result<NamedRef> addNamedRef(const NamedRef& ref) {
    auto* t = static_cast<Table*>(const_cast<void*>(ref.table));
    TableLock guard(t);
    Slot& s = t->slots[ref.slot];
    if (Result<void> added = addRef(s); !added) return fail(added.error());
    return ref;
}

void releaseNamed(const NamedRef& ref) {
    auto* t = static_cast<Table*>(const_cast<void*>(ref.table));
    TableLock guard(t);
    Slot& s = t->slots[ref.slot];
    const auto pid = static_cast<int32_t>(::getpid());
    for (ProcessRef& r : s.refs) {
        if (r.count && r.pid == pid && r.startTime == selfStartTime()) {
            --r.count;
            break;
        }
    }
    if (liveCount(s) == 0) s.used = 0;
}

}  // namespace inkw::kernel
