// Dialog data exchange: moves values between a dialog's controls and its members, in either
// direction. A failed check shows its message and leaves the focus on the control.
#pragma once
#include <string>

#include "../windows.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}
    BOOL m_bSaveAndValidate;  // TRUE: controls to members
    CWnd* m_pDlgWnd;
    // Set by a check that failed; UpdateData then answers FALSE.
    BOOL m_bFailed = FALSE;
    // The control of the last exchange, which a following DDV_ check applies to.
    HWND m_hWndLastControl = nullptr;
    HWND PrepareCtrl(int nIDC);
    // Shows a check's message (string nIDPrompt, help context the same) and marks the failure.
    void Fail(UINT nIDPrompt);
};

// The text of an edit control (any length, in bytes).
void DDX_Text(CDataExchange* pDX, int nIDC, std::string& value);
// The value of an edit control as a number; a text that is not one fails the exchange.
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
// The check state of a check box (0, 1 or 2).
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// The selected radio button of the group that starts with nIDC (-1 for none).
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
// Limits the last control's text to nChars bytes when the dialog is filled; a longer text read
// back fails the exchange.
void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int nChars);
