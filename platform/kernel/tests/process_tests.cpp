// Processes: the raw command line reaches the child unchanged, the startup information and the
// creation flags the suite passes, exit codes, termination and how programs are found.
#include <gtest/gtest.h>
#include <windows.h>

#include <inkw/machine.h>
#include <inkw_test/fresh_machine.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <pthread.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Report {
    std::string commandLine, tail, showCommand, flags, title, startupVariable, moduleName, arguments;
};

class Processes : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        out_ = root() + "/child.out";
        ::setenv("KERNEL_CHILD_OUT", out_.c_str(), 1);
        ::setenv("KERNEL_CHILD_MODE", "report", 1);
    }
    void TearDown() override {
        ::unsetenv("KERNEL_CHILD_OUT");
        ::unsetenv("KERNEL_CHILD_MODE");
        FreshMachine::TearDown();
    }
    Report report() {
        std::ifstream in(out_, std::ios::binary);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> fields;
        size_t pos = 0;
        while (pos < all.size()) {
            size_t colon = all.find(':', pos);
            if (colon == std::string::npos) break;
            size_t n = std::stoul(all.substr(pos, colon - pos));
            fields.push_back(all.substr(colon + 1, n));
            pos = colon + 1 + n;
        }
        fields.resize(8);
        return Report{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6], fields[7]};
    }
    // Starts the child and waits for it; answers its exit code, or a failure's error code.
    bool run(LPCSTR application, std::string commandLine, DWORD flags, STARTUPINFOA si, DWORD& code) {
        PROCESS_INFORMATION pi{};
        std::vector<char> line(commandLine.begin(), commandLine.end());
        line.push_back(0);
        si.cb = sizeof si;
        if (!CreateProcessA(application, line.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr, &si,
                            &pi)) {
            code = GetLastError();
            return false;
        }
        EXPECT_NE(pi.dwProcessId, 0u);
        EXPECT_EQ(WaitForSingleObject(pi.hProcess, 20000), static_cast<DWORD>(WAIT_OBJECT_0));
        EXPECT_EQ(WaitForSingleObject(pi.hThread, 0), static_cast<DWORD>(WAIT_OBJECT_0));
        EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        return true;
    }
    std::string out_;
};

TEST_F(Processes, CommandLineArrivesByteForByte) {
    // Blanks, quotes, shell characters, a tab and a double-byte katakana whose trail byte is '\'.
    const std::string line = "KERNEL_TEST_CHILD.EXE \"a b\" 'c' $HOME `ls` ; | & > * \t\x83\x5C end  ";
    STARTUPINFOA si{};
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = 7;  // SW_SHOWMINNOACTIVE
    char title[] = "タイトル";
    si.lpTitle = title;
    DWORD code = 0;
    ASSERT_TRUE(run(KERNEL_CHILD, line, 0, si, code)) << code;
    EXPECT_EQ(code, 0x12345u);  // all 32 bits of the exit code come back
    Report r = report();
    EXPECT_EQ(r.commandLine, line);
    EXPECT_EQ(r.tail, line.substr(std::string("KERNEL_TEST_CHILD.EXE ").size()));
    EXPECT_EQ(r.showCommand, "7");
    EXPECT_EQ(r.flags, std::to_string(STARTF_USESHOWWINDOW));
    EXPECT_EQ(r.title, title);
    EXPECT_EQ(r.startupVariable, "clean");
}

TEST_F(Processes, QuotedProgramNameEndsAtItsQuote) {
    const std::string line = "\"C:\\Program Files\\child.exe\"   /p:secret ZOK Printer";
    DWORD code = 0;
    ASSERT_TRUE(run(KERNEL_CHILD, line, 0, STARTUPINFOA{}, code)) << code;
    Report r = report();
    EXPECT_EQ(r.commandLine, line);
    EXPECT_EQ(r.tail, "/p:secret ZOK Printer");
    EXPECT_EQ(r.showCommand, "10");  // SW_SHOWDEFAULT without STARTF_USESHOWWINDOW
}

