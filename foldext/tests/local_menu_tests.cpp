// The merged printer context menu of the local printer folder with two test extension elements:
// the background, a selection, the File and Tools menus, where each command goes when invoked,
// and the help texts.
#include "extension_fixture.h"

#include <inkw_test/text.h>

namespace {

using folder_test::MenuItem;
using folder_test::readMenu;
using inkw_test::cp932;

// The identifier range given to QueryContextMenu. invoke() and help() mostly take offsets from
// kFirst: the menu item 4263 is command 167.
constexpr UINT kFirst = 4096, kLast = 8192;

// Fixture for the folder's context menu. query() creates a menu object and keeps it in menu_, and
// invoke() and help() then act on that same object, so a query has to come first. The extension
// elements are not registered here; each test does that itself.
class LocalMenu : public folder_test::ExtensionMachine {
protected:
    void SetUp() override {
        ExtensionMachine::SetUp();
        ASSERT_EQ(addPrinter("QM450 2F", "ZOK Quillmark 450 ZPDL2", "LPT1:"), ERROR_SUCCESS);
        ASSERT_EQ(addPrinter("Sales", "Acme LaserWriter 9", "LPT2:"), ERROR_SUCCESS);
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "LocalMenuTestOwner";
        // The result is not checked: when several of these tests run in one process, the class may
        // already be there from an earlier one.
        RegisterClassA(&wc);
        owner_ = CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                 nullptr, nullptr);
    }
    void TearDown() override {
        // The menu was created with owner_ as its window, so it is released before that window is
        // destroyed.
        if (menu_) menu_->Release();
        DestroyWindow(owner_);
        ExtensionMachine::TearDown();
    }
    // The folder's menu for the named printers (none: the background), filled with `flags`.
    std::vector<MenuItem> query(std::vector<std::string> printers, UINT flags, HMENU into = nullptr) {
        IShellFolder* local = folder(foldext::CLSID_FLDLocalFolder);
        std::vector<LPCITEMIDLIST> items;
        for (const std::string& p : printers) items.push_back(itemNamed(local, p));
        // Drops the menu of an earlier query, so that invoke() and help() refer to the latest one.
        if (menu_) menu_->Release();
        menu_ = nullptr;
        EXPECT_EQ(local->GetUIObjectOf(owner_, static_cast<UINT>(items.size()), items.data(),
                                       IID_IContextMenu, nullptr, reinterpret_cast<void**>(&menu_)),
                  S_OK);
        if (!menu_) return {};
        // A menu passed in `into` is destroyed below just like one created here, so the caller
        // must not use it afterwards.
        HMENU menu = into ? into : CreatePopupMenu();
        // The expected result is plain S_OK, without a count of the identifiers used in its low
        // word.
        EXPECT_EQ(menu_->QueryContextMenu(menu, 0, kFirst, kLast, flags), S_OK);
        std::vector<MenuItem> out = readMenu(menu);
        DestroyMenu(menu);
        return out;
    }
    // Takes the offset, not the menu identifier. SW_SHOWNORMAL is the "show 1" in the elements'
    // logs.
    HRESULT invoke(UINT verb) {
        CMINVOKECOMMANDINFO info{};
        info.cbSize = sizeof info;
        info.hwnd = owner_;
        info.lpVerb = MAKEINTRESOURCEA(verb);
        info.nShow = SW_SHOWNORMAL;
        return menu_->InvokeCommand(&info);
    }
    // The WM_COMMAND identifiers posted to the owner window so far.
    std::vector<WPARAM> posted() {
        std::vector<WPARAM> out;
        MSG msg;
        // Removes what it reads, so a second call returns only what was posted since. The window
        // procedure never sees these messages.
        while (PeekMessageA(&msg, owner_, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
            EXPECT_EQ(msg.lParam, 0);
            out.push_back(msg.wParam);
        }
        return out;
    }
    // Three outcomes can be told apart: the text itself, "<untouched>" when the call succeeds
    // without writing anything, and "<hr N>" for any result other than S_OK.
    std::string help(UINT_PTR id, UINT type = GCS_HELPTEXTA) {
        char text[260] = "<untouched>";
        HRESULT hr = menu_->GetCommandString(id, type, nullptr, text, sizeof text);
        return hr == S_OK ? text : "<hr " + std::to_string(static_cast<unsigned long>(hr)) + ">";
    }

    HWND owner_ = nullptr;
    // The menu of the latest query, owned here; null if GetUIObjectOf gave none.
    IContextMenu* menu_ = nullptr;
};

TEST_F(LocalMenu, BackgroundHoldsTheSystemItemsAndTheNewPopupWithTheElementsCreationItem) {
    registerExtensions();
    // The system's background menu takes offsets 0 to 5; the popup follows at 6 with its
    // add-printer command at 6 + 161; the group element's item comes next.
    std::vector<MenuItem> expected = {
        {cp932("プリンタの追加(&A)"), kFirst + 4, {}},
        {"-", 0, {}},
        {cp932("新規作成(&W)"),
         4256,
         {{cp932("通常のプリンタ(&N)"), kFirst + 6 + 161, {}}, {"Group printer", kFirst + 168, {}}}},
        {"-", 0, {}},
        {cp932("最新の情報に更新(&E)"), kFirst + 5, {}},
    };
    EXPECT_EQ(query({}, CMF_NORMAL), expected);
    // The element's first number 4264 is 4096 + 6 + 162, right behind the add-printer command.
    // Position 1 is counted within the new popup.
    EXPECT_EQ(groupLog(), "group menu background\ngroup query items 0 at 1 first 4264 flags 0\n");
    EXPECT_EQ(toolLog(), "") << "the tool element offers no background menu";

    // Offset 167 less the 6 system commands is 161, the number posted to the owner. 168 goes to
    // the group element as its command 0.
    EXPECT_EQ(invoke(167), S_OK);
    EXPECT_EQ(invoke(168), S_OK);
    EXPECT_EQ(invoke(169), S_FALSE) << "no source holds it";
    // The system menu leaves refreshing to its view: the view gets it under its own number.
    EXPECT_EQ(invoke(5), E_NOTIMPL);
    EXPECT_EQ(posted(), (std::vector<WPARAM>{161, 0x7005}));
    EXPECT_EQ(groupLog().substr(groupLog().rfind("group invoke")),
              "group invoke 0 size " + std::to_string(sizeof(CMINVOKECOMMANDINFO)) + " show 1\n");

    // The popup's help is found both by its menu identifier 4256 and by its offset 6 + 160 = 166.
    EXPECT_EQ(help(4256), cp932("プリンタを追加し、利用できるようにします。"));
    EXPECT_EQ(help(166), cp932("プリンタを追加し、利用できるようにします。"));
    EXPECT_EQ(help(167), cp932("通常のプリンタを追加します。"));
    EXPECT_EQ(help(100), "<untouched>") << "foldext's own range without a text";
    EXPECT_EQ(help(5), cp932("表示を最新の情報に更新します。"));
    EXPECT_EQ(help(168), "group help 0");
    // S_FALSE, which is 1: no source holds this offset, just as with invoke(169).
    EXPECT_EQ(help(169), "<hr 1>");
}

TEST_F(LocalMenu, OnePrinterHoldsTheSystemMenuAndTheElementsInOrderWithoutTheNewPopup) {
    registerExtensions();
    // The elements go in front of the system menu's separator 192: the group element (ORDER 1)
    // first, then the tool element with its own separator.
    std::vector<MenuItem> expected = {
        {cp932("開く(&O)"), kFirst + 0, {}},
        {"-", 0, {}},
        {cp932("通常使うプリンタに設定(&F)"), kFirst + 1, {}},
        {"Group settings", kFirst + 4, {}},
        {"-", 0, {}},
        {"Tool status", kFirst + 5, {}},
        {"Tool panel", kFirst + 6, {}},
        {"-", 0, {}},
        {cp932("削除(&D)"), kFirst + 2, {}},
        {"-", 0, {}},
        {cp932("プロパティ(&R)"), kFirst + 3, {}},
    };
    EXPECT_EQ(query({"Sales"}, CMF_NORMAL), expected);
    // The system menu uses the offsets 0 to 3, so the group element starts at 4100. It takes one
    // number, and the tool element follows at 4101.
    EXPECT_EQ(groupLog(), "group menu items 1\ngroup query items 1 at 3 first 4100 flags 0\n");
    EXPECT_EQ(toolLog(), "tool menu items 1\ntool query items 1 at 4 first 4101 flags 0\n");

    // Each element receives the offset within its own range: 6 - 5 = 1 for the tool element and 4
    // - 4 = 0 for the group element.
    EXPECT_EQ(invoke(6), S_OK);
    EXPECT_EQ(invoke(4), S_OK);
    EXPECT_EQ(toolLog().substr(toolLog().rfind("tool invoke")),
              "tool invoke 1 size " + std::to_string(sizeof(CMINVOKECOMMANDINFO)) + " show 1\n");
    EXPECT_EQ(groupLog().substr(groupLog().rfind("group invoke")),
              "group invoke 0 size " + std::to_string(sizeof(CMINVOKECOMMANDINFO)) + " show 1\n");
    EXPECT_EQ(help(5), "tool help 0");
    EXPECT_EQ(help(3), cp932("選択したプリンタのプロパティを表示します。"));
    EXPECT_EQ(posted(), std::vector<WPARAM>{});
}

TEST_F(LocalMenu, FileMenuPlacesTheNewPopupRightAfterTheDefaultItem) {
    registerExtensions();
    std::vector<MenuItem> menu = query({"QM450 2F"}, 0x00010000);
    ASSERT_GE(menu.size(), 4u);
    EXPECT_EQ(menu[0], (MenuItem{cp932("開く(&O)"), kFirst, {}}));
    EXPECT_EQ(menu[1].text, "-");
    EXPECT_EQ(menu[2].text, cp932("新規作成(&W)"));
    EXPECT_EQ(menu[2].id, 4256u);
    // There are four system commands here instead of six, so the add-printer command is 4096 + 4 +
    // 161 = 4261.
    EXPECT_EQ(menu[2].popup, (std::vector<MenuItem>{{cp932("通常のプリンタ(&N)"), kFirst + 4 + 161, {}}}))
        << "the group element's creation item is for the background only";
    // The elements receive the flags with the menu source; the system menu without it.
    EXPECT_EQ(groupLog(), "group menu items 1\ngroup query items 1 at 5 first 4262 flags 10000\n");
    EXPECT_EQ(toolLog(), "tool menu items 1\ntool query items 1 at 6 first 4263 flags 10000\n");
    EXPECT_EQ(help(164), cp932("プリンタを追加し、利用できるようにします。"));
    EXPECT_EQ(help(165), cp932("通常のプリンタを追加します。"));
    EXPECT_EQ(help(166), "group help 0");
    EXPECT_EQ(invoke(165), S_OK);
    // The owner receives 161 as it does from the background menu, although the offset there was
    // 167 and is 165 here.
    EXPECT_EQ(posted(), (std::vector<WPARAM>{161}));
}

TEST_F(LocalMenu, ToolsMenuHoldsOnlyTheElementsThatAcceptIt) {
    registerExtensions();
    HMENU tools = CreatePopupMenu();
    AppendMenuA(tools, MF_STRING, 0x7101, "Options");
    std::vector<MenuItem> expected = {{"Options", 0x7101, {}}, {"Tool status", kFirst, {}}};
    EXPECT_EQ(query({"Sales"}, 0x10040010, tools), expected);
    // Without system items and new popup, numbering starts at 4096. The group element is asked but
    // takes no number, so the tool element's item gets 4096 as well.
    EXPECT_EQ(groupLog(), "group menu items 1\ngroup query items 1 at -1 first 4096 flags 10040010\n");
    EXPECT_EQ(invoke(0), S_OK);
    EXPECT_EQ(toolLog().substr(toolLog().rfind("tool invoke")),
              "tool invoke 0 size " + std::to_string(sizeof(CMINVOKECOMMANDINFO)) + " show 1\n");
}

TEST_F(LocalMenu, ElementsForAdministratorsStayOutWithoutAnAdministratorBrowser) {
    registerExtensions(1, 3);
    std::vector<MenuItem> menu = query({}, CMF_NORMAL);
    // The menu keeps its five entries; only the content of the new popup shrinks. The empty log
    // shows that the group element was not even asked.
    ASSERT_EQ(menu.size(), 5u);
    EXPECT_EQ(menu[2].popup.size(), 1u) << "only the add-printer command";
    EXPECT_EQ(groupLog(), "");
}

TEST_F(LocalMenu, FailsWithoutTheSystemMenuAndAsAFreeStandingObject) {
    registerExtensions();
    IShellFolder* local = folder(foldext::CLSID_FLDLocalFolder);
    BYTE foreign[] = {4, 0, 0x77, 0, 0, 0};
    LPCITEMIDLIST items[] = {reinterpret_cast<LPCITEMIDLIST>(foreign)};
    // A value other than null, so that the check below proves that the failing call cleared the
    // pointer.
    IContextMenu* none = reinterpret_cast<IContextMenu*>(1);
    EXPECT_EQ(
        local->GetUIObjectOf(owner_, 1, items, IID_IContextMenu, nullptr, reinterpret_cast<void**>(&none)),
        E_FAIL);
    EXPECT_EQ(none, nullptr);
    // One item is announced but no array is given, which is reported as a bad argument and not as
    // a general failure.
    EXPECT_EQ(
        local->GetUIObjectOf(owner_, 1, nullptr, IID_IContextMenu, nullptr, reinterpret_cast<void**>(&none)),
        E_INVALIDARG);

    auto get = reinterpret_cast<LPFNGETCLASSOBJECT>(GetProcAddress(foldext_, "DllGetClassObject"));
    IClassFactory* factory = nullptr;
    ASSERT_EQ(get(foldext::CLSID_FLDLocalMenu, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    IContextMenu* loose = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IContextMenu, reinterpret_cast<void**>(&loose)), S_OK);
    factory->Release();
    HMENU menu = CreatePopupMenu();
    // Created by the class factory, this menu has no folder or selection behind it. The query has
    // to fail and leave the given menu empty.
    EXPECT_EQ(loose->QueryContextMenu(menu, 0, kFirst, kLast, 0), E_FAIL);
    EXPECT_EQ(GetMenuItemCount(menu), 0);
    DestroyMenu(menu);
    loose->Release();
}

}  // namespace
