// A small COM server with two classes, registered by its own registry script.
#include "test_server.h"
#include "test_server_res.h"

#include <inkw/comserver.h>

using namespace inkw::com;

namespace {

template <typename Derived>
class Calc : public ITestCalc, public Object<Derived> {
public:
    static const InterfaceEntry* interfaces() {
        static const InterfaceEntry table[] = {
            interfaceEntry<Derived, ITestCalc>(IID_ITestCalc),
            {nullptr, nullptr},
        };
        return table;
    }
    INKW_COM_IUNKNOWN
};

class Adder final : public Calc<Adder> {
public:
    STDMETHODIMP Apply(LONG in, LONG* out) override {
        if (!out) return E_POINTER;
        *out = in + 1;
        return S_OK;
    }
};

class Doubler final : public Calc<Doubler> {
public:
    STDMETHODIMP Apply(LONG in, LONG* out) override {
        if (!out) return E_POINTER;
        *out = in * 2;
        return S_OK;
    }
};

const ClassEntry kClasses[] = {
    {&CLSID_TestAdder, createWithoutAggregation<Adder>},
    {&CLSID_TestDoubler, createWithoutAggregation<Doubler>},
    {nullptr, nullptr},
};

}  // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
    return getClassObject(kClasses, clsid, riid, ppv);
}
STDAPI DllCanUnloadNow() { return canUnloadNow(); }
STDAPI DllRegisterServer() {
    return runRegistryResource(thisModule(), IDR_TESTSERVER, ScriptAction::Register);
}
STDAPI DllUnregisterServer() {
    return runRegistryResource(thisModule(), IDR_TESTSERVER, ScriptAction::Unregister);
}
