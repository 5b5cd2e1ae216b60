// The track bar ("msctls_trackbar32"): a thumb that slides along a channel over a range, with tick
// marks, moved by the mouse and the keyboard.
#pragma once
#include "comctl.h"

namespace inkw::comctl {

class TrackBar {
public:
    struct State;
    static LRESULT onCreate(HWND hwnd);
    static LRESULT onSetRange(HWND hwnd, int low, int high, bool redraw);
    static LRESULT onSetPos(HWND hwnd, int pos, bool redraw);
    static LRESULT onSetTicFreq(HWND hwnd, int freq);
    static LRESULT onSetTic(HWND hwnd, int pos);
    static LRESULT onGetNumTics(HWND hwnd);
    static LRESULT onGetTic(HWND hwnd, int index);
    static LRESULT onButtonDown(HWND hwnd, POINT pt);
    static LRESULT onMouseMove(HWND hwnd, POINT pt);
    static LRESULT onButtonUp(HWND hwnd, POINT pt);
    static LRESULT onKeyDown(HWND hwnd, UINT vk);
    static RECT channel(HWND hwnd);
    static RECT thumb(HWND hwnd);
    static void paint(HWND hwnd, HDC dc);
};

}  // namespace inkw::comctl
