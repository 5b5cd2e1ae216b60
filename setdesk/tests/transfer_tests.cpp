// Reading and writing the panel settings on simulated printers: the commands and their states,
// the reactions to the printer's status, the failures with their boxes, the question at exit and
// a whole round trip of edited settings. Time is the manual clock: the printer answers a transfer
// after its answer delay, and the view's delayed read waits on its timer.
#include <gtest/gtest.h>
#include <inkw_test/text.h>

#include <inkw/automation.h>

#include <afxwin.h>
#include <commctrl.h>

#include "resource.h"
#include "rpdoc.h"
#include "rpitem.h"
#include "rpview.h"
#include "panel_walk.h"
#include "startup_fixture.h"

namespace {

namespace automation = inkw::automation;
using inkw_test::cp932;
using setdesk_test::elapse;
using setdesk_test::RemotePanelStart;
using setdesk_test::ShownBox;
using setdesk_test::StartResult;
using setdesk_test::viewOf;

// The tests below that start the program once share this name, and stored() reads the record of
// this printer only. The fatal-status test uses a name of its own for each case.
constexpr const char kPrinter[] = "Office 450 2F";
// Longer than the simulator's answer delay for a transfer.
constexpr uint64_t kAnswerMs = 300;

// The command state that the menu and the tool bar would show.
struct CommandState : CCmdUI {
    // -1 means that no handler has called Enable. A command whose handler leaves it out therefore
    // matches neither the 0 nor the 1 that the tests expect.
    int enabled = -1;
    int checked = 0;
    // Enable, SetCheck and SetText are overridden because the base versions act on a menu or a
    // control, and this object has neither. They only record what the handler asked for.
    void Enable(BOOL on) override { enabled = on ? 1 : 0; }
    void SetCheck(int check) override { checked = check; }
    void SetText(LPCSTR) override {}
};

// Sends the same update request that the framework sends for a menu item or a button, so the
// answer comes from the real handler after normal command routing. The expectation fails when
// nothing on the route handles the id, as the state would then be only the initial values.
CommandState stateOf(CRPView* view, UINT id) {
    CommandState state;
    state.m_nID = id;
    EXPECT_TRUE(view->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state));
    return state;
}

// The command is posted and the queue then pumped, so the handler has run on return. The manual
// clock does not move here: a transfer started by the command is still unanswered, and a test can
// look at the state in between before it calls elapse().
void command(CRPView* view, UINT id) {
    view->PostMessage(WM_COMMAND, id, 0);
    automation::pumpUntilIdle();
}

// Reads the record from the simulator itself, not from the document, so it shows what really
// arrived at the printer. A printer without a record gives an empty vector; callers check the size
// before they index it.
std::vector<BYTE> stored() {
    auto record = stathub::sim::readItem(kPrinter, "RPVariables");
    return record ? *record : std::vector<BYTE>();
}

// Searches depth first: the item itself, then everything below it, then its next sibling. The
// first match wins, and null comes back for an empty list or when nothing matches. The result
// still belongs to the tree, so it may be used only while the tree lives.
template <class T>
T* findItem(CRPItem* item) {
    for (; item; item = item->GetNext()) {
        if (auto* found = dynamic_cast<T*>(item)) return found;
        if (T* found = findItem<T>(item->GetChild())) return found;
    }
    return nullptr;
}

class RemotePanelTransfer : public RemotePanelStart {
protected:
    void SetUp() override {
        RemotePanelStart::SetUp();
        // With the manual clock, printer answers and timers come only when a test moves the time
        // by elapse() or advance(). That is what makes the states during a transfer observable.
        automation::useManualClock();
    }

    // Counts the boxes shown so far, so it can be used inside whileOpen before start() has
    // returned its result. The whole text must match after the conversion to code page 932.
    size_t boxesWith(const char* utf8) const {
        size_t n = 0;
        for (const ShownBox& b : shownBoxes())
            if (b.text == cp932(utf8)) ++n;
        return n;
    }
};

