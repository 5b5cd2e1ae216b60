// The browser window in both modes: the tree, the hosted views and navigation between them.
#include "browser_fixture.h"

#include "../../foldext/tests/test_elements.h"

#include <algorithm>

namespace {

using namespace foldview_test;

class BrowserWindow : public BrowserMachine {};

// For views that may list more than the test cares about. Where the whole content and its order
// matter, the tests compare the vectors instead.
bool contains(const std::vector<std::string>& all, const std::string& one) {
    return std::find(all.begin(), all.end(), one) != all.end();
}

TEST_F(BrowserWindow, AdministratorModeShowsTheTreeAndTheLocalPrinterViewOfTheSelectedNode) {
    open(foldview::Mode::Administrator);
    EXPECT_EQ(automation::windowText(frame()), cp932("Inkwarden プリンタ管理ユーティリティ"));
    ASSERT_NE(tree(), nullptr);
    EXPECT_EQ(treeTexts(nextItem(nullptr, TVGN_ROOT)), (std::vector<std::string>{kLocalNode, kNetworkNode}));
    // The root view lists the elements until a node is selected.
    EXPECT_EQ(viewItems(), (std::vector<std::string>{kLocalNode, kNetworkNode}));

    selectTreeItem(topItem(kLocalNode));
    std::vector<std::string> printers = viewItems();
    EXPECT_TRUE(contains(printers, "Office 2F")) << printers.size();
    EXPECT_TRUE(contains(printers, "Office 3F"));
    RECT treeRect{}, viewRect{};
    GetWindowRect(pane("TreePane"), &treeRect);
    GetWindowRect(pane("ViewPane"), &viewRect);
    EXPECT_GT(treeRect.right - treeRect.left, 0);
    // The view may start beyond the tree's right edge, since the splitter lies between the two
    // panes.
    EXPECT_GE(viewRect.left, treeRect.right);
}

TEST_F(BrowserWindow, InListModeADoubleClickOnTheLocalNodeOpensItsViewThoughTheTreeIsUnseen) {
    open(foldview::Mode::List);
    EXPECT_EQ(automation::windowText(frame()), cp932("Inkwarden プリンタ一覧"));
    RECT treeRect{};
    GetClientRect(pane("TreePane"), &treeRect);
    EXPECT_EQ(treeRect.right - treeRect.left, 0);
    int local = viewIndexOf(kLocalNode);
    // A negative index means the element is not listed. Without this stop it would be cast to a
    // huge WPARAM below.
    ASSERT_GE(local, 0);
    HWND list = viewList();
    LVITEMA state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    // The notification sent below is a bare NMHDR with no item index, so the selected and focused
    // item is what marks the one that was double-clicked.
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(local), reinterpret_cast<LPARAM>(&state));
    NMHDR click{list, static_cast<UINT_PTR>(GetDlgCtrlID(list)), static_cast<UINT>(NM_DBLCLK)};
    // Sent to the list's parent, as the control itself would do, so the view's own handling of the
    // double click runs without any mouse input.
    SendMessageA(GetParent(list), WM_NOTIFY, click.idFrom, reinterpret_cast<LPARAM>(&click));
    automation::pumpUntilIdle();
    std::vector<std::string> printers = viewItems();
    EXPECT_TRUE(contains(printers, "Office 2F")) << printers.size();
}

}  // namespace

namespace {

using namespace foldview_test;

class BrowserLayout : public BrowserMachine {};

TEST_F(BrowserLayout, AStoredRectangleLargerThanTheDesktopIsCutToTheDesktopsSize) {
    setUserDword("WindowPosLeft", 0);
    setUserDword("WindowPosTop", 0);
    setUserDword("WindowPosRight", 3000);
    setUserDword("WindowPosBottom", 2000);
    open(foldview::Mode::List);
    RECT r = windowRect(frame());
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    // The test's desktop is 1024 by 768. The stored width of 3000 and height of 2000 are cut to
    // that, while the corner stays at 0, 0.
    EXPECT_EQ(r.right - r.left, 1024);
    EXPECT_EQ(r.bottom - r.top, 768);
}

// Without a stored bottom the other three values are dropped altogether: the window opens at 0, 0
// with 500 by 400 and not at 100, 100.
TEST_F(BrowserLayout, ThreeOfTheFourPositionValuesOpenTheDefaultRectangle) {
    setUserDword("AdminWindowPosLeft", 100);
    setUserDword("AdminWindowPosTop", 100);
    setUserDword("AdminWindowPosRight", 700);
    open(foldview::Mode::Administrator);
    RECT r = windowRect(frame());
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 500);
    EXPECT_EQ(r.bottom, 400);
}

