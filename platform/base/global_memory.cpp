// Global and local memory handles. A fixed block's handle is its address; a moveable block's
// handle is a record of its own, so the data can move on GlobalReAlloc while the handle stays.
#include <windows.h>

#include <base/barrier.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace {

// Implements the global and local memory calls over the C heap, with one process-wide table that
// maps each handle to its block. Allocation adds an entry, and locking, sizing and freeing find it
// again, so a handle not in the table fails with ERROR_INVALID_HANDLE before any memory is
// touched. One mutex guards the table and the blocks' fields. The Local functions forward to the
// Global ones, so both families share the same handles.
struct Block {
    void* data = nullptr;
    // The size the caller asked for: a zero-byte block records 0 although one byte is allocated
    // for it.
    SIZE_T size = 0;
    UINT flags = 0;
    // Counted for moveable blocks only, and held at GMEM_LOCKCOUNT once it gets there.
    UINT locks = 0;
    bool moveable = false;
};

// Every live block by handle; the table is what tells a real handle from a stray pointer.
struct Table {
    std::mutex lock;
    std::unordered_map<HGLOBAL, Block> blocks;
};

Table& table() {
    static Table* t = new Table;  // outlives static destructors of modules freeing late
    return *t;
}

// malloc(0) and calloc(1, 0) may return null, which allocBlock would mistake for lack of memory,
// so at least one byte is requested.
void* allocData(SIZE_T bytes, bool zero) {
    // A zero-byte request still gets a distinct address.
    void* p = zero ? std::calloc(1, bytes ? bytes : 1) : std::malloc(bytes ? bytes : 1);
    return p;
}

