// The launcher in the folder browser itself, in administrator and in list mode, over the real
// folder extension, with the programs it starts running as processes of their own: the printers'
// menus on NT and on Windows 95, the buttons for a mixed selection, the remote panel's command
// line outside administrator mode, a driver named without the maker, two status-window hosts, the
// location dialog, and the browser's Tools menu.
#include "browser_fixture.h"

#include <inkw/display.h>
#include <inkw/machine.h>
#include <inkw/password.h>
#include <signal.h>
#include <winspool.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include "launcher_fixture.h"
#include "sim.h"

namespace {

using foldview::Mode;
using foldview_test::BrowserMachine;
using foldview_test::kLocalNode;
using launcher_test::kPanelPath;
using launcher_test::Started;
namespace automation = inkw::automation;
namespace fs = std::filesystem;
using inkw_test::cp932;

constexpr UINT kStatusButton = 0x600A, kPanelButton = 0x600B;
const std::string kPanelFailed = cp932(
    "　リモートパネルの起動に失敗しました。\n　リモートパネルが正しくインストールされているか、確認してくださ"
    "い。");

class LauncherInBrowser : public BrowserMachine {
protected:
    void SetUp() override {
        BrowserMachine::SetUp();
        launcher_test::installLauncher();
        for (const char* driver : {"Quillmark 450", "Acme LaserWriter 9"}) {
            inkw::spooler::DriverSpec d;
            d.name = driver;
            ASSERT_TRUE(inkw::spooler::addDriver(d).ok()) << driver;
        }
        ASSERT_TRUE(inkw_test::addPrinter("Bare 450", "Quillmark 450", "LPT2:"));
        ASSERT_TRUE(inkw_test::addPrinter("Acme Sales", "Acme LaserWriter 9", "LPT3:"));
    }