TEST_F(RemotePanelTransfer, AReadableWritablePrinterIsReadAtStartAndShowsItsRecord) {
    addModelPrinter(kPrinter);
    // start() runs this while the frame is open, so it has to be set before the call. An ASSERT in
    // here leaves only the lambda: start() and the checks after it still run. The other tests are
    // built the same way.
    whileOpen = [&](HWND frame) {
        CRPView* view = viewOf(frame);
        ASSERT_TRUE(view);
        CRPDoc* doc = view->GetDocument();
        // The read was begun by the start itself. The clock has not moved since, so its answer is
        // still outstanding.
        EXPECT_TRUE(doc->IsReading());
        EXPECT_EQ(doc->AccessState(), RPS_TRANSFER);
        EXPECT_EQ(stateOf(view, ID_RP_READ).enabled, 0);
        EXPECT_EQ(stateOf(view, ID_RP_READ).checked, 1);
        EXPECT_EQ(stateOf(view, ID_RP_DEFAULTS).enabled, 0);
        elapse(kAnswerMs);
        EXPECT_FALSE(doc->IsReading());
        ASSERT_TRUE(doc->Working());
        // Both records are compared byte by byte below. From kRPFirstFlagByte on, flag and mark
        // bytes alternate: +0 is a flag byte, +1 its mark, +2 the next flag byte. At an odd
        // distance the working copy must hold 0, whatever the printer's record has there.
        std::vector<BYTE> record(doc->Working()->Data(), doc->Working()->Data() + kRPVariablesSize);
        std::vector<BYTE> printer = stored();
        // The loop below indexes this vector up to kRPVariablesSize, so a missing or short record
        // has to stop the test here.
        ASSERT_EQ(printer.size(), kRPVariablesSize);
        // The working copy carries the numbers and flags as read, without any change mark.
        for (size_t i = 0; i < kRPVariablesSize; ++i)
            EXPECT_EQ(record[i], i >= kRPFirstFlagByte && (i - kRPFirstFlagByte) % 2 == 1 ? 0 : printer[i])
                << i;
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(doc->AccessState(), RPS_READWRITE);
        EXPECT_EQ(stateOf(view, ID_RP_READ).enabled, 1);
        EXPECT_EQ(stateOf(view, ID_RP_WRITE).enabled, 0) << "nothing edited";
        EXPECT_EQ(stateOf(view, ID_RP_DEFAULTS).enabled, 1);
        EXPECT_EQ(doc->stateText, cp932("設定の読み込み／書き込みができます。\n"));
        automation::Query bar;
        bar.cls = "msctls_statusbar32";
        HWND status = automation::findDescendant(frame, bar);
        ASSERT_TRUE(status);
        char line[256] = {};
        SendMessageA(status, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(line));
        EXPECT_EQ(std::string(line), cp932("設定の読み込み／書き込みができます。"))
            << "the state text's first sentence";
    };
    StartResult r = start(kPrinter);
    // Checked after the program has ended, so this also covers the exit: with nothing edited, no
    // question about saving may appear.
    EXPECT_TRUE(r.boxes.empty());
}