TEST_F(BrowserLayout, TheTreePanesEdgeStaysFiftyPixelsInsideTheWindow) {
    // No window position is stored, so the default width of 500 applies and the edge is kept
    // between 50 and 500 - 50 = 450. 10 is raised to 50, 451 is cut to 450, and 200 stays as it
    // is.
    struct Case {
        DWORD stored;
        LONG expected;
    } cases[] = {{10, 50}, {451, 450}, {200, 200}};
    for (const Case& c : cases) {
        setUserDword("AdminTreePaneRight", c.stored);
        open(foldview::Mode::Administrator);
        RECT tree = paneRect("TreePane");
        EXPECT_EQ(tree.right, c.expected) << c.stored;
        EXPECT_GE(paneRect("ViewPane").left, c.expected) << c.stored;
        close();
    }
}

TEST_F(BrowserLayout, WithoutTheKeyTheTreeTakesAThirdOfTheDefaultWidth) {
    open(foldview::Mode::Administrator);
    // The default width of 500 divided by 3 in whole numbers is 166.
    EXPECT_EQ(paneRect("TreePane").right, 166);
}

TEST_F(BrowserLayout, AViewModeOutsideOneToFourIsDetails) {
    setUserDword("ViewMode", 7);
    open(foldview::Mode::List);
    IShellView* view = nullptr;
    ASSERT_EQ(browser()->QueryActiveShellView(&view), S_OK);
    FOLDERSETTINGS fs{};
    view->GetCurrentInfo(&fs);
    view->Release();
    // Checked from two sides: the mode the view reports, and the style its list window really has.
    EXPECT_EQ(fs.ViewMode, static_cast<UINT>(FVM_DETAILS));
    EXPECT_EQ(GetWindowLongA(viewList(), GWL_STYLE) & LVS_TYPEMASK, LVS_REPORT);
}

