// Dialog 1500, "動作環境の設定": the behaviour on memory overflow and the automatic eject time.
#pragma once
#include "rpdetaildlg.h"

class CRPEnvironmentDlg : public CRPDetailDlg {
public:
    CRPEnvironmentDlg(CRPModel& model, CWnd* pParent);

protected:
    void Load() override;
    void OnOK() override;
};
