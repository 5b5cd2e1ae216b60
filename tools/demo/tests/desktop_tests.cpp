// The main job's windows for a person, on an X server of the test's own: inkw-demo-desktop opens
// the status window, the remote panel and the printer browser in administrator mode, each its own
// program, as the README's main-job command does with a display. Everything the test does reaches
// them as a person's mouse and keyboard would, through the X server (XTEST); each step is checked
// by what it did: the windows on the screen, the programs' window trees, the registry, the
// printer's stored record.
#include <windows.h>

#include <inkw/codepage.h>
#include <inkw/password.h>
#include <inkw_test/fresh_machine.h>

#include "run_quietly.h"
#include "status_toolbar.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <X11/keysym.h>
#include <inkw_test/xserver.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

const std::string kStatusTitle = "Inkwarden PSW - Quillmark 450";
const std::string kPanelTitle = "Quillmark 450 - ﾘﾓｰﾄﾊﾟﾈﾙ";
const std::string kBrowserTitle = "Inkwarden プリンタ管理ユーティリティ";

using inkw_demo_test::runQuietly;

// Waits in real time (the programs run apart from the test's clock) until the condition holds.
bool waitUntil(const std::function<bool()>& condition, int seconds = 20) {
    auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (!condition()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A window of a program's window tree (its automation dump), found by its class and its text
// (UTF-8; whole, or only its start), from an offset of the dump on; at is where it stands.
struct Found {
    RECT rect{};
    bool visible = false;
    size_t at = 0;
};
std::optional<Found> readFound(const std::string& json, size_t at) {
    Found f;
    f.at = at;
    size_t v = json.find("\"visible\":", at);
    size_t r = json.find("\"rect\":[", at);
    if (v == std::string::npos || r == std::string::npos) return std::nullopt;
    f.visible = json.compare(v + 10, 4, "true") == 0;
    int l, t, rt, b;
    if (std::sscanf(json.c_str() + r, "\"rect\":[%d,%d,%d,%d]", &l, &t, &rt, &b) != 4) return std::nullopt;
    f.rect = RECT{l, t, rt, b};
    return f;
}
std::optional<Found> windowIn(const std::string& json, const std::string& cls, const std::string& text,
                              size_t from = 0, bool whole = true) {
    size_t at = json.find("\"class\":\"" + cls + "\",\"text\":\"" + text + (whole ? "\"" : ""), from);
    if (at == std::string::npos) return std::nullopt;
    return readFound(json, at);
}
// A control by its number, from an offset of the dump on (the first window there that has it).
std::optional<Found> controlIn(const std::string& json, int id, size_t from) {
    size_t at = json.find("\"id\":" + std::to_string(id) + ",", from);
    if (at == std::string::npos) return std::nullopt;
    return readFound(json, at);
}
// The text of the window found.
std::string textOf(const std::string& json, const Found& f) {
    size_t t = json.find("\"text\":\"", json.rfind("\"class\":", f.at));
    if (t == std::string::npos) return {};
    t += 8;
    return json.substr(t, json.find('"', t) - t);
}

// Where a text value stands in a dump: window texts are written "text":"..." and the texts of a
// window's drawing "text": "...".
size_t textAt(const std::string& json, const std::string& text, size_t from = 0, bool whole = true) {
    const std::string end = whole ? "\"" : "";
    size_t a = json.find("\"text\":\"" + text + end, from);
    size_t b = json.find("\"text\": \"" + text + end, from);
    return std::min(a, b);
}
bool drawsText(const std::string& json, const std::string& text) {
    return textAt(json, text) != std::string::npos;
}

// Where a window of this class drew a text (UTF-8) at its last paint, on the screen: the centre
// of the text's rectangle, from the client area's corner inside the window's border.
std::optional<POINT> drawnTextIn(const std::string& json, const std::string& cls, const std::string& text,
                                 bool whole = true) {
    size_t at = json.find("\"class\":\"" + cls + "\"");
    if (at == std::string::npos) return std::nullopt;
    int l, t, r, b, cw, ch, ol, ot, orr, ob;
    size_t rect = json.find("\"rect\":[", at), client = json.find("\"client\":[", at);
    size_t drawn = textAt(json, text, at, whole);
    if (rect == std::string::npos || client == std::string::npos || drawn == std::string::npos)
        return std::nullopt;
    size_t op = json.rfind("\"rect\": [", drawn);
    if (op == std::string::npos || op < at ||
        std::sscanf(json.c_str() + rect, "\"rect\":[%d,%d,%d,%d]", &l, &t, &r, &b) != 4 ||
        std::sscanf(json.c_str() + client, "\"client\":[%d,%d]", &cw, &ch) != 2 ||
        std::sscanf(json.c_str() + op, "\"rect\": [%d , %d , %d , %d ]", &ol, &ot, &orr, &ob) != 4)
        return std::nullopt;
    int bx = (r - l - cw) / 2, by = (b - t - ch) / 2;
    return POINT{l + bx + (ol + orr) / 2, t + by + (ot + ob) / 2};
}

// The menu open on the screen: a popup window of its own, above every other.
std::optional<inkw_test::XTop> openMenu(Display* dpy) {
    for (const inkw_test::XTop& t : inkw_test::topWindows(dpy))
        if (t.viewable && t.overrideRedirect) return t;
    return std::nullopt;
}

POINT centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

void click(Display* dpy, POINT p) { inkw_test::clickAt(dpy, int(p.x), int(p.y)); }

// Types plain ASCII letters and digits as keys.
void type(Display* dpy, const std::string& text) {
    for (char c : text) {
        char name[2] = {c, 0};
        inkw_test::tapKeysym(dpy, XStringToKeysym(name));
    }
}

void chord(Display* dpy, unsigned long modifier, unsigned long key) {
    inkw_test::pressKeysym(dpy, modifier, true);
    inkw_test::tapKeysym(dpy, key);
    inkw_test::pressKeysym(dpy, modifier, false);
}

std::optional<DWORD> storedDword(HKEY root, const char* key, const char* value) {
    HKEY k = nullptr;
    if (RegOpenKeyExA(root, key, 0, KEY_READ, &k) != ERROR_SUCCESS) return std::nullopt;
    DWORD number = 0, size = sizeof number, type = 0;
    LONG rc = RegQueryValueExA(k, value, nullptr, &type, reinterpret_cast<BYTE*>(&number), &size);
    RegCloseKey(k);
    if (rc != ERROR_SUCCESS || type != REG_DWORD) return std::nullopt;
    return number;
}

bool shown(Display* dpy, const std::string& title) {
    auto t = inkw_test::findTop(dpy, title);
    return t && t->viewable;
}

// Where a person clicks to open a window's first menu: just inside its frame, on the menu bar.
POINT firstMenuOf(const inkw_test::XTop& w) {
    int frame = GetSystemMetrics(SM_CXFRAME);
    int top = GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION);
    return POINT{w.x + frame + 12, w.y + top + GetSystemMetrics(SM_CYMENU) / 2};
}

std::optional<std::string> storedPassword() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Inkwarden", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    char text[260] = {};
    DWORD size = sizeof text - 1, type = 0;
    LONG rc = RegQueryValueExA(key, "Password", nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS) return std::nullopt;
    return std::string(text);
}

