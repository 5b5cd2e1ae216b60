// Writes what an X display shows, the whole screen, as a PNG file:
//   screen_snapshot :N out.png [--desktop]
// For looking at the suite's windows on a display (and the README's picture); --desktop first
// gives the bare root window the classic desktop colour.
#include <inkw/display.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include <inkw_test/xserver.h>

int main(int argc, char** argv) {
    bool desktop = argc == 4 && std::string(argv[3]) == "--desktop";
    if (argc != 3 && !desktop) {
        std::fprintf(stderr, "usage: screen_snapshot DISPLAY FILE.png [--desktop]\n");
        return 2;
    }
    Display* dpy = XOpenDisplay(argv[1]);
    if (!dpy) {
        std::fprintf(stderr, "screen_snapshot: cannot open the display %s\n", argv[1]);
        return 1;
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
