// The remote panel's start on a machine with simulated printers: the command line, the password
// gate, the choice of the printer, every check that ends the program, and one panel per printer.
#include <gtest/gtest.h>
#include <inkw_test/text.h>

#include <inkw/effects.h>
#include <inkw/automation.h>
#include <inkw/machine.h>
#include <inkw/machine_settings.h>
#include <inkw/password.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "rpapp.h"
#include "rpcmdline.h"
#include "startup_fixture.h"

namespace {

using inkw_test::cp932;
using setdesk_test::RemotePanelStart;
using setdesk_test::StartResult;

// Window titles are CP932 bytes, so the expected text is converted once here and compared byte for
// byte.
const std::string kPanel = cp932("ﾘﾓｰﾄﾊﾟﾈﾙ");

// Only for failure messages: the boxes' texts in the order shown, turned back to UTF-8 and each
// followed by a bar.
std::string texts(const StartResult& r) {
    std::string all;
    for (const auto& b : r.boxes) all += inkw_test::u8(b.text) + " | ";
    return all;
}

// The frame was never shown and ended with the program.
void expectEndedHidden(const StartResult& r) {
    // The fixture reads frameLeft and quitPosted before it closes a panel itself, so both being
    // true means the program ended on its own.
    EXPECT_FALSE(r.frameShown);
    EXPECT_TRUE(r.frameLeft);
    EXPECT_TRUE(r.quitPosted);
}

// The printer must be given as the spooler spells it. The title is expected with the printer
// first, so a system that puts the program name first needs its own check. Password dialogs are
// not looked at here; callers count them.
void expectBoundAndShown(const StartResult& r, const std::string& printer) {
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.boundPrinter, printer);
    EXPECT_TRUE(r.frameShown);
    EXPECT_EQ(r.frameTitle, printer + " - " + kPanel);
    EXPECT_TRUE(r.boxes.empty()) << texts(r);
}

// Parsing alone is tested, so no machine or printer is needed. The raw line matters because a
// printer name may hold spaces: "-p:secret  Office  450" must yield "Office  450" with both inner
// spaces, while the spaces before the name are dropped. The option's letter is not tied to p, as
// the "/q:" line shows, and "/p" without a colon counts as the option with an empty password.
TEST(RemotePanelCommandLine, ThePasswordOptionAndThePrinterNameAreTakenFromTheRawLine) {
    struct Case {
        const char* line;
        const char* password;
        bool option;
        const char* printer;  // nullptr: no printer (FileNew)
    } cases[] = {
        {"/p:secret Office 450 2F", "secret", true, "Office 450 2F"},
        {"/q:secret Office 450 2F", "secret", true, "Office 450 2F"},
        {"-p:secret  Office  450", "secret", true, "Office  450"},
        {"/p Office 450 2F", "", true, "Office 450 2F"},
        {"/P Office", "", true, "Office"},
        {"/p: Office", "", true, "Office"},
        {"/p:secret", "secret", true, nullptr},
        {"Office 450 2F", "", false, "Office 450 2F"},
        {"\\\\PRTSRV\\Quillmark 450", "", false, "\\\\PRTSRV\\Quillmark 450"},
        {"", "", false, nullptr},
    };
    for (const Case& c : cases) {
        CRPApp app;
        std::string line = c.line;
        // The application points into this copy, so it must stay alive and unchanged until parsing
        // is done.
        app.m_lpCmdLine = line.data();
        CRPCommandLineInfo info(line.c_str());
        app.ParseCommandLine(info);
        EXPECT_EQ(info.m_strPassword, c.password) << c.line;
        EXPECT_EQ(info.m_bPasswordOption, c.option) << c.line;
        // With no printer the command must remain FileNew; the file name is checked only for
        // FileOpen.
        if (c.printer) {
            EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileOpen) << c.line;
            EXPECT_EQ(info.m_strFileName, c.printer) << c.line;
        } else {
            EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileNew) << c.line;
        }
    }
}

