// The local and network views over the system's own views, in a browser of the test's own with
// the two test extension elements: the items shown, the hidden add-printer entry, the headers,
// composite and ghosted icons, the default mark, the toolbar and its states, the File popup and
// the view extensions.
#include "extension_fixture.h"
#include "view_browser.h"

#include <inkw/automation.h>
#include <inkw/display.h>
#include <inkw_test/text.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

namespace {

using folder_test::MenuItem;
using folder_test::readMenu;
using inkw_test::cp932;
namespace automation = inkw::automation;

// Builds the pointer part of the expected log line in
// ViewExtensionsGetTheListTheRealBrowserAndEveryRefresh, so its "%p" form has to match the one in
// the tool element's log.
std::string pointerText(const void* p) {
    char t[32];
    std::snprintf(t, sizeof t, "%p", p);
    return t;
}

// Fixture for a folder view hosted in a ViewBrowser. show() fills browser_, view_, window_ and
// list_ in that order, the helpers read the list and the toolbar through them, and TearDown takes
// them apart in reverse. The helpers need a successful show() first, because they send messages to
// list_ and window_ without checking them.
class HostedViews : public folder_test::ExtensionMachine {
protected:
    // The elements are registered before any view exists. A test that wants them registered
    // otherwise calls registerExtensions again before show().
    void SetUp() override {
        ExtensionMachine::SetUp();
        automation::useManualClock();
        registerExtensions();
    }
    void TearDown() override {
        if (view_) {
            // A test that destroyed the window itself has set window_ to null, and IsWindow covers
            // a handle that has gone stale, so the window is not destroyed twice.
            if (window_ && IsWindow(window_)) view_->DestroyViewWindow();
            view_->Release();
        }
        // The view got a bare pointer to this browser in CreateViewWindow, so the browser may go
        // only after the view has been released.
        browser_.reset();
        FolderMachine::TearDown();
    }
    // Creates the folder's own view and its window inside a new browser. The assertions here leave
    // only this method, not the calling test: after a failure the test goes on with whatever
    // handles were set so far.
    void show(REFCLSID folderClass, UINT mode = FVM_DETAILS, bool administrator = false) {
        IShellFolder* f = folder(folderClass);
        ASSERT_NE(f, nullptr);
        browser_ = std::make_unique<ViewBrowser>();
        // Set before the view is created, so that the answer already holds for whatever asks the
        // browser while the window is being built.
        browser_->administrator = administrator;
        ASSERT_EQ(f->CreateViewObject(browser_->pane, IID_IShellView, reinterpret_cast<void**>(&view_)),
                  S_OK);
        FOLDERSETTINGS settings{mode, 0};
        RECT rect{0, 0, 600, 380};
        // The first argument is the previous view. There is none, since each show() starts with a
        // new browser.
        ASSERT_EQ(view_->CreateViewWindow(nullptr, &settings, browser_.get(), &rect, &window_), S_OK);
        ASSERT_NE(window_, nullptr);
        list_ = FindWindowExA(window_, nullptr, "SysListView32", nullptr);
        ASSERT_NE(list_, nullptr);
        // Lets work that was posted during creation finish, so that the tests see a filled list.
        automation::pumpUntilIdle();
    }
    // Texts of the first column in list order: the zeroed LVITEMA leaves iSubItem at 0. Comparing
    // the whole vector therefore checks order, count and the absence of other entries at once.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        int n = static_cast<int>(SendMessageA(list_, LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char t[260] = {};
            LVITEMA row{};
            row.pszText = t;
            row.cchTextMax = sizeof t;
            SendMessageA(list_, LVM_GETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&row));
            out.push_back(t);
        }
        return out;
    }
    // Position of the first item with exactly this text, or -1 if there is none. The list is read
    // again on each call, so the result follows insertions and refreshes, but an index kept across
    // them may be out of date.
    int indexOf(const std::string& name) const {
        std::vector<std::string> all = names();
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i] == name) return static_cast<int>(i);
        return -1;
    }
    // Follows the item's image index into the list's large image list and returns the pixels of
    // that icon. The large list is used in details mode as well. An empty result means that the
    // image list gave no icon.
    std::vector<COLORREF> pictureOf(int item) const {
        LVITEMA row{};
        row.mask = LVIF_IMAGE;
        row.iItem = item;
        SendMessageA(list_, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&row));
        auto images = reinterpret_cast<HIMAGELIST>(SendMessageA(list_, LVM_GETIMAGELIST, LVSIL_NORMAL, 0));
        // ImageList_GetIcon makes a new icon that belongs to the caller, hence the DestroyIcon
        // below.
        HICON icon = ImageList_GetIcon(images, row.iImage, ILD_NORMAL);
        if (!icon) return {};
        std::vector<COLORREF> p = folder_test::pixelsOf(icon, GetSystemMetrics(SM_CXICON));
        DestroyIcon(icon);
        return p;
    }
    // What foldext's icon object composes for a printer of the folder.
    std::vector<COLORREF> compositeOf(const std::string& name) {
        IShellFolder* local = folder(foldext::CLSID_FLDLocalFolder);
        LPCITEMIDLIST item = itemNamed(local, name);
        IExtractIconA* icon = nullptr;
        EXPECT_EQ(local->GetUIObjectOf(nullptr, 1, &item, IID_IExtractIconA, nullptr,
                                       reinterpret_cast<void**>(&icon)),
                  S_OK);
        if (!icon) return {};
        char file[MAX_PATH] = {};
        int index = 0;
        UINT flags = 0;
        // The file and index returned here are passed on unchanged to Extract, so this call has to
        // come first.
        icon->GetIconLocation(GIL_FORSHELL, file, sizeof file, &index, &flags);
        HICON large = nullptr, small = nullptr;
        // The size argument holds the large size in its low word and the small one in its high
        // word: MAKELONG(32, 16) is 0x00100020. Only the large icon is compared, but both are
        // owned here and destroyed.
        icon->Extract(file, static_cast<UINT>(index), &large, &small, MAKELONG(32, 16));
        icon->Release();
        std::vector<COLORREF> p = folder_test::pixelsOf(large, GetSystemMetrics(SM_CXICON));
        DestroyIcon(large);
        DestroyIcon(small);
        return p;
    }
    // Selects the item and gives it the focus mark within the list. It neither deselects other
    // items nor activates the view; the toolbar tests depend on that difference and call
    // UIActivate separately.
    void select(int item) {
        LVITEMA state{};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageA(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&state));
    }
    // TB_GETSTATE returns -1 for a command without a button, which matches none of the TBSTATE
    // values compared here. The tests compare the whole state, so TBSTATE_ENABLED means that no
    // other bit is set.
    UINT toolbarState(UINT command) const {
        return static_cast<UINT>(SendMessageA(browser_->toolbar, TB_GETSTATE, command, 0));
    }

    // Opens the view's context menu from the keyboard and hands the open menu to `inside`.
    void contextMenu(const std::function<void(HMENU)>& inside) {
        // The recorder has to be running before the menu opens, because the menu handle is taken
        // from the messages the view window receives while that happens.
        automation::MessageRecorder recorder({window_});
        bool ran = false;
        int handler = automation::onModal([&](automation::ModalKind kind, HWND) {
            if (kind != automation::ModalKind::PopupMenu || ran) return false;
            // Set before `inside` runs, so a second popup that opens meanwhile is not handled here
            // again, and the check at the end knows that a menu did appear.
            ran = true;
            HMENU menu = nullptr;
            // Both messages carry the menu handle in wParam. The last match wins, and the menu
            // stays null if neither message came, which is why callers check it.
            for (const automation::Recorded& m : recorder.messages())
                if (m.message == WM_INITMENU || m.message == WM_INITMENUPOPUP)
                    menu = reinterpret_cast<HMENU>(m.wParam);
            inside(menu);
            return true;
        });
        // An lParam of -1 marks the keyboard as the source, so no mouse position is involved. The
        // call returns only after the menu has closed, and the handler above runs inside it.
        SendMessageA(window_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list_), -1);
        // The handler refers to local variables of this method and must be gone before they are.
        automation::removeModalHandler(handler);
        EXPECT_TRUE(ran) << "no menu was shown";
    }

    // Must outlive view_, which works with it through a bare pointer.
    std::unique_ptr<ViewBrowser> browser_;
    // Holds one reference, released in TearDown or by a test that moves on to another folder. Such
    // a test sets it to null at once, so a failure before the next view exists does not release it
    // twice.
    IShellView* view_ = nullptr;
    // Both windows belong to the view, and list_ is a child of window_, so DestroyViewWindow ends
    // both. A test that calls it and creates no new window sets window_ to null.
    HWND window_ = nullptr, list_ = nullptr;
};

