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
#include <map>
#include <thread>
#include <sstream>
#include <string>
#include <vector>

#include <inkw_test/fresh_machine.h>
#include <inkw_test/registry_dump.h>
#include <optional>

#include "sim.h"

extern char** environ;

namespace {

std::vector<std::string> gHeard;
LRESULT CALLBACK watcherProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_WININICHANGE) gHeard.emplace_back(lParam ? reinterpret_cast<const char*>(lParam) : "");
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

std::string textValue(const std::string& key, const char* name);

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
        {"printer", "Group", "--driver", "ZOK Quillmark 450", "--port", "VPT1:", "--print-processor",
         "ZOKPDD", "--data", "PDD_PrinterNames=multi:QM450 事務所", "--data", "PDD_SpoolerLogMax=dword:50",
         "--data", "PDD_Priority=binary:01000000", "--default"},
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
    ASSERT_TRUE(EnumPrintersA(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 2, buf.data(), needed,
                              &needed, &returned));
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
                            "System\\CurrentControlSet\\control\\Print\\Printers\\Group\\PrinterDriverData",
                            0, KEY_READ, &k),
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
    ASSERT_EQ(
        RegOpenKeyExA(HKEY_LOCAL_MACHINE,
                      "System\\CurrentControlSet\\control\\Print\\Monitors\\ZOK Network Port\\ZNP_10.0.0.5",
                      0, KEY_READ, &k),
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
    HWND top = CreateWindowExA(0, "InstallWatcher", "watcher", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                               nullptr, nullptr, nullptr);
    ASSERT_NE(top, nullptr);
    gHeard.clear();
    ASSERT_EQ(install({"printer", "Laser A", "--driver", "ZOK Quillmark 450", "--port", "LPT1:"}), 0)
        << lastError;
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
        pids.push_back(start({"printer", "Shared Name", "--driver", "ZOK Quillmark 450", "--port",
                              "LPT1:", "--location", "room " + std::to_string(i)},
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

TEST_F(Installer, FailuresExitWithOneAndUsageErrorsWithTwoAndSayWhy) {
    ASSERT_EQ(install({"machine"}), 0) << lastError;
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    } cases[] = {
        {{}, 2, "missing COMMAND"},
        {{"frobnicate"}, 2, "unknown command \"frobnicate\""},
        {{"printer", "P"}, 2, "missing --driver"},
        {{"printer", "P", "--driver", "Nope", "--port", "LPT1:"},
         1,
         "cannot add the printer \"P\": the printer driver \"Nope\" is not installed (add it with: "
         "inkw-install driver "
         "\"Nope\")"},
        {{"printer", "P", "--driver", "D", "--port"}, 2, "--port needs a value"},
        {{"printer", "P", "--driver", "ZOK Quillmark 450", "--port", "LPT1:", "--data", "X=binary:0g"},
         2,
         "pairs of hexadecimal digits"},
        {{"printer", "P", "--driver", "D", "--port", "LPT1:", "--priority", "100"},
         2,
         "--priority must be a whole number from 1 to 99"},
        {{"connection", "\\\\NOSUCH\\p"}, 1, "cannot connect"},
        {{"machine", "--version", "nt5"}, 2, "unknown --version \"nt5\" (one of: 95, 98, nt351, nt4)"},
        {{"machine", "--computer", "A\\B"}, 1, "cannot set the computer name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        EXPECT_EQ(install(c.args), c.status);
        EXPECT_NE(lastError.find(c.says), std::string::npos) << lastError;
    }
    EXPECT_EQ(install({"--help"}), 0);
}

// A printer read over IPP: the spooler's printer and the hub stand-in's together, or neither.
TEST_F(Installer, AnIppPrinterGoesIntoTheSpoolerAndTheHubStandInTogether) {
    ASSERT_EQ(install({"machine"}), 0) << lastError;
    ASSERT_EQ(install({"driver", "ZOK Quillmark 450"}), 0) << lastError;
    const std::string uri = "ipp://127.0.0.1:9/ipp/print";
    ASSERT_EQ(
        install({"printer", "Office IPP", "--driver", "ZOK Quillmark 450", "--port", "LPT1:", "--ipp", uri}),
        0)
        << lastError;
    HANDLE h = nullptr;
    ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>("Office IPP"), &h, nullptr));
    ClosePrinter(h);
    std::optional<std::vector<BYTE>> ext = stathub::sim::readItem("Office IPP", "PrinterExtStatus");
    ASSERT_TRUE(ext && ext->size() == 4);
    EXPECT_EQ((*ext)[2] & 1, 1) << "reached over the network";
    EXPECT_EQ((*ext)[0] & 2, 0) << "no panel settings";

    EXPECT_EQ(
        install({"printer", "Bad", "--driver", "ZOK Quillmark 450", "--port", "LPT1:", "--ipp", "http://x/"}),
        2);
    EXPECT_NE(lastError.find("--ipp takes ipp://HOST:PORT/PATH"), std::string::npos) << lastError;
    // The stand-in has the name already: the spooler's printer is taken back.
    stathub::sim::PrinterSpec taken;
    taken.name = "Taken";
    ASSERT_EQ(stathub::sim::addPrinter(taken), 0);
    EXPECT_EQ(install({"printer", "Taken", "--driver", "ZOK Quillmark 450", "--port", "LPT1:", "--ipp", uri}),
              1);
    EXPECT_NE(lastError.find("cannot add the printer \"Taken\" to the hub stand-in"), std::string::npos)
        << lastError;
    EXPECT_FALSE(OpenPrinterA(const_cast<LPSTR>("Taken"), &h, nullptr)) << "nothing half-done";
    EXPECT_FALSE(OpenPrinterA(const_cast<LPSTR>("Bad"), &h, nullptr));
}

}  // namespace