TEST_F(RemotePanelStart, TheRightPasswordOnTheCommandLineBindsTheNamedPrinterWithoutTheDialog) {
    addModelPrinter("Office 450 2F");
    // A second model printer makes the name decide; with one alone, a start that ignored the name
    // would bind the same printer.
    addModelPrinter("Office 450 3F");
    auto digest = inkw::password::makeDigest("right");
    ASSERT_TRUE(digest.ok());
    setStoredPassword(digest->c_str());
    // The second line changes the option letter and the case of the printer name, and must still
    // end at the same printer.
    for (const char* line : {"/p:right Office 450 2F", "/x:right office 450 2f"}) {
        StartResult r = start(line);
        EXPECT_EQ(r.passwordDialogs, 0) << line;
        // Matched without regard to case, bound as the spooler spells it.
        expectBoundAndShown(r, "Office 450 2F");
    }
}

TEST_F(RemotePanelStart, BindingReadsTheVariableItemsAndTheOpenPanelFollowsThePrinter) {
    addModelPrinter("Office 450 2F", [](stathub::sim::PrinterSpec& s) {
        s.options = {{1, 1}, {3, 0}};
        s.emulations = {0, 1, 2, 4};
    });
    // The view follows the printer's items while the panel is open; its end ends that.
    std::size_t followed = 0;
    // The count has to be taken while the panel is open, because start closes it before returning.
    // It is compared with zero again afterwards, which proves that closing gives the registrations
    // back.
    whileOpen = [&](HWND) { followed = stathub::sim::registrations("Office 450 2F"); };
    StartResult r = start("Office 450 2F");
    expectBoundAndShown(r, "Office 450 2F");
    EXPECT_GT(followed, 0u);
    EXPECT_EQ(stathub::sim::registrations("Office 450 2F"), 0u);
    // The change above leaves the bins alone, so 2 is the simulator's own default. The 2 options
    // and 4 emulations are the lengths of the lists set above.
    EXPECT_EQ(r.bins, 2u);
    EXPECT_EQ(r.options, 2u);
    EXPECT_EQ(r.emulations, 4u);
    auto fonts = stathub::sim::readItem("Office 450 2F", "PrinterFontInfo");
    ASSERT_TRUE(fonts);
    EXPECT_EQ(r.fontInfo, *fonts) << "kept as the printer reported it";
}

TEST_F(RemotePanelStart, WithoutAStoredPasswordTheDialogIsNeverShown) {
    addModelPrinter("Office 450 2F");
    // The cast gives both elements the type const char*; a plain nullptr beside "" would leave the
    // list's type undeducible. The first removes the value and the second stores an empty one, and
    // both must leave the gate open even when a password is given.
    for (const char* stored : {static_cast<const char*>(nullptr), ""}) {
        setStoredPassword(stored);
        for (const char* line : {"/p:anything Office 450 2F", "/p Office 450 2F", "Office 450 2F"}) {
            StartResult r = start(line);
            EXPECT_EQ(r.passwordDialogs, 0) << line;
            expectBoundAndShown(r, "Office 450 2F");
        }
    }
}

// The steps are: "also-wrong" fails on the command line and opens the dialog without a box,
// "wrong" brings the one box and a second dialog, and "right" binds the printer. Two dialogs but
// only one box show that a wrong password on the command line is not reported.
TEST_F(RemotePanelStart, TheDialogRefusesAWrongPasswordAndAdmitsTheRightOne) {
    addModelPrinter("Office 450 2F");
    auto digest = inkw::password::makeDigest("right");
    ASSERT_TRUE(digest.ok());
    setStoredPassword(digest->c_str());
    dialogAnswers = {"wrong", "right"};
    StartResult r = start("/p:also-wrong Office 450 2F");
    EXPECT_EQ(r.passwordDialogs, 2);
    ASSERT_EQ(r.boxes.size(), 1u);
    EXPECT_EQ(r.boxes[0].text, cp932("パスワードが違います。"));
    // expectBoundAndShown would fail here because it wants no boxes, so the binding and the
    // visible frame are checked one by one.
    EXPECT_EQ(r.boxes[0].icon, UINT(MB_ICONSTOP));
    EXPECT_EQ(r.boundPrinter, "Office 450 2F");
    EXPECT_TRUE(r.frameShown);
}

// The stored value is the password itself, not a digest. "Plain8" matches and needs no dialog;
// "plain8" differs in one letter's case, so the dialog opens and is cancelled.
TEST_F(RemotePanelStart, APlainValueFromAnEarlierInstallationIsComparedByteForByte) {
    addModelPrinter("Office 450 2F");
    setStoredPassword("Plain8");
    EXPECT_EQ(start("/p:Plain8 Office 450 2F").passwordDialogs, 0);
    dialogAnswers = {nullptr};
    StartResult r = start("/p:plain8 Office 450 2F");
    EXPECT_EQ(r.passwordDialogs, 1) << "the case differs";
    expectEndedHidden(r);
}

