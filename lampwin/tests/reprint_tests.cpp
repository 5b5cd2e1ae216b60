// Reprint on the simulated printer: the dialog's list by the user's rights, the checks of a
// request with their warnings and focus, a file deleted meanwhile, the progress window and the
// reprinted document in the printer queue, and the reprint error dialog.
#include "dialog_fixture.h"

#include <regex>

namespace lampwin_test {
namespace {

namespace sim = stathub::sim;

constexpr UINT kReprint = 114;
constexpr const char* kOwner = "user";

class Reprint : public Dialogs {
protected:
    DWORD spoolFile(const char* name, const char* owner, LONG pages) {
        DWORD id = 0;
        EXPECT_EQ(sim::addSpoolFile(kPrinter, name, owner, pages, true, &id), 0);
        settle();
        return id;
    }
    static HWND list(HWND dialog) { return GetDlgItem(dialog, 523); }
    static int rows(HWND dialog) {
        return static_cast<int>(SendMessageA(list(dialog), LVM_GETITEMCOUNT, 0, 0));
    }
    static int columns(HWND dialog) {
        HWND header = reinterpret_cast<HWND>(SendMessageA(list(dialog), LVM_GETHEADER, 0, 0));
        return static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
    }
    static std::string cell(HWND dialog, int row, int column) {
        char buffer[300] = {};
        LVITEMA item{};
        item.iSubItem = column;
        item.pszText = buffer;
        item.cchTextMax = sizeof buffer;
        SendMessageA(list(dialog), LVM_GETITEMTEXTA, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&item));
        return inkw_test::u8(buffer);
    }
    static void press(HWND dialog, int id) {
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    }
    static std::vector<hub::PssRequestRecord> copyQueue() {
        auto record = sim::readItem(kPrinter, "CopyDocQueue");
        if (!record) return {};
        return hub::decodeCopyDocQueue(hub::RecordView(record->data(), record->size())).entries;
    }
    static std::vector<hub::DocumentEntryRecord> printerQueue() {
        auto record = sim::readItem(kPrinter, "PrinterQueue");
        if (!record) return {};
        return hub::decodeDocumentQueue(hub::RecordView(record->data(), record->size())).entries;
    }
    void checkList(DWORD authority, int expectedColumns, const std::vector<std::string>& expectedNames);
    static HWND progressWindow() {
        automation::Query q;
        q.text = std::string("\xD8\xCC\xDF\xD8\xDD\xC4");  // ﾘﾌﾟﾘﾝﾄ
        return automation::findTopLevel(q);
    }
};

// A user who may control only own documents sees own files only, in three columns; one who may
// control every document sees every file with its owner.
void Reprint::checkList(DWORD authority, int expectedColumns, const std::vector<std::string>& expectedNames) {
    start(authority);
    spoolFile("own.doc", kOwner, 10);
    spoolFile("other.doc", "hanako", 3);
    spoolFile("OWN2.doc", "USER", -1);
    ASSERT_EQ(state(kReprint), "enabled");
    int shownColumns = 0;
    std::vector<std::string> names;
    std::string pressed, name, lastPages, owner, time;
    DialogScript script({[&](HWND dialog) {
        pressed = state(kReprint);
        shownColumns = columns(dialog);
        for (int r = 0; r < rows(dialog); ++r) names.push_back(cell(dialog, r, 0));
        name = text(dialog, 522);
        lastPages = cell(dialog, rows(dialog) - 1, 1);
        time = cell(dialog, 0, 2);
        owner = cell(dialog, 1, 3);
        snapshot(dialog, "reprint_" + std::to_string(authority));
        press(dialog, IDCANCEL);
    }});
    ASSERT_TRUE(automation::chooseMenuCommand(main, kReprint));
    EXPECT_EQ(script.stepsDone(), 1u);
    EXPECT_EQ(script.captions().at(0), "ﾘﾌﾟﾘﾝﾄ機能");
    EXPECT_EQ(pressed, "pressed");
    EXPECT_EQ(shownColumns, expectedColumns);
    EXPECT_EQ(names, expectedNames);
    EXPECT_EQ(name, "own.doc") << "the first row is selected";
    EXPECT_EQ(lastPages, "不明");
    // The user's short date and time: "yyyy/MM/dd H:mm:ss".
    EXPECT_TRUE(std::regex_match(time, std::regex(R"(\d{4}/\d{2}/\d{2} \d{1,2}:\d{2}:\d{2})"))) << time;
    EXPECT_EQ(owner, expectedColumns == 4 ? "hanako" : "") << "owners only for every document";
    EXPECT_EQ(state(kReprint), "enabled") << "closed without a request";
    EXPECT_EQ(destroy(main), 0);
}

TEST_F(Reprint, AUserOfOwnDocumentsSeesOwnFilesInThreeColumns) { checkList(0x3, 3, {"own.doc", "OWN2.doc"}); }

TEST_F(Reprint, AUserOfEveryDocumentSeesEveryFileWithItsOwner) {
    checkList(0x7, 4, {"own.doc", "other.doc", "OWN2.doc"});
}

// Range 3 to 2 and 0 to 2 on a ten-page file, then 100 copies, are refused with their warnings
// and the focus where the mistake is; 99 copies are sent. The progress window follows the request
// until the printer has the document, and the document is printed again.
TEST_F(Reprint, ARequestIsCheckedSentFollowedAndPrinted) {
    start();
    DWORD file = spoolFile("report.doc", kOwner, 10);
    auto focusIs = [](HWND dialog, int id) { return GetFocus() == GetDlgItem(dialog, id); };
    bool reversedFocus = false, outsideFocus = false, copiesFocus = false;
    bool rangeChosen = false;
    DialogScript script({
        [&](HWND d) {
            setText(d, 530, "3");
            setText(d, 533, "2");
            rangeChosen =
                IsDlgButtonChecked(d, 528) == BST_CHECKED && IsDlgButtonChecked(d, 527) != BST_CHECKED;
            press(d, IDOK);
        },
        [&](HWND d) {
            reversedFocus = focusIs(d, 530);
            setText(d, 530, "0");
            press(d, IDOK);
        },
        [&](HWND d) {
            outsideFocus = focusIs(d, 530);
            setText(d, 530, "1");
            setText(d, 537, "100");
            press(d, IDOK);
        },
        [&](HWND d) {
            copiesFocus = focusIs(d, 537);
            setText(d, 537, "99");
            CheckDlgButton(d, 539, BST_CHECKED);
            press(d, IDOK);
        },
    });
    ASSERT_TRUE(automation::chooseMenuCommand(main, kReprint));
    settle();
    ASSERT_EQ(script.boxes().size(), 3u);
    EXPECT_EQ(script.boxes()[0].text, "ﾍﾟｰｼﾞ指定が間違っています");
    EXPECT_EQ(script.boxes()[0].caption, "Inkwarden PSW - Office 450 2F");
    EXPECT_EQ(script.boxes()[1].text, "ﾍﾟｰｼﾞ指定は総ﾍﾟｰｼﾞ数の範囲内でおこなってください");
    EXPECT_EQ(script.boxes()[2].text, "印刷部数指定は1～99部の範囲内でおこなってください");
    EXPECT_TRUE(rangeChosen) << "typing a page chooses a range";
    EXPECT_TRUE(reversedFocus);
    EXPECT_TRUE(outsideFocus);
    EXPECT_TRUE(copiesFocus);

    std::vector<hub::PssRequestRecord> queue = copyQueue();
    ASSERT_EQ(queue.size(), 1u) << "one request reached the printer";
    EXPECT_EQ(queue[0].fileId, file);
    EXPECT_EQ(queue[0].request, hub::kPssReprint);
    EXPECT_EQ(queue[0].firstPage, 1u);
    EXPECT_EQ(queue[0].lastPage, 2u);
    EXPECT_EQ(queue[0].copies, 99u);
    EXPECT_EQ(queue[0].options, hub::kPssCollate);
    HWND progress = progressWindow();
    ASSERT_TRUE(progress);
    EXPECT_TRUE(IsWindowVisible(progress));
    EXPECT_EQ(text(progress, 551), "印刷ﾄﾞｷｭﾒﾝﾄの準備をしています。");
    snapshot(progress, "reprint_progress");
    EXPECT_EQ(state(kReprint), "off") << "while the request is prepared";

    run(3000);
    EXPECT_FALSE(IsWindow(progress)) << "the document is ready";
    EXPECT_TRUE(copyQueue().empty()) << "the printer was told nobody follows the request any more";
    std::vector<hub::DocumentEntryRecord> printing = printerQueue();
    ASSERT_EQ(printing.size(), 1u);
    EXPECT_EQ(printing[0].documentName, "report.doc");
    EXPECT_EQ(state(kReprint), "enabled");
    EXPECT_EQ(destroy(main), 0);
}

// The selected file is deleted by someone else before it is printed: the user is told, the list
// is filled again and nothing is sent.
TEST_F(Reprint, AFileDeletedMeanwhileIsToldAndTheListRefreshed) {
    start();
    DWORD gone = spoolFile("first.doc", kOwner, 4);
    spoolFile("second.doc", kOwner, 2);
    int rowsAfter = -1;
    std::string nameAfter;
    bool listFocused = false;
    DialogScript script({
        [&](HWND d) {
            press(d, IDOK);
            sim::modify(kPrinter, [&](stathub::Printer& p) {
                std::erase_if(p.spoolFiles, [&](const stathub::SpoolFile& f) { return f.fileId == gone; });
                return LONG(0);
            });
        },
        [&](HWND d) {
            rowsAfter = rows(d);
            nameAfter = text(d, 522);
            listFocused = GetFocus() == list(d);
            press(d, IDCANCEL);
        },
    });
    ASSERT_TRUE(automation::chooseMenuCommand(main, kReprint));
    settle();
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(script.boxes()[0].text, "選択されたｽﾌﾟｰﾙﾌｧｲﾙは削除されました。");
    EXPECT_EQ(rowsAfter, 1);
    EXPECT_EQ(nameAfter, "second.doc");
    EXPECT_TRUE(listFocused);
    EXPECT_TRUE(copyQueue().empty());
    EXPECT_FALSE(progressWindow());
    EXPECT_EQ(destroy(main), 0);
}

// Closing the progress window before the document is ready tells the printer with 0x80000; the
// reprint goes on and its document is printed. A delete request then empties the list.
TEST_F(Reprint, ClosingTheProgressEarlySendsTheRequestAgainAndDeletingEmptiesTheList) {
    start();
    spoolFile("memo.doc", kOwner, 3);
    {
        DialogScript first({[&](HWND d) { press(d, IDOK); }});
        ASSERT_TRUE(automation::chooseMenuCommand(main, kReprint));
        settle();
    }
    HWND progress = progressWindow();
    ASSERT_TRUE(progress);
    run(1000);
    SendMessageA(progress, WM_CLOSE, 0, 0);
    settle();
    EXPECT_FALSE(IsWindow(progress));
    std::vector<hub::PssRequestRecord> queue = copyQueue();
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue[0].request, hub::kPssReprint) << "still being prepared";
    EXPECT_EQ(state(kReprint), "enabled");
    run(2000);
    EXPECT_TRUE(copyQueue().empty());
    ASSERT_EQ(printerQueue().size(), 1u);
    EXPECT_EQ(printerQueue()[0].documentName, "memo.doc");

