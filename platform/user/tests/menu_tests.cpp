// Menus built, merged and queried by command and by position; the messages of a user opening a
// menu and of a popup menu; keys, key state and accelerators.
#include <gtest/gtest.h>
#include <inkw/automation.h>
#include <inkw/machine_settings.h>
#include <inkw_test/fresh_machine.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

using inkw::automation::MessageRecorder;

LRESULT CALLBACK plainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

class Menus : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        WNDCLASSA wc{};
        wc.lpfnWndProc = plainProc;
        wc.lpszClassName = "M";
        ASSERT_TRUE(RegisterClassA(&wc));
        // ファイル(&F): 開く(&O) 100, 保存 101 (disabled), separator, 表示 > 一覧 200, 詳細 201
        bar = CreateMenu();
        file = CreatePopupMenu();
        view = CreatePopupMenu();
        AppendMenuA(file, MF_STRING, 100, "\x8a\x4a\x82\xad(&O)\tCtrl+O");
        AppendMenuA(file, MF_STRING | MF_GRAYED, 101, "\x95\xdb\x91\xb6");
        AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(view, MF_STRING, 200, "\x88\xea\x97\x97");
        AppendMenuA(view, MF_STRING, 201, "\x8f\xda\x8d\xd7");
        AppendMenuA(file, MF_POPUP, reinterpret_cast<UINT_PTR>(view), "\x95\x5c\x8e\xa6");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "\x83\x74\x83\x40\x83\x43\x83\x8b(&F)");
        hwnd = CreateWindowExA(0, "M", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, bar,
                               nullptr, nullptr);
        ASSERT_TRUE(hwnd);
        inkw::automation::pumpUntilIdle();
    }
    HMENU bar = nullptr, file = nullptr, view = nullptr;
    HWND hwnd = nullptr;
};

TEST_F(Menus, QueriedByCommandAndByPosition) {
    EXPECT_EQ(GetMenu(hwnd), bar);
    EXPECT_EQ(GetMenuItemCount(file), 4);
    EXPECT_EQ(GetMenuItemID(file, 0), 100u);
    EXPECT_EQ(GetMenuItemID(file, 3), UINT(-1));  // a popup
    EXPECT_EQ(GetSubMenu(file, 3), view);
    char buf[64];
    // By command, the search goes into popups.
    EXPECT_EQ(GetMenuStringA(bar, 201, buf, sizeof buf, MF_BYCOMMAND), 4);
    EXPECT_STREQ(buf, "\x8f\xda\x8d\xd7");
    EXPECT_EQ(GetMenuState(bar, 101, MF_BYCOMMAND), UINT(MF_GRAYED));
    EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION), UINT(MF_SEPARATOR));
    EXPECT_EQ(GetMenuState(file, 3, MF_BYPOSITION), UINT(MF_POPUP | (2 << 8)));
    EXPECT_EQ(GetMenuState(bar, 999, MF_BYCOMMAND), UINT(-1));
    EXPECT_EQ(EnableMenuItem(bar, 101, MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(CheckMenuItem(bar, 200, MF_CHECKED), DWORD(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(bar, 200, MF_UNCHECKED), DWORD(MF_CHECKED));

    MENUITEMINFOA mi{};
    mi.cbSize = sizeof mi;
    mi.fMask = MIIM_ID | MIIM_STATE | MIIM_TYPE | MIIM_DATA | MIIM_SUBMENU;
    mi.dwTypeData = buf;
    mi.cch = sizeof buf;
    ASSERT_TRUE(GetMenuItemInfoA(file, 0, TRUE, &mi));
    EXPECT_EQ(mi.wID, 100u);
    EXPECT_EQ(mi.fType, UINT(MFT_STRING));
    EXPECT_EQ(std::string(buf), "\x8a\x4a\x82\xad(&O)\tCtrl+O");
    EXPECT_EQ(mi.cch, 15u);
    mi.fMask = MIIM_DATA | MIIM_STATE;
    mi.dwItemData = 0xABCDEF0123ULL;
    mi.fState = MFS_CHECKED;
    ASSERT_TRUE(SetMenuItemInfoA(bar, 100, FALSE, &mi));
    MENUITEMINFOA back{};
    back.cbSize = sizeof back;
    back.fMask = MIIM_DATA | MIIM_STATE;
    ASSERT_TRUE(GetMenuItemInfoA(file, 100, FALSE, &back));
    EXPECT_EQ(back.dwItemData, ULONG_PTR(0xABCDEF0123ULL));
    EXPECT_EQ(back.fState, UINT(MFS_CHECKED));

    // Merging as the folder code does: insert before a command, remove by position, delete.
    MENUITEMINFOA add{};
    add.cbSize = sizeof add;
    add.fMask = MIIM_ID | MIIM_TYPE;
    add.fType = MFT_STRING;
    add.wID = 150;
    char text[] = "new";
    add.dwTypeData = text;
    ASSERT_TRUE(InsertMenuItemA(bar, 101, FALSE, &add));  // by command: lands in the file popup
    EXPECT_EQ(GetMenuItemID(file, 1), 150u);
    ASSERT_TRUE(InsertMenuA(file, 0, MF_BYPOSITION | MF_STRING, 90, "first"));
    EXPECT_EQ(GetMenuItemID(file, 0), 90u);
    ASSERT_TRUE(ModifyMenuA(file, 90, MF_BYCOMMAND | MF_STRING, 91, "renamed"));
    EXPECT_EQ(GetMenuItemID(file, 0), 91u);
    ASSERT_TRUE(RemoveMenu(file, 4 + 1, MF_BYPOSITION));  // the view popup, kept alive
    EXPECT_TRUE(IsMenu(view));
    EXPECT_FALSE(DeleteMenu(file, 4 + 1, MF_BYPOSITION));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MENU_ITEM_NOT_FOUND));
    ASSERT_TRUE(AppendMenuA(file, MF_POPUP, reinterpret_cast<UINT_PTR>(view), "v"));
    ASSERT_TRUE(DeleteMenu(file, GetMenuItemCount(file) - 1, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(view));  // deleting a popup destroys it
    EXPECT_EQ(GetMenuItemCount(reinterpret_cast<HMENU>(0x1234)), -1);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_MENU_HANDLE));
}