TEST_F(RemotePanelStart, CancellingThePasswordEndsWithoutShowingAnything) {
    addModelPrinter("Office 450 2F");
    setStoredPassword("secret");
    // nullptr stands for Cancel. An empty list would do the same, but this states it.
    dialogAnswers = {nullptr};
    StartResult r = start("Office 450 2F");
    EXPECT_EQ(r.passwordDialogs, 1);
    EXPECT_TRUE(r.boxes.empty()) << texts(r);
    expectEndedHidden(r);
}

// One machine is taken through the counts in turn: no model printer gives a message and the end,
// one is bound without a question, two open the selection. Each stage adds to the printers of the
// one before, so the order matters.
TEST_F(RemotePanelStart, WithoutArgumentsTheModelCountDecides) {
    // A group printer and a printer of another model do not count.
    addModelPrinter("Group 1", {}, "ZOKPDD");
    // This one differs from a model printer only by its driver, and the group printer only by its
    // print processor. Both stay installed, so the later counts of one and two prove again that
    // they are left out.
    addModelPrinter("Other model", {}, "winprint", "ZOK Quillmark 460S2");
    {
        StartResult r = start("");
        ASSERT_EQ(r.boxes.size(), 1u);
        EXPECT_EQ(r.boxes[0].text, cp932("ZOK Quillmark 450 が見つかりません。\nﾘﾓｰﾄﾊﾟﾈﾙを終了します。"));
        EXPECT_EQ(r.boxes[0].icon, UINT(MB_ICONSTOP));
        expectEndedHidden(r);
    }
    addModelPrinter("Office 450 2F");
    expectBoundAndShown(start(""), "Office 450 2F");

    // Two open the printer selection; cancelling it ends the start without a word.
    addModelPrinter("Office 450 3F");
    int selections = 0;
    // The fixture answers only password dialogs, so the selection needs a handler here. It is
    // recognised by its title, and anything else is declined so that the fixture's handler can
    // take it.
    int handler = inkw::automation::onModal([&](inkw::automation::ModalKind kind, HWND window) {
        if (kind != inkw::automation::ModalKind::Dialog ||
            inkw::automation::windowText(window) != cp932("ﾌﾟﾘﾝﾀの選択"))
            return false;
        ++selections;
        // Posted, so the click is handled in the dialog's own loop after this handler has
        // returned.
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(window, IDCANCEL)));
        return true;
    });
    StartResult r = start("");
    inkw::automation::removeModalHandler(handler);
    EXPECT_EQ(selections, 1);
    EXPECT_TRUE(r.boxes.empty()) << texts(r);
    expectEndedHidden(r);
    // Two model printers are still installed, but a name on the command line settles the choice.
    // The selection handler is gone by now, so the start has to manage without that dialog.
    expectBoundAndShown(start("Office 450 3F"), "Office 450 3F");
}

TEST_F(RemotePanelStart, ANamedPrinterThatIsNotAModelPrinterIsNotFound) {
    addModelPrinter("Other model", {}, "winprint", "ZOK Quillmark 460S2");
    // "Other model" exists in the spooler but has another driver, and must be treated exactly like
    // a name that does not exist.
    for (const char* line : {"No such printer", "Other model"}) {
        StartResult r = start(line);
        // InitInstance itself fails here, unlike the checks made on a bound printer, where it
        // answers TRUE and the program ends afterwards.
        EXPECT_FALSE(r.started) << line;
        ASSERT_EQ(r.boxes.size(), 1u) << line;
        EXPECT_EQ(r.boxes[0].text, cp932("指定されたﾌﾟﾘﾝﾀが見つかりません。"));
        EXPECT_FALSE(r.frameShown);
        EXPECT_TRUE(r.frameLeft);
    }
}

