// Dialog 1700, "両面印刷の設定": duplex printing, the binding edge with its pictures, the binding
// margin and the clip function.
#pragma once
#include "rpdetaildlg.h"

class CRPDuplexDlg : public CRPDetailDlg {
public:
    CRPDuplexDlg(CRPModel& model, CWnd* pParent);

protected:
    void Load() override;
    bool OnControl(int id, int code) override;
    void OnOK() override;

private:
    void ShowBinding(int radio);
};
