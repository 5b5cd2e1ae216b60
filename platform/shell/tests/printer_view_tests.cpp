// The printer folder's view hosted by a small browser of the test's own: the list of the
// add-printer entry and the printers, the toolbar buttons, the status text, and the list
// following printers added and deleted through the spooler.
#include "shell_fixture.h"

#include <commctrl.h>
#include <objbase.h>

#include <inkw/automation.h>
#include <inkw/com_table.h>
#include <inkw_test/text.h>

namespace {

using inkw_test::cp932;
using shell_test::ShellMachine;

class TestBrowser final : public IShellBrowser {
public:
    explicit TestBrowser(HWND frame) : frame_(frame) {}
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        static const inkw::com::InterfaceEntry kInterfaces[] = {
            inkw::com::interfaceEntry<TestBrowser, IShellBrowser>(IID_IShellBrowser),
            inkw::com::interfaceEntry<TestBrowser, IShellBrowser>(IID_IOleWindow),
            {nullptr, nullptr},
        };
        return inkw::com::queryFromTable(this, kInterfaces, riid, ppv);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
    STDMETHODIMP GetWindow(HWND* phwnd) override {
        *phwnd = frame_;
        return S_OK;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP InsertMenusSB(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    STDMETHODIMP SetMenuSB(HMENU, HOLEMENU, HWND) override { return E_NOTIMPL; }
    STDMETHODIMP RemoveMenusSB(HMENU) override { return E_NOTIMPL; }
    STDMETHODIMP SetStatusTextSB(LPCOLESTR) override { return E_NOTIMPL; }
    STDMETHODIMP EnableModelessSB(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP TranslateAcceleratorSB(MSG*, WORD) override { return E_NOTIMPL; }
    STDMETHODIMP BrowseObject(PCUIDLIST_RELATIVE pidl, UINT wFlags) override {
        browsed.push_back(ILClone(pidl));
        browseFlags = wFlags;
        return S_OK;
    }
    STDMETHODIMP GetViewStateStream(DWORD grfMode, IStream** ppStrm) override {
        *ppStrm = nullptr;
        if (!state) {
            if (grfMode == STGM_READ) return E_FAIL;
            CreateStreamOnHGlobal(nullptr, TRUE, &state);
        }
        LARGE_INTEGER zero{};
        state->Seek(zero, STREAM_SEEK_SET, nullptr);
        state->AddRef();
        *ppStrm = state;
        return S_OK;
    }
    STDMETHODIMP GetControlWindow(UINT, HWND* phwnd) override {
        *phwnd = nullptr;
        return E_FAIL;
    }
    STDMETHODIMP SendControlMsg(UINT id, UINT uMsg, WPARAM, LPARAM lParam, LRESULT* pret) override {
        if (pret) *pret = 0;
        if (id == FCW_STATUS && uMsg == SB_SETTEXTA) status = reinterpret_cast<const char*>(lParam);
        return S_OK;
    }
    STDMETHODIMP QueryActiveShellView(IShellView**) override { return E_NOTIMPL; }
    STDMETHODIMP OnViewWindowActive(IShellView*) override { return S_OK; }
    STDMETHODIMP SetToolbarItems(LPTBBUTTONSB lpButtons, UINT nButtons, UINT) override {
        buttons.assign(lpButtons, lpButtons + nButtons);
        return S_OK;
    }

    ULONG refs = 1;
    IStream* state = nullptr;
    std::string status;
    std::vector<TBBUTTON> buttons;
    std::vector<LPITEMIDLIST> browsed;
    UINT browseFlags = 0;

private:
    HWND frame_;
};

class PrinterView : public ShellMachine {
protected:
    void SetUp() override {
        ShellMachine::SetUp();
        ASSERT_EQ(shell_test::addPrinter("QM450 2F"), ERROR_SUCCESS);
        ASSERT_EQ(shell_test::addPrinter("Sales"), ERROR_SUCCESS);
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "ViewTestFrame";
        RegisterClassA(&wc);
        frame = CreateWindowExA(0, "ViewTestFrame", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400,
                                nullptr, nullptr, nullptr, nullptr);
        browser = new TestBrowser(frame);
        folder = special(CSIDL_PRINTERS);
        ASSERT_NE(folder, nullptr);
    }
    void TearDown() override {
        if (browser->state) browser->state->Release();
        for (LPITEMIDLIST p : browser->browsed) ILFree(p);
        delete browser;
        DestroyWindow(frame);
        ShellMachine::TearDown();
    }
    IShellView* open(UINT mode, HWND* window, IShellFolder* of = nullptr) {
        IShellView* view = nullptr;
        EXPECT_EQ(
            (of ? of : folder)->CreateViewObject(frame, IID_IShellView, reinterpret_cast<void**>(&view)),
            S_OK);
        if (!view) return nullptr;
        FOLDERSETTINGS fs{mode, 0};
        RECT rc{0, 0, 500, 300};
        EXPECT_EQ(view->CreateViewWindow(nullptr, &fs, browser, &rc, window), S_OK);
        return view;
    }
    HWND listOf(HWND window) {
        inkw::automation::Query q;
        q.cls = "SysListView32";
        return inkw::automation::findDescendant(window, q);
    }
    static std::vector<std::string> texts(HWND list) {
        std::vector<std::string> out;
        int n = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char buffer[MAX_PATH] = {};
            LVITEMA item{};
            item.pszText = buffer;
            item.cchTextMax = sizeof buffer;
            SendMessageA(list, LVM_GETITEMTEXTA, i, reinterpret_cast<LPARAM>(&item));
            out.push_back(buffer);
        }
        return out;
    }
    HWND frame = nullptr;
    TestBrowser* browser = nullptr;
    IShellFolder* folder = nullptr;
};

TEST_F(PrinterView, ListsTheEntryAndThePrintersAndFollowsTheSpooler) {
    HWND window = nullptr;
    IShellView* view = open(FVM_DETAILS, &window);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetParent(window), frame);
    HWND list = listOf(window);
    ASSERT_NE(list, nullptr);
    inkw::automation::Query header;
    header.cls = "SysHeader32";
    EXPECT_NE(inkw::automation::findDescendant(list, header), nullptr);
    EXPECT_EQ(GetWindowLongA(list, GWL_STYLE) & LVS_TYPEMASK, LVS_REPORT);
    EXPECT_EQ(texts(list), (std::vector<std::string>{cp932("プリンタの追加"), "QM450 2F", "Sales"}));
    EXPECT_EQ(browser->status, cp932("3 個のオブジェクト"));

    // The delete and properties buttons, by their standard pictures.
    bool deleteButton = false, propertiesButton = false;
    for (const TBBUTTON& b : browser->buttons) {
        deleteButton = deleteButton || b.iBitmap == 5;
        propertiesButton = propertiesButton || b.iBitmap == 10;
    }
    EXPECT_TRUE(deleteButton);
    EXPECT_TRUE(propertiesButton);

    ASSERT_EQ(shell_test::addPrinter("Lobby"), ERROR_SUCCESS);
    inkw::automation::pumpUntilIdle();
    EXPECT_EQ(texts(list), (std::vector<std::string>{cp932("プリンタの追加"), "Lobby", "QM450 2F", "Sales"}));
    ASSERT_EQ(shell_test::deletePrinter("QM450 2F"), ERROR_SUCCESS);
    inkw::automation::pumpUntilIdle();
    EXPECT_EQ(texts(list), (std::vector<std::string>{cp932("プリンタの追加"), "Lobby", "Sales"}));
    EXPECT_EQ(browser->status, cp932("3 個のオブジェクト"));

    EXPECT_EQ(view->DestroyViewWindow(), S_OK);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(view->DestroyViewWindow(), E_UNEXPECTED);
    view->Release();
}

TEST_F(PrinterView, TheViewModeIsKeptInTheBrowsersViewState) {
    HWND window = nullptr;
    IShellView* view = open(FVM_DETAILS, &window);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->SaveViewState(), S_OK);
    view->DestroyViewWindow();
    view->Release();

