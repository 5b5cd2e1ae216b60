// The group window's visible side through the loaded plug-in: its settings at start and at its
// end, the menu and its toggles, the icon's animation, help, the authority refusal, the
// sent-documents list following the queue, and the version dialog.
#include <inkw/effects.h>
#include <inkw/machine_settings.h>

#include "group_fixture.h"

namespace lampbase_test {
namespace {

namespace automation = inkw::automation;
using inkw_test::cp932;

// The group's name is part of the key, so settings belong to one user and one group. It has to
// agree with kGroup.
constexpr const char* kSettings = "Software\\ZOK\\Inkwarden\\Group 3F\\DSW";

// Gives nothing when the key or value is missing or is not a REG_DWORD, so a test can tell a
// setting that was not written from one stored as 0.
std::optional<DWORD> setting(const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettings, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
    DWORD value = 0, size = sizeof value, type = 0;
    LONG rc = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS || type != REG_DWORD) return std::nullopt;
    return value;
}

// Creates the key if needed, so settings can be laid down before the window has run for the first
// time. They have to be there before init to count.
void store(const char* name, DWORD value) {
    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyExA(HKEY_CURRENT_USER, kSettings, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

// Adds a common start that prepares everything but does not open the window. The tests put stored
// settings, conditions or delays between start and init.
class GroupWindowPanes : public GroupWindow {
protected:
    void start() {
        load();
        addSpoolerGroup(true);
        addSimulatedGroup();
    }
    // The resource number of the first icon in the pane's display list, after a pending paint has
    // been carried out; nothing if no icon was drawn.
    std::optional<int> iconShown() {
        UpdateWindow(infoPane());
        for (const inkw::display::Op& op : inkw::display::displayList(infoPane()))
            if (op.kind == inkw::display::OpKind::Icon) return op.resource;
        return std::nullopt;
    }
};

// Stored values that cannot be used are replaced by defaults, which are written back at once. The
// window's size is different: it is saved when the window ends.
TEST_F(GroupWindowPanes, FirstStartWritesItsDefaultsAndCentresTheWindow) {
    start();
    store("WindowPosX", 5000);  // beyond the screen
    // A usable value by itself, yet the window is centred in both directions, because the position
    // is given up as a whole when one coordinate is off the screen.
    store("WindowPosY", 10);
    store("StatusColWidth", 300);  // without "WindowWidth" the stored widths do not count
    ASSERT_EQ(init(), 0);
    RECT r{};
    GetWindowRect(main, &r);
    EXPECT_EQ(r.right - r.left, 500);
    EXPECT_EQ(r.bottom - r.top, 300);
    // On a screen of 1024 by 768, for example, this gives 262 from the left and, in the next line,
    // 234 from the top.
    EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - 500) / 2);
    EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - 300) / 2);
    EXPECT_EQ(setting("WindowPosX"), DWORD(r.left));
    EXPECT_EQ(setting("WindowPosY"), DWORD(r.top));
    // The stored 300 has been overwritten with the default, so the stale width cannot come back at
    // a later start.
    EXPECT_EQ(setting("StatusColWidth"), 145u);
    EXPECT_EQ(setting("ModelColWidth"), 99u);
    EXPECT_EQ(setting("EndPrintedMsg"), 1u);
    EXPECT_EQ(setting("Animation"), 1u);
    EXPECT_EQ(setting("AlwaysOnTop"), 0u);
    EXPECT_FALSE(setting("WindowWidth")) << "the size is written only at the end";
    EXPECT_EQ(SendMessageA(memberList(), LVM_GETCOLUMNWIDTH, 1, 0), 145);

    // At its end the window saves what it has, the list's column widths as they are then.
    SendMessageA(memberList(), LVM_SETCOLUMNWIDTH, 2, 120);
    // The column is widened before this call because destroying the window is what saves the
    // widths. Column 2 is the location, so the 120 turns up under its name.
    destroy(main);
    main = nullptr;
    pumpAwhile(10);
    EXPECT_EQ(setting("WindowWidth"), 500u);
    EXPECT_EQ(setting("WindowHeight"), 300u);
    EXPECT_EQ(setting("LocationColWidth"), 120u);
}

