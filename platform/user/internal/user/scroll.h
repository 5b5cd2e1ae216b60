// The scroll bars of a window's frame, for drawing and for the person's clicks on them.
#pragma once
#include <windows.h>

namespace inkw::user {

// Where one of a window's scroll bars lies and where its thumb is.
struct ScrollGeometry {
    bool vertical = true;
    RECT bar{};          // in window coordinates
    int length = 0;      // along the bar
    int arrow = 0;       // each arrow's length along the bar
    int thumbStart = 0;  // from the bar's start; thumbEnd == thumbStart when there is no thumb
    int thumbEnd = 0;
    bool canScroll = false;  // the range holds more than a page
    UINT disabled = 0;       // ESB_DISABLE_* arrows (both when it cannot scroll)
    int pressed = 0;         // the part the person holds down (ScrollPart), 0 for none
};
enum ScrollPart { kPartNone = 0, kPartLineUp, kPartPageUp, kPartThumb, kPartPageDown, kPartLineDown };

// False when the window does not show that bar (SB_HORZ or SB_VERT).
bool scrollGeometry(HWND hwnd, int bar, ScrollGeometry* out);
// The part of a bar at a distance along it.
int scrollPartAt(const ScrollGeometry& g, int along);
// The person pressed the bar at a point of the screen: follows the pointer until the button is
// let go, sending WM_VSCROLL or WM_HSCROLL as the system does.
void trackScrollBar(HWND hwnd, int bar, POINT screen);

}  // namespace inkw::user