TEST_F(RemotePanelTransfer, AWriteOnlyPrinterShowsTheDefaultsAndCanBeWrittenWithoutAnEdit) {
    // With this status the document ends up in RPS_WRITEONLY, so the defaults take the place of a
    // read.
    addModelPrinter(kPrinter, [](stathub::sim::PrinterSpec& s) { s.extStatus = 0x1; });
    whileOpen = [&](HWND frame) {
        CRPView* view = viewOf(frame);
        ASSERT_TRUE(view);
        CRPDoc* doc = view->GetDocument();
        ASSERT_TRUE(doc->Working()) << "the defaults at once";
        // The expected record is built from this printer's own emulations and options, because
        // they decide the serial and duplex fields. A fixed table of bytes would fit only one
        // equipment.
        CRPVariables defaults;
        RPLoadDefaults(defaults, doc->Printer().emulations, doc->Printer().options);
        EXPECT_TRUE(std::equal(defaults.Data(), defaults.Data() + kRPVariablesSize, doc->Working()->Data()));
        EXPECT_FALSE(doc->IsReading());
        EXPECT_EQ(doc->AccessState(), RPS_WRITEONLY);
        EXPECT_EQ(stateOf(view, ID_RP_READ).enabled, 0);
        // On a printer that can also be read, this command stays off until something is edited.
        // Here it must be on at once, since the displayed defaults may differ from what the
        // printer holds.
        EXPECT_EQ(stateOf(view, ID_RP_WRITE).enabled, 1);
        EXPECT_EQ(doc->stateText, cp932("設定の書き込みができます。\n読み込みはできません。"));
    };
    StartResult r = start(kPrinter);
    ASSERT_EQ(r.boxes.size(), 1u);
    EXPECT_EQ(r.boxes[0].text, cp932("ﾌﾟﾘﾝﾀの設定を読み込めません。\n初期値を表示します。"));
}

TEST_F(RemotePanelTransfer, AReadOnlyPrinterReadsAgainWithoutAskingAndNeverOffersTheWrite) {
    addModelPrinter(kPrinter, [](stathub::sim::PrinterSpec& s) { s.authority = 0x08; });
    whileOpen = [&](HWND frame) {
        CRPView* view = viewOf(frame);
        ASSERT_TRUE(view);
        CRPDoc* doc = view->GetDocument();
        elapse(kAnswerMs);
        ASSERT_TRUE(doc->Working());
        EXPECT_EQ(doc->AccessState(), RPS_READONLY);
        // The new number must differ from the one read, or there would be no edit: 7 is used, and
        // 8 when the printer already holds 7.
        const DWORD copies = doc->Working()->GetDword(RPField::Copies);
        doc->Working()->SetDword(RPField::Copies, copies == 7 ? 8 : 7);
        // SetDword changes only the record. The modified flag is worked out again here, and the
        // command states and the questions depend on it.
        doc->Settings().UpdateModified();
        ASSERT_TRUE(doc->IsModified());
        EXPECT_EQ(stateOf(view, ID_RP_WRITE).enabled, 0);
        EXPECT_EQ(stateOf(view, ID_RP_READ).enabled, 1);

        command(view, ID_RP_READ);
        EXPECT_TRUE(shownBoxes().empty()) << "no question before the read";
        EXPECT_TRUE(doc->IsReading());
        elapse(kAnswerMs);
        ASSERT_TRUE(doc->Working());
        EXPECT_EQ(doc->Working()->GetDword(RPField::Copies), copies) << "the edit is gone";
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(stateOf(view, ID_RP_WRITE).enabled, 0);
        // The question at exit is not asked of a printer that cannot be written.
        doc->Working()->SetDword(RPField::Copies, copies == 7 ? 8 : 7);
        doc->Settings().UpdateModified();
    };
    StartResult r = start(kPrinter);
    // The lambda ended with an edit still pending, so an empty list shows that neither the second
    // read nor the exit asked anything.
    EXPECT_TRUE(r.boxes.empty());
    // An empty list of boxes would also result if the window had never opened; this rules that
    // out.
    EXPECT_TRUE(r.frameShown);
}

