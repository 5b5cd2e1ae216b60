// What a change of "CurrentStatus" sets off once the record has been evaluated: repainting, the
// pop-up rule, which sound the status window asks for, and the deleted flag. The window carries
// the effects out; whether a sound really plays is the notification settings' decision.
#pragma once
#include <windows.h>

#include "hub/records.h"

namespace lampwin {

enum class ChangeSound {
    None,
    Status,       // the new status's own sound
    PrintStart,   // the print-start sound (played once per printing, by the start flag)
    PrintResume,  // printing goes on after an error
    Done,         // the documents have been printed
    Stop,         // the documents were deleted before they were printed
};

// Kept by the window from one change to the next.
struct StatusChangeMemory {
    // The status before the printer began deleting documents (status 10), while it deletes.
    DWORD beforeDeleting = 0;
};

struct StatusChangeInput {
    DWORD oldStatus = 0;
    LONG oldDetail = 0;
    DWORD newStatus = 0;
    LONG newDetail = 0;
    DWORD printerQueueCount = 0;
    DWORD spoolerQueueCount = 0;
    // The last change of either queue altered its count.
    bool queueCountChanged = false;
    hub::CurrentStatusRecord record;
};

struct StatusChangeEffects {
    bool statusOrDetailChanged = false;  // repaint the information and visual panes
    bool applyPopupRule = false;         // then the rule of the closed-by-user mark
    ChangeSound sound = ChangeSound::None;
    bool setDeletedFlag = false;  // the next emptying of the printer queue is a stop
};

StatusChangeEffects planStatusChange(const StatusChangeInput& input, StatusChangeMemory& memory);

}  // namespace lampwin
