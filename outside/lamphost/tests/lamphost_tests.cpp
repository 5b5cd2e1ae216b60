// LAMPHOST started from the machine's system folder with the test plug-in: the calls in order,
// the library chosen by model and for a group printer, a failed initialisation reported with the
// library's code, and a second start for the same printer handing over to the first.
#include <gtest/gtest.h>
#include <inkw_test/fresh_machine.h>
#include <inkw_test/printers.h>
#include <windows.h>
#include <winreg.h>
#include <winspool.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <inkw/spooler.h>

#include "sim.h"

namespace {

class Lamphost : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        log_ = root() + "/plugin.log";
        ::setenv("LAMPHOST_TEST_LOG", log_.c_str(), 1);
        ::unsetenv("LAMPHOST_TEST_FAIL");
        std::string error;
        ASSERT_TRUE(stathub::sim::installStandIns("", LAMPHOST_PROGRAM, &error)) << error;
        ASSERT_TRUE(inkw::spooler::installBase().ok());
        ASSERT_TRUE(inkw::spooler::addPrintProcessor("ZOKPDD", "ZOKPDD.DLL").ok());
        inkw::spooler::DriverSpec d;
        d.name = "ZOK Quillmark 450";
        ASSERT_TRUE(inkw::spooler::addDriver(d).ok());
        addPrinter("Office 450 2F", "winprint");
        addPrinter("Group 1", "ZOKPDD");
        setString("SOFTWARE\\ZOK\\Inkwarden\\Printers\\Quillmark 450", "PSW", MODEL_PLUGIN);
        setString("SOFTWARE\\ZOK\\Inkwarden\\LAMPHOST", "GroupLibrary", GROUP_PLUGIN);
    }
    void TearDown() override {
        for (HANDLE p : processes_) {
            if (WaitForSingleObject(p, 0) == WAIT_TIMEOUT) TerminateProcess(p, 9);
            CloseHandle(p);
        }
        ::unsetenv("LAMPHOST_TEST_LOG");
        FreshMachine::TearDown();
    }

    static void addPrinter(const char* name, const char* processor) {
        ASSERT_TRUE(inkw_test::addPrinter(name, "ZOK Quillmark 450", "LPT1:", processor));
    }
    static void setString(const char* key, const char* value, const std::string& data) {
        HKEY k = nullptr;
        ASSERT_EQ(
            RegCreateKeyExA(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
            ERROR_SUCCESS);
        RegSetValueExA(k, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                       DWORD(data.size() + 1));
        RegCloseKey(k);
    }

    // Starts the host the way the tool launcher does: its full path, "/P:" and the bare name.
    HANDLE start(const std::string& printer, const char* command = "/P:") {
        char system[MAX_PATH] = {};
        GetSystemDirectoryA(system, MAX_PATH);
        std::string program = std::string(system) + "\\LAMPHOST.EXE";
        std::string line = program + " " + command + printer;
        STARTUPINFOA si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        EXPECT_TRUE(CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE,
                                   CREATE_NEW_PROCESS_GROUP | NORMAL_PRIORITY_CLASS, nullptr, nullptr, &si,
                                   &pi))
            << GetLastError();
        if (pi.hThread) CloseHandle(pi.hThread);
        if (pi.hProcess) processes_.push_back(pi.hProcess);
        lastPid_ = pi.dwProcessId;
        return pi.hProcess;
    }
    // Waits, in real time, for a process to end; its exit code, or -1 when it runs on.
    static long exitCode(HANDLE process, int seconds = 10) {
        for (int i = 0; i < seconds * 100; ++i) {
            DWORD code = 0;
            if (GetExitCodeProcess(process, &code) && code != STILL_ACTIVE) return long(code);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }
    std::vector<std::string> calls() const {
        std::vector<std::string> lines;
        std::ifstream in(log_);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    // Waits for the log to hold n lines.
    std::vector<std::string> callsAfter(std::size_t n) const {
        for (int i = 0; i < 1000 && calls().size() < n; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return calls();
    }

    DWORD lastPid_ = 0;

private:
    std::string log_;
    std::vector<HANDLE> processes_;
};

using Lines = std::vector<std::string>;

TEST_F(Lamphost, LoadsTheModelLibraryCallsItInOrderAndEndsWithItsTeardown) {
    HANDLE host = start("Office 450 2F");
    ASSERT_TRUE(host);
    EXPECT_EQ(callsAfter(3), (Lines{"model library", "initialize Office 450 2F with parent", "display 1"}));
    HWND main = FindWindowA("LampTestPlugin", "Office 450 2F");
    ASSERT_TRUE(main);
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_EQ(exitCode(host, 0), -1) << "the host runs its loop until the window is torn down";

    PostMessageA(main, WM_USER + 500, 0, 0);
    EXPECT_EQ(exitCode(host), 0);
    EXPECT_EQ(calls().back(), "destroyed");
}

// The host's loop hands dialog keys to the job area the plug-in gave it and translates the
// plug-in's accelerators for its main window.
TEST_F(Lamphost, DialogKeysGoToTheJobAreaAndAcceleratorsToTheMainWindow) {
    HANDLE host = start("Office 450 2F");
    ASSERT_TRUE(host);
    ASSERT_EQ(callsAfter(3).size(), 3u);
    HWND main = FindWindowA("LampTestPlugin", "Office 450 2F");
    ASSERT_TRUE(main);
    PostMessageA(main, WM_USER + 501, 0, 0);
    Lines lines = callsAfter(5);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(Lines(lines.begin() + 3, lines.end()),
              (Lines{"job area command 610", "main command 609 from an accelerator"}));
    PostMessageA(main, WM_USER + 500, 0, 0);
    EXPECT_EQ(exitCode(host), 0);
}

TEST_F(Lamphost, ASecondStartHandsTheRequestToTheRunningHost) {
    HANDLE first = start("Office 450 2F");
    ASSERT_EQ(callsAfter(3).size(), 3u);
    HANDLE second = start("Office 450 2F");
    EXPECT_EQ(exitCode(second), 0);
    EXPECT_EQ(callsAfter(4),
              (Lines{"model library", "initialize Office 450 2F with parent", "display 1", "display 1"}))
        << "the running host shows its window again; the second loads nothing";
    EXPECT_EQ(exitCode(first, 0), -1);
    PostMessageA(FindWindowA("LampTestPlugin", "Office 450 2F"), WM_USER + 500, 0, 0);
    EXPECT_EQ(exitCode(first), 0);
}

// A host started by hand ends cleanly: the window goes through the library's teardown and the
// host ends with 0, asked by a signal or by the close command.
TEST_F(Lamphost, ASignalOrTheCloseCommandEndsTheHostThroughTheTeardown) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        std::size_t before = calls().size();
        HANDLE host = start("Office 450 2F");
        ASSERT_EQ(callsAfter(before + 3).size(), before + 3);
        ASSERT_EQ(::kill(pid_t(lastPid_), signal), 0);
        EXPECT_EQ(exitCode(host), 0);
        Lines seen = calls();
        ASSERT_GE(seen.size(), 2u);
        EXPECT_EQ(Lines(seen.end() - 2, seen.end()), (Lines{"destroy", "destroyed"}));
    }

    std::size_t before = calls().size();
    HANDLE host = start("Office 450 2F");
    ASSERT_EQ(callsAfter(before + 3).size(), before + 3) << "the third host shows its window";
    HANDLE closer = start("Office 450 2F", "/C:");
    EXPECT_EQ(exitCode(closer), 0);
    EXPECT_EQ(exitCode(host), 0);
    EXPECT_EQ(calls().back(), "destroyed");
    EXPECT_NE(exitCode(start("Office 450 2F", "/C:")), 0) << "no host runs for it any more";
}