namespace {

class InstallerModels : public Installer {};

TEST_F(InstallerModels, ModelValuesGoUnderTheSuitesModelKey) {
    ASSERT_EQ(install({"machine", "--version", "95"}), 0) << lastError;
    ASSERT_EQ(install({"model", "Quillmark 450", "--value", "PDDLevel=dword:1", "--value",
                       "GroupingCategory=dword:3", "--value", "WAV=sz:C:\\WINDOWS\\音"}),
              0)
        << lastError;
    HKEY k = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Inkwarden\\Printers\\Quillmark 450", 0,
                            KEY_READ, &k),
              ERROR_SUCCESS);
    DWORD level = 0, size = sizeof level, type = 0;
    ASSERT_EQ(RegQueryValueExA(k, "PDDLevel", nullptr, &type, reinterpret_cast<BYTE*>(&level), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD(REG_DWORD));
    EXPECT_EQ(level, 1u);
    char text[64] = {};
    size = sizeof text;
    ASSERT_EQ(RegQueryValueExA(k, "WAV", nullptr, &type, reinterpret_cast<BYTE*>(text), &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(text, "C:\\WINDOWS\\\x89\xb9") << "stored in CP932";
    RegCloseKey(k);
    EXPECT_EQ(install({"model", "Quillmark 450", "--value", "PDDLevel=float:1"}), 2);
    EXPECT_NE(lastError.find("--value"), std::string::npos) << lastError;
}

}  // namespace

#include <algorithm>
#include <filesystem>

#include <hub/records.h>
#include <inkw/effects.h>
#include <inkw/machine.h>
#include <inkw/spooler.h>

#include <hub/group_records.h>
#include <inkw/codepage.h>

#include "sim.h"

namespace {

// The demonstration machine, made once per test by the installer's demo command.
class InstallerDemo : public Installer {
protected:
    int installDemo(std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"demo",          "--lampwin", LAMPWIN_LIBRARY, "--hub",
                                         STATHUB_LIBRARY, "--host",    LAMPHOST_PROGRAM};
        args.insert(args.end(), more.begin(), more.end());
        return install(args);
    }
    static std::string modelValue(const char* name) {
        HKEY k = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Inkwarden\\Printers\\Quillmark 450", 0,
                          KEY_READ, &k) != ERROR_SUCCESS)
            return "(no model key)";
        char text[MAX_PATH] = {};
        DWORD size = sizeof text, type = 0;
        LONG rc = RegQueryValueExA(k, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
        RegCloseKey(k);
        return rc == ERROR_SUCCESS && type == REG_SZ ? text : "(no text value)";
    }
    static hub::RecordView item(const std::string& printer, const char* name, std::vector<BYTE>& keep) {
        keep = stathub::sim::readItem(printer, name).value_or(std::vector<BYTE>{});
        return hub::RecordView(keep.data(), keep.size());
    }
};

