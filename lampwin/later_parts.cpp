// The steps of the window that the reprint and the dialogs carry out. Until those exist, each
// says what it will do and leaves the window as it is.
#include "later_parts.h"

namespace lampwin {

// Dialogs and reprint.
void checkReprintFailure(PSWData&, const hub::CurrentStatusRecord&, const hub::CurrentStatusRecord&) {
    // Not built yet: a failed save of the reprint spool file is told by the reprint dialogs.
}
void showAuthorityDialog(PSWData&, WPARAM) {
    // Not built yet: the authority dialog tells the user the window may not be used.
}

// Reprint.
void openReprintDialog(PSWData&) {
    // Not built yet: the reprint dialog (520) lists the documents the printer keeps.
}
void refreshReprintCommand(PSWData&) {
    // Not built yet: the reprint command stays as the menu starts it, off.
}

// Configuration, authority, warm-up and version.
void openConfigurationDialog(PSWData&) {
    // Not built yet: the configuration dialog (560) shows paper sources, options and memory.
}
void refreshConfigurationDialog(PSWData&) {
    // Not built yet: there is no configuration dialog to refresh.
}
void startWarmup(PSWData&) {
    // Not built yet: "OppPowerSaveMode" asks the printer to leave power save.
}
void onWarmupAnswer(PSWData&, WPARAM, LPARAM) {
    // Not built yet: the answer to the warm-up request ends or reports it.
}
void onUserAuthorityChanged(PSWData&, WPARAM) {
    // Not built yet: a lost right to use the window closes it and tells the user (the job
    // commands of a kept right are set by the item message itself).
}
void openVersionDialog(PSWData&) {
    // Not built yet: the version dialog (650).
}

}  // namespace lampwin