TEST_F(Lamphost, AGroupPrinterGetsTheGroupLibrary) {
    HANDLE host = start("Group 1");
    EXPECT_EQ(callsAfter(3), (Lines{"group library", "initialize Group 1 with parent", "display 1"}));
    PostMessageA(FindWindowA("LampTestPlugin", "Group 1"), WM_USER + 500, 0, 0);
    EXPECT_EQ(exitCode(host), 0);
}

TEST_F(Lamphost, EveryDocumentTheGroupFinishesIsToldToTheGroupWindow) {
    std::string error;
    ASSERT_TRUE(stathub::sim::installStandIns(STATHUB_LIBRARY, "", &error)) << error;
    stathub::sim::PrinterSpec member;
    member.name = "Member A";
    ASSERT_EQ(stathub::sim::addPrinter(member), 0);
    stathub::sim::PrinterSpec group;
    group.name = "Group 1";
    group.members = {"Member A"};
    ASSERT_EQ(stathub::sim::addPrinter(group), 0);
    // A document printed before the host started is no news.
    ASSERT_EQ(stathub::sim::modify("Group 1",
                                   [](stathub::Printer& p) -> LONG {
                                       p.log.push_back({"Member A", "old.doc", "taro", {}});
                                       return 0;
                                   }),
              0);
    stathub::Delays quick;
    quick.sendMs = 10;
    quick.pageMs = 10;
    ASSERT_EQ(stathub::sim::setDelays("Group 1", quick), 0);
    ASSERT_EQ(stathub::sim::setDelays("Member A", quick), 0);

    HANDLE host = start("Group 1");
    ASSERT_EQ(callsAfter(3).size(), 3u);
    ASSERT_EQ(stathub::sim::printDocument("Group 1", "report.doc", "taro", 1), 0);
    for (int i = 0; i < 500 && calls().size() < 4; ++i) {
        stathub::sim::tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(calls(), (Lines{"group library", "initialize Group 1 with parent", "display 1",
                              "printed report.doc by taro at Member A"}));
    PostMessageA(FindWindowA("LampTestPlugin", "Group 1"), WM_USER + 500, 0, 0);
    EXPECT_EQ(exitCode(host), 0);
}

TEST_F(Lamphost, AFailedInitialisationEndsWithTheLibrarysCode) {
    ::setenv("LAMPHOST_TEST_FAIL", "16", 1);
    HANDLE host = start("Office 450 2F");
    EXPECT_EQ(exitCode(host), 16);
    ::unsetenv("LAMPHOST_TEST_FAIL");
    EXPECT_EQ(calls(), (Lines{"model library", "initialize Office 450 2F with parent"}))
        << "nothing is displayed";
}

TEST_F(Lamphost, APrinterWithoutALibraryOrACommandLineWithoutAPrinterFails) {
    EXPECT_NE(exitCode(start("No Such Printer")), 0);
    HKEY k = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Inkwarden\\Printers\\Quillmark 450", 0,
                            KEY_ALL_ACCESS, &k),
              ERROR_SUCCESS);
    RegDeleteValueA(k, "PSW");
    RegCloseKey(k);
    EXPECT_NE(exitCode(start("Office 450 2F")), 0);
    EXPECT_NE(exitCode(start("")), 0);
    EXPECT_TRUE(calls().empty());
}

}  // namespace
