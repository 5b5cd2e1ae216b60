// Task memory and the process's IMalloc. Each block carries its size in front, so the allocator
// can answer GetSize as documented.
#include <objbase.h>

#include <inkw/com_table.h>

#include <base/barrier.h>

#include <cstdlib>
#include <cstring>

namespace {

struct alignas(16) Header {
    SIZE_T size;
    SIZE_T magic;
};
constexpr SIZE_T kMagic = 0x494E4B57544D454DULL;  // marks blocks of this allocator

Header* headerOf(void* pv) { return static_cast<Header*>(pv) - 1; }

void* taskAlloc(SIZE_T cb) {
    auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + cb));
    if (!h) return nullptr;
    h->size = cb;
    h->magic = kMagic;
    return h + 1;
}

void* taskRealloc(void* pv, SIZE_T cb) {
    if (!pv) return taskAlloc(cb);
    if (cb == 0) {
        CoTaskMemFree(pv);
        return nullptr;
    }
    auto* h = static_cast<Header*>(std::realloc(headerOf(pv), sizeof(Header) + cb));
    if (!h) return nullptr;
    h->size = cb;
    return h + 1;
}

class TaskMalloc final : public IMalloc {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) noexcept override {
        static const inkw::com::InterfaceEntry table[] = {
            inkw::com::interfaceEntry<TaskMalloc, IMalloc>(IID_IMalloc), {nullptr, nullptr}};
        return inkw::com::queryFromTable(this, table, riid, ppv);
    }
    // The task allocator lives as long as the process.
    STDMETHODIMP_(ULONG) AddRef() noexcept override { return 2; }
    STDMETHODIMP_(ULONG) Release() noexcept override { return 1; }
    STDMETHODIMP_(void*) Alloc(SIZE_T cb) noexcept override { return taskAlloc(cb); }
    STDMETHODIMP_(void*) Realloc(void* pv, SIZE_T cb) noexcept override { return taskRealloc(pv, cb); }
    STDMETHODIMP_(void) Free(void* pv) noexcept override { CoTaskMemFree(pv); }
    STDMETHODIMP_(SIZE_T) GetSize(void* pv) noexcept override {
        return pv ? headerOf(pv)->size : static_cast<SIZE_T>(-1);
    }
    STDMETHODIMP_(int) DidAlloc(void* pv) noexcept override {
        if (!pv) return -1;
        // Only blocks of this allocator can be asked about; a stray pointer cannot be told apart
        // safely, so anything else is "cannot tell".
        return headerOf(pv)->magic == kMagic ? 1 : -1;
    }
    STDMETHODIMP_(void) HeapMinimize() noexcept override {}
};

TaskMalloc g_taskMalloc;

}  // namespace

extern "C" LPVOID WINAPI CoTaskMemAlloc(SIZE_T cb) try { return taskAlloc(cb); } catch (...) {
    return inkw::barrier::caughtLastError("CoTaskMemAlloc", LPVOID(nullptr));
}
extern "C" LPVOID WINAPI CoTaskMemRealloc(LPVOID pv, SIZE_T cb) try {
    return taskRealloc(pv, cb);
} catch (...) {
    return inkw::barrier::caughtLastError("CoTaskMemRealloc", LPVOID(nullptr));
}
extern "C" void WINAPI CoTaskMemFree(LPVOID pv) try {
    if (pv) std::free(headerOf(pv));
} catch (...) {
    inkw::barrier::caughtQuiet("CoTaskMemFree");
}

extern "C" HRESULT WINAPI CoGetMalloc(DWORD dwMemContext, LPMALLOC* ppMalloc) try {
    if (!ppMalloc) return E_INVALIDARG;
    *ppMalloc = nullptr;
    if (dwMemContext != MEMCTX_TASK) return E_INVALIDARG;
    *ppMalloc = &g_taskMalloc;
    return S_OK;
} catch (...) {
    return inkw::barrier::caughtHresult("CoGetMalloc");
}
