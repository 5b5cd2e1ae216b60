// The plug-in driven as a host drives it: loaded by its file, its exports resolved by name, against
// small hub libraries and the STATHUB stand-in placed where the installation puts the hub.
#include "plugin_fixture.h"

#include <inkw/automation.h>
#include <inkw/display.h>
#include <inkw/machine.h>
#include <inkw/trace.h>

#include <filesystem>

namespace {

using lampwin_test::InitializeProc;
using lampwin_test::kPrinter;
using lampwin_test::Plugin;

TEST_F(Plugin, MissingArgumentsReturnOneAndCreateNothing) {
    load(FAKE_HUB_FULL);
    int before = topLevelWindows();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(init(kPrinter, nullptr), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "diagnostics are discarded unless asked for";
    EXPECT_EQ(main, nullptr);
    EXPECT_EQ(init(nullptr, parent), 1);
    EXPECT_EQ(main, nullptr);
    EXPECT_EQ(topLevelWindows(), before);
    EXPECT_EQ(display(nullptr, 1), 1);
    EXPECT_EQ(close(nullptr, 1), 1);
    EXPECT_EQ(destroy(nullptr), 1);
    // A window that is no status window is refused the same way.
    EXPECT_EQ(display(parent, 1), 1);
}

// The hub's loading decides the code: no library, one without "UpdatePrinterStatusA", a full one;
// a hub that cannot connect to the printer fails the first reads.
struct HubCase {
    const char* name;
    const char* hub;
    int code;
};
class PluginHub : public Plugin, public ::testing::WithParamInterface<HubCase> {};

TEST_P(PluginHub, InitializeReturnsTheCodeOfLoadingTheHub) {
    load(GetParam().hub);
    EXPECT_EQ(init(kPrinter, parent), GetParam().code);
    // The window is made before the hub is loaded; it stays hidden and the host ends it.
    ASSERT_TRUE(IsWindow(main));
    EXPECT_FALSE(IsWindowVisible(main));
    EXPECT_EQ(destroy(main), 0);
    EXPECT_FALSE(IsWindow(main));
    MSG quit{};
    ASSERT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 0u);
}
INSTANTIATE_TEST_SUITE_P(Hubs, PluginHub,
                         ::testing::Values(HubCase{"NoLibrary", "", 1},
                                           HubCase{"NoUpdatePrinterStatus", FAKE_HUB_PARTIAL, 8},
                                           HubCase{"Full", FAKE_HUB_FULL, 0},
                                           HubCase{"PrinterTheHubDoesNotKnow", STATHUB_LIBRARY, 16}),
                         [](const ::testing::TestParamInfo<HubCase>& info) {
                             return std::string(info.param.name);
                         });

// With the library's trace channel switched on, each failing step hands over its line.
TEST_F(Plugin, FailingStepsTraceTheirDiagnosticLines) {
    ::setenv("INKWARDEN_TRACE", "lampwin", 1);
    inkw::traceReadSettings();
    load(FAKE_HUB_PARTIAL);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(init(kPrinter, nullptr), 1);
    EXPECT_EQ(init(nullptr, parent), 1);
    EXPECT_EQ(init(kPrinter, parent), 8);
    EXPECT_EQ(display(nullptr, 1), 1);
    EXPECT_EQ(destroy(main), 0);
    std::string lines = ::testing::internal::GetCapturedStderr();
    ::unsetenv("INKWARDEN_TRACE");
    inkw::traceReadSettings();
    for (const char* line : {"[InitializeStatusWindow] \"hWndParent\" is NULL.",
                             "[InitializeStatusWindow] \"lpPrinterName\" is NULL.",
                             "[GetPrinterDriverName] OpenPrinter() is failed.",
                             "[InitializeHUB] GetProcAddress() {UpdatePrinterStatus} is failed.",
                             "[InitializeStatusWindow] PSW/InitializeHUB() is failed.",
                             "[DisplayStatusWindow] \"hWnd\" is NULL."})
        EXPECT_NE(lines.find(std::string("[lampwin] ") + line), std::string::npos) << line << "\n" << lines;
}

TEST_F(Plugin, WindowIsHiddenRetitledWithTheHubsNameAndCarriesMenuAndAccelerators) {
    load(FAKE_HUB_FULL);
    ASSERT_EQ(init(kPrinter, parent), 0);
    EXPECT_FALSE(IsWindowVisible(main));
    EXPECT_EQ(GetParent(main), nullptr);
    // The small hub names every printer "*".
    EXPECT_EQ(title(main), "Inkwarden PSW - *");
    char cls[300] = {};
    GetClassNameA(main, cls, sizeof cls);
    EXPECT_EQ(std::string(cls), "PSWWndClass ") << "no spooler printer: no driver name";

    HMENU menu = GetMenu(main);
    ASSERT_TRUE(menu);
    EXPECT_EQ(GetMenuItemCount(menu), 3);
    struct Label {
        UINT command;
        const char* text;
        bool grayed;
    };
    const Label labels[] = {
        {111, "一時停止(\x1EP\x1Fｲ)", false},
        {112, "印刷再開(\x1ER\x1Fｻ)", false},
        {113,
         "印刷中止(\x1E"
         "C\x1Fﾁ)",
         false},
        {114,
         "ﾘﾌﾟﾘﾝﾄ機能(\x1E"
         "E\x1Fｲ)...",
         true},
        {115,
         "ﾌﾟﾘﾝﾀの構成情報(\x1E"
         "C\x1Fｺ)...",
         false},
        {116, "通知形式(\x1EN\x1Fﾂ)...", false},
        {117, "ｳｫｰﾑｱｯﾌﾟ開始(\x1EW\x1Fﾃ)", true},
        {141, "目次(\x1EH\x1Fﾓ)...", false},
        {142,
         "ﾊﾞｰｼﾞｮﾝ情報(\x1E"
         "A\x1Fｼ)...",
         false},
    };
    for (const Label& l : labels) {
        char text[128] = {};
        GetMenuStringA(menu, l.command, text, sizeof text, MF_BYCOMMAND);
        EXPECT_EQ(inkw_test::u8(text), l.text) << l.command;
        EXPECT_EQ((GetMenuState(menu, l.command, MF_BYCOMMAND) & MF_GRAYED) != 0, l.grayed) << l.command;
    }
    char popup[64] = {};
    GetMenuStringA(menu, 1, popup, sizeof popup, MF_BYPOSITION);
    EXPECT_EQ(inkw_test::u8(popup), "ｵﾌﾟｼｮﾝ(\x1EO\x1Fｵ)");

    ASSERT_TRUE(accelerators);
    auto altKey = [&](WPARAM key) {
        MSG m{main, WM_SYSKEYDOWN, key, LPARAM(1) << 29, 0, {}};
        return TranslateAcceleratorA(main, accelerators, &m);
    };
    EXPECT_TRUE(altKey('R'));
    EXPECT_TRUE(altKey('T'));
    EXPECT_FALSE(altKey('X'));
    EXPECT_EQ(destroy(main), 0);
}

// Sound and help names are relative to the library's folder, which initialisation makes current:
// a library inside the machine by its DOS name, and one outside it by its host path.
TEST_F(Plugin, InitializeMakesTheLibrarysFolderCurrent) {
    char system[MAX_PATH] = {};
    GetSystemDirectoryA(system, MAX_PATH);
    std::string inside = std::string(system) + "\\LAMPWIN.DLL";
    std::error_code ec;
    std::filesystem::copy_file(LAMPWIN_LIBRARY, inkw::machine::hostPathFromDos(inside), ec);
    ASSERT_FALSE(ec) << ec.message();
    std::string error;
    ASSERT_TRUE(stathub::sim::installStandIns(FAKE_HUB_FULL, "", &error)) << error;
    load("");
    std::string outside = LAMPWIN_LIBRARY;
    outside = outside.substr(0, outside.find_last_of('/'));

    auto currentAfterInit = [&](HMODULE library) {
        auto initializeIt =
            reinterpret_cast<InitializeProc>(GetProcAddress(library, "InitializeStatusWindow"));
        auto destroyIt =
            reinterpret_cast<lampwin_test::DestroyProc>(GetProcAddress(library, "DestroyStatusWindow"));
        SetCurrentDirectoryA(system);
        SetCurrentDirectoryA("..");
        std::string name = kPrinter;
        HWND window = nullptr, area = nullptr;
        HACCEL keys = nullptr;
        EXPECT_EQ(initializeIt(name.data(), 0, parent, &window, &area, &keys), 0);
        char current[MAX_PATH] = {};
        GetCurrentDirectoryA(sizeof current, current);
        destroyIt(window);
        return std::string(current);
    };
    EXPECT_EQ(currentAfterInit(module_), outside);
    HMODULE copy = LoadLibraryA(inside.c_str());
    ASSERT_TRUE(copy) << GetLastError();
    std::string current = currentAfterInit(copy);
    EXPECT_EQ(lstrcmpiA(current.c_str(), system), 0)
        << current << " (DOS names match without regard to case)";
}

TEST_F(Plugin, AUserWithoutTheRightToUseTheWindowIsShownTheAuthorityMessage) {
    // The small hub answers 0x2A for "UserAuthority": bit 0 is clear.
    load(FAKE_HUB_FULL);
    ASSERT_EQ(init(kPrinter, parent), 0);
    MSG m{};
    EXPECT_EQ(display(main, 0), 0);
    EXPECT_FALSE(PeekMessageA(&m, main, WM_USER + 22, WM_USER + 22, PM_NOREMOVE)) << "a pop-up asks nobody";
    EXPECT_EQ(display(main, 1), 0);
    EXPECT_FALSE(IsWindowVisible(main));
    ASSERT_TRUE(PeekMessageA(&m, main, WM_USER + 22, WM_USER + 22, PM_REMOVE));
    EXPECT_EQ(m.wParam, 1u);
    EXPECT_EQ(destroy(main), 0);
}

TEST_F(Plugin, ConnectsToTheSimulatedPrinterAndFollowsCurrentStatus) {
    load(STATHUB_LIBRARY);
    addPrinter();
    ASSERT_EQ(init(kPrinter, parent), 0);
    EXPECT_EQ(title(main), std::string("Inkwarden PSW - ") + kPrinter);
    EXPECT_FALSE(IsWindowVisible(main));
    char cls[300] = {};
    GetClassNameA(main, cls, sizeof cls);
    EXPECT_EQ(std::string(cls), "PSWWndClass ZOK Quillmark 450");
    EXPECT_EQ(registrations(), 1u) << "the connected group, one registration";

    // No paper: status 19 follows "ErrNoPaper" on its own; paper again ends that.
    stathub::sim::ConditionDetail detail;
    detail.source = 2;
    detail.paper = 9;
    ASSERT_EQ(stathub::sim::setCondition(kPrinter, "no-paper", detail), 0);
    EXPECT_TRUE(pumpUntil([] { return registrations() == 2; })) << registrations();
    ASSERT_EQ(stathub::sim::clearCondition(kPrinter, "no-paper"), 0);
    EXPECT_TRUE(pumpUntil([] { return registrations() == 1; })) << registrations();
    // A paper jam registers its own detail item.
    ASSERT_EQ(stathub::sim::setCondition(kPrinter, "paper-jam"), 0);
    EXPECT_TRUE(pumpUntil([] { return registrations() == 2; })) << registrations();
    EXPECT_EQ(destroy(main), 0);
    EXPECT_EQ(registrations(), 0u);
}

TEST_F(Plugin, DisplayCloseAndDestroy) {
    load(STATHUB_LIBRARY);
    addPrinter();
    ASSERT_EQ(init(kPrinter, parent), 0);
    ASSERT_EQ(registrations(), 1u);

    EXPECT_EQ(display(main, 1), 0);
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_FALSE(IsIconic(main));
    EXPECT_EQ(registrations(), 2u) << "the displayed group joins";
    // Asked again while visible: brought forward, nothing registered twice.
    EXPECT_EQ(display(main, 1), 0);
    EXPECT_EQ(registrations(), 2u);

    // The caption's close only hides.
    SendMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(main));
    EXPECT_FALSE(IsWindowVisible(main));
    EXPECT_EQ(registrations(), 1u) << "back to the connected group";

