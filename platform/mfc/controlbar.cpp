// What every control bar shares.
#include <afxext.h>

int CControlBar::Height() const {
    // A bar shown in a frame that is not visible yet still takes its place in the frame's layout.
    if (!m_hWnd || !(::GetWindowLongA(m_hWnd, GWL_STYLE) & WS_VISIBLE)) return 0;
    RECT rect{};
    ::GetWindowRect(m_hWnd, &rect);
    return rect.bottom - rect.top;
}