TEST_F(HostedViews, TheLocalViewShowsThePrintersAndNeverTheAddPrinterEntry) {
    ASSERT_EQ(addPrinter("QM450 2F", "ZOK Quillmark 450 ZPDL2", "LPT1:"), ERROR_SUCCESS);
    ASSERT_EQ(addPrinter("Sales", "Acme LaserWriter 9", "LPT2:"), ERROR_SUCCESS);
    show(foldext::CLSID_FLDLocalFolder);
    char cls[64] = {};
    GetClassNameA(window_, cls, sizeof cls);
    EXPECT_STREQ(cls, "SHELLDLL_DefView") << "the system view's own window is the view's window";
    // The exact comparison also shows that the add-printer entry is missing: with it there would
    // be three names.
    EXPECT_EQ(names(), (std::vector<std::string>{"QM450 2F", "Sales"}));
    // Every printer shows foldext's composite picture at its own position.
    EXPECT_EQ(pictureOf(0), compositeOf("QM450 2F"));
    EXPECT_EQ(pictureOf(1), compositeOf("Sales"));
    // Without this, the two comparisons above would also pass if both printers showed one and the
    // same picture.
    EXPECT_NE(pictureOf(0), pictureOf(1));
    // Writes a picture of the browser frame when the environment variable names a file. The result
    // of the test does not depend on it.
    if (const char* path = getenv("FOLDEXT_HOSTED_VIEW_SNAPSHOT"))
        inkw::display::writeSnapshot(browser_->frame, path);

    EXPECT_EQ(view_->Refresh(), S_OK);
    automation::pumpUntilIdle();
    EXPECT_EQ(names(), (std::vector<std::string>{"QM450 2F", "Sales"})) << "after a refresh";

    // The system view inserts again when the spooler tells it of a new printer.
    ASSERT_EQ(addPrinter("Annex", "Quillmark 450", "LPT3:"), ERROR_SUCCESS);
    // The two annex printers use different driver names, and the pictures compared at the end must
    // still be equal.
    ASSERT_EQ(addPrinter("Annex 2", "ZOK Quillmark 450 ZPDL2", "LPT3:"), ERROR_SUCCESS);
    automation::pumpUntilIdle();
    // From here on, items are looked up by name, because the place at which the view inserts new
    // printers is not part of the check.
    std::vector<std::string> now = names();
    EXPECT_EQ(now.size(), 4u);
    EXPECT_EQ(indexOf(cp932("プリンタの追加")), -1) << "after the system view inserted its items again";
    EXPECT_NE(indexOf("Annex"), -1);
    // The two annex printers show the same model, mark and connection: their pictures are the
    // same, each at its own position.
    for (const std::string& n : now) {
        EXPECT_EQ(pictureOf(indexOf(n)), compositeOf(n)) << n;
        LVITEMA row{};
        row.mask = LVIF_IMAGE;
        row.iItem = indexOf(n);
        SendMessageA(list_, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&row));
        // The image index has to equal the item's position: the item at position 2 uses image 2,
        // even if another item has the same picture. An index left over from before the insertion
        // would show up here.
        EXPECT_EQ(row.iImage, indexOf(n)) << n;
    }
    EXPECT_EQ(pictureOf(indexOf("Annex")), pictureOf(indexOf("Annex 2")));
    EXPECT_NE(pictureOf(indexOf("Annex")), pictureOf(indexOf("QM450 2F"))) << "the default mark";
}