    EXPECT_EQ(display(main, 0), 0);
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_EQ(close(main, 0), 0);
    EXPECT_FALSE(IsWindowVisible(main));
    EXPECT_EQ(display(main, 1), 0);
    EXPECT_TRUE(IsWindowVisible(main));

    MSG m{};
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
    EXPECT_EQ(destroy(main), 0);
    EXPECT_FALSE(IsWindow(main));
    EXPECT_EQ(registrations(), 0u);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(m.wParam, 0u);
}

// The visual pane's own background brush goes with the window.
TEST_F(Plugin, TheVisualPanesBrushIsFreedWithTheWindow) {
    openDisplayed();
    ASSERT_FALSE(HasFatalFailure());
    inkw::automation::Query query;
    query.cls = std::string("BMPClass ") + kPrinter;
    HWND visual = inkw::automation::findDescendant(main, query);
    ASSERT_TRUE(visual);
    auto brush = reinterpret_cast<HGDIOBJ>(GetClassLongPtrA(visual, GCLP_HBRBACKGROUND));
    ASSERT_EQ(GetObjectType(brush), DWORD(OBJ_BRUSH));
    EXPECT_EQ(destroy(main), 0);
    EXPECT_EQ(GetObjectType(brush), 0u);
}

TEST_F(Plugin, StatusTableIsHandedOutWithItsLayoutAndTheLibrarysTexts) {
    load(FAKE_HUB_FULL);
    HINSTANCE instance = nullptr;
    const PSWStatusEntry* rows = nullptr;
    DWORD count = 0, reserved = 7;
    ASSERT_EQ(table(&instance, &rows, &count, &reserved), 0);
    EXPECT_EQ(instance, module_);
    EXPECT_EQ(count, 41u);
    EXPECT_EQ(reserved, 0u);
    ASSERT_TRUE(rows);
    const BYTE* bytes = reinterpret_cast<const BYTE*>(rows);
    for (DWORD i = 0; i < count; ++i) EXPECT_EQ(rows[i].status, i);
    // Row 38 read as bytes: ready is W2 bit 0, long text 5042, advice 5242, short text 5442,
    // class 2, help 25443, no frame.
    const BYTE* ready = bytes + 38 * sizeof(PSWStatusEntry);
    auto u16 = [](const BYTE* p) { return WORD(p[0] | p[1] << 8); };
    auto u32 = [](const BYTE* p) { return DWORD(p[0] | p[1] << 8 | p[2] << 16 | DWORD(p[3]) << 24); };
    EXPECT_EQ(u32(ready + 0), 38u);
    EXPECT_EQ(u32(ready + 4), 1u);
    EXPECT_EQ(u16(ready + 8), 3);
    EXPECT_EQ(u16(ready + 10), 5042);
    EXPECT_EQ(u16(ready + 12), 5242);
    EXPECT_EQ(u16(ready + 14), 5442);
    EXPECT_EQ(u16(ready + 16), 2);
    EXPECT_EQ(u16(ready + 20), 25443);
    EXPECT_EQ(u16(ready + 24), 0);
    EXPECT_EQ(rows[19].mask, 1u << 23);
    EXPECT_EQ(rows[19].word, 3);
    EXPECT_EQ(rows[40].mask, 0u);
    // The texts the numbers name are in the library itself.
    char text[256] = {};
    ASSERT_GT(LoadStringA(instance, rows[38].longText, text, sizeof text), 0);
    EXPECT_EQ(inkw_test::u8(text), "印刷できます");
    ASSERT_GT(LoadStringA(instance, rows[19].sound, text, sizeof text), 0);
    EXPECT_STREQ(text, "nnopap.wav");
    ASSERT_GT(LoadStringA(instance, 2004, text, sizeof text), 0);
    EXPECT_EQ(inkw_test::u8(text), "ﾍﾙﾌﾟはｲﾝｽﾄｰﾙされていません。");
}

