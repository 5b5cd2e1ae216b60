// Writes what an X display shows, the whole screen, as a PNG file:
//   screen_snapshot :N out.png [--desktop] [--wait TITLE | --click X,Y | --settle MS]...
// For looking at the suite's windows on a display (and the README's picture); --desktop gives the
// bare root window the classic desktop colour. Before the picture is taken, in the order given:
// --wait waits (up to 30 seconds) until a top-level window of that title (UTF-8) is shown, --click
// clicks the left button there as a person would (XTEST), and --settle lets the windows draw what
// they read meanwhile.
#include <inkw/display.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <inkw_test/xserver.h>

int main(int argc, char** argv) {
    struct Step {
        std::string kind, title;
        long a = 0, b = 0;
    };
    bool desktop = false;
    std::vector<Step> steps;
    bool usage = argc < 3;
    for (int i = 3; i < argc && !usage; ++i) {
        std::string a = argv[i];
        char* end = nullptr;
        if (a == "--desktop") {
            desktop = true;
        } else if (a == "--wait" && i + 1 < argc) {
            steps.push_back({a, argv[++i]});
        } else if (a == "--settle" && i + 1 < argc) {
            long ms = std::strtol(argv[++i], &end, 10);
            usage = !end || *end || ms < 0 || ms > 60000;
            steps.push_back({a, {}, ms});
        } else if (a == "--click" && i + 1 < argc) {
            long x = std::strtol(argv[++i], &end, 10);
            long y = end && *end == ',' ? std::strtol(end + 1, &end, 10) : -1;
            usage = !end || *end || x < 0 || y < 0 || x > 16384 || y > 16384;
            steps.push_back({a, {}, x, y});
        } else {
            usage = true;
        }
    }
    if (usage) {
        std::fprintf(stderr,
                     "usage: screen_snapshot DISPLAY FILE.png [--desktop] "
                     "[--wait TITLE | --click X,Y | --settle MS]...\n");
        return 2;
    }
    Display* dpy = XOpenDisplay(argv[1]);
    if (!dpy) {
        std::fprintf(stderr, "screen_snapshot: cannot open the display %s\n", argv[1]);
        return 1;
    }
    for (const Step& step : steps) {
        if (step.kind == "--wait" && !inkw_test::waitForTop(dpy, step.title, 30)) {
            std::fprintf(stderr, "screen_snapshot: no window titled \"%s\" came up on %s\n",
                         step.title.c_str(), argv[1]);
            XCloseDisplay(dpy);
            return 1;
        }
        if (step.kind == "--click") {
            if (!inkw_test::hasXTest(dpy)) {
                std::fprintf(stderr, "screen_snapshot: %s has no XTEST extension to click with\n", argv[1]);
                XCloseDisplay(dpy);
                return 1;
            }
            inkw_test::clickAt(dpy, int(step.a), int(step.b));
        }
        if (step.kind == "--settle") std::this_thread::sleep_for(std::chrono::milliseconds(step.a));
    }
    if (desktop) {
        XSetWindowBackground(dpy, DefaultRootWindow(dpy), 0x008080);
        XClearWindow(dpy, DefaultRootWindow(dpy));
        XSync(dpy, False);
    }
    XWindowAttributes a;
    XGetWindowAttributes(dpy, DefaultRootWindow(dpy), &a);
    inkw::display::Image img;
    img.width = a.width;
    img.height = a.height;
    img.pixels = inkw_test::windowPixels(dpy, DefaultRootWindow(dpy), a.width, a.height);
    XCloseDisplay(dpy);
    if (!inkw::display::writePng(img, argv[2])) {
        std::fprintf(stderr, "screen_snapshot: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
