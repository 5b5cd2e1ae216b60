// The element's context menu and where its two commands lead: the wizard in edit mode for each
// selected group printer, or in create mode.
#include "GRPUIMenu.h"

#include <algorithm>
#include <memory>
#include <new>

#include "element_resources.h"
#include "foldextapi.h"
#include "group_wizard.h"
#include "guids.h"
#include "printer_items.h"

namespace grouper {

using inkw::com::ComPtr;
using inkw::com::InterfaceEntry;
using inkw::com::interfaceEntry;

namespace {

// The menu-source bits of the flags, and the value of the browser's File menu.
constexpr UINT kSourceMask = 0x000F0000, kFileMenu = 0x00010000;
// The folder's "新規作成" popup carries this command.
constexpr UINT kNewPopupCommand = 4256;

// Merges a menu resource of the module; the merge's result, or idFirst when the resource is missing.
UINT mergeResource(HMENU into, UINT resource, UINT position, UINT idFirst, UINT idLast) {
    HMENU source = LoadMenuA(inkw::com::thisModule(), MAKEINTRESOURCEA(resource));
    if (!source) return idFirst;
    UINT result = MergeMenus(into, source, position, idFirst, idLast, FALSE, FALSE);
    DestroyMenu(source);
    return result;
}

}  // namespace

const InterfaceEntry* GRPUIMenu::interfaces() {
    static const InterfaceEntry table[] = {
        interfaceEntry<GRPUIMenu, IContextMenu>(IID_IContextMenu),
        interfaceEntry<GRPUIMenu, IContextMenu>(IID_IGRPUIMenu),
        {nullptr, nullptr},
    };
    return table;
}

HRESULT GRPUIMenu::create(HWND owner, UINT count, PCUITEMID_CHILD_ARRAY items, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    std::shared_ptr<const Survey> survey;
    if (FAILED(Survey::rebuild(survey))) return E_FAIL;
    std::vector<Selected> selected;
    try {
        // An item the printer folder cannot name, or that the survey does not hold, counts as
        // an ordinary printer.
        ComPtr<IShellFolder> printers;
        if (count && items && SUCCEEDED(bindPrintersFolder(printers))) {
            for (UINT i = 0; i < count; ++i)
                if (const PrinterRecord* r = recordOfItem(printers.get(), items[i], *survey))
                    selected.push_back(Selected{r->name, (r->flags & PF_GROUP) != 0});
        }
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return createInstance(riid, ppv, owner, count, std::move(selected));
}

// ---- IContextMenu ----

STDMETHODIMP GRPUIMenu::QueryContextMenu(HMENU hmenu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast,
                                         UINT uFlags) {
    UINT source = uFlags & kSourceMask;
    if (source != 0 && source != kFileMenu) return MAKE_HRESULT(SEVERITY_SUCCESS, 0, 0);
    UINT result = idCmdFirst;
    if (source == kFileMenu || count_ == 0) {
        if (HMENU popup = FindMenu(hmenu, kNewPopupCommand))
            result = std::max(result, mergeResource(popup, IDM_GROUP_NEW, indexMenu, idCmdFirst, idCmdLast));
    }
    if (count_ > 0) {
        result = std::max(result, mergeResource(hmenu, IDM_GROUP_SETTINGS, indexMenu, idCmdFirst, idCmdLast));
        bool anyGroup =
            std::any_of(selected_.begin(), selected_.end(), [](const Selected& s) { return s.group; });
        EnableMenuItem(hmenu, idCmdFirst + IDC_CMD_GROUP_SETTINGS,
                       MF_BYCOMMAND | (anyGroup ? MF_ENABLED : MF_GRAYED));
    }
    return MAKE_HRESULT(SEVERITY_SUCCESS, 0, static_cast<USHORT>(result - idCmdFirst));
}

STDMETHODIMP GRPUIMenu::InvokeCommand(LPCMINVOKECOMMANDINFO pici) {
    if (!pici || !pici->hwnd) return E_INVALIDARG;
    // A verb given as text names none of the menu's commands.
    if (HIWORD(reinterpret_cast<UINT_PTR>(pici->lpVerb)) != 0) return S_OK;
    UINT command = LOWORD(reinterpret_cast<UINT_PTR>(pici->lpVerb));
    HINSTANCE module = inkw::com::thisModule();
    if (command == IDC_CMD_GROUP_SETTINGS) {
        for (const Selected& s : selected_) {
            if (!s.group) continue;
            if (FAILED(startGroupWizard(WIZ_EDIT, owner_, s.name, module))) return E_FAIL;
        }
    } else if (command == IDC_CMD_GROUP_NEW) {
        if (FAILED(startGroupWizard(WIZ_CREATE, owner_, std::string(), module))) return E_FAIL;
    }
    return S_OK;
}

STDMETHODIMP GRPUIMenu::GetCommandString(UINT_PTR idCmd, UINT, UINT*, LPSTR pszName, UINT cchMax) {
    UINT text = idCmd == IDC_CMD_GROUP_SETTINGS ? IDS_HELP_GROUP_SETTINGS
                : idCmd == IDC_CMD_GROUP_NEW    ? IDS_HELP_GROUP_NEW
                                                : 0;
    if (!text) return S_FALSE;
    if (!pszName || cchMax == 0) return E_INVALIDARG;
    char buffer[260] = {};
    if (LoadStringA(inkw::com::thisModule(), text, buffer, sizeof buffer) <= 0) return E_FAIL;
    lstrcpynA(pszName, buffer, static_cast<int>(std::min<UINT>(cchMax, sizeof buffer)));
    return S_OK;
}

}  // namespace grouper
