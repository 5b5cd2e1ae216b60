// The launcher's three commands on real processes: the status window through LAMPHOST, the
// remote panel by its model's "RP" and "RPLevel", with the browser's password handed over
// privately, the failure messages, and the location dialog.
#include <inkw/automation.h>
#include <inkw/display.h>
#include <inkw/machine.h>
#include <inkw/machine_settings.h>
#include <inkw_test/text.h>
#include <winspool.h>

#include <expshellbrowser.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "guids.h"
#include "launcher_fixture.h"

namespace {

namespace automation = inkw::automation;
using inkw_test::cp932;
using launcher_test::kPanelPath;
using launcher_test::LauncherMachine;
using launcher_test::ShownBox;
using launcher_test::Started;

const std::string kPanelFailed = cp932(
    "　リモートパネルの起動に失敗しました。\n　リモートパネルが正しくインストールされているか、確認してくださ"
    "い。");
const std::string kStatusFailed = cp932(
    "　プリンタステータスウィンドウの起動に失敗しました。\n　プリンタステータスウィンドウが正しくインストール"
    "されて"
    "いるか、確認してください。");

// A browser as the folder browser is one: it tells its mode and the password it was given, or
// offers no IExpShellBrowser at all.
class PasswordBrowser final : public IShellBrowser, public IExpShellBrowser {
public:
    enum class Mode { NoInterface, List, Administrator };
    PasswordBrowser(Mode mode, std::string password) : mode_(mode), password_(std::move(password)) {}

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        *ppv = nullptr;
        if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IShellBrowser) ||
            IsEqualGUID(riid, IID_IOleWindow))
            *ppv = static_cast<IShellBrowser*>(this);
        else if (IsEqualGUID(riid, IID_IExpShellBrowser) && mode_ != Mode::NoInterface)
            *ppv = static_cast<IExpShellBrowser*>(this);
        if (!*ppv) return E_NOINTERFACE;
        ++refs;
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
    STDMETHODIMP GetWindow(HWND*) override { return E_NOTIMPL; }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP InsertMenusSB(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    STDMETHODIMP SetMenuSB(HMENU, HOLEMENU, HWND) override { return E_NOTIMPL; }
    STDMETHODIMP RemoveMenusSB(HMENU) override { return E_NOTIMPL; }
    STDMETHODIMP SetStatusTextSB(LPCOLESTR) override { return E_NOTIMPL; }
    STDMETHODIMP EnableModelessSB(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP TranslateAcceleratorSB(MSG*, WORD) override { return E_NOTIMPL; }
    STDMETHODIMP BrowseObject(PCUIDLIST_RELATIVE, UINT) override { return E_NOTIMPL; }
    STDMETHODIMP GetViewStateStream(DWORD, IStream**) override { return E_NOTIMPL; }
    STDMETHODIMP GetControlWindow(UINT, HWND*) override { return E_NOTIMPL; }
    STDMETHODIMP SendControlMsg(UINT, UINT, WPARAM, LPARAM, LRESULT* result) override {
        if (result) *result = 0;
        return S_OK;
    }
    STDMETHODIMP QueryActiveShellView(IShellView**) override { return E_NOTIMPL; }
    STDMETHODIMP OnViewWindowActive(IShellView*) override { return E_NOTIMPL; }
    STDMETHODIMP SetToolbarItems(LPTBBUTTONSB, UINT, UINT) override { return E_NOTIMPL; }
    STDMETHODIMP IsAdministratorMode() override { return mode_ == Mode::Administrator ? S_OK : S_FALSE; }
    STDMETHODIMP GetAdministratorPassword(LPCLSID clsid, LPSTR password) override {
        askedBy = clsid ? *clsid : GUID{};
        if (mode_ != Mode::Administrator) {
            password[0] = '\0';
            return E_FAIL;
        }
        lstrcpynA(password, password_.c_str(), 260);
        return S_OK;
    }

    ULONG refs = 1;
    GUID askedBy{};

private:
    Mode mode_;
    std::string password_;
};

class LauncherCommands : public LauncherMachine {
protected:
    void TearDown() override {
        if (extension_) {
            extension_->DestroyViewWindow();
            extension_->Release();
        }
        if (view_) DestroyWindow(view_);
        LauncherMachine::TearDown();
    }
    // A local view of a browser, as the folder makes one: the launcher's view extension created
    // in it, which gives the remote panel its browser.
    void openView(PasswordBrowser* browser) {
        view_ =
            CreateWindowExA(0, "Static", "view", WS_CHILD, 0, 0, 100, 100, window, nullptr, nullptr, nullptr);
        IShellFolder* element = nullptr;
        ASSERT_EQ(CoCreateInstance(toolhand::CLSID_TLRHandler, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IShellFolder, reinterpret_cast<void**>(&element)),
                  S_OK);
        ASSERT_EQ(element->GetUIObjectOf(view_, 0, nullptr, IID_IShellView, nullptr,
                                         reinterpret_cast<void**>(&extension_)),
                  S_OK);
        element->Release();
        FOLDERSETTINGS settings{FVM_DETAILS, 0};
        RECT rect{0, 0, 100, 100};
        HWND none = nullptr;
        ASSERT_EQ(extension_->CreateViewWindow(nullptr, &settings, browser, &rect, &none), S_OK);
    }
    void closeView() {
        extension_->DestroyViewWindow();
        extension_->Release();
        extension_ = nullptr;
    }
    static std::string statusLine(const std::string& printer) {
        char system[MAX_PATH] = {};
        GetSystemDirectoryA(system, MAX_PATH);
        return std::string(system) + "\\LAMPHOST.EXE /P:" + printer;
    }

    IShellView* extension_ = nullptr;
    HWND view_ = nullptr;
};

TEST_F(LauncherCommands, TheStatusWindowStartsOneHostPerPrinterWhateverItsModel) {
    addPrinter("QM450 2F", "ZOK Quillmark 450");
    addPrinter("Acme Sales", "Acme LaserWriter 9");
    IContextMenu* menu = menuFor({"QM450 2F", "Acme Sales"});
    EXPECT_EQ(invoke(menu, 10, window), S_OK);
    std::vector<Started> s = started(2);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].commandLine, statusLine("Acme Sales"));
    EXPECT_EQ(s[1].commandLine, statusLine("QM450 2F"));
    EXPECT_EQ(s[0].channel, "no channel");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LauncherCommands, AHostThatCannotStartIsReported) {
    addPrinter("QM450 2F", "ZOK Quillmark 450");
    char system[MAX_PATH] = {};
    GetSystemDirectoryA(system, MAX_PATH);
    ASSERT_TRUE(
        std::filesystem::remove(inkw::machine::hostPathFromDos(std::string(system) + "\\LAMPHOST.EXE")));
    EXPECT_EQ(invoke(menuFor({"QM450 2F"}), 10, window), E_FAIL);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Inkwarden");
    EXPECT_EQ(boxes[0].text, kStatusFailed);
    EXPECT_EQ(boxes[0].icon, UINT(MB_ICONWARNING));
}