TEST_F(InstallerDemo, WithTheGroupWindowAddsAGroupPrinterOfTheThreePrinters) {
    ASSERT_EQ(installDemo({"--lampbase", LAMPBASE_LIBRARY}), 0) << lastError;
    const std::string group = inkw::cp932::fromUtf8("グループプリンタ 3F");
    HANDLE h = nullptr;
    std::string name = group;
    ASSERT_TRUE(OpenPrinterA(name.data(), &h, nullptr));
    DWORD needed = 0;
    GetPrinterA(h, 2, nullptr, 0, &needed);
    std::vector<BYTE> info(needed);
    ASSERT_TRUE(GetPrinterA(h, 2, info.data(), needed, &needed));
    auto* p = reinterpret_cast<PRINTER_INFO_2A*>(info.data());
    EXPECT_STREQ(p->pPrintProcessor, "ZOKPDD");
    EXPECT_STREQ(p->pPortName, "VPT1:");
    EXPECT_STREQ(p->pDriverName, "ZOK Quillmark 450");
    char names[512] = {};
    DWORD type = 0;
    ASSERT_EQ(GetPrinterDataA(h, const_cast<char*>("PDD_PrinterNames"), &type, reinterpret_cast<BYTE*>(names),
                              sizeof names, &needed),
              DWORD(ERROR_SUCCESS));
    ClosePrinter(h);
    EXPECT_EQ(type, DWORD(REG_MULTI_SZ));
    EXPECT_EQ(std::string(names), "Quillmark 450");

    // The host finds the group window library, and the hub serves the group's three members.
    HKEY k = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Inkwarden\\LAMPHOST", 0, KEY_READ, &k),
              ERROR_SUCCESS);
    char library[MAX_PATH] = {};
    DWORD size = sizeof library;
    ASSERT_EQ(RegQueryValueExA(k, "GroupLibrary", nullptr, &type, reinterpret_cast<BYTE*>(library), &size),
              ERROR_SUCCESS);
    RegCloseKey(k);
    HMODULE module = LoadLibraryA(library);
    ASSERT_TRUE(module) << library;
    EXPECT_TRUE(GetProcAddress(module, "DisplayPrintedDialog"));
    FreeLibrary(module);
    std::vector<BYTE> keep;
    auto members = hub::decodeStringList(item(group, "GrpPrinterName", keep));
    ASSERT_EQ(members.entries.size(), 3u);
    EXPECT_EQ(members.entries[2], "\\\\PRTSRV\\QM450-3F");
}

