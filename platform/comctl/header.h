// The header ("SysHeader32"): a row of column titles with widths, drawn as buttons with
// HDS_BUTTONS, whose clicks the parent hears of.
#pragma once
#include "comctl.h"

namespace inkw::comctl {

class Header {
public:
    struct State;
    static LRESULT onInsertItem(HWND hwnd, int index, const HDITEMA* item);
    static LRESULT onDeleteItem(HWND hwnd, int index);
    static LRESULT onGetItem(HWND hwnd, int index, HDITEMA* item);
    static LRESULT onSetItem(HWND hwnd, int index, const HDITEMA* item);
    static LRESULT onGetItemRect(HWND hwnd, int index, RECT* out);
    static LRESULT onLayout(HWND hwnd, HDLAYOUT* layout);
    static LRESULT onHitTest(HWND hwnd, HDHITTESTINFO* info);
    static LRESULT onButtonDown(HWND hwnd, POINT pt);
    static LRESULT onMouseMove(HWND hwnd, POINT pt);
    static LRESULT onButtonUp(HWND hwnd, POINT pt);
    static void paint(HWND hwnd, HDC dc);
};

}  // namespace inkw::comctl
