// Helpers for the in-process COM servers of the suite: reference-counted objects whose
// QueryInterface answers from the interface table of inkw/com_table.h (with its ComPtr), a class
// factory per class, the module's object and lock counts behind DllCanUnloadNow, the class table behind
// DllGetClassObject, and the registrar that runs registry scripts (the .rgs form) carried as resources of the
// server.
//
// The helpers live in the static library inkw_comserver, linked into each server and built with
// hidden symbols, so every server module has counts of its own.
#pragma once
#include <objbase.h>
#include <winreg.h>

#include "com_table.h"

#include <atomic>
#include <cstddef>
#include <map>
#include <new>
#include <string>
#include <utility>

namespace inkw::com {

// ---- Module counts -----------------------------------------------------------------------
// Live objects and server locks of this module; DllCanUnloadNow answers S_OK when both are zero.
void moduleAddRef();
void moduleRelease();
LONG moduleCount();
HRESULT canUnloadNow();
// The module the helpers are linked into.
HMODULE thisModule();

// ---- Objects -----------------------------------------------------------------------------
// The reference count and module count of an object. A class derives from its interfaces and
// from Object<Class>, defines `static const InterfaceEntry* interfaces()`, and uses
// INKW_COM_IUNKNOWN in its body to implement IUnknown.
template <typename Class>
class Object {
public:
    Object() { moduleAddRef(); }
    virtual ~Object() { moduleRelease(); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ULONG addRefImpl() { return ++refs_; }
    ULONG releaseImpl() {
        ULONG left = --refs_;
        if (left == 0) delete static_cast<Class*>(this);
        return left;
    }
    HRESULT queryImpl(REFIID riid, void** ppv) {
        return queryFromTable(static_cast<Class*>(this), Class::interfaces(), riid, ppv);
    }

    // Makes an object and asks it for an interface; the new object's own reference is dropped, so
    // it lives as long as the interface handed out.
    template <typename... Args>
    static HRESULT createInstance(REFIID riid, void** ppv, Args&&... args) {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        Class* object = new (std::nothrow) Class(std::forward<Args>(args)...);
        if (!object) return E_OUTOFMEMORY;
        HRESULT hr = object->queryImpl(riid, ppv);
        object->releaseImpl();
        return hr;
    }

private:
    std::atomic<ULONG> refs_{1};
};

#define INKW_COM_IUNKNOWN                                                                                \
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override { return this->queryImpl(riid, ppv); } \
    STDMETHODIMP_(ULONG) AddRef() override { return this->addRefImpl(); }                                \
    STDMETHODIMP_(ULONG) Release() override { return this->releaseImpl(); }

// ---- Class table -------------------------------------------------------------------------
using CreateFunction = HRESULT (*)(IUnknown* outer, REFIID riid, void** ppv);
struct ClassEntry {
    const CLSID* clsid;
    CreateFunction create;
};
// A class without aggregation support: refuses an outer object as documented.
template <typename Class>
HRESULT createWithoutAggregation(IUnknown* outer, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    return Class::createInstance(riid, ppv);
}
// DllGetClassObject over a table ending with {nullptr, nullptr}: the class object of a listed
// class, CLASS_E_CLASSNOTAVAILABLE for any other. Each class object is made once, on the first
// request, under the module's lock, and kept until releaseClassObjects or the module unloads.
HRESULT getClassObject(const ClassEntry* table, REFCLSID clsid, REFIID riid, void** ppv);
// Releases the class objects of the table's classes (at process detach).
void releaseClassObjects(const ClassEntry* table);

// ---- Registrar ---------------------------------------------------------------------------
enum class ScriptAction { Register, Unregister };
using ScriptVariables = std::map<std::string, std::string>;
// Runs a registry script. %MODULE% is replaced by the DOS path of the module unless the caller
// gives it; %% is a single percent sign. A script with a syntax error changes nothing.
HRESULT runRegistryScript(const std::string& script, ScriptAction action, const ScriptVariables& variables);
// Runs the script carried by a module as a "REGISTRY" resource with the given number.
HRESULT runRegistryResource(HMODULE module, UINT resourceId, ScriptAction action,
                            ScriptVariables variables = {});

}  // namespace inkw::com
