// The static control: text, icons, bitmaps, owner-drawn statics, rectangles and frames.
#pragma once
#include <windows.h>

namespace inkw::controls {

class Static {
public:
    static LRESULT dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

private:
    struct State;
    static UINT type(HWND hwnd);
    static LRESULT onCreate(HWND hwnd, const CREATESTRUCTA* cs);
    static LRESULT onSetImage(HWND hwnd, UINT imageType, HANDLE image);
    static LRESULT onGetImage(HWND hwnd, UINT imageType);
    static LRESULT onHitTest(HWND hwnd, LPARAM lParam);
    static LRESULT onClick(HWND hwnd, WORD code);
    static LRESULT onPaint(HWND hwnd);
};

}  // namespace inkw::controls