// InitInstance answers TRUE in these cases, so its result does not show the failure; the single
// box, the hidden frame and the posted quit do. Each case spoils one thing in an otherwise good
// printer, so the message can come only from that check.
TEST_F(RemotePanelStart, EveryFailedCheckShowsItsMessageAndEndsWithTheFrameNeverShown) {
    using Spec = stathub::sim::PrinterSpec;
    // Shared by the missing link and the refused ports. Only the icon tells them apart: stop for
    // the link, exclamation for a port.
    const std::string noLink = cp932("ﾌﾟﾘﾝﾀと通信できません。\nﾘﾓｰﾄﾊﾟﾈﾙを終了します。");
    struct Case {
        const char* name;
        std::function<void(Spec&)> change;
        const char* processor;
        std::string text;
        UINT icon;
    } cases[] = {
        {"No link", [](Spec& s) { s.extStatus &= ~1u; }, "winprint", noLink, MB_ICONSTOP},
        {"Not the model",
         {},
         "winprint",
         cp932("接続されたプリンタがQuillmark 450ではありません。\nﾘﾓｰﾄﾊﾟﾈﾙを終了します。"),
         MB_ICONSTOP},
        {"No rights", [](Spec& s) { s.authority = 0x7; }, "winprint",
         cp932("ﾌﾟﾘﾝﾀに対するｱｸｾｽ権がありません。\nﾘﾓｰﾄﾊﾟﾈﾙを終了します。"), MB_ICONEXCLAMATION},
        {"Group by processor",
         {},
         "ZOKPDD",
         cp932("自動切替プリンタではﾘﾓｰﾄﾊﾟﾈﾙをご使用になれません。\nﾘﾓｰﾄﾊﾟﾈﾙを終了します。"),
         MB_ICONEXCLAMATION},
        {"Group by word", [](Spec& s) { s.extStatus |= 1u << 3; }, "winprint",
         cp932("自動切替プリンタではﾘﾓｰﾄﾊﾟﾈﾙをご使用になれません。\nﾘﾓｰﾄﾊﾟﾈﾙを終了します。"),
         MB_ICONEXCLAMATION},
        {"USB bare",
         [](Spec& s) {
             // Bit 2 makes the port a special one whose name is then examined. "LPTUSB" has no
             // digit, "LPTUSB12" has two and "USB001" lacks the prefix, so the three are refused;
             // "LPTUSB1" is accepted in the next test.
             s.portBits = 1u << 2;
             s.port = "LPTUSB";
         },
         "winprint", noLink, MB_ICONEXCLAMATION},
        {"USB two digits",
         [](Spec& s) {
             s.portBits = 1u << 2;
             s.port = "LPTUSB12";
         },
         "winprint", noLink, MB_ICONEXCLAMATION},
        {"USB other",
         [](Spec& s) {
             s.portBits = 1u << 2;
             s.port = "USB001";
         },
         "winprint", noLink, MB_ICONEXCLAMATION},
    };
    // The printers are installed together before the first start, so each start must also find its
    // own among the others by name.
    for (const Case& c : cases) addModelPrinter(c.name, c.change, c.processor);
    // This case has no change to its spec. The simulator is told by printer name instead, so the
    // printer must have been added first.
    ASSERT_EQ(stathub::sim::setCondition("Not the model", "not-supported"), 0);
    for (const Case& c : cases) {
        StartResult r = start(c.name);
        EXPECT_TRUE(r.started) << c.name;
        // An ASSERT, because the lines below read the first box and must not run when there is
        // none.
        ASSERT_EQ(r.boxes.size(), 1u) << c.name << ": " << texts(r);
        EXPECT_EQ(r.boxes[0].text, c.text) << c.name << ": " << texts(r);
        EXPECT_EQ(r.boxes[0].icon, c.icon) << c.name;
        expectEndedHidden(r);
    }
}

TEST_F(RemotePanelStart, ASpecialPortIsAcceptedWhenItIsUsbWithOneDigitOrTheNetwork) {
    addModelPrinter("USB one", [](stathub::sim::PrinterSpec& s) {
        s.portBits = 1u << 2;
        s.port = "LPTUSB1";
    });
    addModelPrinter("Network", [](stathub::sim::PrinterSpec& s) {
        // The same bit and port name as "USB bare", which is refused. Bit 16 of the extended
        // status marks the network and is the only difference that lets this one through.
        s.portBits = 1u << 2;
        s.port = "LPTUSB";
        s.extStatus |= 1u << 16;
    });
    expectBoundAndShown(start("USB one"), "USB one");
    expectBoundAndShown(start("Network"), "Network");
}

