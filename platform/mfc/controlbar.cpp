// What every control bar shares.
#include <afxext.h>

int CControlBar::Height() const {
    if (!m_hWnd || !::IsWindowVisible(m_hWnd)) return 0;
    RECT rect{};
    ::GetWindowRect(m_hWnd, &rect);
    return rect.bottom - rect.top;
}
