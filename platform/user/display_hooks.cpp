// The seam to a display backend: the window manager and drawing tell it what changed; with none
// installed (a headless process) every call here does nothing. And the snapshot writer.
#include <user/hooks.h>

#include <atomic>
#include <mutex>

namespace inkw::user::hooks {

namespace {

// Guards g_display alone; the two atomics are read and written without it.
std::mutex g_lock;
Display g_display;
// Turns true only once g_display holds a full table, and nothing here turns it back, so a caller
// that sees true finds a display to ask.
std::atomic<bool> g_installed{false};
std::atomic<SnapshotWriter> g_snapshotWriter{nullptr};

// Returns a copy so that the lock is released before any callback runs. A callback that came back
// into these functions with g_lock still held would lock the same non-recursive mutex twice.
Display current() {
    std::lock_guard<std::mutex> g(g_lock);
    return g_display;
}

}  // namespace

void installSnapshotWriter(SnapshotWriter writer) { g_snapshotWriter = writer; }
SnapshotWriter snapshotWriter() { return g_snapshotWriter.load(); }

void installDisplay(const Display& display) {
    {
        std::lock_guard<std::mutex> g(g_lock);
        g_display = display;
    }
    g_installed = true;
}

// False covers three cases: no display installed, a display without this callback, and a callback
// that answers false. The other functions returning bool follow the same rule.
bool displayShown() {
    if (!g_installed) return false;
    auto f = current().shown;
    return f && f();
}

void displayWindowsChanged() {
    if (!g_installed) return;
    if (auto f = current().windowsChanged) f();
}

void displayDamaged(HWND topLevel, const RECT& rect) {
    if (!g_installed) return;
    if (auto f = current().damaged) f(topLevel, rect);
}

void displayIdle() {
    if (!g_installed) return;
    if (auto f = current().idle) f();
}

void displayCursorChanged(HCURSOR cursor) {
    if (!g_installed) return;
    if (auto f = current().cursorChanged) f(cursor);
}

bool displayBeginMoveSize(HWND topLevel, POINT screen, int hit) {
    if (!g_installed) return false;
    auto f = current().beginMoveSize;
    return f && f(topLevel, screen, hit);
}

bool displaySync() {
    if (!g_installed) return false;
    auto f = current().sync;
    return f && f();
}

bool displayNotify(const std::string& title, const std::string& text) {
    if (!g_installed) return false;
    auto f = current().notify;
    return f && f(title, text);
}

}  // namespace inkw::user::hooks
