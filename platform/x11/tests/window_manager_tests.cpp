// The X11 display under a real window manager (openbox) on an X server of the test's own: the
// windows are framed, stay in step with the manager when they are moved, sized and minimised, and
// SetForegroundWindow makes a window the manager's active one.
#include <gtest/gtest.h>
#include <inkw/automation.h>
#include <inkw_test/fresh_machine.h>
#include <windows.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <inkw_test/xserver.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

extern char** environ;

namespace {

// Waits in real time (the server and the manager run apart from the test's clock).
bool waitUntil(const std::function<bool()>& done, int ms = 10000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        inkw::automation::syncDisplay();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

::Window windowProperty(Display* dpy, ::Window w, const char* name) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    ::Window out = 0;
    if (XGetWindowProperty(dpy, w, XInternAtom(dpy, name, False), 0, 1, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) == Success &&
        data && count == 1)
        out = *reinterpret_cast<::Window*>(data);
    if (data) XFree(data);
    return out;
}

long wmState(Display* dpy, ::Window w) {
    Atom state = XInternAtom(dpy, "WM_STATE", False), type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    long out = -1;
    if (XGetWindowProperty(dpy, w, state, 0, 2, False, state, &type, &format, &count, &after, &data) ==
            Success &&
        data && count >= 1)
        out = *reinterpret_cast<long*>(data);
    if (data) XFree(data);
    return out;
}

class WindowManager : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        if (::access("/usr/bin/openbox", X_OK) != 0)
            GTEST_SKIP() << "openbox is not installed (scripts/setup installs it)";
        std::string error;
        ASSERT_TRUE(server_.start(&error)) << error;
        // Decided at the process's first window or display request, so before any is made.
        ::setenv("DISPLAY", server_.name().c_str(), 1);
        ::setenv("INKWARDEN_DISPLAY", "x11", 1);
        // The manager runs before the process's first window: the display asks at its start.
        std::string display = "DISPLAY=" + server_.name();
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "DISPLAY=", 8) != 0) env.emplace_back(*e);
        env.push_back(display);
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        const char* argv[] = {"/usr/bin/openbox", "--sm-disable", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        ASSERT_EQ(posix_spawn(&wm_, argv[0], &actions, nullptr, const_cast<char* const*>(argv), envp.data()),
                  0);
        posix_spawn_file_actions_destroy(&actions);
        bool started = false;
        for (int i = 0; i < 1000 && !started; ++i) {
            XSync(dpy(), False);
            started = windowProperty(dpy(), DefaultRootWindow(dpy()), "_NET_SUPPORTING_WM_CHECK") != 0;
            if (!started) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(started) << "the window manager did not start";
        // The manager announces itself before it takes windows in, and a window mapped before then
        // stays unmapped: a window of the test's own, mapped until it is put into a frame, tells
        // when the manager takes them.
        ::Window probe = XCreateSimpleWindow(dpy(), DefaultRootWindow(dpy()), 0, 0, 10, 10, 0, 0, 0);
        XMapWindow(dpy(), probe);
        bool framed = false;
        for (int i = 0; i < 1000 && !framed; ++i) {
            XSync(dpy(), False);
            ::Window root, parent, *kids = nullptr;
            unsigned n = 0;
            if (XQueryTree(dpy(), probe, &root, &parent, &kids, &n)) framed = parent != root;
            if (kids) XFree(kids);
            if (!framed) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // A request to map that came while the manager was still starting is lost with it:
            // asked again, it is taken once the manager runs.
            if (!framed && i % 20 == 19) XMapWindow(dpy(), probe);
        }
        XDestroyWindow(dpy(), probe);
        XSync(dpy(), False);
        ASSERT_TRUE(framed) << "the window manager does not take windows in";
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "WmTestWindow";
        RegisterClassA(&wc);
    }
    void TearDown() override {
        if (wm_ > 0) {
            ::kill(wm_, SIGTERM);
            int status = 0;
            ::waitpid(wm_, &status, 0);
        }
        FreshMachine::TearDown();
    }
    Display* dpy() const { return server_.display(); }
    HWND make(const char* title, int x, int y) {
        HWND h = CreateWindowExA(0, "WmTestWindow", title, WS_OVERLAPPEDWINDOW, x, y, 300, 200, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
        ShowWindow(h, SW_SHOWNORMAL);
        UpdateWindow(h);
        return h;
    }
    // The X window of a window, its place on the root, and its frame's parent.
    struct OnServer {
        ::Window id = 0, parent = 0;
        int x = 0, y = 0, width = 0, height = 0;
        bool viewable = false;
    };
    OnServer onServer(const char* title) {
        OnServer o;
        XSync(dpy(), False);
        std::function<::Window(::Window)> find = [&](::Window w) -> ::Window {
            XTextProperty name{};
            if (XGetWMName(dpy(), w, &name) && name.value) {
                bool match = std::strcmp(reinterpret_cast<char*>(name.value), title) == 0;
                XFree(name.value);
                if (match) return w;
            }
            ::Window root, parent, *kids = nullptr;
            unsigned n = 0;
            ::Window found = 0;
            if (XQueryTree(dpy(), w, &root, &parent, &kids, &n)) {
                for (unsigned i = 0; i < n && !found; ++i) found = find(kids[i]);
                if (kids) XFree(kids);
            }
            return found;
        };
        o.id = find(DefaultRootWindow(dpy()));
        if (!o.id) return o;
        ::Window root, *kids = nullptr, child;
        unsigned n = 0;
        XQueryTree(dpy(), o.id, &root, &o.parent, &kids, &n);
        if (kids) XFree(kids);
        XWindowAttributes a{};
        XGetWindowAttributes(dpy(), o.id, &a);
        XTranslateCoordinates(dpy(), o.id, DefaultRootWindow(dpy()), 0, 0, &o.x, &o.y, &child);
        o.width = a.width;
        o.height = a.height;
        o.viewable = a.map_state == IsViewable;
        return o;
    }
    inkw_test::XServer server_;
    pid_t wm_ = 0;
};

TEST_F(WindowManager, WindowsAreFramedStayInStepAndTheForegroundBecomesTheActiveWindow) {
    HWND first = make("first", 100, 100);
    HWND second = make("second", 300, 250);
    ASSERT_TRUE(waitUntil([&] { return onServer("first").viewable && onServer("second").viewable; }));
    // Framed: the manager took each window into a frame of its own.
    OnServer a = onServer("first"), b = onServer("second");
    EXPECT_NE(a.parent, DefaultRootWindow(dpy()));
    EXPECT_NE(b.parent, DefaultRootWindow(dpy()));
    RECT r;
    GetWindowRect(first, &r);
    EXPECT_EQ((std::vector<int>{a.x, a.y, a.width, a.height}),
              (std::vector<int>{int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top)}));

    // Moved and sized by the program: the manager puts it there.
    SetWindowPos(first, nullptr, 150, 120, 320, 240, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(waitUntil([&] {
        OnServer now = onServer("first");
        return now.x == 150 && now.y == 120 && now.width == 320 && now.height == 240;
    })) << "the X window is not where the program put it";

    // The foreground, asked for by the program, becomes the manager's active window, each way.
    for (HWND want : {first, second, first}) {
        SetForegroundWindow(want);
        ::Window id = onServer(want == first ? "first" : "second").id;
        EXPECT_TRUE(waitUntil([&] {
            return windowProperty(dpy(), DefaultRootWindow(dpy()), "_NET_ACTIVE_WINDOW") == id;
        })) << (want == first ? "first" : "second")
            << " did not become the active window";
    }

    // Minimised: the manager keeps it as an icon; restored, it is shown again.
    ShowWindow(second, SW_MINIMIZE);
    EXPECT_TRUE(waitUntil([&] { return wmState(dpy(), onServer("second").id) == IconicState; }));
    ShowWindow(second, SW_RESTORE);
    EXPECT_TRUE(waitUntil(
        [&] { return wmState(dpy(), onServer("second").id) == NormalState && onServer("second").viewable; }));
    DestroyWindow(first);
    DestroyWindow(second);
}

}  // namespace
