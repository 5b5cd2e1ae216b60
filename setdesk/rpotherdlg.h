// Dialog 1600, "その他の設定": the reset code, blank pages on FF, automatic CR/LF, the CR code
// and the print start code.
#pragma once
#include "rpdetaildlg.h"

class CRPOtherDlg : public CRPDetailDlg {
public:
    CRPOtherDlg(CRPModel& model, CWnd* pParent);

protected:
    void Load() override;
    void OnOK() override;
};
