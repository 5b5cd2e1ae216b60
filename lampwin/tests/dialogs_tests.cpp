// The configuration, authority, warm-up and version dialogs on the simulated printer.
#include "dialog_fixture.h"

#include <inkw/trace.h>

namespace lampwin_test {
namespace {

namespace sim = stathub::sim;

constexpr UINT kConfiguration = 115, kWarmup = 117, kVersion = 142;

// The sources, the duplex unit and the memory as the printer reports them; the memory followed
// while the dialog is open.
TEST_F(Dialogs, ConfigurationShowsSourcesOptionsAndMemory) {
    load(STATHUB_LIBRARY);
    addPrinter();
    ASSERT_EQ(sim::modify(kPrinter,
                          [](stathub::Printer& p) {
                              p.bins = {{1, 1, 9, 100}, {2, 2, 13, 50}, {2001, 2001, 9, 253}};
                              p.options = {{1, 1}};
                              p.memory = 16384;
                              return LONG(0);
                          }),
              0);
    ASSERT_EQ(init(kPrinter, parent), 0);
    ASSERT_EQ(display(main, 1), 0);
    settle();
    std::vector<std::string> labels, values;
    std::string options, memory, memoryAfter, pressed;
    bool dialogForward = false;
    DialogScript script({
        [&](HWND d) {
            pressed = state(kConfiguration);
            for (int id : {563, 564, 565, 566}) labels.push_back(text(d, id));
            for (int id : {571, 572, 573, 574}) values.push_back(text(d, id));
            options = text(d, 582);
            memory = text(d, 592);
            snapshot(d, "configuration");
            ASSERT_EQ(sim::setNumber(kPrinter, sim::Setting::Memory, 8192), 0);
        },
        [&](HWND d) {
            memoryAfter = text(d, 592);
            // The user asks for the window again: the open dialog comes forward, not the window.
            SetForegroundWindow(main);
            EXPECT_EQ(display(main, 1), 0);
            dialogForward = GetForegroundWindow() == d;
            PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
        },
    });
    ASSERT_TRUE(automation::chooseMenuCommand(main, kConfiguration));
    EXPECT_EQ(script.captions().at(0), "ﾌﾟﾘﾝﾀの構成情報");
    EXPECT_EQ(pressed, "pressed");
    EXPECT_EQ(labels,
              (std::vector<std::string>{"ﾎｯﾊﾟ1 : 標準", "ﾎｯﾊﾟ2 : 増設ﾎｯﾊﾟ(250)", "ﾎｯﾊﾟ3 : なし", "ﾄﾚｰ"}));
    EXPECT_EQ(values, (std::vector<std::string>{" - A4(100%)", " - B5(50%)", "", ""}))
        << "the tray without its cassette has no value";
    EXPECT_EQ(options, "  両面印刷ﾕﾆｯﾄ : あり");
    EXPECT_EQ(memory, "  16MB (標準 + 8MB)");
    EXPECT_EQ(memoryAfter, "  8MB (標準)");
    EXPECT_TRUE(dialogForward);
    EXPECT_EQ(state(kConfiguration), "enabled");
    EXPECT_EQ(destroy(main), 0);
}

// Warm-up from power save: the command cannot be given twice while its answer is awaited; the
// printer wakes and the command goes off.
TEST_F(Dialogs, WarmUpCannotBePressedTwiceAndEndsPowerSave) {
    start();
    ASSERT_EQ(sim::setCondition(kPrinter, "power-save"), 0);
    settle();
    ASSERT_EQ(state(kWarmup), "enabled");
    ASSERT_TRUE(automation::chooseMenuCommand(main, kWarmup));
    settle();
    EXPECT_EQ(state(kWarmup), "checked-off");
    SendMessageA(main, WM_COMMAND, kWarmup, 0);
    settle();
    EXPECT_EQ(state(kWarmup), "checked-off") << "the second press does nothing";
    run(200);
    auto status = sim::readItem(kPrinter, "CurrentStatus");
    ASSERT_TRUE(status);
    EXPECT_EQ(hub::RecordView(status->data(), status->size()).u32(8) & (1u << 6), 0u) << "power save ended";
    EXPECT_EQ(state(kWarmup), "off");
    EXPECT_EQ(destroy(main), 0);
}

// A warm-up the printer refuses shows dialog 690 while the printer still sleeps, and nothing once
// it has woken by itself.
TEST_F(Dialogs, AFailedWarmUpIsToldOnlyWhileThePrinterStillSleeps) {
    start();
    stathub::Faults faults;
    faults.writeFails = -20;
    ASSERT_EQ(sim::setFaults(kPrinter, faults), 0);
    struct Case {
        bool wakesMeanwhile;
        std::size_t dialogs;
    };
    for (Case c : {Case{true, 0}, Case{false, 1}}) {
        SCOPED_TRACE(c.wakesMeanwhile);
        ASSERT_EQ(sim::setCondition(kPrinter, "power-save"), 0);
        settle();
        ASSERT_EQ(state(kWarmup), "enabled");
        std::string caption, message;
        DialogScript script({[&](HWND d) {
            caption = inkw_test::u8(automation::windowText(d));
            automation::Query label;
            label.id = 0xFFFF;
            label.cls = "Static";
            message = inkw_test::u8(automation::windowText(automation::findDescendant(d, label)));
            snapshot(d, "warmup_error");
            PostMessageA(d, WM_COMMAND, IDOK, 0);
        }});
        ASSERT_TRUE(automation::chooseMenuCommand(main, kWarmup));
        if (c.wakesMeanwhile) {
            ASSERT_EQ(sim::clearCondition(kPrinter, "power-save"), 0);
        }
        settle();
        run(200);
        EXPECT_EQ(script.stepsDone(), c.dialogs);
        if (c.dialogs) {
            EXPECT_EQ(caption, "Inkwarden PSW - Office 450 2F");
            EXPECT_EQ(message, "ｳｫｰﾑｱｯﾌﾟを開始できませんでした。");
            EXPECT_EQ(state(kWarmup), "enabled") << "the printer still sleeps";
        }
        ASSERT_EQ(sim::clearCondition(kPrinter, "power-save"), 0);
        settle();
    }
    EXPECT_EQ(destroy(main), 0);
}

// A warm-up request the hub refuses (the printer has gone from it) shows the error dialog at once
// and traces its diagnostic line; the command is offered again.
TEST_F(Dialogs, ARefusedWarmUpRequestIsToldAndTraced) {
    // The channel is chosen when the process first traces.
    ::setenv("INKWARDEN_TRACE", "lampwin", 1);
    inkw::traceReadSettings();
    start();
    ASSERT_EQ(sim::setCondition(kPrinter, "power-save"), 0);
    settle();
    ASSERT_EQ(state(kWarmup), "enabled");
    ASSERT_EQ(sim::removePrinter(kPrinter), 0);
    ::testing::internal::CaptureStderr();
    DialogScript script({[&](HWND d) { PostMessageA(d, WM_COMMAND, IDOK, 0); }});
    ASSERT_TRUE(automation::chooseMenuCommand(main, kWarmup));
    settle();
    std::string lines = ::testing::internal::GetCapturedStderr();
    ::unsetenv("INKWARDEN_TRACE");
    inkw::traceReadSettings();
    EXPECT_EQ(script.stepsDone(), 1u);
    EXPECT_NE(
        lines.find("[lampwin] [CallSetReqPrinterStatusMsg] HUB/SetReqPrinterStatusMsg() {OppPowerSaveMode} "
                   "is failed."),
        std::string::npos)
        << lines;
    EXPECT_EQ(state(kWarmup), "enabled");
    EXPECT_EQ(destroy(main), 0);
}

// A user without the right to use the window who asks for it gets dialog 670, and the window
// stays hidden.
TEST_F(Dialogs, AUserWithoutTheRightGetsTheAuthorityDialogAndNoWindow) {
    load(STATHUB_LIBRARY);
    addPrinter();
    ASSERT_EQ(sim::setNumber(kPrinter, sim::Setting::Authority, 0x1E), 0);
    ASSERT_EQ(init(kPrinter, parent), 0);
    std::string message;
    bool hiddenWhileShown = false;
    DialogScript script({[&](HWND d) {
        hiddenWhileShown = !IsWindowVisible(main);
        automation::Query label;
        label.id = 0xFFFF;
        label.cls = "Static";
        message = inkw_test::u8(automation::windowText(automation::findDescendant(d, label)));
        snapshot(d, "authority");
        PostMessageA(d, WM_COMMAND, IDOK, 0);
    }});
    ASSERT_EQ(display(main, 1), 0);
    settle();
    ASSERT_EQ(script.stepsDone(), 1u);
    EXPECT_EQ(script.captions()[0], "Inkwarden PSW - Office 450 2F");
    EXPECT_EQ(message,
              "ﾌﾟﾘﾝﾀ使用権の制限により、ﾌﾟﾘﾝﾀｽﾃｰﾀｽｳｨﾝﾄﾞｳを使用することはできません。\nﾌﾟﾘﾝﾀｽﾃｰﾀｽｳｨﾝﾄﾞｳを終了"
              "します。");
    EXPECT_TRUE(hiddenWhileShown);
    EXPECT_FALSE(IsWindowVisible(main));
    EXPECT_EQ(destroy(main), 0);
}

// The right lost while the window is shown: the dialog; the user asking for the window again
// meanwhile hears a beep and gets the same dialog forward; then the window closes.
TEST_F(Dialogs, ARightLostWhileShownClosesTheWindow) {
    start();
    ASSERT_TRUE(IsWindowVisible(main));
    inkw::effects::clear();
    std::size_t beeps = 0;
    bool forward = false;
    DialogScript script({[&](HWND) { PostMessageA(main, WM_USER + 22, 1, 0); },
                         [&](HWND d) {
                             beeps = inkw::effects::read("MessageBeep").size();
                             forward = GetForegroundWindow() == d;
                             PostMessageA(d, WM_COMMAND, IDOK, 0);
                         }});
    ASSERT_EQ(sim::setNumber(kPrinter, sim::Setting::Authority, 0x1E), 0);
    settle();
    EXPECT_EQ(script.stepsDone(), 2u);
    EXPECT_EQ(beeps, 1u);
    EXPECT_TRUE(forward);
    EXPECT_FALSE(IsWindowVisible(main));
    EXPECT_EQ(inkw::effects::read("MessageBeep").size(), 1u) << "one dialog, one beep";
    EXPECT_EQ(destroy(main), 0);
}

// The version comes from the library's version resource.
TEST_F(Dialogs, VersionShowsTheLibrarysVersion) {
    start();
    std::string line;
    DialogScript script({[&](HWND d) {
        line = text(d, 651);
        snapshot(d, "version");
        PostMessageA(d, WM_COMMAND, IDOK, 0);
    }});
    ASSERT_TRUE(automation::chooseMenuCommand(main, kVersion));
    EXPECT_EQ(script.captions().at(0), "PSWのﾊﾞｰｼﾞｮﾝ情報");
    EXPECT_EQ(line, "Version 1.00.000");
    EXPECT_EQ(destroy(main), 0);
}

}  // namespace
}  // namespace lampwin_test
