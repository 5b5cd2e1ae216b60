// The combo box control as a drop-down list: a selection field and a list that drops down below
// it. The editable kinds (CBS_SIMPLE, CBS_DROPDOWN) are not built.
#pragma once
#include <windows.h>

namespace inkw::controls {

class ComboBox {
public:
    static LRESULT dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // The window procedure of the dropped list.
    static LRESULT CALLBACK listProc(HWND list, UINT msg, WPARAM wParam, LPARAM lParam);

private:
    struct State;
    static LRESULT onCreate(HWND hwnd, const CREATESTRUCTA* cs);
    static LRESULT onAddString(HWND hwnd, LPCSTR text);
    static LRESULT onInsertString(HWND hwnd, int index, LPCSTR text);
    static LRESULT onDeleteString(HWND hwnd, int index);
    static LRESULT onResetContent(HWND hwnd);
    static LRESULT onSetCurSel(HWND hwnd, int index);
    static LRESULT onGetLbText(HWND hwnd, int index, LPSTR out);
    static LRESULT onFind(HWND hwnd, int start, LPCSTR text, bool exact);
    static LRESULT onShowDropDown(HWND hwnd, bool show);
    static LRESULT onGetText(HWND hwnd, size_t max, LPSTR out);
    static LRESULT onGetDlgCode(HWND hwnd, const MSG* msg);
    static LRESULT onKeyDown(HWND hwnd, UINT vk);
    static LRESULT onSysKeyDown(HWND hwnd, UINT vk, LPARAM lParam);
    static LRESULT onChar(HWND hwnd, BYTE ch);
    static LRESULT onButtonDown(HWND hwnd);
    static LRESULT onFocus(HWND hwnd, bool gained);
    static LRESULT onPaint(HWND hwnd);
    static int fieldHeight(HWND hwnd);
    static void userSelect(HWND hwnd, int index);
    // Closes the dropped list; chosen tells whether its selection is taken (Enter, a click).
    static void closeUp(HWND hwnd, bool chosen);
};

}  // namespace inkw::controls