class DemoOnDisplay : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        ASSERT_EQ(runQuietly(INKW_INSTALL_PATH,
                             {"demo", "--lampwin", LAMPWIN_LIBRARY, "--lampbase", LAMPBASE_LIBRARY, "--hub",
                              STATHUB_LIBRARY, "--host", LAMPHOST_PROGRAM, "--setdesk", SETDESK_PROGRAM,
                              "--foldext", FOLDEXT_LIBRARY, "--foldview", FOLDVIEW_PROGRAM, "--grouper",
                              GROUPER_LIBRARY, "--toolhand", TOOLHAND_LIBRARY}),
                  0);
        std::string error;
        ASSERT_TRUE(server_.start(&error)) << error;
        ASSERT_TRUE(inkw_test::hasXTest(server_.display()));
    }
    void TearDown() override {
        if (launcher_ > 0) {
            ::kill(launcher_, SIGTERM);
            int status = 0;
            ::waitpid(launcher_, &status, 0);
        }
        FreshMachine::TearDown();
    }

    // The demo's windows, as the main-job command opens them on a display.
    void startDemo() {
        ::setenv("DISPLAY", server_.name().c_str(), 1);
        ::setenv("INKWARDEN_AUTOMATION_DUMP", dumpBase().c_str(), 1);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        char* argv[] = {const_cast<char*>(INKW_DEMO_DESKTOP_PATH), nullptr};
        int rc = posix_spawn(&launcher_, INKW_DEMO_DESKTOP_PATH, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::unsetenv("DISPLAY");
        ::unsetenv("INKWARDEN_AUTOMATION_DUMP");
        ASSERT_EQ(rc, 0);
    }
    // The launcher's exit status once it has ended within the time, else -1.
    int launcherEnds(int seconds = 20) {
        int status = 0;
        bool ended = waitUntil([&] { return ::waitpid(launcher_, &status, WNOHANG) == launcher_; }, seconds);
        if (!ended) return -1;
        launcher_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string dumpBase() const { return root() + "/dump.json"; }
    std::string dump(const char* program) const { return readFile(dumpBase() + "." + program); }
    // The process whose window the X window shows.
    DWORD ownerOf(const inkw_test::XTop& top) {
        DWORD pid = 0;
        GetWindowThreadProcessId(reinterpret_cast<HWND>(uintptr_t(top.hwnd)), &pid);
        return pid;
    }
    // Waits for the window of this class and text (whole, or its start) in a program's tree, shown
    // or hidden.
    std::optional<Found> waitForIn(const char* program, const std::string& cls, const std::string& text,
                                   bool whole = true, bool visible = true) {
        std::optional<Found> f;
        waitUntil([&] {
            f = windowIn(dump(program), cls, text, 0, whole);
            return f && f->visible == visible;
        });
        return f && f->visible == visible ? f : std::nullopt;
    }
    // A click on a window's status bar, as a person brings it forward; then it has the keyboard.
    void bringForward(Display* dpy, const std::string& title) {
        auto w = inkw_test::findTop(dpy, title);
        ASSERT_TRUE(w) << title;
        click(dpy, POINT{w->x + w->width / 2, w->y + w->height - GetSystemMetrics(SM_CYFRAME) - 6});
        HWND hwnd = reinterpret_cast<HWND>(uintptr_t(w->hwnd));
        ASSERT_TRUE(waitUntil([&] { return GetForegroundWindow() == hwnd; }))
            << title << " did not come forward";
    }
    // Waits until the remote panel has read the printer's settings into its tree and the status
    // window is shown, and both programs are back in their message loops: each takes the
    // foreground once more on the way (the panel when its tree takes the focus after the read,
    // the status window after it is shown), and a person's click meanwhile would lose the
    // keyboard to them.
    void waitUntilSettled(Display* dpy) {
        ASSERT_TRUE(waitUntil([&] { return dump("setdesk").find("自動縮小") != std::string::npos; }))
            << "the remote panel did not read the settings";
        ASSERT_TRUE(inkw_test::waitForTop(dpy, kStatusTitle));
        for (const std::string& title : {kPanelTitle, kStatusTitle}) {
            HWND w = FindWindowA(nullptr, inkw::cp932::fromUtf8(title).c_str());
            ASSERT_TRUE(w) << title;
            DWORD_PTR answer = 0;
            ASSERT_TRUE(SendMessageTimeoutA(w, WM_NULL, 0, 0, SMTO_NORMAL, 20000, &answer)) << title;
        }
    }
    // The browser's first question answered: no administrator password.
    void browserWithoutPassword(Display* dpy) {
        auto question = inkw_test::waitForTop(dpy, kBrowserTitle);
        ASSERT_TRUE(question);
        question_ = question->hwnd;
        auto no = waitForIn("foldview", "Button", "いいえ(&N)");
        ASSERT_TRUE(no);
        click(dpy, centre(no->rect));
        ASSERT_TRUE(waitUntil([] { return storedPassword() == std::string(); }));
    }

    // The browser's own window, once its question has gone: the question bears the same title
    // and its X window can outlast the dialog for a moment, owned by no process any more.
    std::optional<inkw_test::XTop> waitForBrowser(Display* dpy) {
        std::optional<inkw_test::XTop> found;
        waitUntil([&] {
            for (const inkw_test::XTop& t : inkw_test::topWindows(dpy))
                if (t.title == kBrowserTitle && t.viewable && t.hwnd != question_ && ownerOf(t) != 0) {
                    found = t;
                    return true;
                }
            return false;
        });
        return found;
    }

    inkw_test::XServer server_;
    pid_t launcher_ = 0;
    uint64_t question_ = 0;  // the browser's password question, once it was asked
};

// The three windows come up, each shown by a program of its own; the demo ends when the person
// has closed them, and nothing of it stays behind.
TEST_F(DemoOnDisplay, OpensTheThreeWindowsEachItsOwnProgramAndEndsWhenThePersonClosesThem) {
    startDemo();
    Display* dpy = server_.display();
    ASSERT_NO_FATAL_FAILURE(browserWithoutPassword(dpy));
    auto browser = waitForBrowser(dpy);
    auto panel = inkw_test::waitForTop(dpy, kPanelTitle);
    auto status = inkw_test::waitForTop(dpy, kStatusTitle);
    ASSERT_TRUE(browser && panel && status);
    ASSERT_NO_FATAL_FAILURE(waitUntilSettled(dpy));
    std::set<DWORD> programs{ownerOf(*status), ownerOf(*panel), ownerOf(*browser)};
    EXPECT_EQ(programs.size(), 3u);
    EXPECT_EQ(programs.count(0), 0u);
    EXPECT_EQ(programs.count(DWORD(launcher_)), 0u);

    // Each closed with Alt+F4 after a click on its caption gives it the keyboard.
    for (const std::string& title : {kBrowserTitle, kPanelTitle, kStatusTitle}) {
        auto w = inkw_test::findTop(dpy, title);
        ASSERT_TRUE(w) << title;
        click(dpy, POINT{w->x + w->width / 2, w->y + GetSystemMetrics(SM_CYFRAME) + 4});
        HWND hwnd = reinterpret_cast<HWND>(uintptr_t(w->hwnd));
        EXPECT_TRUE(waitUntil([&] { return GetForegroundWindow() == hwnd; }))
            << title << " did not come forward";
        chord(dpy, XK_Alt_L, XK_F4);
        EXPECT_TRUE(waitUntil([&] {
            auto now = inkw_test::findTop(dpy, title);
            return !now || !now->viewable;
        })) << title
            << " did not close";
    }
    EXPECT_EQ(launcherEnds(), 0);
    for (DWORD pid : programs) EXPECT_NE(::kill(pid_t(pid), 0), 0) << "program " << pid << " still runs";
}

// Ctrl+C at the main-job command (SIGINT) ends every program the demo opened.
TEST_F(DemoOnDisplay, AnInterruptEndsEveryProgramOfTheDemo) {
    startDemo();
    Display* dpy = server_.display();
    ASSERT_NO_FATAL_FAILURE(browserWithoutPassword(dpy));
    auto browser = waitForBrowser(dpy);
    auto panel = inkw_test::waitForTop(dpy, kPanelTitle);
    auto status = inkw_test::waitForTop(dpy, kStatusTitle);
    ASSERT_TRUE(browser && panel && status);
    std::set<DWORD> programs{ownerOf(*status), ownerOf(*panel), ownerOf(*browser)};
    ASSERT_EQ(programs.size(), 3u);
    ::kill(launcher_, SIGINT);
    EXPECT_EQ(launcherEnds(), 0);
    for (DWORD pid : programs) EXPECT_NE(::kill(pid_t(pid), 0), 0) << "program " << pid << " still runs";
    EXPECT_FALSE(inkw_test::findTop(dpy, kStatusTitle));
}

// The browser in administrator mode: its first question answered with a mouse click, the
// password typed twice in the dialog that follows, a click on its tree, and the password changed
// through its Tools menu.
TEST_F(DemoOnDisplay, TheBrowserSetsAPasswordOpensAFolderAtAClickAndChangesThePasswordFromItsMenu) {
    startDemo();
    Display* dpy = server_.display();
    ASSERT_TRUE(inkw_test::waitForTop(dpy, kBrowserTitle));
    auto yes = waitForIn("foldview", "Button", "はい(&Y)");
    ASSERT_TRUE(yes);
    click(dpy, centre(yes->rect));
    ASSERT_TRUE(inkw_test::waitForTop(dpy, "初期パスワードの設定"));
    ASSERT_TRUE(waitForIn("foldview", "#32770", "初期パスワードの設定"));
    type(dpy, "taro");
    inkw_test::tapKeysym(dpy, XK_Tab);
    type(dpy, "taro");
    inkw_test::tapKeysym(dpy, XK_Return);
    ASSERT_TRUE(waitUntil([] { return storedPassword().has_value(); }));
    EXPECT_TRUE(inkw::password::isDigest(*storedPassword()));
    EXPECT_TRUE(inkw::password::matches(*storedPassword(), "taro"));

    // The remote panel, opened next, asks for the password that is set now, and takes it.
    ASSERT_TRUE(inkw_test::waitForTop(dpy, "ﾘﾓｰﾄﾊﾟﾈﾙ"));
    ASSERT_TRUE(waitForIn("setdesk", "#32770", "ﾘﾓｰﾄﾊﾟﾈﾙ"));
    type(dpy, "taro");
    inkw_test::tapKeysym(dpy, XK_Return);
    EXPECT_TRUE(inkw_test::waitForTop(dpy, kPanelTitle)) << "the remote panel refused the password";
    ASSERT_NO_FATAL_FAILURE(waitUntilSettled(dpy));

    // A click on the local printers in the tree shows them in the view.
    ASSERT_TRUE(waitForIn("foldview", "FOLDVIEW", kBrowserTitle));
    std::optional<POINT> local;
    ASSERT_TRUE(waitUntil(
        [&] { return bool(local = drawnTextIn(dump("foldview"), "SysTreeView32", "利用可能なプリンタ")); }));
    EXPECT_FALSE(drawsText(dump("foldview"), "Quillmark 450 両面"));
    click(dpy, *local);
    EXPECT_TRUE(waitUntil([&] { return drawsText(dump("foldview"), "Quillmark 450 両面"); }))
        << "the view does not show the local printers";

    // Tools, then its password command: the old password and the new one twice.
    chord(dpy, XK_Alt_L, XK_t);
    ASSERT_TRUE(waitUntil([&] { return openMenu(dpy).has_value(); })) << "no menu opened";
    type(dpy, "p");
    ASSERT_TRUE(inkw_test::waitForTop(dpy, "パスワードの設定"));
    ASSERT_TRUE(waitForIn("foldview", "#32770", "パスワードの設定"));
    type(dpy, "taro");
    inkw_test::tapKeysym(dpy, XK_Tab);
    type(dpy, "hanako");
    inkw_test::tapKeysym(dpy, XK_Tab);
    type(dpy, "hanako");
    inkw_test::tapKeysym(dpy, XK_Return);
    EXPECT_TRUE(waitUntil([] {
        auto stored = storedPassword();
        return stored && inkw::password::matches(*stored, "hanako");
    })) << "the new password was not stored";
    EXPECT_TRUE(waitUntil([&] {
        auto dialog = inkw_test::findTop(dpy, "パスワードの設定");
        return !dialog || !dialog->viewable;
    }));
}

// The status window: a click on its document area's button opens that list and a click on its OK
// closes it; its Options menu opens the notification settings, where a click takes the toolbar
// away; and what is typed into the reprint dialog's copies stands there.
TEST_F(DemoOnDisplay, TheStatusWindowAnswersClicksItsMenusDialogsAndTyping) {
    startDemo();
    Display* dpy = server_.display();
    ASSERT_NO_FATAL_FAILURE(browserWithoutPassword(dpy));
    ASSERT_NO_FATAL_FAILURE(waitUntilSettled(dpy));
    ASSERT_NO_FATAL_FAILURE(bringForward(dpy, kStatusTitle));

    // A click on the toolbar's configuration button opens the printer's configuration; a click on
    // its OK closes it.
    auto toolbar = waitForIn("lamphost", "ToolbarWindow32", "");
    ASSERT_TRUE(toolbar);
    RECT button = inkw_demo_test::statusToolbarButton(inkw_demo_test::kConfigurationButton);
    click(dpy, POINT{toolbar->rect.left + (button.left + button.right) / 2,
                     toolbar->rect.top + (button.top + button.bottom) / 2});
    ASSERT_TRUE(inkw_test::waitForTop(dpy, "ﾌﾟﾘﾝﾀの構成情報")) << "the configuration did not open";
    auto configuration = waitForIn("lamphost", "#32770", "ﾌﾟﾘﾝﾀの構成情報");
    ASSERT_TRUE(configuration);
    auto ok = windowIn(dump("lamphost"), "Button", "OK", configuration->at);
    ASSERT_TRUE(ok);
    click(dpy, centre(ok->rect));
    EXPECT_TRUE(waitUntil([&] { return !shown(dpy, "ﾌﾟﾘﾝﾀの構成情報"); }))
        << "the configuration did not close";

    // Options, then the notification settings: the toolbar's check box off, then OK.
    chord(dpy, XK_Alt_L, XK_o);
    ASSERT_TRUE(waitUntil([&] { return openMenu(dpy).has_value(); })) << "the Options menu did not open";
    type(dpy, "n");
    ASSERT_TRUE(inkw_test::waitForTop(dpy, "通知形式のﾌﾟﾛﾊﾟﾃｨ"));
    auto settings = waitForIn("lamphost", "#32770", "通知形式のﾌﾟﾛﾊﾟﾃｨ");
    ASSERT_TRUE(settings);
    const std::string tree = dump("lamphost");
    auto check = windowIn(tree, "Button", "ﾂｰﾙﾊﾞｰ(", settings->at, false);
    ok = windowIn(tree, "Button", "OK", settings->at);
    ASSERT_TRUE(check && ok);
    click(dpy, centre(check->rect));
    click(dpy, centre(ok->rect));
    EXPECT_TRUE(waitUntil([&] { return !shown(dpy, "通知形式のﾌﾟﾛﾊﾟﾃｨ"); }));
    EXPECT_TRUE(waitForIn("lamphost", "ToolbarWindow32", "", true, false)) << "the toolbar is still shown";
    auto area =
        storedDword(HKEY_CURRENT_USER, "Software\\ZOK\\Inkwarden\\Quillmark 450\\PSW", "DisplayWindowArea");
    ASSERT_TRUE(area);
    EXPECT_EQ(*area & 1, 0u) << "the stored settings keep the toolbar";

    // Documents, then reprint: the copies typed into their field, and the dialog closed.
    chord(dpy, XK_Alt_L, XK_d);
    ASSERT_TRUE(waitUntil([&] { return openMenu(dpy).has_value(); })) << "the Documents menu did not open";
    type(dpy, "e");
    ASSERT_TRUE(inkw_test::waitForTop(dpy, "ﾘﾌﾟﾘﾝﾄ機能"));
    auto reprint = waitForIn("lamphost", "#32770", "ﾘﾌﾟﾘﾝﾄ機能");
    ASSERT_TRUE(reprint);
    auto copies = controlIn(dump("lamphost"), 537, reprint->at);
    ASSERT_TRUE(copies);
    click(dpy, centre(copies->rect));
    inkw_test::tapKeysym(dpy, XK_End);
    for (int i = 0; i < 3; ++i) inkw_test::tapKeysym(dpy, XK_BackSpace);
    type(dpy, "3");
    EXPECT_TRUE(waitUntil([&] {
        auto r = windowIn(dump("lamphost"), "#32770", "ﾘﾌﾟﾘﾝﾄ機能");
        auto c = r ? controlIn(dump("lamphost"), 537, r->at) : std::nullopt;
        return c && textOf(dump("lamphost"), *c) == "3";
    })) << "the copies do not read what was typed";
    inkw_test::tapKeysym(dpy, XK_Escape);
    EXPECT_TRUE(waitUntil([&] { return !shown(dpy, "ﾘﾌﾟﾘﾝﾄ機能"); })) << "the reprint dialog did not close";
}

// The remote panel: a click on a setting in its tree shows its pane, its Printer menu opens at a
// click on the menu bar, and its version box opens from its Help menu and closes. (Typing into the
// remote panel: its password, in the browser's test.)
TEST_F(DemoOnDisplay, TheRemotePanelShowsASettingsPaneAtAClickAndOpensItsMenusAndVersionBox) {
    startDemo();
    Display* dpy = server_.display();
    ASSERT_NO_FATAL_FAILURE(browserWithoutPassword(dpy));
    ASSERT_NO_FATAL_FAILURE(waitUntilSettled(dpy));
    ASSERT_NO_FATAL_FAILURE(bringForward(dpy, kPanelTitle));

    // A click on a setting in view shows its pane: the slider of 節電ﾓｰﾄﾞ.
    std::optional<POINT> item;
    ASSERT_TRUE(waitUntil(
        [&] { return bool(item = drawnTextIn(dump("setdesk"), "SysTreeView32", "節電ﾓｰﾄﾞ : 10分")); }));
    click(dpy, *item);
    EXPECT_TRUE(waitUntil([&] {
        auto slider = controlIn(dump("setdesk"), 3006, 0);
        return slider && slider->visible;
    })) << "the click did not show the setting's pane";

    // The Printer menu opens at a click on the menu bar; Esc closes it.
    auto frame = inkw_test::findTop(dpy, kPanelTitle);
    ASSERT_TRUE(frame);
    click(dpy, firstMenuOf(*frame));
    EXPECT_TRUE(waitUntil([&] { return openMenu(dpy).has_value(); })) << "the Printer menu did not open";
    inkw_test::tapKeysym(dpy, XK_Escape);
    EXPECT_TRUE(waitUntil([&] { return !openMenu(dpy).has_value(); })) << "the Printer menu did not close";

    // Help, then the version box, which Enter closes.
    chord(dpy, XK_Alt_L, XK_h);
    ASSERT_TRUE(waitUntil([&] { return openMenu(dpy).has_value(); })) << "the Help menu did not open";
    type(dpy, "a");
    EXPECT_TRUE(inkw_test::waitForTop(dpy, "ﾘﾓｰﾄﾊﾟﾈﾙのﾊﾞｰｼﾞｮﾝ情報")) << "the version box did not open";
    inkw_test::tapKeysym(dpy, XK_Return);
    EXPECT_TRUE(waitUntil([&] { return !shown(dpy, "ﾘﾓｰﾄﾊﾟﾈﾙのﾊﾞｰｼﾞｮﾝ情報"); }))
        << "the version box did not close";
}

}  // namespace
