// The printer survey, the port rules, the group configuration, group printer creation and the
// change notice, on Windows 95/98 and NT machines.
#include <gtest/gtest.h>
#include <inkw_test/fresh_machine.h>
#include <inkw_test/printers.h>
#include <inkw_test/text.h>

#include <windows.h>
#include <winspool.h>

#include <inkw/machine_settings.h>
#include <inkw/spooler.h>

#include "groupconfig.h"
#include "survey.h"

#include <string>
#include <vector>

using inkw::machine::WindowsVersion;

namespace grouper {
namespace {

void setDword(const std::string& key, const char* name, DWORD value) {
    HKEY h = nullptr;
    ASSERT_EQ(
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr),
        ERROR_SUCCESS);
    if (name) {
        ASSERT_EQ(RegSetValueExA(h, name, 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), sizeof value),
                  ERROR_SUCCESS);
    }
    RegCloseKey(h);
}

class GrouperMachine : public inkw_test::FreshMachine {
protected:
    void useSystem(WindowsVersion version) {
        ASSERT_TRUE(inkw::machine::setWindowsVersion(version).ok());
        ASSERT_TRUE(inkw::spooler::installBase().ok());
        ASSERT_TRUE(inkw::spooler::addPrintProcessor("ZOKPDD", "ZOKPDD.DLL").ok());
        const char* monitor =
            inkw::machine::isWindowsNT(version) ? "ZOK Network Port" : "ZOK TCP/IP Printing System";
        ASSERT_TRUE(inkw::spooler::addMonitor(monitor, "ZOKMON.DLL").ok());
        ASSERT_TRUE(inkw::spooler::addPort(monitor, "ZOKNET_1").ok());
        for (const char* port : {"LPTN1:", "LPTUSB1", "LPT10:", "lpt1:"})
            ASSERT_TRUE(inkw::spooler::addPort(inkw::spooler::kLocalPortMonitor, port).ok());
        for (const char* driver : {"ZOK Quillmark 450", "ZOK Quillmark 300", "ZOK Quillmark 200",
                                   "ZOK Unswitched", "Generic Text"}) {
            inkw::spooler::DriverSpec spec;
            spec.name = driver;
            ASSERT_TRUE(inkw::spooler::addDriver(spec).ok());
        }
        const std::string models = "SOFTWARE\\ZOK\\Inkwarden\\Printers\\";
        setDword(models + "Quillmark 450", "PDDLevel", 1);
        setDword(models + "Quillmark 450", "GroupingCategory", 3);
        setDword(models + "Quillmark 300", "PDDLevel", 3);
        setDword(models + "Quillmark 200", "PDDLevel", 1);
        setDword(models + "Unswitched", nullptr, 0);  // a model key without "PDDLevel"
        system_ = runningSystem();
    }

    void addPrinter(const char* name, const char* driver, const char* port, DWORD attributes,
                    const char* processor = "winprint") {
        ASSERT_TRUE(inkw_test::addPrinter(name, driver, port, processor, attributes));
    }

    SystemKind system_ = SystemKind::Other;
};

constexpr DWORD kLocalBidi = PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_ENABLE_BIDI;

struct PortCase {
    const char* port;
    bool on95, onNT4, onNT351;
};
const PortCase kPortCases[] = {
    {"LPT1:", true, true, false},      {"LPTN1:", false, false, true},
    {"LPT10:", false, false, false},   {"lpt1:", false, false, false},
    {"LPT1", false, false, false},     {"LPTUSB1", true, false, false},
    {"LPTUSB1:", false, false, false}, {"COM1:", false, false, false},
    {"ZOKNET_1", true, true, true},  // a port of the maker's monitor of that system
    {"zoknet_1", false, false, false},
};