TEST_F(RemotePanelStart, WithoutTheHubLibraryEveryCallFailsAndTheProgramEnds) {
    addModelPrinter("Office 450 2F");
    char system[MAX_PATH] = {};
    GetSystemDirectoryA(system, MAX_PATH);
    // SetUp put the library into the system directory. std::remove works on the host's files, so
    // the DOS path is translated first. If the removal failed, the start would find the library
    // and the test would say nothing, hence the ASSERT.
    ASSERT_EQ(std::remove(inkw::machine::hostPathFromDos(std::string(system) + "\\STATHUB.DLL").c_str()), 0);
    StartResult r = start("Office 450 2F");
    ASSERT_EQ(r.boxes.size(), 1u);
    // The text is that of a printer without a link: to the user a missing library looks like a
    // printer that cannot be reached.
    EXPECT_EQ(r.boxes[0].text, cp932("ﾌﾟﾘﾝﾀと通信できません。\nﾘﾓｰﾄﾊﾟﾈﾙを終了します。"));
    expectEndedHidden(r);
}

TEST_F(RemotePanelStart, ASecondPanelForTheSamePrinterHandsOverAndOneForAnotherIsUnaffected) {
    addModelPrinter("Office 450 2F");
    addModelPrinter("Office 450 3F");
    // The first panel has to be a process of its own, because start runs its panel in this one and
    // closes it before returning.
    HANDLE first = startProgram("Office 450 2F");
    ASSERT_TRUE(first);
    // The second start must wait until this window is visible; begun earlier, it might not find
    // the first panel and would open its own.
    HWND running = waitForWindow("Office 450 2F - " + kPanel);
    ASSERT_TRUE(running) << "the first panel shows its window";

    StartResult second = start("Office 450 2F");
    EXPECT_TRUE(second.boxes.empty()) << texts(second);
    expectEndedHidden(second);
    EXPECT_EQ(GetForegroundWindow(), running) << "the first comes forward";
    EXPECT_EQ(waitForExit(first, 0), -1) << "the first stays";

    // The first panel is still open here, so this shows that a running panel holds back only a
    // start for its own printer.
    expectBoundAndShown(start("Office 450 3F"), "Office 450 3F");

    // Command 5005 makes the panel end by itself. Code 0 tells that apart from the 9 with which
    // TearDown ends a program left running.
    PostMessageA(running, WM_COMMAND, 5005, 0);
    EXPECT_EQ(waitForExit(first), 0);
}

// The printers of the fixture are NT printers; Windows 95 composes the title as NT 4.0 does.
TEST_F(RemotePanelStart, OnEverySystemASecondPanelFindsTheFirstByTheTitleItShows) {
    using inkw::machine::WindowsVersion;
    addModelPrinter("Office 450 2F");
    struct Case {
        WindowsVersion version;
        std::string title;
    } cases[] = {
        {WindowsVersion::WindowsNT351, kPanel + " - Office 450 2F"},
        {WindowsVersion::WindowsNT40, "Office 450 2F - " + kPanel},
    };
    for (const Case& c : cases) {
        // Set before both starts, so the first panel's title and the one the second looks for
        // follow the same system. NT 3.51 puts the program name first, NT 4.0 the printer.
        ASSERT_TRUE(inkw::machine::setWindowsVersion(c.version).ok());
        HANDLE first = startProgram("Office 450 2F");
        HWND running = waitForWindow(c.title);
        ASSERT_TRUE(running) << inkw_test::u8(c.title);
        StartResult second = start("Office 450 2F");
        EXPECT_TRUE(second.boxes.empty()) << texts(second);
        EXPECT_FALSE(second.frameShown) << inkw_test::u8(c.title);
        EXPECT_EQ(GetForegroundWindow(), running);
        PostMessageA(running, WM_COMMAND, 5005, 0);
        // The wait also serves the next case: a first panel still running would turn that case's
        // first start into a second one.
        EXPECT_EQ(waitForExit(first), 0);
    }
}

