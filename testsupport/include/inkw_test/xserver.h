// An X server of a test's own, and what a test reads from it and sends to it as a person would.
// Xvfb picks a free display number itself (-displayfd), so tests that run at the same time never
// share one. Include this after the platform's headers: Xlib's macros would rename their fields.
#pragma once
#include <X11/Xlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace inkw_test {

class XServer {
public:
    XServer() = default;
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Starts Xvfb with one 1024 x 768 screen of 24 bits; false with a reason when it cannot.
    bool start(std::string* error);
    const std::string& name() const { return name_; }  // ":N"
    // A client connection of the test (opened at start).
    Display* display() const { return dpy_; }
    // Ends the server now, as when a person's display goes away.
    void stop();

private:
    int pid_ = 0;
    std::string name_;
    Display* dpy_ = nullptr;
};

// A top-level X window as a window manager sees it.
struct XTop {
    Window id = 0;
    std::string title;  // _NET_WM_NAME (UTF-8), else WM_NAME
    int x = 0, y = 0, width = 0, height = 0;
    bool viewable = false;
    bool overrideRedirect = false;
    uint64_t hwnd = 0;  // _INKWARDEN_HWND, 0 when it has none
};
// The root's children, bottom of the stack first.
std::vector<XTop> topWindows(Display* dpy);
std::optional<XTop> findTop(Display* dpy, const std::string& titleUtf8);
// Waits up to seconds (in real time: the server runs apart from the test's clock) until a
// top-level window with this title is viewable.
std::optional<XTop> waitForTop(Display* dpy, const std::string& titleUtf8, int seconds = 20);

// Pixels of a window as the server has them: rows top-down, 0x00RRGGBB.
std::vector<uint32_t> windowPixels(Display* dpy, Window id, int width, int height);

// Input through the XTEST extension, as from a mouse and a keyboard; each waits until the server
// has taken it.
bool hasXTest(Display* dpy);
void movePointer(Display* dpy, int x, int y);
void clickAt(Display* dpy, int x, int y, unsigned button = 1);
void pressKeysym(Display* dpy, unsigned long keysym, bool down);
void tapKeysym(Display* dpy, unsigned long keysym);

}  // namespace inkw_test
