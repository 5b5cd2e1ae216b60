// The plug-in loaded as a host loads it, on a fresh machine with the STATHUB stand-in and a
// simulated Quillmark 450 in the spooler: shared by the tests of the window's life and of its panes.
#pragma once
#include <gtest/gtest.h>
#include <inkw_test/fresh_machine.h>
#include <inkw_test/printers.h>
#include <inkw_test/text.h>
#include <windows.h>
#include <winspool.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <inkw/registry.h>
#include <inkw/spooler.h>

#include "hub/status_entry.h"
#include "sim.h"

namespace lampwin_test {

using InitializeProc = int(WINAPI*)(LPSTR, DWORD, HWND, HWND*, HWND*, HACCEL*);
using DisplayProc = int(WINAPI*)(HWND, int);
using CloseProc = int(WINAPI*)(HWND, int);
using DestroyProc = int(WINAPI*)(HWND);
using TableProc = int(WINAPI*)(HINSTANCE*, const PSWStatusEntry**, DWORD*, DWORD*);

constexpr const char* kPrinter = "Office 450 2F";

class Plugin : public inkw_test::FreshMachine {
protected:
    // What a host would end with its process goes with the test: the parent window, the quit
    // message a destroyed window posts, and the library with its state.
    void TearDown() override {
        if (main && IsWindow(main) && destroy) destroy(main);
        if (parent && IsWindow(parent)) DestroyWindow(parent);
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        }
        if (module_) FreeLibrary(module_);
        module_ = nullptr;
        FreshMachine::TearDown();
    }
    // Places a hub library (none for an empty name) and loads the plug-in.
    void load(const std::string& hubFile) {
        if (!hubFile.empty()) {
            std::string error;
            ASSERT_TRUE(stathub::sim::installStandIns(hubFile, "", &error)) << error;
        }
        module_ = LoadLibraryA(LAMPWIN_LIBRARY);
        ASSERT_TRUE(module_) << GetLastError();
        initialize = reinterpret_cast<InitializeProc>(GetProcAddress(module_, "InitializeStatusWindow"));
        display = reinterpret_cast<DisplayProc>(GetProcAddress(module_, "DisplayStatusWindow"));
        close = reinterpret_cast<CloseProc>(GetProcAddress(module_, "CloseStatusWindow"));
        destroy = reinterpret_cast<DestroyProc>(GetProcAddress(module_, "DestroyStatusWindow"));
        table = reinterpret_cast<TableProc>(GetProcAddress(module_, "GetPSWStatusTable"));
        ASSERT_TRUE(initialize && display && close && destroy && table);
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "PluginTestHost";
        RegisterClassA(&wc);
        parent = CreateWindowExA(0, "PluginTestHost", "host", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_TRUE(parent);
    }
    // A printer of the spooler, as the installation adds it, and the same printer simulated.
    static void addPrinter() {
        ASSERT_TRUE(inkw::spooler::installBase().ok());
        inkw::spooler::DriverSpec d;
        d.name = "ZOK Quillmark 450";
        ASSERT_TRUE(inkw::spooler::addDriver(d).ok());
        ASSERT_TRUE(inkw_test::addPrinter(kPrinter, "ZOK Quillmark 450", "LPT1:"));
        stathub::sim::PrinterSpec spec;
        spec.name = kPrinter;
        ASSERT_EQ(stathub::sim::addPrinter(spec), 0);
    }
    int init(const char* printer, HWND parentWindow) {
        std::string name = printer ? printer : "";
        return initialize(printer ? name.data() : nullptr, 0, parentWindow, &main, &jobArea, &accelerators);
    }
    static std::string title(HWND window) {
        char text[512] = {};
        GetWindowTextA(window, text, sizeof text);
        return text;
    }
    static int topLevelWindows() {
        int n = 0;
        EnumWindows(
            [](HWND, LPARAM count) -> BOOL {
                ++*reinterpret_cast<int*>(count);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&n));
        return n;
    }
    // Dispatches what arrives until the condition holds or a second of real time has passed.
    template <typename Condition>
    static bool pumpUntil(Condition condition) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        do {
            MSG m;
            while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
                if (m.message == WM_QUIT) continue;
                DispatchMessageA(&m);
            }
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } while (std::chrono::steady_clock::now() < end);
        return condition();
    }
    // The usual start: the STATHUB stand-in, the printer, the window created and shown by the user.
    void openDisplayed() {
        load(STATHUB_LIBRARY);
        addPrinter();
        ASSERT_EQ(init(kPrinter, parent), 0);
        ASSERT_EQ(display(main, 1), 0);
        pumpAwhile(100);
    }
    // Dispatches what arrives for ms of real time (the hub answers from its own thread).
    static void pumpAwhile(int ms) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            MSG m;
            while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
                if (m.message == WM_QUIT) continue;
                DispatchMessageA(&m);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    static std::size_t registrations() { return stathub::sim::registrations(kPrinter); }
    // How long a wait for another process gives up after: far beyond any start-up or step.
    static constexpr DWORD kGiveUpMs = 60000;
    // Waits until the condition, which must not write the registry itself, holds: it is looked at
    // again each time a process of the machine writes there. False once kGiveUpMs have passed.
    template <typename Condition>
    static bool untilWritten(Condition condition) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kGiveUpMs);
        for (;;) {
            uint64_t seen = inkw::registry::writeCount();
            if (condition()) return true;
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            inkw::registry::waitForWrite(seen, DWORD(left.count()));
        }
    }

    InitializeProc initialize = nullptr;
    DisplayProc display = nullptr;
    CloseProc close = nullptr;
    DestroyProc destroy = nullptr;
    TableProc table = nullptr;
    HMODULE module_ = nullptr;
    HWND parent = nullptr;
    HWND main = nullptr;
    HWND jobArea = nullptr;
    HACCEL accelerators = nullptr;
};

}  // namespace lampwin_test
