// The COM runtime of one process: apartments per thread, class objects that a running program
// offers, and in-process servers found through HKCR\CLSID\{...}\InprocServer32 and loaded by the
// module loader. Out-of-process activation is not here: a class with only a LocalServer32 entry is
// reported as not registered.
#include <windows.h>
#include <base/barrier.h>
#include <objbase.h>

#include <inkw/codepage.h>
#include <inkw/trace.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr const char* kTrace = "com";

struct ThreadApartment {
    int initCount = 0;
    DWORD model = 0;
};
thread_local ThreadApartment t_apartment;

struct Registration {
    DWORD cookie;
    CLSID clsid;
    IUnknown* object;
    DWORD context;
    DWORD flags;
    bool used = false;
};

struct LoadedServer {
    std::string path;  // as named in the registry, compared without regard to case
    HMODULE module;
    LPFNGETCLASSOBJECT getClassObject;
    LPFNCANUNLOADNOW canUnloadNow;
};

struct Runtime {
    std::recursive_mutex lock;
    std::vector<Registration> registrations;
    std::vector<LoadedServer> servers;
    DWORD nextCookie = 1;
};

Runtime& runtime() {
    static Runtime* r = new Runtime;
    return *r;
}

std::string guidText(REFGUID g) {
    OLECHAR wide[40];
    StringFromGUID2(g, wide, 40);
    return inkw::cp932::fromUtf16(wide);
}

// Module paths compare without regard to case, as file names do on Windows.
bool sameText(const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) == 0; }

// The library named by the class's InprocServer32 key, or empty with the failure to report.
HRESULT inprocServerPath(REFCLSID clsid, std::string& path) {
    std::string key = "CLSID\\" + guidText(clsid) + "\\InprocServer32";
    HKEY h = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
        return REGDB_E_CLASSNOTREG;
    char value[MAX_PATH * 2];
    DWORD size = sizeof value;
    DWORD type = 0;
    LONG rc = RegQueryValueExA(h, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(h);
    if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ) || size == 0)
        return REGDB_E_CLASSNOTREG;
    value[sizeof value - 1] = '\0';
    path.assign(value);
    if (path.empty()) return REGDB_E_CLASSNOTREG;
    return S_OK;
}

HRESULT loadServer(const std::string& path, LPFNGETCLASSOBJECT& getClassObject) {
    Runtime& r = runtime();
    for (LoadedServer& s : r.servers)
        if (sameText(s.path, path)) {
            getClassObject = s.getClassObject;
            return S_OK;
        }
    HMODULE module = LoadLibraryA(path.c_str());
    if (!module) {
        INKW_TRACE(kTrace, "cannot load server %s (error %u)", path.c_str(),
                   static_cast<unsigned>(GetLastError()));
        return CO_E_DLLNOTFOUND;
    }
    auto get = reinterpret_cast<LPFNGETCLASSOBJECT>(GetProcAddress(module, "DllGetClassObject"));
    if (!get) {
        FreeLibrary(module);
        return CO_E_ERRORINDLL;
    }
    auto canUnload = reinterpret_cast<LPFNCANUNLOADNOW>(GetProcAddress(module, "DllCanUnloadNow"));
    r.servers.push_back(LoadedServer{path, module, get, canUnload});
    getClassObject = get;
    return S_OK;
}

// A class object the program registered for a context the caller accepts.
HRESULT registeredClassObject(REFCLSID clsid, DWORD context, REFIID riid, void** ppv) {
    Runtime& r = runtime();
    for (Registration& reg : r.registrations) {
        if (!IsEqualGUID(reg.clsid, clsid) || !(reg.context & context)) continue;
        if (reg.flags & REGCLS_SUSPENDED) continue;
        if (reg.flags == REGCLS_SINGLEUSE && reg.used) continue;
        reg.used = true;
        return reg.object->QueryInterface(riid, ppv);
    }
    return REGDB_E_CLASSNOTREG;
}

}  // namespace

extern "C" HRESULT WINAPI CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit) {
    return inkw::barrier::hresult("CoInitializeEx", [&]() -> HRESULT {
        if (pvReserved) return E_INVALIDARG;
        DWORD model = dwCoInit & COINIT_APARTMENTTHREADED;
        ThreadApartment& a = t_apartment;
        if (a.initCount > 0) {
            if (a.model != model) return RPC_E_CHANGED_MODE;
            ++a.initCount;
            return S_FALSE;
        }
        a.initCount = 1;
        a.model = model;
        return S_OK;
    });
}

