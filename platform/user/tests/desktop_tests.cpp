// The shared desktop: a second process's windows are found, enumerated, shown, brought to the
// foreground and posted to; broadcasts reach it; its windows vanish when it dies.
#include <gtest/gtest.h>
#include <inkw_test/fresh_machine.h>
#include <windows.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <fstream>
#include <iterator>
#include <string>
#include <map>
#include <thread>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

std::map<UINT, std::pair<WPARAM, int>> g_got;  // message -> last wParam, count
LRESULT CALLBACK hostProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_USER + 8) return LRESULT(w + 100);
    if (m > WM_USER || m == WM_ACTIVATEAPP) {
        g_got[m].first = w;
        ++g_got[m].second;
    }
    return DefWindowProcA(h, m, w, l);
}

// Pumps until a message has come, in real time: the other process runs on its own.
bool waitFor(UINT msg, int count = 1) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        if (g_got[msg].second >= count) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// Each test leaves the process as it found it for the next one: no window of its own, the host
// class unregistered, nothing in the queue and no message counted.
class Desktop : public inkw_test::FreshMachine {
protected:
    void TearDown() override {
        std::vector<HWND> own;
        EnumWindows(
            [](HWND w, LPARAM list) -> BOOL {
                DWORD pid = 0;
                GetWindowThreadProcessId(w, &pid);
                if (pid == GetCurrentProcessId()) reinterpret_cast<std::vector<HWND>*>(list)->push_back(w);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&own));
        for (HWND w : own)
            if (IsWindow(w)) DestroyWindow(w);
        UnregisterClassA("InkwHost", nullptr);
        // A peer's word that came after the test looked is no answer to the next test.
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        }
        g_got.clear();
        FreshMachine::TearDown();
    }
};