// Menus merged later find their places by separators' identifiers (the shell's menu groups).
TEST_F(Menus, SeparatorsKeepTheIdentifiersTheyWereMadeWith) {
    HMENU marks = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuA(marks, MF_STRING, 10, "a"));
    ASSERT_TRUE(AppendMenuA(marks, MF_SEPARATOR, 0x80C1, nullptr));
    ASSERT_TRUE(InsertMenuA(marks, 0, MF_BYPOSITION | MF_SEPARATOR, 0x80C2, nullptr));
    const UINT expected[] = {0x80C2, 10, 0x80C1};
    for (int i = 0; i < 3; ++i) {
        MENUITEMINFOA mi{};
        mi.cbSize = sizeof mi;
        mi.fMask = MIIM_ID | MIIM_TYPE;
        ASSERT_TRUE(GetMenuItemInfoA(marks, UINT(i), TRUE, &mi));
        EXPECT_EQ(mi.wID, expected[i]) << "item " << i;
        EXPECT_EQ(mi.fType, i == 1 ? UINT(MFT_STRING) : UINT(MFT_SEPARATOR)) << "item " << i;
        EXPECT_EQ(GetMenuItemID(marks, i), expected[i]) << "item " << i;
    }
    DestroyMenu(marks);
}

// A lookup by command finds the first item of that identifier whatever its kind, separators (most
// of them 0) included, in the menu's order: a popup's items before the items after the popup.
TEST_F(Menus, LookupsByCommandFindSeparatorsByTheirIdentifiers) {
    HMENU m = CreatePopupMenu(), sub = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuA(m, MF_STRING, 5, "a"));
    ASSERT_TRUE(AppendMenuA(m, MF_SEPARATOR, 0, nullptr));  // 1
    ASSERT_TRUE(AppendMenuA(m, MF_SEPARATOR, 7, nullptr));  // 2
    ASSERT_TRUE(AppendMenuA(m, MF_STRING, 7, "seven"));     // 3
    ASSERT_TRUE(AppendMenuA(sub, MF_SEPARATOR, 9, nullptr));
    ASSERT_TRUE(AppendMenuA(m, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "sub"));  // 4
    ASSERT_TRUE(AppendMenuA(m, MF_STRING, 9, "nine"));                              // 5
    struct Case {
        UINT command;
        HMENU menu;
        UINT position;
    };
    for (Case c : {Case{0, m, 1}, Case{7, m, 2}, Case{9, sub, 0}}) {
        EXPECT_EQ(GetMenuState(m, c.command, MF_BYCOMMAND), GetMenuState(c.menu, c.position, MF_BYPOSITION))
            << c.command;
        EXPECT_TRUE(GetMenuState(m, c.command, MF_BYCOMMAND) & MF_SEPARATOR) << c.command;
    }
    // Checking, enabling and changing by command act on the separator, not on the string after it.
    EXPECT_EQ(CheckMenuItem(m, 7, MF_BYCOMMAND | MF_CHECKED), DWORD(MF_UNCHECKED));
    EXPECT_TRUE(GetMenuState(m, 2, MF_BYPOSITION) & MF_CHECKED);
    EXPECT_FALSE(GetMenuState(m, 3, MF_BYPOSITION) & MF_CHECKED);
    EXPECT_NE(EnableMenuItem(m, 0, MF_BYCOMMAND | MF_GRAYED), -1);
    EXPECT_TRUE(GetMenuState(m, 1, MF_BYPOSITION) & MF_GRAYED);
    ASSERT_TRUE(ModifyMenuA(m, 7, MF_BYCOMMAND | MF_STRING, 8, "eight"));
    char text[16] = {};
    EXPECT_EQ(GetMenuStringA(m, 2, text, sizeof text, MF_BYPOSITION), 5);
    EXPECT_STREQ(text, "eight");
    EXPECT_EQ(GetMenuItemID(m, 3), 7u);
    EXPECT_EQ(GetMenuState(m, 7, MF_BYCOMMAND), GetMenuState(m, 3, MF_BYPOSITION));  // the string now
    DestroyMenu(m);
}