TEST_F(HostedViews, ColumnHeadersOfTheLocalViewDoNotSort) {
    ASSERT_EQ(addPrinter("Sales", "Acme LaserWriter 9", "LPT2:"), ERROR_SUCCESS);
    show(foldext::CLSID_FLDLocalFolder);
    // The header is a child of the list and is there because show() uses details mode by default.
    HWND header = FindWindowExA(list_, nullptr, "SysHeader32", nullptr);
    ASSERT_NE(header, nullptr);
    // LVS_NOSORTHEADER belongs to the list and HDS_BUTTONS to its header. Headers react to clicks
    // like buttons only with the latter, so both windows are checked.
    EXPECT_TRUE(GetWindowLongPtrA(list_, GWL_STYLE) & LVS_NOSORTHEADER);
    EXPECT_FALSE(GetWindowLongPtrA(header, GWL_STYLE) & HDS_BUTTONS);
}

TEST_F(HostedViews, OnWindows95APrinterWorkingOfflineIsGhosted) {
    // The Windows version is switched first. The spooler base and the drivers are then installed
    // under it, before addPrinter names a driver.
    ASSERT_TRUE(inkw::machine::setWindowsVersion(inkw::machine::WindowsVersion::Windows95).ok());
    ASSERT_TRUE(inkw::spooler::installBase().ok());
    addDrivers();
    ASSERT_EQ(addPrinter("Online", "Quillmark 450", "LPT1:"), ERROR_SUCCESS);
    // Same driver and port as the other printer, so the offline attribute is what should make the
    // difference.
    ASSERT_EQ(addPrinter("Offline", "Quillmark 450",
                         "LPT1:", PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_WORK_OFFLINE),
              ERROR_SUCCESS);
    show(foldext::CLSID_FLDLocalFolder);
    // The message returns only the bits asked for in lParam, so the result is either LVIS_CUT,
    // which draws the icon ghosted, or 0.
    EXPECT_EQ(SendMessageA(list_, LVM_GETITEMSTATE, static_cast<WPARAM>(indexOf("Offline")), LVIS_CUT),
              LVIS_CUT);
    EXPECT_EQ(SendMessageA(list_, LVM_GETITEMSTATE, static_cast<WPARAM>(indexOf("Online")), LVIS_CUT), 0);
}

TEST_F(HostedViews, TheDefaultMarkMovesAfterTheProfileMessage) {
    // Both printers use the same driver, so after the default moves each one can be expected to
    // show exactly the picture the other had before.
    ASSERT_EQ(addPrinter("QM450 2F", "ZOK Quillmark 450 ZPDL2", "LPT1:"), ERROR_SUCCESS);
    ASSERT_EQ(addPrinter("QM450 3F", "ZOK Quillmark 450 ZPDL2", "LPT2:"), ERROR_SUCCESS);
    ASSERT_TRUE(inkw::spooler::setDefaultPrinter("QM450 2F").ok());
    show(foldext::CLSID_FLDLocalFolder);
    std::vector<COLORREF> marked = pictureOf(indexOf("QM450 2F")), plain = pictureOf(indexOf("QM450 3F"));
    // If the two pictures were equal, the exchange checked at the end would prove nothing.
    ASSERT_NE(marked, plain);
    ASSERT_TRUE(inkw::spooler::setDefaultPrinter("QM450 3F").ok());
    // The spooler's own notifications are handled first, and the profile message follows on its
    // own. "windows" is the win.ini section that holds the default printer.
    automation::pumpUntilIdle();
    SendMessageA(window_, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>("windows"));
    automation::pumpUntilIdle();
    EXPECT_EQ(pictureOf(indexOf("QM450 3F")), marked);
    EXPECT_EQ(pictureOf(indexOf("QM450 2F")), plain);
}

