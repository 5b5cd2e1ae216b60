// The group window driven through its exports against the STATHUB stand-in: its start and its
// codes, the members judged with the model's own table or the window's, the user's documents at
// the members and the pop-up they cause, printing-finished notices, the dialogs' texts and bad
// group records.
#include <inkw/automation.h>

#include "group_fixture.h"

namespace lampbase_test {
namespace {

using inkw_test::cp932;
namespace automation = inkw::automation;

// Both words lie under the current user's key and not under the group's own settings. The test
// writes them before init, so the window finds them at its start.
void setPopUpWords(DWORD p, DWORD x) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\ZOK\\Inkwarden\\PSW", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "PopUpCondition", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&p), sizeof p);
    RegSetValueExA(key, "PopUpConditionEx", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&x), sizeof x);
    RegCloseKey(key);
}

// The notice record: a printing-log entry's first 556 bytes.
std::vector<BYTE> noticeRecord(const std::string& printer, const std::string& document,
                               const std::string& owner) {
    // The zero fill leaves the fields not set below empty and ends the texts that are put in.
    std::vector<BYTE> r(556, 0);
    hub::putText(r, hub::layout::GroupLogEntry::printerName, printer);
    hub::putText(r, hub::layout::GroupLogEntry::documentName, document);
    hub::putText(r, hub::layout::GroupLogEntry::owner, owner);
    return r;
}

std::string dialogText(HWND dialog, int id) { return u8(automation::windowText(GetDlgItem(dialog, id))); }

// Covers the codes for a null printer, a null parent, a hub library lacking an export and a hub
// that cannot open the printer, then a good start with the same loaded plug-in.
TEST_F(GroupWindow, StartsWithItsCodes) {
    load(FAKE_HUB_PARTIAL);
    EXPECT_EQ(init(nullptr), 1);
    EXPECT_EQ(main, nullptr);
    // The cast is needed because the export takes a non-const string. The parent is null here,
    // which gives the same code 1 as a null printer.
    EXPECT_EQ(initialize(const_cast<char*>(kGroup), 0, nullptr, &main), 1);
    // The fourth export of the group window's order, GetPrinterStatusDirectA, is missing.
    EXPECT_EQ(init(), 17);
    EXPECT_TRUE(IsWindow(main)) << "the window is handed out once it exists";
    // A failed start still leaves a window behind; without this the next init would overwrite main
    // and the window would stay open with no handle to it.
    destroy(main);
    pumpAwhile(10);

    std::string error;
    ASSERT_TRUE(stathub::sim::installStandIns(STATHUB_LIBRARY, "", &error));
    addSimulatedGroup();
    stathub::Faults f;
    // The hub's negative error comes back with its sign turned: -20 here is the code 20 from init.
    f.openFails = -20;
    ASSERT_EQ(stathub::sim::setFaults(kGroup, f), 0);
    EXPECT_EQ(init(), 20);
    destroy(main);
    pumpAwhile(10);
    // A default Faults record takes the failure away again, and the next start succeeds.
    ASSERT_EQ(stathub::sim::setFaults(kGroup, {}), 0);
    ASSERT_EQ(init(), 0);
    EXPECT_EQ(u8(automation::windowText(main)), "Inkwarden PSW - Group 3F");
    // Initialising fills the member list but leaves the window hidden; showing it is the work of
    // display.
    EXPECT_FALSE(IsWindowVisible(main));
    EXPECT_EQ(memberCount(), 3);
}

TEST_F(GroupWindow, AGroupWithoutMembersSaysSoAndListsNone) {
    load();
    addSpoolerGroup(true);
    // The empty record accounts for the empty list; the text in the pane comes from the condition
    // set next.
    addSimulatedGroup(0);
    ASSERT_EQ(stathub::sim::setCondition(kGroup, "no-members"), 0);
    openDisplayed();
    EXPECT_EQ(infoText(), "グループに所属するプリンタがありません");
    EXPECT_EQ(memberCount(), 0);
}