TEST_F(GrouperMachine, PortRulesOfEverySystem) {
    for (auto [version, column] :
         {std::pair{WindowsVersion::Windows95, 0}, std::pair{WindowsVersion::WindowsNT40, 1},
          std::pair{WindowsVersion::WindowsNT351, 2}}) {
        useSystem(version);
        for (const PortCase& c : kPortCases) {
            bool expected = column == 0 ? c.on95 : column == 1 ? c.onNT4 : c.onNT351;
            EXPECT_EQ(portAccepted(c.port, system_), expected) << c.port << " on system " << column;
        }
    }
    EXPECT_FALSE(portAccepted("LPT1:", SystemKind::Other));
}

TEST_F(GrouperMachine, SurveyKeepsSwitchablePrintersWithTheirFlagsAndCategories) {
    useSystem(WindowsVersion::WindowsNT40);
    addPrinter("Alpha", "ZOK Quillmark 450", "LPT1:", kLocalBidi);
    addPrinter("Beta", "ZOK Quillmark 300", "ZOKNET_1", kLocalBidi);
    addPrinter("Gamma", "ZOK Quillmark 200", "LPT2:", kLocalBidi);
    addPrinter("Group", "ZOK Quillmark 450", "LPT3:", kLocalBidi | PRINTER_ATTRIBUTE_DEFAULT, "ZOKPDD");
    addPrinter("NoBidi", "ZOK Quillmark 450", "LPT1:", PRINTER_ATTRIBUTE_LOCAL);
    addPrinter("NoLevel", "ZOK Unswitched", "LPT1:", kLocalBidi);
    addPrinter("Plain", "Generic Text", "LPT1:", kLocalBidi);
    addPrinter("UsbPort", "ZOK Quillmark 450", "LPTUSB1", kLocalBidi);

    Survey survey;
    survey.build();
    std::vector<std::string> names;
    for (const PrinterRecord& r : survey.records()) names.push_back(r.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Beta", "Gamma", "Group", "NoBidi", "UsbPort"}))
        << "a maker's driver without PDDLevel and a foreign driver are not surveyed";

    auto flagsOf = [&](const char* name) {
        const PrinterRecord* r = survey.find(name);
        return r ? r->flags : DWORD(0xDEAD);
    };
    EXPECT_EQ(flagsOf("Alpha"), DWORD(PF_SWITCHABLE | PF_BIDI | PF_LOCAL | PF_PORTOK));
    EXPECT_EQ(flagsOf("group"), DWORD(PF_SWITCHABLE | PF_BIDI | PF_LOCAL | PF_PORTOK | PF_GROUP))
        << "case-insensitive";
    EXPECT_EQ(flagsOf("NoBidi"), DWORD(PF_SWITCHABLE | PF_LOCAL | PF_PORTOK));
    EXPECT_EQ(flagsOf("UsbPort"), DWORD(PF_SWITCHABLE | PF_BIDI | PF_LOCAL))
        << "LPTUSB is not a target on NT";
    EXPECT_EQ(survey.indexOf("Nobody"), survey.count());
    EXPECT_EQ(survey.find("Nobody"), nullptr) << "a name not surveyed answers not found, it does not throw";
    EXPECT_EQ(survey.record(survey.count()), nullptr);

    ASSERT_NE(survey.find("Alpha"), nullptr);
    ASSERT_NE(survey.find("Beta"), nullptr);
    ASSERT_NE(survey.find("Gamma"), nullptr);
    EXPECT_EQ(survey.find("Alpha")->groupingCategory, 3);
    EXPECT_EQ(survey.find("Beta")->groupingCategory, 0);
    EXPECT_EQ(survey.find("Gamma")->groupingCategory, 0) << "no GroupingCategory: category 0 for both";
    EXPECT_EQ(categoryOfDriver("Generic Text"), -1);
    EXPECT_EQ(categoryOfDriver("ZOK Missing Model"), -1);

    std::vector<std::pair<std::string, int>> candidates;
    for (const Candidate& c : survey.candidates())
        candidates.emplace_back(survey.record(c.index)->name, c.number);
    EXPECT_EQ(candidates, (std::vector<std::pair<std::string, int>>{{"Alpha", 1}, {"Beta", 2}, {"Gamma", 3}}))
        << "the group printer itself is never a candidate";

    EXPECT_TRUE(nameClashes("Alpha"));
    EXPECT_FALSE(nameClashes("alpha")) << "the clash test counts case";
    EXPECT_TRUE(nameClashes("Plain")) << "any printer clashes, surveyed or not";
}

TEST_F(GrouperMachine, NamesAreFoundWithoutRegardToCaseAsTheSystemComparesThem) {
    useSystem(WindowsVersion::WindowsNT40);
    const std::string wide = inkw_test::cp932("ＱＭ ２Ｆ");  // full-width Latin letters and digits
    const std::string greek = inkw_test::cp932("Σ棟");
    for (const std::string& name : {std::string("Alpha"), wide, greek, std::string("Al-pha")})
        addPrinter(name.c_str(), "ZOK Quillmark 450", "LPT1:", kLocalBidi);
    Survey survey;
    ASSERT_EQ(survey.build(), S_OK);
    struct Case {
        std::string asked;
        const char* found;  // the record's name, nullptr for none
    };
    const std::string alPha = "Al-pha";
    const Case cases[] = {
        {"ALPHA", "Alpha"},
        {"alpha", "Alpha"},
        {inkw_test::cp932("ｑｍ ２ｆ"), wide.c_str()},
        {inkw_test::cp932("σ棟"), greek.c_str()},
        {"AL-PHA", alPha.c_str()},
        {"QM 2F", nullptr},                  // half-width letters are other characters
        {inkw_test::cp932("ς棟"), nullptr},  // the final sigma is no small Σ
        {"Alph", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const PrinterRecord* r = survey.find(c.asked);
        EXPECT_EQ(r ? r->name : std::string("<none>"), c.found ? std::string(c.found) : "<none>") << c.asked;
    }
}

std::vector<BYTE> rawValue(const std::string& key, const char* name, DWORD& type) {
    HKEY h = nullptr;
    std::vector<BYTE> data;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return data;
    DWORD size = 0;
    RegQueryValueExA(h, name, nullptr, &type, nullptr, &size);
    data.resize(size);
    RegQueryValueExA(h, name, nullptr, &type, data.data(), &size);
    RegCloseKey(h);
    return data;
}

TEST_F(GrouperMachine, WritesAndReadsTheGroupConfigurationOnBothSystems) {
    for (WindowsVersion version : {WindowsVersion::WindowsNT40, WindowsVersion::Windows98}) {
        useSystem(version);
        const char* group = inkw::machine::isWindowsNT(version) ? "GroupNT" : "Group98";
        addPrinter(group, "ZOK Quillmark 450", "LPT1:", kLocalBidi, "ZOKPDD");
        ASSERT_TRUE(writeGroupConfiguration(group, {"B", "A", "C"}, 70));

        std::string key = driverDataKeyOf(group, system_);
        DWORD type = 0;
        std::vector<BYTE> names = rawValue(key, "PDD_PrinterNames", type);
        EXPECT_EQ(type, DWORD(inkw::machine::isWindowsNT(version) ? REG_MULTI_SZ : REG_BINARY));
        const char expectedNames[] = "B\0A\0C\0";  // and the literal's own terminator closes the list
        EXPECT_EQ(names, std::vector<BYTE>(expectedNames, expectedNames + sizeof expectedNames));
        std::vector<BYTE> priorities = rawValue(key, "PDD_Priority", type);
        EXPECT_EQ(type, DWORD(REG_BINARY));
        EXPECT_EQ(priorities, (std::vector<BYTE>{1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}));

        GroupConfiguration config;
        ASSERT_TRUE(readGroupConfiguration(group, config));
        EXPECT_EQ(config.members, (std::vector<std::string>{"B", "A", "C"}));
        EXPECT_EQ(config.priorities, (std::vector<DWORD>{1, 2, 3}));
        EXPECT_EQ(config.defaultMember, "B");
        EXPECT_EQ(config.spoolerLogMax, 70u);
    }
}

TEST_F(GrouperMachine, ReadingNeedsTheFirstThreeValuesAndWritingNeedsTheKey) {
    useSystem(WindowsVersion::WindowsNT40);
    addPrinter("Group", "ZOK Quillmark 450", "LPT1:", kLocalBidi, "ZOKPDD");
    GroupConfiguration config;
    EXPECT_FALSE(readGroupConfiguration("Group", config)) << "nothing written yet";
    ASSERT_TRUE(writeGroupConfiguration("Group", {"A"}, 50));
    HKEY h = nullptr;
    ASSERT_EQ(
        RegOpenKeyExA(HKEY_LOCAL_MACHINE, driverDataKeyOf("Group", system_).c_str(), 0, KEY_ALL_ACCESS, &h),
        ERROR_SUCCESS);
    RegDeleteValueA(h, "PDD_SpoolerLogMax");
    ASSERT_TRUE(readGroupConfiguration("Group", config));
    EXPECT_EQ(config.spoolerLogMax, kDefaultSpoolerLogMax) << "the limit defaults to 50";
    RegDeleteValueA(h, "PDD_DefaultPrinter");
    RegCloseKey(h);
    EXPECT_FALSE(readGroupConfiguration("Group", config));
    EXPECT_FALSE(writeGroupConfiguration("No Such Printer", {"A"}, 50));
}

TEST_F(GrouperMachine, MemberLimitAppliesOnWindows9xOnly) {
    useSystem(WindowsVersion::Windows95);
    EXPECT_EQ(memberLimit(), kDefaultMemberMax);
    setDword("SOFTWARE\\ZOK\\Inkwarden\\GRP", "GroupMemberMax", 5);
    EXPECT_EQ(memberLimit(), 5u);
    useSystem(WindowsVersion::WindowsNT40);
    EXPECT_EQ(memberLimit(), 0u) << "no limit on Windows NT";
}

TEST_F(GrouperMachine, CreatesAGroupPrinterOnTheVirtualPort) {
    for (auto [version, port] :
         {std::pair{WindowsVersion::Windows95, "VPT1"}, std::pair{WindowsVersion::WindowsNT40, "VPT1:"}}) {
        useSystem(version);
        std::string name = std::string("Auto ") + port;
        ASSERT_TRUE(createGroupPrinter(name, "ZOK Quillmark 450"));
        char value[16] = "unset";
        GetProfileStringA("Ports", port, "missing", value, sizeof value);
        EXPECT_STREQ(value, "") << "the virtual port is in the profile";

        HANDLE h = nullptr;
        ASSERT_TRUE(OpenPrinterA(name.data(), &h, nullptr));
        DWORD needed = 0;
        GetPrinterA(h, 2, nullptr, 0, &needed);
        std::vector<BYTE> buffer(needed);
        ASSERT_TRUE(GetPrinterA(h, 2, buffer.data(), needed, &needed));
        ClosePrinter(h);
        auto* info = reinterpret_cast<PRINTER_INFO_2A*>(buffer.data());
        EXPECT_STREQ(info->pPortName, port);
        EXPECT_STREQ(info->pPrintProcessor, "ZOKPDD");
        EXPECT_STREQ(info->pDatatype, "RAW");
        EXPECT_EQ(info->Attributes & 0x840u, 0x840u) << "local, with bidirectional support";
        if (version == WindowsVersion::Windows95) {
            EXPECT_TRUE(info->Attributes & PRINTER_ATTRIBUTE_DEFAULT)
                << "asked to be the default printer, on 95 it is";
        }
        EXPECT_EQ(info->Priority, 1u);
        EXPECT_FALSE(createGroupPrinter(name, "ZOK Quillmark 450"))
            << "the spooler refuses the same name twice";
        EXPECT_FALSE(createGroupPrinter("Other", "ZOK No Such Driver"));
    }
}

// Starts the listener, waits until it listens, writes a configuration, and returns its exit code.
DWORD noticeReachesListener(const char* group) {
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, "GrouperTestListenerReady");
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    char line[] = "listener";
    if (!CreateProcessA(NOTICE_LISTENER, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return 100;
    DWORD code = 101;
    if (WaitForSingleObject(ready, 10000) == WAIT_OBJECT_0) {
        writeGroupConfiguration(group, {"A", "B"}, 50);
        if (WaitForSingleObject(pi.hProcess, 15000) == WAIT_OBJECT_0) GetExitCodeProcess(pi.hProcess, &code);
    }
    TerminateProcess(pi.hProcess, 9);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    CloseHandle(ready);
    return code;
}

TEST_F(GrouperMachine, ChangeNoticeReachesTheSwitcherOnWindowsNT) {
    useSystem(WindowsVersion::WindowsNT40);
    addPrinter("Group", "ZOK Quillmark 450", "LPT1:", kLocalBidi, "ZOKPDD");
    sendChangeNotice();  // nobody listens: nothing happens
    EXPECT_EQ(noticeReachesListener("Group"), 0u);
    EXPECT_EQ(noticeReachesListener("No Such Group"), 0u) << "sent also when nothing could be written";
}

// The switcher's window on a thread of this process: a process keeps the desktop of the machine it
// first used, so a listener process of a later machine would not see this process's windows, nor
// this process its. The window counts the notices it receives.
struct InProcessSwitcher {
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = nullptr;
    HWND hwnd = nullptr;
    LONG notices = 0;

    static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<InProcessSwitcher*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (msg == WM_USER + 2 && wParam == 0 && lParam == 0 && self) {
            InterlockedIncrement(&self->notices);
            return 0;
        }
        if (msg == WM_CLOSE) {
            DestroyWindow(hwnd);
            PostQuitMessage(0);
            return 0;
        }
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    static DWORD WINAPI run(LPVOID param) {
        auto* self = static_cast<InProcessSwitcher*>(param);
        WNDCLASSA wc{};
        wc.lpfnWndProc = proc;
        wc.lpszClassName = "WZD70WndClass";
        RegisterClassA(&wc);
        self->hwnd = CreateWindowExA(0, "WZD70WndClass", "ZOKWZD70", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                     nullptr, nullptr, nullptr, nullptr);
        if (self->hwnd) SetWindowLongPtrA(self->hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        SetEvent(self->ready);
        if (!self->hwnd) return 1;
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
        return 0;
    }
    bool start() {
        thread = CreateThread(nullptr, 0, run, this, 0, nullptr);
        return thread && WaitForSingleObject(ready, 10000) == WAIT_OBJECT_0 && hwnd;
    }
    // Closes the window after every message posted before, so the count is final.
    LONG stop() {
        if (hwnd) PostMessageA(hwnd, WM_CLOSE, 0, 0);
        if (thread) {
            WaitForSingleObject(thread, 10000);
            CloseHandle(thread);
        }
        CloseHandle(ready);
        return notices;
    }
};

TEST_F(GrouperMachine, ChangeNoticeReachesTheSwitcherOnWindows95) {
    useSystem(WindowsVersion::Windows95);
    addPrinter("Group", "ZOK Quillmark 450", "LPT1:", kLocalBidi, "ZOKPDD");
    sendChangeNotice();  // nobody listens: nothing happens
    InProcessSwitcher switcher;
    ASSERT_TRUE(switcher.start());
    writeGroupConfiguration("Group", {"A", "B"}, 50);
    writeGroupConfiguration("No Such Group", {"A"}, 50);
    EXPECT_EQ(switcher.stop(), 2) << "one notice per write, also when nothing could be written";
}

}  // namespace
}  // namespace grouper
