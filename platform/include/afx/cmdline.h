// What a program's command line asks for: the shell command and the file named. A program with
// its own options derives from it and overrides ParseParam.
#pragma once
#include <string>

#include "object.h"

class CCommandLineInfo : public CObject {
public:
    enum {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDDE,
        AppUnregister,
        FileNothing = -1
    } m_nShellCommand = FileNew;
    std::string m_strFileName;

    // One parameter of the command line: bFlag when it began with "/" or "-" (taken off), bLast
    // for the last one. The first plain parameter names the file to open; the flag "p" asks to
    // print it; "Unregister" and "Unregserver" ask to unregister.
    virtual void ParseParam(LPCSTR pszParam, BOOL bFlag, BOOL bLast);
};