// The counterpart of the first start: here "WindowWidth" is stored, so the stored column width
// counts as well.
TEST_F(GroupWindowPanes, StoredSettingsAreUsed) {
    start();
    for (auto [name, value] : {std::pair{"WindowWidth", 640u},
                               {"WindowHeight", 400u},
                               {"WindowPosX", 20u},
                               {"WindowPosY", 30u},
                               {"PrnNameColWidth", 200u},
                               {"AlwaysOnTop", 1u},
                               {"Animation", 0u}})
        store(name, value);
    ASSERT_EQ(init(), 0);
    RECT r{};
    GetWindowRect(main, &r);
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.top, 30);
    EXPECT_EQ(r.right - r.left, 640);
    EXPECT_EQ(SendMessageA(memberList(), LVM_GETCOLUMNWIDTH, 0, 0), 200);
    HMENU menu = GetMenu(main);
    // Commands 116, 115 and 114 are always on top, animation and the printing-finished notice. The
    // last has no stored value and shows its default, switched on.
    EXPECT_TRUE(GetMenuState(menu, 116, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(GetMenuState(menu, 115, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(menu, 114, MF_BYCOMMAND) & MF_CHECKED);
    ASSERT_EQ(display(main, 1), 0);
    // Looked at after display, once the window has been shown with its stored setting.
    EXPECT_TRUE(GetWindowLongA(main, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // The panes fill the client area: the information pane 48 high at 2, the list from 52.
    RECT client{}, list{};
    GetClientRect(main, &client);
    GetWindowRect(memberList(), &list);
    // A RECT is two POINTs, hence the count of 2. The list's screen coordinates become client
    // coordinates of the main window and can be compared with its client area.
    MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&list), 2);
    // The pane ends at 2 + 48 = 50, and a gap of 2 leads to 52.
    EXPECT_EQ(list.top, 52);
    EXPECT_EQ(list.right - list.left, client.right);
    EXPECT_EQ(list.bottom, client.bottom);
}

// The labels carry two mnemonics, a Latin letter between \x1e and \x1f and a kana after \x1f. The
// test looks for them in the menu's JSON form.
TEST_F(GroupWindowPanes, TheMenuCarriesItsCommandsWithTheirDoubleMnemonics) {
    start();
    ASSERT_EQ(init(), 0);
    std::string json = automation::menuJson(GetMenu(main));  // texts in UTF-8
    // Some literals are split after \x1e because a hex escape takes in the hex digits that follow:
    // with A, C, D or F directly behind it, the letter would become part of the number. S, P, N
    // and H are no hex digits and need no split.
    for (const char* label : {"ドキュメント(\x1e"
                              "D\x1fﾄ)",
                              "送信ドキュメント一覧(\x1eS\x1fｿ)...", "印刷ドキュメント一覧(\x1eP\x1fｲ)...",
                              "グループプリンタの構成情報(\x1e"
                              "C\x1fｺ)...",
                              "印刷終了を通知する(\x1eN\x1fﾂ)",
                              "アニメーションを行う(\x1e"
                              "A\x1fｱ)",
                              "常に手前に表示する(\x1e"
                              "F\x1fﾃ)",
                              "トピックの検索(\x1eH\x1fﾓ)...",
                              "バージョン情報(\x1e"
                              "A\x1fｼ)..."}) {
        std::string escaped;
        for (char c : std::string(label)) {
            if (c == '\x1e')
                escaped += "\\u001e";
            else if (c == '\x1f')
                escaped += "\\u001f";
            else
                escaped += c;
        }
        EXPECT_NE(json.find(escaped), std::string::npos) << label << "\n" << json;
    }
}

TEST_F(GroupWindowPanes, AnErrorBlinksTheIconAndSwitchingAnimationOffStopsItAtItsFirstPicture) {
    start();
    // With the manual clock the animation moves when the test advances it, so the picture expected
    // at each step does not depend on the speed of the machine.
    automation::useManualClock();
    ASSERT_EQ(stathub::sim::setCondition(kGroup, "all-members-error"), 0);
    openDisplayed();
    EXPECT_EQ(infoText(), "グループに所属するプリンタがすべてエラーです");
    EXPECT_EQ(iconShown(), 2011);
    // A picture lasts 200 ms. After 200 ms the icon is 2012, and 400 ms later it is two pictures
    // further, at 2014.
    automation::advance(200);
    pumpAwhile(10);
    EXPECT_EQ(iconShown(), 2012);
    automation::advance(400);
    pumpAwhile(10);
    EXPECT_EQ(iconShown(), 2014);

    // Switching off does not freeze the picture reached: the icon goes from 2014 back to the
    // first, 2011.
    ASSERT_TRUE(automation::chooseMenuCommand(main, 115));
    EXPECT_FALSE(GetMenuState(GetMenu(main), 115, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_EQ(iconShown(), 2011);
    // At 200 ms a picture this would be five steps, so a timer still running would show.
    automation::advance(1000);
    pumpAwhile(10);
    EXPECT_EQ(iconShown(), 2011) << "the timer has stopped";

    // The error over, the icon is the group's own.
    ASSERT_EQ(stathub::sim::clearCondition(kGroup, "all-members-error"), 0);
    // pumpUntil measures its two seconds with the steady clock, so the manual clock does not hold
    // up this wait.
    ASSERT_TRUE(pumpUntil([&] { return iconShown() == 2001; }));
    destroy(main);
    main = nullptr;
    pumpAwhile(10);
    // The toggle made from the menu has been saved as 0 when the window ended.
    EXPECT_EQ(setting("Animation"), 0u);
}

// Asks for help three ways: from the menu with no help file named, by WM_HELP after one has been
// named, and from inside a dialog. Calls to WinHelp are read back from the recorded effects.
TEST_F(GroupWindowPanes, HelpWithoutAHelpFileSaysSoAndWithOneCallsIt) {
    start();
    openDisplayed();
    std::string text, caption;
    int handler = automation::onModal([&](automation::ModalKind, HWND box) {
        caption = inkw_test::u8(automation::windowText(box));
        // The message box also has a button among its children, so the message is picked out by a
        // word it contains.
        for (HWND c : automation::children(box)) {
            std::string t = inkw_test::u8(automation::windowText(c));
            if (t.find("ヘルプ") != std::string::npos) text = t;
        }
        EndDialog(box, IDOK);
        return true;
    });
    ASSERT_TRUE(automation::chooseMenuCommand(main, 151));
    automation::removeModalHandler(handler);
    EXPECT_EQ(text, "ヘルプはインストールされていません。");
    EXPECT_EQ(caption, "Inkwarden PSW - Group 3F");

    // Named afterwards, the help file is found at the next request.
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Inkwarden\\Printers\\Quillmark 450", 0,
                            KEY_ALL_ACCESS, &key),
              ERROR_SUCCESS);
    const char path[] = "C:\\HELP\\GROUP.HLP";
    // sizeof takes in the terminating null of the array, as REG_SZ wants.
    RegSetValueExA(key, "DSWHLP", 0, REG_SZ, reinterpret_cast<const BYTE*>(path), sizeof path);
    RegCloseKey(key);
    // Empties the record, so the count of calls below covers just the request that follows.
    inkw::effects::clear();
    SendMessageA(main, WM_HELP, 0, 0);
    std::vector<inkw::effects::Effect> calls = inkw::effects::read("WinHelpA");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].target, path);
    EXPECT_EQ(calls[0].data, 65001u);

    // A dialog hands help its table of controls and contexts.
    inkw::effects::clear();
    int dialogHandler = automation::onModal([&](automation::ModalKind, HWND dialog) {
        HELPINFO info{};
        info.cbSize = sizeof info;
        info.iContextType = HELPINFO_WINDOW;
        info.iCtrlId = 1222;
        info.hItemHandle = GetDlgItem(dialog, 1222);
        // WM_HELP brings the control in a HELPINFO, while WM_CONTEXTMENU carries the control's
        // window in wParam. Here the second is the button with id 2, which is IDCANCEL.
        SendMessageA(dialog, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        SendMessageA(dialog, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(GetDlgItem(dialog, 2)), 0);
        EndDialog(dialog, IDCANCEL);
        return true;
    });
    ASSERT_TRUE(automation::chooseMenuCommand(main, 113));
    automation::removeModalHandler(dialogHandler);
    calls = inkw::effects::read("WinHelpA");
    // One call for each of the two messages, in the order sent. They differ in the command, but
    // both receive the full table and not just the entry of the control asked about.
    ASSERT_EQ(calls.size(), 2u);
    const char* table =
        "1211:61001,1221:60401,1222:60402,1231:60403,1232:60404,1241:60405,1242:60406,2:60407";
    EXPECT_EQ(calls[0].flags, DWORD(HELP_WM_HELP));
    EXPECT_EQ(calls[0].field("ids"), table);
    EXPECT_EQ(calls[1].flags, DWORD(HELP_CONTEXTMENU));
    EXPECT_EQ(calls[1].field("ids"), table);
}

// display returns 0 even when the user is refused, so the refusal has to be seen from the dialog
// and from the window staying hidden.
TEST_F(GroupWindowPanes, AUserWithoutTheRightGetsTheAuthorityDialogAndASecondAskBeeps) {
    start();
    // Set before init, so the window finds this authority when it starts.
    ASSERT_EQ(stathub::sim::setNumber(kGroup, stathub::sim::Setting::Authority, 0x1E), 0);
    ASSERT_EQ(init(), 0);
    inkw::effects::clear();
    int opened = 0;
    std::string caption;
    std::size_t beeps = 0;
    // The first call leaves the dialog open and asks for the window again from inside it. The
    // handler is then called once more, and that call counts the beeps and closes the dialog. The
    // count is read before EndDialog, so it belongs to the second request.
    int handler = automation::onModal([&](automation::ModalKind, HWND dialog) {
        if (opened++ == 0) {
            caption = inkw_test::u8(automation::windowText(dialog));
            display(main, 1);  // asked again while the dialog is open
            return true;
        }
        beeps = inkw::effects::read("MessageBeep").size();
        EndDialog(dialog, IDOK);
        return true;
    });
    EXPECT_EQ(display(main, 1), 0);
    pumpAwhile(50);
    automation::removeModalHandler(handler);
    EXPECT_EQ(caption, "Inkwarden PSW - Group 3F");
    EXPECT_EQ(beeps, 1u);
    EXPECT_FALSE(IsWindowVisible(main));
    // A window popping up by itself does not ask the user.
    opened = 0;
    handler = automation::onModal([&](automation::ModalKind, HWND dialog) {
        ++opened;
        EndDialog(dialog, IDOK);
        return true;
    });
    // With 0 the window shows itself without a request by the user: it stays hidden and no dialog
    // opens.
    EXPECT_EQ(display(main, 0), 0);
    pumpAwhile(30);
    automation::removeModalHandler(handler);
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(IsWindowVisible(main));
}

// The dialog is opened with one document in the queue, and a second is sent while it is open; the
// list has to take it in without being reopened.
TEST_F(GroupWindowPanes, TheSentListFollowsTheGroupsQueue) {
    start();
    stathub::Delays held;
    held.sendMs = 600000;  // documents stay in the group printer's own queue
    ASSERT_EQ(stathub::sim::setDelays(kGroup, held), 0);
    // The document belongs to another user and is listed all the same, so this list is not limited
    // to the user's own documents.
    ASSERT_EQ(stathub::sim::printDocument(kGroup, "first.doc", "hanako", 1), 0);
    openDisplayed();
    std::vector<int> counts;
    std::string firstRow;
    int handler = automation::onModal([&](automation::ModalKind, HWND dialog) {
        HWND list = GetDlgItem(dialog, 1002);
        counts.push_back(int(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)));
        // The first call reads the owner from column 1, sends the second document and returns
        // false, which keeps the dialog open and the handler being called.
        if (counts.size() == 1) {
            char text[100] = {};
            LVITEMA it{};
            it.iSubItem = 1;
            it.pszText = text;
            it.cchTextMax = sizeof text;
            SendMessageA(list, LVM_GETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&it));
            firstRow = text;
            stathub::sim::printDocument(kGroup, "second.doc", "user", 1);
            return false;
        }
        // Earlier calls may still find one row, as the list needs a moment to follow the queue.
        // That is why the number of calls is checked with at least two and not an exact figure.
        if (counts.back() < 2) return false;
        EndDialog(dialog, IDCANCEL);
        return true;
    });
    ASSERT_TRUE(automation::chooseMenuCommand(main, 111));
    automation::removeModalHandler(handler);
    ASSERT_GE(counts.size(), 2u);
    EXPECT_EQ(counts.front(), 1);
    EXPECT_EQ(counts.back(), 2);
    EXPECT_EQ(firstRow, "hanako");
}

