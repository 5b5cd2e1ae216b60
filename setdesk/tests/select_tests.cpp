// The printer selection and the printer change in one remote panel: which printers the list
// offers, their status texts and how they follow the printer, sorting, OK and double click, the
// change command with its question and its pending write, and the reactions to the bound
// printer leaving the machine or changing its port.
#include <gtest/gtest.h>
#include <inkw_test/text.h>

#include <inkw/automation.h>

#include <afxwin.h>
#include <commctrl.h>
#include <winspool.h>

#include <functional>
#include <string>
#include <vector>

#include "resource.h"
#include "rpdetail_resource.h"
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
using setdesk_test::StartResult;
using setdesk_test::viewOf;

// Manual-clock milliseconds given to elapse after a read or a write has begun. The tests expect
// one such step to be enough: Working() is set after a read, and a write is stored in the printer.
constexpr uint64_t kAnswerMs = 300;

// One line of the selection list, its members in the order of columns 0, 1 and 2. The defaulted
// comparison lets a test check the whole list against literals at once.
struct Row {
    std::string name, status, port;
    bool operator==(const Row&) const = default;
};

// The message carries a pointer to a local buffer, which Windows does not carry over to another
// process, so the list must belong to this one. Text beyond 299 bytes is cut off.
std::string cellOf(HWND list, int row, int column) {
    char text[300] = {};
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
}

// Rows come in the order shown, so an index into the result is also the row number that selectRow
// takes. An empty list gives an empty vector.
std::vector<Row> rowsOf(HWND dialog) {
    HWND list = GetDlgItem(dialog, IDC_PRINTER_LIST);
    std::vector<Row> rows;
    auto count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        rows.push_back({cellOf(list, i, 0), cellOf(list, i, 1), cellOf(list, i, 2)});
    return rows;
}

// Hands the dialog the notification a list sends its parent for a header click, without moving the
// mouse. It is sent, not posted, so the dialog has dealt with it when this returns and the rows
// can be read straight away.
void clickColumn(HWND dialog, int column) {
    HWND list = GetDlgItem(dialog, IDC_PRINTER_LIST);
    NMLISTVIEW nm{};
    nm.hdr.hwndFrom = list;
    nm.hdr.idFrom = IDC_PRINTER_LIST;
    nm.hdr.code = LVN_COLUMNCLICK;
    nm.iItem = -1;
    nm.iSubItem = column;
    SendMessageA(dialog, WM_NOTIFY, IDC_PRINTER_LIST, reinterpret_cast<LPARAM>(&nm));
}

// A negative row clears the selection: index -1 addresses all items, and a zero state under the
// mask switches both bits off. Otherwise both bits are set on that row, and no message is sent to
// clear the others.
void selectRow(HWND dialog, int row) {
    HWND list = GetDlgItem(dialog, IDC_PRINTER_LIST);
    LVITEMA state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = row >= 0 ? LVIS_SELECTED | LVIS_FOCUSED : 0;
    SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row >= 0 ? row : -1),
                 reinterpret_cast<LPARAM>(&state));
}

// Posted, so the button takes effect only after the calling step has returned. A sent IDOK could
// open a message box or end the dialog while the step is still running.
void post(HWND dialog, int button) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

// Whether the menu and the tool bar would offer the printer change.
int changeEnabled(CRPView* view) {
    // Stands in for a menu item or button and records what the update handler decides. If no
    // handler calls Enable, enabled stays -1 and matches neither the 0 nor the 1 the tests compare
    // with.
    struct State : CCmdUI {
        int enabled = -1;
        void Enable(BOOL on) override { enabled = on ? 1 : 0; }
        void SetCheck(int) override {}
        void SetText(LPCSTR) override {}
    } state;
    state.m_nID = ID_RP_CHANGE_PRINTER;
    // For an update request MFC's command routing takes the CCmdUI object as the extra argument,
    // and the handler answers by calling its Enable.
    view->OnCmdMsg(ID_RP_CHANGE_PRINTER, CN_UPDATE_COMMAND_UI, &state);
    return state.enabled;
}