TEST_F(Processes, CreationFlagsTheSuitePassesAreAccepted) {
    for (DWORD flags :
         {DWORD(0), DWORD(CREATE_NEW_PROCESS_GROUP), DWORD(DETACHED_PROCESS), DWORD(CREATE_NEW_CONSOLE),
          DWORD(NORMAL_PRIORITY_CLASS), DWORD(CREATE_NEW_PROCESS_GROUP | NORMAL_PRIORITY_CLASS)}) {
        DWORD code = 0;
        EXPECT_TRUE(run(KERNEL_CHILD, "child x", flags, STARTUPINFOA{}, code)) << flags << " error " << code;
        EXPECT_EQ(code, 0x12345u) << flags;
    }
    DWORD code = 0;
    EXPECT_FALSE(run(KERNEL_CHILD, "child", CREATE_SUSPENDED, STARTUPINFOA{}, code));
    EXPECT_EQ(code, static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    EXPECT_FALSE(run(KERNEL_CHILD, "child", DETACHED_PROCESS | CREATE_NEW_CONSOLE, STARTUPINFOA{}, code));
    EXPECT_EQ(code, static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(Processes, ProgramsAreFoundInTheMachine) {
    char buf[MAX_PATH] = {};
    GetSystemDirectoryA(buf, sizeof buf);
    const std::string system = buf;
    fs::copy_file(KERNEL_CHILD, inkw::machine::hostPathFromDos(system) + "/MACHPROG.EXE");

    DWORD code = 0;
    // A full DOS path, in any case, as the suite passes it. The name is one no program of the
    // build has, so only the copy in the machine can answer.
    std::string dos = system + "\\machprog.exe";
    ASSERT_TRUE(
        run(dos.c_str(), "MACHPROG.EXE /P:ZOK Quillmark 450", NORMAL_PRIORITY_CLASS, STARTUPINFOA{}, code))
        << code;
    Report r = report();
    EXPECT_EQ(r.commandLine, "MACHPROG.EXE /P:ZOK Quillmark 450");
    // A program inside the machine knows itself by its DOS path.
    EXPECT_STRCASEEQ(r.moduleName.c_str(), (system + "\\MACHPROG.EXE").c_str());
    // Without an application name the command line's first word is searched for, ".EXE" added.
    ASSERT_TRUE(run(nullptr, "machprog /P:x", 0, STARTUPINFOA{}, code)) << code;
    EXPECT_EQ(code, 0x12345u);
    EXPECT_EQ(report().commandLine, "machprog /P:x");

    struct Case {
        LPCSTR application;
        const char* line;
        DWORD error;
    } cases[] = {
        {"C:\\NOSUCH\\MACHPROG.EXE", "x", ERROR_PATH_NOT_FOUND},
        {"C:\\WINDOWS\\NOSUCH.EXE", "x", ERROR_FILE_NOT_FOUND},
        // An application name is not searched for and gets no extension.
        {"MACHPROG.EXE", "x", ERROR_FILE_NOT_FOUND},
        {nullptr, "nosuchprogram /x", ERROR_FILE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(run(c.application, c.line, 0, STARTUPINFOA{}, code)) << c.line;
        EXPECT_EQ(code, c.error) << (c.application ? c.application : c.line);
    }
    STARTUPINFOA si{};
    PROCESS_INFORMATION pi{};
    SetLastError(0);
    EXPECT_FALSE(CreateProcessA(nullptr, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(Processes, RunningTerminatedAndGone) {
    ::setenv("KERNEL_CHILD_MODE", "linger", 1);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    char line[] = "child";
    ASSERT_TRUE(CreateProcessA(KERNEL_CHILD, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
    EXPECT_TRUE(GetExitCodeThread(pi.hThread, &code));
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 20), static_cast<DWORD>(WAIT_TIMEOUT));

    EXPECT_TRUE(TerminateProcess(pi.hProcess, 77));
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 20000), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
    EXPECT_EQ(code, 77u);
    SetLastError(0);
    EXPECT_FALSE(TerminateProcess(pi.hProcess, 78));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(CloseHandle(pi.hThread));
    EXPECT_TRUE(CloseHandle(pi.hProcess));
    SetLastError(0);
    EXPECT_FALSE(CloseHandle(pi.hProcess));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 0), WAIT_FAILED);
}

// WaitForInputIdle as Win32 answers it: a WinMain program once it first waits for messages, a
// timeout while it has not, a failure for a program without a message loop of its own kind, one
// that has ended, and a handle that names no process.
TEST_F(Processes, WaitForInputIdleWaitsForTheFirstWaitForInput) {
    auto start = [](const char* program, const char* mode) {
        ::setenv("KERNEL_CHILD_MODE", mode, 1);
        STARTUPINFOA si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        char line[] = "child";
        EXPECT_TRUE(CreateProcessA(program, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
        CloseHandle(pi.hThread);
        return pi.hProcess;
    };
    auto end = [](HANDLE process) {
        TerminateProcess(process, 0);
        WaitForSingleObject(process, 20000);
        CloseHandle(process);
    };

    HANDLE go = CreateEventA(nullptr, TRUE, FALSE, "KernelChildGo");
    HANDLE window = start(KERNEL_CHILD, "window");
    EXPECT_EQ(WaitForInputIdle(window, 50), static_cast<DWORD>(WAIT_TIMEOUT)) << "held before its window";
    SetEvent(go);
    EXPECT_EQ(WaitForInputIdle(window, 60000), 0u);
    EXPECT_TRUE(FindWindowA(nullptr, "KernelChildWindow")) << "made before its loop waited";
    EXPECT_EQ(WaitForInputIdle(window, 0), 0u) << "once idle, always";
    end(window);
    CloseHandle(go);

    HANDLE never = start(KERNEL_CHILD, "linger");
    EXPECT_EQ(WaitForInputIdle(never, 100), static_cast<DWORD>(WAIT_TIMEOUT));
    end(never);

    // A program with main() is a console program here.
    HANDLE console = start(KERNEL_ARGS_CHILD, "linger");
    SetLastError(0);
    EXPECT_EQ(WaitForInputIdle(console, 100), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), 0u);
    end(console);

    HANDLE ended = start(KERNEL_CHILD, "linger");
    TerminateProcess(ended, 1);
    ASSERT_EQ(WaitForSingleObject(ended, 20000), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(WaitForInputIdle(ended, 100), WAIT_FAILED);
    CloseHandle(ended);

    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    for (HANDLE bad : {HANDLE(nullptr), event, reinterpret_cast<HANDLE>(0x1234)}) {
        SetLastError(0);
        EXPECT_EQ(WaitForInputIdle(bad, 100), WAIT_FAILED);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    }
    CloseHandle(event);
}

TEST_F(Processes, StartedFromAShellArgumentsAreJoinedWithBlanks) {
    std::string program = KERNEL_CHILD;
    std::vector<std::string> args = {program, "/p:pw", "two words", "\"q\"", "テスト"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    Report r = report();
    // The shell's UTF-8 becomes the system code page.
    const std::string test932 = "\x83\x65\x83\x58\x83\x67";
    EXPECT_EQ(r.commandLine, program + " /p:pw two words \"q\" " + test932);
    EXPECT_EQ(r.tail, "/p:pw two words \"q\" " + test932);
}

TEST_F(Processes, EndingAProgramDetachesItsLibraries) {
    std::string log = root() + "/dllmain.log";
    ::setenv("KERNEL_DLLMAIN_LOG", log.c_str(), 1);
    ::setenv("KERNEL_CHILD_LIB", KERNEL_TESTLIB, 1);
    ::setenv("KERNEL_CHILD_MODE", "loadlib", 1);
    DWORD code = 99;
    ASSERT_TRUE(run(KERNEL_CHILD, "child", 0, STARTUPINFOA{}, code));
    EXPECT_EQ(code, 0u);
    std::ifstream in(log);
    std::vector<std::string> calls;
    for (std::string l; std::getline(in, l);) calls.push_back(l);
    EXPECT_EQ(calls, (std::vector<std::string>{"attach", "detach exit"}));
    ::unsetenv("KERNEL_DLLMAIN_LOG");
    ::unsetenv("KERNEL_CHILD_LIB");
}

// Starts the main(argc, argv) child with this line and answers what it wrote: its raw command
// line, then its arguments.
std::vector<std::string> runArgsChild(const std::string& out, const std::string& commandLine) {
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back(0);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(KERNEL_ARGS_CHILD, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
        return {"CreateProcessA failed"};
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 20000), static_cast<DWORD>(WAIT_OBJECT_0));
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    std::ifstream in(out, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> fields;
    for (size_t pos = 0; pos < all.size();) {
        size_t colon = all.find(':', pos);
        if (colon == std::string::npos) break;
        size_t n = std::stoul(all.substr(pos, colon - pos));
        fields.push_back(all.substr(colon + 1, n));
        pos = colon + 1 + n;
    }
    return fields;
}

TEST_F(Processes, MainProgramsGetTheLineSplitByTheRuntimesRules) {
    // Each line's arguments as a Win32 program of the C runtime saw them (observed).
    struct Case {
        std::string line;
        std::vector<std::string> args;
    } cases[] = {
        {"\"C:\\a b\\x.exe\" \"abc\" d e", {"C:\\a b\\x.exe", "abc", "d", "e"}},
        {"x.exe a\\\\b d\"e f\"g h", {"x.exe", "a\\\\b", "de fg", "h"}},
        {"x.exe a\\\\\\\"b c d", {"x.exe", "a\\\"b", "c", "d"}},
        {"x.exe a\\\\\\\\\"b c\" d e", {"x.exe", "a\\\\b c", "d", "e"}},
        {"x.exe a\"b\"\" c d", {"x.exe", "ab\" c d"}},
        {"x.exe \"\" x \"unterminated arg", {"x.exe", "", "x", "unterminated arg"}},
        {"x\"y z\"w.exe a\\", {"xy zw.exe", "a\\"}},
        {"x.exe \"\\\"\" \\\\\\\\ \"a\"\"\"b", {"x.exe", "\"", "\\\\\\\\", "a\"b"}},
        // A double-byte character whose trail byte is a backslash, before a quote: the quote
        // groups; the argument reaches the program as UTF-8.
        {"x.exe \"\x83\x5C\" \x83\x5C\\\"", {"x.exe", "ソ", "ソ\""}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> fields = runArgsChild(out_, c.line);
        ASSERT_FALSE(fields.empty()) << c.line;
        EXPECT_EQ(fields[0], c.line) << "GetCommandLineA stays raw";
        EXPECT_EQ(std::vector<std::string>(fields.begin() + 1, fields.end()), c.args) << c.line;
    }
    // A WinMain program gets its line from GetCommandLineA only: nothing of it is on its
    // argument list, where other users could read it.
    DWORD code = 0;
    ASSERT_TRUE(run(KERNEL_CHILD, "child /p:secret", 0, STARTUPINFOA{}, code)) << code;
    EXPECT_EQ(report().commandLine, "child /p:secret");
    EXPECT_EQ(report().arguments, std::string(KERNEL_CHILD) + '\0');
}

namespace {

// While armed, the next fork of this process first forks a process that keeps every descriptor
// of the moment open and never ends, as a fork by another thread would.
std::atomic<bool> g_armed{false};
std::atomic<pid_t> g_holder{0};

void forkAHolder() {
    if (!g_armed.exchange(false)) return;
    pid_t pid = ::fork();
    if (pid == 0) {
        for (;;) ::pause();
    }
    g_holder = pid;
}

}  // namespace

TEST_F(Processes, AStartReportHeldOpenByAnotherForkDoesNotHoldTheCallerUp) {
    static bool registered = (pthread_atfork(forkAHolder, nullptr, nullptr), true);
    (void)registered;
    g_armed = true;
    std::vector<std::string> fields = runArgsChild(out_, "x.exe one");
    ASSERT_NE(g_holder.load(), 0);
    ::kill(g_holder, SIGKILL);
    ::waitpid(g_holder, nullptr, 0);
    EXPECT_EQ(fields, (std::vector<std::string>{"x.exe one", "x.exe", "one"}));
}

TEST(ProcessIdentity, IdsAreTheSystemsOwn) {
    EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(::getpid()));
    DWORD other = 0;
    HANDLE t = CreateThread(
        nullptr, 0,
        [](LPVOID p) -> DWORD {
            *static_cast<DWORD*>(p) = GetCurrentThreadId();
            return 0;
        },
        &other, 0, nullptr);
    WaitForSingleObject(t, INFINITE);
    CloseHandle(t);
    EXPECT_NE(other, 0u);
    EXPECT_NE(other, GetCurrentThreadId());
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(GetCurrentProcess(), &code));
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
}

}  // namespace
