// Seams between the window manager and the areas that build on it: drawing supplies device
// contexts, the dialog manager and message boxes run modal loops that automation can answer.
#pragma once
#include "../windows.h"

#include <string>

namespace inkw::user::hooks {

// The drawing area installs these when it loads. Until it does, BeginPaint and GetDC hand out a
// device context that records nothing, so paint handlers still run in order.
struct Drawing {
    // A device context on the window's client area (or the whole window), clipped to clip when
    // given (the paint rectangle, in client coordinates).
    HDC (*acquire)(HWND hwnd, bool wholeWindow, const RECT* clip) = nullptr;
    void (*release)(HWND hwnd, HDC dc) = nullptr;
    // Fills a rectangle with a brush or a system colour index + 1 (as class backgrounds give it).
    void (*fill)(HDC dc, const RECT* rect, HBRUSH brush) = nullptr;
    // What the window's last paint drew, as JSON, for the automation dump.
    std::string (*displayListJson)(HWND hwnd) = nullptr;
};
void installDrawing(const Drawing& drawing);
// The display list of a window as JSON; empty while no drawing area is installed.
std::string displayListJson(HWND hwnd);

// Modal loops: a dialog, a message box or a popup menu tells the window manager when it starts,
// when its queue is idle and when it ends. While idle, automation handlers may answer it.
enum class ModalKind { Dialog, MessageBox, PopupMenu };
void enterModal(ModalKind kind, HWND window);
void leaveModal(ModalKind kind, HWND window);
// Runs the first automation handler that wants this loop; true when one ran (the loop should look
// at its queue again before waiting).
bool modalIdle(ModalKind kind, HWND window);

// Runs one pass of the thread's queue the way a modal loop does: handles sent messages, removes
// and dispatches every waiting message (through filter first when given; filter returns true
// when it handled the message), and returns whether anything was dispatched.
bool pumpPending(bool (*filter)(MSG* msg, void* context), void* context);

}  // namespace inkw::user::hooks
