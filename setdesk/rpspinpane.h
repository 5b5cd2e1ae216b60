// The spin pane (2000) of 印刷部数: a number from 1 to 99 typed or moved by the arrows, which
// wrap at both ends.
#pragma once
#include "rpdialogpane.h"

class CRPSpinPane : public CRPDialogPane {
public:
    explicit CRPSpinPane(CRPItem& item);
    bool Focus() override;

protected:
    void OnInit() override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void UpdateControl() override;

private:
    // Writes the number into the edit without reading it back as typing.
    void ShowNumber(int number);
    void OnTyped();
    // Keeps number as the pane's value and tells the view.
    void Choose(int number);
    HWND Edit() const;

    int m_number = 1;
    bool m_writing = false;
};
