// The remote panel's start.
#include "rpapp.h"

#include <inkw/password.h>

#include <commctrl.h>

#include "mainfrm.h"
#include "resource.h"
#include "rpcmdline.h"
#include "rpdoc.h"
#include "rpview.h"

namespace {

// ReadHelpFile appends the model text directly, so the closing backslash is needed.
constexpr const char kPrintersKey[] = "SOFTWARE\\ZOK\\Inkwarden\\Printers\\";
constexpr DWORD kHelpPathBytes = 260;
// Message boxes of the strings 5000 to 61999 have these topics.
constexpr DWORD_PTR kFirstBoxTopic = HID_BASE_PROMPT + 5000;
constexpr DWORD_PTR kLastBoxTopic = HID_BASE_PROMPT + 61999;

}  // namespace

// The password is wiped from memory before the string is released.
CRPApp::~CRPApp() { inkw::password::wipe(m_strPassword); }

// Any failure leaves the path empty, which turns WinHelp into a no-op and disables the frame's
// help command.
void CRPApp::ReadHelpFile() {
    m_strHelpFilePath.clear();
    std::string keyName = std::string(kPrintersKey) + AfxLoadString(IDS_MODEL_TEXT);
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyName.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    char path[kHelpPathBytes] = {};
    // One byte less than the zeroed buffer, so a stored value without its terminator still ends in
    // a zero.
    DWORD size = sizeof path - 1;
    DWORD type = 0;
    if (::RegQueryValueExA(key, "RPHLP", nullptr, &type, reinterpret_cast<BYTE*>(path), &size) ==
            ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ))
        m_strHelpFilePath = path;
    ::RegCloseKey(key);
}

void CRPApp::WinHelp(DWORD_PTR dwData, UINT nCmd) {
    if (m_strHelpFilePath.empty()) return;
    HWND main = m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
    // Only context topics are sorted below; other commands pass through unchanged.
    if (nCmd != HELP_CONTEXT) {
        ::WinHelpA(main, m_strHelpFilePath.c_str(), nCmd, dwData);
        return;
    }
    if (dwData == kHelpResourceBase + IDR_MAINFRAME) return;
    if (dwData >= kFirstBoxTopic && dwData <= kLastBoxTopic) {
        // The part after ">" names the help file's window in which the topic opens.
        std::string file = m_strHelpFilePath + ">tblshoot";
        ::WinHelpA(main, file.c_str(), HELP_CONTEXT, dwData);
        return;
    }
    ::WinHelpA(main, m_strHelpFilePath.c_str(), HELP_CONTEXTPOPUP, dwData);
}

BOOL CRPApp::InitInstance() {
    CRPView::s_exitPosted = 0;
    // A negative result means the key is down.
    if (::GetKeyState(VK_SHIFT) < 0) m_bShowPageCount = true;
    Enable3dControlsStatic();
    ::InitCommonControls();
    ReadHelpFile();

    AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CRPDoc), RUNTIME_CLASS(CMainFrame),
                                          RUNTIME_CLASS(CRPView)));

    CRPCommandLineInfo info(m_lpCmdLine);
    ParseCommandLine(info);
    // The tool launcher hands the password over privately; one typed by hand comes with "/p:".
    if (std::optional<std::string> handed = inkw::password::takeFromChannel())
        m_strPassword = std::move(*handed);
    else
        m_strPassword = info.m_strPassword;
    // What the command line parser calls a file name is the printer's name here.
    if (info.m_nShellCommand == CCommandLineInfo::FileOpen) m_strPrinterName = info.m_strFileName;

    // Opens the document and creates the frame, so the password and printer name must be stored
    // before this call.
    if (!ProcessShellCommand(info)) {
        AfxMessageBox(IDS_PRINTER_NOT_FOUND, MB_OK);
        // FALSE ends the program without entering the message loop.
        return FALSE;
    }
    if (m_pMainWnd) m_pMainWnd->UpdateWindow();
    return TRUE;
}
