// Modal dialogs on a dialog template, with data exchange between the controls and the members.
#pragma once
#include "dataexchange.h"
#include "wnd.h"

class CDialog : public CWnd {
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr)
        : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}
    // Runs the dialog; its end code (IDOK, IDCANCEL or what EndDialog was given), or -1 when it
    // cannot be created.
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);
    // Moves the data: FALSE fills the controls, TRUE reads and checks them (FALSE when a check failed).
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    UINT m_nIDTemplate;

protected:
    virtual void DoDataExchange(CDataExchange* pDX) { (void)pDX; }
    BOOL OnInitDialog() override;
    // OK reads the controls and ends the dialog with IDOK when they pass; Cancel ends with IDCANCEL.
    virtual void OnOK();
    virtual void OnCancel();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    CWnd* m_pParentWnd;
};
