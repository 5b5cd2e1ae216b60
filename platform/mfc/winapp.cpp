// The program object, its message loop and idle work, the command line, help and message boxes.
#include <afxwin.h>

namespace {

// The current program object, set by the constructor and reached through AfxGetApp. It is null
// until a CWinApp has been constructed, so the free functions below test it before use.
CWinApp* g_app = nullptr;

// Messages that say nothing happened (repaints and the caret's timer) do not restart idle work.
bool isIdleMessage(const MSG& msg) { return msg.message != WM_PAINT && msg.message != 0x0118; }

}  // namespace

CWinApp::CWinApp(LPCSTR lpszAppName) {
    g_app = this;
    if (lpszAppName) m_strAppName = lpszAppName;
}

CWinApp::~CWinApp() {
    for (CDocTemplate* t : m_templates) delete t;
    // Cleared only if it still names this object, since a CWinApp constructed later has taken the
    // pointer over.
    if (g_app == this) g_app = nullptr;
}

int CWinApp::ExitInstance() {
    if (!m_strHelpFilePath.empty() && m_pMainWnd)
        ::WinHelpA(m_pMainWnd->m_hWnd, m_strHelpFilePath.c_str(), HELP_QUIT, 0);
    return m_nExitCode;
}

int CWinApp::Run() {
    MSG msg{};
    LONG idleCount = 0;
    bool idle = true;
    for (;;) {
        // Idle work runs while the queue is empty and stops at the first FALSE. With the OnIdle
        // below, count 0 returns TRUE and count 1 returns FALSE, after which the thread sleeps in
        // GetMessageA. PM_NOREMOVE leaves the message for that call to fetch.
        while (idle && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
            if (!OnIdle(idleCount++)) idle = false;
        int got = ::GetMessageA(&msg, nullptr, 0, 0);
        // GetMessageA returns 0 for WM_QUIT, whose wParam carries the exit code, and -1 on an
        // error, when msg holds nothing to dispatch.
        if (got <= 0) {
            m_nExitCode = got < 0 ? -1 : static_cast<int>(msg.wParam);
            return ExitInstance();
        }
        if (!PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        // The message just handled may have changed what the commands depend on, so the count
        // restarts at 0, the value at which OnIdle refreshes the command UI.
        if (isIdleMessage(msg)) {
            idle = true;
            idleCount = 0;
        }
    }
}

BOOL CWinApp::OnIdle(LONG lCount) {
    if (lCount == 0)
        if (auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd); frame && frame->m_hWnd)
            frame->OnIdleUpdateCmdUI();
    return lCount < 1;
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg) {
    if (!m_pMainWnd || !m_pMainWnd->m_hWnd) return FALSE;
    // Messages for windows outside the main window's tree, and thread messages with a null hwnd,
    // are not offered to it; FALSE makes Run translate and dispatch them as usual.
    if (pMsg->hwnd != m_pMainWnd->m_hWnd && !::IsChild(m_pMainWnd->m_hWnd, pMsg->hwnd)) return FALSE;
    return m_pMainWnd->PreTranslateMessage(pMsg);
}

// Takes ownership: the destructor deletes what is stored here, so a template must come from new
// and be added once. Null is ignored.
void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
    if (pTemplate) {
        pTemplate->LoadTemplate();
        m_templates.push_back(pTemplate);
    }
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) {
    std::vector<std::string> params = AfxSplitCommandLine(m_lpCmdLine);
    for (size_t i = 0; i < params.size(); ++i) {
        std::string& p = params[i];
        // One switch character is stripped and reported as the flag. For "/p a.txt" the calls are
        // ParseParam("p", TRUE, FALSE) and ParseParam("a.txt", FALSE, TRUE).
        BOOL flag = !p.empty() && (p[0] == '/' || p[0] == '-');
        rCmdInfo.ParseParam(flag ? p.c_str() + 1 : p.c_str(), flag, i + 1 == params.size());
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo) {
    switch (rCmdInfo.m_nShellCommand) {
        case CCommandLineInfo::FileNew:
            OnFileNew();
            // OnFileNew returns nothing, so the presence of a main window afterwards stands for
            // success.
            return m_pMainWnd != nullptr;
        case CCommandLineInfo::FileOpen:
            return OpenDocumentFile(rCmdInfo.m_strFileName.c_str()) != nullptr;
        case CCommandLineInfo::FileNothing:
            return TRUE;
        default:
            // Printing, DDE and unregistration from the command line are not built in this framework.
            return FALSE;
    }
}

CDocument* CWinApp::OpenDocumentFile(LPCSTR lpszFileName) {
    CDocTemplate* t = GetFirstDocTemplate();
    return t ? t->OpenDocumentFile(lpszFileName) : nullptr;
}

void CWinApp::OnFileNew() {
    if (CDocTemplate* t = GetFirstDocTemplate()) t->OpenDocumentFile(nullptr);
}

void CWinApp::WinHelp(DWORD_PTR dwData, UINT nCmd) {
    if (m_strHelpFilePath.empty()) return;
    ::WinHelpA(m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr, m_strHelpFilePath.c_str(), nCmd, dwData);
}

void CWinApp::OnAppExit(UINT) {
    // WM_CLOSE is sent rather than the window destroyed, so the window's own close handling
    // decides whether the program ends.
    if (m_pMainWnd && m_pMainWnd->m_hWnd) m_pMainWnd->SendMessage(WM_CLOSE);
}

void CWinApp::OnHelpCommand(UINT nID) {
    switch (nID) {
        case ID_HELP_INDEX:
            WinHelp(0, HELP_INDEX);
            break;
        case ID_HELP_FINDER:
            WinHelp(0, HELP_FINDER);
            break;
        case ID_HELP_USING:
            WinHelp(0, HELP_HELPONHELP);
            break;
        default: {
            auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd);
            // The topic is the frame's help id moved up by the resource base; without a frame it
            // is the base itself.
            WinHelp(kHelpResourceBase + (frame ? frame->m_nIDHelp : 0), HELP_CONTEXT);
            break;
        }
    }
}

