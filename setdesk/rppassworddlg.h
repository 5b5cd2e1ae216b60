// The password dialog (2700): one masked edit box for the administrator password.
#pragma once
#include <string>

#include <afxwin.h>

class CRPPasswordDlg : public CDialog {
public:
    explicit CRPPasswordDlg(CWnd* pParent = nullptr) : CDialog(2700, pParent) {}
    ~CRPPasswordDlg() override;

    // The stored "Password" value; false when the key cannot be opened or the value is shorter
    // than 2 bytes with its terminator (no password is asked then).
    static bool ReadStoredPassword(std::string& value);

    // The dialog's end when the gate must be tried again (a wrong password was entered).
    static constexpr INT_PTR kRetry = IDRETRY;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    std::string m_strEntered;
};
