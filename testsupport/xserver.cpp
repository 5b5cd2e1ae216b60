// Xvfb for tests, and a test's own client connection to it.
#include <inkw_test/xserver.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace inkw_test {

XServer::~XServer() { stop(); }

void XServer::stop() {
    if (dpy_) XCloseDisplay(dpy_);
    dpy_ = nullptr;
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    pid_ = 0;
}

bool XServer::start(std::string* error) {
    const char* candidates[] = {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"};
    const char* program = nullptr;
    for (const char* c : candidates)
        if (::access(c, X_OK) == 0) program = c;
    if (!program) {
        *error = "Xvfb is not installed (scripts/setup installs it)";
        return false;
    }
    int fds[2];
    if (::pipe(fds) != 0) {
        *error = "no pipe";
        return false;
    }
    std::string fd = std::to_string(fds[1]);
    const char* argv[] = {program,       "-displayfd", fd.c_str(), "-screen",  "0",
                          "1024x768x24", "-nolisten",  "tcp",      "-noreset", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program, &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        *error = "Xvfb did not start";
        return false;
    }
    pid_ = pid;
    // Xvfb writes its display number once it accepts connections.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        if (::poll(&p, 1, 1000) <= 0) continue;
        char buf[32];
        ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        number.append(buf, size_t(n));
        if (number.find('\n') != std::string::npos) break;
    }
    ::close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
    if (number.empty()) {
        *error = "Xvfb gave no display number";
        return false;
    }
    name_ = ":" + number;
    // The windows a test looks at belong to other programs and may go at any moment (between
    // listing the root's children and asking for one's attributes): such a request fails, and its
    // caller sees the failure; Xlib's default handler would end the test program.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    dpy_ = XOpenDisplay(name_.c_str());
    if (!dpy_) {
        *error = "cannot connect to " + name_;
        return false;
    }
    return true;
}

namespace {

std::string textProperty(Display* dpy, Window w, Atom property) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string out;
    if (XGetWindowProperty(dpy, w, property, 0, 4096, False, AnyPropertyType, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 8)
        out.assign(reinterpret_cast<char*>(data), count);
    if (data) XFree(data);
    return out;
}

uint64_t handleOf(Display* dpy, Window w) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    uint64_t h = 0;
    Atom prop = XInternAtom(dpy, "_INKWARDEN_HWND", False);
    if (XGetWindowProperty(dpy, w, prop, 0, 2, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data && count == 2) {
        const long* v = reinterpret_cast<const long*>(data);
        h = (uint64_t(uint32_t(v[1])) << 32) | uint32_t(v[0]);
    }
    if (data) XFree(data);
    return h;
}

}  // namespace

std::vector<XTop> topWindows(Display* dpy) {
    std::vector<XTop> out;
    Window root = DefaultRootWindow(dpy), parent, *kids = nullptr;
    unsigned n = 0;
    if (!XQueryTree(dpy, root, &root, &parent, &kids, &n)) return out;
    Atom netName = XInternAtom(dpy, "_NET_WM_NAME", False);
    for (unsigned i = 0; i < n; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(dpy, kids[i], &a)) continue;
        XTop t;
        t.id = kids[i];
        t.title = textProperty(dpy, kids[i], netName);
        if (t.title.empty()) t.title = textProperty(dpy, kids[i], XA_WM_NAME);
        t.x = a.x;
        t.y = a.y;
        t.width = a.width;
        t.height = a.height;
        t.viewable = a.map_state == IsViewable;
        t.overrideRedirect = a.override_redirect;
        t.hwnd = handleOf(dpy, kids[i]);
        out.push_back(t);
    }
    if (kids) XFree(kids);
    return out;
}

std::optional<XTop> findTop(Display* dpy, const std::string& title) {
    for (const XTop& t : topWindows(dpy))
        if (t.title == title) return t;
    return std::nullopt;
}

std::optional<XTop> waitForTop(Display* dpy, const std::string& title, int seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        if (auto t = findTop(dpy, title); t && t->viewable) return t;
        if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::vector<uint32_t> windowPixels(Display* dpy, Window id, int width, int height) {
    std::vector<uint32_t> out;
    XImage* img = XGetImage(dpy, id, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!img) return out;
    out.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out[size_t(y) * size_t(width) + size_t(x)] = uint32_t(XGetPixel(img, x, y)) & 0xFFFFFF;
    XDestroyImage(img);
    return out;
}

bool hasXTest(Display* dpy) {
    int event, error, major, minor;
    return XTestQueryExtension(dpy, &event, &error, &major, &minor);
}

void movePointer(Display* dpy, int x, int y) {
    XTestFakeMotionEvent(dpy, -1, x, y, CurrentTime);
    XSync(dpy, False);
}

void clickAt(Display* dpy, int x, int y, unsigned button) {
    XTestFakeMotionEvent(dpy, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(dpy, button, True, CurrentTime);
    XTestFakeButtonEvent(dpy, button, False, CurrentTime);
    XSync(dpy, False);
}

void pressKeysym(Display* dpy, unsigned long keysym, bool down) {
    KeyCode code = XKeysymToKeycode(dpy, keysym);
    if (!code) return;
    XTestFakeKeyEvent(dpy, code, down ? True : False, CurrentTime);
    XSync(dpy, False);
}

void tapKeysym(Display* dpy, unsigned long keysym) {
    pressKeysym(dpy, keysym, true);
    pressKeysym(dpy, keysym, false);
}

}  // namespace inkw_test
