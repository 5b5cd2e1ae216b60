// The counts and class table of one server module.
#include <inkw/comserver.h>

#include <base/barrier.h>
#include <com/unknown.h>

#include <map>
#include <mutex>

namespace inkw::com {
namespace {

std::atomic<LONG> g_count{0};

// A class factory that makes objects of one class. As COM has it, holding a class object does not
// keep the server loaded; only LockServer does, so the factory stays out of the module count.
class ClassFactory final : public IClassFactory, public RefCounted<ClassFactory> {
public:
    explicit ClassFactory(CreateFunction create) : create_(create) {}

    INKW_COM_INTERFACES(INKW_COM_ENTRY(ClassFactory, IClassFactory))

    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override try {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        return create_(outer, riid, ppv);
    } catch (...) {
        return inkw::barrier::caughtHresult("CreateInstance");
    }
    STDMETHODIMP LockServer(BOOL lock) noexcept override {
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
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&anchor), &module);
    return module;
}

namespace {

// The class objects made so far, one per class, each holding one reference. The module's lock
// guards them, so two threads asking for a class object at once get the same one.
struct ClassObjects {
    std::mutex lock;
    std::map<const ClassEntry*, IClassFactory*> made;
    ~ClassObjects() {
        for (auto& [entry, factory] : made) factory->Release();
    }
};

ClassObjects& classObjects() {
    static ClassObjects objects;
    return objects;
}

}  // namespace

HRESULT getClassObject(const ClassEntry* table, REFCLSID clsid, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    for (const ClassEntry* e = table; e && e->clsid; ++e) {
        if (!IsEqualGUID(*e->clsid, clsid)) continue;
        ClassObjects& objects = classObjects();
        std::lock_guard<std::mutex> guard(objects.lock);
        IClassFactory*& factory = objects.made[e];
        if (!factory) factory = new (std::nothrow) ClassFactory(e->create);
        if (!factory) {
            objects.made.erase(e);
            return E_OUTOFMEMORY;
        }
        return factory->QueryInterface(riid, ppv);
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

void releaseClassObjects(const ClassEntry* table) {
    ClassObjects& objects = classObjects();
    std::lock_guard<std::mutex> guard(objects.lock);
    for (const ClassEntry* e = table; e && e->clsid; ++e) {
        auto it = objects.made.find(e);
        if (it == objects.made.end()) continue;
        it->second->Release();
        objects.made.erase(it);
    }
}

}  // namespace inkw::com