TEST_F(GroupWindowPanes, OnTheOldLookAMinimizedWindowDrawsItsStatusIcon) {
    // The Windows version is set before start loads the plug-in, so a choice made at loading or at
    // window creation already sees the old look.
    ASSERT_TRUE(inkw::machine::setWindowsVersion(inkw::machine::WindowsVersion::WindowsNT351).ok());
    automation::useManualClock();  // the icon stays on its first picture
    start();
    ASSERT_EQ(stathub::sim::setCondition(kGroup, "all-members-error"), 0);
    openDisplayed();
    ShowWindow(main, SW_MINIMIZE);
    pumpAwhile(20);
    ASSERT_TRUE(IsIconic(main));
    // Asks for a repaint of the minimised main window itself; on this version the icon is drawn by
    // the window and not in the pane.
    InvalidateRect(main, nullptr, TRUE);
    UpdateWindow(main);
    std::optional<inkw::display::Op> icon;
    // Reads the display list of main and keeps the last icon, unlike iconShown, which takes the
    // first one in the information pane.
    for (const inkw::display::Op& op : inkw::display::displayList(main))
        if (op.kind == inkw::display::OpKind::Icon) icon = op;
    ASSERT_TRUE(icon) << inkw::display::displayListJson(main);
    // The same first picture as in the open window's pane, drawn at the origin of the small icon
    // window.
    EXPECT_EQ(icon->resource, 2011);
    EXPECT_EQ(icon->rect.left, 0);
    EXPECT_EQ(icon->rect.top, 0);
    EXPECT_TRUE(SendMessageA(main, WM_QUERYDRAGICON, 0, 0)) << "the current icon is dragged";
}

TEST_F(GroupWindowPanes, TheVersionDialogShowsTheLibrarysFileVersion) {
    start();
    openDisplayed();
    std::string line;
    int handler = automation::onModal([&](automation::ModalKind, HWND dialog) {
        // The text is plain ASCII and is compared without conversion to UTF-8.
        line = automation::windowText(GetDlgItem(dialog, 1502));
        EndDialog(dialog, IDOK);
        return true;
    });
    ASSERT_TRUE(automation::chooseMenuCommand(main, 152));
    automation::removeModalHandler(handler);
    // Follows the version of the library file, so raising that version means changing this text
    // too.
    EXPECT_EQ(line, "Version 1.00.000");
}

}  // namespace
}  // namespace lampbase_test