    // Opens the browser in a mode and shows the local printer folder: in administrator mode by its
    // node in the tree, in list mode by a double click on its item. The administrator's password
    // is stored as the browser's gate would have left it.
    void openLocalFolder(Mode mode, const std::string& password = "Pw0rd-7") {
        if (mode == Mode::Administrator) storePassword(password);
        open(mode, mode == Mode::Administrator ? password : "");
        if (mode == Mode::Administrator) {
            selectTreeItem(topItem(kLocalNode));
        } else {
            select({kLocalNode});
            HWND list = viewList();
            NMHDR click{list, static_cast<UINT_PTR>(GetDlgCtrlID(list)), static_cast<UINT>(NM_DBLCLK)};
            SendMessageA(GetParent(list), WM_NOTIFY, click.idFrom, reinterpret_cast<LPARAM>(&click));
            automation::pumpUntilIdle();
        }
        ASSERT_GE(viewIndexOf("Office 2F"), 0) << "the local printer folder is shown";
    }
    // "Password" in its stored form, as the browser's gate leaves it.
    static void storePassword(const std::string& password) {
        auto digest = inkw::password::makeDigest(password);
        ASSERT_TRUE(digest.ok());
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Inkwarden", 0, KEY_ALL_ACCESS, &key),
                  ERROR_SUCCESS);
        RegSetValueExA(key, "Password", 0, REG_SZ, reinterpret_cast<const BYTE*>(digest->c_str()),
                       DWORD(digest->size() + 1));
        RegCloseKey(key);
    }
    // Gives the list the focus and selects exactly these items.
    void select(const std::vector<std::string>& names) {
        HWND list = viewList();
        SetFocus(list);
        LVITEMA none{};
        none.stateMask = LVIS_SELECTED;
        SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
        for (const std::string& n : names) {
            ASSERT_GE(viewIndexOf(n), 0) << n;
            LVITEMA state{};
            state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
            state.state = LVIS_SELECTED | LVIS_FOCUSED;
            SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(viewIndexOf(n)),
                         reinterpret_cast<LPARAM>(&state));
        }
        automation::pumpUntilIdle();
    }
    HWND toolbar() const { return child(frame(), TOOLBARCLASSNAMEA); }
    UINT buttonState(UINT command) const {
        return static_cast<UINT>(SendMessageA(toolbar(), TB_GETSTATE, command, 0));
    }
    std::string tooltip(UINT command) {
        NMTTDISPINFOA info{};
        info.hdr.hwndFrom = toolbar();
        info.hdr.idFrom = command;
        info.hdr.code = TTN_NEEDTEXTA;
        SendMessageA(frame(), WM_NOTIFY, command, reinterpret_cast<LPARAM>(&info));
        return info.lpszText ? info.lpszText : "";
    }
    void clickButton(UINT command) {
        int index = static_cast<int>(SendMessageA(toolbar(), TB_COMMANDTOINDEX, command, 0));
        ASSERT_GE(index, 0) << "no button " << command;
        RECT r{};
        SendMessageA(toolbar(), TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
        automation::click(toolbar(), POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }
    // Opens the view's context menu from the keyboard, reads it and chooses an item by its text
    // (or nothing); the texts as shown, "-" for a separator.
    std::vector<std::string> contextMenu(const std::string& choose = {}) {
        std::vector<std::string> texts;
        HWND view = GetParent(viewList());
        automation::MessageRecorder recorder({view});
        int handler = automation::onModal([&](automation::ModalKind kind, HWND) {
            if (kind != automation::ModalKind::PopupMenu) return false;
            HMENU menu = nullptr;
            for (const automation::Recorded& m : recorder.messages())
                if (m.message == WM_INITMENUPOPUP) menu = reinterpret_cast<HMENU>(m.wParam);
            for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
                char text[260] = {};
                GetMenuStringA(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
                texts.push_back(GetMenuState(menu, UINT(i), MF_BYPOSITION) & MF_SEPARATOR ? "-" : text);
            }
            if (choose.empty())
                automation::dismissPopup();
            else
                automation::choosePopupItem({choose});
            return true;
        });
        SendMessageA(view, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(viewList()), -1);
        automation::removeModalHandler(handler);
        return texts;
    }
    std::vector<Started> started(size_t count = 0) const {
        return launcher_test::startedPrograms(root(), count);
    }
    static std::string location(const char* printer) {
        HANDLE h = nullptr;
        EXPECT_TRUE(OpenPrinterA(const_cast<LPSTR>(printer), &h, nullptr));
        DWORD needed = 0;
        GetPrinterA(h, 2, nullptr, 0, &needed);
        std::vector<BYTE> record(needed);
        EXPECT_TRUE(GetPrinterA(h, 2, record.data(), needed, &needed));
        ClosePrinter(h);
        const char* text = reinterpret_cast<PRINTER_INFO_2A*>(record.data())->pLocation;
        return text ? text : "";
    }

    launcher_test::BoxAnswerer answerer_;
};

TEST_F(LauncherInBrowser, TheTwoButtonsFollowTheFoldersOwnWithTheModulesPictures) {
    openLocalFolder(Mode::Administrator);
    // A separator, then the two buttons.
    int first = static_cast<int>(SendMessageA(toolbar(), TB_COMMANDTOINDEX, kStatusButton, 0));
    ASSERT_GE(first, 1);
    EXPECT_EQ(SendMessageA(toolbar(), TB_COMMANDTOINDEX, kPanelButton, 0), first + 1);
    int count = first + 2;
    TBBUTTON last[3] = {};
    for (int i = 0; i < 3; ++i)
        SendMessageA(toolbar(), TB_GETBUTTON, static_cast<WPARAM>(first - 1 + i),
                     reinterpret_cast<LPARAM>(&last[i]));
    EXPECT_TRUE(last[0].fsStyle & TBSTYLE_SEP);
    EXPECT_EQ(UINT(last[1].idCommand), kStatusButton);
    EXPECT_EQ(UINT(last[2].idCommand), kPanelButton);
    EXPECT_EQ(last[2].iBitmap, last[1].iBitmap + 1);

    // Each button shows its picture of the module's bitmap (light grey is the button face there).
    HMODULE module = GetModuleHandleA((inkw_test::builtBinaryDir() + "/libtoolhand.so").c_str());
    ASSERT_NE(module, nullptr);
    HBITMAP strip = LoadBitmapA(module, MAKEINTRESOURCEA(204));
    ASSERT_NE(strip, nullptr);
    HDC screen = GetDC(nullptr);
    HDC source = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(source, strip);
    std::vector<COLORREF> pictures[2];
    for (int picture = 0; picture < 2; ++picture)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) pictures[picture].push_back(GetPixel(source, picture * 16 + x, y));
    SelectObject(source, old);
    DeleteObject(strip);
    DeleteDC(source);
    ReleaseDC(nullptr, screen);

    // Enabled, so the pictures are drawn in their colours.
    SetFocus(viewList());
    select({"Office 2F"});
    ASSERT_EQ(buttonState(kStatusButton), UINT(TBSTATE_ENABLED));
    std::optional<inkw::display::Image> shown = inkw::display::capture(toolbar());
    ASSERT_TRUE(shown);
    if (const char* path = getenv("TOOLHAND_BROWSER_SNAPSHOT")) inkw::display::writeSnapshot(frame(), path);
    // Whether a picture shows anywhere inside a button.
    auto shows = [&](int button, const std::vector<COLORREF>& picture) {
        RECT r{};
        SendMessageA(toolbar(), TB_GETITEMRECT, static_cast<WPARAM>(count - 3 + button),
                     reinterpret_cast<LPARAM>(&r));
        for (int oy = r.top; oy + 16 <= r.bottom; ++oy)
            for (int ox = r.left; ox + 16 <= r.right; ++ox) {
                bool all = true;
                for (int i = 0; i < 256 && all; ++i) {
                    COLORREF want = picture[size_t(i)];
                    if (want == RGB(192, 192, 192)) continue;
                    uint32_t got = shown->at(ox + i % 16, oy + i / 16);
                    all = RGB((got >> 16) & 0xFF, (got >> 8) & 0xFF, got & 0xFF) == want;
                }
                if (all) return true;
            }
        return false;
    };
    EXPECT_TRUE(shows(1, pictures[0])) << "the status window's picture";
    EXPECT_TRUE(shows(2, pictures[1])) << "the remote panel's picture";
    EXPECT_FALSE(shows(1, pictures[1]));
}
TEST_F(LauncherInBrowser, TheButtonsAreEnabledWhileTheFocusedListHoldsASupportedPrinter) {
    openLocalFolder(Mode::List);
    SetFocus(frame());
    automation::pumpUntilIdle();
    EXPECT_EQ(buttonState(kStatusButton), UINT(TBSTATE_INDETERMINATE)) << "no focus";
    struct Case {
        std::vector<std::string> selection;
        UINT state;
    } cases[] = {
        {{"Office 2F"}, TBSTATE_ENABLED},
        {{"Acme Sales"}, TBSTATE_INDETERMINATE},
        {{"Acme Sales", "Bare 450"}, TBSTATE_ENABLED},
        {{}, TBSTATE_INDETERMINATE},
    };
    for (const Case& c : cases) {
        select(c.selection);
        std::string names;
        for (const std::string& n : c.selection) names += n + ";";
        EXPECT_EQ(buttonState(kStatusButton), c.state) << names;
        EXPECT_EQ(buttonState(kPanelButton), c.state) << names;
    }
    select({"Office 2F"});
    SetFocus(frame());
    automation::pumpUntilIdle();
    EXPECT_EQ(buttonState(kPanelButton), UINT(TBSTATE_INDETERMINATE)) << "the list lost the focus";
    SetFocus(viewList());
    automation::pumpUntilIdle();
    EXPECT_EQ(buttonState(kPanelButton), UINT(TBSTATE_ENABLED)) << "and got it back";
}
TEST_F(LauncherInBrowser, TooltipsNameTheToolsAndTheFoldersOwnButtonsKeepTheirs) {
    openLocalFolder(Mode::Administrator);
    EXPECT_EQ(tooltip(kStatusButton), cp932("プリンタステータスウィンドウ"));
    EXPECT_EQ(tooltip(kPanelButton), cp932("リモートパネル"));
    EXPECT_EQ(tooltip(10), cp932("プロパティ")) << "passed on to the folder's view";
}
TEST_F(LauncherInBrowser, OnNtAPrintersMenuOffersBothToolsAndNoLocationInEitherMode) {
    for (Mode mode : {Mode::Administrator, Mode::List}) {
        SCOPED_TRACE(mode == Mode::Administrator ? "administrator mode" : "list mode");
        openLocalFolder(mode);
        select({"Office 2F"});
        std::vector<std::string> texts = contextMenu();
        ASSERT_GE(texts.size(), 4u);
        EXPECT_EQ(texts[1], "-");
        EXPECT_EQ(texts[2], cp932("プリンタステータスウィンドウ(&T)"));
        EXPECT_EQ(texts[3], cp932("リモートパネル(&P)"));
        EXPECT_EQ(std::count(texts.begin(), texts.end(), cp932("場所の設定(&L)...")), 0);
    }
}

