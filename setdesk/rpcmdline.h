// The remote panel's command line: the password option ("/p", or a letter and a colon followed
// by the password) and then the printer name, which may hold blanks. The raw command line is
// kept and consumed from the front, so the name is taken exactly as it was written.
#pragma once
#include <string>

#include <afxwin.h>

class CRPCommandLineInfo : public CCommandLineInfo {
public:
    explicit CRPCommandLineInfo(LPCSTR lpCmdLine) : m_strKept(lpCmdLine ? lpCmdLine : "") {}
    ~CRPCommandLineInfo() override;
    void ParseParam(LPCSTR pszParam, BOOL bFlag, BOOL bLast) override;

    // The password of the option; empty when there was none or it was empty.
    std::string m_strPassword;
    bool m_bPasswordOption = false;

private:
    std::string m_strKept;
};