// What the window's panes drew last: the texts of the information pane and the message frame.
std::string paneTexts(HWND main, const std::string& cls) {
    inkw::automation::Query query;
    query.cls = cls;
    HWND pane = inkw::automation::findDescendant(main, query);
    if (!pane) return "(no pane " + cls + ")";
    UpdateWindow(pane);
    std::string texts;
    for (const inkw::display::Op& op : inkw::display::displayList(pane))
        if (op.kind == inkw::display::OpKind::Text) texts += op.text + "|";
    return texts;
}

// A printer that runs out of paper on hopper 2 and is refilled: the window shows "no paper" with
// its advice and follows the empty source on its own registration, then shows "ready" again.
TEST_F(Plugin, NoPaperOnHopperTwoAndRefilledMovesTheShownStatusAndItsDetailRegistration) {
    openDisplayed();
    ASSERT_FALSE(HasFatalFailure());
    char text[256] = {};
    auto libraryText = [&](UINT id) {
        text[0] = 0;
        LoadStringA(module_, id, text, sizeof text);
        return std::string(text);
    };
    const std::string ready = libraryText(5042), noPaper = libraryText(5020);
    ASSERT_FALSE(ready.empty());
    ASSERT_FALSE(noPaper.empty());
    // The advice of 19 with fragment 1321 filled with the names of hopper 2 and A4.
    std::string fragment = libraryText(1321);
    char filled[256] = {}, advice[256] = {};
    wsprintfA(filled, fragment.c_str(), libraryText(1402).c_str(), libraryText(1432).c_str());
    wsprintfA(advice, libraryText(5220).c_str(), filled);
    ASSERT_EQ(inkw_test::u8(advice), "ﾎｯﾊﾟ2にA4用紙を補給してください。");

    const std::string info = std::string("InfoClass ") + kPrinter;
    const std::string frame = "MsgFrameClassZOK Quillmark 450";
    auto shows = [&](const std::string& cls, const std::string& expected) {
        return pumpUntil([&] { return paneTexts(main, cls).find(expected) != std::string::npos; });
    };
    EXPECT_TRUE(shows(info, ready)) << inkw_test::u8(paneTexts(main, info));
    EXPECT_EQ(registrations(), 2u) << "the connected and the displayed groups";

    stathub::sim::ConditionDetail detail;
    detail.source = 2;
    detail.paper = 9;
    ASSERT_EQ(stathub::sim::setCondition(kPrinter, "no-paper", detail), 0);
    EXPECT_TRUE(shows(info, noPaper)) << inkw_test::u8(paneTexts(main, info));
    EXPECT_TRUE(shows(frame, advice)) << inkw_test::u8(paneTexts(main, frame));
    EXPECT_TRUE(pumpUntil([] { return registrations() == 3; }))
        << registrations() << ": \"ErrNoPaper\" joins";
    EXPECT_EQ(paneTexts(main, info).find(ready), std::string::npos);

    // Another empty source and size: the advice follows.
    detail.source = 3;
    detail.paper = 13;
    ASSERT_EQ(stathub::sim::setCondition(kPrinter, "no-paper", detail), 0);
    wsprintfA(filled, fragment.c_str(), libraryText(1403).c_str(), libraryText(1436).c_str());
    wsprintfA(advice, libraryText(5220).c_str(), filled);
    EXPECT_TRUE(shows(frame, advice)) << inkw_test::u8(paneTexts(main, frame));
    EXPECT_EQ(registrations(), 3u) << "registered once";

    ASSERT_EQ(stathub::sim::clearCondition(kPrinter, "no-paper"), 0);
    EXPECT_TRUE(shows(info, ready)) << inkw_test::u8(paneTexts(main, info));
    EXPECT_TRUE(pumpUntil([] { return registrations() == 2; }))
        << registrations() << ": \"ErrNoPaper\" ended";
    EXPECT_EQ(paneTexts(main, info).find(noPaper), std::string::npos);
    EXPECT_EQ(destroy(main), 0);
}

