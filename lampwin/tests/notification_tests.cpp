// The window on its own among the documents of a simulated printer, on the manual clock: it pops
// up, minimizes, closes itself and stays closed by the user's pop-up words, plays the sounds its
// setting allows, and keeps its settings through a rename.
#include "plugin_fixture.h"

#include <commctrl.h>
#include <inkw/automation.h>
#include <inkw/clock.h>
#include <inkw/display.h>
#include <inkw/effects.h>

#include <cstring>
#include <optional>
#include <vector>

namespace lampwin_test {
namespace {

namespace sim = stathub::sim;

constexpr const char* kPopUpKey = "Software\\ZOK\\Inkwarden\\PSW";
constexpr const char* kSettingsKey = "Software\\ZOK\\Inkwarden\\Office 450 2F\\PSW";
constexpr const char* kSoundFolder = "C:\\Inkwarden\\Sounds";
// The machine's user; the simulator's documents name their owners.
constexpr const char* kUser = "user";
constexpr const char* kOtherUser = "hanako";

void writeDword(const char* keyName, const char* value, DWORD data) {
    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyExA(HKEY_CURRENT_USER, keyName, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    RegSetValueExA(key, value, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
    RegCloseKey(key);
}

bool keyExists(const char* keyName) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, keyName, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

std::optional<DWORD> readDword(const char* keyName, const char* value) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, keyName, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
    DWORD data = 0, size = sizeof data, type = 0;
    LONG rc = RegQueryValueExA(key, value, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS || type != REG_DWORD) return std::nullopt;
    return data;
}

class Notifications : public Plugin {
protected:
    void SetUp() override {
        Plugin::SetUp();
        inkw::automation::useManualClock();
    }
    // The hub, the printer and the model's sound folder; the window is not made yet.
    void start() {
        load(STATHUB_LIBRARY);
        addPrinter();
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Inkwarden\\Printers\\Quillmark 450", 0,
                                  nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(key, "WAV", 0, REG_SZ, reinterpret_cast<const BYTE*>(kSoundFolder),
                       DWORD(std::strlen(kSoundFolder) + 1));
        RegCloseKey(key);
    }
    // The window made hidden, as the host makes it, and left to follow the printer.
    void open() {
        ASSERT_EQ(init(kPrinter, parent), 0);
        settle();
        inkw::effects::clear();
    }
    // The simulated printer runs ms on the manual clock; the window takes what it was told.
    void run(uint64_t ms) {
        inkw::automation::advance(ms);
        sim::tick();
        settle();
    }
    // What is on its way to the window arrives (the hub answers from its own thread too).
    static void settle() { pumpAwhile(40); }
    DWORD print(const char* owner, DWORD pages = 1) {
        DWORD job = 0;
        EXPECT_EQ(sim::printDocument(kPrinter, "doc", owner, pages, &job), 0);
        settle();
        return job;
    }
    void set(const char* condition) {
        ASSERT_EQ(sim::setCondition(kPrinter, condition), 0);
        settle();
    }
    void clear(const char* condition) {
        ASSERT_EQ(sim::clearCondition(kPrinter, condition), 0);
        settle();
    }
    bool shown() const { return IsWindowVisible(main) != FALSE; }
    bool shownRestored() const { return shown() && !IsIconic(main); }
    // The sound files asked for since the window was opened, by name.
    static std::vector<std::string> sounds() {
        std::vector<std::string> names;
        for (const inkw::effects::Effect& e : inkw::effects::read("sndPlaySoundA")) {
            std::string prefix = std::string(kSoundFolder) + "\\";
            names.push_back(e.target.rfind(prefix, 0) == 0 ? e.target.substr(prefix.size())
                                                           : "(elsewhere) " + e.target);
        }
        return names;
    }
};

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& x : v) s += x + " ";
    return s;
}

// Without any "PopUpCondition" key the user's own printing shows the window, another user's does
// not, nor does an error on another user's document.
TEST_F(Notifications, WithoutPopUpWordsTheUsersPrintingPopsUpRestoredAndOthersDoNot) {
    start();
    open();
    ASSERT_FALSE(keyExists(kPopUpKey));

    print(kOtherUser, 2);
    run(1000);
    EXPECT_FALSE(shown()) << "another user's printing";
    set("paper-jam");
    EXPECT_FALSE(shown()) << "an error on another user's document";
    clear("paper-jam");
    run(4000);
    ASSERT_FALSE(shown());

    // The owner differs from the user name only in letter case: still the user's own.
    print("User");
    EXPECT_FALSE(shown()) << "sending alone does not show it";
    run(1000);
    EXPECT_TRUE(pumpUntil([&] { return shownRestored(); })) << "the user's document prints";
    EXPECT_FALSE(keyExists(kPopUpKey)) << "the words are only read";
    EXPECT_EQ(destroy(main), 0);
}

// A paper jam while the user's document prints pops the window up; once the user has closed it,
// it stays hidden for the rest of the jam unless bit 2, or bits 1 and 16, ask for it again.
struct JamCase {
    const char* name;
    DWORD popUp;
    bool backAfterClose;
};
class NotificationsJam : public Notifications, public ::testing::WithParamInterface<JamCase> {};

TEST_P(NotificationsJam, ClosedDuringAJamItStaysClosedUnlessTheWordsBringItBack) {
    start();
    writeDword(kPopUpKey, "PopUpCondition", GetParam().popUp);
    open();
    print(kUser, 5);
    run(1000);
    ASSERT_TRUE(pumpUntil([] { return sim::readItem(kPrinter, "PrinterQueue")->size() > 4; }));
    if (GetParam().popUp == 0x10002)
        EXPECT_TRUE(pumpUntil([&] { return shown() && IsIconic(main); })) << "printing shows it minimized";
    else
        EXPECT_FALSE(shown()) << "printing alone does not call for it";

    set("paper-jam");
    EXPECT_TRUE(pumpUntil([&] { return shownRestored(); })) << "the jam brings it up, not minimized";
    SendMessageA(main, WM_CLOSE, 0, 0);
    ASSERT_FALSE(shown());

    // The jam goes on while another document of the user arrives.
    print(kUser);
    run(500);
    if (GetParam().backAfterClose)
        EXPECT_TRUE(pumpUntil([&] { return shownRestored(); }));
    else
        EXPECT_FALSE(shown());
    EXPECT_EQ(destroy(main), 0);
}
INSTANTIATE_TEST_SUITE_P(Words, NotificationsJam,
                         ::testing::Values(JamCase{"NoPrintingBits", 0, false},
                                           JamCase{"BackOnErrors", 4, true},
                                           JamCase{"MinimizedWithErrorsToTheFront", 0x10002, true}),
                         [](const ::testing::TestParamInfo<JamCase>& info) {
                             return std::string(info.param.name);
                         });

// Errors of any documents pop the window up when "PopUpConditionEx" does not keep them out; it
// closes itself when the error is over, and the next error shows it again.
TEST_F(Notifications, TheWindowClosesItselfWhenTheErrorIsOver) {
    start();
    writeDword(kPopUpKey, "PopUpConditionEx", 0);
    open();
    ASSERT_FALSE(shown());
    set("paper-jam");
    EXPECT_TRUE(pumpUntil([&] { return shownRestored(); }));
    clear("paper-jam");
    EXPECT_TRUE(pumpUntil([&] { return !shown(); })) << "closed by itself";
    set("offline");
    EXPECT_TRUE(pumpUntil([&] { return shownRestored(); }))
        << "an automatic close leaves no closed-by-user mark";
    EXPECT_EQ(destroy(main), 0);
}

// An error that pops the window up also goes to the desktop's notifications (recorded; this test
// has no desktop): the window's title over the status text its information pane draws.
TEST_F(Notifications, AnErrorPopUpAlsoNotifiesWithTheTitleAndTheStatusText) {
    start();
    writeDword(kPopUpKey, "PopUpConditionEx", 0);
    open();
    set("paper-jam");
    ASSERT_TRUE(pumpUntil([&] { return shownRestored(); }));
    auto notes = inkw::effects::read("Shell_NotifyIconA");
    ASSERT_EQ(notes.size(), 1u);
    char title[256] = {};
    GetWindowTextA(main, title, sizeof title);
    EXPECT_EQ(notes[0].field("title"), title);
    EXPECT_EQ(notes[0].outcome, "no desktop");
    bool drawn = false;
    std::vector<HWND> windows{main};
    for (size_t i = 0; i < windows.size(); ++i) {
        for (const auto& op : inkw::display::displayList(windows[i]))
            if (op.kind == inkw::display::OpKind::Text && op.text == notes[0].target) drawn = true;
        for (HWND c : inkw::automation::children(windows[i])) windows.push_back(c);
    }
    EXPECT_TRUE(drawn) << "the notified text is not what the window shows: " << notes[0].target;
    // The end of the error closes the window without a notification; printing alone sends none.
    clear("paper-jam");
    EXPECT_TRUE(pumpUntil([&] { return !shown(); }));
    EXPECT_EQ(inkw::effects::read("Shell_NotifyIconA").size(), 1u);
    EXPECT_EQ(destroy(main), 0);
}

// The user's document prints, jams, goes on and ends; which sounds are asked for depends on
// "SoundCondition".
struct SoundCase {
    const char* name;
    DWORD soundCondition;
    std::vector<std::string> heard;
};
class NotificationsSound : public Notifications, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(NotificationsSound, APrintingWithAJamSoundsAsTheSettingAllows) {
    start();
    writeDword(kSettingsKey, "SoundCondition", GetParam().soundCondition);
    open();
    print(kUser, 1);
    run(1000);
    set("paper-jam");
    clear("paper-jam");
    run(2000);
    ASSERT_TRUE(pumpUntil([] { return sim::readItem(kPrinter, "PrinterQueue")->size() == 4; })) << "printed";
    EXPECT_EQ(joined(sounds()), joined(GetParam().heard));
    EXPECT_EQ(destroy(main), 0);
}
INSTANTIATE_TEST_SUITE_P(
    Settings, NotificationsSound,
    ::testing::Values(SoundCase{"AllEvents", 1, {"nstart.wav", "npapjam.wav", "nresume.wav", "ndone.wav"}},
                      SoundCase{"ErrorsOnly", 2, {"npapjam.wav"}}, SoundCase{"None", 4, {}}),
    [](const ::testing::TestParamInfo<SoundCase>& info) { return std::string(info.param.name); });

// Emptying the printer queue by deleting its document plays the stop sound once; the next
// emptying, by printing, the done sound.
TEST_F(Notifications, EmptiedByDeletionStopsOnceThenDoneByPrinting) {
    start();
    open();
    DWORD job = print(kUser, 3);
    run(1000);
    ASSERT_EQ(sim::deleteDocument(kPrinter, job), 0);
    settle();
    run(500);
    ASSERT_TRUE(pumpUntil([] { return sim::readItem(kPrinter, "PrinterQueue")->size() == 4; })) << "deleted";
    EXPECT_EQ(joined(sounds()), "nstart.wav nstop.wav ");

    print(kUser, 1);
    run(1000);
    run(2000);
    ASSERT_TRUE(pumpUntil([] { return sim::readItem(kPrinter, "PrinterQueue")->size() == 4; })) << "printed";
    EXPECT_EQ(joined(sounds()), "nstart.wav nstop.wav nstart.wav ndone.wav ");
    EXPECT_EQ(destroy(main), 0);
}

// A new name for the printer: the title follows and the six settings move to the new name's key;
// nothing stays under the old one. An empty name moves nothing.
TEST_F(Notifications, ARenameMovesTheSettingsAndAnEmptyNameMovesNothing) {
    start();
    writeDword(kPopUpKey, "PopUpCondition", 1);
    open();
    ASSERT_EQ(display(main, 1), 0);
    settle();
    const char* renamedKey = "Software\\ZOK\\Inkwarden\\Office 450 3F\\PSW";
    ASSERT_TRUE(keyExists(kSettingsKey));

    ASSERT_EQ(sim::renamePrinter(kPrinter, "Office 450 3F"), 0);
    EXPECT_TRUE(pumpUntil([&] { return title(main) == "Inkwarden PSW - Office 450 3F"; })) << title(main);
    EXPECT_FALSE(keyExists("Software\\ZOK\\Inkwarden\\Office 450 2F")) << "nothing left under the old name";
    for (const char* value :
         {"DisplayWindowArea", "SoundCondition", "AlwaysOnTop", "Animation", "WindowPosX", "WindowPosY"})
        EXPECT_TRUE(readDword(renamedKey, value).has_value()) << value;
    EXPECT_EQ(readDword(renamedKey, "DisplayWindowArea"), 15u);

    // Told again of the name it already has, the window moves nothing: the key keeps a value
    // that no move would bring along.
    writeDword(renamedKey, "Kept", 7);
    PostMessageA(main, WM_USER + 23, 0, 0);
    settle();
    EXPECT_EQ(readDword(renamedKey, "Kept"), 7u);

    ASSERT_EQ(sim::renamePrinter(kPrinter, ""), 0);
    settle();
    EXPECT_EQ(title(main), "Inkwarden PSW - Office 450 3F");
    EXPECT_EQ(readDword(renamedKey, "Kept"), 7u);
    EXPECT_EQ(readDword(kPopUpKey, "PopUpCondition"), 1u) << "the shared pop-up key stays";
    EXPECT_EQ(destroy(main), 0);
}

// The notification settings dialog shows the settings, takes the changed ones on OK (panes laid
// out again, the window on top at once, all four saved) and offers its command again when closed.
TEST_F(Notifications, TheSettingsDialogTakesItsChangesOnOkAndNothingOnCancel) {
    start();
    open();
    ASSERT_EQ(display(main, 1), 0);
    settle();
    HWND toolbar = GetDlgItem(main, 502);
    std::string caption;
    bool pressedWhileOpen = false, radiosEnabled = false;
    DWORD checksShown = 0;
    int handler = inkw::automation::onModal([&](inkw::automation::ModalKind, HWND dialog) {
        caption = inkw_test::u8(inkw::automation::windowText(dialog));
        LRESULT button = SendMessageA(toolbar, TB_GETSTATE, 116, 0);
        pressedWhileOpen =
            (button & TBSTATE_CHECKED) && (GetMenuState(GetMenu(main), 116, MF_BYCOMMAND) & MF_GRAYED);
        for (int id = 502; id <= 511; ++id)
            if (IsDlgButtonChecked(dialog, id) == BST_CHECKED) checksShown |= 1u << (id - 502);
        radiosEnabled = IsWindowEnabled(GetDlgItem(dialog, 507)) != FALSE;
        CheckDlgButton(dialog, 503, BST_UNCHECKED);  // no visual pane
        CheckRadioButton(dialog, 507, 509, 509);     // no sounds
        CheckDlgButton(dialog, 510, BST_UNCHECKED);  // no animations
        CheckDlgButton(dialog, 511, BST_CHECKED);    // on top
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
        return true;
    });
    ASSERT_TRUE(inkw::automation::chooseMenuCommand(main, 116));
    inkw::automation::removeModalHandler(handler);
    EXPECT_EQ(caption, "通知形式のﾌﾟﾛﾊﾟﾃｨ");
    EXPECT_TRUE(pressedWhileOpen);
    // Toolbar, visual pane, job area, status bar, all events (507), animation (510).
    EXPECT_EQ(checksShown, 0xFu | 1u << 5 | 1u << 8);
    EXPECT_TRUE(radiosEnabled) << "the sound folder is known";
    EXPECT_EQ(readDword(kSettingsKey, "DisplayWindowArea"), 13u);
    EXPECT_EQ(readDword(kSettingsKey, "SoundCondition"), 4u);
    EXPECT_EQ(readDword(kSettingsKey, "Animation"), 0u);
    EXPECT_EQ(readDword(kSettingsKey, "AlwaysOnTop"), 1u);
    inkw::automation::Query visual;
    visual.cls = std::string("BMPClass ") + kPrinter;
    EXPECT_FALSE(IsWindowVisible(inkw::automation::findDescendant(main, visual))) << "laid out again";
    EXPECT_TRUE(GetWindowLongA(main, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(SendMessageA(toolbar, TB_GETSTATE, 116, 0) & (TBSTATE_ENABLED | TBSTATE_CHECKED),
              TBSTATE_ENABLED);
    EXPECT_FALSE(GetMenuState(GetMenu(main), 116, MF_BYCOMMAND) & MF_GRAYED);

    // Cancel keeps everything as it was.
    handler = inkw::automation::onModal([&](inkw::automation::ModalKind, HWND dialog) {
        CheckDlgButton(dialog, 502, BST_UNCHECKED);
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        return true;
    });
    ASSERT_TRUE(inkw::automation::chooseMenuCommand(main, 116));
    inkw::automation::removeModalHandler(handler);
    EXPECT_EQ(readDword(kSettingsKey, "DisplayWindowArea"), 13u);
    EXPECT_EQ(destroy(main), 0);
}

// The host may end the window while the settings dialog is open: the dialog goes with it, and
// nothing is done afterwards on the record the window took with it (the sanitizer build sees any
// touch).
TEST_F(Notifications, TheWindowEndedUnderTheSettingsDialogIsLeftAlone) {
    start();
    open();
    ASSERT_EQ(display(main, 1), 0);
    settle();
    bool shown = false;
    int handler = inkw::automation::onModal([&](inkw::automation::ModalKind, HWND dialog) {
        shown = IsWindow(dialog) != FALSE;
        EXPECT_EQ(destroy(main), 0);
        EXPECT_FALSE(IsWindow(dialog));
        return true;
    });
    SendMessageA(main, WM_COMMAND, MAKEWPARAM(116, 0), 0);
    inkw::automation::removeModalHandler(handler);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(IsWindow(main));
}

// Without the model's sound folder there are no sounds to choose.
TEST_F(Notifications, WithoutASoundFolderTheSoundChoicesAreOff) {
    load(STATHUB_LIBRARY);
    addPrinter();
    open();
    ASSERT_EQ(display(main, 1), 0);
    settle();
    int enabled = -1;
    int handler = inkw::automation::onModal([&](inkw::automation::ModalKind, HWND dialog) {
        enabled = 0;
        for (int id : {507, 508, 509}) enabled += IsWindowEnabled(GetDlgItem(dialog, id)) ? 1 : 0;
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
        return true;
    });
    ASSERT_TRUE(inkw::automation::chooseMenuCommand(main, 116));
    inkw::automation::removeModalHandler(handler);
    EXPECT_EQ(enabled, 0);
    EXPECT_EQ(readDword(kSettingsKey, "SoundCondition"), 1u) << "the setting stays as it was";
    EXPECT_EQ(destroy(main), 0);
}

// Sounds for all events chosen while the user's document already prints: the printing under way
// does not sound as a new start when it goes on after a test print.
TEST_F(Notifications, ChoosingAllSoundsDuringAPrintingDoesNotAnnounceItAsANewStart) {
    start();
    writeDword(kSettingsKey, "SoundCondition", 2);
    open();
    ASSERT_EQ(display(main, 1), 0);
    settle();
    print(kUser, 5);
    run(1000);
    int handler = inkw::automation::onModal([&](inkw::automation::ModalKind, HWND dialog) {
        CheckRadioButton(dialog, 507, 509, 507);
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
        return true;
    });
    ASSERT_TRUE(inkw::automation::chooseMenuCommand(main, 116));
    inkw::automation::removeModalHandler(handler);
    ASSERT_EQ(readDword(kSettingsKey, "SoundCondition"), 1u);
    set("test-print");
    clear("test-print");
    EXPECT_EQ(joined(sounds()), "") << "printing goes on; nothing new starts";
    EXPECT_EQ(destroy(main), 0);
}

}  // namespace
}  // namespace lampwin_test
