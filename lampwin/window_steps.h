// The steps of the window's life that the panes, the commands and the pictures carry out, each
// called where the lifecycle needs it. The dialogs have headers of their own.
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

// The reprint and configuration commands after an evaluation or the display step.
void refreshCommandStates(PSWData& data);
// Whether the printer sleeps and may be woken, as "PowerSaveEnd" told (picture_animations.cpp).
void setWarmupPossible(PSWData& data, bool possible);
// Pictures (picture_animations.cpp): the selection from the configuration items, the paper,
// duplex and cable pictures.
void recomputePictureSelection(PSWData& data);
void stopPaperAnimation(PSWData& data);
void redrawDuplexPicture(PSWData& data);
void updateCablePicture(PSWData& data);
void updatePaperPicture(PSWData& data);

}  // namespace lampwin
