// The launcher starting the real programs from the folder's local view: LAMPHOST with a test
// plug-in for the status window, and the remote panel, which binds its printer with the password
// the browser handed over without that password showing in any listing of the process. A process
// keeps the window desktop of the first machine it used, so each test runs in a process of its own
// (as CTest runs them).
#include <inkw/automation.h>
#include <inkw/machine.h>
#include <inkw/password.h>
#include <inkw_test/text.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host_browser.h"
#include "launcher_fixture.h"
#include "sim.h"

namespace {

namespace automation = inkw::automation;
namespace fs = std::filesystem;
using inkw_test::cp932;
using launcher_test::HostBrowser;
using launcher_test::kModelKey;
using launcher_test::kPanelPath;
using launcher_test::LauncherMachine;

// Clicks the toolbar buttons of the real local folder view and then looks for the windows of the
// processes this starts. SetUp first lets the base fixture lay down its recording programs, then
// copies the real ones over them and adds the plug-in, two printers and the password digest. A
// test calls show() before selectAndClick(), which needs the list and toolbar that show()
// prepares. The windows belong to other processes, so waiting is done by sleeping and looking
// again. TearDown sees those processes ended before it takes the view and the machine away.
constexpr CLSID kLocalFolder = {0x3ABC00D0, 0xD775, 0x11D1, {0x8A, 0x8F, 0xE4, 0x04, 0x0A, 0xC1, 0x00, 0x00}};
constexpr UINT kStatusButton = 0x600A, kPanelButton = 0x600B;
// The title starts with the printer's name, so this one fits "Office 450 2F" alone.
const std::string kPanelTitle = cp932("Office 450 2F - ﾘﾓｰﾄﾊﾟﾈﾙ");

std::string fileText(const std::string& path) {
    // A file that cannot be opened gives an empty string, in which no search finds anything. Zero
    // bytes are kept, so a search in a /proc command line covers all its arguments.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Waits in real time for a top-level window of another process.
HWND waitForWindow(const char* cls, const std::string& title, bool visible = true) {
    // Up to 1000 looks 10 ms apart, about ten seconds. A null class matches any class, and a
    // window that exists but is still hidden counts as not there yet unless the caller allows it.
    for (int i = 0; i < 1000; ++i) {
        HWND w = FindWindowA(cls, title.c_str());
        if (w && (!visible || IsWindowVisible(w))) return w;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return nullptr;
}

bool waitUntilGone(HWND w) {
    for (int i = 0; i < 1000 && IsWindow(w); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !IsWindow(w);
}

class RealPrograms : public LauncherMachine {
protected:
    void SetUp() override {
        LauncherMachine::SetUp();
        std::string error;
        // Runs after the base SetUp, which had put the recording program in these places; the copy
        // below replaces it at the remote panel's path too.
        ASSERT_TRUE(stathub::sim::installStandIns(STATHUB_LIBRARY, LAMPHOST_PROGRAM, &error)) << error;
        fs::copy_file(SETDESK_PROGRAM, inkw::machine::hostPathFromDos(kPanelPath),
                      fs::copy_options::overwrite_existing);
        HKEY key = nullptr;
        // Opening is enough here, since the base SetUp created the model key when it wrote "RP".
        ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kModelKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
        // Names the test plug-in for this model, the one whose windows the status test looks for
        // by class.
        RegSetValueExA(key, "PSW", 0, REG_SZ, reinterpret_cast<const BYTE*>(MODEL_PLUGIN),
                       DWORD(strlen(MODEL_PLUGIN) + 1));
        RegCloseKey(key);
        ::setenv("LAMPHOST_TEST_LOG", (root() + "/plugin.log").c_str(), 1);
        for (const char* name : {"Office 450 2F", "Office 450 3F"}) {
            // The printer must exist twice under one name: in the spooler, where the folder finds
            // it, and in the simulator.
            addPrinter(name, "ZOK Quillmark 450");
            stathub::sim::PrinterSpec spec;
            spec.name = name;
            ASSERT_EQ(stathub::sim::addPrinter(spec), 0);
        }
        // The registry receives just the digest. The clear password is held by the browser that
        // show(true) creates.
        auto digest = inkw::password::makeDigest("Pw0rd-7");
        ASSERT_TRUE(digest.ok());
        ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Inkwarden", 0, KEY_ALL_ACCESS, &key),
                  ERROR_SUCCESS);
        RegSetValueExA(key, "Password", 0, REG_SZ, reinterpret_cast<const BYTE*>(digest->c_str()),
                       DWORD(digest->size() + 1));
        RegCloseKey(key);
    }
    void TearDown() override {
        // Comes first, while the machine's folders still exist to recognise its processes by.
        endProgramsOfThisMachine();
        if (view_) {
            view_->DestroyViewWindow();
            view_->Release();
        }
        if (folder_) folder_->Release();
        // The view was created with this browser as its host, so the browser goes after the view.
        // All of this precedes the base TearDown, which closes COM.
        browser_.reset();
        ::unsetenv("LAMPHOST_TEST_LOG");
        LauncherMachine::TearDown();
    }
    void show(bool administrator) {
        // An administrator's browser carries the password whose digest SetUp stored; otherwise it
        // carries an empty one.
        browser_ = std::make_unique<HostBrowser>(administrator, administrator ? "Pw0rd-7" : "");
        ASSERT_EQ(CoCreateInstance(kLocalFolder, nullptr, CLSCTX_INPROC_SERVER, IID_IShellFolder,
                                   reinterpret_cast<void**>(&folder_)),
                  S_OK);
        IPersistFolder* persist = nullptr;
        ASSERT_EQ(folder_->QueryInterface(IID_IPersistFolder, reinterpret_cast<void**>(&persist)), S_OK);
        // The folder is initialised before a view is asked of it.
        ASSERT_EQ(persist->Initialize(nullptr), S_OK);
        persist->Release();
        ASSERT_EQ(folder_->CreateViewObject(browser_->pane, IID_IShellView, reinterpret_cast<void**>(&view_)),
                  S_OK);
        FOLDERSETTINGS settings{FVM_DETAILS, 0};
        RECT rect{0, 0, 600, 380};
        HWND window = nullptr;
        ASSERT_EQ(view_->CreateViewWindow(nullptr, &settings, browser_.get(), &rect, &window), S_OK);
        browser_->view = window;
        list_ = FindWindowExA(window, nullptr, "SysListView32", nullptr);
        ASSERT_NE(list_, nullptr);
        // Lets the messages queued by creating the view run out before a test touches the list.
        automation::pumpUntilIdle();
    }
    void selectAndClick(const std::vector<std::string>& names, UINT command) {
        SetFocus(list_);
        for (const std::string& n : names) {
            LVFINDINFOA find{};
            find.flags = LVFI_STRING;
            find.psz = n.c_str();
            // Index -1 starts the search at the first row. The result is -1 when no row has the
            // name, which the check below turns into a failure.
            int index = static_cast<int>(
                SendMessageA(list_, LVM_FINDITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
            ASSERT_GE(index, 0) << n;
            LVITEMA state{};
            // The mask limits the change to the selected bit. Earlier rows keep their selection,
            // so several names build a multiple selection.
            state.stateMask = state.state = LVIS_SELECTED;
            SendMessageA(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(index),
                         reinterpret_cast<LPARAM>(&state));
        }
        // Handles pending messages, so the selection has taken effect before the button is
        // clicked.
        automation::pumpUntilIdle();
        // The toolbar gives rectangles by position, not by command, so the command is first turned
        // into an index; the click then goes to the middle of that button.
        int index = static_cast<int>(SendMessageA(browser_->toolbar, TB_COMMANDTOINDEX, command, 0));
        RECT r{};
        SendMessageA(browser_->toolbar, TB_GETITEMRECT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&r));
        automation::click(browser_->toolbar, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }

    // The processes running a program from this machine's folders.
    std::vector<pid_t> programsOfThisMachine() const {
        std::vector<pid_t> found;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator("/proc", ec)) {
            std::string name = entry.path().filename();
            // Process folders have names made of digits alone; everything else in /proc is
            // skipped.
            if (name.find_first_not_of("0123456789") != std::string::npos) continue;
            std::error_code unreadable;
            // A process may end during the scan or refuse to show its link. It is then left out
            // instead of failing the scan.
            fs::path exe = fs::read_symlink(entry.path() / "exe", unreadable);
            // A match at position 0 means "starts with". The added slash keeps a root such as
            // /tmp/m1 from matching a program under /tmp/m12.
            if (!unreadable && exe.string().rfind(root() + "/", 0) == 0) found.push_back(std::stoi(name));
        }
        return found;
    }
    // Every program the test started has ended once its window is closed; one that a failed test
    // left running is ended here.
    void endProgramsOfThisMachine() {
        // Gives programs about five seconds to end by themselves; those still running afterwards
        // are reported as failures and killed.
        for (int i = 0; i < 500 && !programsOfThisMachine().empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        for (pid_t pid : programsOfThisMachine()) {
            ADD_FAILURE() << "process " << pid << " still runs";
            ::kill(pid, SIGKILL);
        }
    }

    std::unique_ptr<HostBrowser> browser_;
    IShellFolder* folder_ = nullptr;
    IShellView* view_ = nullptr;
    HWND list_ = nullptr;
};

TEST_F(RealPrograms, TwoPrintersGetTwoStatusWindowHosts) {
    show(false);
    selectAndClick({"Office 450 2F", "Office 450 3F"}, kStatusButton);
    HWND first = waitForWindow("LampTestPlugin", "Office 450 2F");
    HWND second = waitForWindow("LampTestPlugin", "Office 450 3F");
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    DWORD one = 0, two = 0;
    GetWindowThreadProcessId(first, &one);
    GetWindowThreadProcessId(second, &two);
    EXPECT_NE(one, two) << "one host per printer";
    EXPECT_NE(one, GetCurrentProcessId());
    for (HWND w : {first, second}) {
        // Posted, not sent, so the test does not block on another process. The plug-in's window is
        // expected to close in answer.
        PostMessageA(w, WM_USER + 500, 0, 0);
        EXPECT_TRUE(waitUntilGone(w));
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(RealPrograms, TheRemotePanelBindsWithTheBrowsersPasswordWhichNoListingShows) {
    show(true);
    selectAndClick({"Office 450 2F"}, kPanelButton);
    HWND panel = waitForWindow(nullptr, kPanelTitle);
    ASSERT_TRUE(panel) << "the handed password passed the remote panel's gate";
    DWORD pid = 0;
    GetWindowThreadProcessId(panel, &pid);
    std::string proc = "/proc/" + std::to_string(pid);
    // Command line and environment are the two places where a handed-over password could show up
    // in a process listing.
    EXPECT_EQ(fileText(proc + "/cmdline").find("Pw0rd-7"), std::string::npos);
    EXPECT_EQ(fileText(proc + "/environ").find("Pw0rd-7"), std::string::npos);
    // Proves that the search above looked at real content, since an empty text would also lack the
    // password. The path is searched in its lower-case host form.
    EXPECT_NE(fileText(proc + "/cmdline").find("inkwarden/setdesk.exe"), std::string::npos)
        << "the listing was read";
    PostMessageA(panel, WM_COMMAND, 5005, 0);
    EXPECT_TRUE(waitUntilGone(panel));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(RealPrograms, OutsideAdministratorModeTheRemotePanelAsksForThePassword) {
    show(false);
    selectAndClick({"Office 450 2F"}, kPanelButton);
    // The panel's own password dialog, in its own process; its frame stays hidden meanwhile.
    HWND gate = waitForWindow(nullptr, cp932("ﾘﾓｰﾄﾊﾟﾈﾙ"));
    ASSERT_TRUE(gate);
    // Passes both when the frame does not exist yet and when it exists but is hidden.
    EXPECT_FALSE(FindWindowA(nullptr, kPanelTitle.c_str()) &&
                 IsWindowVisible(FindWindowA(nullptr, kPanelTitle.c_str())));
    // Cancelling ends the dialog without a password, so the panel never gets past it in this test.
    PostMessageA(gate, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(waitUntilGone(gate));
}

}  // namespace
