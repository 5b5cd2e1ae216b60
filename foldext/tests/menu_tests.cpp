// The menu composition exports, comparing whole menus item by item.
#include <gtest/gtest.h>
#include <windows.h>

#include "foldextapi.h"
#include "test_browser.h"

#include <string>
#include <vector>

namespace {

struct Item {
    std::string text;  // "-" for a separator
    UINT id;
    std::vector<Item> popup;
    UINT state = 0;      // MFS_ values
    ULONG_PTR data = 0;  // the item's application data
    bool operator==(const Item& o) const {
        return text == o.text && id == o.id && popup == o.popup && state == o.state && data == o.data;
    }
};

std::ostream& operator<<(std::ostream& os, const Item& i) {
    os << "{" << i.text << " " << i.id << " state " << i.state << " data " << i.data;
    for (const Item& c : i.popup) os << " " << c;
    return os << "}";
}

std::vector<Item> read(HMENU menu) {
    std::vector<Item> items;
    int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        char text[260] = {};
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_TYPE | MIIM_ID | MIIM_SUBMENU | MIIM_STATE | MIIM_DATA;
        info.dwTypeData = text;
        info.cch = sizeof text;
        EXPECT_TRUE(GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info));
        Item item{(info.fType & MFT_SEPARATOR) ? "-" : text,
                  (info.fType & MFT_SEPARATOR) ? 0 : info.wID,
                  {},
                  info.fState,
                  info.dwItemData};
        if (info.hSubMenu) item.popup = read(info.hSubMenu);
        items.push_back(item);
    }
    return items;
}

// Builds a menu from items; a popup item's children become a new popup.
HMENU build(const std::vector<Item>& items, bool popup = true) {
    HMENU menu = popup ? CreatePopupMenu() : CreateMenu();
    for (const Item& i : items) {
        if (i.text == "-") {
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            MENUITEMINFOA info = {};
            info.cbSize = sizeof info;
            info.fMask = MIIM_TYPE | MIIM_ID | MIIM_STATE | MIIM_DATA | (i.popup.empty() ? 0 : MIIM_SUBMENU);
            info.fType = MFT_STRING;
            info.fState = i.state;
            info.dwItemData = i.data;
            info.dwTypeData = const_cast<char*>(i.text.c_str());
            info.wID = i.id;
            if (!i.popup.empty()) info.hSubMenu = build(i.popup);
            InsertMenuItemA(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE, &info);
        }
    }
    return menu;
}

struct MergeCase {
    const char* what;
    std::vector<Item> destination;
    std::vector<Item> source;
    UINT insert, offset, limit;
    BOOL separator, submenuIds;
    std::vector<Item> expected;
    UINT result;
};

TEST(MergeMenus, TableOfMerges) {
    const Item sep{"-", 0, {}};
    const MergeCase cases[] = {
        {"into an empty menu: no separator at either end",
         {},
         {{"A", 1, {}}, sep, {"B", 2, {}}},
         0,
         100,
         0x7FFF,
         TRUE,
         FALSE,
         {{"A", 101, {}}, sep, {"B", 102, {}}},
         103},
        {"a source starting with a separator after a separator leaves one",
         {{"X", 1, {}}, sep, {"Y", 2, {}}},
         {sep, {"C", 5, {}}},
         2,
         100,
         0x7FFF,
         TRUE,
         FALSE,
         {{"X", 1, {}}, sep, {"C", 105, {}}, sep, {"Y", 2, {}}},
         106},
        {"an ID above the limit is left out and not counted",
         {},
         {{"A", 1, {}}, {"B", 50, {}}},
         0,
         100,
         120,
         FALSE,
         FALSE,
         {{"A", 101, {}}},
         102},
        {"appending after the end adds a separator at the joint",
         {{"X", 1, {}}},
         {{"A", 1, {}}},
         99,
         10,
         0x7FFF,
         TRUE,
         FALSE,
         {{"X", 1, {}}, sep, {"A", 11, {}}},
         12},
        {"without a separator the block joins directly",
         {{"X", 1, {}}, {"Y", 2, {}}},
         {{"A", 1, {}}},
         1,
         10,
         0x7FFF,
         FALSE,
         FALSE,
         {{"X", 1, {}}, {"A", 11, {}}, {"Y", 2, {}}},
         12},
        {"a separator between inserted items and a following separator",
         {{"X", 1, {}}, sep, {"Y", 2, {}}},
         {{"A", 1, {}}, sep},
         1,
         10,
         0x7FFF,
         FALSE,
         FALSE,
         {{"X", 1, {}}, {"A", 11, {}}, sep, {"Y", 2, {}}},
         12},
        {"popups with IDs are shifted and raise the result",
         {},
         {{"P", 7, {{"In", 3, {}}}}},
         0,
         100,
         0x7FFF,
         FALSE,
         TRUE,
         {{"P", 107, {{"In", 103, {}}}}},
         108},
        {"popups without IDs keep no command",
         {},
         {{"P", 7, {{"In", 3, {}}}}},
         0,
         100,
         0x7FFF,
         FALSE,
         FALSE,
         {{"P", 0, {{"In", 103, {}}}}},
         104},
        {"states and data travel with the items, into popups too",
         {},
         {{"A", 1, {}, MFS_GRAYED | MFS_CHECKED, 0x1234},
          {"P", 7, {{"In", 3, {}, MFS_DEFAULT, 77}}, MFS_GRAYED, 9}},
         0,
         100,
         0x7FFF,
         FALSE,
         TRUE,
         {{"A", 101, {}, MFS_GRAYED | MFS_CHECKED, 0x1234},
          {"P", 107, {{"In", 103, {}, MFS_DEFAULT, 77}}, MFS_GRAYED, 9}},
         108},
        {"nothing placed: the offset comes back",
         {{"X", 1, {}}},
         {{"A", 500, {}}},
         0,
         100,
         200,
         FALSE,
         FALSE,
         {{"X", 1, {}}},
         100},
    };
    for (const MergeCase& c : cases) {
        HMENU dst = build(c.destination);
        HMENU src = build(c.source);
        UINT result = MergeMenus(dst, src, c.insert, c.offset, c.limit, c.separator, c.submenuIds);
        DestroyMenu(src);  // the copy must not depend on the source
        EXPECT_EQ(read(dst), c.expected) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
        DestroyMenu(dst);
    }
    EXPECT_EQ(MergeMenus(nullptr, nullptr, 0, 42, 100, TRUE, TRUE), 42u);
}