TEST_F(LauncherInBrowser, OnWindows95TheLocationDialogChangesNothingOnCancelAndWritesAnEmptyTextOnOk) {
    launcher_test::setVersion(true);
    ASSERT_TRUE(inkw_test::addPrinter("Annex 95", "ZOK Quillmark 450", "LPT1:"));
    openLocalFolder(Mode::Administrator);
    struct Case {
        const char* typed;  // nullptr: Cancel
        std::string after;
    } cases[] = {{nullptr, ""}, {"Room 301", "Room 301"}, {nullptr, "Room 301"}, {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "Cancel");
        select({"Annex 95"});
        int handler = automation::onModal([&](automation::ModalKind kind, HWND dialog) {
            if (kind != automation::ModalKind::Dialog) return false;
            if (c.typed) SetDlgItemTextA(dialog, 203, c.typed);
            automation::click(GetDlgItem(dialog, c.typed ? IDOK : IDCANCEL));
            return true;
        });
        std::vector<std::string> texts = contextMenu(cp932("場所の設定(&L)..."));
        automation::removeModalHandler(handler);
        ASSERT_GE(texts.size(), 6u);
        EXPECT_EQ(texts[5], cp932("場所の設定(&L)..."));
        EXPECT_EQ(location("Annex 95"), c.after);
    }
}