TEST_F(BrowserLayout, HidingTheToolbarMovesBothPanesUpAndSurvivesARestart) {
    open(foldview::Mode::Administrator);
    HWND toolbar = child(frame(), TOOLBARCLASSNAMEA);
    // The panes start right below the toolbar and move up by its height.
    RECT treeBefore = paneRect("TreePane"), viewBefore = paneRect("ViewPane");
    EXPECT_GT(treeBefore.top, 10);
    EXPECT_EQ(viewBefore.top, treeBefore.top);
    RECT barBefore = windowRect(toolbar);
    command(CMD_TOOLBAR);
    EXPECT_FALSE(IsWindowVisible(toolbar));
    EXPECT_EQ(paneRect("TreePane").top, 0);
    EXPECT_EQ(paneRect("ViewPane").top, 0);
    // The bottom has not moved, so the view has grown into the toolbar's place and was not just
    // shifted up.
    EXPECT_EQ(paneRect("ViewPane").bottom, viewBefore.bottom);
    EXPECT_GT(barBefore.bottom, barBefore.top);
    close();
    // The flags are 2 with the toolbar hidden, the status bar shown and the window not maximised.
    // The maximised window with both bars in the next test stores 7.
    EXPECT_EQ(userDword("AdminViewFlag"), 2u);

    open(foldview::Mode::Administrator);
    EXPECT_FALSE(IsWindowVisible(child(frame(), TOOLBARCLASSNAMEA)));
    EXPECT_EQ(paneRect("ViewPane").top, 0);
    // The check marks of the menu must follow the restored flags: the toolbar's is off and the
    // status bar's still on.
    EXPECT_FALSE(GetMenuState(GetMenu(frame()), CMD_TOOLBAR, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(GetMenu(frame()), CMD_STATUSBAR, MF_BYCOMMAND) & MF_CHECKED);
}

TEST_F(BrowserLayout, AMaximisedWindowIsRestoredMaximisedWithItsNormalRectangle) {
    setUserDword("WindowPosLeft", 20);
    setUserDword("WindowPosTop", 30);
    setUserDword("WindowPosRight", 620);
    setUserDword("WindowPosBottom", 480);
    open(foldview::Mode::List);
    ShowWindow(frame(), SW_MAXIMIZE);
    automation::pumpUntilIdle();
    close();
    EXPECT_EQ(userDword("ViewFlag"), 7u);
    // The values are still those set before the start, so closing a maximised window writes its
    // normal rectangle and not the one that fills the screen.
    EXPECT_EQ(userDword("WindowPosLeft"), 20u);
    EXPECT_EQ(userDword("WindowPosBottom"), 480u);

    open(foldview::Mode::List);
    EXPECT_TRUE(IsZoomed(frame()));
    WINDOWPLACEMENT placement{};
    // GetWindowPlacement needs the length set beforehand. It is used because GetWindowRect would
    // give the maximised rectangle here.
    placement.length = sizeof placement;
    GetWindowPlacement(frame(), &placement);
    EXPECT_EQ(placement.rcNormalPosition.left, 20);
    EXPECT_EQ(placement.rcNormalPosition.top, 30);
    EXPECT_EQ(placement.rcNormalPosition.right, 620);
    EXPECT_EQ(placement.rcNormalPosition.bottom, 480);
}

class BrowserObject : public BrowserMachine {};

// The read stream belongs to the folder now shown and the write stream to the one just left, which
// lets a view going away save its state after the selection has already moved on.
TEST_F(BrowserObject, TheStreamForWritingAfterMovingFromTheLocalToTheNetworkNodeIsTheLocalOne) {
    open(foldview::Mode::Administrator);
    selectTreeItem(topItem(kLocalNode));
    IStream* local = nullptr;
    ASSERT_EQ(browser()->GetViewStateStream(STGM_READ, &local), S_OK);
    selectTreeItem(topItem(kNetworkNode));
    IStream* writing = nullptr;
    IStream* reading = nullptr;
    ASSERT_EQ(browser()->GetViewStateStream(STGM_WRITE, &writing), S_OK);
    ASSERT_EQ(browser()->GetViewStateStream(STGM_READ, &reading), S_OK);
    // Compares the pointers: the browser hands out the same stream object again, not another one
    // with equal content.
    EXPECT_EQ(writing, local);
    EXPECT_NE(reading, local);
    // `local` and `writing` are one object, but two calls each gave a reference, so it is released
    // twice.
    for (IStream* s : {local, writing, reading}) s->Release();
}

TEST_F(BrowserObject, OnTheRootViewThereIsNoStream) {
    open(foldview::Mode::List);
    // A non-null start value shows that the failing call sets the pointer to null.
    IStream* stream = reinterpret_cast<IStream*>(1);
    EXPECT_EQ(browser()->GetViewStateStream(STGM_READ, &stream), E_FAIL);
    EXPECT_EQ(stream, nullptr);
}

TEST_F(BrowserObject, ControlWindowsAreTheFramesOwnAlsoTheTreeInListMode) {
    open(foldview::Mode::List);
    HWND w = nullptr;
    EXPECT_EQ(browser()->GetControlWindow(FCW_TREE, &w), S_OK);
    EXPECT_EQ(w, tree());
    EXPECT_EQ(automation::className(w), WC_TREEVIEWA);
    EXPECT_EQ(browser()->GetControlWindow(FCW_STATUS, &w), S_OK);
    EXPECT_EQ(w, child(frame(), STATUSCLASSNAMEA));
    EXPECT_EQ(browser()->GetControlWindow(FCW_TOOLBAR, &w), S_OK);
    EXPECT_EQ(w, child(frame(), TOOLBARCLASSNAMEA));
    // 7 is none of the control ids asked for above. The answer is S_FALSE, a success code, so a
    // caller has to look at the handle, which is null.
    EXPECT_EQ(browser()->GetControlWindow(7, &w), S_FALSE);
    EXPECT_EQ(w, nullptr);
    LRESULT result = 5;
    // Messages to the tree are refused although its window was handed out above; the status bar
    // takes them.
    EXPECT_EQ(browser()->SendControlMsg(FCW_TREE, TVM_GETCOUNT, 0, 0, &result), E_FAIL);
    EXPECT_EQ(browser()->SendControlMsg(FCW_STATUS, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>("abc"), &result),
              S_OK);
    EXPECT_EQ(statusText(), "abc");
    HWND pane = nullptr;
    EXPECT_EQ(browser()->GetWindow(&pane), S_OK);
    // The local variable `pane` hides the fixture's method of that name, hence `this->`.
    EXPECT_EQ(pane, this->pane("ViewPane"));
    // The view pane answers this message with the browser's interface pointer. No reference is
    // released here for it.
    EXPECT_EQ(reinterpret_cast<IShellBrowser*>(SendMessageA(pane, WM_USER + 7, 0, 0)), browser());
}

// The ids of the shared menu's six entries and of the View popup's separator.
std::vector<UINT> menuIds(HMENU menu) {
    std::vector<UINT> ids;
    // Goes by position (the TRUE below), because separators share the id 0 and could not be told
    // apart by id.
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID;
        GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
        ids.push_back(info.wID);
    }
    return ids;
}

// Looks the entry up by id. The result is null both when there is no such entry and when the entry
// has no submenu, so a null alone does not prove the entry missing.
HMENU popupWithId(HMENU menu, UINT id) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_SUBMENU;
    if (!GetMenuItemInfoA(menu, id, FALSE, &info)) return nullptr;
    return info.hSubMenu;
}

// Adds the registry key of one help entry: the title is its default value, with "path" and "order"
// beside it. Without an `order` that value is not written at all, which differs from an order of
// 0. Call it before open(), as both tests here do.
void addHelpEntry(const char* key, const std::string& title, const char* path, std::optional<DWORD> order) {
    HKEY sub = nullptr;
    std::string name = std::string("SOFTWARE\\ZOK\\Inkwarden\\FOLDVIEW\\HELP\\") + key;
    RegCreateKeyExA(HKEY_LOCAL_MACHINE, name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr);
    RegSetValueExA(sub, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(title.c_str()),
                   static_cast<DWORD>(title.size() + 1));
    RegSetValueExA(sub, "path", 0, REG_SZ, reinterpret_cast<const BYTE*>(path),
                   static_cast<DWORD>(strlen(path) + 1));
    if (order)
        RegSetValueExA(sub, "order", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&*order), sizeof(DWORD));
    RegCloseKey(sub);
}

