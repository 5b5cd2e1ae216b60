// Menus: building, querying and changing them by command and by position, menu bars, the system
// menu, resources, and the tracking loop a user drives when opening a menu.
#include <user/wm.h>

#include <inkw/codepage.h>
#include <inkw/json.h>
#include <inkw/machine_settings.h>
#include <resource/resources.h>
#include <inkw/trace.h>
#include <user/hooks.h>

#include <algorithm>
#include <cstring>
#include <base/barrier.h>

namespace inkw::user {

namespace {

struct Item {
    UINT type = MFT_STRING;
    UINT state = 0;
    UINT id = 0;
    HMENU sub = nullptr;
    HBITMAP checked = nullptr;
    HBITMAP unchecked = nullptr;
    ULONG_PTR data = 0;
    std::string text;
    HBITMAP bitmap = nullptr;  // MFT_BITMAP: the item's picture
};

struct Menu {
    bool popup = false;
    std::vector<Item> items;
    HWND window = nullptr;  // the window whose bar this menu is
};

std::mutex& menuLock() {
    static std::mutex* m = new std::mutex;
    return *m;
}

std::unordered_map<uint64_t, std::unique_ptr<Menu>>& menus() {
    static auto* m = new std::unordered_map<uint64_t, std::unique_ptr<Menu>>;
    return *m;
}

uint64_t key(HMENU h) { return uint64_t(reinterpret_cast<uintptr_t>(h)); }

Menu* get(HMENU h) {
    auto it = menus().find(key(h));
    return it == menus().end() ? nullptr : it->second.get();
}

HMENU make(bool popup) {
    static uint32_t next = 0x100;
    HMENU h = reinterpret_cast<HMENU>(
        uintptr_t((uint64_t(currentProcessId()) << 32) | 0x40000000u | (next++ << 2)));
    auto m = std::make_unique<Menu>();
    m->popup = popup;
    menus()[key(h)] = std::move(m);
    return h;
}

void destroyTree(HMENU h) {
    Menu* m = get(h);
    if (!m) return;
    std::vector<HMENU> subs;
    for (auto& i : m->items)
        if (i.sub) subs.push_back(i.sub);
    menus().erase(key(h));
    for (HMENU s : subs) destroyTree(s);
}

// Finds an item by position or by command (searching popups depth first, as documented).
struct Found {
    Menu* menu = nullptr;
    HMENU handle = nullptr;
    size_t index = 0;
};

Found findByCommand(HMENU h, UINT id, int depth = 0) {
    Menu* m = get(h);
    if (!m || depth > 32) return {};
    for (size_t i = 0; i < m->items.size(); ++i) {
        Item& it = m->items[i];
        if (it.sub) {
            // A popup item given a command answers to it, before anything inside it.
            if (it.id == id) return Found{m, h, i};
            if (Found f = findByCommand(it.sub, id, depth + 1); f.menu) return f;
            // A popup item can be named by its handle as its command.
            if (UINT(reinterpret_cast<uintptr_t>(it.sub)) == id && reinterpret_cast<uintptr_t>(it.sub) == id)
                return Found{m, h, i};
        } else if (it.id == id) {
            // Whatever its kind: a separator answers to its identifier too (0 for most).
            return Found{m, h, i};
        }
    }
    return {};
}

Found find(HMENU h, UINT item, bool byPosition) {
    if (byPosition) {
        Menu* m = get(h);
        if (!m || item >= m->items.size()) return {};
        return Found{m, h, item};
    }
    return findByCommand(h, item);
}

// MF_ flags of the old interface into an item.
void applyFlags(Item& it, UINT flags, UINT_PTR idOrSub, LPCSTR text) {
    it.type = 0;
    if (flags & MF_SEPARATOR) it.type |= MFT_SEPARATOR;
    if (flags & MF_BITMAP) it.type |= MFT_BITMAP;
    if (flags & MF_OWNERDRAW) it.type |= MFT_OWNERDRAW;
    if (flags & MF_MENUBARBREAK) it.type |= MFT_MENUBARBREAK;
    if (flags & MF_MENUBREAK) it.type |= MFT_MENUBREAK;
    if (flags & MF_RIGHTJUSTIFY) it.type |= MFT_RIGHTJUSTIFY;
    it.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT);
    if (flags & MF_POPUP) {
        it.sub = reinterpret_cast<HMENU>(idOrSub);
        it.id = UINT(idOrSub);
    } else {
        it.sub = nullptr;
        it.id = UINT(idOrSub);
    }
    it.text.clear();
    it.bitmap = nullptr;
    it.data = 0;
    if (it.type & MFT_BITMAP) {
        it.bitmap = reinterpret_cast<HBITMAP>(const_cast<char*>(text));
    } else if (it.type & MFT_OWNERDRAW) {
        it.data = reinterpret_cast<ULONG_PTR>(text);
    } else if (!(it.type & MFT_SEPARATOR) && text) {
        it.text = text;
    }
    // A separator keeps the identifier it was given: menus that are merged later find their
    // places by such separators' identifiers (GetMenuItemInfoA, GetMenuItemID).
}

UINT legacyState(const Item& it) {
    UINT s = it.state & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT);
    s |= it.type & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW | MF_MENUBARBREAK | MF_MENUBREAK);
    if (it.sub) s |= MF_POPUP;
    return s;
}

