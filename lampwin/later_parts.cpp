// The steps of the window that the pop-up rules, the sounds, the document lists, the reprint, the
// dialogs and the pictures carry out. Until those exist, each says what it will do and leaves the
// window as it is.
#include "later_parts.h"

namespace lampwin {

// Notification settings.
void applyPopUpRule(PSWData&) {
    // Not built yet: the pop-up conditions decide whether a status shows the window.
}
void applyClosedByUserRule(PSWData&) {
    // Not built yet: the closed-by-user mark is cleared by the pop-up conditions.
}
void playChangeSound(PSWData&, ChangeSound) {
    // Not built yet: the sound conditions decide whether the sound asked for plays.
}

// Dialogs and reprint.
void checkReprintFailure(PSWData&, const hub::CurrentStatusRecord&) {
    // Not built yet: a failed save of the reprint spool file is told by the reprint dialogs.
}
void showAuthorityDialog(PSWData&, WPARAM) {
    // Not built yet: the authority dialog tells the user the window may not be used.
}

}  // namespace lampwin
