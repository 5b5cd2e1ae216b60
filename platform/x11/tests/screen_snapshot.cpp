// Writes what an X display shows, the whole screen, as a PNG file: "screen_snapshot :N out.png".
// For looking at the suite's windows on a display (and the README's picture).
#include <inkw/display.h>
#include <windows.h>

#include <cstdio>

#include <inkw_test/xserver.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: screen_snapshot DISPLAY FILE.png\n");
        return 2;
    }
    Display* dpy = XOpenDisplay(argv[1]);
    if (!dpy) {
        std::fprintf(stderr, "screen_snapshot: cannot open the display %s\n", argv[1]);
        return 1;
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