// LAMPHOST started as the tool launcher starts it, with this library named for the model.
TEST_F(Plugin, ThroughTheHostASimulatedQuillmark450IsShownAndFollowed) {
    std::string error;
    ASSERT_TRUE(stathub::sim::installStandIns(STATHUB_LIBRARY, LAMPHOST_PROGRAM, &error)) << error;
    addPrinter();
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Inkwarden\\Printers\\Quillmark 450", 0,
                              nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    std::string library = LAMPWIN_LIBRARY;
    RegSetValueExA(key, "PSW", 0, REG_SZ, reinterpret_cast<const BYTE*>(library.c_str()),
                   DWORD(library.size() + 1));
    RegCloseKey(key);

    char system[MAX_PATH] = {};
    GetSystemDirectoryA(system, MAX_PATH);
    std::string program = std::string(system) + "\\LAMPHOST.EXE";
    std::string line = program + " /P:" + kPrinter;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS,
                               nullptr, nullptr, &si, &pi));
    CloseHandle(pi.hThread);

    // The host has loaded the plug-in and shown its window once its message loop first waits;
    // each later step is a registration the host writes, so the test looks again on each write.
    ASSERT_EQ(WaitForInputIdle(pi.hProcess, kGiveUpMs), 0u) << "the host reaches its message loop";
    std::string title = std::string("Inkwarden PSW - ") + kPrinter;
    HWND window = FindWindowA(nullptr, title.c_str());
    ASSERT_TRUE(window);
    EXPECT_TRUE(IsWindowVisible(window)) << "the host displays it";
    EXPECT_TRUE(untilWritten([] { return registrations() == 2; })) << registrations();
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code) && code == STILL_ACTIVE)
        << "initialisation returned 0";

    stathub::sim::ConditionDetail detail;
    detail.source = 2;
    detail.paper = 9;
    ASSERT_EQ(stathub::sim::setCondition(kPrinter, "no-paper", detail), 0);
    EXPECT_TRUE(untilWritten([] { return registrations() == 3; })) << registrations();
    ASSERT_EQ(stathub::sim::clearCondition(kPrinter, "no-paper"), 0);
    EXPECT_TRUE(untilWritten([] { return registrations() == 2; })) << registrations();

    TerminateProcess(pi.hProcess, 9);
    WaitForSingleObject(pi.hProcess, 5000);
    CloseHandle(pi.hProcess);
}

