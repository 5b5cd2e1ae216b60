// What the standard controls share: their registration, the state each keeps in its window, the
// notifications they send their parent, and the metrics of the font they draw with.
#pragma once
#include <windows.h>

#include <string>

namespace inkw::controls {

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

inline constexpr WPARAM kLeftButton = 0x0001;  // MK_LBUTTON
inline bool PtInRectSimple(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// WM_COMMAND with the control's id and a notification code, sent to the parent.
void notifyParent(HWND hwnd, WORD code);
DWORD styleOf(HWND hwnd);
int idOf(HWND hwnd);

// The metrics a control lays out with: the average character width and the height of its font
// (the system font when it has none).
struct FontMetrics {
    int aveCharWidth = 8;
    int height = 16;
};
FontMetrics fontMetrics(HFONT font);
// The width of a CP932 string in a font.
int textWidth(HFONT font, const std::string& text);

// The window procedures of the classes, for the combo box's own list.
LRESULT CALLBACK buttonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK staticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK editProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK listBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK comboBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK comboListProc(HWND, UINT, WPARAM, LPARAM);

// Registers the classes once; the dialog manager calls it before it creates controls.
void registerClasses();

// Case-insensitive CP932 comparisons as the list controls sort and search.
int compareItems(const std::string& a, const std::string& b);
bool startsWithNoCase(const std::string& text, const std::string& prefix);

}  // namespace inkw::controls
