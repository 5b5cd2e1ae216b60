// The browser as a program: what a second start does while one runs, and the registration
// switches. These start FOLDVIEW.EXE as processes of the test's machine. A process keeps the
// shared desktop of the first machine it used, so each test runs in a process of its own (as
// CTest runs them).
#include "browser_fixture.h"

#include <chrono>
#include <thread>

namespace {

using namespace foldview_test;

const std::string kListTitle = cp932("Inkwarden プリンタ一覧");
const std::string kAdminTitle = cp932("Inkwarden プリンタ管理ユーティリティ");
const std::string kNoticeTitle = cp932("Inkwarden 管理ツール");

class BrowserProgram : public BrowserMachine {
protected:
    void SetUp() override {
        BrowserMachine::SetUp();
        // No password is asked in administrator mode.
        HKEY key = nullptr;
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Inkwarden", 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr);
        RegSetValueExA(key, "Password", 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1);
        RegCloseKey(key);
    }
    void TearDown() override {
        for (HANDLE p : processes_) {
            if (WaitForSingleObject(p, 0) == WAIT_TIMEOUT) TerminateProcess(p, 9);
            CloseHandle(p);
        }
        if (other_) DestroyWindow(other_);
        BrowserMachine::TearDown();
    }

    HANDLE start(const std::string& arguments) {
        std::string line = "FOLDVIEW.EXE " + arguments;
        STARTUPINFOA si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        EXPECT_TRUE(CreateProcessA(FOLDVIEW_PROGRAM, line.data(), nullptr, nullptr, FALSE,
                                   NORMAL_PRIORITY_CLASS, nullptr, nullptr, &si, &pi))
            << GetLastError();
        if (pi.hThread) CloseHandle(pi.hThread);
        if (pi.hProcess) processes_.push_back(pi.hProcess);
        return pi.hProcess;
    }
    static HWND waitForWindow(const char* cls, const std::string& title) {
        for (int i = 0; i < 1000; ++i) {
            if (HWND w = FindWindowA(cls, title.c_str()); w && IsWindowVisible(w)) return w;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return nullptr;
    }
    // A message sent to another thread's window is answered only when that thread asks for its
    // messages: a window shown after its process first went idle (WaitForInputIdle answers once)
    // is waited for this way.
    static bool waitForMessageLoop(HWND w) {
        DWORD_PTR answer = 0;
        return SendMessageTimeoutA(w, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer) != 0;
    }
    static long waitForExit(HANDLE process) {
        for (int i = 0; i < 1000; ++i) {
            DWORD code = 0;
            if (GetExitCodeProcess(process, &code) && code != STILL_ACTIVE) return long(code);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }
    static bool waitForForeground(HWND w) {
        for (int i = 0; i < 500; ++i) {
            if (GetForegroundWindow() == w) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    static int countWindows(const std::string& title) {
        struct Count {
            const std::string* title;
            int n;
        } count{&title, 0};
        EnumWindows(
            [](HWND w, LPARAM p) -> BOOL {
                auto* c = reinterpret_cast<Count*>(p);
                char text[260] = {};
                GetWindowTextA(w, text, sizeof text);
                if (*c->title == text && IsWindowVisible(w)) ++c->n;
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&count));
        return count.n;
    }
    // A window of the test's own that holds the foreground before a start.
    void takeForeground() {
        if (!other_)
            other_ = CreateWindowExA(0, "Static", "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600, 400, 200,
                                     100, nullptr, nullptr, nullptr, nullptr);
        SetForegroundWindow(other_);
        automation::pumpUntilIdle();
        ASSERT_EQ(GetForegroundWindow(), other_);
    }

    std::vector<HANDLE> processes_;
    HWND other_ = nullptr;
};

TEST_F(BrowserProgram, TheRegistrationSwitchWithNoCopyRunningEndsAtOnceWritingNothing) {
    std::string machine = inkw_test::dumpRegistry(HKEY_LOCAL_MACHINE, "SOFTWARE");
    std::string user = inkw_test::dumpRegistry(HKEY_CURRENT_USER, "SOFTWARE");
    for (const char* line : {"/RegServer", "-UnregServer"}) {
        HANDLE p = start(line);
        EXPECT_EQ(waitForExit(p), 0) << line;
    }
    EXPECT_EQ(inkw_test::dumpRegistry(HKEY_LOCAL_MACHINE, "SOFTWARE"), machine);
    EXPECT_EQ(inkw_test::dumpRegistry(HKEY_CURRENT_USER, "SOFTWARE"), user);
    EXPECT_EQ(FindWindowA("FOLDVIEW", nullptr), nullptr);
}

TEST_F(BrowserProgram, ASecondStartOfTheSameModeBringsTheFirstForwardAndEnds) {
    HANDLE first = start("");
    // Once its loop waits, the browser has shown its window and no longer brings it forward.
    ASSERT_EQ(WaitForInputIdle(first, 60000), 0u);
    HWND window = FindWindowA("FOLDVIEW", kListTitle.c_str());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsWindowVisible(window));
    takeForeground();
    // The registration switch is handed over too.
    for (const char* line : {"", "/RegServer"}) {
        HANDLE second = start(line);
        EXPECT_EQ(waitForExit(second), 0) << line;
        EXPECT_TRUE(waitForForeground(window)) << line;
        takeForeground();
    }
    EXPECT_EQ(countWindows(kNoticeTitle), 0);
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(waitForExit(first), 0);
    EXPECT_EQ(FindWindowA("FOLDVIEW", nullptr), nullptr);
}

TEST_F(BrowserProgram, AnotherModeShowsTheNoticeOnceAndAThirdStartOnlyBringsTheNoticeForward) {
    HANDLE first = start("/ad");
    ASSERT_EQ(WaitForInputIdle(first, 60000), 0u);
    HWND window = FindWindowA("FOLDVIEW", kAdminTitle.c_str());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(waitForExit(start("")), 0);
    HWND notice = waitForWindow(nullptr, kNoticeTitle);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(waitForForeground(notice));
    ASSERT_TRUE(waitForMessageLoop(notice));

    takeForeground();
    EXPECT_EQ(waitForExit(start("-RegServer")), 0);
    EXPECT_TRUE(waitForForeground(notice));
    EXPECT_EQ(countWindows(kNoticeTitle), 1);

    // OK closes the notice; then the running window comes forward.
    PostMessageA(notice, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_TRUE(waitForForeground(window));
    // The owner comes forward as the dialog ends, a moment before the dialog's window goes.
    for (int i = 0; i < 500 && IsWindow(notice); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(IsWindow(notice));
    EXPECT_EQ(countWindows(kNoticeTitle), 0);
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(waitForExit(first), 0);
}

}  // namespace
