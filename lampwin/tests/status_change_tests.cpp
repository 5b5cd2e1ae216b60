// What a status change sets off: repainting, the pop-up rule, the sound asked for.
#include <gtest/gtest.h>

#include <vector>

#include "fake_items.h"
#include "status_change.h"

using lampwin::ChangeSound;

namespace {

struct Step {
    const char* what;
    DWORD oldStatus, newStatus;
    LONG oldDetail, newDetail;
    DWORD printerQueue, spoolerQueue;
    bool queueCountChanged;
    bool changed, popup;
    ChangeSound sound;
};

void run(const std::vector<Step>& steps) {
    lampwin::StatusChangeMemory memory;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        lampwin::StatusChangeInput in;
        in.oldStatus = s.oldStatus;
        in.newStatus = s.newStatus;
        in.oldDetail = s.oldDetail;
        in.newDetail = s.newDetail;
        in.printerQueueCount = s.printerQueue;
        in.spoolerQueueCount = s.spoolerQueue;
        in.queueCountChanged = s.queueCountChanged;
        lampwin::StatusChangeEffects e = lampwin::planStatusChange(in, memory);
        EXPECT_EQ(e.statusOrDetailChanged, s.changed);
        EXPECT_EQ(e.applyPopupRule, s.popup);
        EXPECT_EQ(e.sound, s.sound);
    }
}

TEST(StatusChange, SoundsByQueuesAndAlarmClass) {
    run({
        {"error with empty queues", 38, 19, 0, 2, 0, 0, false, true, true, ChangeSound::Status},
        {"warning with empty queues", 38, 35, 0, 0, 0, 0, false, true, true, ChangeSound::None},
        {"warning with a document", 38, 36, 0, 0, 1, 0, false, true, true, ChangeSound::Status},
        {"printing starts", 38, 32, 0, 0, 1, 0, false, true, true, ChangeSound::PrintStart},
        {"printing after an error", 15, 32, 5, 0, 2, 1, false, true, true, ChangeSound::PrintResume},
        {"printing with the document still being sent", 38, 32, 0, 0, 0, 1, false, true, true,
         ChangeSound::None},
        {"another empty source", 19, 19, 2, 4, 0, 0, false, true, false, ChangeSound::Status},
        {"same error, queue changed", 19, 19, 4, 4, 1, 0, true, false, true, ChangeSound::None},
        {"same ready, queue changed", 38, 38, 0, 0, 1, 0, true, false, false, ChangeSound::None},
    });
}

TEST(StatusChange, DeletingDocumentsDoesNotRepeatTheSoundItInterrupted) {
    run({
        {"paused", 38, 28, 0, 0, 1, 0, false, true, true, ChangeSound::Status},
        {"deleting", 28, 10, 0, 0, 1, 0, false, true, true, ChangeSound::Status},
        {"back to paused", 10, 28, 0, 0, 1, 0, false, true, true, ChangeSound::None},
        {"deleting again", 28, 10, 0, 0, 1, 0, false, true, true, ChangeSound::Status},
        {"on to a jam", 10, 15, 0, 1, 1, 0, false, true, true, ChangeSound::Status},
    });
}

TEST(StatusChange, DeletingBitSetsTheDeletedFlag) {
    lampwin::StatusChangeMemory memory;
    lampwin::StatusChangeInput in;
    in.oldStatus = in.newStatus = 10;
    in.record = lampwin_test::statusBits({{5, 2}});
    EXPECT_TRUE(lampwin::planStatusChange(in, memory).setDeletedFlag);
    in.record = lampwin_test::statusBits({{5, 1}});
    EXPECT_FALSE(lampwin::planStatusChange(in, memory).setDeletedFlag);
}

}  // namespace
