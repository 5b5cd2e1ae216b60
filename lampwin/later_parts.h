// The steps of the window's life that the panes, the notification settings, the dialogs, the
// reprint and the pictures carry out. Each is called where the lifecycle needs it; the ones whose
// windows and settings are not built yet say so where they stand and change nothing.
#pragma once
#include <windows.h>

#include "psw_data.h"

namespace lampwin {

// Notification settings: the sound folder and help path of the model, the window's settings,
// the saved position, the pop-up rules and the sounds.
void readSoundAndHelpPaths(PSWData& data);
void readWindowSettings(PSWData& data);
void savePosition(PSWData& data);
void saveSettings(PSWData& data);
void applyPopUpRule(PSWData& data);
void applyClosedByUserRule(PSWData& data);
void playChangeSound(PSWData& data, ChangeSound sound);

// Main window and panes.
// The main window's outer rectangle before it exists, from the shown panes and the saved or
// centred position.
RECT mainWindowPlacement(PSWData& data);
void createChildWindows(PSWData& data);
void layOutPanes(PSWData& data);
// Icons, animations and the message frame after a status change or when shown; repaintPanes
// when the status or its detail changed.
void refreshAfterStatusChange(PSWData& data, bool repaintPanes);
void restartAnimations(PSWData& data);
void leaveHelpMode(PSWData& data);
// What the display step does with the items it has read: status bar, job fields, pictures,
// job command states.
void showDisplayItems(PSWData& data);
// Item messages other than "CurrentStatus".
LRESULT onItemMessage(PSWData& data, UINT number, WPARAM wParam, LPARAM lParam);

// Dialogs and reprint.
void refreshCommandStates(PSWData& data);
void checkReprintFailure(PSWData& data, const hub::CurrentStatusRecord& record);
void showAuthorityDialog(PSWData& data, WPARAM wParam);

// What the commands and the item messages hand on: the document lists and job commands, the
// reprint, the configuration, warm-up and version dialogs, the notification settings and the
// pictures. Each is called where the command or the message needs it.
// Document lists and job control.
void pauseSendingDocument(PSWData& data);
void resumeSendingDocument(PSWData& data);
void cancelSendingDocument(PSWData& data);
void openPrintingList(PSWData& data);
void openSendingList(PSWData& data);
// "SpoolerQueue" or "PrinterQueue" changed: counts, flags, pop-ups and the open lists.
void onQueueChanged(PSWData& data, hub::Item queue);
// "JobStatus", "SendingJobInfo" or "PrintingJobInfo" changed (never while the printer is
// unsupported): the job fields, the lists and the job command states.
void onJobItemChanged(PSWData& data, hub::Item item);
// The display step's job fields from the records it has read.
void showJobFields(PSWData& data);
// Pause, resume and cancel from the sending document, its state and the user's rights.
void setJobCommandStates(PSWData& data);
// Reprint.
void openReprintDialog(PSWData& data);
void refreshReprintCommand(PSWData& data);
// Configuration, authority, warm-up and version.
void openConfigurationDialog(PSWData& data);
void refreshConfigurationCommand(PSWData& data);
// A configuration item changed: the open configuration dialog shows it.
void refreshConfigurationDialog(PSWData& data);
void startWarmup(PSWData& data);
// Whether the printer sleeps and may be woken, as "PowerSaveEnd" told.
void setWarmupPossible(PSWData& data, bool possible);
void onWarmupAnswer(PSWData& data, WPARAM wParam, LPARAM lParam);
void onUserAuthorityChanged(PSWData& data, WPARAM wParam);
void openVersionDialog(PSWData& data);
// Notification settings.
void openNotificationDialog(PSWData& data);
void onPrinterRenamed(PSWData& data);
// Pictures: the selection from the configuration items, the paper, duplex and cable pictures.
void recomputePictureSelection(PSWData& data);
void stopPaperAnimation(PSWData& data);
void redrawDuplexPicture(PSWData& data);
void updateCablePicture(PSWData& data);

}  // namespace lampwin
