// The toolbar, view modes, composite menus and texts every folder view has.
#include "view_shared.h"

#include <inkw/comserver.h>

#include "foldextapi.h"
#include "resource.h"

namespace foldext::views {

namespace {

// Image fields carry which common bitmap they index until the toolbar gives the bases.
constexpr int kStandardImage = 0x4000, kViewImage = 0x8000;

}  // namespace

void setToolbarButtons(IShellBrowser* browser) {
    if (!browser) return;
    TBBUTTON buttons[5] = {};
    buttons[0] = {
        kStandardImage | STD_DELETE, kCommandDelete, TBSTATE_INDETERMINATE, TBSTYLE_BUTTON, {}, 0, 0};
    buttons[1] = {
        kStandardImage | STD_PROPERTIES, kCommandProperties, TBSTATE_INDETERMINATE, TBSTYLE_BUTTON, {}, 0, 0};
    buttons[2] = {0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, {}, 0, 0};
    buttons[3] = {kViewImage | VIEW_LARGEICONS, kViewLargeIcons, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0};
    buttons[4] = {kViewImage | VIEW_DETAILS, kViewDetails, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0};
    LRESULT standardBase = 0, viewBase = 0;
    TBADDBITMAP standard{HINST_COMMCTRL, IDB_STD_SMALL_COLOR};
    TBADDBITMAP view{HINST_COMMCTRL, IDB_VIEW_SMALL_COLOR};
    browser->SendControlMsg(FCW_TOOLBAR, TB_ADDBITMAP, 8, reinterpret_cast<LPARAM>(&standard), &standardBase);
    browser->SendControlMsg(FCW_TOOLBAR, TB_ADDBITMAP, 8, reinterpret_cast<LPARAM>(&view), &viewBase);
    for (TBBUTTON& b : buttons) {
        if (b.fsStyle & TBSTYLE_SEP) continue;
        if (b.iBitmap & kStandardImage)
            b.iBitmap = (b.iBitmap & ~kStandardImage) + static_cast<int>(standardBase);
        else if (b.iBitmap & kViewImage)
            b.iBitmap = (b.iBitmap & ~kViewImage) + static_cast<int>(viewBase);
    }
    browser->SetToolbarItems(buttons, 5, FCT_MERGE);
}

void checkModeOnToolbar(IShellBrowser* browser, UINT viewMode) {
    if (!browser) return;
    for (UINT command = kViewLargeIcons; command <= kViewDetails; ++command) {
        LRESULT ignored = 0;
        BOOL checked = modeOfCommand(command) == viewMode;
        browser->SendControlMsg(FCW_TOOLBAR, TB_CHECKBUTTON, command, MAKELONG(checked, 0), &ignored);
    }
}

DWORD listTypeOf(UINT viewMode) {
    switch (viewMode) {
        case FVM_SMALLICON:
            return LVS_SMALLICON;
        case FVM_LIST:
            return LVS_LIST;
        case FVM_DETAILS:
            return LVS_REPORT;
        default:
            return LVS_ICON;
    }
}

UINT modeOfCommand(UINT command) {
    switch (command) {
        case kViewLargeIcons:
            return FVM_ICON;
        case kViewSmallIcons:
            return FVM_SMALLICON;
        case kViewList:
            return FVM_LIST;
        default:
            return FVM_DETAILS;
    }
}

bool isViewCommand(UINT command) { return command >= kViewLargeIcons && command <= kViewDetails; }

void applyViewCommand(HWND list, UINT command, FOLDERSETTINGS& settings, HMENU composite,
                      IShellBrowser* browser) {
    UINT mode = modeOfCommand(command);
    if (list) {
        LONG_PTR style = GetWindowLongPtrA(list, GWL_STYLE);
        SetWindowLongPtrA(list, GWL_STYLE, (style & ~static_cast<LONG_PTR>(LVS_TYPEMASK)) | listTypeOf(mode));
        SendMessageA(list, LVM_UPDATE, 0, 0);
    }
    settings.ViewMode = mode;
    if (composite)
        if (HMENU view = FindMenu(composite, FCIDM_MENU_VIEW)) UpdateViewMenu(view, &settings);
    checkModeOnToolbar(browser, mode);
}

HMENU installCompositeMenu(IShellBrowser* browser, const MenuMerge* rows, size_t count,
                           FOLDERSETTINGS* settings, HWND activeObject) {
    HMENU menu = CreateCompositeMenu(browser);
    if (!menu) return nullptr;
    for (size_t i = 0; i < count; ++i) {
        const MenuMerge& row = rows[i];
        if (!row.resource) continue;
        HMENU popup = FindMenu(menu, row.popupId);
        if (!popup) continue;
        HMENU source = LoadMenuA(inkw::com::thisModule(), MAKEINTRESOURCEA(row.resource));
        if (!source) continue;
        int position = row.anchor ? FindPosition(popup, row.anchor) : 0;
        if (position < 0) position = 0;
        MergeMenus(popup, source, static_cast<UINT>(position), 0, 0x7FFF, position != 0, TRUE);
        DestroyMenu(source);
        if (row.popupId == FCIDM_MENU_VIEW) UpdateViewMenu(popup, settings);
    }
    SetCompositeMenu(menu, browser, activeObject);
    return menu;
}

void removeCompositeMenu(IShellBrowser* browser, HMENU& menu) {
    if (!menu) return;
    if (browser) {
        browser->SetMenuSB(nullptr, nullptr, nullptr);
        browser->RemoveMenusSB(menu);
    }
    DestroyMenu(menu);
    menu = nullptr;
}

POINT contextMenuPlace(HWND list, LPARAM lParam) {
    POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    if (lParam != -1) return at;
    at = {0, 0};
    int item = static_cast<int>(
        SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED | LVNI_SELECTED));
    if (item < 0)
        item = static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    if (item >= 0) {
        RECT icon{};
        icon.left = LVIR_ICON;
        if (SendMessageA(list, LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&icon)))
            at = {(icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2};
    }
    ClientToScreen(list, &at);
    return at;
}

bool browserHasTree(IShellBrowser* browser) {
    HWND tree = nullptr;
    return browser && SUCCEEDED(browser->GetControlWindow(FCW_TREE, &tree)) && tree;
}

HRESULT invokeContextCommand(IContextMenu* menu, HWND view, UINT command) {
    if (!menu || command < kFirstContextCommand) return E_INVALIDARG;
    CMINVOKECOMMANDINFO info{};
    info.cbSize = sizeof info;
    info.hwnd = view;
    info.lpVerb = MAKEINTRESOURCEA(command - kFirstContextCommand);
    info.nShow = SW_SHOWNORMAL;
    return menu->InvokeCommand(&info);
}

std::string moduleText(UINT id) {
    char text[260] = {};
    int n = LoadStringA(inkw::com::thisModule(), id, text, sizeof text);
    return n > 0 ? std::string(text, static_cast<size_t>(n)) : std::string();
}

void setStatusText(IShellBrowser* browser, const char* text) {
    if (!browser) return;
    LRESULT ignored = 0;
    browser->SendControlMsg(FCW_STATUS, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(text), &ignored);
}

std::string tooltipOf(UINT command) {
    switch (command) {
        case kCommandDelete:
            return moduleText(IDS_TIP_DELETE);
        case kCommandProperties:
            return moduleText(IDS_TIP_PROPERTIES);
        case kViewLargeIcons:
            return moduleText(IDS_TIP_LARGE_ICONS);
        case kViewDetails:
            return moduleText(IDS_TIP_DETAILS);
        default:
            return {};
    }
}

}  // namespace foldext::views
