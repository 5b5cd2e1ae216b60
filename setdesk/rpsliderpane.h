// The slider pane (2400) of 節電ﾓｰﾄﾞ: six positions, off and five times.
#pragma once
#include "rpdialogpane.h"

class CRPSliderPane : public CRPDialogPane {
public:
    explicit CRPSliderPane(CRPItem& item);
    bool Focus() override;

protected:
    void OnInit() override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void UpdateControl() override;

private:
    HWND Slider() const;
    // Centres the labels under the ticks they name.
    void PlaceLabels();
    int m_position = -1;
};
