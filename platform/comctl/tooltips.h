// Tooltips ("tooltips_class32"): a popup that shows a tool's text after the pointer rests on it.
#pragma once
#include "comctl.h"

namespace inkw::comctl {

class Tooltips {
public:
    struct State;
    static LRESULT onAddTool(HWND hwnd, const TOOLINFOA* ti);
    static LRESULT onDelTool(HWND hwnd, const TOOLINFOA* ti);
    static LRESULT onNewToolRect(HWND hwnd, const TOOLINFOA* ti);
    static LRESULT onGetText(HWND hwnd, TOOLINFOA* ti);
    static LRESULT onUpdateText(HWND hwnd, const TOOLINFOA* ti);
    static LRESULT onRelay(HWND hwnd, const MSG* msg);
    static LRESULT onTimer(HWND hwnd, UINT_PTR id);
    static void pop(HWND hwnd);
};

}  // namespace inkw::comctl
