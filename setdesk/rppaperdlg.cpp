// Dialog 1100: advanced paper settings.
#include "rppaperdlg.h"

#include <commctrl.h>

#include <utility>

#include "rpdetail_resource.h"

namespace {

constexpr int kLargestAmount = 15;

// What the 201PL emulation alone uses, greyed out in page printer mode.
constexpr int kEmulationOnly[] = {
    IDC_COLUMNS_136,      IDC_COLUMNS_136_FRAME, IDC_REFERENCE_LEFT,
    IDC_REFERENCE_CENTRE, IDC_REFERENCE_LABEL,   IDC_DIRECTION_PICTURE,
    IDC_DIRECTION_LEFT,   IDC_DIRECTION_RIGHT,   IDC_DIRECTION_LABEL,
    IDC_ADJUST_LABEL,     IDC_ADJUST_EDIT,       IDC_ADJUST_SPIN,
    IDC_ADJUST_UNIT,      IDC_DC1DC3_GROUP,      IDC_DC1DC3_ON,
    IDC_DC1DC3_OFF,       IDC_GRAPHIC_GROUP,     IDC_GRAPHIC_NATIVE,
    IDC_GRAPHIC_COPY,     IDC_BITS_GROUP,        IDC_BITS_8,
    IDC_BITS_7,
};
constexpr int kMarginControls[] = {IDC_MARGIN_LABEL, IDC_MARGIN_EDIT, IDC_MARGIN_SPIN, IDC_MARGIN_UNIT};
constexpr int kAdjustControls[] = {IDC_ADJUST_LABEL,    IDC_ADJUST_EDIT,       IDC_ADJUST_SPIN,
                                   IDC_ADJUST_UNIT,     IDC_REFERENCE_LEFT,    IDC_REFERENCE_CENTRE,
                                   IDC_REFERENCE_LABEL, IDC_DIRECTION_PICTURE, IDC_DIRECTION_LEFT,
                                   IDC_DIRECTION_RIGHT, IDC_DIRECTION_LABEL};

}  // namespace

CRPPaperDlg::CRPPaperDlg(CRPModel& model, CWnd* pParent) : CRPDetailDlg(IDD_PAPER_DETAIL, model, pParent) {}

void CRPPaperDlg::Load() {
    const CRPVariables& r = Record();
    bool pagePrinter = r.GetFlag(RPFLAG_B, RPBit::PagePrinterMode);
    CheckRadio(IDC_PAGE_PRINTER, IDC_EMULATION_201PL, pagePrinter ? IDC_PAGE_PRINTER : IDC_EMULATION_201PL);
    CheckRadio(IDC_DC1DC3_ON, IDC_DC1DC3_OFF,
               r.GetFlag(RPFLAG_A, RPBit::Dc1Dc3Off) ? IDC_DC1DC3_OFF : IDC_DC1DC3_ON);
    CheckRadio(IDC_GRAPHIC_NATIVE, IDC_GRAPHIC_COPY,
               r.GetFlag(RPFLAG_B, RPBit::GraphicCopy) ? IDC_GRAPHIC_COPY : IDC_GRAPHIC_NATIVE);
    CheckRadio(IDC_BITS_8, IDC_BITS_7, r.GetFlag(RPFLAG_B, RPBit::SevenBit) ? IDC_BITS_7 : IDC_BITS_8);
    CheckRadio(IDC_REFERENCE_LEFT, IDC_REFERENCE_CENTRE,
               r.GetFlag(RPFLAG_C, RPBit::AdjustFromCentre) ? IDC_REFERENCE_CENTRE : IDC_REFERENCE_LEFT);
    CheckRadio(IDC_DIRECTION_LEFT, IDC_DIRECTION_RIGHT,
               r.GetFlag(RPFLAG_C, RPBit::AdjustRight) ? IDC_DIRECTION_RIGHT : IDC_DIRECTION_LEFT);
    CheckRadio(IDC_A4_COLUMNS_78, IDC_A4_COLUMNS_80,
               r.GetFlag(RPFLAG_B, RPBit::A4Columns80) ? IDC_A4_COLUMNS_80 : IDC_A4_COLUMNS_78);
    Check(IDC_PAPER_SIZE_ERROR, r.GetDword(RPField::PaperSizeErrorOff) == 0);

    int amount = r.GetFlags(RPFLAG_C, RPBit::MarginAmountMask);
    for (auto [spin, edit] :
         {std::pair{IDC_MARGIN_SPIN, IDC_MARGIN_EDIT}, std::pair{IDC_ADJUST_SPIN, IDC_ADJUST_EDIT}}) {
        HWND updown = Item(spin);
        ::SendMessageA(updown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(Item(edit)), 0);
        ::SendMessageA(updown, UDM_SETBASE, 10, 0);
        ::SendMessageA(updown, UDM_SETRANGE, 0, MAKELPARAM(kLargestAmount, 0));
        ::SendMessageA(updown, UDM_SETPOS, 0, MAKELPARAM(amount, 0));
    }
    SetNumber(IDC_MARGIN_EDIT, amount);
    SetNumber(IDC_ADJUST_EDIT, amount);
    ShowDirection();

    bool columns136 = r.GetFlag(RPFLAG_C, RPBit::Columns136) && !pagePrinter;
    CheckRadio(IDC_LEFT_MARGIN_MODE, IDC_COLUMNS_136, columns136 ? IDC_COLUMNS_136 : IDC_LEFT_MARGIN_MODE);
    if (pagePrinter)
        ApplyEmulation(true);
    else
        ApplyColumnMode(columns136);
}

