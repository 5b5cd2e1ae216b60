// The demonstration's status window on an X server of the test's own, started through the host
// as a person's tool launcher starts it: an X window titled as the window is, mapped, of the
// window's size, showing what the window's own snapshot shows; a click on its toolbar's help
// button, sent through the X server (XTEST), enters help mode.
#include <windows.h>
#include <commctrl.h>

#include <inkw/codepage.h>
#include <inkw_test/fresh_machine.h>
#include <png.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <inkw_test/xserver.h>

#include "run_quietly.h"
#include "status_toolbar.h"

extern char** environ;

namespace {

using inkw_demo_test::runQuietly;

// A PNG as rows of 0x00RRGGBB; empty when it cannot be read.
std::vector<uint32_t> readPng(const std::string& path, int* width, int* height) {
    std::vector<uint32_t> out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> pixels(size_t(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return out;
    *width = int(image.width);
    *height = int(image.height);
    for (uint32_t& p : pixels) p &= 0xFFFFFF;
    return pixels;
}

// The screen rectangle of the first window of a class in the host's automation dump.
bool rectOfClass(const std::string& dumpPath, const std::string& cls, RECT* out) {
    std::ifstream in(dumpPath);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string json = ss.str();
    size_t at = json.find("\"class\":\"" + cls + "\"");
    if (at == std::string::npos) return false;
    at = json.find("\"rect\":[", at);
    if (at == std::string::npos) return false;
    int l, t, r, b;
    if (std::sscanf(json.c_str() + at, "\"rect\":[%d,%d,%d,%d]", &l, &t, &r, &b) != 4) return false;
    *out = RECT{l, t, r, b};
    return true;
}

// The width and height of a window's icon for the window manager (_NET_WM_ICON), or 0 x 0.
std::pair<long, long> iconSize(Display* dpy, Window w) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::pair<long, long> size{0, 0};
    if (XGetWindowProperty(dpy, w, XInternAtom(dpy, "_NET_WM_ICON", False), 0, 2, False, AnyPropertyType,
                           &type, &format, &count, &after, &data) == Success &&
        data && count == 2) {
        const long* v = reinterpret_cast<const long*>(data);
        size = {v[0], v[1]};
    }
    if (data) XFree(data);
    return size;
}

class StatusWindowOnDisplay : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        ASSERT_EQ(runQuietly(INKW_INSTALL_PATH,
                             {"demo", "--lampwin", LAMPWIN_LIBRARY, "--lampbase", LAMPBASE_LIBRARY, "--hub",
                              STATHUB_LIBRARY, "--host", LAMPHOST_PROGRAM}),
                  0);
        std::string error;
        ASSERT_TRUE(server_.start(&error)) << error;
        ASSERT_TRUE(inkw_test::hasXTest(server_.display()));
    }
    void TearDown() override {
        for (HANDLE host : hosts_) {
            if (WaitForSingleObject(host, 0) == WAIT_TIMEOUT) TerminateProcess(host, 9);
            CloseHandle(host);
        }
        FreshMachine::TearDown();
    }
    // The host on the display, as the tool launcher starts it; this process stays headless.
    HANDLE startHost(const std::string& printer) {
        ::setenv("DISPLAY", server_.name().c_str(), 1);
        ::setenv("INKWARDEN_DISPLAY", "x11", 1);
        ::setenv("INKWARDEN_SNAPSHOT_DIR", snapshots().c_str(), 1);
        ::setenv("INKWARDEN_AUTOMATION_DUMP", dump().c_str(), 1);
        std::filesystem::create_directories(snapshots());
        char system[MAX_PATH] = {};
        GetSystemDirectoryA(system, MAX_PATH);
        std::string program = std::string(system) + "\\LAMPHOST.EXE";
        std::string line = program + " /P:" + printer;
        STARTUPINFOA si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        bool started = CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                      nullptr, &si, &pi);
        EXPECT_TRUE(started) << GetLastError();
        if (started) {
            CloseHandle(pi.hThread);
            hosts_.push_back(pi.hProcess);
        }
        ::setenv("INKWARDEN_DISPLAY", "headless", 1);
        ::unsetenv("INKWARDEN_SNAPSHOT_DIR");
        ::unsetenv("INKWARDEN_AUTOMATION_DUMP");
        return started ? pi.hProcess : nullptr;
    }
    std::string snapshots() const { return root() + "/snapshots"; }
    std::string dump() const { return root() + "/dump.json"; }

    inkw_test::XServer server_;
    std::vector<HANDLE> hosts_;
};

