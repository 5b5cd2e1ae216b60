// What the common controls share: their state in the window, the notifications they send, the
// window procedures that registration installs, and the standard pictures of the toolbar.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <vector>

namespace inkw::comctl {

// Each control keeps a pointer to its state in the first pointer of its window's extra bytes.
template <typename State>
State* stateOf(HWND hwnd) {
    return reinterpret_cast<State*>(GetWindowLongPtrA(hwnd, 0));
}
template <typename State>
State* attachState(HWND hwnd) {
    auto* s = new State;
    SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(s));
    return s;
}
template <typename State>
void freeState(HWND hwnd) {
    delete stateOf<State>(hwnd);
    SetWindowLongPtrA(hwnd, 0, 0);
}

DWORD styleOf(HWND hwnd);
// WM_NOTIFY to a parent with the header filled from the control; returns the parent's answer.
LRESULT sendNotify(HWND from, HWND parent, UINT code, NMHDR* header);
inline LRESULT sendNotify(HWND from, UINT code, NMHDR* header) {
    return sendNotify(from, GetParent(from), code, header);
}

LRESULT CALLBACK toolbarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK tooltipsProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK statusBarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK upDownProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK trackBarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK headerProc(HWND, UINT, WPARAM, LPARAM);

void registerClasses(DWORD icc);
// Registers one control class as every common control has it: global, one pointer of window
// data, the arrow cursor; background is a system colour + 1, or 0 for none.
bool registerControlClass(const char* name, WNDPROC proc, UINT style, int background = 0);

// The standard toolbar pictures (IDB_STD_SMALL_COLOR, IDB_VIEW_SMALL_COLOR): 16x16 each, drawn by
// us. Pixels are 0x00RRGGBB; a pixel of kClear is outside the picture.
inline constexpr uint32_t kClear = 0xFF000000u;
struct Strip {
    int count = 0;
    int cx = 16, cy = 16;
    std::vector<uint32_t> pixels;  // count * cx wide, cy high, rows top-down
};
// Empty for an unknown id.
Strip standardStrip(UINT_PTR id);

}  // namespace inkw::comctl
