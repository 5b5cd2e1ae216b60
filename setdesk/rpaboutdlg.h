// The version box (1800): the program's name and the version of its file.
#pragma once
#include <afxwin.h>

class CRPAboutDlg : public CDialog {
public:
    explicit CRPAboutDlg(CWnd* pParent = nullptr) : CDialog(1800, pParent) {}

protected:
    BOOL OnInitDialog() override;
};