TEST_F(HostedViews, TheToolbarHoldsFoldextsButtonsAndDeleteFollowsTheFocusedSelection) {
    ASSERT_EQ(addPrinter("Sales", "Acme LaserWriter 9", "LPT2:"), ERROR_SUCCESS);
    show(foldext::CLSID_FLDLocalFolder);
    std::vector<int> commands;
    for (const TBBUTTON& b : browser_->buttons) commands.push_back(b.idCommand);
    // 5 is delete and 10 is properties. 211 and 214 are also the numbers of the icon and details
    // commands in the view popup of the background menu.
    EXPECT_EQ(commands, (std::vector<int>{5, 10, 0, 211, 214}))
        << "the system view's buttons stay with the wrapper";
    EXPECT_EQ(toolbarState(5), TBSTATE_INDETERMINATE);
    // Selection and activation are done one after the other to show that neither is enough alone:
    // delete stays grayed until the view has both.
    select(0);
    EXPECT_EQ(toolbarState(5), TBSTATE_INDETERMINATE) << "a selection without focus";
    EXPECT_EQ(view_->UIActivate(SVUIA_ACTIVATE_FOCUS), S_OK);
    EXPECT_EQ(toolbarState(5), TBSTATE_ENABLED);
    EXPECT_EQ(toolbarState(10), TBSTATE_ENABLED);
}