// Deleting needs more than the default access, hence the explicit request. The handle is closed
// whether or not the deletion succeeds; false means that either the opening or the deletion
// failed.
bool removeFromSpooler(const std::string& name) {
    HANDLE printer = nullptr;
    PRINTER_DEFAULTSA access{};
    access.DesiredAccess = PRINTER_ALL_ACCESS;
    if (!OpenPrinterA(const_cast<char*>(name.c_str()), &printer, &access)) return false;
    BOOL deleted = DeletePrinter(printer);
    ClosePrinter(printer);
    return deleted != FALSE;
}

// Adds two things to the start fixture: a clock that moves only when a test says so, and scripted
// steps that play the user in the selection dialog.
class RemotePanelSelect : public RemotePanelStart {
protected:
    void SetUp() override {
        RemotePanelStart::SetUp();
        automation::useManualClock();
    }
    void TearDown() override {
        // The handler holds this fixture's pointer, so it must be unregistered before the fixture
        // goes away. Zero means none was registered.
        if (handler_) automation::removeModalHandler(handler_);
        RemotePanelStart::TearDown();
    }
    // Each step runs when a selection dialog waits for the user; the last should end it. Every
    // dialog that opens is counted with its title.
    void onSelection(std::vector<std::function<void(HWND)>> steps) {
        // A later call replaces the script and starts it from the beginning, but titles keeps what
        // was recorded before.
        steps_ = std::move(steps);
        next_ = 0;
        // One registration serves the whole test, since the handler reads steps_ and next_ through
        // the fixture. A second one would run steps twice over.
        if (handler_) return;
        handler_ = automation::onModal([this](automation::ModalKind kind, HWND window) {
            // Message boxes and dialogs without the printer list are declined here.
            if (kind != automation::ModalKind::Dialog || !GetDlgItem(window, IDC_PRINTER_LIST)) return false;
            // The handler is called again each time the same dialog waits, so a title is added
            // only when the window differs from the last one. Two steps in one dialog leave one
            // entry.
            if (titles.empty() || titles.back().second != window)
                titles.emplace_back(automation::windowText(window), window);
            if (next_ < steps_.size()) {
                // The index moves on before the step runs, so a handler call made from within the
                // step would get the next step, not the same one again.
                steps_[next_++](window);
                return true;
            }
            // With the script used up, the dialog is cancelled so that it cannot keep the test
            // waiting.
            post(window, IDCANCEL);
            return true;
        });
    }
    // Title and window of each selection dialog, in the order they opened. Empty means that no
    // selection was seen since a handler was registered.
    std::vector<std::pair<std::string, HWND>> titles;

private:
    int handler_ = 0;
    std::vector<std::function<void(HWND)>> steps_;
    size_t next_ = 0;
};

TEST_F(RemotePanelSelect, TheListOffersTheModelPrintersWithTheirStateAndOkBindsTheChosenOne) {
    addModelPrinter("Office 450 2F");
    // The simulated printer's own port is LPT2: here, while the row is expected to show LPT1:, so
    // the test can tell the two sources apart.
    addModelPrinter("Office 450 3F", [](stathub::sim::PrinterSpec& p) { p.port = "LPT2:"; });
    // Of the five printers only the first two are expected in the list. The other three stand out
    // by the third argument, by the extStatus value and by the model name.
    addModelPrinter(
        "Group 450", [](stathub::sim::PrinterSpec& p) { p.port = "LPT1:"; }, "ZOKPDD");
    addModelPrinter("Member of a group", [](stathub::sim::PrinterSpec& p) { p.extStatus = 0x3 | 0x8; });
    addModelPrinter("Another model", {}, "winprint", "ZOK Quillmark 460S2");
    ASSERT_EQ(stathub::sim::setCondition("Office 450 3F", "power-off"), 0);
    std::vector<Row> rows;
    onSelection({
        [&](HWND d) {
            EXPECT_EQ(automation::windowText(d), cp932("ﾌﾟﾘﾝﾀの選択"));
            rows = rowsOf(d);
            HWND list = GetDlgItem(d, IDC_PRINTER_LIST);
            // The search starts before the first row (-1), so the result 0 means that row 0 is
            // already selected when the dialog opens.
            EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 0);
            EXPECT_EQ(GetFocus(), list);
            char title[32] = {};
            LVCOLUMNA column{};
            column.mask = LVCF_TEXT | LVCF_WIDTH;
            column.pszText = title;
            column.cchTextMax = sizeof title;
            SendMessageA(list, LVM_GETCOLUMNA, 1, reinterpret_cast<LPARAM>(&column));
            EXPECT_EQ(std::string(title), cp932("状態"));
            EXPECT_EQ(column.cx, 60);
            EXPECT_EQ(SendMessageA(list, LVM_GETCOLUMNWIDTH, 0, 0), 170);
            // No row chosen: OK says so and the dialog stays.
            selectRow(d, -1);
            // This OK leads to a message box and leaves the dialog open, so the handler is called
            // again and the second step runs in the same window.
            post(d, IDOK);
        },
        [&](HWND d) {
            EXPECT_TRUE(IsWindow(d));
            selectRow(d, 1);
            post(d, IDOK);
        },
    });
    StartResult r = start("");
    EXPECT_EQ((rows), (std::vector<Row>{{"Office 450 2F", cp932("接続"), "LPT1:"},
                                        {"Office 450 3F", cp932("未接続"), "LPT1:"}}))
        << "the port column is the spooler's port";
    ASSERT_EQ(r.boxes.size(), 1u);
    EXPECT_EQ(r.boxes[0].text, cp932("ﾘｽﾄの中からいずれかのﾌﾟﾘﾝﾀを選択してください。"));
    EXPECT_EQ(r.boxes[0].icon, UINT(MB_ICONEXCLAMATION));
    EXPECT_EQ(r.boundPrinter, "Office 450 3F");
    EXPECT_TRUE(r.frameShown);
}