TEST_F(InstallerDemo, PlacesTheRemotePanelWhereTheModelKeyNamesItAndItRuns) {
    ASSERT_EQ(installDemo({"--setdesk", SETDESK_PROGRAM}), 0) << lastError;
    std::string program = modelValue("RP");
    ASSERT_EQ(program.rfind("C:\\", 0), 0u) << program;
    EXPECT_NE(modelValue("RPHLP").find(".HLP"), std::string::npos);
    HKEY k = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Inkwarden\\Printers\\Quillmark 450", 0,
                            KEY_READ, &k),
              ERROR_SUCCESS);
    DWORD level = 0, size = sizeof level, type = 0;
    EXPECT_EQ(RegQueryValueExA(k, "RPLevel", nullptr, &type, reinterpret_cast<BYTE*>(&level), &size),
              ERROR_SUCCESS);
    RegCloseKey(k);
    EXPECT_EQ(type, DWORD(REG_DWORD));
    EXPECT_EQ(level, 1u);

    // Started with its path quoted (it holds a blank) and the printer name, the panel binds the
    // first demonstration printer.
    std::string line = "\"" + program + "\" Quillmark 450";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS,
                               nullptr, nullptr, &si, &pi))
        << GetLastError();
    CloseHandle(pi.hThread);
    std::string title = "Quillmark 450 - " + inkw::cp932::fromUtf8("ﾘﾓｰﾄﾊﾟﾈﾙ");
    HWND panel = nullptr;
    for (int i = 0; i < 1000 && !(panel && IsWindowVisible(panel)); ++i) {
        panel = FindWindowA(nullptr, title.c_str());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(panel && IsWindowVisible(panel));
    if (panel) PostMessageA(panel, WM_COMMAND, 5005, 0);
    DWORD code = STILL_ACTIVE;
    for (int i = 0; i < 1000 && GetExitCodeProcess(pi.hProcess, &code) && code == STILL_ACTIVE; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (code == STILL_ACTIVE) TerminateProcess(pi.hProcess, 9);
    CloseHandle(pi.hProcess);
    EXPECT_EQ(code, 0u);
}

TEST_F(InstallerDemo, PlacesTheSuitesFilesWhereTheModelKeyAndTheHostFindThem) {
    ASSERT_EQ(installDemo(), 0) << lastError;
    OSVERSIONINFOA os{};
    os.dwOSVersionInfoSize = sizeof os;
    ASSERT_TRUE(GetVersionExA(&os));
    EXPECT_EQ(os.dwPlatformId, DWORD(VER_PLATFORM_WIN32_NT));
    EXPECT_EQ(os.dwMajorVersion, 4u);

    // The plug-in named by "PSW" is the status window library itself, loadable from the machine.
    std::string plugin = modelValue("PSW");
    ASSERT_EQ(plugin.rfind("C:\\", 0), 0u) << plugin;
    HMODULE module = LoadLibraryA(plugin.c_str());
    ASSERT_TRUE(module) << plugin;
    EXPECT_TRUE(GetProcAddress(module, "InitializeStatusWindow"));
    FreeLibrary(module);
    // The stand-ins answer to the names the plug-in and the tool launcher use.
    HMODULE hubModule = LoadLibraryA("STATHUB.DLL");
    EXPECT_TRUE(hubModule && GetProcAddress(hubModule, "OpenManagerExA"));
    if (hubModule) FreeLibrary(hubModule);
    char system[MAX_PATH] = {};
    GetSystemDirectoryA(system, MAX_PATH);
    EXPECT_TRUE(
        std::filesystem::exists(inkw::machine::hostPathFromDos(std::string(system) + "\\LAMPHOST.EXE")));

    std::string help = modelValue("PSWHLP");
    EXPECT_NE(help.find(".HLP"), std::string::npos) << help;
    EXPECT_TRUE(std::filesystem::is_directory(
        std::filesystem::path(inkw::machine::hostPathFromDos(help)).parent_path()));
}

TEST_F(InstallerDemo, TheSoundsThePluginNamesPlayFromTheSoundFolder) {
    ASSERT_EQ(installDemo(), 0) << lastError;
    std::string folder = modelValue("WAV");
    // The job sounds, and status sounds of paper out, jam, cover open and trouble.
    for (const char* name : {"nstart.wav", "nresume.wav", "ndone.wav", "nstop.wav", "nnopap.wav",
                             "npapjam.wav", "ncover.wav", "ntroubl.wav"}) {
        SCOPED_TRACE(name);
        std::string path = folder + "\\" + name;
        EXPECT_TRUE(sndPlaySoundA(path.c_str(), SND_ASYNC | SND_NODEFAULT));
    }
    auto played = inkw::effects::read("sndPlaySoundA");
    ASSERT_EQ(played.size(), 8u);
    for (const auto& e : played) EXPECT_NE(e.outcome, "missing") << e.target;
    // Every file of the folder is a wave of its own tune: no two are the same bytes.
    std::vector<std::string> contents;
    for (const auto& entry : std::filesystem::directory_iterator(inkw::machine::hostPathFromDos(folder))) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        EXPECT_EQ(ss.str().substr(0, 4), "RIFF") << entry.path();
        EXPECT_EQ(ss.str().substr(8, 8), "WAVEfmt ") << entry.path();
        contents.push_back(ss.str());
    }
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(std::adjacent_find(contents.begin(), contents.end()), contents.end());
}