// Each member's status text by the table it is judged with: the model's own (lampwin's 41 rows),
// the window's 50 rows when the model library is missing, the window's first 49 rows when the
// group printer's driver is unknown.
TEST_F(GroupWindow, MembersAreJudgedWithTheModelsTableOrTheWindowsOwn) {
    // One way of choosing the status table, with the text expected for member A (ready), member B
    // (waste toner full) and member C (a state without a name).
    struct Case {
        const char* what;
        bool spoolerPrinter, modelLibrary;
        const char* ready;
        const char* wasteToner;
        const char* unnamed;
    };
    // The order matters: the first case needs the spooler without the group printer, and once a
    // later case has added it, it stays. The waste toner column tells the model's table from the
    // window's, and the unnamed column tells 49 rows from 50. In the first case modelLibrary has
    // no effect, as no model key is written.
    const Case cases[] = {
        {"group printer unopenable", false, true, "印刷可", "排トナーフル", "情報取得中"},
        {"library missing", true, false, "印刷可", "排トナーフル", "状態取得不可"},
        {"model library", true, true, "印刷可", "状態取得不可", "状態取得不可"},
    };
    load();
    addSimulatedGroup();
    ASSERT_EQ(stathub::sim::setCondition(kMembers[1], "waste-toner-full"), 0);
    ASSERT_EQ(stathub::sim::setCondition(kMembers[2], "unnamed-state"), 0);
    // The spooler base, driver and printer are added once; the case after that changes just the
    // library named under the model's key.
    bool spoolerReady = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.spoolerPrinter && !spoolerReady) {
            addSpoolerGroup(c.modelLibrary);
            spoolerReady = true;
        } else if (c.spoolerPrinter) {
            HKEY key = nullptr;
            RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Inkwarden\\Printers\\Quillmark 450", 0,
                          KEY_ALL_ACCESS, &key);
            std::string library = c.modelLibrary ? LAMPWIN_LIBRARY : "C:\\NOWHERE\\MISSING.DLL";
            RegSetValueExA(key, "PSW", 0, REG_SZ, reinterpret_cast<const BYTE*>(library.c_str()),
                           DWORD(library.size() + 1));
            RegCloseKey(key);
        }
        // A new window for each case, so that the table is chosen again from the registry as it
        // now stands.
        ASSERT_EQ(init(), 0);
        ASSERT_EQ(memberCount(), 3);
        EXPECT_EQ(cell(0, 0), "Member A");
        EXPECT_EQ(cell(0, 1), c.ready);
        EXPECT_EQ(cell(1, 1), c.wasteToner);
        EXPECT_EQ(cell(2, 1), c.unnamed);
        // Column 2 holds the location and column 3 the model. Neither depends on the status table,
        // so they stay the same in the three cases.
        EXPECT_EQ(cell(1, 2), "3F");
        EXPECT_EQ(cell(2, 3), "Quillmark 450");
        destroy(main);
        // Cleared so that TearDown does not take the old handle for a live window.
        main = nullptr;
        pumpAwhile(10);
    }
}