TEST_F(RemotePanelSelect, RowsFollowThePrinterAndSortByTheColumnClicked) {
    // Added as B, C, A, so the expected A, B, C cannot simply be the order of adding.
    addModelPrinter("B 450");
    addModelPrinter("C 450");
    addModelPrinter("A 450");
    ASSERT_EQ(stathub::sim::setCondition("A 450", "power-off"), 0);
    auto names = [](HWND d) {
        std::vector<std::string> out;
        for (const Row& row : rowsOf(d)) out.push_back(row.name);
        return out;
    };
    onSelection({
        [&](HWND d) {
            EXPECT_EQ(names(d), (std::vector<std::string>{"A 450", "B 450", "C 450"}))
                << "the spooler's order";
            // C loses its connection: its row says so at once.
            ASSERT_EQ(stathub::sim::setCondition("C 450", "power-off"), 0);
            // The tick lets the simulation report the change. The row is read in the next step,
            // after the dialog has had its turn to handle it.
            stathub::sim::tick();
        },
        [&](HWND d) {
            EXPECT_EQ(rowsOf(d)[2].status, cp932("未接続"));
            ASSERT_EQ(stathub::sim::clearCondition("C 450", "power-off"), 0);
            stathub::sim::tick();
        },
        [&](HWND d) {
            EXPECT_EQ(rowsOf(d)[2].status, cp932("接続"));
            // The first click on the name column, already sorted ascending, turns it round.
            clickColumn(d, 0);
            EXPECT_EQ(names(d), (std::vector<std::string>{"C 450", "B 450", "A 450"}));
            // The first click sorts by status ascending, the second turns it round.
            clickColumn(d, 1);
            clickColumn(d, 1);
            std::vector<Row> rows = rowsOf(d);
            ASSERT_EQ(rows.size(), 3u);
            // Descending by status text.
            EXPECT_GE(lstrcmpA(rows[0].status.c_str(), rows[1].status.c_str()), 0);
            EXPECT_GE(lstrcmpA(rows[1].status.c_str(), rows[2].status.c_str()), 0);
            // One printer is off and two are on, so two rows share a status. Neighbours may be
            // equal but the ends must differ, and the order of the equal pair is left open.
            EXPECT_NE(rows[0].status, rows[2].status);
            // Coming back from another column starts ascending again, which puts C 450 in row 2
            // for the double click below.
            clickColumn(d, 0);
            EXPECT_EQ(names(d), (std::vector<std::string>{"A 450", "B 450", "C 450"}));
            // A double click on a row chooses it.
            HWND list = GetDlgItem(d, IDC_PRINTER_LIST);
            selectRow(d, 2);
            NMITEMACTIVATE nm{};
            nm.hdr.hwndFrom = list;
            nm.hdr.idFrom = IDC_PRINTER_LIST;
            nm.hdr.code = NM_DBLCLK;
            nm.iItem = 2;
            SendMessageA(d, WM_NOTIFY, IDC_PRINTER_LIST, reinterpret_cast<LPARAM>(&nm));
        },
    });
    StartResult r = start("");
    EXPECT_EQ(r.boundPrinter, "C 450");
    EXPECT_TRUE(r.boxes.empty());
    EXPECT_EQ(stathub::sim::registrations("A 450"), 0u) << "the rows' connections end with the dialog";
}