TEST_F(LauncherCommands, TheRemotePanelsCommandLineFollowsItsLevelAndTheBrowsersMode) {
    addPrinter("Office 450 2F", "ZOK Quillmark 450");
    const std::string program = std::string("\"") + kPanelPath + "\"";
    struct Case {
        const char* name;
        std::optional<DWORD> level;
        PasswordBrowser::Mode mode;
        std::string commandLine, channel;
    } cases[] = {
        {"level 1, administrator", 1, PasswordBrowser::Mode::Administrator, program + " /p: Office 450 2F",
         "channel:Pw0rd-7"},
        {"level 1, list mode", 1, PasswordBrowser::Mode::List, program + " /p: Office 450 2F", "no channel"},
        {"level 0, administrator", 0, PasswordBrowser::Mode::Administrator, program + " Office 450 2F",
         "no channel"},
        {"no level", std::nullopt, PasswordBrowser::Mode::Administrator, program + " Office 450 2F",
         "no channel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setRemotePanel(kPanelPath, c.level);
        PasswordBrowser browser(c.mode, "Pw0rd-7");
        openView(&browser);
        size_t before = started().size();
        EXPECT_EQ(invoke(menuFor({"Office 450 2F"}), 11, window), S_OK);
        std::vector<Started> s = started(before + 1);
        ASSERT_EQ(s.size(), before + 1);
        auto it = std::find_if(s.begin(), s.end(), [&](const Started& one) {
            return one.commandLine == c.commandLine && one.channel == c.channel;
        });
        EXPECT_NE(it, s.end()) << "the last start was " << s.back().commandLine << " / " << s.back().channel;
        for (const Started& one : s) {
            EXPECT_EQ(one.commandLine.find("Pw0rd"), std::string::npos);
            EXPECT_EQ(one.arguments.find("Pw0rd"), std::string::npos) << one.arguments;
        }
        if (c.mode == PasswordBrowser::Mode::Administrator && c.level == 1u) {
            EXPECT_TRUE(IsEqualGUID(browser.askedBy, toolhand::CLSID_TLRHandler))
                << "the launcher names itself";
        }
        closeView();
        EXPECT_EQ(browser.refs, 1u) << "the view's end gives the browser back";
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LauncherCommands, EveryMissingPieceOfTheRemotePanelShowsMessage213) {
    addPrinter("Office 450 2F", "ZOK Quillmark 450");
    addPrinter("Acme Sales", "Acme LaserWriter 9");
    struct Case {
        const char* name;
        std::function<void()> arrange;
        PasswordBrowser::Mode mode;
        bool view;
        std::string printer;
    } cases[] = {
        {"no view", [] {}, PasswordBrowser::Mode::Administrator, false, "Office 450 2F"},
        {"a browser without the interface", [] {}, PasswordBrowser::Mode::NoInterface, true, "Office 450 2F"},
        {"no model key", [] {}, PasswordBrowser::Mode::Administrator, true, "Acme Sales"},
        {"no RP", [] { setRemotePanel(nullptr, 1); }, PasswordBrowser::Mode::Administrator, true,
         "Office 450 2F"},
        {"RP that is not there", [] { setRemotePanel("C:\\Program Files\\ZOK\\Inkwarden\\NONE.EXE", 1); },
         PasswordBrowser::Mode::Administrator, true, "Office 450 2F"},
        // Such a file can be made here, so only the refusal keeps the quotation from ending the
        // program's name early on its command line.
        {"RP with a quotation mark",
         [] {
             const char* odd = "C:\\Program Files\\ZOK\\Inkwarden\\SETDESK.EXE\" /x";
             launcher_test::placeStartedProgram(odd);
             setRemotePanel(odd, 0);
         },
         PasswordBrowser::Mode::Administrator, true, "Office 450 2F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setRemotePanel(kPanelPath, 1);
        c.arrange();
        PasswordBrowser browser(c.mode, "Pw0rd-7");
        if (c.view) openView(&browser);
        boxes.clear();
        EXPECT_EQ(invoke(menuFor({c.printer}), 11, window), E_FAIL);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "Inkwarden");
        EXPECT_EQ(boxes[0].text, kPanelFailed);
        EXPECT_EQ(boxes[0].icon, UINT(MB_ICONWARNING));
        if (c.view) closeView();
    }
    EXPECT_TRUE(started().empty());
}

TEST_F(LauncherCommands, AMixedSelectionStartsOnePanelAndReportsTheUnsupportedPrinter) {
    addPrinter("Office 450 2F", "ZOK Quillmark 450");
    addPrinter("Annex 450", "Quillmark 450");
    addPrinter("Acme Sales", "Acme LaserWriter 9");
    PasswordBrowser browser(PasswordBrowser::Mode::List, "");
    openView(&browser);
    // The result is that of the last printer.
    EXPECT_EQ(invoke(menuFor({"Office 450 2F", "Acme Sales", "Annex 450"}), 11, window), S_OK);
    std::vector<Started> s = started(2);
    ASSERT_EQ(s.size(), 2u);
    const std::string program = std::string("\"") + kPanelPath + "\"";
    EXPECT_EQ(s[0].commandLine, program + " /p: Annex 450");
    EXPECT_EQ(s[1].commandLine, program + " /p: Office 450 2F");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kPanelFailed);
    EXPECT_EQ(invoke(menuFor({"Office 450 2F", "Acme Sales"}), 11, window), E_FAIL);
    closeView();
}

TEST_F(LauncherCommands, TheLocationDialogWritesOnlyWhatOkConfirms) {
    setVersion(true);
    addPrinter("QM450", "ZOK Quillmark 450");
    auto location = [] {
        HANDLE h = nullptr;
        EXPECT_TRUE(OpenPrinterA(const_cast<LPSTR>("QM450"), &h, nullptr));
        DWORD needed = 0;
        GetPrinterA(h, 2, nullptr, 0, &needed);
        std::vector<BYTE> buffer(needed);
        EXPECT_TRUE(GetPrinterA(h, 2, buffer.data(), needed, &needed));
        ClosePrinter(h);
        auto* info = reinterpret_cast<PRINTER_INFO_2A*>(buffer.data());
        return std::string(info->pLocation ? info->pLocation : "");
    };
    auto setLocation = [](const std::string& text) {
        HANDLE h = nullptr;
        PRINTER_DEFAULTSA access{nullptr, nullptr, PRINTER_ALL_ACCESS};
        ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>("QM450"), &h, &access));
        DWORD needed = 0;
        GetPrinterA(h, 2, nullptr, 0, &needed);
        std::vector<BYTE> buffer(needed);
        ASSERT_TRUE(GetPrinterA(h, 2, buffer.data(), needed, &needed));
        reinterpret_cast<PRINTER_INFO_2A*>(buffer.data())->pLocation = const_cast<LPSTR>(text.c_str());
        ASSERT_TRUE(SetPrinterA(h, 2, buffer.data(), 0));
        ClosePrinter(h);
    };
    setLocation(cp932("3階 東側"));

    struct Case {
        const char* name;
        const char* typed;  // nullptr: Cancel
        std::string after;
    } cases[] = {
        {"Cancel", nullptr, cp932("3階 東側")},
        {"OK with new text", "Room 301", "Room 301"},
        {"OK with an empty text", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string shown, caption;
        HWND owner = nullptr;
        bool focused = false;
        int handler = automation::onModal([&](automation::ModalKind kind, HWND dialog) {
            if (kind != automation::ModalKind::Dialog) return false;
            caption = automation::windowText(dialog);
            owner = GetWindow(dialog, GW_OWNER);
            automation::Query q;
            q.id = 203;
            HWND edit = automation::findDescendant(dialog, q);
            shown = automation::windowText(edit);
            focused = GetFocus() == edit;
            if (const char* path = getenv("TOOLHAND_LOCATION_SNAPSHOT"))
                inkw::display::writeSnapshot(dialog, path);
            if (c.typed) SetWindowTextA(edit, c.typed);
            automation::click(GetDlgItem(dialog, c.typed ? IDOK : IDCANCEL));
            return true;
        });
        EXPECT_EQ(invoke(menuFor({"QM450"}, window), 12, window), S_OK);
        automation::removeModalHandler(handler);
        EXPECT_EQ(caption, cp932("場所の設定"));
        EXPECT_EQ(owner, window) << "owned by the window the menu was made for";
        EXPECT_TRUE(focused) << "the edit box has the focus";
        EXPECT_EQ(shown, cp932("3階 東側"));
        EXPECT_EQ(location(), c.after);
        setLocation(cp932("3階 東側"));
    }

    // A printer that is gone shows nothing.
    IContextMenu* menu = menuFor({"QM450"}, window);
    HANDLE h = nullptr;
    PRINTER_DEFAULTSA access{nullptr, nullptr, PRINTER_ALL_ACCESS};
    ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>("QM450"), &h, &access));
    ASSERT_TRUE(DeletePrinter(h));
    ClosePrinter(h);
    bool dialogShown = false;
    int handler = automation::onModal([&](automation::ModalKind kind, HWND dialog) {
        dialogShown = kind == automation::ModalKind::Dialog;
        EndDialog(dialog, 0);
        return true;
    });
    EXPECT_EQ(invoke(menu, 12, window), E_FAIL);
    automation::removeModalHandler(handler);
    EXPECT_FALSE(dialogShown);
}

}  // namespace