TEST_F(StatusWindowOnDisplay, IsAnXWindowOfItsTitleAndSizeShowingItsSnapshotAndItsHelpButtonEntersHelpMode) {
    startHost("Quillmark 450");
    Display* dpy = server_.display();
    auto shown = inkw_test::waitForTop(dpy, "Inkwarden PSW - Quillmark 450");
    ASSERT_TRUE(shown) << "no mapped X window titled as the status window";
    HWND hwnd = FindWindowA(nullptr, "Inkwarden PSW - Quillmark 450");
    ASSERT_TRUE(hwnd);
    EXPECT_EQ(shown->hwnd, uint64_t(reinterpret_cast<uintptr_t>(hwnd)));
    RECT wr;
    ASSERT_TRUE(GetWindowRect(hwnd, &wr));
    EXPECT_EQ(
        (std::vector<int>{shown->x, shown->y, shown->width, shown->height}),
        (std::vector<int>{int(wr.left), int(wr.top), int(wr.right - wr.left), int(wr.bottom - wr.top)}));
    auto [iconWidth, iconHeight] = iconSize(dpy, shown->id);
    EXPECT_GT(iconWidth, 0) << "no icon for the window manager";
    EXPECT_EQ(iconWidth, iconHeight);

    // The screen comes to show what the window's own snapshot shows, pixel for pixel. Both are
    // written by the host as it paints, so the test waits (in real time) for them to agree.
    char name[64];
    std::snprintf(name, sizeof name, "/window-%llx.png",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(hwnd)));
    std::string png = snapshots() + name;
    size_t differ = size_t(-1);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (differ != 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        int w = 0, h = 0;
        auto headless = readPng(png, &w, &h);
        if (w != shown->width || h != shown->height) continue;
        auto screen = inkw_test::windowPixels(dpy, shown->id, w, h);
        differ = 0;
        for (size_t i = 0; i < screen.size() && i < headless.size(); ++i) differ += screen[i] != headless[i];
    }
    EXPECT_EQ(differ, 0u) << "pixels of the X window that differ from the headless snapshot";

    // The help button, clicked on the screen: help mode lays its overlay over the toolbar.
    RECT toolbar{};
    deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!rectOfClass(dump(), TOOLBARCLASSNAMEA, &toolbar) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_GT(toolbar.right, toolbar.left) << "the host's dump names no toolbar";
    RECT help = inkw_demo_test::statusToolbarButton(inkw_demo_test::kHelpModeButton);
    ASSERT_GT(help.right, help.left);
    EXPECT_FALSE(inkw_test::findTop(dpy, "TransToolBarWndName"));
    inkw_test::clickAt(dpy, toolbar.left + (help.left + help.right) / 2,
                       toolbar.top + (help.top + help.bottom) / 2);
    auto overlay = inkw_test::waitForTop(dpy, "TransToolBarWndName");
    ASSERT_TRUE(overlay) << "no help-mode overlay after the click";
    EXPECT_EQ((std::vector<int>{overlay->x, overlay->y, overlay->width}),
              (std::vector<int>{int(toolbar.left), int(toolbar.top), int(toolbar.right - toolbar.left)}));
}

// Status windows of two hosts on one display; bringing one to the foreground from a third
// process raises it above the other.
TEST_F(StatusWindowOnDisplay, WindowsOfEveryProcessShareTheDisplayAndTheForegroundComesToTheTop) {
    startHost("Quillmark 450");
    Display* dpy = server_.display();
    ASSERT_TRUE(inkw_test::waitForTop(dpy, "Inkwarden PSW - Quillmark 450"));
    HANDLE secondHost = startHost(inkw::cp932::fromUtf8("Quillmark 450 両面"));
    ASSERT_TRUE(inkw_test::waitForTop(dpy, "Inkwarden PSW - Quillmark 450 両面"));
    // The second host shows its window (which activates it) and then takes the foreground once
    // more before it returns to its message loop. A request from here that came between the two
    // would be undone by the second, so the test waits for the host's loop to wait for input.
    HWND second = FindWindowA(nullptr, inkw::cp932::fromUtf8("Inkwarden PSW - Quillmark 450 両面").c_str());
    ASSERT_TRUE(second);
    ASSERT_EQ(WaitForInputIdle(secondHost, 60000), 0u) << GetLastError();
    ASSERT_EQ(GetForegroundWindow(), second);
    auto order = [&] {
        std::vector<std::string> titles;
        for (auto& t : inkw_test::topWindows(dpy))
            if (t.viewable && t.title.rfind("Inkwarden PSW", 0) == 0) titles.push_back(t.title);
        return titles;
    };
    EXPECT_EQ(order(), (std::vector<std::string>{"Inkwarden PSW - Quillmark 450",
                                                 "Inkwarden PSW - Quillmark 450 両面"}));
    HWND first = FindWindowA(nullptr, "Inkwarden PSW - Quillmark 450");
    ASSERT_TRUE(first);
    ASSERT_TRUE(SetForegroundWindow(first));
    std::vector<std::string> raised{"Inkwarden PSW - Quillmark 450 両面", "Inkwarden PSW - Quillmark 450"};
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (order() != raised && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(order(), raised);
    EXPECT_EQ(GetForegroundWindow(), first);
}

}  // namespace
