// The window manager's device contexts and the backing surface of each top-level window, for the
// areas that show windows (snapshots, the X11 display).
#pragma once
#include <windows.h>

#include <memory>

namespace inkw::gdi {
struct Surface;
}

namespace inkw::user::windowdc {

// A device context on the window's client area (or the whole window), clipped to clip when given
// (the paint rectangle, in client coordinates); the screen's for a NULL window.
HDC acquire(HWND hwnd, bool wholeWindow, const RECT* clip);
void release(HWND hwnd, HDC dc);
// Fills a rectangle with a brush or a system colour index + 1 (as class backgrounds give it).
void fill(HDC dc, const RECT* rect, HBRUSH brush);
// The top-level window whose surface a window draws into.
HWND topLevelOf(HWND hwnd);
// A top-level window's pixels, made or resized to the window rectangle; or the existing ones.
std::shared_ptr<gdi::Surface> surface(HWND topLevel);
// The largest picture a top-level window gets, in pixels each way (four times the screen's
// width); a larger window is drawn only that far.
constexpr int kMaxPictureSide = 4096;
std::shared_ptr<gdi::Surface> existingSurface(HWND topLevel);
// What a top-level window shows: a shown one's pixels; a hidden one is painted for the asker
// into a picture that it does not keep.
std::shared_ptr<gdi::Surface> picture(HWND topLevel);
// A top-level window that is hidden or destroyed lets go of its pixels.
void releaseSurface(HWND topLevel);
// After a paint: the snapshot of the window's top level when INKWARDEN_SNAPSHOT_DIR asks for one.
void afterPaint(HWND hwnd);

}  // namespace inkw::user::windowdc