TEST_F(HostedViews, TheFilePopupPlacesTheNewPopupAfterTheDefaultItemOfTheSelection) {
    ASSERT_EQ(addPrinter("Sales", "Acme LaserWriter 9", "LPT2:"), ERROR_SUCCESS);
    show(foldext::CLSID_FLDLocalFolder);
    ASSERT_EQ(view_->UIActivate(SVUIA_ACTIVATE_FOCUS), S_OK);
    select(0);
    // The first popup of the menu that the view installed in the browser when it was activated.
    // Without UIActivate above there would be no such menu to rely on.
    HMENU file = GetSubMenu(browser_->installed, 0);
    ASSERT_NE(file, nullptr);
    // The popup is filled anew at each opening. The second pass would find doubled entries if
    // those of the first were left in place.
    for (int opening = 0; opening < 2; ++opening) {
        // Sent directly, without showing a menu. The view has filled the popup by the time
        // SendMessageA returns, so it can be read at once.
        SendMessageA(window_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
        std::vector<MenuItem> items = readMenu(file);
        ASSERT_GE(items.size(), 4u);
        EXPECT_EQ(items[0], (MenuItem{cp932("開く(&O)"), 4096, {}}));
        EXPECT_EQ(items[1].text, "-");
        // 4256 is 4096 + 160, the fixed number of the new popup. It does not move with the number
        // of system commands in front.
        EXPECT_EQ(items[2].id, 4256u);
        EXPECT_EQ(items[2].text, cp932("新規作成(&W)"));
        EXPECT_EQ(items.back(), (MenuItem{"Close", 0x7100, {}}))
            << "the browser's own item stays, once: " << opening;
        // Counting by number finds a duplicate anywhere in the popup, where the comparisons above
        // look only at its first and last places.
        int closes = 0;
        for (const MenuItem& i : items) closes += i.id == 0x7100;
        EXPECT_EQ(closes, 1);
        int opens = 0;
        for (const MenuItem& i : items) opens += i.id == 4096;
        EXPECT_EQ(opens, 1) << "the items of an earlier opening are replaced";
    }
}

TEST_F(HostedViews, ViewExtensionsGetTheListTheRealBrowserAndEveryRefresh) {
    ASSERT_EQ(addPrinter("Sales", "Acme LaserWriter 9", "LPT2:"), ERROR_SUCCESS);
    show(foldext::CLSID_FLDLocalFolder, FVM_ICON);
    // FVM_ICON is 1, hence "mode 1". The log holds addresses, so the browser is cast to
    // IShellBrowser first: in a class with several bases the address of that part can differ from
    // the object's own. The previous view reported to the element is the same view the test holds.
    std::string expected =
        "tool view asked on SHELLDLL_DefView\ntool view create on SysListView32 mode 1 browser " +
        pointerText(static_cast<IShellBrowser*>(browser_.get())) + " previous " + pointerText(view_) +
        "\ntool view refresh\n";
    EXPECT_EQ(toolLog(), expected);
    // Emptied before each step, so that the comparison covers exactly the calls made by that step.
    clearLogs();
    view_->Refresh();
    EXPECT_EQ(toolLog(), "tool view refresh\n");
    clearLogs();
    EXPECT_EQ(view_->DestroyViewWindow(), S_OK);
    // Tells TearDown that the window is gone; it then only releases the view. The second
    // DestroyViewWindow below is expected to fail.
    window_ = nullptr;
    EXPECT_EQ(toolLog(), "tool view destroy\ntool view released\n");
    EXPECT_EQ(view_->DestroyViewWindow(), E_UNEXPECTED);
}

TEST_F(HostedViews, TheBackgroundMenuOffersTheViewPopupTheSystemItemsAndTheNewPopupWithTheirTexts) {
    ASSERT_EQ(addPrinter("Sales", "Acme LaserWriter 9", "LPT2:"), ERROR_SUCCESS);
    show(foldext::CLSID_FLDLocalFolder);
    // Assertions in this lambda leave only the lambda. The checks after contextMenu still run.
    contextMenu([&](HMENU menu) {
        ASSERT_NE(menu, nullptr);
        std::vector<MenuItem> items = readMenu(menu);
        // The system menu takes the offsets 0 to 5. The new popup starts at 6, so its own command
        // is 4096 + 6 + 161 = 4263 and the group element's item follows as 4264. 210, 211 and 214
        // are fixed numbers outside that count.
        std::vector<MenuItem> expected = {
            {cp932("表示(&V)"), 210, {{cp932("アイコン(&G)"), 211, {}}, {cp932("詳細(&D)"), 214, {}}}},
            {cp932("プリンタの追加(&A)"), 4096 + 4, {}},
            {"-", 0, {}},
            {cp932("新規作成(&W)"),
             4256,
             {{cp932("通常のプリンタ(&N)"), 4096 + 6 + 161, {}}, {"Group printer", 4096 + 168, {}}}},
            {"-", 0, {}},
            {cp932("最新の情報に更新(&E)"), 4096 + 5, {}},
        };
        EXPECT_EQ(items, expected);
        // For an item that opens a popup, WM_MENUSELECT carries the position and not an
        // identifier. Position 3 is the new popup, counting the separator at 2, and position 0
        // further down is the view popup.
        SendMessageA(window_, WM_MENUSELECT, MAKEWPARAM(3, MF_POPUP), reinterpret_cast<LPARAM>(menu));
        // A plain command is reported by its identifier, together with the popup that holds it.
        SendMessageA(window_, WM_MENUSELECT, MAKEWPARAM(4096 + 6 + 161, 0),
                     reinterpret_cast<LPARAM>(GetSubMenu(menu, 3)));
        SendMessageA(window_, WM_MENUSELECT, MAKEWPARAM(0, MF_POPUP), reinterpret_cast<LPARAM>(menu));
        // The system menu leaves refreshing to its view: the view gets it under its own number.
        EXPECT_TRUE(automation::choosePopupCommand(4096 + 5));
    });
    std::vector<std::string> texts = browser_->statusTexts();
    std::vector<std::string> wanted = {cp932("プリンタを追加し、利用できるようにします。"),
                                       cp932("通常のプリンタを追加します。"),
                                       cp932("表示形式を変更するコマンドです。")};
    // The three texts must follow each other directly and in this order. Other texts may come
    // before and after them.
    EXPECT_NE(std::search(texts.begin(), texts.end(), wanted.begin(), wanted.end()), texts.end());
    // Leaving the menu lets the system view write its own text again.
    EXPECT_EQ(texts.back(), "1 " + cp932("個のオブジェクト"));
    MSG msg;
    // The message is only looked at and stays in the queue, so that pumpUntilIdle below delivers
    // it and the refresh takes place. The number is 0x7005, not the menu's 4101.
    ASSERT_TRUE(PeekMessageA(&msg, window_, WM_COMMAND, WM_COMMAND, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, 0x7005u);
    automation::pumpUntilIdle();
    EXPECT_EQ(names(), (std::vector<std::string>{"Sales"}));
}

TEST_F(HostedViews, TheToolsPopupTakesOnlyTheElementsThatAcceptItInFrontOfItsSeparator) {
    ASSERT_EQ(addPrinter("Sales", "Acme LaserWriter 9", "LPT2:"), ERROR_SUCCESS);
    show(foldext::CLSID_FLDLocalFolder);
    ASSERT_EQ(view_->UIActivate(SVUIA_ACTIVATE_FOCUS), S_OK);
    select(0);
    // The third popup of the installed menu, which already holds the browser's own entries Map and
    // Sync.
    HMENU tools = GetSubMenu(browser_->installed, 2);
    ASSERT_NE(tools, nullptr);
    // The group element adds nothing here, so the tool element's item gets the first number, 4096.
    // The second opening must give the same list, without a second copy of the item.
    std::vector<MenuItem> expected = {
        {"Map", 0x7102, {}}, {"-", 0, {}}, {"Tool status", 4096, {}}, {"-", 0, {}}, {"Sync", 0x7103, {}}};
    for (int opening = 0; opening < 2; ++opening) {
        SendMessageA(window_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(tools), 0);
        EXPECT_EQ(readMenu(tools), expected) << opening;
    }
    // Chosen from the menu bar, the command reaches the element through the view.
    clearLogs();
    // A high word and an lParam of zero mark a command from a menu. The element receives its own
    // offset, 4096 - 4096 = 0, and "show 1" is SW_SHOWNORMAL.
    SendMessageA(window_, WM_COMMAND, 4096, 0);
    EXPECT_EQ(toolLog(), "tool invoke 0 size " + std::to_string(sizeof(CMINVOKECOMMANDINFO)) + " show 1\n");
}

TEST_F(HostedViews, ElementsForAdministratorsTakePartWhileAnAdministratorBrowserHostsTheView) {
    // Replaces the registration made in SetUp and has to come before show(), where the view asks
    // the elements.
    registerExtensions(1, 3);
    ASSERT_EQ(addPrinter("Sales", "Acme LaserWriter 9", "LPT2:"), ERROR_SUCCESS);
    // Asks the folder for its background menu directly, not through the view, and returns how many
    // items the new popup at position 2 has. A shorter menu counts as 0.
    auto background = [&] {
        IShellFolder* local = folder(foldext::CLSID_FLDLocalFolder);
        IContextMenu* menu = nullptr;
        EXPECT_EQ(local->GetUIObjectOf(nullptr, 0, nullptr, IID_IContextMenu, nullptr,
                                       reinterpret_cast<void**>(&menu)),
                  S_OK);
        HMENU popup = CreatePopupMenu();
        if (menu) menu->QueryContextMenu(popup, 0, 4096, 8192, CMF_NORMAL);
        std::vector<MenuItem> items = readMenu(popup);
        DestroyMenu(popup);
        if (menu) menu->Release();
        return items.size() > 2 ? items[2].popup.size() : 0;
    };
    show(foldext::CLSID_FLDLocalFolder, FVM_DETAILS, true);
    EXPECT_EQ(background(), 2u) << "the add-printer command and the group element's item";
    // Destroying the window is enough to end the administrator state. The view and its browser
    // object both still exist when the count drops to 1.
    EXPECT_EQ(view_->DestroyViewWindow(), S_OK);
    window_ = nullptr;
    EXPECT_EQ(background(), 1u) << "no browser hosts a local view any more";
}

// Adds a small network to the fixture: one server with a printer share and a disk share. The
// network has to be complete before show(), since the tests expect its items once the view has
// opened.
class HostedNetworkView : public HostedViews {
protected:
    void SetUp() override {
        HostedViews::SetUp();
        ASSERT_TRUE(inkw::spooler::enableNetwork("OFFICE").ok());
        ASSERT_TRUE(inkw::spooler::addNetworkServer("OFFICE", "PRTSRV").ok());
        inkw::spooler::SharedPrinter shared;
        shared.driver = "ZOK Quillmark 450 ZPDL2";
        ASSERT_TRUE(inkw::spooler::addNetworkShare("PRTSRV", "QM", "", &shared).ok());
        // The null printer makes this a share without a printer, which the server's view must
        // leave out.
        ASSERT_TRUE(inkw::spooler::addNetworkShare("PRTSRV", "DOCS", "", nullptr).ok());
    }
};

TEST_F(HostedNetworkView, DeleteStaysGrayedAndPropertiesNeedsFocusAndASelection) {
    show(foldext::CLSID_FLDNetworkFolder);
    ASSERT_GT(SendMessageA(list_, LVM_GETITEMCOUNT, 0, 0), 0);
    EXPECT_EQ(toolbarState(5), TBSTATE_INDETERMINATE);
    EXPECT_EQ(toolbarState(10), TBSTATE_INDETERMINATE);
    // The steps build on each other: a selection alone, then focus as well, then focus without a
    // selection. Only the middle state enables properties, while delete stays grayed even there.
    select(0);
    EXPECT_EQ(toolbarState(10), TBSTATE_INDETERMINATE) << "no focus yet";
    EXPECT_EQ(view_->UIActivate(SVUIA_ACTIVATE_FOCUS), S_OK);
    EXPECT_EQ(toolbarState(10), TBSTATE_ENABLED);
    EXPECT_EQ(toolbarState(5), TBSTATE_INDETERMINATE);
    // The mask names the selected bit and the state leaves it at zero, which clears the selection.
    // The focus mark is not in the mask and stays as it was.
    LVITEMA none{};
    none.stateMask = LVIS_SELECTED;
    SendMessageA(list_, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&none));
    EXPECT_EQ(toolbarState(10), TBSTATE_INDETERMINATE);
}

// The system view draws the network items with the pictures of their icon objects, the same
// ones the browser's tree shows; foldext leaves them as they are.
TEST_F(HostedNetworkView, EveryItemShowsThePictureOfItsIconObjectInBothSizes) {
    show(foldext::CLSID_FLDNetworkFolder, FVM_SMALLICON);
    IShellFolder* top = folder(foldext::CLSID_FLDNetworkFolder);
    // The picture an item should have, taken from its icon object. `f` is a parameter because the
    // same check is made later inside the server.
    auto expected = [&](IShellFolder* f, const std::string& name, bool small) {
        LPCITEMIDLIST item = itemNamed(f, name);
        IExtractIconA* icon = nullptr;
        EXPECT_EQ(
            f->GetUIObjectOf(nullptr, 1, &item, IID_IExtractIconA, nullptr, reinterpret_cast<void**>(&icon)),
            S_OK);
        if (!icon) return std::vector<COLORREF>{};
        char file[MAX_PATH] = {};
        int index = 0;
        UINT flags = 0;
        icon->GetIconLocation(GIL_FORSHELL, file, sizeof file, &index, &flags);
        HICON large = nullptr, smallIcon = nullptr;
        int cx = GetSystemMetrics(SM_CXICON), cxSmall = GetSystemMetrics(SM_CXSMICON);
        icon->Extract(file, static_cast<UINT>(index), &large, &smallIcon, MAKELONG(cx, cxSmall));
        icon->Release();
        // As an image list of that size holds it (which fits a picture of another size to it).
        int size = small ? cxSmall : cx;
        HIMAGELIST one = ImageList_Create(size, size, ILC_MASK | ILC_COLOR24, 1, 1);
        // The image list keeps a copy of the picture, so the list and the three icons are all
        // released separately below.
        ImageList_ReplaceIcon(one, -1, small ? smallIcon : large);
        HICON held = ImageList_GetIcon(one, 0, ILD_NORMAL);
        std::vector<COLORREF> p = held ? folder_test::pixelsOf(held, size) : std::vector<COLORREF>{};
        if (held) DestroyIcon(held);
        ImageList_Destroy(one);
        DestroyIcon(large);
        DestroyIcon(smallIcon);
        return p;
    };
    // The picture the list really uses, in the chosen size. A missing image list or a negative
    // image index gives an empty result.
    auto shown = [&](int item, bool small) {
        LVITEMA row{};
        row.mask = LVIF_IMAGE;
        row.iItem = item;
        SendMessageA(list_, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&row));
        auto images = reinterpret_cast<HIMAGELIST>(
            SendMessageA(list_, LVM_GETIMAGELIST, small ? LVSIL_SMALL : LVSIL_NORMAL, 0));
        HICON icon = images && row.iImage >= 0 ? ImageList_GetIcon(images, row.iImage, ILD_NORMAL) : nullptr;
        if (!icon) return std::vector<COLORREF>{};
        std::vector<COLORREF> p =
            folder_test::pixelsOf(icon, GetSystemMetrics(small ? SM_CXSMICON : SM_CXICON));
        DestroyIcon(icon);
        return p;
    };
    std::vector<std::string> all = names();
    ASSERT_EQ(all.size(), 2u);
    for (int i = 0; i < 2; ++i)
        for (bool small : {true, false}) {
            std::vector<COLORREF> want = expected(top, all[size_t(i)], small);
            // Two empty results would compare as equal, so the expected picture must exist before
            // it is compared.
            ASSERT_FALSE(want.empty());
            EXPECT_EQ(shown(i, small), want) << all[size_t(i)] << (small ? " small" : " large");
        }

    // On the screen: the small picture where the list puts the first item's icon.
    RECT box{};
    // LVM_GETITEMRECT reads from `left` which part of the item is wanted, then overwrites the
    // whole rectangle with the answer.
    box.left = LVIR_ICON;
    ASSERT_TRUE(SendMessageA(list_, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&box)));
    std::optional<inkw::display::Image> screen = inkw::display::capture(list_);
    ASSERT_TRUE(screen);
    RECT client{};
    GetClientRect(list_, &client);
    POINT origin{0, 0};
    MapWindowPoints(list_, nullptr, &origin, 1);
    RECT frame{};
    GetWindowRect(list_, &frame);
    // Item rectangles count from the client area, but the captured image from the window's corner.
    // With a window at 100 and a client area at 102, dx is 2, and client column 4 is column 6 of
    // the image.
    int dx = origin.x - frame.left, dy = origin.y - frame.top;
    // A pixel near the bottom right corner of the client area stands for the background. This
    // relies on no item reaching that far, which holds for the two items here.
    uint32_t background = screen->at(dx + client.right - 2, dy + client.bottom - 2);
    int painted = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            if (screen->at(dx + x, dy + y) != background) ++painted;
    EXPECT_GT(painted, 20) << "the first item's icon area holds nothing but the background";

    // Inside the server, the printer share too.
    IShellFolder* server = nullptr;
    ASSERT_EQ(top->BindToObject(itemNamed(top, "PRTSRV"), nullptr, IID_IShellFolder,
                                reinterpret_cast<void**>(&server)),
              S_OK);
    keep(server);
    // Old window, old view and old browser go in this order, because each depends on the next.
    // view_ is set to null before anything can fail, so that TearDown does not touch the released
    // view.
    view_->DestroyViewWindow();
    view_->Release();
    view_ = nullptr;
    browser_ = std::make_unique<ViewBrowser>();
    // show() takes a class identifier and cannot open a folder reached by binding, so its steps
    // are repeated here for the server.
    ASSERT_EQ(server->CreateViewObject(browser_->pane, IID_IShellView, reinterpret_cast<void**>(&view_)),
              S_OK);
    FOLDERSETTINGS settings{FVM_DETAILS, 0};
    RECT rect{0, 0, 600, 380};
    ASSERT_EQ(view_->CreateViewWindow(nullptr, &settings, browser_.get(), &rect, &window_), S_OK);
    list_ = FindWindowExA(window_, nullptr, "SysListView32", nullptr);
    automation::pumpUntilIdle();
    ASSERT_EQ(names(), (std::vector<std::string>{"QM"}));
    EXPECT_EQ(shown(0, true), expected(server, "QM", true));
}

