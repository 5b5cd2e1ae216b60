// A test extension element in the place of the group printer element: an item in the "new" popup
// for the background and the File menu, one item for a selection, nothing in the Tools menu.
#include "foldextapi.h"
#include "test_extension_server.h"
#include "test_extensions.h"

using namespace inkw::com;
using namespace test_extension;

namespace {

constexpr UINT kSourceMask = 0x000F0000, kToolsSource = 0x00040000;

UINT fillBackground(HMENU menu, UINT, UINT first, UINT flags) {
    if ((flags & kSourceMask) == kToolsSource) return 0;
    HMENU popup = FindMenu(menu, 4256);
    if (!popup) return 0;
    AppendMenuA(popup, MF_STRING, first, "Group printer");
    return 1;
}

UINT fillSelection(HMENU menu, UINT position, UINT first, UINT flags) {
    if ((flags & kSourceMask) == kToolsSource) return 0;
    insertItem(menu, position, first, "Group settings");
    return 1;
}

class GroupElement final : public IShellFolder, public Object<GroupElement> {
public:
    static const InterfaceEntry* interfaces() {
        static const InterfaceEntry t[] = {interfaceEntry<GroupElement, IShellFolder>(IID_IShellFolder),
                                           {nullptr, nullptr}};
        return t;
    }
    INKW_COM_IUNKNOWN
    STDMETHODIMP ParseDisplayName(HWND, LPBC, LPOLESTR, ULONG*, PIDLIST_RELATIVE*, ULONG*) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP EnumObjects(HWND, SHCONTF, IEnumIDList**) override { return E_NOTIMPL; }
    STDMETHODIMP BindToObject(PCUIDLIST_RELATIVE, LPBC, REFIID, void**) override { return E_NOTIMPL; }
    STDMETHODIMP BindToStorage(PCUIDLIST_RELATIVE, LPBC, REFIID, void**) override { return E_NOTIMPL; }
    STDMETHODIMP CompareIDs(LPARAM, PCUIDLIST_RELATIVE, PCUIDLIST_RELATIVE) override { return E_NOTIMPL; }
    STDMETHODIMP CreateViewObject(HWND, REFIID riid, void** ppv) override {
        *ppv = nullptr;
        if (!IsEqualGUID(riid, IID_IContextMenu)) return E_NOINTERFACE;
        log("group menu background");
        return Menu::createInstance(riid, ppv, "group", 0u, fillBackground);
    }
    STDMETHODIMP GetAttributesOf(UINT, PCUITEMID_CHILD_ARRAY, SFGAOF*) override { return E_NOTIMPL; }
    STDMETHODIMP GetUIObjectOf(HWND, UINT cidl, PCUITEMID_CHILD_ARRAY, REFIID riid, UINT*,
                               void** ppv) override {
        *ppv = nullptr;
        if (!IsEqualGUID(riid, IID_IContextMenu) || cidl == 0) return E_NOINTERFACE;
        log("group menu " + selectionText(cidl));
        return Menu::createInstance(riid, ppv, "group", cidl, fillSelection);
    }
    STDMETHODIMP GetDisplayNameOf(PCUITEMID_CHILD, SHGDNF, STRRET*) override { return E_NOTIMPL; }
    STDMETHODIMP SetNameOf(HWND, PCUITEMID_CHILD, LPCWSTR, SHGDNF, PITEMID_CHILD*) override {
        return E_NOTIMPL;
    }
};

const ClassEntry kClasses[] = {
    {&CLSID_TestGroupElement, createWithoutAggregation<GroupElement>},
    {nullptr, nullptr},
};

}  // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
    return getClassObject(kClasses, clsid, riid, ppv);
}
STDAPI DllCanUnloadNow() { return canUnloadNow(); }
STDAPI_(const char*) TestExtensionLog() { return logText().c_str(); }
STDAPI_(void) TestExtensionClearLog() { logText().clear(); }
