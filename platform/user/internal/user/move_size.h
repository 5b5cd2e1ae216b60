// The person sizes a window by dragging its frame.
#pragma once
#include <windows.h>

namespace inkw::user {

// From a press at a point of the screen on an edge or corner (WMSZ_*), follows the pointer until
// the button is let go.
void trackSize(HWND hwnd, int edge, POINT start);

}  // namespace inkw::user