TEST_F(HostedNetworkView, AServerShowsItsPrinterShareButNotItsDiskShare) {
    IShellFolder* top = folder(foldext::CLSID_FLDNetworkFolder);
    ASSERT_NE(top, nullptr);
    IShellFolder* server = nullptr;
    ASSERT_EQ(top->BindToObject(itemNamed(top, "PRTSRV"), nullptr, IID_IShellFolder,
                                reinterpret_cast<void**>(&server)),
              S_OK);
    keep(server);
    browser_ = std::make_unique<ViewBrowser>();
    ASSERT_EQ(server->CreateViewObject(browser_->pane, IID_IShellView, reinterpret_cast<void**>(&view_)),
              S_OK);
    FOLDERSETTINGS settings{FVM_DETAILS, 0};
    RECT rect{0, 0, 600, 380};
    ASSERT_EQ(view_->CreateViewWindow(nullptr, &settings, browser_.get(), &rect, &window_), S_OK);
    list_ = FindWindowExA(window_, nullptr, "SysListView32", nullptr);
    automation::pumpUntilIdle();
    // Only QM is listed: DOCS was added without a printer. The refresh below makes the system view
    // list its items again, and the disk share must not come back with it.
    EXPECT_EQ(names(), (std::vector<std::string>{"QM"}));
    EXPECT_EQ(view_->Refresh(), S_OK);
    automation::pumpUntilIdle();
    EXPECT_EQ(names(), (std::vector<std::string>{"QM"})) << "after the system view listed its items again";
}

