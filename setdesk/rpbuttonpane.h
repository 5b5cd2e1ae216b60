// The button pane (2500) of a group setting: pressing the button opens the group's dialog.
#pragma once
#include "rpdialogpane.h"

class CRPButtonPane : public CRPDialogPane {
public:
    explicit CRPButtonPane(CRPItem& item);
    bool Focus() override;

protected:
    void OnInit() override;
    bool OnCommand(int id, int code, HWND control) override;
    // The button is disabled while the group cannot be set (両面印刷 without its unit).
    void UpdateControl() override;
};