void menuChanged(Menu* m) {
    (void)m;  // a menu bar redraws with the window; nothing is drawn headless
}

}  // namespace

bool isMenuHandle(HMENU menu) {
    std::lock_guard<std::mutex> g(menuLock());
    return get(menu) != nullptr;
}

void destroyWindowMenus(Window& w) {
    HMENU bar = (w.style & WS_CHILD) ? nullptr : reinterpret_cast<HMENU>(w.id);
    std::lock_guard<std::mutex> g(menuLock());
    // A window's menu bar and system menu go with it, as documented for DestroyWindow.
    if (bar && get(bar)) destroyTree(bar);
    if (w.sysMenu) destroyTree(w.sysMenu);
}

}  // namespace inkw::user

using namespace inkw::user;

#define MENU_OR_FAIL(h, ret)                        \
    std::lock_guard<std::mutex> guard_(menuLock()); \
    Menu* m = get(h);                               \
    if (!m) {                                       \
        SetLastError(ERROR_INVALID_MENU_HANDLE);    \
        return ret;                                 \
    }

extern "C" HMENU WINAPI CreateMenu(void) {
    return inkw::barrier::lastError("CreateMenu", HMENU(nullptr), [&]() -> HMENU {
        std::lock_guard<std::mutex> g(menuLock());
        return make(false);
    });
}

extern "C" HMENU WINAPI CreatePopupMenu(void) {
    return inkw::barrier::lastError("CreatePopupMenu", HMENU(nullptr), [&]() -> HMENU {
        std::lock_guard<std::mutex> g(menuLock());
        return make(true);
    });
}

extern "C" BOOL WINAPI DestroyMenu(HMENU h) {
    return inkw::barrier::lastError("DestroyMenu", BOOL(FALSE), [&]() -> BOOL {
        std::lock_guard<std::mutex> g(menuLock());
        if (!get(h)) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return FALSE;
        }
        destroyTree(h);
        return TRUE;
    });
}

extern "C" BOOL WINAPI IsMenu(HMENU h) try { return isMenuHandle(h) ? TRUE : FALSE; } catch (...) {
    return inkw::barrier::caughtLastError("IsMenu", BOOL(FALSE));
}

extern "C" int WINAPI GetMenuItemCount(HMENU h) try {
    MENU_OR_FAIL(h, -1);
    return int(m->items.size());
} catch (...) {
    return inkw::barrier::caughtLastError("GetMenuItemCount", -1);
}

extern "C" UINT WINAPI GetMenuItemID(HMENU h, int pos) try {
    std::lock_guard<std::mutex> g(menuLock());
    Menu* m = get(h);
    if (!m || pos < 0 || size_t(pos) >= m->items.size()) return UINT(-1);
    const Item& it = m->items[size_t(pos)];
    if (it.sub) return UINT(-1);
    return it.id;
} catch (...) {
    return inkw::barrier::caughtLastError("GetMenuItemID", UINT(-1));
}

extern "C" HMENU WINAPI GetSubMenu(HMENU h, int pos) try {
    std::lock_guard<std::mutex> g(menuLock());
    Menu* m = get(h);
    if (!m || pos < 0 || size_t(pos) >= m->items.size()) return nullptr;
    return m->items[size_t(pos)].sub;
} catch (...) {
    return inkw::barrier::caughtLastError("GetSubMenu", HMENU(nullptr));
}

