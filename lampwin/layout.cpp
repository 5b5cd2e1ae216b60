// Layout of the main window's panes. Not built yet.
#include "panes.h"

#include "later_parts.h"

namespace lampwin {

PaneLayout computeLayout(DWORD, bool, int) { return PaneLayout{}; }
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

}  // namespace lampwin