TEST_F(InstallerDemo, ThreeSimulatedPrintersAndAnotherMakersInTheSpooler) {
    ASSERT_EQ(installDemo(), 0) << lastError;
    const std::string duplex = "Quillmark 450 \x97\xBC\x96\xCA";  // "両面" in CP932
    const std::string network = "\\\\PRTSRV\\QM450-3F";

    DWORD needed = 0, returned = 0;
    EnumPrintersA(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 2, nullptr, 0, &needed, &returned);
    std::vector<BYTE> buf(needed);
    ASSERT_TRUE(EnumPrintersA(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 2, buf.data(), needed,
                              &needed, &returned));
    std::vector<std::vector<std::string>> printers;
    auto* p = reinterpret_cast<PRINTER_INFO_2A*>(buf.data());
    for (DWORD i = 0; i < returned; ++i)
        printers.push_back({p[i].pPrinterName, p[i].pPortName, p[i].pDriverName});
    std::sort(printers.begin(), printers.end());
    EXPECT_EQ(printers,
              (std::vector<std::vector<std::string>>{{"Kestrel LP-700", "LPT3:", "Kestrel LP-700"},
                                                     {"Quillmark 450", "LPT1:", "ZOK Quillmark 450"},
                                                     {duplex, "LPT2:", "ZOK Quillmark 450"},
                                                     {network, "LPT1:", "ZOK Quillmark 450"}}));
    // The other maker's model picture is a file the printer folder can take its icons from.
    std::string icon = textValue("SOFTWARE\\ZOK\\Inkwarden\\Printers\\Kestrel LP-700", "ICON");
    ASSERT_EQ(icon.substr(icon.size() - 2), ",0") << icon;
    HICON large = nullptr, small = nullptr;
    EXPECT_EQ(ExtractIconExA(icon.substr(0, icon.size() - 2).c_str(), 0, &large, &small, 1), 2u) << icon;
    if (large) DestroyIcon(large);
    if (small) DestroyIcon(small);
    EXPECT_EQ(inkw::spooler::defaultPrinter(), "Quillmark 450");

    std::vector<std::string> simulated = stathub::sim::printerNames();
    std::sort(simulated.begin(), simulated.end());
    EXPECT_EQ(simulated, (std::vector<std::string>{"Quillmark 450", duplex, network}));

    std::vector<BYTE> keep;
    // The local one has hopper 2 to run out of paper; the second adds a 500-sheet hopper and a
    // duplex unit.
    auto kinds = [&](const std::string& printer) {
        std::vector<std::pair<WORD, WORD>> out;
        for (const auto& b : hub::decodePrinterBinConfig(item(printer, "PrinterBinConfig", keep)).entries)
            out.emplace_back(b.source, b.kind);
        return out;
    };
    using Kinds = std::vector<std::pair<WORD, WORD>>;
    EXPECT_EQ(kinds("Quillmark 450"), (Kinds{{1, 1}, {2, 2}, {2001, 2001}}));
    EXPECT_EQ(kinds(duplex), (Kinds{{1, 1}, {2, 2}, {3, 3}, {2001, 2001}}));
    EXPECT_TRUE(hub::decodePrinterOptConfig(item("Quillmark 450", "PrinterOptConfig", keep)).entries.empty());
    auto options = hub::decodePrinterOptConfig(item(duplex, "PrinterOptConfig", keep)).entries;
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0].option, 1);
    EXPECT_EQ(options[0].value, 1);

    auto local = hub::decodePort(item("Quillmark 450", "Port", keep));
    ASSERT_TRUE(local);
    EXPECT_TRUE(local->computerName.empty());
    EXPECT_EQ(local->connectionBits & 0x8, 0u);
    auto remote = hub::decodePort(item(network, "Port", keep));
    ASSERT_TRUE(remote);
    EXPECT_EQ(remote->computerName, "PRTSRV");
    EXPECT_EQ(remote->connectionBits & 0x8, 0x8u) << "reached over the network";
}

