// The document/view framework as a program uses it: command lines split by the C run time's
// rules, a single-document program whose commands are routed view - document - frame - program
// with their menu states, the frame title from the document's, and dialogs with data exchange.
#include <gtest/gtest.h>
#include <inkw_test/fresh_machine.h>

#include <afxext.h>
#include <afxwin.h>
#include <inkw/automation.h>
#include <inkw/effects.h>
#include <inkw/machine_settings.h>

#include <string>
#include <vector>

namespace automation = inkw::automation;

namespace {

TEST(SplitCommandLine, FollowsTheRunTimesRules) {
    using Params = std::vector<std::string>;
    struct Case {
        const char* line;
        Params params;
    } cases[] = {
        {"", {}},
        {"  \t ", {}},
        {"a b\tc", {"a", "b", "c"}},
        {"\"a b\" c", {"a b", "c"}},
        {"a\\\"b", {"a\"b"}},
        {"a\\\\\"b c\"", {"a\\b c"}},
        {"a\\\\b", {"a\\\\b"}},
        {"\"a\"\"b\"", {"a\"b"}},
        {"x\"y z\"w", {"xy zw"}},
        // A double-byte character whose second byte is a backslash does not escape the quote.
        {"\"\x83\x5c\" z", {"\x83\x5c", "z"}},
    };
    for (const Case& c : cases) EXPECT_EQ(AfxSplitCommandLine(c.line), c.params) << c.line;
}

std::vector<std::string> g_calls;

class TestDoc : public CDocument {
    DECLARE_DYNCREATE(TestDoc)
public:
    bool checked = true;
    BOOL OnOpenDocument(LPCSTR path) override {
        if (std::string(path) == "refuse") return FALSE;
        SetTitle(path);
        return TRUE;
    }
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override {
        static const AFX_COMMAND_ENTRY<TestDoc> table[] = {
            {202, 202, &TestDoc::OnDocCommand, &TestDoc::OnUpdateDocCommand}};
        return AfxDispatchCommand(this, table, nID, nCode, pExtra);
    }
    void OnDocCommand(UINT) { g_calls.push_back("document 202"); }
    void OnUpdateDocCommand(CCmdUI* ui) {
        ui->Enable(FALSE);
        ui->SetCheck(checked);
    }
};
IMPLEMENT_DYNCREATE(TestDoc)

class TestView : public CFormView {
    DECLARE_DYNCREATE(TestView)
public:
    TestView() : CFormView(300) {}
    int updates = 0;
    void OnUpdate(CView*, LPARAM lHint, CObject*) override {
        ++updates;
        g_calls.push_back("update " + std::to_string(lHint));
    }
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override {
        static const AFX_COMMAND_ENTRY<TestView> table[] = {{201, 201, &TestView::OnViewCommand, nullptr}};
        if (AfxDispatchCommand(this, table, nID, nCode, pExtra)) return TRUE;
        return CFormView::OnCmdMsg(nID, nCode, pExtra);
    }
    void OnViewCommand(UINT) { g_calls.push_back("view 201"); }
};
IMPLEMENT_DYNCREATE(TestView)

class TestFrame : public CFrameWnd {
    DECLARE_DYNCREATE(TestFrame)
public:
    CToolBar toolBar;
    CStatusBar statusBar;

protected:
    int OnCreate(LPCREATESTRUCTA cs) override {
        if (CFrameWnd::OnCreate(cs) == -1) return -1;
        static const UINT buttons[] = {201, ID_SEPARATOR, 202, 203};
        static const UINT panes[] = {ID_SEPARATOR};
        if (!toolBar.Create(this) || !toolBar.SetButtons(buttons, 4) || !statusBar.Create(this) ||
            !statusBar.SetIndicators(panes, 1))
            return -1;
        return 0;
    }
};
IMPLEMENT_DYNCREATE(TestFrame)

class TestApp : public CWinApp {};

class Framework : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        g_calls.clear();
    }
    // Opens a document of the single-document template.
    CDocument* open(TestApp& app, const char* path) {
        static char line[] = "";
        AfxWinInit(nullptr, line, SW_SHOWNORMAL);
        if (!app.GetFirstDocTemplate())
            app.AddDocTemplate(new CSingleDocTemplate(100, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(TestFrame),
                                                      RUNTIME_CLASS(TestView)));
        return app.OpenDocumentFile(path);
    }
    static void close(TestApp& app) {
        if (app.m_pMainWnd) app.m_pMainWnd->SendMessage(WM_CLOSE);
        automation::pumpUntilIdle();
        MSG quit;
        PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }
};

