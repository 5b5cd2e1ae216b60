// The detail setting dialogs opened from the group settings of the tree, and what they share:
// the working record they edit, F1 and context-menu help for their controls, number edits that
// take digits only, and the pictures that follow the values.
#pragma once
#include <string>
#include <vector>

#include <afxwin.h>

#include "rpmodel.h"

// Runs the detail dialog dialogId (1100 to 1700) over the model's working record: IDOK when the
// user confirmed it and the record holds the new values, IDCANCEL when the dialog was cancelled
// (the record keeps what it had, apart from the corrections a dialog makes as it opens), -1
// when there is no record or no such dialog.
INT_PTR RPShowDetailDialog(UINT dialogId, CRPModel& model, CWnd* parent);

class CRPDetailDlg : public CDialog {
public:
    CRPDetailDlg(UINT nIDTemplate, CRPModel& model, CWnd* pParent);

protected:
    CRPModel& Model() { return m_model; }
    // The working record; the dialog is only run while there is one.
    CRPVariables& Record() { return *m_model.Working(); }

    BOOL OnInitDialog() override;
    BOOL OnDialogMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // A control's notification (BN_CLICKED, EN_CHANGE, CBN_SELCHANGE...); true when handled.
    virtual bool OnControl(int id, int code) {
        (void)id;
        (void)code;
        return false;
    }
    // A track bar of the dialog moved.
    virtual void OnTrack(HWND bar) { (void)bar; }
    // Fills the controls from the record.
    virtual void Load() = 0;

    HWND Item(int id) const { return ::GetDlgItem(m_hWnd, id); }
    bool IsChecked(int id) const;
    void Check(int id, bool on);
    // Checks id and clears the other buttons from first to last.
    void CheckRadio(int first, int last, int id);
    // The first checked button of the list, or 0.
    int CheckedOf(std::initializer_list<int> ids) const;
    void Enable(int id, bool on);
    void Show(int id, bool on);
    // Shows icon iconId of the program in the picture control id.
    void ShowIcon(int id, UINT iconId);
    void SetNumber(int id, int value);

    // A number edit takes digits only: any other character is removed with a beep. Answers the
    // number the edit now holds, or -1 when it holds none. Changes made here do not come back as
    // a change of the user's.
    int TakeDigits(int id);
    // The edit's number, or -1 when it holds none.
    int NumberOf(int id) const;
    // Shows the range message text (question icon), selects the edit's text and focuses it.
    void RefuseNumber(int id, UINT text);
    // True while the dialog itself writes into an edit.
    bool m_bSettingText = false;

private:
    void OpenHelp(HWND control, UINT command);

    CRPModel& m_model;
    // (control, topic) pairs ending in 0, for WinHelp.
    std::vector<DWORD> m_helpIds;
};
