// The COM server entry points of the group printer element and its registration.
#include <inkw/comserver.h>

#include <string>

#include "GRPUIEnum.h"
#include "GRPUIFolder.h"
#include "GRPUIIcon.h"
#include "GRPUIMenu.h"
#include "GRPUIView.h"
#include "GRPUIViewExt.h"
#include "element_resources.h"
#include "guids.h"

using namespace inkw::com;

namespace grouper {
namespace {

// The six classes; only the folder is registered, the others are made by it.
const ClassEntry kClasses[] = {
    {&CLSID_GRPUIFolder, createWithoutAggregation<GRPUIFolder>},
    {&CLSID_GRPUIEnum, createWithoutAggregation<GRPUIEnum>},
    {&CLSID_GRPUIIcon, createWithoutAggregation<GRPUIIcon>},
    {&CLSID_GRPUIView, createWithoutAggregation<GRPUIView>},
    {&CLSID_GRPUIMenu, createWithoutAggregation<GRPUIMenu>},
    {&CLSID_GRPUIViewExt, createWithoutAggregation<GRPUIViewExt>},
    {nullptr, nullptr},
};

// The class's and the element's description, "自動切替" (string 110), in the system's code page.
ScriptVariables registrationVariables() {
    char text[64] = {};
    LoadStringA(thisModule(), IDS_COLUMN_HEADER, text, sizeof text);
    return ScriptVariables{{"DESCRIPTION", text}};
}

}  // namespace
}  // namespace grouper

using namespace grouper;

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
    try {
        return runRegistryResource(thisModule(), IDR_GRPUIFOLDER, ScriptAction::Register,
                                   registrationVariables());
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

STDAPI DllUnregisterServer() {
    try {
        runRegistryResource(thisModule(), IDR_GRPUIFOLDER, ScriptAction::Unregister, registrationVariables());
    } catch (...) {
    }
    return S_OK;
}
