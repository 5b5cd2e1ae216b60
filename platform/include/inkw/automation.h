// Automation of the window manager for tests and tools: find windows and controls, act as a user
// (clicks, keys, text, menus), answer modal loops, drive the manual clock, read what windows show,
// record the messages a window receives, and dump the window tree as JSON.
//
// Programs need no code for the outside form: with INKWARDEN_AUTOMATION_DUMP naming a file, a
// program rewrites that file with dumpTreeJson() whenever its user-interface thread goes idle.
#pragma once
#pragma GCC visibility push(default)
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../windows.h"

namespace inkw::automation {

// ---- Time and the queue ----

// Switches the process clock to manual time (timers then fire only when advanced).
void useManualClock();
// What the program's own message loop does before TranslateMessage (TranslateAcceleratorA,
// IsDialogMessageA for a modeless dialog): automation's pumping stands in for that loop, so it
// runs these first and skips a message one of them handled. Filters belong to the calling thread.
using MessageFilter = std::function<bool(MSG* msg)>;
int addMessageFilter(MessageFilter filter);
void removeMessageFilter(int id);
// Handles everything the calling thread's queue holds (sent, posted, input, paint, due timers)
// until nothing is left; returns how many messages were dispatched.
int pumpUntilIdle();
// Moves the manual clock forward by ms in steps that land on each timer's deadline, pumping
// until idle after each step, so a periodic timer fires once per period as a waiting user sees.
void advance(uint64_t ms);
// With a display showing the windows (not headless): pumps until idle, lets the display show
// what was painted and hand over the input it has received so far, and pumps again, twice, so
// that input that came before the call has been handled and its painting is on the screen. False
// when the process has no display.
bool syncDisplay();

// ---- Finding ----

struct Query {
    std::optional<std::string> cls;   // class name, without regard to case
    std::optional<std::string> text;  // exact window text (CP932)
    std::optional<int> id;            // control id
    bool visibleOnly = false;
};
// The first top-level window of the machine that matches.
HWND findTopLevel(const Query& q);
// The first descendant of parent (depth first, in z-order) that matches.
HWND findDescendant(HWND parent, const Query& q);
std::vector<HWND> children(HWND parent);

// ---- Acting as a user ----

enum Modifier : unsigned { kNone = 0, kShift = 1, kCtrl = 2, kAlt = 4 };
// Presses and releases a key with modifiers, as input to the thread that owns the focus window
// (or the active window), then pumps until idle. Alt makes it a system key.
bool pressKey(UINT vk, unsigned modifiers = kNone);
// Types text into the focus window: ASCII through key presses (so accelerators and dialog
// navigation see them), other CP932 characters as WM_CHAR byte pairs as an input method gives them.
bool typeText(const std::string& text);
// A left click at a point of the window's client area (its centre by default): activation,
// focus for a window that takes it, WM_LBUTTONDOWN and WM_LBUTTONUP; then pumps until idle.
bool click(HWND hwnd, std::optional<POINT> at = std::nullopt);
// Opens the window's menu bar and chooses an item by the texts of its path ("&" and what follows
// a tab are ignored: {"ファイル", "開く"}), with the messages a user's choice produces.
bool chooseMenu(HWND hwnd, const std::vector<std::string>& path);
// The same by command number, found anywhere in the window's menu bar.
bool chooseMenuCommand(HWND hwnd, UINT command);
// The same in the window's system menu (SC_CLOSE and so on).
bool chooseSystemCommand(HWND hwnd, UINT command);

// ---- Modal loops ----

// The kinds of modal loop: a dialog, a message box or a popup menu.
enum class ModalKind { Dialog, MessageBox, PopupMenu };
// A handler answers a modal loop when it becomes idle; it returns true when it acted. Handlers are
// asked in the order they were added; each may remove itself by returning true once.
using ModalHandler = std::function<bool(ModalKind kind, HWND window)>;
int onModal(ModalHandler handler);
void removeModalHandler(int id);
// Inside a popup-menu handler: choose from the open popup by command or by text path.
bool choosePopupCommand(UINT command);
bool choosePopupItem(const std::vector<std::string>& path);
void dismissPopup();
// The modal loops open now, innermost last.
struct OpenModal {
    ModalKind kind;
    HWND window;
};
std::vector<OpenModal> openModals();

// ---- Reading ----

std::string windowText(HWND hwnd);  // CP932
std::string className(HWND hwnd);
// A menu as JSON: [{"text": ..., "id": ..., "checked": true, "disabled": true, "items": [...]}].
std::string menuJson(HMENU menu);
// This process's window tree as JSON (texts in UTF-8): class, text, id, style, visibility,
// enabled state, rectangle (screen), client size, menu, children.
std::string dumpTreeJson();

// ---- Recording messages ----

struct Recorded {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool posted;  // came through the queue; otherwise sent
    bool operator==(const Recorded&) const = default;
};
// Records what the given windows receive (every window when the list is empty) while it lives.
class MessageRecorder {
public:
    explicit MessageRecorder(std::vector<HWND> windows = {});
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;
    // Also records windows created while it runs (children of watched ones).
    void watch(HWND hwnd);
    std::vector<Recorded> messages() const;
    void clear();

private:
    int id_;
};

}  // namespace inkw::automation
#pragma GCC visibility pop