static BOOL insertItem(HMENU h, UINT item, bool byPosition, Item it) {
    MENU_OR_FAIL(h, FALSE);
    size_t at = m->items.size();
    Menu* target = m;
    if (byPosition) {
        if (item != UINT(-1) && item < m->items.size()) at = item;
    } else {
        Found f = findByCommand(h, item);
        if (f.menu) {
            target = f.menu;
            at = f.index;
        }
        // Not found: appended at the end, as documented for MF_BYCOMMAND insertion.
    }
    if (it.sub && !get(it.sub)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    target->items.insert(target->items.begin() + long(at), std::move(it));
    menuChanged(target);
    return TRUE;
}

extern "C" BOOL WINAPI InsertMenuA(HMENU h, UINT pos, UINT flags, UINT_PTR id, LPCSTR text) {
    return inkw::barrier::lastError("InsertMenuA", BOOL(FALSE), [&]() -> BOOL {
        Item it;
        applyFlags(it, flags, id, text);
        return insertItem(h, pos, (flags & MF_BYPOSITION) != 0, std::move(it));
    });
}

extern "C" BOOL WINAPI AppendMenuA(HMENU h, UINT flags, UINT_PTR id, LPCSTR text) {
    return inkw::barrier::lastError("AppendMenuA", BOOL(FALSE), [&]() -> BOOL {
        Item it;
        applyFlags(it, flags, id, text);
        return insertItem(h, UINT(-1), true, std::move(it));
    });
}

extern "C" BOOL WINAPI ModifyMenuA(HMENU h, UINT pos, UINT flags, UINT_PTR id, LPCSTR text) {
    return inkw::barrier::lastError("ModifyMenuA", BOOL(FALSE), [&]() -> BOOL {
        MENU_OR_FAIL(h, FALSE);
        Found f = find(h, pos, (flags & MF_BYPOSITION) != 0);
        if (!f.menu) {
            SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
            return FALSE;
        }
        Item& it = f.menu->items[f.index];
        HMENU oldSub = it.sub;
        applyFlags(it, flags, id, text);
        // Replacing a popup destroys the old one unless it is put back, as documented.
        if (oldSub && oldSub != it.sub) destroyTree(oldSub);
        return TRUE;
    });
}

static BOOL removeItem(HMENU h, UINT pos, UINT flags, bool destroySub) {
    MENU_OR_FAIL(h, FALSE);
    Found f = find(h, pos, (flags & MF_BYPOSITION) != 0);
    if (!f.menu) {
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return FALSE;
    }
    HMENU sub = f.menu->items[f.index].sub;
    f.menu->items.erase(f.menu->items.begin() + long(f.index));
    if (destroySub && sub) destroyTree(sub);
    return TRUE;
}

extern "C" BOOL WINAPI DeleteMenu(HMENU h, UINT pos, UINT flags) {
    return inkw::barrier::lastError("DeleteMenu", BOOL(FALSE),
                                    [&]() -> BOOL { return removeItem(h, pos, flags, true); });
}
extern "C" BOOL WINAPI RemoveMenu(HMENU h, UINT pos, UINT flags) try {
    return removeItem(h, pos, flags, false);
} catch (...) {
    return inkw::barrier::caughtLastError("RemoveMenu", BOOL(FALSE));
}

static void toInfo(const Item& it, LPMENUITEMINFOA mi) {
    UINT mask = mi->fMask;
    if (mask & (MIIM_TYPE | MIIM_FTYPE)) mi->fType = it.type;
    if (mask & MIIM_STATE) mi->fState = it.state;
    if (mask & MIIM_ID) mi->wID = it.id;
    if (mask & MIIM_SUBMENU) mi->hSubMenu = it.sub;
    if (mask & MIIM_CHECKMARKS) {
        mi->hbmpChecked = it.checked;
        mi->hbmpUnchecked = it.unchecked;
    }
    if (mask & MIIM_DATA) mi->dwItemData = it.data;
    if (mask & MIIM_BITMAP) mi->hbmpItem = it.bitmap;
    bool wantsText = (mask & MIIM_STRING) ||
                     ((mask & MIIM_TYPE) && !(it.type & (MFT_BITMAP | MFT_SEPARATOR | MFT_OWNERDRAW)));
    if ((mask & MIIM_TYPE) && (it.type & MFT_BITMAP)) mi->dwTypeData = reinterpret_cast<LPSTR>(it.bitmap);
    if (wantsText) {
        if (mi->dwTypeData && mi->cch > 0) {
            size_t n = std::min<size_t>(it.text.size(), mi->cch - 1);
            std::memcpy(mi->dwTypeData, it.text.data(), n);
            mi->dwTypeData[n] = 0;
            mi->cch = UINT(n);
        } else {
            mi->cch = UINT(it.text.size());
        }
    }
}

extern "C" BOOL WINAPI GetMenuItemInfoA(HMENU h, UINT item, BOOL byPosition, LPMENUITEMINFOA mi) {
    return inkw::barrier::lastError("GetMenuItemInfoA", BOOL(FALSE), [&]() -> BOOL {
        if (!mi || (mi->cbSize != sizeof(MENUITEMINFOA) && mi->cbSize != offsetof(MENUITEMINFOA, hbmpItem))) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        MENU_OR_FAIL(h, FALSE);
        Found f = find(h, item, byPosition != FALSE);
        if (!f.menu) {
            SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
            return FALSE;
        }
        toInfo(f.menu->items[f.index], mi);
        return TRUE;
    });
}

static bool fromInfo(Item& it, LPCMENUITEMINFOA mi) {
    UINT mask = mi->fMask;
    if (mask & MIIM_SUBMENU) {
        if (mi->hSubMenu && !get(mi->hSubMenu)) return false;
        it.sub = mi->hSubMenu;
    }
    if (mask & (MIIM_TYPE | MIIM_FTYPE)) {
        it.type = mi->fType;
        if (mask & MIIM_TYPE) {
            it.text.clear();
            it.bitmap = nullptr;
            if (it.type & MFT_BITMAP)
                it.bitmap = reinterpret_cast<HBITMAP>(mi->dwTypeData);
            else if (!(it.type & (MFT_SEPARATOR | MFT_OWNERDRAW)) && mi->dwTypeData)
                it.text = mi->dwTypeData;
        }
    }
    if (mask & MIIM_STRING) it.text = mi->dwTypeData ? mi->dwTypeData : "";
    if (mask & MIIM_STATE) it.state = mi->fState;
    if (mask & MIIM_ID) it.id = mi->wID;
    if (mask & MIIM_CHECKMARKS) {
        it.checked = mi->hbmpChecked;
        it.unchecked = mi->hbmpUnchecked;
    }
    if (mask & MIIM_DATA) it.data = mi->dwItemData;
    if (mask & MIIM_BITMAP) it.bitmap = mi->hbmpItem;
    return true;
}

extern "C" BOOL WINAPI InsertMenuItemA(HMENU h, UINT item, BOOL byPosition, LPCMENUITEMINFOA mi) {
    return inkw::barrier::lastError("InsertMenuItemA", BOOL(FALSE), [&]() -> BOOL {
        if (!mi || (mi->cbSize != sizeof(MENUITEMINFOA) && mi->cbSize != offsetof(MENUITEMINFOA, hbmpItem))) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        Item it;
        {
            std::lock_guard<std::mutex> g(menuLock());
            if (!fromInfo(it, mi)) {
                SetLastError(ERROR_INVALID_MENU_HANDLE);
                return FALSE;
            }
        }
        return insertItem(h, item, byPosition != FALSE, std::move(it));
    });
}

extern "C" BOOL WINAPI SetMenuItemInfoA(HMENU h, UINT item, BOOL byPosition, LPCMENUITEMINFOA mi) {
    return inkw::barrier::lastError("SetMenuItemInfoA", BOOL(FALSE), [&]() -> BOOL {
        if (!mi || (mi->cbSize != sizeof(MENUITEMINFOA) && mi->cbSize != offsetof(MENUITEMINFOA, hbmpItem))) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        MENU_OR_FAIL(h, FALSE);
        Found f = find(h, item, byPosition != FALSE);
        if (!f.menu) {
            SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
            return FALSE;
        }
        Item copy = f.menu->items[f.index];
        if (!fromInfo(copy, mi)) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return FALSE;
        }
        f.menu->items[f.index] = std::move(copy);
        return TRUE;
    });
}