// The document first has to reach member A and be printing there, with the window still hidden.
// The jam then comes on that member, so the pop-up can be put down to the error and not to the
// printing.
TEST_F(GroupWindow, TheUsersDocumentAtAMemberInErrorPopsTheWindowUpWhileThePaneShowsTheGroup) {
    load();
    addSpoolerGroup(true);
    addSimulatedGroup();
    setPopUpWords(0, 8);  // the user's printing alone does not show the window
    stathub::Delays fast;
    // The group hands the document on after a millisecond, so the wait below is short.
    fast.sendMs = 1;
    ASSERT_EQ(stathub::sim::setDelays(kGroup, fast), 0);
    stathub::Delays slow;
    // Ten minutes a page keep the document at member A for the whole test; were it finished before
    // the jam, the error would no longer concern a document of the user.
    slow.pageMs = 600000;
    ASSERT_EQ(stathub::sim::setDelays(kMembers[0], slow), 0);
    ASSERT_EQ(init(), 0);

    ASSERT_EQ(stathub::sim::printDocument(kGroup, "report.doc", "user", 3), 0);
    // The simulator moves forward when ticked, so the condition ticks it before looking at the
    // picture.
    ASSERT_TRUE(pumpUntil([&] {
        stathub::sim::tick();
        // The picture number is the own-document mark plus twice the status class: 1 + 2 * 2 = 5
        // means marked and class 2. After the jam it is 1 + 2 * 0 = 1, and an unmarked member of
        // class 2 has 0 + 2 * 2 = 4.
        return image(0) == 1 + 2 * 2;  // the user's document at member A, which prints
    }));
    EXPECT_FALSE(IsWindowVisible(main));

    // The jam is set on member A and not on the group, which is why the pane keeps the group's own
    // text further down.
    ASSERT_EQ(stathub::sim::setCondition(kMembers[0], "paper-jam"), 0);
    ASSERT_TRUE(pumpUntil([&] { return IsWindowVisible(main) != FALSE; }))
        << "an error on the user's document";
    EXPECT_FALSE(IsIconic(main));
    EXPECT_EQ(image(0), 1) << "own mark and class 0";
    EXPECT_EQ(cell(0, 1), "紙づまり");
    // Member B has no document of the user and no error, so its picture stays unmarked.
    EXPECT_EQ(image(1), 0 + 2 * 2);
    EXPECT_EQ(infoText(), "印刷できます") << "the pane shows the group's own status";
}

// Goes through four situations: another user's document, two notices open together, notices
// switched off, and a null window.
TEST_F(GroupWindow, PrintingFinishedNoticesForTheUserOnlyAndSeveralAtOnce) {
    load();
    addSpoolerGroup(true);
    addSimulatedGroup();
    openDisplayed();

    int dialogsSeen = 0;
    // Returning false leaves a dialog as it is. This handler just counts, since no dialog is
    // expected for another user's document.
    int handler = automation::onModal([&](automation::ModalKind, HWND) {
        ++dialogsSeen;
        return false;
    });
    std::vector<BYTE> other = noticeRecord("Member A", "theirs.doc", "hanako");
    EXPECT_EQ(printed(main, other.data()), 0);
    pumpAwhile(30);
    EXPECT_EQ(dialogsSeen, 0);
    // The handler refers to locals of the test and would also run beside the next one, so it is
    // removed before another is installed.
    automation::removeModalHandler(handler);

    std::vector<std::vector<std::string>> seen;
    handler = automation::onModal([&](automation::ModalKind, HWND) {
        std::vector<automation::OpenModal> open = automation::openModals();
        // Waits until both notices are open. This can happen only if the first call to printed
        // returns without waiting for its dialog to be closed; a blocking call would hang here.
        if (open.size() < 2) return false;
        for (const automation::OpenModal& m : open)
            seen.push_back({u8(automation::windowText(m.window)), dialogText(m.window, 1802),
                            dialogText(m.window, 1803), dialogText(m.window, 1804)});
        // The dialogs are ended after the texts of both have been read, in a loop of its own.
        for (const automation::OpenModal& m : open) EndDialog(m.window, IDOK);
        return true;
    });
    // The owner is written in capitals here and in small letters in the second record; both bring
    // a notice, so the comparison with the user's name ignores case.
    std::vector<BYTE> first = noticeRecord("Member B", "mine.doc", "USER");
    // This printer is not a member of the group, so no location is known for it and the notice
    // shows the text for unknown.
    std::vector<BYTE> second = noticeRecord("Elsewhere", "second.doc", "user");
    EXPECT_EQ(printed(main, first.data()), 0);
    EXPECT_EQ(printed(main, second.data()), 0);
    pumpAwhile(50);
    automation::removeModalHandler(handler);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (std::vector<std::string>{"Inkwarden PSW - Group 3F", "mine.doc", "Member B", "3F"}));
    EXPECT_EQ(seen[1],
              (std::vector<std::string>{"Inkwarden PSW - Group 3F", "second.doc", "Elsewhere", "不明"}));

    // With "EndPrintedMsg" switched off from the menu nothing is shown.
    ASSERT_TRUE(automation::chooseMenuCommand(main, 114));
    // The toggle has already been used when the counting starts. The handler ends a dialog that
    // should not be there, so a failure shows as a count and not as a hanging test.
    dialogsSeen = 0;
    handler = automation::onModal([&](automation::ModalKind, HWND w) {
        ++dialogsSeen;
        EndDialog(w, IDOK);
        return true;
    });
    EXPECT_EQ(printed(main, first.data()), 0);
    pumpAwhile(30);
    automation::removeModalHandler(handler);
    EXPECT_EQ(dialogsSeen, 0);
    // A null window gives 1, whatever the record holds.
    EXPECT_EQ(printed(nullptr, first.data()), 1);
}

