// The remote panel's command line.
#include "rpcmdline.h"

#include <inkw/password.h>

#include <algorithm>

CRPCommandLineInfo::~CRPCommandLineInfo() {
    inkw::password::wipe(m_strPassword);
    inkw::password::wipe(m_strKept);
}

void CRPCommandLineInfo::ParseParam(LPCSTR pszParam, BOOL bFlag, BOOL bLast) {
    const std::string param = pszParam ? pszParam : "";
    bool option = false;
    if (bFlag && lstrcmpiA(param.c_str(), "p") == 0) {
        option = true;
    } else if (param.size() >= 2 && param[0] != ' ' && param[1] == ':') {
        // The letter before the colon is not looked at.
        option = true;
        if (param.size() > 2) m_strPassword = param.substr(2);
    }
    if (option) {
        m_bPasswordOption = true;
        // The parameter and its prefix character leave the front of the kept line.
        size_t cut = std::min(m_strKept.size(), param.size() + 1);
        std::fill(m_strKept.begin(), m_strKept.begin() + static_cast<std::ptrdiff_t>(cut), '\0');
        m_strKept.erase(0, cut);
        size_t first = m_strKept.find_first_not_of(" \t");
        m_strKept.erase(0, first == std::string::npos ? m_strKept.size() : first);
        return;
    }
    if (bLast) {
        m_strFileName = m_strKept;
        m_nShellCommand = FileOpen;
    }
}