TEST_F(BrowserObject, TheSharedMenuHasTheSixGroupsAndTheHelpEntriesInOrderBetweenSeparators) {
    addHelpEntry("A", cp932("グループプリンタのヘルプ(&G)"), "C:\\HELP\\GRP.HLP", 3);
    addHelpEntry("B", "no order", "C:\\HELP\\B.HLP", std::nullopt);
    addHelpEntry("C", cp932("リモートパネルのヘルプ(&R)"), "C:\\HELP\\RP.HLP", 1);
    open(foldview::Mode::Administrator);
    HMENU shared = GetMenu(frame());
    EXPECT_EQ(menuIds(shared), (std::vector<UINT>{0x8000, 0x8040, 0x8080, 0x80C0, 0x8100, 0xFFFF}));
    HMENU help = popupWithId(shared, 0x8100);
    ASSERT_NE(help, nullptr);
    // The order gives both the place and the command id: C with order 1 becomes 42001 and stands
    // before A, which has order 3 and becomes 42003. B has no order and gets no entry. The zeros
    // are the separators.
    EXPECT_EQ(menuIds(help), (std::vector<UINT>{CMD_HELP_TOPICS, 0, 42001, 42003, 0, CMD_ABOUT}));
    // No "Adminpath": the topics are grayed.
    EXPECT_TRUE(GetMenuState(help, CMD_HELP_TOPICS, MF_BYCOMMAND) & MF_GRAYED);
    HMENU view = popupWithId(shared, 0x8080);
    ASSERT_NE(view, nullptr);
    // The root view placed its view commands in front of the separator 0x8081.
    EXPECT_EQ(menuIds(view),
              (std::vector<UINT>{CMD_TOOLBAR, CMD_STATUSBAR, 0, 211, 214, 0x8081, CMD_REFRESH}));
    EXPECT_NE(popupWithId(shared, 0x80C0), nullptr);

    // The status texts of a popup, a command and a component entry.
    SendMessageA(frame(), WM_MENUSELECT, MAKEWPARAM(2, MF_POPUP), reinterpret_cast<LPARAM>(shared));
    EXPECT_EQ(statusText(), cp932("このウインドウのデザインを変更するコマンドです。"));
    SendMessageA(frame(), WM_MENUSELECT, MAKEWPARAM(CMD_REFRESH, 0), reinterpret_cast<LPARAM>(view));
    EXPECT_EQ(statusText(), cp932("各項目を最新の情報に更新します。"));
    SendMessageA(frame(), WM_MENUSELECT, MAKEWPARAM(42003, 0), reinterpret_cast<LPARAM>(help));
    // The text is made from the entry's title without its "(&G)" part, with an ending added.
    EXPECT_EQ(statusText(), cp932("グループプリンタのヘルプを開きます。"));

    // Forgets earlier recorded calls, so that the list read below holds just the two from these
    // commands, in the order they were given.
    inkw::effects::clear();
    command(42003);
    command(42001);
    std::vector<inkw::effects::Effect> calls = inkw::effects::read("WinHelpA");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].target, "C:\\HELP\\GRP.HLP");
    EXPECT_EQ(calls[0].flags, static_cast<uint32_t>(HELP_FINDER));
    EXPECT_EQ(calls[1].target, "C:\\HELP\\RP.HLP");
}

TEST_F(BrowserObject, InListModeTheToolsGroupIsAnEmptyItemAndNoComponentEntriesAreShown) {
    addHelpEntry("C", "entry(&E)", "C:\\HELP\\RP.HLP", 1);
    HKEY help = nullptr;
    RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Inkwarden\\FOLDVIEW\\HELP", 0, nullptr, 0,
                    KEY_ALL_ACCESS, nullptr, &help, nullptr);
    // 17 bytes are the 16 characters of the path and the closing null.
    RegSetValueExA(help, "Userpath", 0, REG_SZ, reinterpret_cast<const BYTE*>("C:\\HELP\\LIST.HLP"), 17);
    RegCloseKey(help);
    open(foldview::Mode::List);
    HMENU shared = GetMenu(frame());
    EXPECT_EQ(popupWithId(shared, 0x80C0), nullptr);
    HMENU helpPopup = popupWithId(shared, 0x8100);
    ASSERT_NE(helpPopup, nullptr);
    EXPECT_EQ(menuIds(helpPopup), (std::vector<UINT>{CMD_HELP_TOPICS, 0, CMD_ABOUT}));
    // In list mode the topics open the file named by "Userpath", so with that value present the
    // command is not grayed. The order-1 entry added above is left out of this menu.
    EXPECT_FALSE(GetMenuState(helpPopup, CMD_HELP_TOPICS, MF_BYCOMMAND) & MF_GRAYED);
    inkw::effects::clear();
    command(CMD_HELP_TOPICS);
    std::vector<inkw::effects::Effect> calls = inkw::effects::read("WinHelpA");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].target, "C:\\HELP\\LIST.HLP");
}

}  // namespace

