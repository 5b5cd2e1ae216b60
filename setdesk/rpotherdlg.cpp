// Dialog 1600: other settings.
#include "rpotherdlg.h"

#include "rpdetail_resource.h"

CRPOtherDlg::CRPOtherDlg(CRPModel& model, CWnd* pParent) : CRPDetailDlg(IDD_OTHER_DETAIL, model, pParent) {}

void CRPOtherDlg::Load() {
    const CRPVariables& r = Record();
    Check(IDC_RESET_CLEARS, !r.GetFlag(RPFLAG_D, RPBit::KeepOnReset));
    Check(IDC_FF_BLANK_PAGE, !r.GetFlag(RPFLAG_D, RPBit::NoBlankPageOnFf));
    CheckRadio(IDC_AUTO_CRLF, IDC_AUTO_CR_ONLY,
               r.GetFlag(RPFLAG_A, RPBit::AutoCrOnly) ? IDC_AUTO_CR_ONLY : IDC_AUTO_CRLF);
    CheckRadio(IDC_CR_ONLY, IDC_CR_CRLF, r.GetFlag(RPFLAG_A, RPBit::CrIsCrLf) ? IDC_CR_CRLF : IDC_CR_ONLY);
    CheckRadio(IDC_START_CR_ONLY, IDC_START_ANY,
               r.GetFlag(RPFLAG_A, RPBit::PrintStartAny) ? IDC_START_ANY : IDC_START_CR_ONLY);
}

void CRPOtherDlg::OnOK() {
    CRPVariables& r = Record();
    // Every bit is stored and marked, changed or not, so that the next write applies all five.
    r.EditFlag(RPFLAG_D, RPBit::KeepOnReset, !IsChecked(IDC_RESET_CLEARS));
    r.EditFlag(RPFLAG_D, RPBit::NoBlankPageOnFf, !IsChecked(IDC_FF_BLANK_PAGE));
    r.EditFlag(RPFLAG_A, RPBit::AutoCrOnly, IsChecked(IDC_AUTO_CR_ONLY));
    r.EditFlag(RPFLAG_A, RPBit::CrIsCrLf, IsChecked(IDC_CR_CRLF));
    r.EditFlag(RPFLAG_A, RPBit::PrintStartAny, IsChecked(IDC_START_ANY));
    EndDialog(IDOK);
}
