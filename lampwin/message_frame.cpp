// The message frame: a balloon floating in the visual pane with the advice for the current status,
// and its help button.
#include <string>

#include "guard.h"
#include "module_strings.h"
#include "panes.h"
#include "procedures.h"
#include "psw_trace.h"
#include "status_texts.h"
#include "table_items.h"

namespace lampwin {
namespace {

constexpr int kFrameWidth = 200;
constexpr int kFrameHeight = 100;
constexpr int kFrameTop = 10;
constexpr UINT kFirstBalloon = 16241;  // kinds 1 to 3
constexpr UINT kHelpButtonUp = 16231;
constexpr UINT kHelpButtonDown = 16232;
constexpr RECT kHelpButtonPlace{160, 60, 174, 74};
constexpr RECT kAdviceBox{28, 10, 172, 70};

// The button's own procedure, under the one that lets help mode take its clicks first.
WNDPROC g_buttonProcedure = nullptr;

int frameKindOf(const PSWData& data) {
    WORD kind = statusEntry(data.status.status).frameKind;
    return kind <= 3 ? kind : 0;
}

std::string adviceOf(PSWData& data) {
    HWND main = data.main;
    TableStatusItems items(
        *data.items, [](DWORD ms) { Sleep(ms); },
        [main](hub::Item item) { PostMessageA(main, hub::itemMessage(item), 0, 0); });
    return composeAdvice(data.status, items, ModuleStrings(pswInstance()),
                         newerLook(data) ? SystemLook::Newer : SystemLook::Classic);
}

void onPaint(HWND frame, PSWData& data) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(frame, &ps);
    if (!dc) return;
    int kind = frameKindOf(data);
    std::string advice = kind ? adviceOf(data) : std::string();
    if (!advice.empty()) {
        drawKeyedBitmap(dc, kFirstBalloon + static_cast<UINT>(kind - 1), 0, 0);
        HFONT font = createPaneFont(12);
        HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
        int oldMode = SetBkMode(dc, TRANSPARENT);
        RECT box = kAdviceBox;
        DrawTextA(dc, advice.c_str(), -1, &box, DT_WORDBREAK);
        SetBkMode(dc, oldMode);
        if (font) {
            SelectObject(dc, oldFont);
            DeleteObject(font);
        }
    }
    EndPaint(frame, &ps);
}

LRESULT CALLBACK helpButtonProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    return guarded("MsgFrameWndProc", LRESULT(0), [&]() -> LRESULT {
        if (message == WM_LBUTTONDOWN) {
            PSWData* data = pswDataOfPane(button);
            POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            if (data && helpModeClick(*data, button, at)) return 0;
        }
        if (!g_buttonProcedure) return DefWindowProcA(button, message, wParam, lParam);
        return CallWindowProcA(g_buttonProcedure, button, message, wParam, lParam);
    });
}

void onCreate(HWND frame, PSWData& data) {
    const RECT& at = kHelpButtonPlace;
    HWND button = CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, at.left, at.top,
                                  at.right - at.left, at.bottom - at.top, frame,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kMessageFrameHelpId)),
                                  pswInstance(), nullptr);
    data.messageFrameHelp = button;
    if (!button) {
        traceFailure("MsgFrameWndProc", "HelpButton CreateWindow() is failed.", GetLastError());
        return;
    }
    auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(helpButtonProcedure)));
    if (previous && previous != helpButtonProcedure) g_buttonProcedure = previous;
}

BOOL onDrawItem(const DRAWITEMSTRUCT* item) {
    if (!item || item->CtlID != static_cast<UINT>(kMessageFrameHelpId)) return FALSE;
    bool pressed = (item->itemState & ODS_SELECTED) != 0;
    DrawBMP(item->hDC, pressed ? kHelpButtonDown : kHelpButtonUp, item->rcItem.left, item->rcItem.top);
    return TRUE;
}

void onHelpButtonCommand(PSWData& data, WPARAM wParam) {
    if (LOWORD(wParam) == kMessageFrameHelpId && HIWORD(wParam) == BN_CLICKED) openStatusHelp(data);
}

LRESULT dispatch(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
    PSWData* data = pswDataOfPane(frame);
    if (!data) return DefWindowProcA(frame, message, wParam, lParam);
    switch (message) {
        case WM_CREATE:
            onCreate(frame, *data);
            return 0;
        case WM_DESTROY:
            if (data->messageFrameHelp && GetParent(data->messageFrameHelp) == frame)
                data->messageFrameHelp = nullptr;
            return 0;
        case WM_PAINT:
            onPaint(frame, *data);
            return 0;
        case WM_DRAWITEM:
            return onDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        case WM_COMMAND:
            onHelpButtonCommand(*data, wParam);
            return 0;
        case WM_LBUTTONDOWN:
            return paneButtonDown(*data, frame, wParam, lParam);
        default:
            return DefWindowProcA(frame, message, wParam, lParam);
    }
}

}  // namespace

void placeMessageFrame(PSWData& data) {
    int kind = frameKindOf(data);
    bool changed = kind != data.messageFrameKind;
    data.messageFrameKind = kind;
    if (!data.messageFrame) return;
    if (kind == 0) {
        ShowWindow(data.messageFrame, SW_HIDE);
    } else {
        int left = kind == 1 ? 155 : 150;
        SetWindowPos(data.messageFrame, nullptr, left, kFrameTop, kFrameWidth, kFrameHeight,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    // A balloon of another shape leaves the old one's edges on the picture under it.
    if (changed) repaintVisualPane(data);
    repaintMessageFrame(data);
}

void repaintMessageFrame(PSWData& data) {
    if (data.messageFrame) InvalidateRect(data.messageFrame, nullptr, TRUE);
}

}  // namespace lampwin

INKW_EXPORT LRESULT CALLBACK MsgFrameWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return lampwin::guarded("MsgFrameWndProc", LRESULT(0),
                            [&] { return lampwin::dispatch(hWnd, uMsg, wParam, lParam); });
}