TEST_F(LauncherInBrowser, AMixedSelectionEnablesBothToolsAndOutsideAdministratorModeThePanelGetsNoPassword) {
    openLocalFolder(Mode::List);
    select({"Acme Sales"});
    EXPECT_EQ(buttonState(kStatusButton), UINT(TBSTATE_INDETERMINATE));
    select({"Office 2F", "Acme Sales"});
    EXPECT_EQ(buttonState(kStatusButton), UINT(TBSTATE_ENABLED));
    EXPECT_EQ(buttonState(kPanelButton), UINT(TBSTATE_ENABLED));
    clickButton(kPanelButton);
    std::vector<Started> s = started(1);
    ASSERT_EQ(s.size(), 1u);
    // "RPLevel" 1 outside administrator mode: "/p:", a blank and the name.
    EXPECT_EQ(s[0].commandLine, std::string("\"") + kPanelPath + "\" /p: Office 2F");
    EXPECT_EQ(s[0].channel, "no channel");
    ASSERT_EQ(answerer_.boxes.size(), 1u) << "one message for the unsupported printer";
    EXPECT_EQ(answerer_.boxes[0].text, kPanelFailed);
}

TEST_F(LauncherInBrowser, InAdministratorModeThePanelGetsThePasswordPrivatelyAndABareDriverNameFindsItsKey) {
    openLocalFolder(Mode::Administrator);
    select({"Bare 450"});
    EXPECT_EQ(buttonState(kPanelButton), UINT(TBSTATE_ENABLED)) << "the key Quillmark 450";
    clickButton(kPanelButton);
    std::vector<Started> s = started(1);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].commandLine, std::string("\"") + kPanelPath + "\" /p: Bare 450");
    EXPECT_EQ(s[0].channel, "channel:Pw0rd-7");
    EXPECT_EQ(s[0].arguments.find("Pw0rd-7"), std::string::npos);
    EXPECT_TRUE(answerer_.boxes.empty());
}