TEST_F(RemotePanelTransfer, AReadWritePrinterAsksBeforeAReadDiscardsEdits) {
    addModelPrinter(kPrinter);
    // The answers are used in the order of the questions: No for the first read command, Yes for
    // the second. The second read drops the edit, so the exit needs no third answer.
    boxAnswers = {IDNO, IDYES};
    whileOpen = [&](HWND frame) {
        CRPView* view = viewOf(frame);
        ASSERT_TRUE(view);
        CRPDoc* doc = view->GetDocument();
        elapse(kAnswerMs);
        ASSERT_TRUE(doc->Working());
        // 42 has to differ from the printer's own number. Otherwise there would be no edit to ask
        // about, and the last check could not tell a fresh record from the edited one.
        doc->Working()->SetDword(RPField::Copies, 42);
        doc->Settings().UpdateModified();
        command(view, ID_RP_READ);
        EXPECT_EQ(boxesWith("設定が変更されています。現在の設定を破棄して再読み込みしますか？"), 1u);
        EXPECT_FALSE(doc->IsReading()) << "No keeps the edit";
        EXPECT_EQ(doc->Working()->GetDword(RPField::Copies), 42u);
        command(view, ID_RP_READ);
        EXPECT_TRUE(doc->IsReading());
        elapse(kAnswerMs);
        ASSERT_TRUE(doc->Working());
        EXPECT_NE(doc->Working()->GetDword(RPField::Copies), 42u);
    };
    start(kPrinter);
}

TEST_F(RemotePanelTransfer, APrinterThatBecomesReachableWithoutARecordIsReadHalfASecondLater) {
    addModelPrinter(kPrinter);
    // The condition is set before start(), so the program already finds the printer busy when it
    // decides whether to read.
    ASSERT_EQ(stathub::sim::setCondition(kPrinter, "paper-jam"), 0);
    whileOpen = [&](HWND frame) {
        CRPView* view = viewOf(frame);
        ASSERT_TRUE(view);
        CRPDoc* doc = view->GetDocument();
        EXPECT_FALSE(doc->IsReading()) << "busy: no read at start";
        EXPECT_EQ(doc->AccessState(), RPS_BUSY);
        EXPECT_EQ(stateOf(view, ID_RP_READ).enabled, 0);
        ASSERT_EQ(stathub::sim::clearCondition(kPrinter, "paper-jam"), 0);
        // The tick and the pumping let the cleared condition reach the view. Neither moves the
        // manual clock, so the delay of the read is counted in full from here.
        stathub::sim::tick();
        automation::pumpUntilIdle();
        EXPECT_EQ(doc->AccessState(), RPS_READWRITE);
        EXPECT_FALSE(doc->IsReading());
        // The two steps pin the delay to exactly 500 ms: nothing may happen after 499, and the
        // read must have begun after one more.
        automation::advance(499);
        EXPECT_FALSE(doc->IsReading());
        automation::advance(1);
        EXPECT_TRUE(doc->IsReading());
        elapse(kAnswerMs);
        EXPECT_TRUE(doc->Working());
        // With a record, a further change starts nothing.
        view->SendMessage(WM_USER + 4);
        automation::advance(1000);
        EXPECT_FALSE(doc->IsReading());
    };
    StartResult r = start(kPrinter);
    EXPECT_TRUE(r.boxes.empty());
}