HGLOBAL allocBlock(UINT flags, SIZE_T bytes) {
    bool zero = (flags & GMEM_ZEROINIT) != 0;
    bool moveable = (flags & GMEM_MOVEABLE) != 0;
    void* data = allocData(bytes, zero);
    if (!data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    HGLOBAL handle = data;
    if (moveable) {
        // A moveable handle must never equal a data address: use a small allocation of its own.
        handle = std::malloc(1);
        if (!handle) {
            // No table entry owns the data yet, so it has to be released here.
            std::free(data);
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
    }
    t.blocks[handle] = Block{data, bytes, flags, 0, moveable};
    return handle;
}

// Runs f on the block while the mutex is held. f must not call another function that takes the
// table's lock, since std::mutex is not recursive, and must not keep the reference after it
// returns.
template <typename F>
auto withBlock(HGLOBAL h, F&& f, decltype(f(std::declval<Block&>())) failure) {
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.blocks.find(h);
    if (it == t.blocks.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return failure;
    }
    return f(it->second);
}

}  // namespace

extern "C" HGLOBAL WINAPI GlobalAlloc(UINT uFlags, SIZE_T dwBytes) try {
    return allocBlock(uFlags, dwBytes);
} catch (...) {
    return inkw::barrier::caughtLastError("GlobalAlloc", HGLOBAL(nullptr));
}

extern "C" LPVOID WINAPI GlobalLock(HGLOBAL hMem) try {
    return withBlock(
        hMem,
        [](Block& b) -> LPVOID {
            if (b.moveable && b.locks < GMEM_LOCKCOUNT) ++b.locks;
            return b.data;
        },
        nullptr);
} catch (...) {
    return inkw::barrier::caughtLastError("GlobalLock", LPVOID(nullptr));
}

// For a moveable block TRUE means locks remain, and the last error tells the two FALSE cases
// apart. After two locks, the first unlock returns TRUE, the second FALSE with NO_ERROR, and a
// third FALSE with ERROR_NOT_LOCKED.
extern "C" BOOL WINAPI GlobalUnlock(HGLOBAL hMem) try {
    return withBlock(
        hMem,
        [](Block& b) -> BOOL {
            if (!b.moveable || b.locks == 0) {
                SetLastError(b.moveable ? ERROR_NOT_LOCKED : NO_ERROR);
                return FALSE;
            }
            --b.locks;
            if (b.locks == 0) {
                SetLastError(NO_ERROR);
                return FALSE;
            }
            return TRUE;
        },
        FALSE);
} catch (...) {
    return inkw::barrier::caughtLastError("GlobalUnlock", BOOL(FALSE));
}

// Zero is also the true size of an empty block; only the invalid handle sets the last error.
extern "C" SIZE_T WINAPI GlobalSize(HGLOBAL hMem) try {
    return withBlock(
        hMem, [](Block& b) -> SIZE_T { return b.size; }, 0);
} catch (...) {
    return inkw::barrier::caughtLastError("GlobalSize", SIZE_T(0));
}

extern "C" UINT WINAPI GlobalFlags(HGLOBAL hMem) try {
    return withBlock(
        hMem, [](Block& b) -> UINT { return b.locks & GMEM_LOCKCOUNT; }, GMEM_INVALID_HANDLE);
} catch (...) {
    return inkw::barrier::caughtLastError("GlobalFlags", UINT(GMEM_INVALID_HANDLE));
}

// Searches every block for an exact match on its start address, so a pointer into the middle of a
// block is not found.
extern "C" HGLOBAL WINAPI GlobalHandle(LPCVOID pMem) try {
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    for (auto& [handle, block] : t.blocks)
        if (block.data == pMem) return handle;
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
} catch (...) {
    return inkw::barrier::caughtLastError("GlobalHandle", HGLOBAL(nullptr));
}

extern "C" HGLOBAL WINAPI GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags) try {
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.blocks.find(hMem);
    if (it == t.blocks.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    Block& b = it->second;
    // Returns before dwBytes is used, so the size never changes on this path.
    if (uFlags & GMEM_MODIFY) return hMem;  // only attribute changes; nothing we keep differs
    // A fixed block cannot move unless the caller allows it, and we always move.
    if (!b.moveable && !(uFlags & GMEM_MOVEABLE)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    void* data = std::realloc(b.data, dwBytes ? dwBytes : 1);
    // A failed realloc leaves the old data allocated, so the unchanged table entry is still valid.
    if (!data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Clears only the added tail: growing from 10 to 16 bytes zeroes bytes 10 to 15. It relies on
    // b.size still holding the old size, so it must come before the update.
    if ((uFlags & GMEM_ZEROINIT) && dwBytes > b.size)
        std::memset(static_cast<char*>(data) + b.size, 0, dwBytes - b.size);
    if (b.moveable) {
        b.data = data;
        b.size = dwBytes;
        return hMem;
    }
    // A fixed block's handle is its address, so the entry needs a new key. The copy comes first
    // because erasing destroys what b refers to, and the erase precedes the insert because realloc
    // may return the same address.
    Block moved = b;
    moved.data = data;
    moved.size = dwBytes;
    t.blocks.erase(it);
    t.blocks[data] = moved;
    return data;
} catch (...) {
    return inkw::barrier::caughtLastError("GlobalReAlloc", HGLOBAL(nullptr));
}

// Null means success and a returned handle means failure. Freeing null succeeds without a table
// lookup.
extern "C" HGLOBAL WINAPI GlobalFree(HGLOBAL hMem) try {
    if (!hMem) return nullptr;
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.blocks.find(hMem);
    if (it == t.blocks.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return hMem;
    }
    std::free(it->second.data);
    // A moveable handle is a one-byte allocation of its own, while a fixed handle is the data
    // already freed above.
    if (it->second.moveable) std::free(hMem);
    t.blocks.erase(it);
    return nullptr;
} catch (...) {
    return inkw::barrier::caughtLastError("GlobalFree", hMem);
}

// The flags pass through unchanged because the LMEM_ moveable and zero-init bits have the same
// values as their GMEM_ counterparts.
extern "C" HLOCAL WINAPI LocalAlloc(UINT uFlags, SIZE_T uBytes) try {
    return GlobalAlloc(uFlags, uBytes);
} catch (...) {
    return inkw::barrier::caughtLastError("LocalAlloc", HLOCAL(nullptr));
}
extern "C" HLOCAL WINAPI LocalFree(HLOCAL hMem) try { return GlobalFree(hMem); } catch (...) {
    return inkw::barrier::caughtLastError("LocalFree", hMem);
}
extern "C" LPVOID WINAPI LocalLock(HLOCAL hMem) try { return GlobalLock(hMem); } catch (...) {
    return inkw::barrier::caughtLastError("LocalLock", LPVOID(nullptr));
}
extern "C" BOOL WINAPI LocalUnlock(HLOCAL hMem) try { return GlobalUnlock(hMem); } catch (...) {
    return inkw::barrier::caughtLastError("LocalUnlock", BOOL(FALSE));
}
extern "C" SIZE_T WINAPI LocalSize(HLOCAL hMem) try { return GlobalSize(hMem); } catch (...) {
    return inkw::barrier::caughtLastError("LocalSize", SIZE_T(0));
}
