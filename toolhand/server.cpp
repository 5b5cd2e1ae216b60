// The COM server entry points of the tool launcher and its registration.
#include <inkw/comserver.h>
#include <oleauto.h>

#include <string>

#include "TLRHandler.h"
#include "TLRViewExt.h"
#include "guids.h"
#include "resource.h"

using namespace inkw::com;
using namespace toolhand;

namespace {

// The class factory serves both classes; only the handler is registered.
const ClassEntry kClasses[] = {
    {&CLSID_TLRHandler, createWithoutAggregation<TLRHandler>},
    {&CLSID_TLRViewExt, createWithoutAggregation<TLRViewExt>},
    {nullptr, nullptr},
};

std::u16string modulePath() {
    char path[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(thisModule(), path, sizeof path);
    if (n == 0 || n >= sizeof path) return {};
    int wide = MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
    if (wide <= 0) return {};
    std::u16string out(static_cast<size_t>(wide), u'\0');
    MultiByteToWideChar(CP_ACP, 0, path, -1, out.data(), wide);
    out.resize(static_cast<size_t>(wide - 1));
    return out;
}

}  // namespace

INKW_EXPORT BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(instance);
    if (reason == DLL_PROCESS_DETACH) releaseClassObjects(kClasses);
    return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
    return getClassObject(kClasses, clsid, riid, ppv);
}

STDAPI DllCanUnloadNow() { return canUnloadNow(); }

STDAPI DllRegisterServer() {
    HRESULT hr = runRegistryResource(thisModule(), IDR_TLRHANDLER, ScriptAction::Register);
    if (FAILED(hr)) return hr;
    std::u16string path = modulePath();
    if (path.empty()) return E_UNEXPECTED;
    ITypeLib* library = nullptr;
    hr = LoadTypeLibEx(reinterpret_cast<LPCOLESTR>(path.c_str()), REGKIND_REGISTER, &library);
    if (library) library->Release();
    return hr;
}

STDAPI DllUnregisterServer() {
    runRegistryResource(thisModule(), IDR_TLRHANDLER, ScriptAction::Unregister);
    UnRegisterTypeLib(LIBID_TLRLib, 1, 0, 0, SYS_WIN32);
    return S_OK;
}
