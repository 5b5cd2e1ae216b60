// Dialog 1400, "ﾎﾟｰﾄｴﾐｭﾚｰｼｮﾝの設定": the default emulation and automatic switching of the rear,
// front and serial ports, and the job timeout. The serial port takes part only when the printer
// offers HPGL or HPGL2; the port the printer receives on is marked "接続中".
#pragma once
#include "rpdetaildlg.h"

class CRPEmulationDlg : public CRPDetailDlg {
public:
    CRPEmulationDlg(CRPModel& model, CWnd* pParent);

protected:
    void Load() override;
    void OnOK() override;

private:
    bool m_bSerial = false;
};