TEST_F(RemotePanelTransfer, AFatalStatusReportedSeveralTimesIsShownOnceAndEndsTheProgramOnce) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> change;
        const char* text;
        UINT icon;
    } cases[] = {
        {"no link",
         [](const std::string& p) { stathub::sim::setNumber(p, stathub::sim::Setting::ExtStatus, 0x2); },
         "ﾌﾟﾘﾝﾀと通信できません。\nﾘﾓｰﾄﾊﾟﾈﾙを終了します。", MB_ICONSTOP},
        {"another model", [](const std::string& p) { stathub::sim::setCondition(p, "not-supported"); },
         "接続されたプリンタがQuillmark 450ではありません。\nﾘﾓｰﾄﾊﾟﾈﾙを終了します。", MB_ICONSTOP},
        {"rights withdrawn",
         [](const std::string& p) { stathub::sim::setNumber(p, stathub::sim::Setting::Authority, 0x1); },
         "ﾌﾟﾘﾝﾀに対するｱｸｾｽ権がありません。\nﾘﾓｰﾄﾊﾟﾈﾙを終了します。", MB_ICONEXCLAMATION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case changes its printer for good, so it gets a printer of its own. The next start
        // then meets one that can still be read normally.
        const std::string printer = std::string("Fatal ") + c.name;
        addModelPrinter(printer);
        size_t exits = 0;
        bool closed = false;
        whileOpen = [&](HWND frame) {
            CRPView* view = viewOf(frame);
            ASSERT_TRUE(view);
            elapse(kAnswerMs);
            // Created only after the first read has finished, so it records nothing of the start,
            // only what the fatal status sets off.
            automation::MessageRecorder recorder({frame});
            c.change(printer);
            // The three reports follow each other without pumping in between. The later ones can
            // thus arrive while an exit command from the first still waits in the queue, which is
            // where a second box or a second exit would show.
            view->SendMessage(WM_USER + 4);
            view->SendMessage(WM_USER + 4);
            view->SendMessage(WM_USER + 4);
            automation::pumpUntilIdle();
            for (const automation::Recorded& m : recorder.messages())
                if (m.hwnd == frame && m.message == WM_COMMAND && LOWORD(m.wParam) == ID_RP_EXIT) ++exits;
            // The exit may already have destroyed the frame and, with it, the view object. From
            // here on only the window handle is tested and the view pointer is not touched.
            closed = !IsWindow(frame);
        };
        StartResult r = start(printer);
        // Exactly one box covers two things: the repeated reports added none, and the exit that
        // followed asked no question.
        ASSERT_EQ(r.boxes.size(), 1u);
        EXPECT_EQ(r.boxes[0].text, cp932(c.text));
        EXPECT_EQ(r.boxes[0].icon, c.icon);
        EXPECT_EQ(exits, 1u);
        EXPECT_TRUE(closed);
    }
}

TEST_F(RemotePanelTransfer, YesAtExitThenCancelOnAFailedWriteEndsWithoutSaving) {
    addModelPrinter(kPrinter);
    // Yes answers the question about saving, Cancel the box of the failed write.
    boxAnswers = {IDYES, IDCANCEL};
    std::vector<BYTE> before;
    bool closed = false;
    whileOpen = [&](HWND frame) {
        CRPView* view = viewOf(frame);
        ASSERT_TRUE(view);
        CRPDoc* doc = view->GetDocument();
        elapse(kAnswerMs);
        ASSERT_TRUE(doc->Working());
        before = stored();
        stathub::Faults faults;
        faults.writeFails = -5;
        // The fault is set after the read has succeeded, so only the write that the close starts
        // will fail.
        ASSERT_EQ(stathub::sim::setFaults(kPrinter, faults), 0);
        doc->Working()->SetDword(RPField::Copies, 42);
        doc->Settings().UpdateModified();
        EXPECT_EQ(stateOf(view, ID_RP_WRITE).enabled, 1);

        // The frame gets WM_CLOSE as from its close button. The question appears while the message
        // is handled; Yes starts a write, and the frame stays until that transfer has been
        // answered.
        view->GetParentFrame()->SendMessage(WM_CLOSE);
        automation::pumpUntilIdle();
        ASSERT_TRUE(IsWindow(frame)) << "the close waits for the write";
        EXPECT_TRUE(doc->IsWriting());
        // The tree is off during the write, so no setting can be changed there while the record is
        // on its way.
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(view->m_hWnd, IDC_SETTING_TREE)));
        elapse(kAnswerMs);
        // Taken inside the lambda, because this has to show that the program ended by itself after
        // Cancel. After start() a frame closed in some other way would look the same.
        closed = !IsWindow(frame);
    };
    StartResult r = start(kPrinter);
    ASSERT_EQ(r.boxes.size(), 2u);
    EXPECT_EQ(r.boxes[0].text, cp932("設定が変更されています。終了する前に保存しますか？"));
    EXPECT_EQ(r.boxes[0].icon, MB_ICONQUESTION);
    EXPECT_EQ(r.boxes[1].text, cp932("書き込みに失敗しました。"));
    EXPECT_EQ(r.boxes[1].icon, MB_ICONEXCLAMATION);
    EXPECT_TRUE(closed);
    // The whole record is compared, mark bytes included: the failed write must not have left even
    // a part of the edit behind.
    EXPECT_EQ(stored(), before);
}