TEST_F(InstallerDemo, RefusesAMachineWithPrintersAndMissingFiles) {
    EXPECT_EQ(install({"demo", "--hub", STATHUB_LIBRARY, "--host", LAMPHOST_PROGRAM}), 2);
    EXPECT_NE(lastError.find("missing --lampwin"), std::string::npos) << lastError;
    EXPECT_EQ(install({"demo", "--lampwin", root() + "/nothing.so", "--hub", STATHUB_LIBRARY, "--host",
                       LAMPHOST_PROGRAM}),
              1);
    EXPECT_NE(lastError.find("nothing.so"), std::string::npos) << lastError;
    // A failed attempt leaves no printers, so the next one goes through; a second one is refused.
    ASSERT_EQ(installDemo(), 0) << lastError;
    EXPECT_EQ(installDemo(), 1);
    EXPECT_NE(lastError.find("has printers already"), std::string::npos) << lastError;
}

TEST_F(InstallerDemo, MakesTheMachineInTheFolderItIsGiven) {
    std::string folder = root() + "/other machine";
    ASSERT_EQ(installDemo({folder}), 0) << lastError;
    DWORD needed = 0, returned = 0;
    EnumPrintersA(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &needed, &returned);
    EXPECT_EQ(needed, 0u) << "the current machine stays empty";
    EXPECT_TRUE(std::filesystem::exists(folder + "/drive_c/program files/zok/inkwarden/lampwin.dll"));
}

}  // namespace

namespace {

// Every file and folder below the machine's drives with its bytes, for comparing whole trees.
std::map<std::string, std::string> driveFiles(const std::string& root) {
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root + "/drive_c")) {
        std::string bytes = "(folder)";
        if (e.is_regular_file()) {
            std::ifstream in(e.path(), std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            bytes = ss.str();
        }
        out[e.path().string()] = bytes;
    }
    return out;
}

std::string wholeRegistry() {
    return inkw_test::dumpRegistry(HKEY_LOCAL_MACHINE, "") + inkw_test::dumpRegistry(HKEY_USERS, "");
}

std::string textValue(const std::string& key, const char* name) {
    HKEY k = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return "(no key)";
    char text[MAX_PATH] = {};
    DWORD size = sizeof text, type = 0;
    LONG rc = RegQueryValueExA(k, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(k);
    return rc == ERROR_SUCCESS && type == REG_SZ ? text : "(no text value)";
}

}  // namespace

class InstallerSuite : public Installer {
protected:
    std::vector<std::string> suite() {
        return {"suite",         "--lampwin",     LAMPWIN_LIBRARY, "--lampbase",     LAMPBASE_LIBRARY,
                "--hub",         STATHUB_LIBRARY, "--host",        LAMPHOST_PROGRAM, "--setdesk",
                SETDESK_PROGRAM, "--foldext",     FOLDEXT_LIBRARY, "--foldview",     FOLDVIEW_PROGRAM,
                "--grouper",     GROUPER_LIBRARY, "--toolhand",    TOOLHAND_LIBRARY};
    }
};