TEST_F(RemotePanelStart, TheVersionBoxNamesTheProgramAndItsVersion) {
    addModelPrinter("Office 450 2F");
    // Both stay empty if the version box never opens, so the comparisons at the end fail in that
    // case too.
    std::string title, version;
    whileOpen = [&](HWND frame) {
        // The handler is needed only for this dialog. It captures the test's variables by
        // reference and is removed before whileOpen returns, while the frame is still open.
        int handler = inkw::automation::onModal([&](inkw::automation::ModalKind kind, HWND dialog) {
            if (kind != inkw::automation::ModalKind::Dialog) return false;
            title = inkw::automation::windowText(dialog);
            version = inkw::automation::windowText(GetDlgItem(dialog, 1801));
            // The texts are read before OK is posted, since the dialog and its controls are gone
            // once it closes.
            PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
            return true;
        });
        EXPECT_TRUE(inkw::automation::chooseMenuCommand(frame, 0xE140));
        inkw::automation::removeModalHandler(handler);
    };
    StartResult r = start("Office 450 2F");
    EXPECT_TRUE(r.frameShown);
    EXPECT_EQ(title, cp932("ﾘﾓｰﾄﾊﾟﾈﾙのﾊﾞｰｼﾞｮﾝ情報"));
    EXPECT_EQ(version, "Version 1.00");
}

// Reads to the end of the stream instead of asking for a size, because files under /proc report a
// size of zero. Their entries are separated by zero bytes, which the string keeps, so find also
// searches behind them.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The password takes three ways in: the private channel, the command line and the dialog. The
// first two run in a separate process, whose own /proc entries can then be read; the dialog runs
// in this process, where the fixture can type into it.
TEST_F(RemotePanelStart, ThePasswordIsInNoProcessListingEnvironmentOrTrace) {
    addModelPrinter("Office 450 2F");
    auto digest = inkw::password::makeDigest("Pw0rd-7");
    ASSERT_TRUE(digest.ok());
    setStoredPassword(digest->c_str());

    // As the tool launcher starts it: through the private channel, nothing on the command line.
    std::string environment = inkw::password::environmentWith("Pw0rd-7");
    DWORD pid = 0;
    HANDLE handed = startProgram("Office 450 2F", &environment, &pid);
    // A visible window proves that the password was accepted, because no handler of this test
    // could answer a password dialog in the other process.
    HWND shown = waitForWindow("Office 450 2F - " + kPanel);
    ASSERT_TRUE(shown) << "the handed password passed the gate";
    // These files exist only while the process runs, so they are read before the panel is told to
    // end.
    std::string proc = "/proc/" + std::to_string(pid);
    EXPECT_EQ(fileText(proc + "/cmdline").find("Pw0rd-7"), std::string::npos);
    EXPECT_EQ(fileText(proc + "/environ").find("Pw0rd-7"), std::string::npos) << "taken and wiped at once";
    PostMessageA(shown, WM_COMMAND, 5005, 0);
    EXPECT_EQ(waitForExit(handed), 0);

    // Typed with "/p:" the password reaches the program through its command line, which the
    // argument list does not show.
    HANDLE typed = startProgram("/p:Pw0rd-7 Office 450 2F", nullptr, &pid);
    shown = waitForWindow("Office 450 2F - " + kPanel);
    ASSERT_TRUE(shown);
    EXPECT_EQ(fileText("/proc/" + std::to_string(pid) + "/cmdline").find("Pw0rd-7"), std::string::npos);
    PostMessageA(shown, WM_COMMAND, 5005, 0);
    EXPECT_EQ(waitForExit(typed), 0);

    // Every trace channel on, through the dialog and the command line.
    ::setenv("INKWARDEN_TRACE", "all", 1);
    // The trace goes to the error stream, so capturing starts just before the run and stops right
    // after it.
    testing::internal::CaptureStderr();
    // The three passwords differ so that a find names its way in: "Pw0rd-6" comes from the command
    // line and fails, "Pw0rd-8" is the wrong one typed, "Pw0rd-7" the right one. That makes two
    // dialogs.
    dialogAnswers = {"Pw0rd-8", "Pw0rd-7"};
    StartResult r = start("/p:Pw0rd-6 Office 450 2F");
    std::string trace = testing::internal::GetCapturedStderr();
    ::unsetenv("INKWARDEN_TRACE");
    EXPECT_EQ(r.passwordDialogs, 2);
    EXPECT_EQ(r.boundPrinter, "Office 450 2F");
    for (const char* secret : {"Pw0rd-6", "Pw0rd-7", "Pw0rd-8"})
        EXPECT_EQ(trace.find(secret), std::string::npos) << secret;
    // The part common to the three passwords is searched for, so one look at the effects log
    // covers them.
    EXPECT_EQ(fileText(inkw::effects::logPath()).find("Pw0rd"), std::string::npos);
}

}  // namespace
