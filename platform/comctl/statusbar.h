// The status bar ("msctls_statusbar32"): parts along the bottom of a window, each with a text and
// its drawing flags, or one simple part over all of them.
#pragma once
#include "comctl.h"

namespace inkw::comctl {

class StatusBar {
public:
    struct State;
    static LRESULT onCreate(HWND hwnd, const CREATESTRUCTA* cs);
    static LRESULT onSetParts(HWND hwnd, int count, const int* edges);
    static LRESULT onGetParts(HWND hwnd, int count, int* edges);
    static LRESULT onSetText(HWND hwnd, UINT partAndFlags, LPCSTR text);
    static LRESULT onGetText(HWND hwnd, int part, LPSTR out, bool lengthOnly);
    static LRESULT onGetRect(HWND hwnd, int part, RECT* out);
    static LRESULT onSimple(HWND hwnd, bool simple);
    static LRESULT onSize(HWND hwnd);
    static void paint(HWND hwnd, HDC dc);
};

}  // namespace inkw::comctl