TEST_F(HostedNetworkView, EnterOnAServerBrowsesIntoItAndOnAPrinterShareLeavesItToTheSystemView) {
    show(foldext::CLSID_FLDNetworkFolder);
    // Sends the view the notification its list would send for the Enter key. The item is selected
    // first, because the notification itself does not name one.
    auto enter = [&](int item) {
        select(item);
        NMHDR header{list_, 1, static_cast<UINT>(NM_RETURN)};
        SendMessageA(window_, WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&header));
    };
    int server = indexOf("PRTSRV");
    ASSERT_GE(server, 0);
    enter(server);
    ASSERT_EQ(browser_->browsed.size(), 1u);
    // SBSP_RELATIVE means that the item identifier passed along is relative to the folder shown,
    // so it can be looked up in `top` below.
    EXPECT_EQ(browser_->browseFlags[0], static_cast<UINT>(SBSP_SAMEBROWSER | SBSP_RELATIVE));
    IShellFolder* top = folder(foldext::CLSID_FLDNetworkFolder);
    EXPECT_EQ(nameOf(top, browser_->browsed[0]), "PRTSRV");

    // Inside the server: the printer share is opened by the system view as a printer, not browsed.
    view_->DestroyViewWindow();
    view_->Release();
    view_ = nullptr;
    IShellFolder* inside = nullptr;
    ASSERT_EQ(top->BindToObject(itemNamed(top, "PRTSRV"), nullptr, IID_IShellFolder,
                                reinterpret_cast<void**>(&inside)),
              S_OK);
    keep(inside);
    browser_ = std::make_unique<ViewBrowser>();
    ASSERT_EQ(inside->CreateViewObject(browser_->pane, IID_IShellView, reinterpret_cast<void**>(&view_)),
              S_OK);
    FOLDERSETTINGS settings{FVM_DETAILS, 0};
    RECT rect{0, 0, 600, 380};
    ASSERT_EQ(view_->CreateViewWindow(nullptr, &settings, browser_.get(), &rect, &window_), S_OK);
    list_ = FindWindowExA(window_, nullptr, "SysListView32", nullptr);
    ASSERT_EQ(indexOf("QM"), 0);
    enter(0);
    EXPECT_TRUE(browser_->browsed.empty());
}

}  // namespace

