// The program object: its start (InitInstance), its message loop with idle work, its document
// templates, the command line and help.
#pragma once
#include <string>
#include <vector>

#include "cmdtarget.h"

class CWnd;
class CDocument;
class CDocTemplate;
class CCommandLineInfo;

// Commands the program object handles.
#define ID_APP_EXIT 0xE141
#define ID_HELP_INDEX 0xE142
#define ID_HELP_FINDER 0xE143
#define ID_HELP_USING 0xE144
#define ID_HELP 0xE146

class CWinApp : public CCmdTarget {
public:
    // The one program object of the process; lpszAppName NULL takes string AFX_IDS_APP_TITLE.
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;

    HINSTANCE m_hInstance = nullptr;
    LPSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = SW_SHOWDEFAULT;
    std::string m_strAppName;
    // The help file; empty when the program has none (help commands then do nothing).
    std::string m_strHelpFilePath;
    CWnd* m_pMainWnd = nullptr;

    virtual BOOL InitApplication() { return TRUE; }
    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance();
    // The message loop; its answer is the program's exit code.
    virtual int Run();
    // Idle work, lCount counting the calls since the last message; TRUE asks for another call.
    virtual BOOL OnIdle(LONG lCount);
    virtual BOOL PreTranslateMessage(MSG* pMsg);

    void AddDocTemplate(CDocTemplate* pTemplate);
    CDocTemplate* GetFirstDocTemplate() const { return m_templates.empty() ? nullptr : m_templates.front(); }
    // Splits m_lpCmdLine by the C run time's rules and gives each parameter to rCmdInfo.
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    // Carries out the shell command; FALSE when it failed (the program should end).
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);
    virtual CDocument* OpenDocumentFile(LPCSTR lpszFileName);
    void OnFileNew();

    // Help from the program's help file; nothing when it has none.
    virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT);
    // Dialog controls draw with their three-dimensional look on this system by themselves.
    BOOL Enable3dControlsStatic() { return TRUE; }

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;

    // The exit code: what the quit message carried, or 1 when InitInstance failed.
    int m_nExitCode = 0;
    // Help contexts of frames and dialogs are this plus their resource number.
    static constexpr DWORD kHelpResourceBase = 0x20000;

protected:
    void OnAppExit(UINT nID);
    void OnHelpCommand(UINT nID);
    void OnUpdateHelpCommand(CCmdUI* pCmdUI);

private:
    std::vector<CDocTemplate*> m_templates;
};

CWinApp* AfxGetApp();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
CWnd* AfxGetMainWnd();
// Loads string nID of the program's resources; empty when there is none.
std::string AfxLoadString(UINT nID);
// Help contexts of message boxes shown from a string are this plus the string's number.
#define HID_BASE_PROMPT 0x00030000UL
// A message box over the main window with the program's title; the help context is nIDHelp, or
// HID_BASE_PROMPT plus the string's number when nIDHelp is (UINT)-1.
int AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);
// Starts the program object: InitApplication, InitInstance, then Run when it succeeded.
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
// Sets the program object's instance, command line and show command.
BOOL AfxWinInit(HINSTANCE hInstance, LPSTR lpCmdLine, int nCmdShow);
// The parameters of a command line by the C run time's rules (blanks separate; quotes group;
// backslashes before a quote halve).
std::vector<std::string> AfxSplitCommandLine(LPCSTR lpCmdLine);
