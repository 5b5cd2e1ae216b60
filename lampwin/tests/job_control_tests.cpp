// The documents in the window: the job area's fields, the job commands carried out on the
// simulated printer, and the printing and sending lists.
#include "plugin_fixture.h"

#include <commctrl.h>
#include <inkw/automation.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <vector>

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the child
// process runs with the same environment as the test.
extern char** environ;

namespace lampwin_test {
namespace {

namespace sim = stathub::sim;
namespace automation = inkw::automation;

// The toolbar buttons and the menu items share these command numbers, which lets state() look up
// both with one value.
constexpr UINT kPause = 111, kResume = 112, kCancel = 113;

// Fixture for tests that need documents in the simulated printer. A test calls start() once,
// prints, moves time on with run(), and reads the result back from the window's own controls.
class Jobs : public Plugin {
protected:
    void SetUp() override {
        Plugin::SetUp();
        // With the manual clock, timed steps of the simulation wait for run() or an explicit
        // advance, so a test can stop between two of them.
        automation::useManualClock();
    }
    // The platform and the authority are set before init, so the window opens with them in place.
    // The function returns nothing because gtest's ASSERT macros need a void function.
    void start(DWORD serverPlatform = 1, DWORD authority = 0x1F) {
        load(STATHUB_LIBRARY);
        addPrinter();
        ASSERT_EQ(sim::setNumber(kPrinter, sim::Setting::ServerPlatform, serverPlatform), 0);
        ASSERT_EQ(sim::setNumber(kPrinter, sim::Setting::Authority, authority), 0);
        ASSERT_EQ(init(kPrinter, parent), 0);
        ASSERT_EQ(display(main, 1), 0);
        settle();
    }
    // The order matters: the clock moves first, the tick then lets the simulator act on the new
    // time, and settling lets the resulting messages reach the window before the test looks at it.
    void run(uint64_t ms) {
        automation::advance(ms);
        sim::tick();
        settle();
    }
    static void settle() { pumpAwhile(40); }
    // Returns the job number, or the initial 0 if the simulator refuses and leaves it alone.
    // EXPECT is used because a function that returns a value cannot contain ASSERT.
    DWORD print(const char* name, const char* owner, DWORD pages) {
        DWORD job = 0;
        EXPECT_EQ(sim::printDocument(kPrinter, name, owner, pages, &job), 0);
        settle();
        return job;
    }
    // The state of a command on its toolbar button and menu item together.
    std::string state(UINT command) const {
        HWND toolbar = GetDlgItem(main, 502);
        LRESULT button = SendMessageA(toolbar, TB_GETSTATE, command, 0);
        UINT menu = GetMenuState(GetMenu(main), command, MF_BYCOMMAND);
        bool enabled = (button & TBSTATE_ENABLED) != 0, down = (button & TBSTATE_CHECKED) != 0;
        bool grayed = (menu & MF_GRAYED) != 0;
        // Button and menu item must agree. A pressed command has its button enabled and down while
        // its menu item is grayed. A combination outside the three, such as an enabled button over
        // a grayed item, becomes "mixed", which matches no expectation.
        if (enabled && !down && !grayed) return "enabled";
        if (enabled && down && grayed) return "pressed";
        if (!enabled && !down && grayed) return "off";
        return "mixed";
    }
    // The order is pause, resume, cancel, so a document that is being sent normally reads
    // "enabled/pressed/enabled".
    std::string states() const { return state(kPause) + "/" + state(kResume) + "/" + state(kCancel); }
    std::string field(int id) const {
        char text[300] = {};
        GetDlgItemTextA(jobArea, id, text, sizeof text);
        return text;
    }
};

// printer-sim follows the printer in a process of its own, writing what changes into a file.
class Follower {
public:
    // Starts the child with the printer and the items to follow as its arguments. The constructor
    // does not wait for it, so a test must see "following" in the output before relying on it.
    Follower(const std::string& file, std::vector<std::string> items) : file_(file) {
        std::vector<std::string> args = {PRINTER_SIM, "follow", kPrinter};
        args.insert(args.end(), items.begin(), items.end());
        // argv points into the strings of args, so args must be complete before this loop and stay
        // alive until the spawn returns. The list ends with a null pointer, as for any program
        // start.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Descriptor 1 is the child's standard output. O_TRUNC empties a file left from an earlier
        // run, so old text cannot satisfy shows().
        posix_spawn_file_actions_addopen(&actions, 1, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn(&pid_, PRINTER_SIM, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Follower() {
        // A pid of 0 means that no child was recorded. The test also keeps kill from being called
        // with 0, which would signal the test's whole process group.
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        // Collecting the exit status keeps the ended child from staying behind as a zombie.
        waitpid(pid_, &status, 0);
    }
    // Reads the whole file again at each call, because the child goes on writing to it.
    std::string output() const {
        std::ifstream in(file_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Waits (in real time, for the other process) until the output holds text after position from.
    bool shows(const std::string& text, std::size_t from = 0) const {
        // Up to 400 looks with 5 ms between them give about two seconds. This loop does not pump
        // window messages, so checks on the window itself use pumpUntil instead.
        for (int i = 0; i < 400; ++i) {
            std::string out = output();
            // Searching from a given position keeps an earlier report from counting again: status
            // 1 may be reported more than once during a test.
            if (out.size() > from && out.find(text, from) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

private:
    std::string file_;
    pid_t pid_ = 0;
};

// The document being sent is paused, resumed and cancelled from the window's commands; another
// process following the printer sees each request land.
TEST_F(Jobs, PauseResumeAndCancelReachThePrinterAndFollowIt) {
    start();
    // The document stays in the spooler queue as the one being sent.
    stathub::Delays delays;
    // Ten minutes of simulated time, far more than the test advances, so the document cannot
    // finish sending before it is cancelled.
    delays.sendMs = 600000;
    // Half a second of deleting gives the test time to see the state between the cancel command
    // and the document's disappearance.
    delays.deleteMs = 500;
    ASSERT_EQ(sim::setDelays(kPrinter, delays), 0);
    DWORD job = print("estimate.doc", "user", 3);
    EXPECT_EQ(field(612), "estimate.doc");
    EXPECT_EQ(field(614), "user");
    EXPECT_EQ(states(), "enabled/pressed/enabled") << "sending";

    Follower follower(root() + "/follow.txt", {"JobStatus", "SpoolerQueue"});
    ASSERT_TRUE(follower.shows("following")) << follower.output();
    // The first command waits until the registration count has reached 3, so that the follower is
    // listening before anything changes.
    ASSERT_TRUE(pumpUntil([] { return sim::registrations(kPrinter) == 3; })) << "the follower registered";

    // Remembers where the output ends before each command, so that the next shows() accepts just
    // what the command caused.
    std::size_t at = follower.output().size();
    ASSERT_TRUE(automation::chooseMenuCommand(main, kPause));
    settle();
    EXPECT_TRUE(follower.shows("JobStatus changed\n  2 (0x2)", at)) << follower.output();
    // The follower and the window learn of the change separately, so the window is pumped until
    // its commands agree. Status 2 presses pause and offers resume.
    EXPECT_TRUE(pumpUntil([&] { return states() == "pressed/enabled/enabled"; })) << states();

    at = follower.output().size();
    ASSERT_TRUE(automation::chooseMenuCommand(main, kResume));
    settle();
    EXPECT_TRUE(follower.shows("JobStatus changed\n  1 (0x1)", at)) << follower.output();
    EXPECT_TRUE(pumpUntil([&] { return states() == "enabled/pressed/enabled"; })) << states();

    at = follower.output().size();
    ASSERT_TRUE(automation::chooseMenuCommand(main, kCancel));
    settle();
    // Status 4 stands while the deletion runs. Pause and resume go off and cancel stays pressed
    // until the document is gone.
    EXPECT_TRUE(follower.shows("JobStatus changed\n  4 (0x4)", at)) << follower.output();
    EXPECT_TRUE(pumpUntil([&] { return states() == "off/off/pressed"; })) << states();
    // Exactly the deleteMs set above, which completes the deletion and takes the document out of
    // the spooler queue.
    run(500);
    EXPECT_TRUE(follower.shows("SpoolerQueue changed\n", at)) << follower.output();
    EXPECT_TRUE(pumpUntil([&] { return states() == "off/off/off"; })) << "nothing left to send: " << states();
    EXPECT_EQ(field(612), "");
    // With no document left, the queue item is down to four bytes.
    EXPECT_EQ(sim::readItem(kPrinter, "SpoolerQueue")->size(), 4u) << "job " << job << " deleted";
    EXPECT_EQ(destroy(main), 0);
}

// The rights and the print server decide what the commands offer, on the window itself.
TEST_F(Jobs, OwnRightsOnAnotherUsersDocumentOfferNothingAndAnNTServerOnlyCancel) {
    // Authority 0x03 lets a user act on their own documents, so the owner "hanako" is what turns
    // all three commands off here.
    start(1, 0x03);
    stathub::Delays delays;
    delays.sendMs = 600000;
    ASSERT_EQ(sim::setDelays(kPrinter, delays), 0);
    print("other.doc", "hanako", 1);
    EXPECT_EQ(states(), "off/off/off");
    // The first window has to go before init opens another for the same printer. The document
    // stays in the queue, so the second half looks at the same one under other settings.
    destroy(main);
    pumpAwhile(20);

    ASSERT_EQ(sim::setNumber(kPrinter, sim::Setting::ServerPlatform, 2), 0);
    // Full rights are given together with platform 2, so the missing pause and resume can be put
    // down to the print server and not to the authority.
    ASSERT_EQ(sim::setNumber(kPrinter, sim::Setting::Authority, 0x1F), 0);
    ASSERT_EQ(init(kPrinter, parent), 0);
    ASSERT_EQ(display(main, 1), 0);
    settle();
    EXPECT_EQ(states(), "off/off/enabled");
    EXPECT_EQ(destroy(main), 0);
}

// The job area while a document prints: its name, owner and the pages done so far.
TEST_F(Jobs, TheJobAreaFollowsThePrintingDocumentPageByPage) {
    start();
    print("report.doc", "hanako", 3);
    // After this first second the document has moved from sending to printing with no page done.
    // Each further 2000 ms finishes a page: 1 at three seconds and 2 at five.
    run(1000);
    EXPECT_EQ(field(603), "report.doc");
    EXPECT_EQ(field(605), "hanako");
    EXPECT_EQ(field(607), "0");
    run(2000);
    EXPECT_TRUE(pumpUntil([&] { return field(607) == "1"; })) << field(607);
    run(2000);
    EXPECT_TRUE(pumpUntil([&] { return field(607) == "2"; })) << field(607);
    run(2000);
    // The third page ends the document at seven seconds, so the area goes empty and the test never
    // expects a count of 3.
    EXPECT_TRUE(pumpUntil([&] { return field(603).empty(); })) << "printed: " << field(603);
    EXPECT_EQ(field(607), "");
    EXPECT_EQ(destroy(main), 0);
}

// The row goes in the message parameter and the column in iSubItem. The list view copies at most
// cchTextMax bytes, and the text is then converted so that it can be compared with the literals in
// this source.
std::string itemText(HWND list, int item, int column) {
    char text[300] = {};
    LVITEMA li{};
    li.iSubItem = column;
    li.pszText = text;
    li.cchTextMax = sizeof text;
    SendMessageA(list, LVM_GETITEMTEXTA, item, reinterpret_cast<LPARAM>(&li));
    return inkw_test::u8(text);
}

// Joins the list into one string, such as "a.doc,印刷中,user;" for a row, so that one comparison
// covers rows, order and columns. An empty list gives an empty string, and a row with blank cells
// gives ",,;".
std::string rows(HWND list) {
    std::string out;
    int n = int(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < n; ++i)
        out += itemText(list, i, 0) + "," + itemText(list, i, 1) + "," + itemText(list, i, 2) + ";";
    return out;
}

// The printing list: the printer queue with each document's state; when the printing document
// changes, the rows are relabelled where they stand, and rebuilt when the queue itself changes.
TEST_F(Jobs, ThePrintingListRelabelsItsRowsWhenThePrintingDocumentChanges) {
    start();
    print("a.doc", "user", 1);
    print("b.doc", "hanako", 1);
    // Time moves in two steps so that both documents reach the printer queue while the first is
    // still there. The assertion below confirms two entries before the list is opened.
    run(1000);
    run(1000);
    ASSERT_EQ(hub::decodeDocumentQueue(hub::RecordView(sim::readItem(kPrinter, "PrinterQueue")->data(),
                                                       sim::readItem(kPrinter, "PrinterQueue")->size()))
                  .entries.size(),
              2u);
    std::string caption, before, relabelled, rebuilt, columns, expectedColumns;
    // Starts at -1 so that the later check for 0 also fails if the handler never ran.
    int inserted = -1;
    // The command that opens the dialog does not return until the dialog closes. The handler
    // therefore does all the work inside it, keeps what it saw in these variables, and the
    // comparisons follow afterwards.
    int handler = automation::onModal([&](automation::ModalKind, HWND dialog) {
        caption = inkw_test::u8(automation::windowText(dialog));
        HWND list = GetDlgItem(dialog, 702);
        HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
        RECT client{};
        GetClientRect(list, &client);
        for (int i = 0; i < 3; ++i) {
            char text[64] = {};
            HDITEMA hd{};
            hd.mask = HDI_TEXT | HDI_WIDTH;
            hd.pszText = text;
            hd.cchTextMax = sizeof text;
            SendMessageA(header, HDM_GETITEMA, i, reinterpret_cast<LPARAM>(&hd));
            columns += inkw_test::u8(text) + ":" + std::to_string(hd.cxy) + " ";
        }
        int w = client.right;
        columns += "of " + std::to_string(w);
        // The columns take a half, a sixth and whatever is left, so integer division loses no
        // pixel. For a client width of 400 that is 200, 66 and 134.
        expectedColumns = "ﾄﾞｷｭﾒﾝﾄ名:" + std::to_string(w / 2) + " 状態:" + std::to_string(w / 6) +
                          " 所有者:" + std::to_string(w - w / 2 - w / 6) + " of " + std::to_string(w);
        before = rows(list);
        // a.doc is printed; the queue's own message is held back, so only the printing
        // document's change reaches the list.
        UINT queueMessage = WM_USER + 10;
        int filter = automation::addMessageFilter(
            [&](MSG* m) { return m->hwnd == main && m->message == queueMessage; });
        // Recording starts after the first rows were read and covers just the list, so an insert
        // or delete found in it belongs to the change of printing document.
        automation::MessageRecorder recorder({list});
        automation::advance(2000);
        sim::tick();
        // Stops as soon as the rows differ, or after 200 tries. If nothing changes, relabelled
        // equals before and the comparison at the end fails.
        for (int i = 0; i < 200 && rows(list) == before; ++i) {
            automation::pumpUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        relabelled = rows(list);
        // Counts deletions as well as insertions, since clearing and refilling the list would give
        // the right text but would be a rebuild.
        inserted = 0;
        for (const automation::Recorded& m : recorder.messages())
            if (m.message == LVM_INSERTITEMA || m.message == LVM_DELETEALLITEMS ||
                m.message == LVM_DELETEITEM)
                ++inserted;
        automation::removeMessageFilter(filter);
        // The queue's change rebuilds the rows.
        PostMessageA(main, queueMessage, 0, 0);
        // The message above was posted, not sent, so it has to be pumped through before the rows
        // are read again.
        automation::pumpUntilIdle();
        rebuilt = rows(list);
        // Ends the modal loop. Without it the SendMessageA call that opened the dialog would not
        // return.
        EndDialog(dialog, IDOK);
        return true;
    });
    SendMessageA(main, WM_COMMAND, 609, 0);
    // The handler holds references to this test's local variables, so it must not outlive them.
    automation::removeModalHandler(handler);
    EXPECT_EQ(caption, "印刷詳細");
    EXPECT_EQ(columns, expectedColumns);
    EXPECT_EQ(before, "a.doc,印刷中,user;b.doc,印刷待,hanako;");
    // The finished a.doc keeps its row because the queue message was held back. Only the state
    // texts have moved to the new printing document.
    EXPECT_EQ(relabelled, "a.doc,印刷待,user;b.doc,印刷中,hanako;");
    EXPECT_EQ(inserted, 0) << "relabelled without a rebuild";
    EXPECT_EQ(rebuilt, "b.doc,印刷中,hanako;");
    EXPECT_EQ(destroy(main), 0);
}

// The sending list: the spooler queue with the document being sent first; a new document rebuilds
// the rows, and an unsupported printer tells nothing about them.
TEST_F(Jobs, TheSendingListFollowsTheSpoolerQueue) {
    start();
    stathub::Delays delays;
    // Keeps x.doc as the document being sent for the whole test, so y.doc and z.doc stay waiting
    // behind it.
    delays.sendMs = 600000;
    ASSERT_EQ(sim::setDelays(kPrinter, delays), 0);
    print("x.doc", "user", 1);
    print("y.doc", "hanako", 1);
    std::string caption, first, added, unsupported;
    int handler = automation::onModal([&](automation::ModalKind, HWND dialog) {
        caption = inkw_test::u8(automation::windowText(dialog));
        HWND list = GetDlgItem(dialog, 712);
        first = rows(list);
        // print() settles by itself, so the new row may already be there when the loop below
        // starts. The loop then ends at once.
        print("z.doc", "user", 1);
        for (int i = 0; i < 200 && rows(list) == first; ++i) {
            automation::pumpUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        added = rows(list);
        // EXPECT is needed here, since ASSERT would return nothing from a lambda that returns a
        // bool.
        EXPECT_EQ(sim::setCondition(kPrinter, "not-supported"), 0);
        for (int i = 0; i < 200 && rows(list) == added; ++i) {
            automation::pumpUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        unsupported = rows(list);
        EndDialog(dialog, IDOK);
        return true;
    });
    SendMessageA(main, WM_COMMAND, 615, 0);
    automation::removeModalHandler(handler);
    EXPECT_EQ(caption, "送信詳細");
    EXPECT_EQ(first, "x.doc,送信中,user;y.doc,送信待,hanako;");
    EXPECT_EQ(added, "x.doc,送信中,user;y.doc,送信待,hanako;z.doc,送信待,user;");
    // The three rows stay in place with every cell blank.
    EXPECT_EQ(unsupported, ",,;,,;,,;");
    EXPECT_EQ(destroy(main), 0);
}

// The configuration command is off while the printer is one the window does not support.
TEST_F(Jobs, TheConfigurationCommandIsOffForAnUnsupportedPrinter) {
    start();
    EXPECT_EQ(state(115), "enabled");
    ASSERT_EQ(sim::setCondition(kPrinter, "not-supported"), 0);
    // The change comes from the printer and not from a call on the window, so the state is pumped
    // for. Clearing the condition must bring the command back without opening the window again.
    EXPECT_TRUE(pumpUntil([&] { return state(115) == "off"; })) << state(115);
    ASSERT_EQ(sim::clearCondition(kPrinter, "not-supported"), 0);
    EXPECT_TRUE(pumpUntil([&] { return state(115) == "enabled"; })) << state(115);
    EXPECT_EQ(destroy(main), 0);
}

}  // namespace
}  // namespace lampwin_test
