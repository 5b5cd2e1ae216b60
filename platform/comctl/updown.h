// The up-down control ("msctls_updown32"): two arrows that step a position within a range, with
// an optional buddy window that shows the position as text.
#pragma once
#include "comctl.h"

namespace inkw::comctl {

class UpDown {
public:
    struct State;
    static LRESULT onCreate(HWND hwnd);
    static LRESULT onSetRange(HWND hwnd, int lower, int upper);
    static LRESULT onSetPos(HWND hwnd, int pos);
    static LRESULT onGetPos(HWND hwnd);
    static LRESULT onSetBuddy(HWND hwnd, HWND buddy);
    static LRESULT onSetBase(HWND hwnd, int base);
    static LRESULT onButtonDown(HWND hwnd, POINT pt);
    static LRESULT onButtonUp(HWND hwnd);
    static LRESULT onKey(HWND hwnd, UINT vk);
    // One step toward the upper end (up) or the lower end; false when the parent refused it.
    static bool step(HWND hwnd, bool up);
    static void paint(HWND hwnd, HDC dc);
};

}  // namespace inkw::comctl