TEST_F(Framework, CommandsGoToTheViewThenTheDocumentAndMenusShowTheirStates) {
    TestApp app;
    auto* doc = dynamic_cast<TestDoc*>(open(app, "Report"));
    ASSERT_TRUE(doc);
    HWND frame = app.m_pMainWnd->m_hWnd;
    EXPECT_TRUE(IsWindowVisible(frame));
    EXPECT_EQ(g_calls, std::vector<std::string>{"update 0"}) << "the first update brings the view up to date";
    g_calls.clear();

    HMENU file = GetSubMenu(GetMenu(frame), 0);
    SendMessageA(frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
    auto state = [&](UINT id) { return GetMenuState(file, id, MF_BYCOMMAND); };
    EXPECT_EQ(state(201) & (MF_GRAYED | MF_CHECKED), 0u) << "handled by the view: enabled";
    EXPECT_EQ(state(202) & (MF_GRAYED | MF_CHECKED), UINT(MF_GRAYED | MF_CHECKED))
        << "the document's update handler";
    EXPECT_EQ(state(203) & MF_GRAYED, UINT(MF_GRAYED)) << "nobody handles it";
    EXPECT_EQ(state(0xE142) & MF_GRAYED, UINT(MF_GRAYED)) << "help without a help file";
    doc->checked = false;
    app.m_strHelpFilePath = "C:\\HELP\\TEST.HLP";
    SendMessageA(frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
    EXPECT_EQ(state(202) & MF_CHECKED, 0u);
    EXPECT_EQ(state(0xE142) & MF_GRAYED, 0u);

    // Menu choices and accelerators run only enabled commands.
    SendMessageA(frame, WM_COMMAND, 201, 0);
    SendMessageA(frame, WM_COMMAND, 202, 0);
    SendMessageA(frame, WM_COMMAND, 203, 0);
    EXPECT_EQ(g_calls, std::vector<std::string>{"view 201"});
    // The program's loop hands keys to the frame's accelerators first.
    int filter = automation::addMessageFilter([&](MSG* m) { return app.PreTranslateMessage(m); });
    SetFocus(frame);
    automation::pressKey('V', automation::kCtrl);
    automation::pressKey('D', automation::kCtrl);
    automation::removeMessageFilter(filter);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"view 201", "view 201"})) << "Ctrl+D's command is disabled";
    g_calls = {"view 201"};

    doc->UpdateAllViews(nullptr, 7);
    doc->UpdateAllViews(doc->Views().front(), 8);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"view 201", "update 7"})) << "the sender is not told";
    close(app);
    EXPECT_FALSE(IsWindow(frame));
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST_F(Framework, TheFrameTitleFollowsTheDocumentsTitleAsTheSystemPutsIt) {
    {
        TestApp app;
        CDocument* doc = open(app, "Report");
        ASSERT_TRUE(doc);
        EXPECT_EQ(app.m_pMainWnd->GetWindowText(), "Report - Test App");
        doc->SetTitle("Other");
        EXPECT_EQ(app.m_pMainWnd->GetWindowText(), "Other - Test App");
        close(app);
    }
    ASSERT_TRUE(inkw::machine::setWindowsVersion(inkw::machine::WindowsVersion::WindowsNT351).ok());
    TestApp app;
    ASSERT_TRUE(open(app, "Report"));
    EXPECT_EQ(app.m_pMainWnd->GetWindowText(), "Test App - Report");
    close(app);
}

TEST_F(Framework, ARefusedDocumentLeavesNoFrameAndNoDocument) {
    TestApp app;
    EXPECT_EQ(open(app, "refuse"), nullptr);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(FindWindowA(nullptr, "Test App"), nullptr);
    EXPECT_EQ(dynamic_cast<CSingleDocTemplate*>(app.GetFirstDocTemplate())->GetOnlyDocument(), nullptr);
    // A new document afterwards gets the template's document name as its title.
    ASSERT_TRUE(open(app, nullptr));
    EXPECT_EQ(app.m_pMainWnd->GetWindowText(), "TestDoc - Test App");
    close(app);
}

