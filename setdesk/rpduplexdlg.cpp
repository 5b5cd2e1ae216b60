// Dialog 1700: duplex printing.
#include "rpduplexdlg.h"

#include <commctrl.h>

#include "rpdetail_resource.h"

namespace {

constexpr int kLargestMargin = 20;

// Each binding radio, the value it stores, and the pictures of the front side (upper, lower) and
// the back side (upper, lower).
struct Binding {
    int radio;
    LONG value;
    UINT frontUpper, frontLower, backUpper, backLower;
};
constexpr Binding kBindings[] = {
    {IDC_BINDING_LONG_1, 0, IDI_BIND_RIGHT_FRONT, IDI_BIND_LEFT_BACK, IDI_BIND_LEFT_FRONT,
     IDI_BIND_RIGHT_BACK},
    {IDC_BINDING_LONG_2, 2, IDI_BIND_LEFT_FRONT, IDI_BIND_RIGHT_BACK, IDI_BIND_RIGHT_FRONT,
     IDI_BIND_LEFT_BACK},
    {IDC_BINDING_SHORT_1, 1, IDI_BIND_TOP_FRONT, IDI_BIND_BOTTOM_BACK, IDI_BIND_BOTTOM_FRONT,
     IDI_BIND_TOP_BACK},
    {IDC_BINDING_SHORT_2, 3, IDI_BIND_BOTTOM_FRONT, IDI_BIND_TOP_BACK, IDI_BIND_TOP_FRONT,
     IDI_BIND_BOTTOM_BACK},
};

}  // namespace

CRPDuplexDlg::CRPDuplexDlg(CRPModel& model, CWnd* pParent)
    : CRPDetailDlg(IDD_DUPLEX_DETAIL, model, pParent) {}

void CRPDuplexDlg::Load() {
    const CRPVariables& r = Record();
    Check(IDC_DUPLEX, r.GetLong(RPField::Duplex) == 1);
    Check(IDC_CLIP, r.GetLong(RPField::Clip) == 1);
    int radio = IDC_BINDING_LONG_1;
    for (const Binding& b : kBindings)
        if (r.GetLong(RPField::Binding) == b.value) radio = b.radio;
    CheckRadio(IDC_BINDING_LONG_1, IDC_BINDING_SHORT_2, radio);
    ShowBinding(radio);
    HWND updown = Item(IDC_BINDING_MARGIN_SPIN);
    ::SendMessageA(updown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(Item(IDC_BINDING_MARGIN)), 0);
    LONG margin = r.GetLong(RPField::BindingMargin);
    ::SendMessageA(updown, UDM_SETBASE, 10, 0);
    ::SendMessageA(updown, UDM_SETRANGE, 0, MAKELPARAM(kLargestMargin, 0));
    ::SendMessageA(updown, UDM_SETPOS, 0, MAKELPARAM(margin, 0));
    SetNumber(IDC_BINDING_MARGIN, margin);
}

void CRPDuplexDlg::ShowBinding(int radio) {
    for (const Binding& b : kBindings) {
        if (b.radio != radio) continue;
        ShowIcon(IDC_FRONT_UPPER, b.frontUpper);
        ShowIcon(IDC_FRONT_LOWER, b.frontLower);
        ShowIcon(IDC_BACK_UPPER, b.backUpper);
        ShowIcon(IDC_BACK_LOWER, b.backLower);
    }
}

bool CRPDuplexDlg::OnControl(int id, int code) {
    if (id == IDC_BINDING_MARGIN && code == EN_CHANGE) {
        if (m_bSettingText) return true;
        int margin = TakeDigits(id);
        if (margin > kLargestMargin) RefuseNumber(id, IDS_MARGIN_RANGE);
        return true;
    }
    if (code == BN_CLICKED && id >= IDC_BINDING_LONG_1 && id <= IDC_BINDING_SHORT_2) {
        CheckRadio(IDC_BINDING_LONG_1, IDC_BINDING_SHORT_2, id);
        ShowBinding(id);
        return true;
    }
    return false;
}

void CRPDuplexDlg::OnOK() {
    int margin = NumberOf(IDC_BINDING_MARGIN);
    // An emptied edit holds no margin: it is refused like one out of range, not stored as 0.
    if (margin < 0 || margin > kLargestMargin) {
        RefuseNumber(IDC_BINDING_MARGIN, IDS_MARGIN_RANGE);
        return;
    }
    CRPVariables& r = Record();
    r.SetLong(RPField::BindingMargin, margin);
    r.SetLong(RPField::Duplex, IsChecked(IDC_DUPLEX) ? 1 : 0);
    r.SetLong(RPField::Clip, IsChecked(IDC_CLIP) ? 1 : 0);
    int radio = CheckedOf({IDC_BINDING_LONG_1, IDC_BINDING_LONG_2, IDC_BINDING_SHORT_1, IDC_BINDING_SHORT_2});
    for (const Binding& b : kBindings)
        if (b.radio == radio) r.SetLong(RPField::Binding, b.value);
    EndDialog(IDOK);
}
