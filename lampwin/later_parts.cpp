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

// Document lists and job control.
void pauseSendingDocument(PSWData&) {
    // Not built yet: "SetJob" with 1 pauses the document being sent.
}
void resumeSendingDocument(PSWData&) {
    // Not built yet: "SetJob" with 2 resumes it.
}
void cancelSendingDocument(PSWData&) {
    // Not built yet: "DeleteJobId" with the sending document's job cancels it.
}
void openPrintingList(PSWData&) {
    // Not built yet: the printing list (dialog 701) shows the printer queue.
}
void openSendingList(PSWData&) {
    // Not built yet: the sending list (dialog 711) shows the spooler queue.
}
void onQueueChanged(PSWData&, hub::Item) {
    // Not built yet: the queue counts, the pop-up rule and the open lists follow the queue.
}
void onJobItemChanged(PSWData&, hub::Item) {
    // Not built yet: the job area's fields, the open lists and the job command states follow
    // the documents being sent and printed.
}
void showJobFields(PSWData&) {
    // Not built yet: the job area shows the documents being sent and printed.
}
void setJobCommandStates(PSWData&) {
    // Not built yet: pause, resume and cancel stay off until the job control decides them.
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
void refreshConfigurationCommand(PSWData&) {
    // Not built yet: the configuration command stays enabled, as the toolbar starts it.
}
void refreshConfigurationDialog(PSWData&) {
    // Not built yet: there is no configuration dialog to refresh.
}
void startWarmup(PSWData&) {
    // Not built yet: "OppPowerSaveMode" asks the printer to leave power save.
}
void setWarmupPossible(PSWData&, bool) {
    // Not built yet: the power-save flag of the warm-up is kept with the warm-up.
}
void onWarmupAnswer(PSWData&, WPARAM, LPARAM) {
    // Not built yet: the answer to the warm-up request ends or reports it.
}
void onUserAuthorityChanged(PSWData&, WPARAM) {
    // Not built yet: a lost right closes the window; a kept one sets the job command states.
}
void openVersionDialog(PSWData&) {
    // Not built yet: the version dialog (650).
}

// Notification settings.
void openNotificationDialog(PSWData&) {
    // Not built yet: the notification settings dialog (500).
}
void onPrinterRenamed(PSWData&) {
    // Not built yet: a renamed printer retitles the window and moves its settings.
}

// Pictures.
void recomputePictureSelection(PSWData&) {
    // Not built yet: the view, tray and duplex flags come from the configuration items.
}
void stopPaperAnimation(PSWData&) {
    // Not built yet: no paper animation runs before the pictures exist.
}
void redrawDuplexPicture(PSWData&) {
    // Not built yet: the duplex unit's picture follows "PrintingStatus".
}
void updateCablePicture(PSWData&) {
    // Not built yet: the cable animation follows the sending document and the network flag.
}

}  // namespace lampwin
