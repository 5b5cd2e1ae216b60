// Task memory and the process's IMalloc. Each block carries its size in front, so the allocator
// can answer GetSize as documented.
#include <objbase.h>

#include <inkw/com_table.h>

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
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        static const inkw::com::InterfaceEntry table[] = {
            inkw::com::interfaceEntry<TaskMalloc, IMalloc>(IID_IMalloc), {nullptr, nullptr}};
        return inkw::com::queryFromTable(this, table, riid, ppv);
    }
    // The task allocator lives as long as the process.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP_(void*) Alloc(SIZE_T cb) override { return taskAlloc(cb); }
    STDMETHODIMP_(void*) Realloc(void* pv, SIZE_T cb) override { return taskRealloc(pv, cb); }
    STDMETHODIMP_(void) Free(void* pv) override { CoTaskMemFree(pv); }
    STDMETHODIMP_(SIZE_T) GetSize(void* pv) override {
        return pv ? headerOf(pv)->size : static_cast<SIZE_T>(-1);
    }
    STDMETHODIMP_(int) DidAlloc(void* pv) override {
        if (!pv) return -1;
        // Only blocks of this allocator can be asked about; a stray pointer cannot be told apart
        // safely, so anything else is "cannot tell".
        return headerOf(pv)->magic == kMagic ? 1 : -1;
    }
    STDMETHODIMP_(void) HeapMinimize() override {}
};

TaskMalloc g_taskMalloc;

}  // namespace

extern "C" LPVOID WINAPI CoTaskMemAlloc(SIZE_T cb) { return taskAlloc(cb); }
extern "C" LPVOID WINAPI CoTaskMemRealloc(LPVOID pv, SIZE_T cb) { return taskRealloc(pv, cb); }
extern "C" void WINAPI CoTaskMemFree(LPVOID pv) {
    if (pv) std::free(headerOf(pv));
}

extern "C" HRESULT WINAPI CoGetMalloc(DWORD dwMemContext, LPMALLOC* ppMalloc) {
    if (!ppMalloc) return E_INVALIDARG;
    *ppMalloc = nullptr;
    if (dwMemContext != MEMCTX_TASK) return E_INVALIDARG;
    *ppMalloc = &g_taskMalloc;
    return S_OK;
}