TEST_F(RemotePanelTransfer, ARetriedWriteKeepsTheTreeDisabledUntilItSucceeds) {
    addModelPrinter(kPrinter);
    // A single answer is enough, since the second write must succeed and show no box.
    boxAnswers = {IDRETRY};
    std::vector<BYTE> after;
    whileOpen = [&](HWND frame) {
        CRPView* view = viewOf(frame);
        ASSERT_TRUE(view);
        CRPDoc* doc = view->GetDocument();
        HWND tree = GetDlgItem(view->m_hWnd, IDC_SETTING_TREE);
        elapse(kAnswerMs);
        ASSERT_TRUE(doc->Working());
        stathub::Faults faults;
        faults.writeFails = -5;
        ASSERT_EQ(stathub::sim::setFaults(kPrinter, faults), 0);
        doc->Working()->SetDword(RPField::Copies, 42);
        doc->Settings().UpdateModified();
        command(view, ID_RP_WRITE);
        EXPECT_EQ(stateOf(view, ID_RP_WRITE).checked, 1);
        EXPECT_FALSE(IsWindowEnabled(tree));
        // The failure box is answered Retry while the fault is still there; the second write
        // goes through once it is cleared.
        elapse(kAnswerMs);
        EXPECT_EQ(boxesWith("書き込みに失敗しました。"), 1u);
        EXPECT_TRUE(doc->IsWriting()) << "Retry writes again";
        EXPECT_FALSE(IsWindowEnabled(tree));
        EXPECT_FALSE(doc->IsModified()) << "every finished write clears the flag";
        // The second write was started while the fault was set and still succeeds. The simulator
        // therefore applies a fault when it answers, not when the transfer begins.
        ASSERT_EQ(stathub::sim::setFaults(kPrinter, stathub::Faults{}), 0);
        elapse(kAnswerMs);
        EXPECT_FALSE(doc->IsWriting());
        EXPECT_TRUE(IsWindowEnabled(tree));
        EXPECT_EQ(boxesWith("書き込みに失敗しました。"), 1u);
        after = stored();
    };
    start(kPrinter);
    // If the lambda stopped early, the vector is still empty and the test ends here instead of
    // decoding nothing.
    ASSERT_EQ(after.size(), kRPVariablesSize);
    CRPVariables record;
    ASSERT_TRUE(record.Assign(after));
    EXPECT_EQ(record.GetDword(RPField::Copies), 42u);
}

TEST_F(RemotePanelTransfer, AFailedReadShowsTheBoxWithoutReadingTheRecordAndRetryReadsAgain) {
    addModelPrinter(kPrinter);
    stathub::Faults faults;
    // The fault is tied to the item's name. Only reading "RPVariables" fails, and "RWResult" can
    // still be fetched to learn of the failure. It is set before start(), so it hits the automatic
    // first read.
    faults.readFails["RPVariables"] = -7;
    ASSERT_EQ(stathub::sim::setFaults(kPrinter, faults), 0);
    boxAnswers = {IDRETRY, IDCANCEL};
    whileOpen = [&](HWND frame) {
        CRPView* view = viewOf(frame);
        ASSERT_TRUE(view);
        CRPDoc* doc = view->GetDocument();
        elapse(kAnswerMs);
        // "RWResult" tells of the failed transfer: the record is not taken.
        auto result = stathub::sim::readItem(kPrinter, "RWResult");
        ASSERT_TRUE(result);
        EXPECT_NE(*result, std::vector<BYTE>(4, 0));
        EXPECT_EQ(boxesWith("読み込みに失敗しました。"), 1u);
        // A failed read leaves no working record at all. Unlike with a write-only printer, the
        // defaults are not put in its place.
        EXPECT_FALSE(doc->Working());
        EXPECT_TRUE(doc->IsReading()) << "Retry started a read again";
        // The second read fails too; Cancel leaves the panel without settings.
        elapse(kAnswerMs);
        EXPECT_EQ(boxesWith("読み込みに失敗しました。"), 2u);
        EXPECT_FALSE(doc->IsReading());
        EXPECT_FALSE(doc->Working());
        // The transfer is over, but without a working record the command for the defaults stays
        // off as well.
        EXPECT_EQ(stateOf(view, ID_RP_DEFAULTS).enabled, 0);
    };
    StartResult r = start(kPrinter);
    EXPECT_EQ(r.boxes.size(), 2u);
}

