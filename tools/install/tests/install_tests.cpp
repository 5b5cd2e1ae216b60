// inkw-install run as a process against a fresh machine, then the machine read back through the
// spooler, the registry and the network provider.
#include <windows.h>
#include <winnetwk.h>
#include <winreg.h>
#include <winspool.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <sstream>
#include <string>
#include <vector>

#include <inkw_test/fresh_machine.h>

extern char** environ;

namespace {

std::vector<std::string> gHeard;
LRESULT CALLBACK watcherProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_WININICHANGE) gHeard.emplace_back(lParam ? reinterpret_cast<const char*>(lParam) : "");
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class Installer : public inkw_test::FreshMachine {
protected:
    // Starts the installer with these arguments (no shell), its errors going to errPath.
    pid_t start(std::vector<std::string> args, const std::string& errPath) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        args.insert(args.begin(), INKW_INSTALL_PATH);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        int rc = posix_spawn(&pid, INKW_INSTALL_PATH, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        return rc == 0 ? pid : -1;
    }
    static int exitStatus(pid_t pid) {
        int status = 0;
        if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Runs the installer and answers its exit status; its messages land in lastError.
    int install(std::vector<std::string> args) {
        std::string errPath = root() + "/install.err";
        int status = exitStatus(start(std::move(args), errPath));
        std::ifstream err(errPath);
        std::stringstream ss;
        ss << err.rdbuf();
        lastError = ss.str();
        return status;
    }
    std::string lastError;
};

TEST_F(Installer, RoundTrip) {
    const std::vector<std::vector<std::string>> steps = {
        {"machine", "--version", "nt4", "--user", "taro", "--computer", "PC01"},
        {"driver", "ZOK Quillmark 450", "--data-file", "QM450.DLL"},
        {"monitor", "ZOK Network Port", "--dll", "zoknp.dll"},
        {"port", "ZNP_10.0.0.5", "--monitor", "ZOK Network Port"},
        {"print-processor", "ZOKPDD", "--datatype", "RAW"},
        {"port", "VPT1:"},
        {"printer", "QM450 事務所", "--driver", "ZOK Quillmark 450", "--port", "ZNP_10.0.0.5", "--location",
         "２階", "--attributes", "0x840"},
        {"printer", "Group", "--driver", "ZOK Quillmark 450", "--port", "VPT1:", "--print-processor", "ZOKPDD",
         "--data", "PDD_PrinterNames=multi:QM450 事務所", "--data", "PDD_SpoolerLogMax=dword:50", "--data",
         "PDD_Priority=binary:01000000", "--default"},
        {"network", "--workgroup", "OFFICE"},
        {"server", "PRTSRV", "--domain", "OFFICE", "--comment", "print server"},
        {"share", "\\\\PRTSRV\\qm450", "--printer", "--driver", "ZOK Quillmark 450", "--location", "3F"},
        {"share", "\\\\PRTSRV\\public", "--disk"},
        {"connection", "\\\\PRTSRV\\qm450"},
    };
    for (const auto& step : steps) ASSERT_EQ(install(step), 0) << step[0] << ": " << lastError;

    DWORD needed = 0, returned = 0;
    EnumPrintersA(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 2, nullptr, 0, &needed, &returned);
    std::vector<BYTE> buf(needed);
    ASSERT_TRUE(EnumPrintersA(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 2, buf.data(), needed, &needed,
                              &returned));
    ASSERT_EQ(returned, 3u);
    auto* p = reinterpret_cast<PRINTER_INFO_2A*>(buf.data());
    EXPECT_STREQ(p[0].pPrinterName, "Group");
    EXPECT_STREQ(p[1].pPrinterName, "QM450 \x8E\x96\x96\xB1\x8F\x8A") << "names are stored in CP932";
    EXPECT_STREQ(p[1].pLocation, "\x82\x51\x8A\x4B");
    EXPECT_EQ(p[1].Attributes, 0x840u);
    EXPECT_STREQ(p[0].pPrintProcessor, "ZOKPDD");
    EXPECT_STREQ(p[2].pPrinterName, "\\\\PRTSRV\\qm450");

    char device[128] = {};
    GetProfileStringA("windows", "device", "", device, sizeof device);
    EXPECT_STREQ(device, "Group,winspool,VPT1:");

    HKEY k = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE,
                            "System\\CurrentControlSet\\control\\Print\\Printers\\Group\\PrinterDriverData", 0,
                            KEY_READ, &k),
              ERROR_SUCCESS);
    char names[64] = {};
    DWORD size = sizeof names, type = 0;
    ASSERT_EQ(RegQueryValueExA(k, "PDD_PrinterNames", nullptr, &type, reinterpret_cast<BYTE*>(names), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD(REG_MULTI_SZ));
    EXPECT_EQ(std::string(names, size), std::string("QM450 \x8E\x96\x96\xB1\x8F\x8A\0\0", 14));
    size = sizeof names;
    ASSERT_EQ(RegQueryValueExA(k, "PDD_Priority", nullptr, &type, reinterpret_cast<BYTE*>(names), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD(REG_BINARY));
    EXPECT_EQ(std::string(names, size), std::string("\x01\0\0\0", 4));
    RegCloseKey(k);
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE,
                            "System\\CurrentControlSet\\control\\Print\\Monitors\\ZOK Network Port\\ZNP_10.0.0.5", 0,
                            KEY_READ, &k),
              ERROR_SUCCESS)
        << "the maker's monitor lists its port as a subkey";
    RegCloseKey(k);

    HANDLE e = nullptr;
    ASSERT_EQ(WNetOpenEnumA(RESOURCE_CONTEXT, RESOURCETYPE_PRINT, 0, nullptr, &e), DWORD(NO_ERROR));
    alignas(8) BYTE net[1024];
    DWORD count = 0xFFFFFFFF;
    size = sizeof net;
    ASSERT_EQ(WNetEnumResourceA(e, &count, net, &size), DWORD(NO_ERROR));
    EXPECT_EQ(count, 1u);
    EXPECT_STREQ(reinterpret_cast<NETRESOURCEA*>(net)->lpRemoteName, "\\\\PRTSRV");
    WNetCloseEnum(e);
}

