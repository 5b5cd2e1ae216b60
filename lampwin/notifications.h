// The window's notification settings: its own settings per printer and the saved position, the
// user's pop-up words, the pop-up and close rules carried out on the window, the sounds, the
// notification settings dialog and the move of the settings when the printer gets a new name.
#pragma once
#include <windows.h>

#include "notification_rules.h"
#include "psw_data.h"

namespace lampwin {

// The sound folder and help path of the model, when the driver is known; a string already known
// is kept.
void readSoundAndHelpPaths(PSWData& data);
// The window's settings of its printer, each missing one written with its default.
void readWindowSettings(PSWData& data);
void savePosition(PSWData& data);
void saveSettings(PSWData& data);
// The registry key of the window's settings under HKEY_CURRENT_USER, for a printer name.
std::string settingsKeyName(const PSWData& data, const char* printerName);

// "PopUpCondition" and "PopUpConditionEx", 1 and 8 when missing.
void readPopUpConditions(PSWData& data);
// What the rules decide by, from the window's state and the words as last read.
NotificationInput notificationInput(const PSWData& data);

// After a status or queue change: a hidden window may show itself, a visible one minimize, come
// to the front or close itself.
void applyPopUpRule(PSWData& data);
// After a status change: leaving an error clears the closed-by-user mark when the documents do
// not call for the window.
void applyClosedByUserRule(PSWData& data);
// Plays the sound asked for when the sound setting and the pop-up words let it.
void playChangeSound(PSWData& data, ChangeSound sound);

// Command 116: the notification settings dialog (500).
void openNotificationDialog(PSWData& data);
// "PrinterName" changed: the window's title and dialogs follow, and the settings move.
void onPrinterRenamed(PSWData& data);

}  // namespace lampwin
