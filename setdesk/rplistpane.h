// The list panes (2100, 2200, 2300): the choices in an owner-drawn list box whose lines share
// its height (up to four lines show), the value the setting had when the pane was made marked in
// colour.
#pragma once
#include <string>
#include <vector>

#include "rpdialogpane.h"

class CRPChoiceItem;

class CRPListPane : public CRPDialogPane {
public:
    CRPListPane(CRPItem& item, UINT templateId);
    void Sync() override;
    bool Focus() override;

    // The line heights for a list box of this height (borders included): the inner height
    // divided among the choices, at most four; the remainder goes to the last line.
    static std::vector<int> LineHeights(int listHeight, int choices);

protected:
    void OnInit() override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void UpdateControl() override;

private:
    HWND List() const;
    void Fill();
    void DrawLine(const DRAWITEMSTRUCT& item);
    CRPChoiceItem* Choices() const;

    std::vector<std::string> m_shown;
    std::vector<int> m_heights;
    // The value the setting had when the pane was made, or when it was last synced.
    int m_marked = -1;
};
