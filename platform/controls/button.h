// The button control: push buttons (normal and default), check boxes, radio buttons (plain and
// automatic), group boxes and owner-drawn buttons.
#pragma once
#include <windows.h>

namespace inkw::controls {

class Button {
public:
    static LRESULT dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

private:
    struct State;
    static UINT type(HWND hwnd);
    static LRESULT onGetDlgCode(HWND hwnd);
    static LRESULT onGetCheck(HWND hwnd);
    static LRESULT onSetCheck(HWND hwnd, UINT check);
    static LRESULT onGetState(HWND hwnd);
    static LRESULT onSetState(HWND hwnd, bool pushed);
    static LRESULT onSetStyle(HWND hwnd, DWORD style, bool redraw);
    static LRESULT onClick(HWND hwnd);
    static LRESULT onButtonDown(HWND hwnd);
    static LRESULT onButtonUp(HWND hwnd, POINT at);
    static LRESULT onKeyDown(HWND hwnd, UINT vk);
    static LRESULT onKeyUp(HWND hwnd, UINT vk);
    static LRESULT onFocus(HWND hwnd, bool gained);
    static LRESULT onCaptureChanged(HWND hwnd);
    static LRESULT onPaint(HWND hwnd);
    // What a completed click does: the automatic kinds change their check, then the parent hears.
    static void clicked(HWND hwnd);
    static void uncheckGroup(HWND hwnd);
    static void drawItem(HWND hwnd, HDC dc, UINT action);
    static void draw(HWND hwnd, HDC dc);
};

}  // namespace inkw::controls