TEST_F(Menus, RadioChecksAndDefaultItems) {
    HMENU m = CreatePopupMenu();
    for (UINT id = 10; id < 14; ++id) AppendMenuA(m, MF_STRING, id, "x");
    CheckMenuItem(m, 13, MF_CHECKED);
    ASSERT_TRUE(CheckMenuRadioItem(m, 10, 12, 11, MF_BYCOMMAND));
    struct Want {
        UINT id;
        bool checked;
    };
    for (Want w : {Want{10, false}, Want{11, true}, Want{12, false}, Want{13, true}}) {
        EXPECT_EQ((GetMenuState(m, w.id, MF_BYCOMMAND) & MF_CHECKED) != 0, w.checked) << w.id;
    }
    MENUITEMINFOA mi{};
    mi.cbSize = sizeof mi;
    mi.fMask = MIIM_FTYPE;
    GetMenuItemInfoA(m, 11, FALSE, &mi);
    EXPECT_TRUE(mi.fType & MFT_RADIOCHECK);
    ASSERT_TRUE(CheckMenuRadioItem(m, 0, 2, 2, MF_BYPOSITION));
    EXPECT_FALSE(GetMenuState(m, 11, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(m, 12, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(CheckMenuRadioItem(m, 0, 2, 3, MF_BYPOSITION));

    EXPECT_EQ(GetMenuDefaultItem(m, FALSE, 0), UINT(-1));
    ASSERT_TRUE(SetMenuDefaultItem(m, 12, FALSE));
    EXPECT_EQ(GetMenuDefaultItem(m, FALSE, 0), 12u);
    EXPECT_EQ(GetMenuDefaultItem(m, TRUE, 0), 2u);
    ASSERT_TRUE(SetMenuDefaultItem(m, 1, TRUE));  // one default per menu
    EXPECT_EQ(GetMenuDefaultItem(m, FALSE, 0), 11u);
    EnableMenuItem(m, 11, MF_GRAYED);
    EXPECT_EQ(GetMenuDefaultItem(m, FALSE, 0), UINT(-1));
    EXPECT_EQ(GetMenuDefaultItem(m, FALSE, GMDI_USEDISABLED), 11u);
    ASSERT_TRUE(SetMenuDefaultItem(m, UINT(-1), FALSE));
    EXPECT_EQ(GetMenuDefaultItem(m, FALSE, GMDI_USEDISABLED), UINT(-1));
    DestroyMenu(m);
}

TEST_F(Menus, SystemMenuHasTheStandardCommandsAndTheyCanBeRemoved) {
    HMENU sys = GetSystemMenu(hwnd, FALSE);
    ASSERT_TRUE(sys);
    EXPECT_EQ(GetSystemMenu(hwnd, FALSE), sys);
    for (UINT cmd : {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE})
        EXPECT_NE(GetMenuState(sys, cmd, MF_BYCOMMAND), UINT(-1)) << cmd;
    ASSERT_TRUE(DeleteMenu(sys, SC_MAXIMIZE, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuState(sys, SC_MAXIMIZE, MF_BYCOMMAND), UINT(-1));
    ASSERT_TRUE(inkw::automation::chooseSystemCommand(hwnd, SC_MINIMIZE));
    EXPECT_TRUE(IsIconic(hwnd));
}

// Alt+F4 closes the top-level window, with the focus on it and with the focus in a child.
TEST_F(Menus, AltF4ClosesTheTopLevelWindowAlsoFromAChildWithTheFocus) {
    for (bool inChild : {false, true}) {
        HWND top = CreateWindowExA(0, "M", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                   nullptr, nullptr, nullptr);
        ASSERT_TRUE(top);
        HWND child = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, top, nullptr,
                                     nullptr, nullptr);
        ASSERT_TRUE(child);
        SetFocus(inChild ? child : top);
        ASSERT_EQ(GetFocus(), inChild ? child : top);
        ASSERT_TRUE(inkw::automation::pressKey(VK_F4, inkw::automation::kAlt));
        EXPECT_FALSE(IsWindow(top)) << (inChild ? "from the child" : "from the window");
        if (IsWindow(top)) DestroyWindow(top);
    }
}

TEST_F(Menus, UserChoosingFromTheMenuBarSendsWindowsSequence) {
    MessageRecorder rec({hwnd});
    ASSERT_TRUE(inkw::automation::chooseMenu(
        hwnd, {"\x83\x74\x83\x40\x83\x43\x83\x8b", "\x95\x5c\x8e\xa6", "\x8f\xda\x8d\xd7"}));
    std::vector<inkw::automation::Recorded> got;
    for (auto& m : rec.messages())
        if (m.message != WM_SETCURSOR && m.message != WM_NCPAINT && m.message != WM_ERASEBKGND &&
            m.message != WM_PAINT)
            got.push_back(m);
    auto sel = [](WPARAM item, UINT flags, HMENU menu) {
        return inkw::automation::Recorded{nullptr, WM_MENUSELECT, MAKEWPARAM(item, flags),
                                          reinterpret_cast<LPARAM>(menu), false};
    };
    std::vector<inkw::automation::Recorded> want = {
        {nullptr, WM_ENTERMENULOOP, FALSE, 0, false},
        {nullptr, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0, false},
        sel(0, MF_POPUP | MF_HILITE | MF_MOUSESELECT, bar),
        {nullptr, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), MAKELPARAM(0, 0), false},
        sel(3, MF_POPUP | MF_HILITE | MF_MOUSESELECT, file),
        {nullptr, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(view), MAKELPARAM(3, 0), false},
        sel(201, MF_HILITE | MF_MOUSESELECT, view),
        sel(0, 0xFFFF, nullptr),
        {nullptr, WM_EXITMENULOOP, FALSE, 0, false},
        {nullptr, WM_COMMAND, MAKEWPARAM(201, 0), 0, true},
    };
    for (auto& g : got) g.hwnd = nullptr;
    EXPECT_EQ(got, want);

    // A disabled item gives no command.
    rec.clear();
    EXPECT_FALSE(inkw::automation::chooseMenuCommand(hwnd, 101));
    for (auto& m : rec.messages()) EXPECT_NE(m.message, UINT(WM_COMMAND));
}

TEST_F(Menus, LabelsWithADoubleMnemonicAreChosenByTheirPlainTexts) {
    // "ﾄﾞｷｭﾒﾝﾄ(\x1ED\x1Fﾄ)" with "一時停止(\x1EP\x1Fｲ)" and "ﾘﾌﾟﾘﾝﾄ機能(\x1EE\x1Fｲ)...".
    HMENU documents = CreatePopupMenu();
    AppendMenuA(documents, MF_STRING, 111, "\x88\xea\x8e\x9e\x92\xe2\x8e\x7e(\x1EP\x1F\xb2)");
    AppendMenuA(documents, MF_STRING, 114,
                "\xd8\xcc\xdf\xd8\xdd\xc4\x8b\x40\x94\x5c(\x1E"
                "E\x1F\xb2)...");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(documents),
                "\xc4\xde\xb7\xad\xd2\xdd\xc4(\x1E"
                "D\x1F\xc4)");
    DrawMenuBar(hwnd);
    MessageRecorder rec({hwnd});
    ASSERT_TRUE(inkw::automation::chooseMenu(
        hwnd, {"\xc4\xde\xb7\xad\xd2\xdd\xc4", "\x88\xea\x8e\x9e\x92\xe2\x8e\x7e"}));
    ASSERT_TRUE(inkw::automation::chooseMenu(
        hwnd, {"\xc4\xde\xb7\xad\xd2\xdd\xc4", "\xd8\xcc\xdf\xd8\xdd\xc4\x8b\x40\x94\x5c..."}));
    std::vector<WPARAM> commands;
    for (auto& m : rec.messages())
        if (m.message == WM_COMMAND) commands.push_back(m.wParam);
    EXPECT_EQ(commands, (std::vector<WPARAM>{111, 114}));
}

TEST_F(Menus, TrackPopupMenuRunsTheSameLoopAnsweredByAHandler) {
    HMENU pop = CreatePopupMenu();
    AppendMenuA(pop, MF_STRING, 300, "a");
    AppendMenuA(pop, MF_STRING, 301, "b");
    int seen = 0;
    int id = inkw::automation::onModal([&](inkw::automation::ModalKind kind, HWND owner) {
        if (kind != inkw::automation::ModalKind::PopupMenu || owner != hwnd) return false;
        ++seen;
        return inkw::automation::choosePopupItem({"b"});
    });
    MessageRecorder rec({hwnd});
    EXPECT_EQ(TrackPopupMenu(pop, TPM_RETURNCMD | TPM_RIGHTBUTTON, 10, 10, 0, hwnd, nullptr), 301);
    std::vector<UINT> got;
    for (auto& m : rec.messages()) got.push_back(m.message);
    EXPECT_EQ(got, (std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT,
                                      WM_MENUSELECT, WM_EXITMENULOOP}));
    EXPECT_EQ(seen, 1);
    inkw::automation::removeModalHandler(id);
    // Without TPM_RETURNCMD the choice arrives as WM_COMMAND; unanswered, the popup closes.
    id = inkw::automation::onModal([&](auto, HWND) { return inkw::automation::choosePopupCommand(300); });
    rec.clear();
    EXPECT_TRUE(TrackPopupMenuEx(pop, TPM_NONOTIFY, 0, 0, hwnd, nullptr));
    inkw::automation::pumpUntilIdle();
    got.clear();
    for (auto& m : rec.messages()) got.push_back(m.message);
    EXPECT_EQ(got, (std::vector<UINT>{WM_ENTERMENULOOP, WM_EXITMENULOOP, WM_COMMAND}));
    inkw::automation::removeModalHandler(id);
    EXPECT_EQ(TrackPopupMenu(pop, TPM_RETURNCMD, 0, 0, 0, hwnd, nullptr), 0);

    // Windows 98 adds the closing of each popup.
    ASSERT_TRUE(inkw::machine::setWindowsVersion(inkw::machine::WindowsVersion::Windows98).ok());
    id = inkw::automation::onModal([&](auto, HWND) { return inkw::automation::choosePopupCommand(301); });
    rec.clear();
    EXPECT_EQ(TrackPopupMenu(pop, TPM_RETURNCMD, 0, 0, 0, hwnd, nullptr), 301);
    got.clear();
    for (auto& m : rec.messages()) got.push_back(m.message);
    EXPECT_EQ(got, (std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT,
                                      WM_UNINITMENUPOPUP, WM_MENUSELECT, WM_EXITMENULOOP}));
    inkw::automation::removeModalHandler(id);
    DestroyMenu(pop);
}