// Fills the group's log directly in the simulator, opens the printed-documents dialog from the
// menu and copies its rows while it is open.
TEST_F(GroupWindow, ThePrintedListReadsALongLogInFullAndAnUnformattableEndTimeShowsPrinting) {
    load();
    addSpoolerGroup(true);
    addSimulatedGroup();
    ASSERT_EQ(
        stathub::sim::modify(kGroup,
                             [](stathub::Printer& p) -> LONG {
                                 for (int i = 0; i < 3; ++i) {
                                     stathub::LogEntry e{kMembers[i], "doc" + std::to_string(i), "user", {}};
                                     // The fields follow SYSTEMTIME, with the weekday third:
                                     // Friday 18 December 2026, at 10:00, 10:01 and 10:02 for the
                                     // three entries.
                                     e.end = {2026, 12, 5, 18, 10, WORD(i), 0, 0};
                                     p.log.push_back(e);
                                 }
                                 // There is no month 13, so the time of the second entry cannot be
                                 // formatted. Its row shows the text for printing in the last
                                 // column, and the rows beside it are unaffected.
                                 p.log[1].end.wMonth = 13;
                                 return 0;
                             }),
        0);
    openDisplayed();
    std::vector<std::vector<std::string>> rows;
    int handler = automation::onModal([&](automation::ModalKind, HWND w) {
        HWND list = GetDlgItem(w, 1102);
        int n = int(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
        // The five columns are document, owner, member, location and end time. They are copied
        // here because the list is gone once EndDialog has taken effect.
        for (int i = 0; i < n; ++i) {
            std::vector<std::string> row;
            for (int sub = 0; sub < 5; ++sub) {
                char text[300] = {};
                LVITEMA it{};
                it.iSubItem = sub;
                it.pszText = text;
                it.cchTextMax = sizeof text;
                SendMessageA(list, LVM_GETITEMTEXTA, i, reinterpret_cast<LPARAM>(&it));
                row.push_back(u8(text));
            }
            rows.push_back(row);
        }
        EndDialog(w, IDCANCEL);
        return true;
    });
    ASSERT_TRUE(automation::chooseMenuCommand(main, 112));
    automation::removeModalHandler(handler);
    // An entry takes at least 556 bytes, so three need 1668 or more; a single read of 1024 could
    // hold one whole entry and no second.
    ASSERT_EQ(rows.size(), 3u) << "three entries are more than the 1024-byte first read";
    EXPECT_EQ(rows[0][0], "doc0");
    EXPECT_EQ(rows[0][1], "user");
    EXPECT_EQ(rows[0][2], "Member A");
    EXPECT_EQ(rows[0][3], "2F");
    // The layout of the date is left open; the test looks just for the year.
    EXPECT_NE(rows[0][4].find("2026"), std::string::npos) << rows[0][4];
    EXPECT_EQ(rows[1][4], "印刷中");
}

// Gives the members different equipment and reads the dialog's summary of it, then checks that the
// dialog returns the registrations it makes at the hub.
TEST_F(GroupWindow, TheConfigurationShowsPaperSizesOptionsAndTheSmallestMemory) {
    load();
    addSpoolerGroup(true);
    addSimulatedGroup();
    ASSERT_EQ(stathub::sim::modify(kMembers[1],
                                   [](stathub::Printer& p) -> LONG {
                                       // Member B gets a bin with another paper than its
                                       // neighbours, so the dialog has two sizes to bring
                                       // together: A4 and B5.
                                       p.bins = {{1, 1, 13, 100}};
                                       return 0;
                                   }),
              0);
    openDisplayed();
    std::vector<std::string> lines;
    std::size_t registeredWhileOpen = 0;
    int handler = automation::onModal([&](automation::ModalKind, HWND w) {
        lines = {u8(automation::windowText(w)), dialogText(w, 1222), dialogText(w, 1232),
                 dialogText(w, 1242)};
        // Has to be read inside the handler, because the extra registrations last no longer than
        // the dialog.
        registeredWhileOpen = stathub::sim::registrations(kGroup);
        EndDialog(w, IDCANCEL);
        return true;
    });
    // Taken with the main window already open, so the window's own registrations are part of the
    // base value.
    std::size_t before = stathub::sim::registrations(kGroup);
    ASSERT_TRUE(automation::chooseMenuCommand(main, 113));
    automation::removeModalHandler(handler);
    // Of 8192, 16384 and 24576 the smallest counts, which is shown as 8MB.
    EXPECT_EQ(lines, (std::vector<std::string>{"グループプリンタの構成情報", "  A4, B5",
                                               "  両面印刷ユニット : なし", "  8MB"}));
    // Three more than before, as many as the group has members. The next check shows them given
    // back when the dialog closes.
    EXPECT_EQ(registeredWhileOpen, before + 3);
    EXPECT_EQ(stathub::sim::registrations(kGroup), before);
}

// The fault is set before the window starts, so the first reading of the group already meets the
// bad record. Member C keeps its row with name and location blank, while the texts of the sound
// entries and their status come through.
TEST_F(GroupWindow, ABadGroupRecordShowsItsSoundEntriesOnly) {
    load();
    addSpoolerGroup(true);
    addSimulatedGroup();
    stathub::Faults f;
    f.badGroupRecords = true;
    ASSERT_EQ(stathub::sim::setFaults(kGroup, f), 0);
    openDisplayed();
    ASSERT_EQ(memberCount(), 3) << "a count larger than the record adds no member";
    EXPECT_EQ(cell(0, 0), "Member A");
    EXPECT_EQ(cell(1, 0), "Member B");
    EXPECT_EQ(cell(2, 0), "") << "the last name's offset lies past the record";
    EXPECT_EQ(cell(1, 2), "3F");
    EXPECT_EQ(cell(2, 2), "");
    EXPECT_EQ(cell(0, 1), "印刷可");
}

// The whole road: the host started as the tool launcher starts it chooses this library for the
// group printer, and a document of the user that finishes at a member brings up the notice.
TEST_F(GroupWindow, UnderTheHostAFinishedDocumentOfTheUserBringsUpTheNotice) {
    std::string error;
    // The host program is placed along with the hub. The load helper is not used: the plug-in runs
    // inside the host's process, so main and module_ stay null here and TearDown passes over them.
    ASSERT_TRUE(stathub::sim::installStandIns(STATHUB_LIBRARY, LAMPHOST_PROGRAM, &error)) << error;
    ASSERT_TRUE(inkw::spooler::installBase().ok());
    // The print processor is installed before the printer that names it.
    ASSERT_TRUE(inkw::spooler::addPrintProcessor("ZOKPDD", "ZOKPDD.DLL").ok());
    inkw::spooler::DriverSpec d;
    d.name = "ZOK Quillmark 450";
    ASSERT_TRUE(inkw::spooler::addDriver(d).ok());
    ASSERT_TRUE(inkw_test::addPrinter(kGroup, "ZOK Quillmark 450", "LPT1:", "ZOKPDD"));
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Inkwarden\\LAMPHOST", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    std::string library = LAMPBASE_LIBRARY;
    // This value tells the host which library to load for a group printer; here it is the plug-in
    // under test.
    RegSetValueExA(key, "GroupLibrary", 0, REG_SZ, reinterpret_cast<const BYTE*>(library.c_str()),
                   DWORD(library.size() + 1));
    RegCloseKey(key);
    addSimulatedGroup();
    stathub::Delays quick;
    // Short delays at the group and at member A, so the documents finish soon after the simulator
    // is ticked.
    quick.sendMs = 10;
    quick.pageMs = 10;
    ASSERT_EQ(stathub::sim::setDelays(kGroup, quick), 0);
    ASSERT_EQ(stathub::sim::setDelays(kMembers[0], quick), 0);

    char system[MAX_PATH] = {};
    GetSystemDirectoryA(system, MAX_PATH);
    std::string program = std::string(system) + "\\LAMPHOST.EXE";
    // The printer name follows the switch without quotes although it contains a space, so the host
    // has to take the rest of the line as the name.
    std::string line = program + " /P:" + kGroup;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE,
                               CREATE_NEW_PROCESS_GROUP, nullptr, nullptr, &si, &pi));
    // The thread handle is not needed; the process handle is kept to end the host and wait for it.
    CloseHandle(pi.hThread);
    const std::string title = "Inkwarden PSW - Group 3F";
    // Up to 1000 rounds of 10 ms, about ten seconds. It ticks the simulator where pumpUntil would
    // pump messages, because the windows waited for belong to another process.
    auto waitFor = [](const std::function<bool()>& condition) {
        for (int i = 0; i < 1000; ++i) {
            if (condition()) return true;
            stathub::sim::tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };
    EXPECT_TRUE(waitFor([&] {
        HWND w = FindWindowA("DSWMainWndClass", title.c_str());
        return w && IsWindowVisible(w);
    })) << "the host shows the group window";
    // The other user's document goes first, so a wrong notice for it would have had its chance by
    // the time both are in the log.
    ASSERT_EQ(stathub::sim::printDocument(kGroup, "theirs.doc", "hanako", 1), 0);
    ASSERT_EQ(stathub::sim::printDocument(kGroup, "mine.doc", "user", 1), 0);
    // #32770 is the window class of system dialogs. The title is shared with the main window, so
    // the class is what tells them apart.
    EXPECT_TRUE(waitFor([&] { return FindWindowA("#32770", title.c_str()) != nullptr; }))
        << "the notice opens";
    // Both documents have finished by now; only the user's brought a notice.
    ASSERT_TRUE(waitFor([&] {
        auto log = stathub::sim::readItem(kGroup, "GrpSpoolerLog");
        return log &&
               hub::decodeGroupSpoolerLog(hub::RecordView(log->data(), log->size())).entries.size() == 2;
    }));
    // Leaves time for a second, unwanted notice to open before the windows are counted.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // EnumWindows takes a plain function pointer, so its lambda cannot capture; the title and the
    // counter travel through the LPARAM instead.
    struct Count {
        const std::string* title;
        int notices = 0;
    } count{&title};
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            auto* c = reinterpret_cast<Count*>(p);
            char text[256] = {};
            GetWindowTextA(w, text, sizeof text);
            if (automation::className(w) == "#32770" && *c->title == text) ++c->notices;
            // Returning TRUE keeps the enumeration going; stopping at the first match would hide a
            // second notice.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    EXPECT_EQ(count.notices, 1) << "the other user's document is not told";
    // The host still has its window and the notice open and would not end by itself. The wait lets
    // the process be gone before the fixture takes the machine down.
    TerminateProcess(pi.hProcess, 9);
    WaitForSingleObject(pi.hProcess, 5000);
    CloseHandle(pi.hProcess);
}

}  // namespace
}  // namespace lampbase_test
