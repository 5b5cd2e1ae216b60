// The tool launcher's element folder and its context menu.
#include "TLRHandler.h"

#include "TLRViewExt.h"
#include "commands.h"
#include "guids.h"
#include "printers.h"
#include "resource.h"

namespace toolhand {
namespace {

using inkw::com::ComPtr;
using inkw::com::InterfaceEntry;
using inkw::com::interfaceEntry;

// The menu-source bits of the context-menu flags, and the File menu's value among them.
constexpr UINT kMenuSourceMask = 0x000F0000;
constexpr UINT kMenuFromFile = 0x00010000;

template <typename T>
HRESULT clearOut(T** out) {
    if (out) *out = nullptr;
    return E_NOTIMPL;
}

}  // namespace

TLRHandler::TLRHandler() {
    version_.dwOSVersionInfoSize = sizeof version_;
    GetVersionExA(&version_);
}

TLRHandler::~TLRHandler() {
    for (LPITEMIDLIST item : items_) ILFree(item);
    ILFree(folder_);
    if (dataObject_) dataObject_->Release();
}

const InterfaceEntry* TLRHandler::interfaces() {
    static const InterfaceEntry table[] = {
        interfaceEntry<TLRHandler, IShellFolder>(IID_IShellFolder),
        interfaceEntry<TLRHandler, IShellFolder>(IID_ITLRHandler),
        interfaceEntry<TLRHandler, IShellExtInit>(IID_IShellExtInit),
        interfaceEntry<TLRHandler, IContextMenu>(IID_IContextMenu),
        {nullptr, nullptr},
    };
    return table;
}

HRESULT TLRHandler::createMenu(HWND owner, UINT cidl, PCUITEMID_CHILD_ARRAY apidl, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (cidl == 0 || !apidl) return E_INVALIDARG;
    ComPtr<TLRHandler> menu = ComPtr<TLRHandler>::adopt(new (std::nothrow) TLRHandler);
    if (!menu) return E_OUTOFMEMORY;
    menu->owner_ = owner;
    // The caller's array (and the view's items) may go before the menu does: the menu keeps copies.
    for (UINT i = 0; i < cidl; ++i) {
        if (!apidl[i]) return E_INVALIDARG;
        LPITEMIDLIST copy = ILClone(apidl[i]);
        if (!copy) return E_OUTOFMEMORY;
        menu->items_.push_back(copy);
    }
    return menu->QueryInterface(IID_IContextMenu, ppv);
}

bool TLRHandler::onWindows9x() const {
    return version_.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS && version_.dwMajorVersion == 4;
}

bool TLRHandler::anySupported() const {
    ComPtr<IShellFolder> printers = ComPtr<IShellFolder>::adopt(bindPrinterFolder());
    if (!printers) return false;
    for (LPITEMIDLIST item : items_) {
        std::string name = printerNameOf(item, printers.get());
        if (!name.empty() && isSupportedPrinter(name)) return true;
    }
    return false;
}

// ---- IShellFolder: only the element's two requests are answered ----

STDMETHODIMP TLRHandler::ParseDisplayName(HWND, LPBC, LPOLESTR, ULONG*, PIDLIST_RELATIVE* ppidl, ULONG*) {
    return clearOut(ppidl);
}
STDMETHODIMP TLRHandler::EnumObjects(HWND, SHCONTF, IEnumIDList** ppenum) { return clearOut(ppenum); }
STDMETHODIMP TLRHandler::BindToObject(PCUIDLIST_RELATIVE, LPBC, REFIID, void** ppv) { return clearOut(ppv); }
STDMETHODIMP TLRHandler::BindToStorage(PCUIDLIST_RELATIVE, LPBC, REFIID, void** ppv) { return clearOut(ppv); }
STDMETHODIMP TLRHandler::CompareIDs(LPARAM, PCUIDLIST_RELATIVE, PCUIDLIST_RELATIVE) { return E_NOTIMPL; }
// Nothing is offered on the folder's background.
STDMETHODIMP TLRHandler::CreateViewObject(HWND, REFIID, void** ppv) { return clearOut(ppv); }
STDMETHODIMP TLRHandler::GetAttributesOf(UINT, PCUITEMID_CHILD_ARRAY, SFGAOF*) { return E_NOTIMPL; }
STDMETHODIMP TLRHandler::GetDisplayNameOf(PCUITEMID_CHILD, SHGDNF, STRRET*) { return E_NOTIMPL; }
STDMETHODIMP TLRHandler::SetNameOf(HWND, PCUITEMID_CHILD, LPCWSTR, SHGDNF, PITEMID_CHILD* ppidlOut) {
    return clearOut(ppidlOut);
}

STDMETHODIMP TLRHandler::GetUIObjectOf(HWND hwndOwner, UINT cidl, PCUITEMID_CHILD_ARRAY apidl, REFIID riid,
                                       UINT*, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (IsEqualGUID(riid, IID_IContextMenu)) return createMenu(hwndOwner, cidl, apidl, ppv);
    if (IsEqualGUID(riid, IID_IShellView)) return TLRViewExt::create(hwndOwner, riid, ppv);
    return E_NOINTERFACE;
}

// ---- IShellExtInit ----

STDMETHODIMP TLRHandler::Initialize(PCIDLIST_ABSOLUTE pidlFolder, IDataObject* pdtobj, HKEY hkeyProgID) {
    ILFree(folder_);
    folder_ = pidlFolder ? ILClone(pidlFolder) : nullptr;
    if (pidlFolder && !folder_) return E_OUTOFMEMORY;
    // A data object is a COM object like any other; only its reference is kept.
    auto* data = reinterpret_cast<IUnknown*>(pdtobj);
    if (data) data->AddRef();
    if (dataObject_) dataObject_->Release();
    dataObject_ = data;
    progId_ = hkeyProgID;
    return S_OK;
}

// ---- IContextMenu ----

STDMETHODIMP TLRHandler::QueryContextMenu(HMENU hmenu, UINT, UINT idCmdFirst, UINT, UINT uFlags) {
    // Only the pop-up menu and the browser's File menu get the tools.
    UINT source = uFlags & kMenuSourceMask;
    if (source != 0 && source != kMenuFromFile) return MAKE_HRESULT(SEVERITY_SUCCESS, 0, 0);
    if (!hmenu) return E_INVALIDARG;
    HMENU tools = LoadMenuA(inkw::com::thisModule(),
                            MAKEINTRESOURCEA(onWindows9x() ? IDM_TOOLS_WITH_LOCATION : IDM_TOOLS));
    if (!tools) return E_OUTOFMEMORY;
    if (items_.empty()) {
        DestroyMenu(tools);
        return E_FAIL;
    }
    bool enabled = anySupported();

    // The tools follow the first item of the menu (its default command), wherever the caller
    // asked them to go.
    InsertMenuA(hmenu, 1, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    UINT highest = idCmdFirst;
    int count = GetMenuItemCount(tools);
    for (int i = 0; i < count; ++i) {
        char text[260] = {};
        MENUITEMINFOA item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_TYPE | MIIM_ID | MIIM_DATA;
        item.dwTypeData = text;
        item.cch = sizeof text;
        if (!GetMenuItemInfoA(tools, static_cast<UINT>(i), TRUE, &item)) continue;
        UINT command = item.wID;
        item.fMask |= MIIM_STATE;
        item.wID = idCmdFirst + command;
        bool tool = command == IDC_STATUS_WINDOW || command == IDC_REMOTE_PANEL;
        item.fState = tool && !enabled ? MFS_GRAYED | MFS_DISABLED : MFS_ENABLED;
        if (item.fType & MFT_SEPARATOR) item.dwTypeData = nullptr;
        if (!InsertMenuItemA(hmenu, static_cast<UINT>(2 + i), TRUE, &item)) continue;
        if (item.wID > highest) highest = item.wID;
    }
    DestroyMenu(tools);
    return MAKE_HRESULT(SEVERITY_SUCCESS, 0, highest - idCmdFirst + 1);
}

HRESULT TLRHandler::runCommand(UINT verb, PCUITEMID_CHILD item) {
    switch (verb) {
        case IDC_STATUS_WINDOW:
            return openStatusWindow(printerNameOf(item));
        case IDC_REMOTE_PANEL:
            return startRemotePanel(printerNameOf(item));
        case IDC_LOCATION:
            return editLocation(owner_, printerNameOf(item));
        default:
            return E_INVALIDARG;
    }
}

STDMETHODIMP TLRHandler::InvokeCommand(LPCMINVOKECOMMANDINFO pici) {
    if (!pici || !pici->hwnd) return E_INVALIDARG;
    if (items_.empty()) return E_FAIL;
    // Only numeric verbs are known; a text verb matches no command.
    auto raw = reinterpret_cast<UINT_PTR>(pici->lpVerb);
    UINT verb = (raw >> 16) == 0 ? static_cast<UINT>(raw) : 0;
    HRESULT result = E_INVALIDARG;
    for (LPITEMIDLIST item : items_) result = runCommand(verb, item);
    return result;
}

STDMETHODIMP TLRHandler::GetCommandString(UINT_PTR idCmd, UINT, UINT*, LPSTR pszName, UINT cchMax) {
    if (idCmd != IDC_STATUS_WINDOW && idCmd != IDC_REMOTE_PANEL && idCmd != IDC_LOCATION) return E_FAIL;
    if (!pszName || cchMax == 0) return E_INVALIDARG;
    int n = LoadStringA(inkw::com::thisModule(), static_cast<UINT>(idCmd), pszName, static_cast<int>(cchMax));
    return n > 0 ? S_OK : E_FAIL;
}

}  // namespace toolhand
