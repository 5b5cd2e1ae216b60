// The slider pane of 節電ﾓｰﾄﾞ.
#include "rpsliderpane.h"

#include <commctrl.h>

#include "paneres.h"
#include "rpitem.h"

namespace {

constexpr int kLastPosition = 5;

}  // namespace

CRPSliderPane::CRPSliderPane(CRPItem& item) : CRPDialogPane(item, IDD_PANE_SLIDER) {}

HWND CRPSliderPane::Slider() const { return GetDlgItem(m_hWnd, IDC_PANE_SLIDER); }

void CRPSliderPane::OnInit() {
    HWND slider = Slider();
    SendMessageA(slider, TBM_SETRANGE, FALSE, MAKELPARAM(0, kLastPosition));
    SendMessageA(slider, TBM_SETTICFREQ, 1, 0);
    PlaceLabels();
    UpdateControl();
}

void CRPSliderPane::PlaceLabels() {
    HWND slider = Slider();
    RECT channel{};
    SendMessageA(slider, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    MapWindowPoints(slider, m_hWnd, reinterpret_cast<POINT*>(&channel), 2);
    for (int i = 0; i <= kLastPosition; ++i) {
        HWND label = GetDlgItem(m_hWnd, IDC_PANE_SLIDER_LABEL + i);
        if (!label) continue;
        RECT rect{};
        GetWindowRect(label, &rect);
        MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        const int width = rect.right - rect.left;
        const int tick = channel.left + (channel.right - channel.left) * i / kLastPosition;
        SetWindowPos(label, nullptr, tick - width / 2, rect.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CRPSliderPane::UpdateControl() {
    auto* choices = dynamic_cast<CRPChoiceItem*>(&m_item);
    int position = choices ? choices->GetSelected() : m_item.GetPosition();
    m_position = position < 0 ? 0 : position;
    SendMessageA(Slider(), TBM_SETPOS, TRUE, m_position);
}

bool CRPSliderPane::OnMessage(UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
    if (message != WM_HSCROLL || reinterpret_cast<HWND>(lParam) != Slider()) return false;
    int position = static_cast<int>(SendMessageA(Slider(), TBM_GETPOS, 0, 0));
    if (position != m_position) {
        m_position = position;
        m_item.SelectChoice(position);
        NotifyView();
    }
    *result = 0;
    return true;
}

bool CRPSliderPane::Focus() {
    HWND slider = Slider();
    if (!slider) return false;
    SetFocus(slider);
    return true;
}
