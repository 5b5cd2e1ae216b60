// Dialog 1200, "ﾌｫﾝﾄの設定": the half-width and full-width fonts and the kanji character set.
#pragma once
#include "rpdetaildlg.h"

class CRPFontDlg : public CRPDetailDlg {
public:
    CRPFontDlg(CRPModel& model, CWnd* pParent);

protected:
    void Load() override;
    void OnOK() override;
};