TEST_F(RemotePanelTransfer, TheDefaultsCommandLoadsTheFactoryValuesWithoutSendingThem) {
    addModelPrinter(kPrinter);
    whileOpen = [&](HWND frame) {
        CRPView* view = viewOf(frame);
        ASSERT_TRUE(view);
        CRPDoc* doc = view->GetDocument();
        elapse(kAnswerMs);
        ASSERT_TRUE(doc->Working());
        const std::vector<BYTE> before = stored();
        doc->Working()->SetDword(RPField::Copies, 42);
        // The expected record starts as a copy of the edited one and goes through the same call as
        // the command. Loading the defaults must overwrite the 42.
        CRPVariables wanted = *doc->Working();
        RPLoadDefaults(wanted, doc->Printer().emulations, doc->Printer().options);
        command(view, ID_RP_DEFAULTS);
        EXPECT_TRUE(std::equal(wanted.Data(), wanted.Data() + kRPVariablesSize, doc->Working()->Data()));
        EXPECT_NE(doc->Working()->GetDword(RPField::Copies), 42u);
        EXPECT_EQ(doc->Working()->GetMark(RPFLAG_A), 0xFF) << "a write applies every flag bit";
        EXPECT_FALSE(doc->IsWriting());
        // Enough time passes for a write to reach the printer, if the command had started one by
        // mistake.
        elapse(kAnswerMs);
        EXPECT_EQ(stored(), before) << "nothing is sent until the user writes";
    };
    StartResult r = start(kPrinter);
    EXPECT_TRUE(r.boxes.empty());
}

