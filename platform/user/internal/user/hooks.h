// Seams between the window manager and the areas that build on it: the dialog manager and message
// boxes run modal loops that automation can answer; a display backend shows the windows.
#pragma once
#include <windows.h>
#include <inkw/automation.h>

#include <string>

namespace inkw::user::hooks {

// Snapshots after paints (INKWARDEN_SNAPSHOT_DIR): the area that writes pictures installs its
// writer when it loads; until then no snapshot is written.
using SnapshotWriter = bool (*)(HWND topLevel, const std::string& hostPath);
void installSnapshotWriter(SnapshotWriter writer);
SnapshotWriter snapshotWriter();

// Modal loops: a dialog, a message box or a popup menu tells the window manager when it starts,
// when its queue is idle and when it ends. While idle, automation handlers may answer it.
using ModalKind = inkw::automation::ModalKind;
void enterModal(ModalKind kind, HWND window);
void leaveModal(ModalKind kind, HWND window);
// Runs the first automation handler that wants this loop; true when one ran (the loop should look
// at its queue again before waiting).
bool modalIdle(ModalKind kind, HWND window);

// Runs one pass of the thread's queue the way a modal loop does: handles sent messages, removes
// and dispatches every waiting message (through filter first when given; filter returns true
// when it handled the message), and returns whether anything was dispatched.
bool pumpPending(bool (*filter)(MSG* msg, void* context), void* context);

// A display backend shows the top-level windows of the process on a person's screen and hands
// the person's input to their queues. None is installed in a headless process (the default, and
// what tests use); then these calls do nothing.
struct Display {
    // Whether this process shows its windows on a display (decided once, at the first question).
    bool (*shown)() = nullptr;
    // A top-level window was created, shown, hidden, moved, sized, retitled, restacked, activated
    // or destroyed: the backend compares what it shows with the window manager's state.
    void (*windowsChanged)() = nullptr;
    // Drawing went into a top-level window's picture: rect in the window's coordinates.
    void (*damaged)(HWND topLevel, const RECT& rect) = nullptr;
    // The calling thread is about to wait for its next message.
    void (*idle)() = nullptr;
    // SetCursor on the calling thread.
    void (*cursorChanged)(HCURSOR cursor) = nullptr;
    // The window asks to be moved (or sized, from an edge) by the person, from a press at a point
    // of the screen; hit is the WM_NCHITTEST code. False when the backend cannot do it.
    bool (*beginMoveSize)(HWND topLevel, POINT screen, int hit) = nullptr;
    // Waits until the display shows everything asked of it so far and the input it had sent
    // before now has been handed to the windows' threads. False when no display answers.
    bool (*sync)() = nullptr;
    // A notification for the person through the desktop's notification service (texts in code
    // page 932); false when no desktop takes it.
    bool (*notify)(const std::string& title, const std::string& text) = nullptr;
};
void installDisplay(const Display& display);
// Whether a person's display shows the windows: modal loops then wait for the person instead of
// closing when no automation handler answers them.
bool displayShown();
void displayWindowsChanged();
void displayDamaged(HWND topLevel, const RECT& rect);
void displayIdle();
void displayCursorChanged(HCURSOR cursor);
bool displayBeginMoveSize(HWND topLevel, POINT screen, int hit);
bool displaySync();
bool displayNotify(const std::string& title, const std::string& text);

}  // namespace inkw::user::hooks
