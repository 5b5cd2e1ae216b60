// The remote panel's program object: the start, filled once.
#pragma once
#include <string>

#include <afxwin.h>

class CRPApp : public CWinApp {
public:
    CRPApp() = default;
    ~CRPApp() override;
    BOOL InitInstance() override;
    // Topic requests: the main window's own is ignored, a message box's opens in full in the help
    // file's window "tblshoot", every other one as a pop-up.
    void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT) override;

    // From the command line (or the launcher's private channel): the password and the printer.
    std::string m_strPassword;
    std::string m_strPrinterName;
    // The Shift key was down at the start.
    bool m_bShowPageCount = false;

private:
    void ReadHelpFile();
};
