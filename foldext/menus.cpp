// Menu composition: building the browser's shared menu and merging menu resources into menus.
#include "foldextapi.h"

namespace {

constexpr UINT kTextBytes = 260;

bool readType(HMENU menu, UINT position, MENUITEMINFOA& info) {
    info = MENUITEMINFOA{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_TYPE;
    return GetMenuItemInfoA(menu, position, TRUE, &info) != FALSE;
}

bool isSeparatorAt(HMENU menu, UINT position, bool& isSeparator) {
    MENUITEMINFOA info;
    if (!readType(menu, position, info)) return false;
    isSeparator = (info.fType & MFT_SEPARATOR) != 0;
    return true;
}

}  // namespace

extern "C" HMENU WINAPI CreateCompositeMenu(IShellBrowser* browser) {
    if (!browser) return nullptr;
    HMENU menu = CreateMenu();
    if (!menu) return nullptr;
    OLEMENUGROUPWIDTHS widths = {};
    browser->InsertMenusSB(menu, &widths);
    return menu;
}

extern "C" HRESULT WINAPI SetCompositeMenu(HMENU menu, IShellBrowser* browser, HWND activeObject) {
    if (!menu || !browser || !activeObject) return E_INVALIDARG;
    return browser->SetMenuSB(menu, nullptr, activeObject);
}

extern "C" HMENU WINAPI FindMenu(HMENU menu, UINT command) {
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_SUBMENU;
    if (!GetMenuItemInfoA(menu, command, FALSE, &info)) return nullptr;
    return info.hSubMenu;
}

extern "C" int WINAPI FindPosition(HMENU menu, UINT command) {
    int count = GetMenuItemCount(menu);
    for (int position = count - 1; position >= 0; --position) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID;
        if (!GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info)) return -1;
        if (info.wID == command) return position;
    }
    return -1;
}

extern "C" UINT WINAPI MergeMenus(HMENU dst, HMENU src, UINT insert, UINT idOffset, UINT idLimit,
                                  BOOL addSeparator, BOOL submenusHaveIds) {
    UINT result = idOffset;
    if (!dst || !src) return result;
    int n = GetMenuItemCount(src);
    int m = GetMenuItemCount(dst);
    if (n < 0) n = 0;
    if (m < 0) m = 0;
    bool lastWasSeparator = false;

    if (insert >= static_cast<UINT>(m)) {
        insert = static_cast<UINT>(m);
        lastWasSeparator = true;
    } else {
        bool separator = false;
        if (isSeparatorAt(dst, insert, separator) && separator) lastWasSeparator = true;
    }
    if (addSeparator && !lastWasSeparator) {
        InsertMenuA(dst, insert, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
        lastWasSeparator = true;
    }

    for (int i = n - 1; i >= 0; --i) {
        char text[kTextBytes];
        MENUITEMINFOA item = {};
        item.cbSize = sizeof item;
        item.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_TYPE | MIIM_DATA;
        item.dwTypeData = text;
        item.cch = sizeof text;
        if (!GetMenuItemInfoA(src, static_cast<UINT>(i), TRUE, &item)) continue;

        if (item.fType & MFT_SEPARATOR) {
            if (lastWasSeparator) continue;
            lastWasSeparator = true;
        } else if (item.hSubMenu) {
            if (submenusHaveIds) {
                item.wID += idOffset;
                if (item.wID > idLimit) continue;
                if (result <= item.wID) result = item.wID + 1;
            } else {
                item.fMask &= ~static_cast<UINT>(MIIM_ID);
            }
            HMENU copy = CreatePopupMenu();
            if (copy) {
                UINT inner = MergeMenus(copy, item.hSubMenu, static_cast<UINT>(-1), idOffset, idLimit, FALSE,
                                        submenusHaveIds);
                if (inner > result) result = inner;
                item.hSubMenu = copy;
            }
            lastWasSeparator = false;
        } else {
            item.wID += idOffset;
            if (item.wID > idLimit) continue;
            if (result <= item.wID) result = item.wID + 1;
            lastWasSeparator = false;
        }
        if (!InsertMenuItemA(dst, insert, TRUE, &item)) return result;
    }

    // The joint above the inserted block; lastWasSeparator now describes its topmost item.
    if (insert == 0) {
        if (lastWasSeparator) DeleteMenu(dst, 0, MF_BYPOSITION);
    } else {
        bool separator = false;
        bool known = isSeparatorAt(dst, insert - 1, separator);
        if (known && separator) {
            if (lastWasSeparator) DeleteMenu(dst, insert, MF_BYPOSITION);
        } else if (addSeparator && !lastWasSeparator) {
            InsertMenuA(dst, insert, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
        }
    }
    return result;
}

extern "C" HRESULT WINAPI UpdateViewMenu(HMENU menu, FOLDERSETTINGS* settings) {
    if (!menu || !settings) return E_INVALIDARG;
    UINT mode;
    switch (settings->ViewMode) {
        case FVM_ICON:
            mode = kViewLargeIcons;
            break;
        case FVM_SMALLICON:
            mode = kViewSmallIcons;
            break;
        case FVM_LIST:
            mode = kViewList;
            break;
        default:
            mode = kViewDetails;
            break;
    }
    CheckMenuRadioItem(menu, kViewLargeIcons, kViewDetails, mode, MF_BYCOMMAND);
    bool iconModes = settings->ViewMode == FVM_ICON || settings->ViewMode == FVM_SMALLICON;
    UINT enable = MF_BYCOMMAND | (iconModes ? MF_ENABLED : MF_GRAYED | MF_DISABLED);
    EnableMenuItem(menu, kViewArrange, enable);
    CheckMenuItem(menu, kViewAutoArrange,
                  MF_BYCOMMAND | ((settings->fFlags & FWF_AUTOARRANGE) ? MF_CHECKED : MF_UNCHECKED));
    EnableMenuItem(menu, kViewAutoArrange, enable);
    return S_OK;
}