    view = open(FVM_ICON, &window);
    ASSERT_NE(view, nullptr);
    FOLDERSETTINGS fs{};
    EXPECT_EQ(view->GetCurrentInfo(&fs), S_OK);
    EXPECT_EQ(fs.ViewMode, UINT(FVM_DETAILS));
    EXPECT_EQ(GetWindowLongA(listOf(window), GWL_STYLE) & LVS_TYPEMASK, LVS_REPORT);
    view->DestroyViewWindow();
    view->Release();

    IShellView* bad = nullptr;
    ASSERT_EQ(folder->CreateViewObject(frame, IID_IShellView, reinterpret_cast<void**>(&bad)), S_OK);
    HWND none = reinterpret_cast<HWND>(1);
    EXPECT_EQ(bad->CreateViewWindow(nullptr, nullptr, browser, nullptr, &none), E_POINTER);
    EXPECT_EQ(none, nullptr);
    bad->Release();
}

TEST_F(PrinterView, TheNetworkViewBrowsesContainersInTheSameBrowser) {
    ASSERT_TRUE(inkw::spooler::enableNetwork("WORKGROUP").ok());
    ASSERT_TRUE(inkw::spooler::addNetworkDomain("WORKGROUP").ok());
    ASSERT_TRUE(inkw::spooler::addNetworkServer("WORKGROUP", "PRTSRV", "Print server").ok());
    IShellFolder* net = special(CSIDL_NETWORK);
    ASSERT_NE(net, nullptr);
    HWND window = nullptr;
    IShellView* view = open(FVM_DETAILS, &window, net);
    ASSERT_NE(view, nullptr);
    HWND list = listOf(window);
    ASSERT_NE(list, nullptr);
    std::vector<std::string> shown = texts(list);
    ASSERT_GE(shown.size(), 1u);
    EXPECT_EQ(shown[0], "PRTSRV");
    ASSERT_EQ(browser->buttons.size(), 1u);
    EXPECT_EQ(browser->buttons[0].iBitmap, 10) << "only properties: network items are not deleted here";

    LVITEMA state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
    SetFocus(list);
    EXPECT_TRUE(inkw::automation::pressKey(VK_RETURN));
    ASSERT_EQ(browser->browsed.size(), 1u);
    EXPECT_EQ(browser->browseFlags, UINT(SBSP_SAMEBROWSER | SBSP_RELATIVE));
    STRRET s{};
    ASSERT_EQ(net->GetDisplayNameOf(browser->browsed[0], SHGDN_FORPARSING, &s), S_OK);
    char name[MAX_PATH];
    StrRetToBufA(&s, browser->browsed[0], name, sizeof name);
    EXPECT_STREQ(name, "\\\\PRTSRV");
    view->DestroyViewWindow();
    view->Release();
}

}  // namespace