namespace {

using namespace foldview_test;

class BrowserNavigation : public BrowserMachine {
protected:
    HTREEITEM childNamed(HTREEITEM parent, const std::string& text) {
        // The children are looked up after the expansion, so items the tree adds at that moment
        // are found too.
        SendMessageA(tree(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(parent));
        for (HTREEITEM item = nextItem(parent, TVGN_CHILD); item; item = nextItem(item, TVGN_NEXT))
            if (treeText(item) == text) return item;
        return nullptr;
    }
    // The network node's "Microsoft Windows Network" item, below which the domains stand.
    HTREEITEM windowsNetwork() { return childNamed(topItem(kNetworkNode), "Microsoft Windows Network"); }
    HTREEITEM selected() const { return nextItem(nullptr, TVGN_CARET); }
    // The root folder's item identifier of an element, by its name.
    LPITEMIDLIST elementItem(const std::string& name) {
        IShellFolder* root = nullptr;
        const CLSID rootClass = {
            0x3ABC00C0, 0xD775, 0x11D1, {0x8A, 0x8F, 0xE4, 0x04, 0x0A, 0xC1, 0x00, 0x00}};
        EXPECT_EQ(CoCreateInstance(rootClass, nullptr, CLSCTX_INPROC_SERVER, IID_IShellFolder,
                                   reinterpret_cast<void**>(&root)),
                  S_OK);
        if (!root) return nullptr;
        IEnumIDList* items = nullptr;
        root->EnumObjects(nullptr, SHCONTF_FOLDERS, &items);
        LPITEMIDLIST found = nullptr, item = nullptr;
        while (items && items->Next(1, &item, nullptr) == S_OK) {
            STRRET s{};
            char text[MAX_PATH] = {};
            root->GetDisplayNameOf(item, SHGDN_INFOLDER, &s);
            StrRetToBufA(&s, item, text, sizeof text);
            // The first match is kept and the loop still runs to the end, freeing every other item
            // it is given.
            if (!found && name == text)
                found = item;
            else
                ILFree(item);
        }
        if (items) items->Release();
        root->Release();
        return found;
    }
};

TEST_F(BrowserNavigation, ABrowseRequestOpensAChildOfTheSelectedItemAndNothingElse) {
    open(foldview::Mode::Administrator);
    LPITEMIDLIST network = elementItem(kNetworkNode);
    ASSERT_NE(network, nullptr);
    // With the local node selected, the network element is not one of its children.
    selectTreeItem(topItem(kLocalNode));
    std::vector<std::string> printers = viewItems();
    // The request returns S_OK even though it opens nothing, so the result cannot tell; the test
    // has to look at the selection and the view.
    EXPECT_EQ(browser()->BrowseObject(network, SBSP_RELATIVE), S_OK);
    automation::pumpUntilIdle();
    EXPECT_EQ(selected(), topItem(kLocalNode));
    EXPECT_EQ(viewItems(), printers);
    ILFree(network);
}

TEST_F(BrowserNavigation, FromTheRootViewABrowseRequestSelectsTheTopLevelItem) {
    open(foldview::Mode::Administrator);
    LPITEMIDLIST network = elementItem(kNetworkNode);
    ASSERT_NE(network, nullptr);
    EXPECT_EQ(selected(), nullptr);
    // With nothing selected the root view is shown, so the same relative item now names a child of
    // the current folder and its top-level node gets selected.
    EXPECT_EQ(browser()->BrowseObject(network, SBSP_RELATIVE), S_OK);
    EXPECT_EQ(selected(), topItem(kNetworkNode));
    EXPECT_EQ(viewItems(), (std::vector<std::string>{"PRTSRV", "Microsoft Windows Network"}));
    ILFree(network);
}

TEST_F(BrowserNavigation, RefreshReselectsADeepFolderOrItsNearestRemainingAncestor) {
    // The second domain is added before the browser starts, so the tree shows it and the test can
    // later take it away under a selected node.
    ASSERT_TRUE(inkw::spooler::addNetworkDomain("SALES").ok());
    ASSERT_TRUE(inkw::spooler::addNetworkServer("SALES", "S1").ok());
    open(foldview::Mode::Administrator);
    HTREEITEM office = childNamed(windowsNetwork(), "OFFICE");
    ASSERT_NE(office, nullptr);
    selectTreeItem(office);
    EXPECT_EQ(viewItems(), (std::vector<std::string>{"PRTSRV"}));
    HWND viewBefore = viewList();

    command(CMD_REFRESH);
    // The refresh builds the tree anew, so item handles from before it, such as `office`, must not
    // be used again. The selection is asked for afresh and compared by its text.
    HTREEITEM now = selected();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(treeText(now), "OFFICE");
    EXPECT_EQ(treeText(nextItem(now, TVGN_PARENT)), "Microsoft Windows Network");
    EXPECT_EQ(viewItems(), (std::vector<std::string>{"PRTSRV"}));
    EXPECT_NE(viewList(), viewBefore) << "the view is made again";

    selectTreeItem(childNamed(windowsNetwork(), "SALES"));
    EXPECT_EQ(viewItems(), (std::vector<std::string>{"S1"}));
    // Deletes the domain behind the browser's back while it is selected. The refresh cannot find
    // SALES any more and stops at its parent, whose view now lists OFFICE alone.
    ASSERT_EQ(SHDeleteKeyA(HKEY_LOCAL_MACHINE, (std::string(inkw::spooler::kNetworkKey) + "\\SALES").c_str()),
              static_cast<DWORD>(ERROR_SUCCESS));
    command(CMD_REFRESH);
    ASSERT_NE(selected(), nullptr);
    EXPECT_EQ(treeText(selected()), "Microsoft Windows Network");
    EXPECT_EQ(viewItems(), (std::vector<std::string>{"OFFICE"}));
}

// A selection made while the view of another is being made runs after that one.
TEST_F(BrowserNavigation, ASecondSelectionDuringANavigationIsCarriedOutAfterIt) {
    open(foldview::Mode::Administrator);
    HWND toolbar = child(frame(), TOOLBARCLASSNAMEA);
    // A lambda used as a window procedure cannot capture anything, so what it needs is kept in
    // statics.
    static HTREEITEM s_second = nullptr;
    static HWND s_tree = nullptr;
    static WNDPROC s_old = nullptr;
    s_second = topItem(kNetworkNode);
    s_tree = tree();
    // The new view sets its toolbar while it is being made: the user picks another node then.
    s_old = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
        toolbar, GWLP_WNDPROC,
        reinterpret_cast<LONG_PTR>(+[](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
            // The toolbar's own procedure runs first, so its bitmap is added before the nested
            // selection starts.
            LRESULT r = CallWindowProcA(s_old, hwnd, msg, wParam, lParam);
            if (msg == TB_ADDBITMAP && s_second) {
                HTREEITEM second = s_second;
                // Cleared before the message is sent, because the second view also sets the
                // toolbar and would come back here and select again. It is also the sign, checked
                // below, that the selection was made.
                s_second = nullptr;
                SendMessageA(s_tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(second));
                automation::pumpUntilIdle();
            }
            return r;
        })));
    selectTreeItem(topItem(kLocalNode));
    // The toolbar gets its own procedure back before the checks, so the later messages of this
    // test and its teardown no longer pass through the lambda.
    SetWindowLongPtrA(toolbar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_old));
    EXPECT_EQ(s_second, nullptr) << "the second selection was not made";
    EXPECT_EQ(selected(), topItem(kNetworkNode));
    EXPECT_EQ(viewItems(), (std::vector<std::string>{"PRTSRV", "Microsoft Windows Network"}));
}