TEST_F(RemotePanelSelect, CancellingAChangeKeepsThePrinterAndReadsItAgain) {
    addModelPrinter("Office 450 2F");
    addModelPrinter("Office 450 3F");
    whileOpen = [&](HWND frame) {
        CRPView* view = viewOf(frame);
        ASSERT_TRUE(view);
        CRPDoc* doc = view->GetDocument();
        EXPECT_EQ(changeEnabled(view), 0) << "while the first read runs";
        elapse(kAnswerMs);
        ASSERT_TRUE(doc->Working());
        EXPECT_EQ(changeEnabled(view), 1);
        // The steps must be in place before the command is pumped, because the dialog opens and
        // ends inside pumpUntilIdle.
        onSelection({[&](HWND d) { post(d, IDCANCEL); }});
        PostMessageA(frame, WM_COMMAND, ID_RP_CHANGE_PRINTER, 0);
        automation::pumpUntilIdle();
        ASSERT_EQ(titles.size(), 1u);
        EXPECT_EQ(titles[0].first, cp932("ﾌﾟﾘﾝﾀの変更"));
        EXPECT_EQ(doc->printerName, "Office 450 2F");
        EXPECT_TRUE(doc->IsReading()) << "read again";
        elapse(kAnswerMs);
        EXPECT_TRUE(doc->Working());

        // OK on the other printer binds it; the frame's title follows.
        onSelection({[&](HWND d) {
            // Row 0 is the 2F printer and row 1 the 3F one, so this picks the printer that is not
            // bound.
            selectRow(d, 1);
            post(d, IDOK);
        }});
        view->PostMessage(WM_COMMAND, ID_RP_CHANGE_PRINTER);
        automation::pumpUntilIdle();
        EXPECT_EQ(doc->printerName, "Office 450 3F");
        EXPECT_EQ(automation::windowText(frame), "Office 450 3F - " + cp932("ﾘﾓｰﾄﾊﾟﾈﾙ"));
        elapse(kAnswerMs);
        EXPECT_TRUE(doc->Working());
        EXPECT_TRUE(IsWindowVisible(frame));
    };
    StartResult r = start("Office 450 2F");
    EXPECT_TRUE(r.boxes.empty());
}

TEST_F(RemotePanelSelect, YesWithUnwrittenChangesWritesFirstAndThenOffersTheSelection) {
    addModelPrinter("Office 450 2F");
    addModelPrinter("Office 450 3F");
    boxAnswers = {IDYES};
    whileOpen = [&](HWND frame) {
        CRPView* view = viewOf(frame);
        CRPDoc* doc = view->GetDocument();
        elapse(kAnswerMs);
        ASSERT_TRUE(doc->Working());
        doc->Working()->SetDword(RPField::Copies, 7);
        // The value is set directly in the working settings, so the modified state is brought up
        // to date by hand before it is checked.
        doc->Settings().UpdateModified();
        ASSERT_TRUE(doc->IsModified());
        onSelection({[&](HWND d) { post(d, IDCANCEL); }});
        view->PostMessage(WM_COMMAND, ID_RP_CHANGE_PRINTER);
        automation::pumpUntilIdle();
        ASSERT_EQ(shownBoxes().size(), 1u);
        EXPECT_EQ(shownBoxes()[0].text, cp932("設定が変更されています。ﾌﾟﾘﾝﾀを変更する前に書き込みますか？"));
        EXPECT_EQ(shownBoxes()[0].icon, UINT(MB_ICONQUESTION));
        EXPECT_TRUE(doc->IsWriting());
        EXPECT_TRUE(titles.empty()) << "no selection while the write runs";
        elapse(kAnswerMs);
        EXPECT_EQ(titles.size(), 1u) << "the selection once the write is done";
        auto record = stathub::sim::readItem("Office 450 2F", "RPVariables");
        ASSERT_TRUE(record);
        // Element 8 of the stored item is where the number of copies set above is expected.
        EXPECT_EQ((*record)[8], 7) << "written before the change";
        EXPECT_EQ(doc->printerName, "Office 450 2F");
    };
    start("Office 450 2F");
}

