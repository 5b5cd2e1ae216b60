// Dialog 1500: operating environment.
#include "rpenvironmentdlg.h"

#include "rpdetail_resource.h"

namespace {

struct EjectChoice {
    int radio;
    DWORD seconds;
};
constexpr EjectChoice kEject[] = {
    {IDC_EJECT_OFF, 0}, {IDC_EJECT_5, 5}, {IDC_EJECT_15, 15}, {IDC_EJECT_30, 30}};

}  // namespace

CRPEnvironmentDlg::CRPEnvironmentDlg(CRPModel& model, CWnd* pParent)
    : CRPDetailDlg(IDD_ENVIRONMENT_DETAIL, model, pParent) {}

void CRPEnvironmentDlg::Load() {
    const CRPVariables& r = Record();
    CheckRadio(
        IDC_OVERFLOW_STOP, IDC_OVERFLOW_LOWER,
        r.GetFlag(RPFLAG_F, RPBit::LowerResolutionOnOverflow) ? IDC_OVERFLOW_LOWER : IDC_OVERFLOW_STOP);
    // A time that is none of the four leaves every radio clear.
    for (const EjectChoice& c : kEject) Check(c.radio, r.GetDword(RPField::AutoEjectTime) == c.seconds);
}

void CRPEnvironmentDlg::OnOK() {
    CRPVariables& r = Record();
    // The SET function shares the byte: only the overflow bit is stored and marked.
    r.EditFlag(RPFLAG_F, RPBit::LowerResolutionOnOverflow, IsChecked(IDC_OVERFLOW_LOWER));
    for (const EjectChoice& c : kEject)
        if (IsChecked(c.radio)) r.SetDword(RPField::AutoEjectTime, c.seconds);
    EndDialog(IDOK);
}
