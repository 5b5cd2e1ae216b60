// The steps other parts of the window carry out. Until their windows and settings exist, each says
// what it will do and leaves the window as it is; the main window's size already follows the
// layout rule for the panes the settings show.
#include "later_parts.h"

namespace lampwin {

// Notification settings.
void readSoundAndHelpPaths(PSWData&) {
    // Not built yet: the model's sound folder and help file are read with the notification
    // settings; until then both stay empty, so sounds stay off and help says it is not installed.
}
void readWindowSettings(PSWData&) {
    // Not built yet: the window's settings keep their defaults (no panes besides the
    // information pane, no pop-up minimized, not always on top).
}
void savePosition(PSWData&) {
    // Not built yet: the position is saved with the window's settings.
}
void saveSettings(PSWData&) {
    // Not built yet: saved with the window's settings.
}
void applyPopUpRule(PSWData&) {
    // Not built yet: the pop-up conditions decide whether a status shows the window.
}
void applyClosedByUserRule(PSWData&) {
    // Not built yet: the closed-by-user mark is cleared by the pop-up conditions.
}
void playChangeSound(PSWData&, ChangeSound) {
    // Not built yet: the sound conditions decide whether the sound asked for plays.
}

// Main window and panes.
RECT mainWindowPlacement(PSWData& data) {
    // The frame holds 454 pixels of client width; the information pane is always there.
    int height = (data.displayBits & 1) ? 26 : 0;
    height += 44;
    if (data.displayBits & 2) height += 152;
    if (data.displayBits & 4) height += 118;
    if (data.displayBits & 8) height += 20;
    bool newer = newerLook(data);
    int borderX = GetSystemMetrics(newer ? SM_CXEDGE : SM_CXBORDER);
    int borderY = GetSystemMetrics(newer ? SM_CYEDGE : SM_CYBORDER);
    int width = 454 + 2 * borderX;
    height += GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU) + 2 * borderY;
    // No position is saved yet: centred on the screen.
    int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    data.position = {x, y};
    data.previousPosition = data.position;
    return RECT{x, y, x + width, y + height};
}
void createChildWindows(PSWData&) {
    // Not built yet: toolbar, information and visual panes, message frame, job area and status
    // bar are created with the main window's panes.
}
void layOutPanes(PSWData&) {
    // Not built yet: the panes are placed by the layout of the main window.
}
void refreshAfterStatusChange(PSWData&, bool) {
    // Not built yet: icons, animations, message frame and panes are repainted by their panes.
}
void restartAnimations(PSWData&) {
    // Not built yet: icon and picture animations start with the pictures.
}
void leaveHelpMode(PSWData&) {
    // Not built yet: the context help mode comes with the toolbar.
}
void showDisplayItems(PSWData&) {
    // Not built yet: the status bar, the job fields, the picture selection and the job command
    // states show what the display step has read.
}
LRESULT onItemMessage(PSWData&, UINT, WPARAM, LPARAM) {
    // Not built yet: the other items' reactions come with the panes, the lists and the dialogs.
    return 0;
}

// Dialogs and reprint.
void refreshCommandStates(PSWData&) {
    // Not built yet: the configuration and reprint commands live in the menu and toolbar.
}
void checkReprintFailure(PSWData&, const hub::CurrentStatusRecord&) {
    // Not built yet: a failed save of the reprint spool file is told by the reprint dialogs.
}
void showAuthorityDialog(PSWData&, WPARAM) {
    // Not built yet: the authority dialog tells the user the window may not be used.
}

}  // namespace lampwin