TEST_F(RemotePanelSelect, RemovingTheBoundPrinterEndsThePanelAndAnotherChangesNothing) {
    addModelPrinter("Office 450 2F");
    addModelPrinter("Office 450 3F");
    // An ASSERT inside whileOpen leaves only that lambda. The flag then stays false, so the check
    // after start fails as well.
    bool frameGone = false;
    whileOpen = [&](HWND frame) {
        elapse(kAnswerMs);
        // The unbound printer goes first, while the panel is still there to show that it ignores
        // this.
        ASSERT_TRUE(removeFromSpooler("Office 450 3F"));
        automation::pumpUntilIdle();
        EXPECT_TRUE(shownBoxes().empty());
        EXPECT_TRUE(IsWindow(frame));
        ASSERT_TRUE(removeFromSpooler("Office 450 2F"));
        automation::pumpUntilIdle();
        ASSERT_EQ(shownBoxes().size(), 1u);
        EXPECT_EQ(shownBoxes()[0].text, cp932("ﾌﾟﾘﾝﾀが削除されました。ﾘﾓｰﾄﾊﾟﾈﾙを終了します。"));
        EXPECT_EQ(shownBoxes()[0].icon, 0u);
        frameGone = !IsWindow(frame);
    };
    start("Office 450 2F");
    EXPECT_TRUE(frameGone);
}

TEST_F(RemotePanelSelect, AChangeWithOneModelPrinterLeftBindsItWithoutAsking) {
    addModelPrinter("Office 450 2F");
    addModelPrinter("Office 450 3F");
    whileOpen = [&](HWND frame) {
        CRPView* view = viewOf(frame);
        CRPDoc* doc = view->GetDocument();
        elapse(kAnswerMs);
        ASSERT_TRUE(removeFromSpooler("Office 450 2F"));
        automation::pumpUntilIdle();
        EXPECT_EQ(changeEnabled(view), 0) << "the list now holds one model printer";
        onSelection({});
        // The change as a pending write would run it.
        view->OnCmdMsg(ID_RP_CHANGE_PRINTER, CN_COMMAND, nullptr);
        automation::pumpUntilIdle();
        EXPECT_TRUE(titles.empty()) << "no selection for one printer";
        EXPECT_EQ(doc->printerName, "Office 450 3F");
        EXPECT_TRUE(doc->IsReading()) << "bound again and read again";
        elapse(kAnswerMs);
        EXPECT_TRUE(doc->Working());
        EXPECT_TRUE(IsWindowVisible(frame));
    };
    StartResult r = start("Office 450 3F");
    EXPECT_TRUE(r.boxes.empty());
}

TEST_F(RemotePanelSelect, AChangedPortEndsThePanelOnce) {
    addModelPrinter("Office 450 2F");
    bool frameGone = false;
    whileOpen = [&](HWND frame) {
        elapse(kAnswerMs);
        EXPECT_EQ(changeEnabled(viewOf(frame)), 0) << "one model printer only";
        ASSERT_EQ(stathub::sim::setNumber("Office 450 2F", stathub::sim::Setting::PortBits, 0x1), 0);
        // The tick makes the simulation report the new port value; the pump then lets the panel
        // react, show its box and close.
        stathub::sim::tick();
        automation::pumpUntilIdle();
        ASSERT_EQ(shownBoxes().size(), 1u);
        EXPECT_EQ(
            shownBoxes()[0].text,
            cp932(
                "ﾌﾟﾘﾝﾀの接続先が変更されました。このまま作業を続けることはできません。一旦ﾘﾓｰﾄﾊﾟﾈﾙを終了し、"
                "再起動してください。"));
        EXPECT_EQ(shownBoxes()[0].icon, UINT(MB_ICONINFORMATION));
        frameGone = !IsWindow(frame);
    };
    start("Office 450 2F");
    EXPECT_TRUE(frameGone);
}

}  // namespace
