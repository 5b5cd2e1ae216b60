// A test extension element in the place of the tool launcher: no background menu; for a selection
// a separator and two items; one item in the Tools menu; and a view extension that records the
// calls it gets.
#include "test_extension_server.h"
#include "test_extensions.h"

using namespace inkw::com;
using namespace test_extension;

namespace {

constexpr UINT kSourceMask = 0x000F0000, kToolsSource = 0x00040000;

UINT fillSelection(HMENU menu, UINT position, UINT first, UINT flags) {
    if ((flags & kSourceMask) == kToolsSource) {
        insertItem(menu, position, first, "Tool status");
        return 1;
    }
    // Inserted in front of one another, so the last goes first.
    insertItem(menu, position, first + 1, "Tool panel");
    insertItem(menu, position, first, "Tool status");
    InsertMenuA(menu, position, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    return 2;
}

std::string pointerText(const void* p) {
    char t[32];
    std::snprintf(t, sizeof t, "%p", p);
    return t;
}

class ToolView final : public IShellView, public Object<ToolView> {
public:
    ~ToolView() override { log("tool view released"); }
    static const InterfaceEntry* interfaces() {
        static const InterfaceEntry t[] = {interfaceEntry<ToolView, IShellView>(IID_IShellView),
                                           {nullptr, nullptr}};
        return t;
    }
    INKW_COM_IUNKNOWN
    STDMETHODIMP GetWindow(HWND*) override { return E_NOTIMPL; }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP TranslateAccelerator(MSG*) override { return E_NOTIMPL; }
    STDMETHODIMP EnableModeless(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP UIActivate(UINT) override {
        log("tool view activate");
        return E_NOTIMPL;
    }
    STDMETHODIMP Refresh() override {
        log("tool view refresh");
        return S_OK;
    }
    STDMETHODIMP CreateViewWindow(IShellView* previous, LPCFOLDERSETTINGS pfs, IShellBrowser* psb, RECT*,
                                  HWND* phWnd) override {
        char cls[64] = {};
        if (phWnd && *phWnd) GetClassNameA(*phWnd, cls, sizeof cls);
        log("tool view create on " + std::string(cls) + " mode " + std::to_string(pfs ? pfs->ViewMode : 0) +
            " browser " + pointerText(psb) + " previous " + pointerText(previous));
        return S_OK;
    }
    STDMETHODIMP DestroyViewWindow() override {
        log("tool view destroy");
        return S_OK;
    }
    STDMETHODIMP GetCurrentInfo(LPFOLDERSETTINGS) override { return E_NOTIMPL; }
    STDMETHODIMP AddPropertySheetPages(DWORD, LPFNSVADDPROPSHEETPAGE, LPARAM) override { return E_NOTIMPL; }
    STDMETHODIMP SaveViewState() override { return E_NOTIMPL; }
    STDMETHODIMP SelectItem(PCUITEMID_CHILD, SVSIF) override { return E_NOTIMPL; }
    STDMETHODIMP GetItemObject(UINT, REFIID, void**) override { return E_NOTIMPL; }
};

class ToolElement final : public IShellFolder, public Object<ToolElement> {
public:
    static const InterfaceEntry* interfaces() {
        static const InterfaceEntry t[] = {interfaceEntry<ToolElement, IShellFolder>(IID_IShellFolder),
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
    // Nothing to offer on the background.
    STDMETHODIMP CreateViewObject(HWND, REFIID, void** ppv) override {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP GetAttributesOf(UINT, PCUITEMID_CHILD_ARRAY, SFGAOF*) override { return E_NOTIMPL; }
    STDMETHODIMP GetUIObjectOf(HWND hwnd, UINT cidl, PCUITEMID_CHILD_ARRAY, REFIID riid, UINT*,
                               void** ppv) override {
        *ppv = nullptr;
        if (IsEqualGUID(riid, IID_IShellView) && cidl == 0) {
            char cls[64] = {};
            GetClassNameA(hwnd, cls, sizeof cls);
            log("tool view asked on " + std::string(cls));
            return ToolView::createInstance(riid, ppv);
        }
        if (!IsEqualGUID(riid, IID_IContextMenu) || cidl == 0) return E_NOINTERFACE;
        log("tool menu " + selectionText(cidl));
        return Menu::createInstance(riid, ppv, "tool", cidl, fillSelection);
    }
    STDMETHODIMP GetDisplayNameOf(PCUITEMID_CHILD, SHGDNF, STRRET*) override { return E_NOTIMPL; }
    STDMETHODIMP SetNameOf(HWND, PCUITEMID_CHILD, LPCWSTR, SHGDNF, PITEMID_CHILD*) override {
        return E_NOTIMPL;
    }
};

const ClassEntry kClasses[] = {
    {&CLSID_TestToolElement, createWithoutAggregation<ToolElement>},
    {nullptr, nullptr},
};

}  // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
    return getClassObject(kClasses, clsid, riid, ppv);
}
STDAPI DllCanUnloadNow() { return canUnloadNow(); }
STDAPI_(const char*) TestExtensionLog() { return logText().c_str(); }
STDAPI_(void) TestExtensionClearLog() { logText().clear(); }
