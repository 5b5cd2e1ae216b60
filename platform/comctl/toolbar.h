// The toolbar ("ToolbarWindow32"): a row of picture buttons, separators, check and check-group
// buttons, with tooltips asked of the parent.
#pragma once
#include "comctl.h"

namespace inkw::comctl {

class Toolbar {
public:
    struct State;
    static LRESULT onCreate(HWND hwnd);
    static LRESULT onAddBitmap(HWND hwnd, int count, const TBADDBITMAP* add);
    static LRESULT onInsertButtons(HWND hwnd, int index, int count, const TBBUTTON* buttons);
    static LRESULT onDeleteButton(HWND hwnd, int index);
    static LRESULT onGetButton(HWND hwnd, int index, TBBUTTON* out);
    static LRESULT onSetState(HWND hwnd, int command, BYTE state);
    static LRESULT onChangeState(HWND hwnd, int command, BYTE bit, bool on);
    static LRESULT onIsState(HWND hwnd, int command, BYTE bit);
    static LRESULT onGetItemRect(HWND hwnd, int index, RECT* out);
    static LRESULT onHitTest(HWND hwnd, const POINT* pt);
    static LRESULT onSetBitmapSize(HWND hwnd, int cx, int cy);
    static LRESULT onSetButtonSize(HWND hwnd, int cx, int cy);
    static LRESULT onAutoSize(HWND hwnd);
    static LRESULT onButtonDown(HWND hwnd, POINT pt);
    static LRESULT onButtonUp(HWND hwnd, POINT pt);
    static LRESULT onMouseMove(HWND hwnd, POINT pt);
    static LRESULT onNotify(HWND hwnd, NMHDR* header);
    static void paint(HWND hwnd, HDC dc);
};

}  // namespace inkw::comctl