TEST_F(Framework, HelpGoesToTheProgramsHelpFileWithTheAskersContext) {
    TestApp app;
    ASSERT_TRUE(open(app, "Report"));
    HWND frame = app.m_pMainWnd->m_hWnd;
    HELPINFO info{};
    info.cbSize = sizeof info;
    info.dwContextId = 61359;
    // Without a help file nothing is asked.
    inkw::effects::clear();
    SendMessageA(frame, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_TRUE(inkw::effects::read("WinHelpA").empty());

    app.m_strHelpFilePath = "C:\\HELP\\TEST.HLP";
    SendMessageA(frame, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    info.dwContextId = 0;
    SendMessageA(frame, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    SendMessageA(frame, WM_COMMAND, 0xE142, 0);
    auto calls = inkw::effects::read("WinHelpA");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].target, "C:\\HELP\\TEST.HLP");
    EXPECT_EQ(calls[0].flags, uint32_t(HELP_CONTEXT));
    EXPECT_EQ(calls[0].data, 61359u) << "a message box's own context";
    EXPECT_EQ(calls[1].flags, uint32_t(HELP_CONTEXT));
    EXPECT_EQ(calls[1].data, 0x20000u + 100u) << "the frame's context";
    EXPECT_EQ(calls[2].flags, uint32_t(HELP_INDEX));
    close(app);
}

TEST_F(Framework, BarsFollowTheCommandStatesWhenIdleAndTheStatusBarTellsWhatAMenuItemDoes) {
    TestApp app;
    ASSERT_TRUE(open(app, "Report"));
    auto* frame = dynamic_cast<TestFrame*>(app.m_pMainWnd);
    ASSERT_TRUE(frame);
    HWND toolbar = frame->toolBar.m_hWnd;
    ASSERT_TRUE(toolbar);
    // Before the first idle pass every button is as it was made.
    EXPECT_TRUE(SendMessageA(toolbar, TB_ISBUTTONENABLED, 203, 0));
    EXPECT_TRUE(app.OnIdle(0)) << "one more idle call is wanted";
    EXPECT_FALSE(app.OnIdle(1));
    EXPECT_TRUE(SendMessageA(toolbar, TB_ISBUTTONENABLED, 201, 0));
    EXPECT_FALSE(SendMessageA(toolbar, TB_ISBUTTONENABLED, 202, 0));
    EXPECT_TRUE(SendMessageA(toolbar, TB_ISBUTTONCHECKED, 202, 0));
    EXPECT_FALSE(SendMessageA(toolbar, TB_ISBUTTONENABLED, 203, 0));

    EXPECT_EQ(frame->statusBar.GetPaneText(0), "Ready");
    HMENU file = GetSubMenu(GetMenu(frame->m_hWnd), 0);
    SendMessageA(frame->m_hWnd, WM_MENUSELECT, MAKEWPARAM(201, MF_HILITE), reinterpret_cast<LPARAM>(file));
    EXPECT_EQ(frame->statusBar.GetPaneText(0), "Runs the view's command")
        << "the prompt up to its line break";
    SendMessageA(frame->m_hWnd, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_EQ(frame->statusBar.GetPaneText(0), "Ready") << "the menu closed";
    close(app);
}

class NameDialog : public CDialog {
public:
    NameDialog() : CDialog(400) {}
    std::string name = "first";
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, 401, name);
        DDV_MaxChars(pDX, name, 8);
    }
};

TEST_F(Framework, AModalDialogExchangesItsDataOnOkOnly) {
    TestApp app;
    std::string shown;
    int answer = IDOK;
    int handler = automation::onModal([&](automation::ModalKind kind, HWND dialog) {
        if (kind != automation::ModalKind::Dialog) return false;
        HWND edit = GetDlgItem(dialog, 401);
        shown = automation::windowText(edit);
        SetWindowTextA(edit, "second");
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, answer)));
        return true;
    });
    NameDialog dialog;
    answer = IDCANCEL;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(shown, "first");
    EXPECT_EQ(dialog.name, "first");
    answer = IDOK;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.name, "second");
    automation::removeModalHandler(handler);

    NameDialog missing;
    missing.m_nIDTemplate = 499;
    EXPECT_EQ(missing.DoModal(), -1);
}

}  // namespace
