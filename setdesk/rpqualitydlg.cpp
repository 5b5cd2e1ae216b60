// Dialog 1300: print quality.
#include "rpqualitydlg.h"

#include <commctrl.h>

#include "rpdetail_resource.h"

CRPQualityDlg::CRPQualityDlg(CRPModel& model, CWnd* pParent)
    : CRPDetailDlg(IDD_QUALITY_DETAIL, model, pParent) {}

void CRPQualityDlg::Load() {
    const CRPVariables& r = Record();
    CheckRadio(IDC_RESOLUTION_SWITCH, IDC_RESOLUTION_400,
               r.GetFlag(RPFLAG_D, RPBit::Resolution400Fixed) ? IDC_RESOLUTION_400 : IDC_RESOLUTION_SWITCH);
    HWND bar = Item(IDC_DENSITY);
    ::SendMessageA(bar, TBM_SETRANGE, FALSE, MAKELPARAM(1, 5));
    ::SendMessageA(bar, TBM_SETPOS, TRUE, static_cast<LPARAM>(r.GetDword(RPField::PrintDensity)));
    Check(IDC_SET_FUNCTION, r.GetDword(RPField::SetFunction) == 1);
    Check(IDC_TONER_SAVING, r.GetDword(RPField::TonerSaving) == 1);
    Check(IDC_GRAYSCALE_FINE, !r.GetFlag(RPFLAG_A, RPBit::HalftoneNormal));
    ShowPictures();
}

int CRPQualityDlg::Density() const {
    return static_cast<int>(::SendMessageA(Item(IDC_DENSITY), TBM_GETPOS, 0, 0));
}

void CRPQualityDlg::ShowPictures() {
    ShowIcon(IDC_DENSITY_PICTURE, IDI_DENSITY_BASE + static_cast<UINT>(Density()));
    ShowIcon(IDC_SET_PICTURE, IsChecked(IDC_SET_FUNCTION) ? IDI_SET_ON : IDI_SET_OFF);
    ShowIcon(IDC_TONER_PICTURE, IsChecked(IDC_TONER_SAVING) ? IDI_TONER_SAVING : IDI_TONER_NORMAL);
    ShowIcon(IDC_GRAYSCALE_PICTURE,
             IsChecked(IDC_GRAYSCALE_FINE) ? IDI_GRAYSCALE_FINE : IDI_GRAYSCALE_NORMAL);
}

bool CRPQualityDlg::OnControl(int id, int code) {
    if (code != BN_CLICKED || (id != IDC_SET_FUNCTION && id != IDC_TONER_SAVING && id != IDC_GRAYSCALE_FINE))
        return false;
    ShowPictures();
    return true;
}

void CRPQualityDlg::OnTrack(HWND bar) {
    if (bar == Item(IDC_DENSITY)) ShowPictures();
}

void CRPQualityDlg::OnOK() {
    CRPVariables& r = Record();
    bool set = IsChecked(IDC_SET_FUNCTION);
    r.EditFlag(RPFLAG_D, RPBit::Resolution400Fixed, IsChecked(IDC_RESOLUTION_400));
    r.SetDword(RPField::PrintDensity, static_cast<DWORD>(Density()));
    r.SetDword(RPField::SetFunction, set ? 1 : 0);
    r.EditFlag(RPFLAG_F, RPBit::SetFunctionOff, !set);
    r.SetDword(RPField::TonerSaving, IsChecked(IDC_TONER_SAVING) ? 1 : 0);
    r.EditFlag(RPFLAG_A, RPBit::HalftoneNormal, !IsChecked(IDC_GRAYSCALE_FINE));
    EndDialog(IDOK);
}