TEST_F(InstallerSuite, UninstallLeavesTheRegistryAndTheFoldersAsTheyWereBeforeTheInstallation) {
    ASSERT_EQ(install({"machine", "--version", "nt4", "--user", "taro"}), 0) << lastError;
    const std::string registryBefore = wholeRegistry();
    const auto filesBefore = driveFiles(root());

    ASSERT_EQ(install(suite()), 0) << lastError;
    const std::string prog = "C:\\Program Files\\ZOK\\Inkwarden\\";
    const std::string model = "SOFTWARE\\ZOK\\Inkwarden\\Printers\\Quillmark 450";
    // The files under their Windows names, the model key naming them.
    for (const char* name : {"LAMPWIN.DLL", "LAMPBASE.DLL", "SETDESK.EXE", "FOLDEXT.DLL", "FOLDVIEW.EXE",
                             "GROUPER.DLL", "TOOLHAND.DLL", "Sound\\nnopap.wav"})
        EXPECT_TRUE(std::filesystem::is_regular_file(inkw::machine::hostPathFromDos(prog + name))) << name;
    char system[MAX_PATH] = {};
    GetSystemDirectoryA(system, MAX_PATH);
    for (const char* name : {"STATHUB.DLL", "LAMPHOST.EXE"})
        EXPECT_TRUE(std::filesystem::is_regular_file(
            inkw::machine::hostPathFromDos(std::string(system) + "\\" + name)))
            << name;
    EXPECT_EQ(textValue(model, "PSW"), prog + "LAMPWIN.DLL");
    EXPECT_EQ(textValue(model, "RP"), prog + "SETDESK.EXE");
    EXPECT_EQ(textValue(model, "WAV"), prog + "Sound");
    for (const char* name : {"RPHLP", "PSWHLP", "DSWHLP"})
        EXPECT_EQ(textValue(model, name).rfind(prog + "Help\\", 0), 0u) << name;
    EXPECT_EQ(textValue("SOFTWARE\\ZOK\\Inkwarden\\FOLDVIEW\\HELP\\GRP", "path").rfind(prog + "Help\\", 0),
              0u);
    // The servers registered from their places, the folder first: the elements it would wipe are
    // there, each naming its own file.
    for (auto [clsid, file] : {std::pair{"{3ABC00C0-D775-11D1-8A8F-E4040AC10000}", "FOLDEXT.DLL"},
                               std::pair{"{3ABC0120-D775-11D1-8A8F-E4040AC10000}", "GROUPER.DLL"},
                               std::pair{"{3ABC0160-D775-11D1-8A8F-E4040AC10000}", "TOOLHAND.DLL"}}) {
        std::string server =
            textValue(std::string("SOFTWARE\\Classes\\CLSID\\") + clsid + "\\InprocServer32", "");
        EXPECT_EQ(lstrcmpiA(server.c_str(), (prog + file).c_str()), 0) << clsid << ": " << server;
    }
    for (const char* element :
         {"{3ABC0120-D775-11D1-8A8F-E4040AC10000}", "{3ABC0160-D775-11D1-8A8F-E4040AC10000}"})
        EXPECT_NE(textValue(std::string("SOFTWARE\\ZOK\\Inkwarden\\NameSpace\\{3ABC00D0-D775-11D1-8A8F-"
                                        "E4040AC10000}\\") +
                                element,
                            ""),
                  "(no key)")
            << element;
    // A second installation over the first is refused and changes nothing.
    const std::string registryInstalled = wholeRegistry();
    EXPECT_EQ(install(suite()), 1);
    EXPECT_NE(lastError.find("installed on this machine already"), std::string::npos) << lastError;
    EXPECT_EQ(wholeRegistry(), registryInstalled);

    ASSERT_EQ(install({"uninstall"}), 0) << lastError;
    EXPECT_EQ(wholeRegistry(), registryBefore);
    EXPECT_EQ(driveFiles(root()), filesBefore);
    // Nothing is left to take away, and the suite installs again.
    EXPECT_EQ(install({"uninstall"}), 1);
    EXPECT_NE(lastError.find("not installed"), std::string::npos) << lastError;
    EXPECT_EQ(install(suite()), 0) << lastError;
}

TEST_F(InstallerSuite, AFailedInstallationLeavesNothingBehind) {
    ASSERT_EQ(install({"machine", "--version", "nt4"}), 0) << lastError;
    const std::string registryBefore = wholeRegistry();
    const auto filesBefore = driveFiles(root());
    // The tool launcher's file is no library: its registration fails after everything else went in.
    std::string broken = root() + "/broken.so";
    std::ofstream(broken) << "not a library";
    std::vector<std::string> args = suite();
    args.back() = broken;
    EXPECT_EQ(install(args), 1);
    EXPECT_NE(lastError.find("TOOLHAND.DLL"), std::string::npos) << lastError;
    EXPECT_EQ(wholeRegistry(), registryBefore);
    EXPECT_EQ(driveFiles(root()), filesBefore);
}