TEST(MenuLookup, FindsPopupsAndTheLastPosition) {
    HMENU menu = build({{"A", 5, {}}, {"P", 9, {{"In", 1, {}}}}, {"B", 5, {}}, {"C", 6, {}}});
    EXPECT_EQ(FindPosition(menu, 5), 2) << "the last of several items with one command";
    EXPECT_EQ(FindPosition(menu, 77), -1);
    HMENU popup = FindMenu(menu, 9);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(read(popup), (std::vector<Item>{{"In", 1, {}}}));
    EXPECT_EQ(FindMenu(menu, 6), nullptr) << "an item without a popup";
    EXPECT_EQ(FindMenu(menu, 77), nullptr);
    DestroyMenu(menu);
}

UINT stateOf(HMENU menu, UINT command) { return GetMenuState(menu, command, MF_BYCOMMAND); }

TEST(UpdateViewMenu, ChecksTheModeAndGraysArrangement) {
    HMENU menu = build({{"Large", 211, {}},
                        {"Small", 212, {}},
                        {"List", 213, {}},
                        {"Details", 214, {}},
                        {"Arrange", 215, {}},
                        {"Auto", 216, {}}});
    FOLDERSETTINGS list{FVM_LIST, 0};
    ASSERT_EQ(UpdateViewMenu(menu, &list), S_OK);
    EXPECT_TRUE(stateOf(menu, 213) & MF_CHECKED);
    EXPECT_FALSE(stateOf(menu, 211) & MF_CHECKED);
    EXPECT_TRUE(stateOf(menu, 215) & MF_GRAYED);
    EXPECT_TRUE(stateOf(menu, 216) & MF_GRAYED);

    FOLDERSETTINGS icons{FVM_ICON, FWF_AUTOARRANGE};
    ASSERT_EQ(UpdateViewMenu(menu, &icons), S_OK);
    EXPECT_TRUE(stateOf(menu, 211) & MF_CHECKED);
    EXPECT_FALSE(stateOf(menu, 213) & MF_CHECKED);
    EXPECT_TRUE(stateOf(menu, 216) & MF_CHECKED);
    EXPECT_FALSE(stateOf(menu, 215) & (MF_GRAYED | MF_DISABLED));
    EXPECT_FALSE(stateOf(menu, 216) & (MF_GRAYED | MF_DISABLED));

    FOLDERSETTINGS other{7, 0};
    ASSERT_EQ(UpdateViewMenu(menu, &other), S_OK);
    EXPECT_TRUE(stateOf(menu, 214) & MF_CHECKED) << "any other mode shows details";
    EXPECT_EQ(UpdateViewMenu(nullptr, &other), E_INVALIDARG);
    EXPECT_EQ(UpdateViewMenu(menu, nullptr), E_INVALIDARG);
    DestroyMenu(menu);
}

TEST(CompositeMenu, TheBrowserFillsItAndSetsIt) {
    TestBrowser browser;
    HMENU menu = CreateCompositeMenu(&browser);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(browser.insertMenusCalls, 1);
    EXPECT_TRUE(browser.widthsWereZero);
    EXPECT_EQ(GetMenuItemCount(menu), 1);
    EXPECT_EQ(CreateCompositeMenu(nullptr), nullptr);

    EXPECT_EQ(SetCompositeMenu(menu, &browser, nullptr), E_INVALIDARG);
    EXPECT_EQ(browser.setMenuCalls, 0) << "refused before the browser is called";
    HWND window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    if (!window) window = reinterpret_cast<HWND>(1);  // any non-null window is passed through
    EXPECT_EQ(SetCompositeMenu(menu, &browser, window), S_OK);
    EXPECT_EQ(browser.setMenuCalls, 1);
    DestroyMenu(menu);
}

}  // namespace