TEST_F(LauncherInBrowser, TwoPrintersStartTwoStatusWindowHosts) {
    openLocalFolder(Mode::List);
    select({"Office 2F", "Office 3F"});
    clickButton(kStatusButton);
    char system[MAX_PATH] = {};
    GetSystemDirectoryA(system, MAX_PATH);
    std::vector<Started> s = started(2);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].commandLine, std::string(system) + "\\LAMPHOST.EXE /P:Office 2F");
    EXPECT_EQ(s[1].commandLine, std::string(system) + "\\LAMPHOST.EXE /P:Office 3F");
}

TEST_F(LauncherInBrowser, TheToolsMenuGetsNothingFromTheLauncher) {
    openLocalFolder(Mode::Administrator);
    select({"Office 2F"});
    HMENU bar = GetMenu(frame());
    HMENU tools = nullptr;
    for (int i = 0; bar && i < GetMenuItemCount(bar); ++i) {
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_SUBMENU;
        if (GetMenuItemInfoA(bar, UINT(i), TRUE, &info) && info.wID == 0x80C0) tools = info.hSubMenu;
    }
    ASSERT_NE(tools, nullptr);
    int before = GetMenuItemCount(tools);
    SendMessageA(frame(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(tools), 2);
    automation::pumpUntilIdle();
    EXPECT_EQ(GetMenuItemCount(tools), before);
    for (int i = 0; i < GetMenuItemCount(tools); ++i) {
        UINT id = GetMenuItemID(tools, i);
        EXPECT_FALSE(id >= 4096 && id <= 8192) << "an element's command " << id;
    }
}

// The real programs: LAMPHOST with the host's test plug-in, and the remote panel over the hub
// stand-in, which binds its printer with the password the browser handed over. A process keeps
// the window desktop of the first machine it used, so these tests find the programs' windows only
// in a process of their own (as CTest runs them).
class RealProgramsInBrowser : public LauncherInBrowser {
protected:
    void SetUp() override {
        LauncherInBrowser::SetUp();
        std::string error;
        ASSERT_TRUE(stathub::sim::installStandIns(STATHUB_LIBRARY, LAMPHOST_PROGRAM, &error)) << error;
        fs::copy_file(SETDESK_PROGRAM, inkw::machine::hostPathFromDos(kPanelPath),
                      fs::copy_options::overwrite_existing);
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, launcher_test::kModelKey, 0, KEY_ALL_ACCESS, &key),
                  ERROR_SUCCESS);
        RegSetValueExA(key, "PSW", 0, REG_SZ, reinterpret_cast<const BYTE*>(MODEL_PLUGIN),
                       DWORD(strlen(MODEL_PLUGIN) + 1));
        RegCloseKey(key);
        ::setenv("LAMPHOST_TEST_LOG", (root() + "/plugin.log").c_str(), 1);
        for (const char* name : {"Office 2F", "Office 3F"}) {
            stathub::sim::PrinterSpec spec;
            spec.name = name;
            ASSERT_EQ(stathub::sim::addPrinter(spec), 0);
        }
    }
    void TearDown() override {
        endProgramsOfThisMachine();
        ::unsetenv("LAMPHOST_TEST_LOG");
        LauncherInBrowser::TearDown();
    }

    // The processes running a program from this machine's folders.
    std::vector<pid_t> programsOfThisMachine() const {
        std::vector<pid_t> found;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator("/proc", ec)) {
            std::string name = entry.path().filename();
            if (name.find_first_not_of("0123456789") != std::string::npos) continue;
            std::error_code unreadable;
            fs::path exe = fs::read_symlink(entry.path() / "exe", unreadable);
            if (!unreadable && exe.string().rfind(root() + "/", 0) == 0) found.push_back(std::stoi(name));
        }
        return found;
    }
    // Every program a test started has ended once its window was closed; one that a failed test
    // left running is ended here.
    void endProgramsOfThisMachine() {
        for (int i = 0; i < 500 && !programsOfThisMachine().empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        for (pid_t pid : programsOfThisMachine()) {
            ADD_FAILURE() << "process " << pid << " still runs";
            ::kill(pid, SIGKILL);
        }
    }
    // Waits in real time for a top-level window of another process.
    static HWND waitForWindow(const char* cls, const std::string& title) {
        for (int i = 0; i < 1000; ++i) {
            HWND w = FindWindowA(cls, title.c_str());
            if (w && IsWindowVisible(w)) return w;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return nullptr;
    }
    static bool waitUntilGone(HWND w) {
        for (int i = 0; i < 1000 && IsWindow(w); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return !IsWindow(w);
    }
    static std::string fileText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(RealProgramsInBrowser, TwoPrintersGetTwoStatusWindowHosts) {
    openLocalFolder(Mode::List);
    select({"Office 2F", "Office 3F"});
    clickButton(kStatusButton);
    HWND first = waitForWindow("LampTestPlugin", "Office 2F");
    HWND second = waitForWindow("LampTestPlugin", "Office 3F");
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    DWORD one = 0, two = 0;
    GetWindowThreadProcessId(first, &one);
    GetWindowThreadProcessId(second, &two);
    EXPECT_NE(one, two) << "one host per printer";
    EXPECT_NE(one, GetCurrentProcessId());
    for (HWND w : {first, second}) {
        PostMessageA(w, WM_USER + 500, 0, 0);
        EXPECT_TRUE(waitUntilGone(w));
    }
}

TEST_F(RealProgramsInBrowser, TheRemotePanelBindsWithTheBrowsersPasswordWhichNoListingShows) {
    openLocalFolder(Mode::Administrator, "Pw0rd-7");
    select({"Office 2F"});
    clickButton(kPanelButton);
    HWND panel = waitForWindow(nullptr, cp932("Office 2F - ﾘﾓｰﾄﾊﾟﾈﾙ"));
    ASSERT_TRUE(panel) << "the handed password passed the remote panel's gate";
    DWORD pid = 0;
    GetWindowThreadProcessId(panel, &pid);
    std::string proc = "/proc/" + std::to_string(pid);
    EXPECT_NE(fileText(proc + "/cmdline").find("inkwarden/setdesk.exe"), std::string::npos)
        << "the listing was read";
    EXPECT_EQ(fileText(proc + "/cmdline").find("Pw0rd-7"), std::string::npos);
    EXPECT_EQ(fileText(proc + "/environ").find("Pw0rd-7"), std::string::npos);
    PostMessageA(panel, WM_COMMAND, 5005, 0);
    EXPECT_TRUE(waitUntilGone(panel));
    EXPECT_TRUE(answerer_.boxes.empty());
}

TEST_F(RealProgramsInBrowser, InListModeTheRemotePanelAsksForThePasswordItself) {
    storePassword("Pw0rd-7");
    openLocalFolder(Mode::List);
    select({"Office 2F"});
    clickButton(kPanelButton);
    // The panel's own password dialog, in its own process; its frame stays hidden meanwhile.
    HWND gate = waitForWindow(nullptr, cp932("ﾘﾓｰﾄﾊﾟﾈﾙ"));
    ASSERT_TRUE(gate);
    HWND frame = FindWindowA(nullptr, cp932("Office 2F - ﾘﾓｰﾄﾊﾟﾈﾙ").c_str());
    EXPECT_FALSE(frame && IsWindowVisible(frame));
    PostMessageA(gate, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(waitUntilGone(gate));
}

}  // namespace
