// The element context menu: merged from menu resource 5003; "open" asks the root view to open
// the selected element.
#include "FLDMenu.h"

#include "FLDFolder.h"
#include "foldextapi.h"
#include "guids.h"
#include "resource.h"

namespace foldext {

using inkw::com::InterfaceEntry;
using inkw::com::interfaceEntry;

FLDMenu::FLDMenu(FLDFolder* folder, UINT count, PCUITEMID_CHILD_ARRAY items, HWND owner)
    : folder_(static_cast<IShellFolder*>(folder)), owner_(owner) {
    for (UINT i = 0; i < count; ++i) items_.push_back(ILClone(items[i]));
}

FLDMenu::~FLDMenu() {
    for (LPITEMIDLIST item : items_) ILFree(item);
}

const InterfaceEntry* FLDMenu::interfaces() {
    static const InterfaceEntry table[] = {
        interfaceEntry<FLDMenu, IContextMenu>(IID_IContextMenu),
        interfaceEntry<FLDMenu, IContextMenu>(IID_IFLDMenu),
        {nullptr, nullptr},
    };
    return table;
}

STDMETHODIMP FLDMenu::QueryContextMenu(HMENU hmenu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast, UINT) {
    HMENU source = LoadMenuA(inkw::com::thisModule(), MAKEINTRESOURCEA(IDM_ELEMENT));
    if (!source) return E_OUTOFMEMORY;
    UINT next = MergeMenus(hmenu, source, indexMenu, idCmdFirst, idCmdLast, TRUE, FALSE);
    DestroyMenu(source);
    SetMenuDefaultItem(hmenu, idCmdFirst + IDC_ELEMENT_OPEN, FALSE);
    return MAKE_HRESULT(SEVERITY_SUCCESS, 0, static_cast<USHORT>(next - idCmdFirst));
}

STDMETHODIMP FLDMenu::InvokeCommand(LPCMINVOKECOMMANDINFO pici) {
    if (!pici || !pici->hwnd) return E_INVALIDARG;
    if (IS_INTRESOURCE(pici->lpVerb) && LOWORD(reinterpret_cast<ULONG_PTR>(pici->lpVerb)) == IDC_ELEMENT_OPEN)
        PostMessageA(pici->hwnd, WM_COMMAND, IDC_ELEMENT_OPEN, 0);
    return S_OK;
}

STDMETHODIMP FLDMenu::GetCommandString(UINT_PTR idCmd, UINT uType, UINT*, LPSTR pszName, UINT cchMax) {
    if (idCmd != IDC_ELEMENT_OPEN) return E_FAIL;
    if (!pszName || cchMax == 0) return E_INVALIDARG;
    HINSTANCE module = inkw::com::thisModule();
    // A caller asking for the wide form hands a wide buffer.
    if (uType & GCS_UNICODE)
        LoadStringW(module, IDS_ELEMENT_OPEN_HELP, reinterpret_cast<LPWSTR>(pszName),
                    static_cast<int>(cchMax));
    else
        LoadStringA(module, IDS_ELEMENT_OPEN_HELP, pszName, static_cast<int>(cchMax));
    return S_OK;
}

}  // namespace foldext