TEST_F(Installer, WindowsOfOtherProcessesHearANewPrinter) {
    ASSERT_EQ(install({"machine"}), 0) << lastError;
    ASSERT_EQ(install({"driver", "ZOK Quillmark 450"}), 0) << lastError;
    WNDCLASSA wc{};
    wc.lpfnWndProc = watcherProc;
    wc.lpszClassName = "InstallWatcher";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND top = CreateWindowExA(0, "InstallWatcher", "watcher", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                               nullptr, nullptr);
    ASSERT_NE(top, nullptr);
    gHeard.clear();
    ASSERT_EQ(install({"printer", "Laser A", "--driver", "ZOK Quillmark 450", "--port", "LPT1:"}), 0) << lastError;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (gHeard.size() < 2 && std::chrono::steady_clock::now() < end) {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(gHeard, (std::vector<std::string>{"devices", "windows"}));
    DestroyWindow(top);
}

TEST_F(Installer, ConcurrentAddsOfOneNameLeaveOnePrinter) {
    ASSERT_EQ(install({"machine"}), 0) << lastError;
    ASSERT_EQ(install({"driver", "ZOK Quillmark 450"}), 0) << lastError;
    std::vector<pid_t> pids;
    for (int i = 0; i < 10; ++i)
        pids.push_back(start({"printer", "Shared Name", "--driver", "ZOK Quillmark 450", "--port", "LPT1:",
                              "--location", "room " + std::to_string(i)},
                             root() + "/err" + std::to_string(i)));
    int succeeded = 0;
    for (pid_t pid : pids) succeeded += exitStatus(pid) == 0;
    EXPECT_EQ(succeeded, 1);
    DWORD needed = 0, returned = 0;
    EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 4, nullptr, 0, &needed, &returned);
    std::vector<BYTE> buf(needed);
    ASSERT_TRUE(EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 4, buf.data(), needed, &needed, &returned));
    EXPECT_EQ(returned, 1u);
}

TEST_F(Installer, FailuresExitWithOneAndSayWhy) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{}, "usage: inkw-install"},
        {{"frobnicate"}, "unknown command frobnicate"},
        {{"printer", "P"}, "missing --driver"},
        {{"printer", "P", "--driver", "Nope", "--port", "LPT1:"}, "cannot add the printer P (error 1797)"},
        {{"printer", "P", "--driver", "D", "--port"}, "--port needs a value"},
        {{"printer", "P", "--driver", "ZOK Quillmark 450", "--port", "LPT1:", "--data", "X=binary:0g"},
         "pairs of hexadecimal digits"},
        {{"connection", "\\\\NOSUCH\\p"}, "cannot connect"},
        {{"machine", "--version", "nt5"}, "--version is one of"},
        {{"machine", "--computer", "A\\B"}, "cannot set the computer name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        EXPECT_EQ(install(c.args), 1);
        EXPECT_NE(lastError.find(c.says), std::string::npos) << lastError;
    }
    EXPECT_EQ(install({"--help"}), 0);
}

}  // namespace

namespace {

class InstallerModels : public Installer {};

TEST_F(InstallerModels, ModelValuesGoUnderTheSuitesModelKey) {
    ASSERT_EQ(install({"machine", "--version", "95"}), 0) << lastError;
    ASSERT_EQ(install({"model", "Quillmark 450", "--value", "PDDLevel=dword:1", "--value", "GroupingCategory=dword:3",
                       "--value", "WAV=sz:C:\\WINDOWS\\音"}),
              0)
        << lastError;
    HKEY k = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Inkwarden\\Printers\\Quillmark 450", 0, KEY_READ, &k),
              ERROR_SUCCESS);
    DWORD level = 0, size = sizeof level, type = 0;
    ASSERT_EQ(RegQueryValueExA(k, "PDDLevel", nullptr, &type, reinterpret_cast<BYTE*>(&level), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD(REG_DWORD));
    EXPECT_EQ(level, 1u);
    char text[64] = {};
    size = sizeof text;
    ASSERT_EQ(RegQueryValueExA(k, "WAV", nullptr, &type, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
    EXPECT_STREQ(text, "C:\\WINDOWS\\\x89\xb9") << "stored in CP932";
    RegCloseKey(k);
    EXPECT_EQ(install({"model", "Quillmark 450", "--value", "PDDLevel=float:1"}), 1);
    EXPECT_NE(lastError.find("--value"), std::string::npos) << lastError;
}

}  // namespace
