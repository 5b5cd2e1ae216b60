// The counts and class table of one server module.
#include <inkw/comserver.h>
#include <inkw/module.h>

#include "../com/unknown.h"

namespace inkw::com {
namespace {

std::atomic<LONG> g_count{0};

// A class factory that makes objects of one class. As COM has it, holding a class object does not
// keep the server loaded; only LockServer does, so the factory stays out of the module count.
class ClassFactory final : public IClassFactory, public RefCounted<ClassFactory> {
public:
    explicit ClassFactory(CreateFunction create) : create_(create) {}

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        return queryInterfaces<IClassFactory>(this, riid, ppv, {&IID_IClassFactory});
    }
    INKW_REFCOUNTED_IUNKNOWN

    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        return create_(outer, riid, ppv);
    }
    STDMETHODIMP LockServer(BOOL lock) override {
        if (lock)
            moduleAddRef();
        else
            moduleRelease();
        return S_OK;
    }

private:
    CreateFunction create_;
};

}  // namespace

void moduleAddRef() { ++g_count; }
void moduleRelease() { --g_count; }
LONG moduleCount() { return g_count.load(); }
HRESULT canUnloadNow() { return g_count.load() == 0 ? S_OK : S_FALSE; }

HMODULE thisModule() {
    static const int anchor = 0;
    return modules::fromAddress(&anchor);
}

HRESULT queryFromTable(void* object, const InterfaceEntry* table, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!table || !table[0].iid) return E_NOINTERFACE;
    const InterfaceEntry* hit = nullptr;
    if (IsEqualGUID(riid, IID_IUnknown)) {
        hit = &table[0];
    } else {
        for (const InterfaceEntry* e = table; e->iid; ++e)
            if (IsEqualGUID(*e->iid, riid)) {
                hit = e;
                break;
            }
    }
    if (!hit) return E_NOINTERFACE;
    auto* unknown = static_cast<IUnknown*>(hit->cast(object));
    unknown->AddRef();
    *ppv = unknown;
    return S_OK;
}

HRESULT getClassObject(const ClassEntry* table, REFCLSID clsid, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    for (const ClassEntry* e = table; e && e->clsid; ++e) {
        if (!IsEqualGUID(*e->clsid, clsid)) continue;
        auto* factory = new (std::nothrow) ClassFactory(e->create);
        if (!factory) return E_OUTOFMEMORY;
        HRESULT hr = factory->QueryInterface(riid, ppv);
        factory->Release();
        return hr;
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

}  // namespace inkw::com
