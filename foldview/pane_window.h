// The browser's two panes are child windows of the main window, each of a class of its own. A
// pane's object is made with its window and freed with it (at WM_NCDESTROY); its messages go to
// its onMessage.
#pragma once
#include <windows.h>

#include <new>

#include "frame_state.h"

namespace foldview {

template <class Pane>
class PaneWindow {
public:
    static bool registerClass() {
        WNDCLASSA wc{};
        if (GetClassInfoA(programInstance(), Pane::kClassName, &wc)) return true;
        wc.lpfnWndProc = windowProc;
        wc.hInstance = programInstance();
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.lpszClassName = Pane::kClassName;
        return RegisterClassA(&wc) != 0;
    }

    static HWND create(FrameState* state, const RECT& rect) {
        if (!registerClass()) return nullptr;
        auto* pane = new (std::nothrow) Pane(state);
        if (!pane) return nullptr;
        HWND hwnd = CreateWindowExA(0, Pane::kClassName, "",
                                    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect.left,
                                    rect.top, rect.right - rect.left, rect.bottom - rect.top,
                                    state->mainWindow, nullptr, programInstance(), pane);
        if (!hwnd) delete pane;
        return hwnd;
    }

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        auto* pane = reinterpret_cast<Pane*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (msg == WM_NCCREATE) {
            pane = static_cast<Pane*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
            pane->hwnd_ = hwnd;
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pane));
        }
        if (!pane) return DefWindowProcA(hwnd, msg, wParam, lParam);
        LRESULT result = pane->onMessage(msg, wParam, lParam);
        if (msg == WM_NCDESTROY) {
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
            delete pane;
        }
        return result;
    }
};

}  // namespace foldview
