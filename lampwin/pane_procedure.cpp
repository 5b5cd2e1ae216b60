// The part of a pane's procedure that the information and visual panes and the message frame share:
// a click goes to help mode first.
#include "panes.h"

namespace lampwin {

LRESULT paneButtonDown(PSWData& data, HWND pane, WPARAM wParam, LPARAM lParam) {
    POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    if (helpModeClick(data, pane, at)) return 0;
    return DefWindowProcA(pane, WM_LBUTTONDOWN, wParam, lParam);
}

LRESULT paintingPaneProc(HWND pane, UINT message, WPARAM wParam, LPARAM lParam,
                         void (*paint)(HWND, PSWData&)) {
    PSWData* data = pswDataOfPane(pane);
    if (!data) return DefWindowProcA(pane, message, wParam, lParam);
    switch (message) {
        case WM_PAINT:
            paint(pane, *data);
            return 0;
        case WM_LBUTTONDOWN:
            return paneButtonDown(*data, pane, wParam, lParam);
        default:
            return DefWindowProcA(pane, message, wParam, lParam);
    }
}

}  // namespace lampwin
