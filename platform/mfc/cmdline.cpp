// The framework's own reading of a command line.
#include <afx/cmdline.h>

// Sorts one argument: a flag can select printing or unregistering, and the first plain argument
// becomes the file name, turning FileNew into FileOpen but leaving other commands alone.
void CCommandLineInfo::ParseParam(LPCSTR pszParam, BOOL bFlag, BOOL bLast) {
    (void)bLast;
    if (!pszParam) return;
    if (bFlag) {
        if (lstrcmpiA(pszParam, "p") == 0)
            m_nShellCommand = FilePrint;
        else if (lstrcmpiA(pszParam, "Unregister") == 0 || lstrcmpiA(pszParam, "Unregserver") == 0)
            m_nShellCommand = AppUnregister;
        return;
    }
    if (m_strFileName.empty()) {
        m_strFileName = pszParam;
        if (m_nShellCommand == FileNew) m_nShellCommand = FileOpen;
    }
}
