// Named mutexes and events shared by every process of the machine: one table in a mapped file of
// the machine's run-time folder. Each slot counts handles per process, so an object lapses when
// its last handle anywhere is closed, and the handles of a process that died are reclaimed by the
// next process that looks.
#pragma once
#include <string>
#include <string_view>

#include "sync_core.h"

namespace inkw::kernel {

struct NamedRef {
    SyncCore* core = nullptr;
    int slot = -1;
    const void* table = nullptr;
};

enum class OpenMode { CreateOrOpen, OpenOnly };

struct NamedRequest {
    std::string_view name;
    CoreKind kind;
    OpenMode mode;
    // For a new object:
    bool manualReset = false;
    bool initialState = false;
    bool initialOwner = false;
};

struct NamedOpened {
    NamedRef ref;
    bool existed = false;
    // A new mutex asked to be owned: the caller's thread owns it already.
    bool owned = false;
};

// ERROR_FILE_NOT_FOUND (open only, no such name), ERROR_INVALID_HANDLE (the name belongs to an
// object of another kind), ERROR_FILENAME_EXCED_RANGE, ERROR_NOT_ENOUGH_MEMORY (table full).
Result<NamedOpened> openNamed(const NamedRequest& request);
// A further handle to the same object in this process.
Result<NamedRef> addNamedRef(const NamedRef& ref);
// Gives back one handle's reference; the last one anywhere frees the slot.
void releaseNamed(const NamedRef& ref);

}  // namespace inkw::kernel