extern "C" int WINAPI GetMenuStringA(HMENU h, UINT item, LPSTR buf, int max, UINT flags) {
    return inkw::barrier::lastError("GetMenuStringA", int(0), [&]() -> int {
        MENU_OR_FAIL(h, 0);
        Found f = find(h, item, (flags & MF_BYPOSITION) != 0);
        if (!f.menu) {
            SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
            return 0;
        }
        const std::string& t = f.menu->items[f.index].text;
        if (!buf || max <= 0) return int(t.size());
        size_t n = std::min<size_t>(t.size(), size_t(max - 1));
        std::memcpy(buf, t.data(), n);
        buf[n] = 0;
        return int(n);
    });
}

extern "C" UINT WINAPI GetMenuState(HMENU h, UINT item, UINT flags) try {
    std::lock_guard<std::mutex> g(menuLock());
    Found f = find(h, item, (flags & MF_BYPOSITION) != 0);
    if (!f.menu) return UINT(-1);
    const Item& it = f.menu->items[f.index];
    UINT s = legacyState(it);
    if (it.sub) {
        // A popup answers its item count in the high byte, as documented.
        Menu* sub = get(it.sub);
        s = (s & 0xFF) | (UINT(sub ? sub->items.size() : 0) << 8);
    }
    return s;
} catch (...) {
    return inkw::barrier::caughtLastError("GetMenuState", UINT(-1));
}