TEST_F(BrowserNavigation, TheSelectedTopLevelItemIsRememberedAndRestoredInAdministratorModeOnly) {
    open(foldview::Mode::Administrator);
    selectTreeItem(childNamed(windowsNetwork(), "OFFICE"));
    close();
    // OFFICE lies two levels below the network node, but what is stored is the name of its
    // top-level item. The next start therefore selects the network node and not the domain.
    EXPECT_EQ(userText("SelectedTreeItemName"), kNetworkNode);

    open(foldview::Mode::Administrator);
    EXPECT_EQ(selected(), topItem(kNetworkNode));
    EXPECT_EQ(viewItems(), (std::vector<std::string>{"PRTSRV", "Microsoft Windows Network"}));
    close();

    open(foldview::Mode::List);
    // The name stored by administrator mode is still there, but list mode starts on the root view
    // with nothing selected.
    EXPECT_EQ(selected(), nullptr);
    EXPECT_EQ(viewItems(), (std::vector<std::string>{kLocalNode, kNetworkNode}));
}

}  // namespace

namespace {

using namespace foldview_test;

class BrowserFrame : public BrowserMachine {};

TEST_F(BrowserFrame, TheSplitterMovesThePanesWithinFiftyPixelsOfTheEdges) {
    open(foldview::Mode::Administrator);
    int edge = GetSystemMetrics(SM_CXEDGE);
    int width = static_cast<int>(paneRect("ViewPane").right);
    // The tree's edge lands one pixel right of the position after that is held 50 pixels inside
    // the window. 250 gives 251, 5 and -20 are both raised to 50 and give 51, and width - 10 is
    // cut to width - 50, which gives width - 49.
    struct Case {
        int to;
        int right;
    } cases[] = {{250, 251}, {5, 51}, {-20, 51}, {width - 10, width - 50 + 1}};
    for (const Case& c : cases) {
        // Taken anew for each case, since the previous drag moved the splitter. The grip starts at
        // the tree's edge and is two border widths wide, so this aims at its middle.
        int from = static_cast<int>(paneRect("TreePane").right) + edge;
        SendMessageA(frame(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from, 100));
        SendMessageA(frame(), WM_MOUSEMOVE, MK_LBUTTON,
                     MAKELPARAM(static_cast<WORD>(static_cast<short>(c.to)), 100));
        SendMessageA(frame(), WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(static_cast<short>(c.to)), 100));
        automation::pumpUntilIdle();
        EXPECT_EQ(paneRect("TreePane").right, c.right) << c.to;
        EXPECT_EQ(paneRect("ViewPane").left, c.right + 2 * edge) << c.to;
    }
    // A click without a move leaves the panes where they are.
    RECT before = paneRect("TreePane");
    SendMessageA(frame(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(before.right + edge, 100));
    SendMessageA(frame(), WM_LBUTTONUP, 0, MAKELPARAM(before.right + edge, 100));
    EXPECT_EQ(paneRect("TreePane").right, before.right);
    close();
    // The value stored at the end is the result of the last drag, width - 50 + 1.
    EXPECT_EQ(userDword("AdminTreePaneRight"), static_cast<DWORD>(width - 49));
}

TEST_F(BrowserFrame, TabSwitchesTheFocusBetweenTheTreeAndTheViewAndTheAcceleratorsReachTheFrame) {
    open(foldview::Mode::Administrator);
    selectTreeItem(topItem(kLocalNode));
    HACCEL accelerators = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDA_MAIN));
    ASSERT_NE(accelerators, nullptr);
    auto press = [&](UINT vk) {
        // The key message is made by hand and goes straight to the accelerator table, which turns
        // it into a command for the frame. The call returns zero if the table has no such key, so
        // a missing entry fails here.
        MSG msg{GetFocus(), WM_KEYDOWN, vk, 0, 0, {}};
        EXPECT_TRUE(TranslateAcceleratorA(frame(), accelerators, &msg)) << vk;
        automation::pumpUntilIdle();
    };
    SetFocus(tree());
    automation::pumpUntilIdle();
    press(VK_TAB);
    HWND focus = GetFocus();
    EXPECT_NE(focus, tree());
    // The focus must be on a window inside the pane, which the hosted view put there; IsChild is
    // false for the pane itself.
    EXPECT_TRUE(focus && IsChild(pane("ViewPane"), focus));
    press(VK_TAB);
    EXPECT_EQ(GetFocus(), tree());
    // F5 rebuilds the tree and keeps the selection.
    HWND listBefore = viewList();
    press(VK_F5);
    // A new list window proves that the view was rebuilt. The text below then shows that the
    // selection was found again.
    EXPECT_NE(viewList(), listBefore) << "the view is made again";
    EXPECT_EQ(treeText(nextItem(nullptr, TVGN_CARET)), kLocalNode);
    EXPECT_EQ(viewIndexOf("Office 2F") >= 0, true);
}

