// A COM server of small element folders for the folder tests.
#include "test_elements.h"

#include <inkw/comserver.h>
#include <shlobj.h>

#include <atomic>

using namespace inkw::com;

namespace {

std::atomic<UINT> g_lastInitializeSize{0};

class ChildEnum final : public IEnumIDList, public Object<ChildEnum> {
public:
    explicit ChildEnum(bool hasChild) : left_(hasChild ? 1 : 0) {}
    static const InterfaceEntry* interfaces() {
        static const InterfaceEntry t[] = {interfaceEntry<ChildEnum, IEnumIDList>(IID_IEnumIDList),
                                           {nullptr, nullptr}};
        return t;
    }
    INKW_COM_IUNKNOWN
    STDMETHODIMP Next(ULONG, PITEMID_CHILD* rgelt, ULONG* fetched) override {
        if (fetched) *fetched = 0;
        rgelt[0] = nullptr;
        if (left_ == 0) return S_FALSE;
        --left_;
        auto* p = static_cast<BYTE*>(CoTaskMemAlloc(5));
        p[0] = 3, p[1] = 0, p[2] = 'x', p[3] = 0, p[4] = 0;
        rgelt[0] = reinterpret_cast<PITEMID_CHILD>(p);
        if (fetched) *fetched = 1;
        return S_OK;
    }
    STDMETHODIMP Skip(ULONG) override { return E_NOTIMPL; }
    STDMETHODIMP Reset() override { return E_NOTIMPL; }
    STDMETHODIMP Clone(IEnumIDList**) override { return E_NOTIMPL; }

private:
    int left_;
};

template <bool HasChild, bool Refuses>
class Element final : public IShellFolder, public IPersistFolder, public Object<Element<HasChild, Refuses>> {
public:
    static const InterfaceEntry* interfaces() {
        static const InterfaceEntry t[] = {
            interfaceEntry<Element, IShellFolder>(IID_IShellFolder),
            interfaceEntry<Element, IPersistFolder>(IID_IPersistFolder),
            {nullptr, nullptr},
        };
        return t;
    }
    INKW_COM_IUNKNOWN
    STDMETHODIMP GetClassID(CLSID*) override { return E_NOTIMPL; }
    STDMETHODIMP Initialize(PCIDLIST_ABSOLUTE pidl) override {
        g_lastInitializeSize = pidl ? ILGetSize(pidl) : 0;
        return Refuses ? E_ACCESSDENIED : S_OK;
    }
    STDMETHODIMP ParseDisplayName(HWND, LPBC, LPOLESTR, ULONG*, PIDLIST_RELATIVE*, ULONG*) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP EnumObjects(HWND, SHCONTF flags, IEnumIDList** out) override {
        return ChildEnum::createInstance(IID_IEnumIDList, reinterpret_cast<void**>(out),
                                         HasChild && (flags & SHCONTF_FOLDERS));
    }
    STDMETHODIMP BindToObject(PCUIDLIST_RELATIVE, LPBC, REFIID, void**) override { return E_NOTIMPL; }
    STDMETHODIMP BindToStorage(PCUIDLIST_RELATIVE, LPBC, REFIID, void**) override { return E_NOTIMPL; }
    STDMETHODIMP CompareIDs(LPARAM, PCUIDLIST_RELATIVE, PCUIDLIST_RELATIVE) override { return E_NOTIMPL; }
    STDMETHODIMP CreateViewObject(HWND, REFIID, void**) override { return E_NOTIMPL; }
    STDMETHODIMP GetAttributesOf(UINT, PCUITEMID_CHILD_ARRAY, SFGAOF*) override { return E_NOTIMPL; }
    STDMETHODIMP GetUIObjectOf(HWND, UINT, PCUITEMID_CHILD_ARRAY, REFIID, UINT*, void**) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP GetDisplayNameOf(PCUITEMID_CHILD, SHGDNF, STRRET*) override { return E_NOTIMPL; }
    STDMETHODIMP SetNameOf(HWND, PCUITEMID_CHILD, LPCWSTR, SHGDNF, PITEMID_CHILD*) override {
        return E_NOTIMPL;
    }
};

const ClassEntry kClasses[] = {
    {&CLSID_TestElementA, createWithoutAggregation<Element<true, false>>},
    {&CLSID_TestElementB, createWithoutAggregation<Element<true, false>>},
    {&CLSID_TestElementC, createWithoutAggregation<Element<true, false>>},
    {&CLSID_TestElementD, createWithoutAggregation<Element<true, false>>},
    {&CLSID_TestEmptyElement, createWithoutAggregation<Element<false, false>>},
    {&CLSID_TestRefusingElement, createWithoutAggregation<Element<true, true>>},
    {nullptr, nullptr},
};

}  // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
    return getClassObject(kClasses, clsid, riid, ppv);
}
STDAPI DllCanUnloadNow() { return canUnloadNow(); }
STDAPI_(LONG) TestElementsAlive() { return moduleCount(); }
STDAPI_(UINT) TestElementsLastInitializeSize() { return g_lastInitializeSize; }
