// The COM server entry points of the printer folder extension and its registration.
#include <inkw/comserver.h>

#include "FLDEnum.h"
#include "FLDFolder.h"
#include "FLDIcon.h"
#include "FLDLocalEnum.h"
#include "FLDLocalFolder.h"
#include "FLDLocalIcon.h"
#include "FLDLocalBrowser.h"
#include "FLDLocalMenu.h"
#include "FLDLocalView.h"
#include "FLDNetworkBrowser.h"
#include "FLDNetworkView.h"
#include "FLDMenu.h"
#include "FLDNetworkEnum.h"
#include "FLDNetworkFolder.h"
#include "FLDNetworkIcon.h"
#include "FLDNetworkMenu.h"
#include "FLDView.h"
#include "guids.h"
#include "shell_data.h"
#include "resource.h"

#include <string>

using namespace inkw::com;

namespace foldext {
namespace {

// Every class of the root, local and network groups, by CLSID.
const ClassEntry kClasses[] = {
    {&CLSID_FLDFolder, createWithoutAggregation<FLDFolder>},
    {&CLSID_FLDEnum, createWithoutAggregation<FLDEnum>},
    {&CLSID_FLDIcon, createWithoutAggregation<FLDIcon>},
    {&CLSID_FLDView, createWithoutAggregation<FLDView>},
    {&CLSID_FLDMenu, createWithoutAggregation<FLDMenu>},
    {&CLSID_FLDLocalFolder, createWithoutAggregation<FLDLocalFolder>},
    {&CLSID_FLDLocalEnum, createWithoutAggregation<FLDLocalEnum>},
    {&CLSID_FLDLocalIcon, createWithoutAggregation<FLDLocalIcon>},
    {&CLSID_FLDLocalView, createWithoutAggregation<FLDLocalView>},
    {&CLSID_FLDLocalMenu, createWithoutAggregation<FLDLocalMenu>},
    {&CLSID_FLDLocalBrowser, createWithoutAggregation<FLDLocalBrowser>},
    {&CLSID_FLDNetworkFolder, createWithoutAggregation<FLDNetworkFolder>},
    {&CLSID_FLDNetworkEnum, createWithoutAggregation<FLDNetworkEnum>},
    {&CLSID_FLDNetworkIcon, createWithoutAggregation<FLDNetworkIcon>},
    {&CLSID_FLDNetworkView, createWithoutAggregation<FLDNetworkView>},
    {&CLSID_FLDNetworkMenu, createWithoutAggregation<FLDNetworkMenu>},
    {&CLSID_FLDNetworkBrowser, createWithoutAggregation<FLDNetworkBrowser>},
    {nullptr, nullptr},
};

std::string ansi(const char16_t* text) {
    int n = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? static_cast<size_t>(n) : 1, '\0');
    if (n > 0) WideCharToMultiByte(CP_ACP, 0, text, -1, out.data(), n, nullptr, nullptr);
    out.resize(n > 0 ? static_cast<size_t>(n - 1) : 0);
    return out;
}

struct Registration {
    UINT script;
    const char16_t* description;
    const char16_t* displayName;
    const char16_t* comment;
    const char16_t* orderId;
    const char16_t* iconIndex;
};

const Registration kRegistrations[] = {
    {IDR_FLDFOLDER, u"Inkwarden プリンタ一覧", u"Inkwarden", u"", u"0", u"0"},
    {IDR_FLDLOCALFOLDER, u"Inkwarden ローカル プリンタ", u"利用可能なプリンタ",
     u"このコンピュータにインストールされたプリンタ", u"1", u"1"},
    {IDR_FLDNETWORKFOLDER, u"Inkwarden ネットワーク プリンタ", u"ネットワーク共有プリンタ",
     u"ほかのユーザーと共有するプリンタ", u"2", u"2"},
};

ScriptVariables variablesOf(const Registration& r) {
    return ScriptVariables{
        {"DESCRIPTION", ansi(r.description)}, {"DISPLAYNAME", ansi(r.displayName)},
        {"COMMENT", ansi(r.comment)},         {"ORDERID", ansi(r.orderId)},
        {"ICONINDEX", ansi(r.iconIndex)},
    };
}

}  // namespace
}  // namespace foldext

using namespace foldext;

INKW_EXPORT BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        DisableThreadLibraryCalls(instance);
        resolveShellData();
    }
    if (reason == DLL_PROCESS_DETACH) releaseClassObjects(kClasses);
    return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
    return getClassObject(kClasses, clsid, riid, ppv);
}

STDAPI DllCanUnloadNow() { return canUnloadNow(); }

STDAPI DllRegisterServer() {
    for (const Registration& r : kRegistrations) {
        HRESULT hr = runRegistryResource(thisModule(), r.script, ScriptAction::Register, variablesOf(r));
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

STDAPI DllUnregisterServer() {
    for (const Registration& r : kRegistrations)
        runRegistryResource(thisModule(), r.script, ScriptAction::Unregister, variablesOf(r));
    return S_OK;
}