TEST_F(BrowserFrame, TheHostedViewGetsTheToolbarAndItsStreamIsStoredAtTheEnd) {
    open(foldview::Mode::Administrator);
    selectTreeItem(topItem(kLocalNode));
    HWND toolbar = child(frame(), TOOLBARCLASSNAMEA);
    EXPECT_EQ(SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0), 5);
    // Another view replaces the buttons rather than adding to them.
    selectTreeItem(topItem(kNetworkNode));
    EXPECT_EQ(SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0), 5);
    close();
    // This tests that the value was written, whatever its number is.
    EXPECT_TRUE(userDword("AdminViewMode"));
    EXPECT_EQ(userDword("AdminfFlags"), static_cast<DWORD>(FWF_AUTOARRANGE));
    HKEY key = userKey();
    DWORD type = 0, size = 0;
    // A null data pointer asks for the type and size alone. The content is the view's own and is
    // not looked at.
    EXPECT_EQ(RegQueryValueExA(key, "AdminLocalStream", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    EXPECT_LE(size, 1024u);
    EXPECT_EQ(RegQueryValueExA(key, "AdminNetworkStream", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    // Administrator mode writes under names starting with "Admin", so the value of list mode must
    // not have appeared.
    EXPECT_EQ(RegQueryValueExA(key, "LocalStream", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

}  // namespace

namespace {

using namespace foldview_test;

// An element whose folder binds but gives no view.
class BrowserWithABrokenElement : public BrowserMachine {
protected:
    // Registers a third element for the browser: its class under CLSID with the test library as
    // its server, and its entry under NameSpace with the title and an ID. Both have to be there
    // before open(), because the tree is filled from them.
    void SetUp() override {
        BrowserMachine::SetUp();
        OLECHAR wide[40];
        StringFromGUID2(CLSID_TestEmptyElement, wide, 40);
        // The text of a GUID is 38 characters with its braces, all plain ASCII, so copying it unit
        // by unit is enough.
        std::string clsid(wide, wide + 38);
        HKEY key = nullptr;
        RegCreateKeyExA(HKEY_CLASSES_ROOT, ("CLSID\\" + clsid + "\\InprocServer32").c_str(), 0, nullptr, 0,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr);
        std::string library = inkw_test::builtBinaryDir() + "/libfoldext_test_elements.so";
        RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(library.c_str()),
                       static_cast<DWORD>(library.size() + 1));
        RegCloseKey(key);
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, ("SOFTWARE\\ZOK\\Inkwarden\\NameSpace\\" + clsid).c_str(), 0,
                        nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
        RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(kBroken.c_str()),
                       static_cast<DWORD>(kBroken.size() + 1));
        // In the tree the element is expected after the local and network nodes.
        DWORD id = 3;
        RegSetValueExA(key, "ID", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&id), sizeof id);
        RegCloseKey(key);
    }
    const std::string kBroken = cp932("壊れた要素");
};

TEST_F(BrowserWithABrokenElement, AFolderWithoutAViewLeavesThePreviousViewAndSelection) {
    open(foldview::Mode::Administrator);
    ASSERT_EQ(treeTexts(nextItem(nullptr, TVGN_ROOT)),
              (std::vector<std::string>{kLocalNode, kNetworkNode, kBroken}));
    selectTreeItem(topItem(kLocalNode));
    IStream* local = nullptr;
    ASSERT_EQ(browser()->GetViewStateStream(STGM_READ, &local), S_OK);
    selectTreeItem(topItem(kBroken));
    // The tree had already moved to the broken item when its view failed, so the browser has to
    // put the selection back as well as keep the old view.
    EXPECT_EQ(nextItem(nullptr, TVGN_CARET), topItem(kLocalNode));
    EXPECT_GE(viewIndexOf("Office 2F"), 0);
    IStream* now = nullptr;
    ASSERT_EQ(browser()->GetViewStateStream(STGM_READ, &now), S_OK);
    // The same stream object as before shows that the browser's idea of the current folder went
    // back too, and not just what is seen.
    EXPECT_EQ(now, local) << "the current folder is the local one again";
    now->Release();
    local->Release();
}

TEST_F(BrowserWithABrokenElement, EndingTheSessionStoresTheSettingsAndLetsWindowsEnd) {
    open(foldview::Mode::List);
    EXPECT_EQ(SendMessageA(frame(), WM_QUERYENDSESSION, 0, 0), TRUE);
    // The settings are stored while answering the query, before it is known whether the session
    // will really end.
    EXPECT_TRUE(userDword("ViewFlag"));
    EXPECT_TRUE(userDword("WindowPosRight"));
    MSG quit;
    EXPECT_FALSE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) << "the session may end now";
    EXPECT_FALSE(IsWindowVisible(frame()));
    // The session goes on after all: the hidden window without its views ends the program.
    SendMessageA(frame(), WM_ENDSESSION, FALSE, 0);
    EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
}

}  // namespace

namespace {

using namespace foldview_test;

class BrowserCommands : public BrowserMachine {};

// Commands and menu items below 0x8000 are the view's: the frame hands them on.
TEST_F(BrowserCommands, TheViewsCommandsAndMenuTextsGoOnToTheView) {
    open(foldview::Mode::List);
    ASSERT_EQ(GetWindowLongA(viewList(), GWL_STYLE) & LVS_TYPEMASK, LVS_REPORT);
    // 211 is a command of the view and not of the frame; that it arrived shows in the list
    // changing from report to icon style.
    command(211);
    EXPECT_EQ(GetWindowLongA(viewList(), GWL_STYLE) & LVS_TYPEMASK, LVS_ICON);
    // Position 2 is the View group, the third of the menu bar.
    HMENU view = GetSubMenu(GetMenu(frame()), 2);
    SendMessageA(frame(), WM_MENUSELECT, MAKEWPARAM(214, 0), reinterpret_cast<LPARAM>(view));
    EXPECT_EQ(statusText(), cp932("各オブジェクトの情報を表示します。"));
    // A separator clears the text; the menu closing is the view's to answer.
    SendMessageA(frame(), WM_MENUSELECT, MAKEWPARAM(0, MF_SEPARATOR), reinterpret_cast<LPARAM>(view));
    EXPECT_EQ(statusText(), "");
    SendMessageA(frame(), WM_MENUSELECT, MAKEWPARAM(CMD_EXIT, 0), reinterpret_cast<LPARAM>(view));
    EXPECT_EQ(statusText(), cp932("このウインドウを閉じます。"));
    // Flags of 0xFFFF with no menu handle are how Windows says that the menu has closed.
    SendMessageA(frame(), WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_EQ(statusText(), "");
    // Setting changes reach the view at once and the tree through its queue.
    automation::MessageRecorder recorder({tree()});
    SendMessageA(frame(), WM_SETTINGCHANGE, 0, 0);
    automation::pumpUntilIdle();
    bool posted = false;
    for (const automation::Recorded& r : recorder.messages())
        if (r.message == WM_SETTINGCHANGE && r.posted) posted = true;
    EXPECT_TRUE(posted);
    // Commands of the frame's groups and above its range do nothing.
    command(0x8100);
    command(0xC000);
    EXPECT_TRUE(IsWindowVisible(frame()));
}

}  // namespace
