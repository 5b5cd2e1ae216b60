// The steps of the window's life that the panes, the dialogs, the reprint and the pictures carry
// out. Each is called where the lifecycle needs it; the ones whose windows are not built yet say
// so where they stand and change nothing.
#pragma once
#include <windows.h>

#include "psw_data.h"

namespace lampwin {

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
// A change of "CurrentStatus", with the record before it: the reprint failure bit's edge.
void checkReprintFailure(PSWData& data, const hub::CurrentStatusRecord& before,
                         const hub::CurrentStatusRecord& now);
void showAuthorityDialog(PSWData& data, WPARAM wParam);

// What the commands and the item messages hand on: the reprint, the configuration, warm-up and
// version dialogs and the pictures. Each is called where the command or the message needs it.
// Reprint.
void openReprintDialog(PSWData& data);
void refreshReprintCommand(PSWData& data);
// Configuration, authority, warm-up and version.
void openConfigurationDialog(PSWData& data);
// A configuration item changed: the open configuration dialog shows it.
void refreshConfigurationDialog(PSWData& data);
void startWarmup(PSWData& data);
// Whether the printer sleeps and may be woken, as "PowerSaveEnd" told (picture_animations.cpp).
void setWarmupPossible(PSWData& data, bool possible);
void onWarmupAnswer(PSWData& data, WPARAM wParam, LPARAM lParam);
void onUserAuthorityChanged(PSWData& data, WPARAM wParam);
void openVersionDialog(PSWData& data);
// Pictures (picture_animations.cpp): the selection from the configuration items, the paper,
// duplex and cable pictures.
void recomputePictureSelection(PSWData& data);
void stopPaperAnimation(PSWData& data);
void redrawDuplexPicture(PSWData& data);
void updateCablePicture(PSWData& data);
void updatePaperPicture(PSWData& data);

}  // namespace lampwin