TEST_F(RemotePanelTransfer, ARoundTripStoresExactlyTheEditedSettingsWithTheirMarks) {
    addModelPrinter(kPrinter);
    std::vector<BYTE> before, after, sent;
    whileOpen = [&](HWND frame) {
        CRPView* view = viewOf(frame);
        ASSERT_TRUE(view);
        CRPDoc* doc = view->GetDocument();
        elapse(kAnswerMs);
        ASSERT_TRUE(doc->Working());
        before = stored();

        // Three settings of different kinds: a number, a flag bit and a choice of two fields.
        std::unique_ptr<CRPItem> tree = RPBuildSettingTree(*doc, false);
        // These items come from a tree built for this test, not from the one on the screen, but
        // both work on the same document. The pointers are valid as long as the unique_ptr above
        // keeps the tree.
        auto* copies = findItem<CRPCopiesItem>(tree.get());
        auto* buzzer = findItem<CRPBuzzerItem>(tree.get());
        auto* power = findItem<CRPPowerSavingItem>(tree.get());
        ASSERT_TRUE(copies && buzzer && power);
        // Initialize connects the items to the document's record, so it has to come before a
        // position is read or a choice is made.
        for (CRPItem* item :
             {static_cast<CRPItem*>(copies), static_cast<CRPItem*>(buzzer), static_cast<CRPItem*>(power)})
            ASSERT_TRUE(item->Initialize(doc));
        // Choices count from 0 and copies from 1, so choice 4 stands for 5 copies.
        copies->SelectChoice(4);  // 5 copies
        EXPECT_EQ(copies->Apply(), 1);
        buzzer->SelectChoice(buzzer->GetPosition() == 0 ? 1 : 0);
        EXPECT_EQ(buzzer->Apply(), 1);
        // Takes choice 4, or 3 if 4 is already set, so that there is a change in any case. The
        // expected record below shows their meaning: choice 4 is power saving after 60, choice 3
        // after 30.
        power->SelectChoice(power->GetPosition() == 4 ? 3 : 4);
        EXPECT_EQ(power->Apply(), 1);
        doc->Settings().UpdateModified();
        ASSERT_TRUE(doc->IsModified());
        EXPECT_EQ(stateOf(view, ID_RP_WRITE).enabled, 1);
        // The record is copied before the write, because the marks of the edit are replaced once
        // the write has finished.
        sent.assign(doc->Working()->Data(), doc->Working()->Data() + kRPVariablesSize);

        command(view, ID_RP_WRITE);
        EXPECT_TRUE(doc->IsWriting());
        EXPECT_EQ(doc->AccessState(), RPS_TRANSFER);
        EXPECT_EQ(stateOf(view, ID_RP_READ).enabled, 0);
        EXPECT_EQ(stateOf(view, ID_RP_DEFAULTS).enabled, 0);
        elapse(kAnswerMs);
        EXPECT_FALSE(doc->IsWriting());
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(stateOf(view, ID_RP_WRITE).enabled, 0);
        ASSERT_TRUE(doc->Settings().Snapshot());
        // After the write all marks of the snapshot are 0xFF, although only one bit was marked in
        // what was sent. Flag bytes lie two apart, and GetMark takes the offset of the flag byte,
        // not that of its mark.
        for (int i = 0; i < kRPFlagByteCount; ++i)
            EXPECT_EQ(doc->Settings().Snapshot()->GetMark(static_cast<RPFlagByte>(kRPFirstFlagByte + 2 * i)),
                      0xFF);
        after = stored();
    };
    StartResult r = start(kPrinter);
    EXPECT_TRUE(r.boxes.empty());
    ASSERT_EQ(before.size(), kRPVariablesSize);
    ASSERT_EQ(after.size(), kRPVariablesSize);
    ASSERT_EQ(sent.size(), kRPVariablesSize);

    // What was sent carries a mark only on the buzzer's bit.
    for (size_t i = kRPFirstFlagByte + 1; i < kRPVariablesSize; i += 2)
        EXPECT_EQ(sent[i], i == RPFLAG_C + 1 ? RPBit::BuzzerSilent : 0) << i;

    // The expected record is the printer's old one with just the three edits made by hand. Its
    // mark bytes stay as they were before, so the write must not store the marks it was sent with.
    CRPVariables expected, got;
    ASSERT_TRUE(expected.Assign(before));
    ASSERT_TRUE(got.Assign(after));
    // The old values are kept apart because PowerSaving is overwritten below before the condition
    // on it is evaluated. Reading it from the changed record would find 1 in all cases.
    CRPVariables old = expected;
    expected.SetDword(RPField::Copies, 5);
    expected.SetDword(RPField::PowerSaving, 1);
    expected.SetDword(
        RPField::PowerSavingTime,
        old.GetDword(RPField::PowerSaving) && old.GetDword(RPField::PowerSavingTime) == 60 ? 30 : 60);
    // The buzzer was switched to its other state, so its bit is flipped and not set to a fixed
    // value. The other bits of the byte must survive the write.
    expected.SetByte(RPFLAG_C, BYTE(old.GetByte(RPFLAG_C) ^ RPBit::BuzzerSilent));
    EXPECT_TRUE(std::equal(expected.Data(), expected.Data() + kRPVariablesSize, got.Data()));
    for (size_t i = 0; i < kRPVariablesSize; ++i) EXPECT_EQ(after[i], expected.Data()[i]) << "byte " << i;
}

}  // namespace
