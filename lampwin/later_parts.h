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

}  // namespace lampwin
