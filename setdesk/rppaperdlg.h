// Dialog 1100, "用紙の高度な設定": the emulation, DC1/DC3 codes, graphic mode, 8/7-bit data,
// the left margin or print position adjustment, A4 portrait columns and the paper size error.
#pragma once
#include "rpdetaildlg.h"

class CRPPaperDlg : public CRPDetailDlg {
public:
    CRPPaperDlg(CRPModel& model, CWnd* pParent);

protected:
    void Load() override;
    bool OnControl(int id, int code) override;
    void OnOK() override;

private:
    // Page printer mode greys out what only the 201PL emulation uses.
    void ApplyEmulation(bool pagePrinter);
    // The left margin (136 columns off) or the print position adjustment (on) is edited.
    void ApplyColumnMode(bool columns136);
    void ShowDirection();
    // A typed amount: digits only, copied into the other edit when it is in range.
    void OnAmountChanged(int id, int other);
};