    bool emptied = false, printOff = false;
    std::string nameAfter = "?";
    DialogScript second({[&](HWND d) { press(d, 525); },
                         [&](HWND d) {
                             // The printer deletes after its delay; the list follows its message.
                             automation::advance(3000);
                             sim::tick();
                             (void)d;
                         },
                         [&](HWND d) {
                             emptied = rows(d) == 0;
                             printOff = !IsWindowEnabled(GetDlgItem(d, IDOK)) &&
                                        !IsWindowEnabled(GetDlgItem(d, 525));
                             nameAfter = text(d, 522);
                             press(d, IDCANCEL);
                         }},
                        IDOK);
    ASSERT_TRUE(automation::chooseMenuCommand(main, kReprint));
    settle();
    ASSERT_EQ(second.boxes().size(), 1u);
    EXPECT_EQ(second.boxes()[0].text, "選択されたｽﾌﾟｰﾙﾌｧｲﾙを削除しますか？");
    EXPECT_TRUE(emptied);
    EXPECT_TRUE(printOff);
    EXPECT_EQ(nameAfter, "");
    EXPECT_EQ(destroy(main), 0);
}

// The printer cannot prepare the document (its spool file went before the request was carried
// out): the progress window says so and stays until the user closes it.
TEST_F(Reprint, ADocumentThatCannotBePreparedIsToldAndTheWindowStays) {
    start();
    DWORD file = spoolFile("plan.doc", kOwner, 2);
    {
        DialogScript script({[&](HWND d) { press(d, IDOK); }});
        ASSERT_TRUE(automation::chooseMenuCommand(main, kReprint));
        settle();
    }
    HWND progress = progressWindow();
    ASSERT_TRUE(progress);
    ASSERT_EQ(sim::modify(kPrinter,
                          [&](stathub::Printer& p) {
                              std::erase_if(p.spoolFiles,
                                            [&](const stathub::SpoolFile& f) { return f.fileId == file; });
                              return LONG(0);
                          }),
              0);
    run(3000);
    ASSERT_TRUE(IsWindow(progress));
    EXPECT_EQ(text(progress, 551), "印刷ﾄﾞｷｭﾒﾝﾄを作成できませんでした。");
    ASSERT_EQ(copyQueue().size(), 1u);
    EXPECT_EQ(copyQueue()[0].request & hub::kCopyFailed, hub::kCopyFailed);
    EXPECT_TRUE(printerQueue().empty());
    SendMessageA(progress, WM_CLOSE, 0, 0);
    settle();
    EXPECT_FALSE(IsWindow(progress));
    EXPECT_TRUE(copyQueue().empty()) << "the ended request leaves the queue once nobody follows it";
    EXPECT_EQ(destroy(main), 0);
}

