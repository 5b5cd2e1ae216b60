// The handle table: handle values are small multiples of four, as on Windows, never NULL and
// never INVALID_HANDLE_VALUE.
#include "objects.h"

#include <mutex>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace inkw::kernel {
namespace {

struct Table {
    std::mutex lock;
    std::vector<HandleEntry> entries;  // index i holds handle (i + 1) * 4
    std::vector<size_t> free;
};

Table& table() {
    static Table* t = new Table;  // never destroyed: threads may close handles during exit
    return *t;
}

size_t indexOf(HANDLE handle) {
    auto value = reinterpret_cast<uintptr_t>(handle);
    if (value == 0 || value % 4 != 0) return SIZE_MAX;
    return value / 4 - 1;
}

long long monotonicNs() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

}  // namespace

HANDLE insertHandle(std::shared_ptr<Object> object, DWORD access) {
    Table& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    size_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
        t.entries[index] = HandleEntry{std::move(object), access};
    } else {
        index = t.entries.size();
        t.entries.push_back(HandleEntry{std::move(object), access});
    }
    return reinterpret_cast<HANDLE>((index + 1) * 4);
}

Result<HandleEntry> lookupHandle(HANDLE handle) {
    Table& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    size_t index = indexOf(handle);
    if (index >= t.entries.size() || !t.entries[index].object) return fail(ERROR_INVALID_HANDLE);
    return t.entries[index];
}

Result<HandleEntry> lookupHandle(HANDLE handle, ObjectKind kind) {
    Result<HandleEntry> entry = lookupHandle(handle);
    if (!entry) return entry;
    if (entry->object->kind() != kind) return fail(ERROR_INVALID_HANDLE);
    return entry;
}

Result<void> closeHandle(HANDLE handle) {
    std::shared_ptr<Object> released;  // destroyed outside the lock: it may talk to other processes
    Table& t = table();
    {
        std::lock_guard<std::mutex> guard(t.lock);
        size_t index = indexOf(handle);
        if (index >= t.entries.size() || !t.entries[index].object) return fail(ERROR_INVALID_HANDLE);
        released = std::move(t.entries[index].object);
        t.entries[index] = HandleEntry{};
        t.free.push_back(index);
    }
    return {};
}

DWORD currentThreadId() { return static_cast<DWORD>(::syscall(SYS_gettid)); }
DWORD currentProcessId() { return static_cast<DWORD>(::getpid()); }

Deadline::Deadline(DWORD milliseconds) {
    if (milliseconds == INFINITE) {
        infinite_ = true;
        return;
    }
    deadlineNs_ = monotonicNs() + static_cast<long long>(milliseconds) * 1000000LL;
}

uint64_t Deadline::remainingMs() const {
    if (infinite_) return UINT64_MAX;
    long long left = deadlineNs_ - monotonicNs();
    if (left <= 0) return 0;
    return static_cast<uint64_t>((left + 999999) / 1000000);
}

void Deadline::asTimespec(long long& seconds, long& nanoseconds) const {
    seconds = deadlineNs_ / 1000000000LL;
    nanoseconds = static_cast<long>(deadlineNs_ % 1000000000LL);
}

}  // namespace inkw::kernel