TEST_F(Desktop, TwoProcessesFindAndSignalEachOther) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = hostProc;
    wc.lpszClassName = "InkwHost";
    ASSERT_TRUE(RegisterClassA(&wc));
    HWND host = CreateWindowExA(0, "InkwHost", "host", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr,
                                nullptr, nullptr);
    ASSERT_TRUE(host);

    pid_t pid;
    char* argv[] = {const_cast<char*>(INKW_DESKTOP_PEER), nullptr};
    // The peer also keeps its window tree in a file, the automation form for programs.
    std::string dump = root() + "/peer-tree.json";
    ::setenv("INKWARDEN_AUTOMATION_DUMP", dump.c_str(), 1);
    ASSERT_EQ(posix_spawn(&pid, INKW_DESKTOP_PEER, nullptr, nullptr, argv, environ), 0);
    ::unsetenv("INKWARDEN_AUTOMATION_DUMP");
    ASSERT_TRUE(waitFor(WM_USER + 1)) << "the peer never greeted";
    EXPECT_EQ(g_got[WM_USER + 1].first, WPARAM(pid));

    HWND peer = FindWindowA("inkwpeer", "peer");
    ASSERT_TRUE(peer);
    EXPECT_TRUE(IsWindow(peer));
    EXPECT_TRUE(IsWindowVisible(peer));
    char buf[32];
    EXPECT_EQ(GetWindowTextA(peer, buf, sizeof buf), 4);
    EXPECT_EQ(GetClassNameA(peer, buf, sizeof buf), 8);
    EXPECT_STREQ(buf, "InkwPeer");
    DWORD owner = 0;
    GetWindowThreadProcessId(peer, &owner);
    EXPECT_EQ(owner, DWORD(pid));
    struct Seen {
        HWND peer;
        bool found = false;
    } seen{peer};
    EnumWindows(
        [](HWND h, LPARAM l) -> BOOL {
            auto* s = reinterpret_cast<Seen*>(l);
            if (h == s->peer) s->found = true;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&seen));
    EXPECT_TRUE(seen.found);

    ASSERT_TRUE(PostMessageA(peer, WM_USER + 2, 0, 41));
    ASSERT_TRUE(waitFor(WM_USER + 3));
    EXPECT_EQ(g_got[WM_USER + 3].first, WPARAM(42));

    // The peer's child window exists here too and takes what is posted to it.
    ASSERT_TRUE(waitFor(WM_USER + 12)) << "the peer never told its child window";
    HWND child = reinterpret_cast<HWND>(g_got[WM_USER + 12].first);
    EXPECT_TRUE(IsWindow(child));
    ASSERT_TRUE(PostMessageA(child, WM_USER + 2, 0, 9));
    ASSERT_TRUE(waitFor(WM_USER + 3, 2));
    EXPECT_EQ(g_got[WM_USER + 3].first, WPARAM(10));
    EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(child) + 1)));

    // Sends wait for the answer; the sender answers the receiver's own send back meanwhile.
    EXPECT_EQ(SendMessageA(peer, WM_USER + 6, 14, 0), 42);
    EXPECT_EQ(SendMessageA(peer, WM_USER + 7, 1, 0), 102);
    DWORD_PTR answer = 0;
    EXPECT_TRUE(SendMessageTimeoutA(peer, WM_USER + 6, 2, 0, SMTO_NORMAL, 5000, &answer));
    EXPECT_EQ(answer, DWORD_PTR(6));
    SetLastError(0);
    EXPECT_EQ(SendMessageA(peer, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("x")), 0);  // a pointer cannot cross
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));

    EXPECT_TRUE(ShowWindow(peer, SW_HIDE));  // it was visible
    EXPECT_FALSE(IsWindowVisible(peer));
    EXPECT_FALSE(ShowWindow(peer, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(peer));
    ShowWindow(host, SW_SHOW);
    EXPECT_EQ(GetForegroundWindow(), host);
    EXPECT_TRUE(SetForegroundWindow(peer));
    EXPECT_EQ(GetForegroundWindow(), peer);
    ASSERT_TRUE(waitFor(WM_ACTIVATEAPP, 2));  // activated by the show, then left for the peer
    EXPECT_EQ(g_got[WM_ACTIVATEAPP].first, WPARAM(FALSE));
    EXPECT_EQ(GetActiveWindow(), nullptr);

    std::string tree;
    for (int i = 0; i < 500 && tree.find("\"class\":\"InkwPeer\",\"text\":\"peer\"") == std::string::npos;
         ++i) {
        std::ifstream f(dump);
        tree.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_NE(tree.find("\"class\":\"InkwPeer\",\"text\":\"peer\""), std::string::npos) << tree;
    struct stat st {};
    ASSERT_EQ(::stat(dump.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the tree is its owner's to read";

    SendMessageA(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>("Devices"));
    ASSERT_TRUE(waitFor(WM_USER + 4));
    EXPECT_EQ(g_got[WM_USER + 4].first, WPARAM(7));  // the text crossed with the message

    // A window the peer destroys is gone here as soon as its DestroyWindow has returned, however
    // often it was looked at before.
    HWND second = reinterpret_cast<HWND>(SendMessageA(peer, WM_USER + 13, 0, 0));
    ASSERT_TRUE(second);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(IsWindow(second));
    EXPECT_TRUE(PostMessageA(second, WM_NULL, 0, 0));
    EXPECT_EQ(SendMessageA(peer, WM_USER + 14, 0, 0), TRUE);
    EXPECT_FALSE(IsWindow(second));
    EXPECT_FALSE(PostMessageA(second, WM_NULL, 0, 0));
    EXPECT_TRUE(IsWindow(peer));

    PostMessageA(peer, WM_USER + 5, 0, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_FALSE(IsWindow(peer));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(FindWindowA("InkwPeer", nullptr), nullptr);
    EXPECT_FALSE(PostMessageA(peer, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_EQ(GetForegroundWindow(), nullptr);
    DestroyWindow(host);
}

// Focus set in a window that is not shown yet (as a dialog does while it is made) activates it for
// its thread, but the foreground stays with the shown window until the hidden one is shown: a
// program that hands over to a running copy before it shows anything must not take the
// foreground from the copy it hands over to.
TEST_F(Desktop, AHiddenWindowThatGetsTheFocusLeavesTheForegroundWhereItIs) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = hostProc;
    wc.lpszClassName = "InkwHost";
    ASSERT_TRUE(RegisterClassA(&wc));
    HWND shown = CreateWindowExA(0, "InkwHost", "shown", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr,
                                 nullptr, nullptr);
    HWND hidden = CreateWindowExA(0, "InkwHost", "hidden", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr,
                                  nullptr, nullptr, nullptr);
    ASSERT_TRUE(shown && hidden);
    HWND child = CreateWindowExA(0, "InkwHost", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, hidden, nullptr,
                                 nullptr, nullptr);
    ASSERT_TRUE(child);
    ShowWindow(shown, SW_SHOW);
    ASSERT_EQ(GetForegroundWindow(), shown);

    SetFocus(child);
    EXPECT_EQ(GetFocus(), child);
    EXPECT_EQ(GetActiveWindow(), hidden);
    EXPECT_EQ(GetForegroundWindow(), shown);
    SetActiveWindow(hidden);
    EXPECT_EQ(GetForegroundWindow(), shown);

    ShowWindow(hidden, SW_SHOW);
    EXPECT_EQ(GetForegroundWindow(), hidden) << "shown, it takes the foreground";
    DestroyWindow(hidden);
    // Asked for by name, a hidden window takes the foreground as a shown one does.
    hidden = CreateWindowExA(0, "InkwHost", "hidden", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr,
                             nullptr, nullptr);
    EXPECT_TRUE(SetForegroundWindow(hidden));
    EXPECT_EQ(GetForegroundWindow(), hidden);
}

}  // namespace

// Two processes that take the foreground at the same moment: whichever wins, the other one's
// window is told and loses its activation, so exactly one window is active and it holds the
// foreground. Messages between two processes keep their order, so each side's notice has been
// handled when the checks are made.
TEST_F(Desktop, TwoProcessesTakingTheForegroundAtOnceLeaveOneActiveWindow) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = hostProc;
    wc.lpszClassName = "InkwHost";
    ASSERT_TRUE(RegisterClassA(&wc));
    HWND host = CreateWindowExA(0, "InkwHost", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 50, 50,
                                nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(host);
    pid_t pid;
    char* argv[] = {const_cast<char*>(INKW_DESKTOP_PEER), nullptr};
    ASSERT_EQ(posix_spawn(&pid, INKW_DESKTOP_PEER, nullptr, nullptr, argv, environ), 0);
    ASSERT_TRUE(waitFor(WM_USER + 1)) << "the peer never greeted";
    HWND peer = FindWindowA("InkwPeer", "peer");
    ASSERT_TRUE(peer);

    int mismatches = 0;
    std::string first;
    for (int round = 0; round < 400; ++round) {
        ASSERT_TRUE(PostMessageA(peer, WM_USER + 9, 0, 0));
        // The peer's turn comes a little later each round, so the two meet at every step.
        auto until = std::chrono::steady_clock::now() + std::chrono::microseconds((round * 7) % 400);
        while (std::chrono::steady_clock::now() < until) {
        }
        SetForegroundWindow(host);
        // The peer's word that it took the foreground comes after its notice to this process.
        ASSERT_TRUE(waitFor(WM_USER + 11, round + 1));
        DWORD_PTR peerActive = 0;
        ASSERT_TRUE(SendMessageTimeoutA(peer, WM_USER + 10, 0, 0, SMTO_NORMAL, 10000, &peerActive));
        HWND foreground = GetForegroundWindow();
        bool hostActive = GetActiveWindow() == host;
        bool consistent = (foreground == host && hostActive && !peerActive) ||
                          (foreground == peer && !hostActive && peerActive);
        if (!consistent && mismatches++ == 0) {
            std::ostringstream out;
            out << "round " << round << ": foreground " << foreground << " (host " << host << ", peer "
                << peer << "), host active " << hostActive << ", peer active " << peerActive;
            first = out.str();
        }
    }
    EXPECT_EQ(mismatches, 0) << first;

    PostMessageA(peer, WM_USER + 5, 0, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    DestroyWindow(host);
}

namespace {

uint64_t startTimeOf(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::istringstream in(s.substr(s.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22 && in >> field; ++i)
        if (i == 22) return std::stoull(field);
    return 0;
}

std::string hexText(const std::string& s) {
    std::string out;
    char b[4];
    for (unsigned char c : s) {
        std::snprintf(b, sizeof b, "%02x", c);
        out += b;
    }
    return out;
}

}  // namespace

// A test process may use one machine after another: on the second it sees that machine's windows
// and its own windows are seen there, and a peer on the second machine reaches it by message.
TEST_F(Desktop, AProcessMovedToAnotherMachineSeesAndIsSeenThere) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = hostProc;
    wc.lpszClassName = "InkwHost";
    ASSERT_TRUE(RegisterClassA(&wc));
    HWND first = CreateWindowExA(0, "InkwHost", "first machine", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_TRUE(first);
    DestroyWindow(first);

    std::string second = inkw_test::makeTempRoot();
    ::setenv("INKWARDEN_ROOT", second.c_str(), 1);
    HWND host = CreateWindowExA(0, "InkwHost", "second machine", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr,
                                nullptr, nullptr, nullptr);
    ASSERT_TRUE(host);
    g_got.clear();
    pid_t pid;
    char* argv[] = {const_cast<char*>(INKW_DESKTOP_PEER), nullptr};
    ASSERT_EQ(posix_spawn(&pid, INKW_DESKTOP_PEER, nullptr, nullptr, argv, environ), 0);
    EXPECT_TRUE(waitFor(WM_USER + 1)) << "the peer on the second machine never greeted";
    HWND peer = FindWindowA("InkwPeer", "peer");
    EXPECT_TRUE(peer) << "the second machine's window is not seen";
    if (peer)
        PostMessageA(peer, WM_CLOSE, 0, 0);
    else
        ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    DestroyWindow(host);
    ::setenv("INKWARDEN_ROOT", root().c_str(), 1);
    inkw_test::removeTree(second);
}

TEST_F(Desktop, ADamagedTableEntryIsSkippedAndTheRestStillCount) {
    pid_t pid = ::fork();
    if (pid == 0) {
        for (;;) ::pause();
    }
    ASSERT_GT(pid, 0);
    std::string dir = root() + "/run/desktop";
    std::filesystem::create_directories(dir);
    auto window = [&](int n, const std::string& cls, const std::string& title) {
        char h[32];
        std::snprintf(h, sizeof h, "%llx", (static_cast<unsigned long long>(pid) << 32) | unsigned(n));
        return std::string("w ") + h + " 1 10cf0000 0 0 0 100 100 " + std::to_string(n) + " " + cls + " " +
               title + "\n";
    };
    {
        std::ofstream t(dir + "/" + std::to_string(pid) + ".tbl");
        t << "pid " << pid << " " << startTimeOf(pid) << "\n"
          << window(0x20, "zz", hexText("bad hex")) << window(0x22, hexText("Cut"), "abc")
          << "w 12 cut short\n"
          << window(0x24, hexText("Good"), hexText("ok"))
          << window(0x26, hexText("Extra"), hexText("x") + " more");
    }
    HWND found = FindWindowA("Good", "ok");
    EXPECT_EQ(reinterpret_cast<uintptr_t>(found), (uintptr_t(pid) << 32) | 0x24);
    EXPECT_EQ(FindWindowA("Cut", nullptr), nullptr);
    EXPECT_EQ(FindWindowA("Extra", nullptr), nullptr);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

TEST_F(Desktop, ATableMadeAnewUnderTheSameNameIsReadAgain) {
    // A table removed and written again as a new file with the same writing's number (a process
    // that came back with the same id) shows its own windows, not the ones read before.
    pid_t pid = ::fork();
    if (pid == 0) {
        for (;;) ::pause();
    }
    ASSERT_GT(pid, 0);
    std::string dir = root() + "/run/desktop";
    std::filesystem::create_directories(dir);
    std::string path = dir + "/" + std::to_string(pid) + ".tbl";
    auto handle = [&](int n) { return reinterpret_cast<HWND>((uintptr_t(pid) << 32) | unsigned(n)); };
    auto write = [&](int n) {
        std::ofstream t(path);
        char h[32];
        std::snprintf(h, sizeof h, "%llx",
                      static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(handle(n))));
        t << "gen 0000000000000007\n"
          << "pid " << pid << " " << startTimeOf(pid) << "\n"
          << "w " << h << " 1 10cf0000 0 0 0 100 100 1 " << hexText("Cls") << " " << hexText("t") << "\n";
    };
    write(0x20);
    EXPECT_TRUE(IsWindow(handle(0x20)));
    EXPECT_TRUE(IsWindow(handle(0x20)));
    std::filesystem::remove(path);
    write(0x22);
    EXPECT_TRUE(IsWindow(handle(0x22)));
    EXPECT_EQ(FindWindowA("Cls", nullptr), handle(0x22));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

TEST_F(Desktop, EveryRegisteredMessageNameHasItsOwnNumberOnTheMachine) {
    // Enough names that numbers taken from a hash of the name would meet.
    std::map<UINT, std::string> byNumber;
    for (int i = 0; i < 600; ++i) {
        std::string name = "InkwardenMessage" + std::to_string(i);
        UINT n = RegisterWindowMessageA(name.c_str());
        ASSERT_GE(n, 0xC000u);
        ASSERT_LE(n, 0xFFFFu);
        auto [it, fresh] = byNumber.emplace(n, name);
        EXPECT_TRUE(fresh) << name << " and " << it->second << " share " << n;
    }
    UINT first = RegisterWindowMessageA("InkwardenMessage0");
    EXPECT_EQ(RegisterWindowMessageA("inkwardenmessage0"), first)
        << "names are compared without regard to case";
    EXPECT_EQ(RegisterWindowMessageA(""), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));

    // Another process of the machine gets the same numbers and adds its own names.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
        UINT answer[2] = {RegisterWindowMessageA("INKWARDENMESSAGE599"),
                          RegisterWindowMessageA("FromTheChild")};
        (void)!::write(fds[1], answer, sizeof answer);
        ::_exit(0);
    }
    UINT answer[2] = {0, 0};
    ASSERT_EQ(::read(fds[0], answer, sizeof answer), ssize_t(sizeof answer));
    ::waitpid(pid, nullptr, 0);
    ::close(fds[0]);
    ::close(fds[1]);
    EXPECT_EQ(answer[0], RegisterWindowMessageA("InkwardenMessage599"));
    EXPECT_EQ(byNumber.count(answer[1]), 0u);
    EXPECT_EQ(RegisterWindowMessageA("fromthechild"), answer[1]);
}
