// The pop-up, close and sound rules over the pop-up words, the sound setting, the alarm class and
// the queues.
#include <gtest/gtest.h>

#include <vector>

#include "notification_rules.h"

using lampwin::NotificationInput;

namespace {

// Calls the rule functions directly with hand-built inputs, so no window, registry or printer is
// needed and each expectation depends only on its arguments. One helper packs the words, alarm
// class and queue counts into a NotificationInput, which the tests pass to the pop-up,
// visible-window, mark and sound rules in turn. Neighbouring expectations often differ in a single
// argument, which shows what turns the result.
constexpr WORD kError = 0, kNormal = 2;

// The own counts are part of the totals, so printer 2 with printerOwn 1 means one document belongs
// to someone else. The sound setting is not filled in here; the sound tests add it through
// withSound.
NotificationInput input(DWORD popUp, DWORD popUpEx, WORD alarmClass, DWORD printer, DWORD printerOwn,
                        DWORD spooler = 0, DWORD spoolerOwn = 0) {
    NotificationInput in;
    in.popUp = popUp;
    in.popUpEx = popUpEx;
    in.alarmClass = alarmClass;
    in.printerCount = printer;
    in.printerOwn = printerOwn;
    in.spoolerCount = spooler;
    in.spoolerOwn = spoolerOwn;
    return in;
}

TEST(PopUpRules, DecisionOfAHiddenWindow) {
    struct Case {
        const char* what;
        NotificationInput in;
        // Passed as the closed-by-user mark: 1 in the rows where the user has closed the window,
        // otherwise 0.
        int mark;
        bool show, minimized;
    };
    // Ownership picks the word that decides. With popUp 1 and popUpEx 8, an own printing document
    // shows the window, while counts 1 and 0 leave it hidden until popUpEx becomes 1. The value
    // 0x10002 is bits 1 and 16: bit 1 alone shows an error minimized, and adding bit 16 shows it
    // restored.
    const std::vector<Case> cases = {
        {"own document printing, default words", input(1, 8, kNormal, 1, 1), 0, true, false},
        {"own document printing, minimized", input(2, 8, kNormal, 1, 1), 0, true, true},
        {"own document only in the spooler", input(1, 8, kNormal, 0, 0, 1, 1), 0, false, false},
        {"another user's printing, default words", input(1, 8, kNormal, 1, 0), 0, false, false},
        {"another user's printing, asked for", input(1, 1, kNormal, 1, 0), 0, true, false},
        {"printing after the user closed the window", input(1, 8, kNormal, 1, 1), 1, false, false},
        {"error on an own document", input(1, 8, kError, 1, 1), 0, true, false},
        {"error on an own document, minimized", input(2, 8, kError, 1, 1), 0, true, true},
        {"error, minimized but to the front", input(0x10002, 8, kError, 1, 1), 0, true, false},
        {"error, not on errors", input(8, 8, kError, 1, 1), 0, false, false},
        {"error on another user's document", input(1, 8, kError, 1, 0), 0, false, false},
        {"error without documents, others asked for", input(1, 0, kError, 0, 0), 0, true, false},
        {"error after the user closed it", input(1, 8, kError, 1, 1), 1, false, false},
        {"error after closing, bit 2", input(4, 8, kError, 1, 1), 1, true, false},
        {"error after closing, bits 1 and 16", input(0x10002, 8, kError, 1, 1), 1, true, false},
        {"error after closing, bit 1 alone", input(2, 8, kError, 1, 1), 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lampwin::PopUpDecision d = lampwin::popUpDecision(c.in, c.mark);
        EXPECT_EQ(d.show, c.show);
        // The minimized flag is compared only for a window that is to be shown; the false in the
        // hidden rows is a filler and demands nothing of the rule.
        if (d.show) {
            EXPECT_EQ(d.minimized, c.minimized);
        }
    }
}

TEST(PopUpRules, VisibleWindowMovesAndClosesByTheWords) {
    using lampwin::VisibleAction;
    EXPECT_EQ(lampwin::visibleAction(input(0x10002, 8, kError, 1, 1)), VisibleAction::Restore);
    EXPECT_EQ(lampwin::visibleAction(input(4, 8, kError, 1, 1)), VisibleAction::Restore);
    EXPECT_EQ(lampwin::visibleAction(input(0x10002, 8, kNormal, 1, 1)), VisibleAction::Minimize);
    // Bit 1 alone leaves a visible window as it is, although it makes a hidden one appear
    // minimized; moving a visible one during printing takes bit 16 as well.
    EXPECT_EQ(lampwin::visibleAction(input(2, 8, kNormal, 1, 1)), VisibleAction::None);
    // Another user's document is judged by the other word.
    EXPECT_EQ(lampwin::visibleAction(input(0x10002, 8, kNormal, 1, 0)), VisibleAction::None);

    // An error ends: the window stays while documents call for it, else closes.
    EXPECT_FALSE(lampwin::closesItself(input(1, 8, kNormal, 1, 1)));
    // The counterpart of the error shown without documents: popUpEx 0 let that error open the
    // window, and with the error gone and the queue empty nothing keeps it open.
    EXPECT_TRUE(lampwin::closesItself(input(1, 0, kNormal, 0, 0)));
    EXPECT_TRUE(lampwin::closesItself(input(1, 0, kNormal, 1, 0)));
    EXPECT_FALSE(lampwin::closesItself(input(1, 1, kNormal, 1, 0)));
    // During an error only "not on errors" closes it.
    EXPECT_FALSE(lampwin::closesItself(input(1, 8, kError, 1, 1)));
    // The only document is another user's, so the 8 in popUpEx decides and the 1 in popUp does not
    // count.
    EXPECT_TRUE(lampwin::closesItself(input(1, 8, kError, 1, 0)));
}

TEST(PopUpRules, ClosedByUserMarkIsClearedWhenNothingCallsForTheWindow) {
    EXPECT_FALSE(lampwin::markClearedAfterError(input(1, 8, kNormal, 1, 1)));
    EXPECT_TRUE(lampwin::markClearedAfterError(input(8, 8, kNormal, 1, 1)));
    // One document in all and one own leaves none of other users, so the 1 in popUpEx has nothing
    // to apply to and the mark goes.
    EXPECT_TRUE(lampwin::markClearedAfterError(input(8, 1, kNormal, 1, 1))) << "only own documents queued";
    // Two documents with one own leave one of another user; popUpEx 1 calls for the window on its
    // account, so the mark stays.
    EXPECT_FALSE(lampwin::markClearedAfterError(input(8, 1, kNormal, 2, 1)));
    EXPECT_TRUE(lampwin::markClearedWhenEmptied(input(1, 1, kNormal, 0, 0)));
    EXPECT_FALSE(lampwin::markClearedWhenEmptied(input(1, 1, kNormal, 1, 0)));
    EXPECT_TRUE(lampwin::markClearedWhenEmptied(input(1, 8, kNormal, 1, 0)));
}

TEST(SoundRules, EachSoundBySettingWordsAndQueues) {
    // Takes the input by value, so the setting goes into a copy. The values used are 1 for all
    // events, 2 for errors only and 4 for none.
    auto withSound = [](NotificationInput in, DWORD s) {
        in.soundCondition = s;
        return in;
    };
    // Status sounds.
    EXPECT_TRUE(lampwin::statusSoundPlays(withSound(input(1, 8, kError, 1, 1), 1)));
    EXPECT_TRUE(lampwin::statusSoundPlays(withSound(input(1, 8, kError, 1, 1), 2)));
    EXPECT_FALSE(lampwin::statusSoundPlays(withSound(input(1, 8, kNormal, 1, 1), 2)));
    EXPECT_FALSE(lampwin::statusSoundPlays(withSound(input(1, 8, kError, 1, 1), 4)));
    EXPECT_FALSE(lampwin::statusSoundPlays(withSound(input(1, 8, kError, 1, 0), 1)))
        << "others not asked for";
    // For another user's document popUpEx must allow the sound too: 4 lets the error sound through
    // but not the normal status in the next check, while 1 lets a normal status sound.
    EXPECT_TRUE(lampwin::statusSoundPlays(withSound(input(1, 4, kError, 1, 0), 1)));
    EXPECT_FALSE(lampwin::statusSoundPlays(withSound(input(1, 4, kNormal, 1, 0), 1)));
    EXPECT_TRUE(lampwin::statusSoundPlays(withSound(input(1, 1, kNormal, 1, 0), 1)));
    EXPECT_TRUE(lampwin::statusSoundPlays(withSound(input(1, 2, kError, 1, 0), 2)));
    // Start once, resume, done.
    EXPECT_TRUE(lampwin::startSoundPlays(withSound(input(1, 8, kNormal, 1, 1), 1), false));
    // The last argument says that the start has already been announced, which silences a second
    // start sound for otherwise equal input.
    EXPECT_FALSE(lampwin::startSoundPlays(withSound(input(1, 8, kNormal, 1, 1), 1), true));
    EXPECT_FALSE(lampwin::startSoundPlays(withSound(input(1, 8, kNormal, 1, 1), 2), false));
    EXPECT_FALSE(lampwin::startSoundPlays(withSound(input(1, 8, kNormal, 1, 0), 1), false));
    EXPECT_TRUE(lampwin::resumeSoundPlays(withSound(input(1, 2, kNormal, 1, 0), 1)));
    EXPECT_TRUE(lampwin::doneSoundPlays(withSound(input(1, 8, kNormal, 0, 0), 1), true, true));
    EXPECT_FALSE(lampwin::doneSoundPlays(withSound(input(1, 8, kNormal, 0, 0), 2), true, true));
    // The user's part is done while others' documents still print and are announced.
    EXPECT_FALSE(lampwin::doneSoundPlays(withSound(input(1, 1, kNormal, 1, 0), 1), true, false));
    // With popUpEx 8 the other user's remaining document is not announced, so the done sound need
    // not wait for it; with popUpEx 1 above, it does.
    EXPECT_TRUE(lampwin::doneSoundPlays(withSound(input(1, 8, kNormal, 1, 0), 1), true, false));
    // Here the user had no part in the printing, so the emptied queue sounds only because popUpEx
    // 1 asks for other users' documents; 8 keeps it silent.
    EXPECT_TRUE(lampwin::doneSoundPlays(withSound(input(1, 1, kNormal, 0, 0), 1), false, true));
    EXPECT_FALSE(lampwin::doneSoundPlays(withSound(input(1, 8, kNormal, 0, 0), 1), false, true));
}

}  // namespace