void CWinApp::OnUpdateHelpCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_strHelpFilePath.empty()); }

BOOL CWinApp::OnCmdMsg(UINT nID, int nCode, void* pExtra) {
    static const AFX_COMMAND_ENTRY<CWinApp> table[] = {
        {ID_APP_EXIT, ID_APP_EXIT, &CWinApp::OnAppExit, nullptr},
        {ID_HELP_INDEX, ID_HELP_USING, &CWinApp::OnHelpCommand, &CWinApp::OnUpdateHelpCommand},
        {ID_HELP, ID_HELP, &CWinApp::OnHelpCommand, &CWinApp::OnUpdateHelpCommand},
    };
    return AfxDispatchCommand(this, table, nID, nCode, pExtra);
}

CWinApp* AfxGetApp() { return g_app; }

HINSTANCE AfxGetInstanceHandle() {
    return g_app && g_app->m_hInstance ? g_app->m_hInstance : ::GetModuleHandleA(nullptr);
}

HINSTANCE AfxGetResourceHandle() { return AfxGetInstanceHandle(); }

CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

std::string AfxLoadString(UINT nID) {
    std::string text(4096, '\0');
    // LoadStringA returns the length without the terminator and 0 for a missing string, which
    // therefore becomes an empty text. Longer strings are cut to 4095 characters.
    int length = ::LoadStringA(AfxGetResourceHandle(), nID, text.data(), static_cast<int>(text.size()));
    text.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return text;
}

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT nIDHelp) {
    CWinApp* app = AfxGetApp();
    CWnd* main = AfxGetMainWnd();
    MSGBOXPARAMSA params{};
    params.cbSize = sizeof params;
    params.hwndOwner = main ? main->m_hWnd : nullptr;
    params.hInstance = AfxGetResourceHandle();
    params.lpszText = lpszText ? lpszText : "";
    // A null caption makes the system use its default title, so this also works before a program
    // object or name exists.
    params.lpszCaption = app && !app->m_strAppName.empty() ? app->m_strAppName.c_str() : nullptr;
    params.dwStyle = nType;
    params.dwContextHelpId = nIDHelp;
    return ::MessageBoxIndirectA(&params);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    std::string text = AfxLoadString(nIDPrompt);
    return AfxMessageBox(text.c_str(), nType,
                         nIDHelp == static_cast<UINT>(-1) ? HID_BASE_PROMPT + nIDPrompt : nIDHelp);
}

BOOL AfxWinInit(HINSTANCE hInstance, LPSTR lpCmdLine, int nCmdShow) {
    CWinApp* app = AfxGetApp();
    if (!app) return FALSE;
    // The instance must be set before the title is loaded below, because AfxLoadString finds its
    // module through it. A name given to the constructor is kept.
    app->m_hInstance = hInstance ? hInstance : ::GetModuleHandleA(nullptr);
    app->m_lpCmdLine = lpCmdLine;
    app->m_nCmdShow = nCmdShow;
    if (app->m_strAppName.empty()) app->m_strAppName = AfxLoadString(AFX_IDS_APP_TITLE);
    return TRUE;
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    (void)hPrevInstance;
    CWinApp* app = AfxGetApp();
    if (!app || !AfxWinInit(hInstance, lpCmdLine, nCmdShow)) return -1;
    if (!app->InitApplication() || !app->InitInstance()) {
        // InitInstance may fail after creating the main window, so the window goes before
        // ExitInstance runs; Run is never entered.
        if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd) app->m_pMainWnd->DestroyWindow();
        app->m_nExitCode = 1;
        return app->ExitInstance();
    }
    return app->Run();
}

std::vector<std::string> AfxSplitCommandLine(LPCSTR lpCmdLine) {
    std::vector<std::string> params;
    const char* p = lpCmdLine ? lpCmdLine : "";
    for (;;) {
        while (*p == ' ' || *p == '\t') ++p;
        if (!*p) break;
        std::string param;
        bool quoted = false;
        // Blanks end a parameter only outside quotes, and an unclosed quote runs to the end of the
        // line. A lone "" still yields an empty parameter.
        while (*p && (quoted || (*p != ' ' && *p != '\t'))) {
            // In a double-byte code page the second byte can equal a backslash, so both bytes are
            // copied together and never examined alone.
            if (::IsDBCSLeadByte(static_cast<BYTE>(*p)) && p[1]) {
                param.append(p, 2);
                p += 2;
            } else if (*p == '\\') {
                size_t n = 0;
                while (p[n] == '\\') ++n;
                if (p[n] == '"') {
                    param.append(n / 2, '\\');
                    p += n;
                    if (n % 2) {
                        param.push_back('"');
                        ++p;
                    }
                } else {
                    param.append(n, '\\');
                    p += n;
                }
            } else if (*p == '"') {
                // Inside quotes a doubled quote is one literal quote, and the quoted part goes on.
                if (quoted && p[1] == '"') {
                    param.push_back('"');
                    p += 2;
                } else {
                    quoted = !quoted;
                    ++p;
                }
            } else {
                param.push_back(*p++);
            }
        }
        params.push_back(std::move(param));
    }
    return params;
}
