// The edit control, single line: plain, password, number-only and read-only, with a byte limit
// that counts CP932 bytes (a double-byte character counts twice and is never split).
#pragma once
#include <windows.h>

#include <string>

namespace inkw::controls {

class Edit {
public:
    static LRESULT dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

private:
    struct State;
    static LRESULT onCreate(HWND hwnd, const CREATESTRUCTA* cs);
    static LRESULT onGetDlgCode(HWND hwnd);
    static LRESULT onSetText(HWND hwnd, LPCSTR text);
    static LRESULT onGetText(HWND hwnd, size_t max, LPSTR out);
    static LRESULT onChar(HWND hwnd, BYTE ch);
    static LRESULT onKeyDown(HWND hwnd, UINT vk);
    static LRESULT onGetSel(HWND hwnd, DWORD* start, DWORD* end);
    static LRESULT onSetSel(HWND hwnd, int start, int end);
    static LRESULT onReplaceSel(HWND hwnd, LPCSTR text);
    static LRESULT onLimitText(HWND hwnd, size_t limit);
    static LRESULT onPosFromChar(HWND hwnd, size_t index);
    static LRESULT onCharFromPos(HWND hwnd, POINT at);
    static LRESULT onButtonDown(HWND hwnd, POINT at);
    static LRESULT onFocus(HWND hwnd, bool gained);
    static LRESULT onPaint(HWND hwnd);
    // Replaces the selection with as much of text as the limit allows; tells the parent.
    static bool insert(HWND hwnd, const std::string& text, bool notify);
    static void changed(HWND hwnd);
    static size_t clampToChar(const std::string& text, size_t index);
    static size_t charAt(HWND hwnd, int x);
    static int xOf(HWND hwnd, size_t index);
};

}  // namespace inkw::controls
