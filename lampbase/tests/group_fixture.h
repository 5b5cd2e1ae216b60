// The group window loaded as a host loads it, on a fresh machine with the STATHUB stand-in, a
// simulated group printer of three members, and the group printer in the spooler with the
// model's driver.
#pragma once
#include <gtest/gtest.h>
#include <inkw/automation.h>
#include <inkw/display.h>
#include <inkw/spooler.h>
#include <inkw_test/fresh_machine.h>
#include <inkw_test/printers.h>
#include <inkw_test/text.h>
#include <windows.h>
#include <commctrl.h>
#include <winreg.h>
#include <winspool.h>

#include <hub/group_records.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "sim.h"

namespace lampbase_test {

using InitializeProc = int(WINAPI*)(LPSTR, DWORD, HWND, HWND*);
using DisplayProc = int(WINAPI*)(HWND, int);
using CloseProc = int(WINAPI*)(HWND, int);
using DestroyProc = int(WINAPI*)(HWND);
using PrintedProc = int(WINAPI*)(HWND, LPVOID);

// The simulator and the spooler both register the group under this name. The window title and the
// settings key in the tests repeat it as literals, so a change here has to be made there too.
constexpr const char* kGroup = "Group 3F";
// Tests refer to members by index: addSimulatedGroup pairs entry i with locations[i], and rows in
// the member list are expected in this order.
constexpr const char* kMembers[3] = {"Member A", "Member B", "Member C"};

inline std::string u8(const std::string& s) { return inkw_test::u8(s); }

// A test calls load first, then sets up the spooler and the simulated group, and init or
// openDisplayed last, because the window reads its surroundings when it starts. Faults, conditions
// and registry values meant for the start belong before init.
class GroupWindow : public inkw_test::FreshMachine {
protected:
    // The window goes before the library, since its window procedure lives in the module and a
    // message after FreeLibrary would jump into unmapped code. IsWindow covers tests that
    // destroyed the window but left main set.
    void TearDown() override {
        if (main && IsWindow(main)) destroy(main);
        pumpAwhile(20);
        if (module_) FreeLibrary(module_);
        inkw_test::FreshMachine::TearDown();
    }
    // Places a hub library and loads the plug-in.
    void load(const std::string& hubFile = STATHUB_LIBRARY) {
        // The hub library has to be in place before the plug-in is used. A failed ASSERT in this
        // helper leaves the helper, not the test that called it.
        std::string error;
        ASSERT_TRUE(stathub::sim::installStandIns(hubFile, "", &error)) << error;
        module_ = LoadLibraryA(LAMPBASE_LIBRARY);
        ASSERT_TRUE(module_) << GetLastError();
        initialize = reinterpret_cast<InitializeProc>(GetProcAddress(module_, "InitializeStatusWindow"));
        display = reinterpret_cast<DisplayProc>(GetProcAddress(module_, "DisplayStatusWindow"));
        close = reinterpret_cast<CloseProc>(GetProcAddress(module_, "CloseStatusWindow"));
        destroy = reinterpret_cast<DestroyProc>(GetProcAddress(module_, "DestroyStatusWindow"));
        printed = reinterpret_cast<PrintedProc>(GetProcAddress(module_, "DisplayPrintedDialog"));
        // MainWndProc is checked for presence alone; no pointer to it is kept.
        ASSERT_TRUE(initialize && display && close && destroy && printed &&
                    GetProcAddress(module_, "MainWndProc"));
        // A plain host window without size or WS_VISIBLE: initialize refuses a null parent, so
        // init needs a real one.
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "GroupTestHost";
        RegisterClassA(&wc);
        parent = CreateWindowExA(0, "GroupTestHost", "host", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_TRUE(parent);
    }
    // The group printer in the spooler with the model's driver; the model's key names lampwin as
    // its status window library unless told otherwise.
    static void addSpoolerGroup(bool modelLibrary) {
        ASSERT_TRUE(inkw::spooler::installBase().ok());
        inkw::spooler::DriverSpec d;
        d.name = "ZOK Quillmark 450";
        ASSERT_TRUE(inkw::spooler::addDriver(d).ok());
        ASSERT_TRUE(inkw_test::addPrinter(kGroup, "ZOK Quillmark 450", "LPT1:"));
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Inkwarden\\Printers\\Quillmark 450", 0,
                                  nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        std::string library = modelLibrary ? LAMPWIN_LIBRARY : "C:\\NOWHERE\\MISSING.DLL";
        // The size of a REG_SZ value counts the terminating null, hence the added 1.
        RegSetValueExA(key, "PSW", 0, REG_SZ, reinterpret_cast<const BYTE*>(library.c_str()),
                       DWORD(library.size() + 1));
        RegCloseKey(key);
    }
    // The simulated members and the group; a group without members when memberCount is 0.
    static void addSimulatedGroup(int memberCount = 3) {
        const char* locations[3] = {"2F", "3F", "4F"};
        stathub::sim::PrinterSpec group;
        group.name = kGroup;
        for (int i = 0; i < memberCount; ++i) {
            stathub::sim::PrinterSpec m;
            m.name = kMembers[i];
            m.location = locations[i];
            // The members get 8192, 16384 and 24576, so the smallest is member A's; the
            // configuration test expects it as 8MB.
            m.memory = 8192 * DWORD(i + 1);
            // Members are registered before the group whose record names them.
            ASSERT_EQ(stathub::sim::addPrinter(m), 0);
            group.members.push_back(kMembers[i]);
        }
        ASSERT_EQ(stathub::sim::addPrinter(group), 0);
    }
    // The export takes a writable LPSTR, so the name is copied into a local string first; a null
    // printer is passed on as null. The result is the export's own code, and main receives the
    // window, which can exist even when the code is not 0.
    int init(const char* printer = kGroup) {
        std::string name = printer ? printer : "";
        return initialize(printer ? name.data() : nullptr, 0, parent, &main);
    }
    // The second argument 1 is a request by the user, as opposed to 0 for a window popping up by
    // itself. Pumping afterwards lets posted messages and painting finish before the test looks.
    void openDisplayed() {
        ASSERT_EQ(init(), 0);
        ASSERT_EQ(display(main, 1), 0);
        pumpAwhile(50);
    }
    HWND memberList() const {
        inkw::automation::Query q;
        q.id = 10;
        return inkw::automation::findDescendant(main, q);
    }
    // Gives null while main has no child, without walking the children.
    HWND infoPane() const { return GetWindow(main, GW_CHILD) ? findClass("DSWInfoWndClass") : nullptr; }
    HWND findClass(const char* cls) const {
        for (HWND child : inkw::automation::children(main))
            if (inkw::automation::className(child) == cls) return child;
        return nullptr;
    }
    int memberCount() const { return int(SendMessageA(memberList(), LVM_GETITEMCOUNT, 0, 0)); }
    // LVM_GETITEMTEXTA takes the row in wParam and the column in the structure. The buffer starts
    // zeroed, so a cell that yields nothing reads as an empty string.
    std::string cell(int item, int sub) const {
        char text[300] = {};
        LVITEMA it{};
        it.iSubItem = sub;
        it.pszText = text;
        it.cchTextMax = sizeof text;
        SendMessageA(memberList(), LVM_GETITEMTEXTA, item, reinterpret_cast<LPARAM>(&it));
        return u8(text);
    }
    // Here the row travels in the structure and wParam stays 0, unlike in cell. If the message
    // fails, iImage keeps its 0, which looks the same as picture 0.
    int image(int item) const {
        LVITEMA it{};
        it.mask = LVIF_IMAGE;
        it.iItem = item;
        SendMessageA(memberList(), LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&it));
        return it.iImage;
    }
    // The text the information pane drew last, in UTF-8.
    std::string infoText() {
        // Forces a pending paint through, so that the display list matches the current state.
        UpdateWindow(infoPane());
        for (const inkw::display::Op& op : inkw::display::displayList(infoPane()))
            if (op.kind == inkw::display::OpKind::Text) return u8(op.text);
        return {};
    }
    // Tests the condition after each round of pumping for up to two seconds, and once more after
    // the deadline. The condition may do work of its own, such as ticking the simulator, so it
    // must bear being called many times.
    template <typename Condition>
    static bool pumpUntil(Condition condition) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        do {
            pumpOnce();
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } while (std::chrono::steady_clock::now() < end);
        return condition();
    }
    // Empties the queue of this thread. WM_QUIT is dropped, so a window that ends does not stop
    // the pumping for the next one in the same test.
    static void pumpOnce() {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) continue;
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
    // Pumps for a fixed time, for use where there is no condition to wait for, as when a test
    // shows that no dialog appears.
    static void pumpAwhile(int ms) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            pumpOnce();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // These pointers are filled by load and lead into module_, so they are valid until TearDown
    // frees it.
    InitializeProc initialize = nullptr;
    DisplayProc display = nullptr;
    CloseProc close = nullptr;
    DestroyProc destroy = nullptr;
    PrintedProc printed = nullptr;
    HMODULE module_ = nullptr;
    HWND parent = nullptr;
    HWND main = nullptr;
};

}  // namespace lampbase_test