namespace {

// Needs neither a view nor the extension elements, so it builds on the plain folder fixture.
class BrowserWrappers : public folder_test::FolderMachine {};

TEST_F(BrowserWrappers, WithoutARealBrowserTheyFailAndKeepTheirButtonsAndMenuToThemselves) {
    auto get = reinterpret_cast<LPFNGETCLASSOBJECT>(GetProcAddress(foldext_, "DllGetClassObject"));
    // Both wrapper classes have to pass the same checks. Each object is created through the class
    // factory and has no real browser behind it.
    for (const CLSID* clsid : {&foldext::CLSID_FLDLocalBrowser, &foldext::CLSID_FLDNetworkBrowser}) {
        IClassFactory* factory = nullptr;
        ASSERT_EQ(get(*clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
        IShellBrowser* wrapper = nullptr;
        ASSERT_EQ(factory->CreateInstance(nullptr, IID_IShellBrowser, reinterpret_cast<void**>(&wrapper)),
                  S_OK);
        factory->Release();
        HWND window = reinterpret_cast<HWND>(1);
        EXPECT_EQ(wrapper->GetWindow(&window), E_FAIL);
        EXPECT_EQ(wrapper->BrowseObject(nullptr, SBSP_RELATIVE), E_FAIL);
        EXPECT_EQ(wrapper->RemoveMenusSB(nullptr), E_FAIL);
        // The value 2 is no real menu handle. Success shows that the wrapper does not try to use
        // it.
        EXPECT_EQ(wrapper->SetMenuSB(reinterpret_cast<HMENU>(2), nullptr, nullptr), S_OK) << "only stored";
        std::vector<TBBUTTON> buttons(256);
        // 255 buttons are the most that is accepted. The buffer has room for 256, so the first
        // call is refused for its count and the second one passes.
        EXPECT_EQ(wrapper->SetToolbarItems(buttons.data(), 256, FCT_MERGE), E_INVALIDARG);
        EXPECT_EQ(wrapper->SetToolbarItems(buttons.data(), 255, FCT_MERGE), S_OK);
        EXPECT_EQ(wrapper->SetToolbarItems(nullptr, 1, FCT_MERGE), E_POINTER);
        wrapper->Release();
    }
}

}  // namespace
