// Dialog 1300, "印刷品質の設定": resolution, print density, the SET function, toner saving and
// the grayscale halftone, each with a picture that follows its value.
#pragma once
#include "rpdetaildlg.h"

class CRPQualityDlg : public CRPDetailDlg {
public:
    CRPQualityDlg(CRPModel& model, CWnd* pParent);

protected:
    void Load() override;
    bool OnControl(int id, int code) override;
    void OnTrack(HWND bar) override;
    void OnOK() override;

private:
    int Density() const;
    void ShowPictures();
};