std::vector<std::pair<UINT, WPARAM>> g_keys;
LRESULT CALLBACK keyProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_KEYDOWN || m == WM_CHAR || m == WM_COMMAND || m == WM_SYSKEYDOWN || m == WM_SYSCHAR)
        g_keys.emplace_back(m, w);
    if (m == WM_KEYDOWN && w == 'A') g_keys.emplace_back(0, GetKeyState(VK_SHIFT) < 0);
    return DefWindowProcA(h, m, w, l);
}

TEST_F(Menus, KeysAndAcceleratorsTurnIntoCommands) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = keyProc;
    wc.lpszClassName = "K";
    ASSERT_TRUE(RegisterClassA(&wc));
    HWND k = CreateWindowExA(0, "K", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, nullptr, bar,
                             nullptr, nullptr);
    ASSERT_TRUE(k);
    SetFocus(k);
    ACCEL table[] = {
        {FVIRTKEY | FCONTROL, 'O', 100}, {FVIRTKEY, VK_F5, 500}, {FVIRTKEY | FCONTROL, 'S', 101}};
    HACCEL acc = CreateAcceleratorTableA(table, 3);
    ASSERT_TRUE(acc);
    EXPECT_EQ(CopyAcceleratorTableA(acc, nullptr, 0), 3);
    // The program's loop, as the suite writes it.
    struct Loop {
        static void run(HWND w, HACCEL a) {
            MSG m;
            while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
                if (TranslateAcceleratorA(w, a, &m)) continue;
                TranslateMessage(&m);
                DispatchMessageA(&m);
            }
        }
    };
    auto press = [&](UINT vk, unsigned mods) {
        g_keys.clear();
        HWND target = GetFocus();
        // Input goes to the queue; the program's own loop translates it.
        if (mods & inkw::automation::kCtrl) PostMessageA(target, WM_KEYDOWN, VK_CONTROL, 1);
        PostMessageA(target, WM_KEYDOWN, vk, 1);
        PostMessageA(target, WM_KEYUP, vk, 0xC0000001);
        if (mods & inkw::automation::kCtrl) PostMessageA(target, WM_KEYUP, VK_CONTROL, 0xC0000001);
        Loop::run(k, acc);
    };
    // As Windows does it: a command of the menu opens the menu and its popup for the program
    // first; a command not in the menu comes alone; a disabled one comes not at all.
    MessageRecorder rec({k});
    auto menuMessages = [&] {
        std::vector<std::pair<UINT, WPARAM>> out;
        for (auto& m : rec.messages())
            if (m.message == WM_INITMENU || m.message == WM_INITMENUPOPUP || m.message == WM_COMMAND)
                out.emplace_back(m.message, m.wParam);
        rec.clear();
        return out;
    };
    using Seq = std::vector<std::pair<UINT, WPARAM>>;
    const WPARAM barW = reinterpret_cast<WPARAM>(bar), fileW = reinterpret_cast<WPARAM>(file);
    press('O', inkw::automation::kCtrl);
    EXPECT_EQ(g_keys, (Seq{{WM_KEYDOWN, VK_CONTROL}, {WM_COMMAND, MAKEWPARAM(100, 1)}}));
    EXPECT_EQ(menuMessages(),
              (Seq{{WM_INITMENU, barW}, {WM_INITMENUPOPUP, fileW}, {WM_COMMAND, MAKEWPARAM(100, 1)}}));
    press(VK_F5, 0);
    EXPECT_EQ(menuMessages(), (Seq{{WM_COMMAND, MAKEWPARAM(500, 1)}}));
    press('S', inkw::automation::kCtrl);
    EXPECT_EQ(g_keys, (Seq{{WM_KEYDOWN, VK_CONTROL}}));
    EXPECT_EQ(menuMessages(), (Seq{{WM_INITMENU, barW}, {WM_INITMENUPOPUP, fileW}}));
    press('O', 0);  // without Ctrl it is a plain key and a character
    EXPECT_EQ(g_keys, (std::vector<std::pair<UINT, WPARAM>>{{WM_KEYDOWN, 'O'}, {WM_CHAR, 'o'}}));

    // The automation's key presses go through the same queue; Shift is down while A is handled.
    g_keys.clear();
    inkw::automation::pressKey('A', inkw::automation::kShift);
    EXPECT_EQ(g_keys, (std::vector<std::pair<UINT, WPARAM>>{
                          {WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, 'A'}, {0, 1}, {WM_CHAR, 'A'}}));
    EXPECT_FALSE(GetKeyState(VK_SHIFT) < 0);

    // With the program's accelerator step given to automation, its key presses reach the table.
    int filter =
        inkw::automation::addMessageFilter([&](MSG* m) { return TranslateAcceleratorA(k, acc, m) != 0; });
    g_keys.clear();
    inkw::automation::pressKey(VK_F5);
    EXPECT_EQ(g_keys, (Seq{{WM_COMMAND, MAKEWPARAM(500, 1)}}));
    inkw::automation::removeMessageFilter(filter);
    g_keys.clear();
    inkw::automation::pressKey(VK_F5);
    EXPECT_EQ(g_keys, (Seq{{WM_KEYDOWN, VK_F5}}));
    EXPECT_TRUE(DestroyAcceleratorTable(acc));
    EXPECT_EQ(TranslateAcceleratorA(k, acc, nullptr), 0);
}

}  // namespace