// In the host, Alt+R and Alt+T open the printing and sending lists through the window's
// accelerator table.
TEST_F(Plugin, InTheHostAltRAndAltTOpenTheLists) {
    std::string error;
    ASSERT_TRUE(stathub::sim::installStandIns(STATHUB_LIBRARY, LAMPHOST_PROGRAM, &error)) << error;
    addPrinter();
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Inkwarden\\Printers\\Quillmark 450", 0,
                              nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    std::string library = LAMPWIN_LIBRARY;
    RegSetValueExA(key, "PSW", 0, REG_SZ, reinterpret_cast<const BYTE*>(library.c_str()),
                   DWORD(library.size() + 1));
    RegCloseKey(key);

    char system[MAX_PATH] = {};
    GetSystemDirectoryA(system, MAX_PATH);
    std::string program = std::string(system) + "\\LAMPHOST.EXE";
    std::string line = program + " /P:" + kPrinter;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS,
                               nullptr, nullptr, &si, &pi));
    CloseHandle(pi.hThread);
    struct Ender {
        HANDLE process;
        ~Ender() {
            TerminateProcess(process, 9);
            WaitForSingleObject(process, 5000);
            CloseHandle(process);
        }
    } ender{pi.hProcess};

    auto waitFor = [](auto condition) {
        for (int i = 0; i < 1000 && !condition(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return condition();
    };
    ASSERT_EQ(WaitForInputIdle(pi.hProcess, kGiveUpMs), 0u) << "the host reaches its message loop";
    std::string title = std::string("Inkwarden PSW - ") + kPrinter;
    HWND window = FindWindowA(nullptr, title.c_str());
    ASSERT_TRUE(window && IsWindowVisible(window));
    const std::string printingList = inkw_test::cp932("印刷詳細"), sendingList = inkw_test::cp932("送信詳細");
    auto opened = [&](const std::string& caption) {
        HWND dialog = nullptr;
        bool found = waitFor([&] { return (dialog = FindWindowA(nullptr, caption.c_str())) != nullptr; });
        if (dialog) PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        waitFor([&] { return FindWindowA(nullptr, caption.c_str()) == nullptr; });
        return found;
    };
    const LPARAM alt = LPARAM(1) << 29;
    PostMessageA(window, WM_SYSKEYDOWN, 'R', alt);
    EXPECT_TRUE(opened(printingList)) << "Alt+R through the accelerators";
    PostMessageA(window, WM_SYSKEYDOWN, 'T', alt);
    EXPECT_TRUE(opened(sendingList)) << "Alt+T through the accelerators";
}

}  // namespace