// The printer could not keep a spool file: the window beeps and shows dialog 652 when the sending
// document is the user's own; for another user's document the default pop-up words keep it quiet.
TEST_F(Reprint, AFailedSpoolSaveShowsTheErrorDialogForTheUsersOwnDocument) {
    HKEY model = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Inkwarden\\Printers\\Quillmark 450", 0,
                              nullptr, 0, KEY_ALL_ACCESS, nullptr, &model, nullptr),
              ERROR_SUCCESS);
    const char helpFile[] = "C:\\Inkwarden\\PSW.HLP";
    RegSetValueExA(model, "PSWHLP", 0, REG_SZ, reinterpret_cast<const BYTE*>(helpFile), sizeof helpFile);
    RegCloseKey(model);
    start();
    stathub::Delays delays;
    delays.sendMs = 600000;
    ASSERT_EQ(sim::setDelays(kPrinter, delays), 0);
    struct Case {
        const char* owner;
        bool shown;
    };
    for (Case c : {Case{"hanako", false}, Case{kOwner, true}}) {
        SCOPED_TRACE(c.owner);
        DWORD job = 0;
        ASSERT_EQ(sim::printDocument(kPrinter, "doc", c.owner, 1, &job), 0);
        settle();
        inkw::effects::clear();
        std::string title, message;
        bool helpCalled = false;
        DialogScript script({[&](HWND d) {
            title = inkw_test::u8(automation::windowText(d));
            automation::Query label;
            label.id = 0xFFFF;
            label.cls = "Static";
            message = inkw_test::u8(automation::windowText(automation::findDescendant(d, label)));
            snapshot(d, "reprint_error");
            // Its help button opens the help of the failure in the help file's ">sub1" window.
            SendMessageA(d, WM_COMMAND, MAKEWPARAM(653, BN_CLICKED), 0);
            auto calls = inkw::effects::read("WinHelpA");
            helpCalled = !calls.empty() && calls.back().target == "C:\\Inkwarden\\PSW.HLP>sub1" &&
                         calls.back().data == 25434 && calls.back().flags == HELP_CONTEXT;
            press(d, IDOK);
        }});
        ASSERT_EQ(sim::setCondition(kPrinter, "spool-save-failed"), 0);
        settle();
        EXPECT_EQ(script.stepsDone(), c.shown ? 1u : 0u);
        EXPECT_EQ(inkw::effects::read("MessageBeep").size(), c.shown ? 1u : 0u);
        if (c.shown) {
            EXPECT_EQ(title, "Office 450 2F");
            EXPECT_EQ(message, "ﾘﾌﾟﾘﾝﾄ／丁合用ｽﾌﾟｰﾙﾌｧｲﾙの保存に失敗しました。\n詳しくはﾍﾙﾌﾟをご覧ください。");
            EXPECT_TRUE(helpCalled);
        }
        ASSERT_EQ(sim::clearCondition(kPrinter, "spool-save-failed"), 0);
        ASSERT_EQ(sim::deleteDocument(kPrinter, job), 0);
        run(1000);
    }
    EXPECT_EQ(destroy(main), 0);
}

}  // namespace
}  // namespace lampwin_test