extern "C" BOOL WINAPI EnableMenuItem(HMENU h, UINT item, UINT enable) try {
    std::lock_guard<std::mutex> g(menuLock());
    Found f = find(h, item, (enable & MF_BYPOSITION) != 0);
    if (!f.menu) return -1;
    Item& it = f.menu->items[f.index];
    UINT old = it.state & (MF_GRAYED | MF_DISABLED);
    it.state = (it.state & ~UINT(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return BOOL(old);
} catch (...) {
    return inkw::barrier::caughtLastError("EnableMenuItem", BOOL(FALSE));
}

extern "C" DWORD WINAPI CheckMenuItem(HMENU h, UINT item, UINT check) try {
    std::lock_guard<std::mutex> g(menuLock());
    Found f = find(h, item, (check & MF_BYPOSITION) != 0);
    if (!f.menu) return DWORD(-1);
    Item& it = f.menu->items[f.index];
    DWORD old = it.state & MF_CHECKED;
    if (check & MF_CHECKED)
        it.state |= MF_CHECKED;
    else
        it.state &= ~UINT(MF_CHECKED);
    return old;
} catch (...) {
    return inkw::barrier::caughtLastError("CheckMenuItem", DWORD(-1));
}

extern "C" BOOL WINAPI CheckMenuRadioItem(HMENU h, UINT first, UINT last, UINT check, UINT flags) try {
    std::lock_guard<std::mutex> g(menuLock());
    Menu* m = nullptr;
    size_t lo = 0, hi = 0, sel = 0;
    if (flags & MF_BYPOSITION) {
        m = get(h);
        if (!m || first > last || last >= m->items.size() || check < first || check > last) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        lo = first;
        hi = last;
        sel = check;
    } else {
        // By command: the three commands must be items of the same menu.
        Found a = findByCommand(h, first), b = findByCommand(h, last), c = findByCommand(h, check);
        if (!a.menu || a.menu != b.menu || a.menu != c.menu) {
            SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
            return FALSE;
        }
        m = a.menu;
        lo = std::min(a.index, b.index);
        hi = std::max(a.index, b.index);
        sel = c.index;
        if (sel < lo || sel > hi) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
    }
    for (size_t i = lo; i <= hi; ++i) {
        Item& it = m->items[i];
        if (it.sub) continue;
        if (i == sel) {
            it.state |= MFS_CHECKED;
            it.type |= MFT_RADIOCHECK;
        } else {
            it.state &= ~UINT(MFS_CHECKED);
        }
    }
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("CheckMenuRadioItem", BOOL(FALSE));
}

extern "C" BOOL WINAPI SetMenuDefaultItem(HMENU h, UINT item, UINT byPos) try {
    MENU_OR_FAIL(h, FALSE);
    for (auto& it : m->items) it.state &= ~UINT(MFS_DEFAULT);
    if (item == UINT(-1)) return TRUE;
    size_t index = 0;
    if (byPos) {
        if (item >= m->items.size()) {
            SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
            return FALSE;
        }
        index = item;
    } else {
        // By command this looks in the menu itself only: the default is a property of one menu.
        auto itr = std::find_if(m->items.begin(), m->items.end(),
                                [&](const Item& x) { return !x.sub && x.id == item; });
        if (itr == m->items.end()) {
            SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
            return FALSE;
        }
        index = size_t(itr - m->items.begin());
    }
    m->items[index].state |= MFS_DEFAULT;
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("SetMenuDefaultItem", BOOL(FALSE));
}

static UINT defaultItem(HMENU h, UINT byPos, UINT gmdi, int depth) {
    Menu* m = get(h);
    if (!m || depth > 32) return UINT(-1);
    for (size_t i = 0; i < m->items.size(); ++i) {
        const Item& it = m->items[i];
        if (!(it.state & MFS_DEFAULT)) continue;
        if ((it.state & (MF_GRAYED | MF_DISABLED)) && !(gmdi & GMDI_USEDISABLED)) return UINT(-1);
        if (it.sub && (gmdi & GMDI_GOINTOPOPUPS)) {
            UINT inner = defaultItem(it.sub, byPos, gmdi, depth + 1);
            if (inner != UINT(-1)) return inner;
        }
        return byPos ? UINT(i) : (it.sub ? UINT(-1) : it.id);
    }
    return UINT(-1);
}

extern "C" UINT WINAPI GetMenuDefaultItem(HMENU h, UINT byPos, UINT flags) try {
    MENU_OR_FAIL(h, UINT(-1));
    (void)m;
    return defaultItem(h, byPos, flags, 0);
} catch (...) {
    return inkw::barrier::caughtLastError("GetMenuDefaultItem", UINT(-1));
}

extern "C" BOOL WINAPI HiliteMenuItem(HWND, HMENU h, UINT item, UINT hilite) try {
    std::lock_guard<std::mutex> g(menuLock());
    Found f = find(h, item, (hilite & MF_BYPOSITION) != 0);
    if (!f.menu) return FALSE;
    Item& it = f.menu->items[f.index];
    if (hilite & MF_HILITE)
        it.state |= MFS_HILITE;
    else
        it.state &= ~UINT(MFS_HILITE);
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("HiliteMenuItem", BOOL(FALSE));
}

extern "C" DWORD WINAPI GetMenuCheckMarkDimensions(void) try {
    return DWORD(MAKELONG(GetSystemMetrics(SM_CXMENUCHECK) ? GetSystemMetrics(SM_CXMENUCHECK) : 13,
                          GetSystemMetrics(SM_CYMENUCHECK) ? GetSystemMetrics(SM_CYMENUCHECK) : 13));
} catch (...) {
    return inkw::barrier::caughtLastError("GetMenuCheckMarkDimensions", DWORD(0));
}

// ---- Menu bars and the system menu ----

extern "C" BOOL WINAPI SetMenu(HWND hwnd, HMENU menu) {
    return inkw::barrier::lastError("SetMenu", BOOL(FALSE), [&]() -> BOOL {
        WindowPtr w = lookup(hwnd);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        if (w->style & WS_CHILD) {
            SetLastError(ERROR_CHILD_WINDOW_MENU);
            return FALSE;
        }
        if (menu && !isMenuHandle(menu)) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return FALSE;
        }
        {
            Lock guard(wmLock());
            w->id = reinterpret_cast<UINT_PTR>(menu);
        }
        {
            std::lock_guard<std::mutex> g(menuLock());
            if (Menu* m = get(menu)) m->window = hwnd;
        }
        RECT r;
        GetWindowRect(hwnd, &r);
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        return TRUE;
    });
}

extern "C" HMENU WINAPI GetMenu(HWND hwnd) try {
    Lock guard(wmLock());
    Window* w = lookupLocked(hwnd);
    if (!w || (w->style & WS_CHILD)) return nullptr;
    return reinterpret_cast<HMENU>(w->id);
} catch (...) {
    return inkw::barrier::caughtLastError("GetMenu", HMENU(nullptr));
}

extern "C" BOOL WINAPI DrawMenuBar(HWND hwnd) {
    return inkw::barrier::lastError("DrawMenuBar", BOOL(FALSE), [&]() -> BOOL {
        if (!IsWindow(hwnd)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        // The bar is part of the frame: a display draws the frame again.
        RECT r;
        GetWindowRect(hwnd, &r);
        hooks::displayDamaged(hwnd, RECT{0, 0, r.right - r.left, r.bottom - r.top});
        return TRUE;
    });
}

extern "C" HMENU WINAPI GetSystemMenu(HWND hwnd, BOOL revert) {
    return inkw::barrier::lastError("GetSystemMenu", HMENU(nullptr), [&]() -> HMENU {
        WindowPtr w = lookup(hwnd);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        if (!(w->style & WS_SYSMENU)) return nullptr;
        HMENU existing;
        {
            Lock guard(wmLock());
            existing = w->sysMenu;
        }
        if (revert) {
            if (existing) {
                DestroyMenu(existing);
                Lock guard(wmLock());
                w->sysMenu = nullptr;
            }
            return nullptr;
        }
        if (existing) return existing;
        HMENU m = CreatePopupMenu();
        DWORD style = w->style;
        auto add = [&](UINT id, const char* text, bool enabled) {
            AppendMenuA(m, MF_STRING | (enabled ? 0 : MF_GRAYED), id, text);
        };
        bool sizable = (style & WS_THICKFRAME) != 0;
        add(SC_RESTORE, "\x8c\xb3\x82\xcc\x83\x54\x83\x43\x83\x59\x82\xc9\x96\xdf\x82\xb7(&R)",
            false);                                                             // 元のサイズに戻す
        add(SC_MOVE, "\x88\xda\x93\xae(&M)", true);                             // 移動
        add(SC_SIZE, "\x83\x54\x83\x43\x83\x59\x95\xcf\x8d\x58(&S)", sizable);  // サイズ変更
        add(SC_MINIMIZE, "\x8d\xc5\x8f\xac\x89\xbb(&N)", (style & WS_MINIMIZEBOX) != 0);  // 最小化
        add(SC_MAXIMIZE, "\x8d\xc5\x91\xe5\x89\xbb(&X)", (style & WS_MAXIMIZEBOX) != 0);  // 最大化
        AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
        add(SC_CLOSE, "\x95\xc2\x82\xb6\x82\xe9(&C)\tAlt+F4", true);  // 閉じる
        Lock guard(wmLock());
        w->sysMenu = m;
        return m;
    });
}

// ---- Resources ----

namespace {

HMENU buildFrom(const std::vector<inkw::res::MenuItem>& items, bool popup, bool extended) {
    HMENU h = popup ? CreatePopupMenu() : CreateMenu();
    for (const auto& ri : items) {
        MENUITEMINFOA mi{};
        mi.cbSize = sizeof mi;
        mi.fMask = MIIM_TYPE | MIIM_STATE | MIIM_ID;
        mi.fType = ri.type;
        mi.fState = ri.state;
        mi.wID = ri.id;
        std::string text = ri.textA;
        mi.dwTypeData = text.data();
        if (ri.type & MFT_SEPARATOR) mi.dwTypeData = nullptr;
        if (ri.popup) {
            mi.fMask |= MIIM_SUBMENU;
            mi.hSubMenu = buildFrom(ri.children, true, extended);
            if (!extended) mi.wID = UINT(reinterpret_cast<uintptr_t>(mi.hSubMenu));
        }
        InsertMenuItemA(h, UINT(-1), TRUE, &mi);
    }
    return h;
}

}  // namespace

extern "C" HMENU WINAPI LoadMenuA(HINSTANCE instance, LPCSTR name) {
    return inkw::barrier::lastError("LoadMenuA", HMENU(nullptr), [&]() -> HMENU {
        auto id = inkw::res::idFromA(name);
        if (!id) {
            SetLastError(id.error());
            return nullptr;
        }
        auto data = inkw::res::load(instance, inkw::res::Id::of(WORD(inkw::res::kMenu)), *id);
        if (!data) {
            SetLastError(data.error());
            return nullptr;
        }
        auto tpl = inkw::res::parseMenu(*data);
        if (!tpl) {
            SetLastError(tpl.error());
            return nullptr;
        }
        return buildFrom(tpl->items, false, tpl->extended);
    });
}

// ---- Tracking ----

namespace inkw::user {

namespace {

struct Tracking {
    std::vector<HMENU> opened;  // popups shown, in the order they opened
    HWND owner = nullptr;
    HMENU root = nullptr;
    bool popupMode = false;  // TrackPopupMenu rather than a menu bar
    bool notify = true;
    bool done = false;
    UINT chosen = 0;
    bool system = false;
};

thread_local Tracking* t_tracking = nullptr;

struct ItemView {
    UINT flags = 0;
    UINT id = 0;
    HMENU sub = nullptr;
    bool exists = false;
};

ItemView view(HMENU h, int pos) {
    std::lock_guard<std::mutex> g(menuLock());
    Menu* m = get(h);
    if (!m || pos < 0 || size_t(pos) >= m->items.size()) return {};
    const Item& it = m->items[size_t(pos)];
    return ItemView{legacyState(it) & ~UINT(MF_HILITE | MF_DEFAULT), it.id, it.sub, true};
}

void select(Tracking& t, HMENU menu, int pos) {
    if (!t.notify) return;
    ItemView v = view(menu, pos);
    UINT flags = v.flags | MF_HILITE | MF_MOUSESELECT | (t.system ? MF_SYSMENU : 0);
    WPARAM item = v.sub ? WPARAM(pos) : WPARAM(v.id);
    SendMessageA(t.owner, WM_MENUSELECT, MAKEWPARAM(item, flags), reinterpret_cast<LPARAM>(menu));
}

void openPopup(Tracking& t, HMENU sub, int pos) {
    t.opened.push_back(sub);
    if (t.notify)
        SendMessageA(t.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub),
                     MAKELPARAM(pos, t.system ? 1 : 0));
}

}  // namespace

bool trackingActive() { return t_tracking && !t_tracking->done; }
HMENU trackingRoot() { return t_tracking ? t_tracking->root : nullptr; }

bool trackingChoose(const std::vector<int>& path) {
    Tracking* t = t_tracking;
    if (!t || t->done || path.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    HMENU cur = t->root;
    for (size_t i = 0; i < path.size(); ++i) {
        ItemView v = view(cur, path[i]);
        if (!v.exists) {
            SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
            trackingCancel();
            return false;
        }
        select(*t, cur, path[i]);
        bool last = i + 1 == path.size();
        if (v.sub) {
            if (last) {
                SetLastError(ERROR_INVALID_PARAMETER);
                trackingCancel();
                return false;
            }
            openPopup(*t, v.sub, path[i]);
            cur = v.sub;
            continue;
        }
        if (!last || (v.flags & (MF_GRAYED | MF_DISABLED)) || (v.flags & MF_SEPARATOR)) {
            // A user cannot choose a disabled item or a separator; the menu closes without a command.
            SetLastError(ERROR_INVALID_PARAMETER);
            trackingCancel();
            return false;
        }
        t->chosen = v.id;
        t->done = true;
    }
    return true;
}

void trackingCancel() {
    if (t_tracking) {
        t_tracking->done = true;
        t_tracking->chosen = 0;
    }
}

bool trackingPoint(HMENU menu, int pos) {
    if (!t_tracking || t_tracking->done) return false;
    select(*t_tracking, menu, pos);
    return true;
}

bool trackingOpen(HMENU sub, int pos) {
    if (!t_tracking || t_tracking->done) return false;
    openPopup(*t_tracking, sub, pos);
    return true;
}

bool trackingPick(HMENU menu, int pos) {
    Tracking* t = t_tracking;
    if (!t || t->done) return false;
    ItemView v = view(menu, pos);
    if (!v.exists || v.sub || (v.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR))) return false;
    t->chosen = v.id;
    t->done = true;
    return true;
}

bool trackingFinished() { return !t_tracking || t_tracking->done; }

// The shared end of a tracking: the closing WM_MENUSELECT and the loop's end.
static void finish(Tracking& t) {
    // Windows 98 also tells the program of each popup that closes (later systems do too; 95 and
    // NT 4.0 do not know the message).
    if (inkw::machine::windowsVersion() == inkw::machine::WindowsVersion::Windows98)
        for (auto it = t.opened.rbegin(); it != t.opened.rend(); ++it)
            SendMessageA(t.owner, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(*it), 0);
    if (t.notify) SendMessageA(t.owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    SendMessageA(t.owner, WM_EXITMENULOOP, t.popupMode ? TRUE : FALSE, 0);
}

bool menuBarChoose(HWND hwnd, const std::vector<int>& path, bool systemMenu) {
    HMENU bar = systemMenu ? GetSystemMenu(hwnd, FALSE) : GetMenu(hwnd);
    if (!bar) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return false;
    }
    Tracking t;
    t.owner = hwnd;
    t.root = bar;
    t.system = systemMenu;
    Tracking* outer = t_tracking;
    t_tracking = &t;
    SendMessageA(hwnd, WM_ENTERMENULOOP, FALSE, 0);
    SendMessageA(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
    bool ok;
    if (systemMenu) {
        // The system menu opens as the popup of the window's icon.
        openPopup(t, bar, 0);
        ok = trackingChoose(path);
    } else {
        ok = trackingChoose(path);
    }
    finish(t);
    t_tracking = outer;
    if (ok && t.chosen)
        PostMessageA(hwnd, systemMenu ? WM_SYSCOMMAND : WM_COMMAND,
                     systemMenu ? t.chosen : MAKEWPARAM(t.chosen, 0), 0);
    return ok;
}

bool menuBarTrack(HWND hwnd, int item, bool systemMenu, OpenedBy by) {
    HMENU bar = systemMenu ? GetSystemMenu(hwnd, FALSE) : GetMenu(hwnd);
    if (!bar || t_tracking) return false;
    Tracking t;
    t.owner = hwnd;
    t.root = bar;
    t.system = systemMenu;
    t_tracking = &t;
    SendMessageA(hwnd, WM_ENTERMENULOOP, FALSE, 0);
    SendMessageA(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
    hooks::enterModal(hooks::ModalKind::PopupMenu, hwnd);
    trackVisually(hwnd, bar, systemMenu ? TrackMode::SystemMenu : TrackMode::MenuBar, POINT{0, 0}, item, by);
    hooks::leaveModal(hooks::ModalKind::PopupMenu, hwnd);
    finish(t);
    t_tracking = nullptr;
    if (t.chosen)
        PostMessageA(hwnd, systemMenu ? WM_SYSCOMMAND : WM_COMMAND,
                     systemMenu ? t.chosen : MAKEWPARAM(t.chosen, 0), 0);
    return true;
}

bool findMenuPath(HMENU menu, UINT id, const std::string* text, std::vector<int>* path) {
    std::vector<std::pair<HMENU, int>> stack;
    std::function<bool(HMENU, int)> walk = [&](HMENU h, int depth) -> bool {
        if (depth > 32) return false;
        std::vector<Item> items;
        {
            std::lock_guard<std::mutex> g(menuLock());
            Menu* m = get(h);
            if (!m) return false;
            items = m->items;
        }
        for (size_t i = 0; i < items.size(); ++i) {
            const Item& it = items[i];
            path->push_back(int(i));
            bool match = text ? (it.text == *text) : (!it.sub && it.id == id && !(it.type & MFT_SEPARATOR));
            if (match) return true;
            if (it.sub && walk(it.sub, depth + 1)) return true;
            path->pop_back();
        }
        return false;
    };
    path->clear();
    return walk(menu, 0);
}

std::string menuToJson(HMENU h) {
    std::vector<Item> items;
    {
        std::lock_guard<std::mutex> g(menuLock());
        Menu* m = get(h);
        if (!m) return "null";
        items = m->items;
    }
    json::Writer out;
    out.beginArray();
    for (const Item& it : items) {
        out.beginObject();
        if (it.type & MFT_SEPARATOR) {
            out.key("separator").boolean(true).endObject();
            continue;
        }
        out.key("text").stringCp932(it.text);
        if (!it.sub) out.key("id").number(it.id);
        if (it.state & MFS_GRAYED) out.key("disabled").boolean(true);
        if (it.state & MFS_CHECKED) out.key("checked").boolean(true);
        if (it.state & MFS_DEFAULT) out.key("default").boolean(true);
        if (it.sub) out.key("items").raw(menuToJson(it.sub));
        out.endObject();
    }
    out.endArray();
    return out.text();
}

}  // namespace inkw::user

extern "C" BOOL WINAPI TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND hwnd, LPTPMPARAMS) {
    return inkw::barrier::lastError("TrackPopupMenuEx", BOOL(FALSE), [&]() -> BOOL {
        if (!isMenuHandle(menu)) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return FALSE;
        }
        if (!IsWindow(hwnd)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        if (t_tracking) {
            SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
            return FALSE;
        }
        Tracking t;
        t.owner = hwnd;
        t.root = menu;
        t.popupMode = true;
        t.notify = !(flags & TPM_NONOTIFY);
        t_tracking = &t;
        SendMessageA(hwnd, WM_ENTERMENULOOP, TRUE, 0);
        if (t.notify) SendMessageA(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
        openPopup(t, menu, 0);
        hooks::enterModal(hooks::ModalKind::PopupMenu, hwnd);
        // On a display the person chooses (automation handlers may still answer when it is idle).
        if (hooks::displayShown())
            trackVisually(hwnd, menu, TrackMode::Popup, POINT{x, y}, -1, OpenedBy::Mouse);
        // The popup's modal loop: messages keep flowing while it is open; when the queue is idle, an
        // automation handler may point and choose. With no one to answer, a headless popup closes,
        // as it would when the user clicks elsewhere.
        while (!t.done) {
            if (hooks::pumpPending(nullptr, nullptr)) continue;
            if (!hooks::modalIdle(hooks::ModalKind::PopupMenu, hwnd)) {
                INKW_TRACE("user", "TrackPopupMenu: no one answers the popup; it closes");
                trackingCancel();
            }
        }
        hooks::leaveModal(hooks::ModalKind::PopupMenu, hwnd);
        finish(t);
        t_tracking = nullptr;
        if (flags & TPM_RETURNCMD) return BOOL(t.chosen);
        if (t.chosen) PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(t.chosen, 0), 0);
        return TRUE;
    });
}

extern "C" BOOL WINAPI TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND hwnd, const RECT*) {
    return inkw::barrier::lastError("TrackPopupMenu", BOOL(FALSE), [&]() -> BOOL {
        return TrackPopupMenuEx(menu, flags, x, y, hwnd, nullptr);
    });
}

extern "C" BOOL WINAPI EndMenu(void) try {
    if (!t_tracking) return FALSE;
    trackingCancel();
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("EndMenu", BOOL(FALSE));
}