extern "C" HRESULT WINAPI CoInitialize(LPVOID pvReserved) try {
    return CoInitializeEx(pvReserved, COINIT_APARTMENTTHREADED);
} catch (...) {
    return inkw::barrier::caughtHresult("CoInitialize");
}

extern "C" void WINAPI CoUninitialize(void) try {
    ThreadApartment& a = t_apartment;
    if (a.initCount == 0) return;
    if (--a.initCount == 0) CoFreeUnusedLibraries();
} catch (...) {
    inkw::barrier::caughtQuiet("CoUninitialize");
}

extern "C" HRESULT WINAPI CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, LPVOID pvReserved,
                                           REFIID riid, LPVOID* ppv) {
    return inkw::barrier::hresult("CoGetClassObject", [&]() -> HRESULT {
        if (!ppv) return E_INVALIDARG;
        *ppv = nullptr;
        (void)pvReserved;
        if (t_apartment.initCount == 0) return CO_E_NOTINITIALIZED;
        Runtime& r = runtime();
        std::lock_guard<std::recursive_mutex> g(r.lock);
        HRESULT hr = registeredClassObject(rclsid, dwClsContext, riid, ppv);
        if (hr != REGDB_E_CLASSNOTREG) return hr;
        if (!(dwClsContext & CLSCTX_INPROC_SERVER)) return REGDB_E_CLASSNOTREG;
        std::string path;
        hr = inprocServerPath(rclsid, path);
        if (FAILED(hr)) return hr;
        LPFNGETCLASSOBJECT getClassObject = nullptr;
        hr = loadServer(path, getClassObject);
        if (FAILED(hr)) return hr;
        return getClassObject(rclsid, riid, ppv);
    });
}

extern "C" HRESULT WINAPI CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext,
                                           REFIID riid, LPVOID* ppv) {
    return inkw::barrier::hresult("CoCreateInstance", [&]() -> HRESULT {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        IClassFactory* factory = nullptr;
        HRESULT hr = CoGetClassObject(rclsid, dwClsContext, nullptr, IID_IClassFactory,
                                      reinterpret_cast<void**>(&factory));
        if (FAILED(hr)) return hr;
        hr = factory->CreateInstance(pUnkOuter, riid, ppv);
        factory->Release();
        if (FAILED(hr)) *ppv = nullptr;
        return hr;
    });
}

extern "C" HRESULT WINAPI CoRegisterClassObject(REFCLSID rclsid, LPUNKNOWN pUnk, DWORD dwClsContext,
                                                DWORD flags, LPDWORD lpdwRegister) {
    return inkw::barrier::hresult("CoRegisterClassObject", [&]() -> HRESULT {
        if (!pUnk || !lpdwRegister) return E_INVALIDARG;
        *lpdwRegister = 0;
        if (t_apartment.initCount == 0) return CO_E_NOTINITIALIZED;
        Runtime& r = runtime();
        std::lock_guard<std::recursive_mutex> g(r.lock);
        for (const Registration& reg : r.registrations)
            if (IsEqualGUID(reg.clsid, rclsid) && (reg.context & dwClsContext) &&
                reg.flags != REGCLS_MULTI_SEPARATE)
                return CO_E_OBJISREG;
        pUnk->AddRef();
        DWORD cookie = r.nextCookie++;
        r.registrations.push_back(Registration{cookie, rclsid, pUnk, dwClsContext, flags});
        *lpdwRegister = cookie;
        return S_OK;
    });
}

extern "C" HRESULT WINAPI CoRevokeClassObject(DWORD dwRegister) {
    return inkw::barrier::hresult("CoRevokeClassObject", [&]() -> HRESULT {
        Runtime& r = runtime();
        IUnknown* object = nullptr;
        {
            std::lock_guard<std::recursive_mutex> g(r.lock);
            for (auto it = r.registrations.begin(); it != r.registrations.end(); ++it) {
                if (it->cookie != dwRegister) continue;
                object = it->object;
                r.registrations.erase(it);
                break;
            }
        }
        if (!object) return CO_E_OBJNOTREG;
        object->Release();
        return S_OK;
    });
}

extern "C" void WINAPI CoFreeUnusedLibraries(void) {
    inkw::barrier::quiet("CoFreeUnusedLibraries", [&] {
        Runtime& r = runtime();
        std::vector<HMODULE> unload;
        {
            std::lock_guard<std::recursive_mutex> g(r.lock);
            for (auto it = r.servers.begin(); it != r.servers.end();) {
                if (it->canUnloadNow && it->canUnloadNow() == S_OK) {
                    unload.push_back(it->module);
                    it = r.servers.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (HMODULE m : unload) FreeLibrary(m);
    });
}