void CRPPaperDlg::ApplyEmulation(bool pagePrinter) {
    for (int id : kEmulationOnly) Enable(id, !pagePrinter);
    if (pagePrinter) {
        ApplyColumnMode(false);
        return;
    }
    ApplyColumnMode(IsChecked(IDC_COLUMNS_136));
}

void CRPPaperDlg::ApplyColumnMode(bool columns136) {
    CheckRadio(IDC_LEFT_MARGIN_MODE, IDC_COLUMNS_136, columns136 ? IDC_COLUMNS_136 : IDC_LEFT_MARGIN_MODE);
    for (int id : kMarginControls) Enable(id, !columns136);
    for (int id : kAdjustControls) Enable(id, columns136);
}

void CRPPaperDlg::ShowDirection() {
    bool centre = IsChecked(IDC_REFERENCE_CENTRE);
    bool right = IsChecked(IDC_DIRECTION_RIGHT);
    UINT icon = centre ? (right ? IDI_ADJUST_CENTRE_RIGHT : IDI_ADJUST_CENTRE_LEFT)
                       : (right ? IDI_ADJUST_LEFT_RIGHT : IDI_ADJUST_LEFT_LEFT);
    ShowIcon(IDC_DIRECTION_PICTURE, icon);
}

void CRPPaperDlg::OnAmountChanged(int id, int other) {
    if (m_bSettingText) return;
    int amount = TakeDigits(id);
    if (amount < 0) return;
    if (amount > kLargestAmount) {
        RefuseNumber(id, IDS_AMOUNT_RANGE);
        return;
    }
    // The other up-down writes its number into its edit: that is no change of the user's.
    m_bSettingText = true;
    ::SendMessageA(Item(other == IDC_MARGIN_EDIT ? IDC_MARGIN_SPIN : IDC_ADJUST_SPIN), UDM_SETPOS, 0,
                   MAKELPARAM(amount, 0));
    SetNumber(other, amount);
    m_bSettingText = false;
}

bool CRPPaperDlg::OnControl(int id, int code) {
    if (code == EN_CHANGE) {
        if (id == IDC_MARGIN_EDIT) OnAmountChanged(IDC_MARGIN_EDIT, IDC_ADJUST_EDIT);
        if (id == IDC_ADJUST_EDIT) OnAmountChanged(IDC_ADJUST_EDIT, IDC_MARGIN_EDIT);
        return id == IDC_MARGIN_EDIT || id == IDC_ADJUST_EDIT;
    }
    if (code != BN_CLICKED) return false;
    switch (id) {
        case IDC_PAGE_PRINTER:
        case IDC_EMULATION_201PL:
            ApplyEmulation(id == IDC_PAGE_PRINTER);
            return true;
        case IDC_LEFT_MARGIN_MODE:
        case IDC_COLUMNS_136:
            ApplyColumnMode(id == IDC_COLUMNS_136);
            return true;
        case IDC_REFERENCE_LEFT:
        case IDC_REFERENCE_CENTRE:
            CheckRadio(IDC_REFERENCE_LEFT, IDC_REFERENCE_CENTRE, id);
            ShowDirection();
            return true;
        case IDC_DIRECTION_LEFT:
        case IDC_DIRECTION_RIGHT:
            CheckRadio(IDC_DIRECTION_LEFT, IDC_DIRECTION_RIGHT, id);
            ShowDirection();
            return true;
        default:
            return false;
    }
}

void CRPPaperDlg::OnOK() {
    bool columns136 = IsChecked(IDC_COLUMNS_136);
    int edit = columns136 ? IDC_ADJUST_EDIT : IDC_MARGIN_EDIT;
    int amount = NumberOf(edit);
    // An emptied edit holds no amount: it is refused like one out of range, not stored as 0.
    if (amount < 0 || amount > kLargestAmount) {
        RefuseNumber(edit, IDS_AMOUNT_RANGE);
        return;
    }
    CRPVariables& r = Record();
    r.EditFlags(RPFLAG_C, RPBit::MarginAmountMask, static_cast<BYTE>(amount));
    r.EditFlag(RPFLAG_B, RPBit::PagePrinterMode, IsChecked(IDC_PAGE_PRINTER));
    r.EditFlag(RPFLAG_A, RPBit::Dc1Dc3Off, IsChecked(IDC_DC1DC3_OFF));
    r.EditFlag(RPFLAG_B, RPBit::GraphicCopy, IsChecked(IDC_GRAPHIC_COPY));
    r.EditFlag(RPFLAG_B, RPBit::SevenBit, IsChecked(IDC_BITS_7));
    r.EditFlag(RPFLAG_C, RPBit::Columns136, columns136);
    r.EditFlag(RPFLAG_C, RPBit::AdjustFromCentre, IsChecked(IDC_REFERENCE_CENTRE));
    r.EditFlag(RPFLAG_C, RPBit::AdjustRight, IsChecked(IDC_DIRECTION_RIGHT));
    r.EditFlag(RPFLAG_B, RPBit::A4Columns80, IsChecked(IDC_A4_COLUMNS_80));
    r.SetDword(RPField::PaperSizeErrorOff, IsChecked(IDC_PAPER_SIZE_ERROR) ? 0 : 1);
    EndDialog(IDOK);
}
