// The window manager's private state: classes, windows, thread queues and the lock that guards
// them. Window procedures are always called with the lock released, so a procedure may call back
// into any function and a cross-thread send never waits while holding it.
#pragma once
#include <windows.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace inkw::user {

struct Window;
using WindowPtr = std::shared_ptr<Window>;

struct WndClass {
    std::string name;  // as registered; compared without regard to case
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int clsExtra = 0;
    int wndExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON iconSm = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    LPCSTR menuName = nullptr;  // integer resource or points into menuNameText
    std::string menuNameText;
    std::vector<BYTE> extra;
    int windowCount = 0;
    bool system = false;  // registered by the platform itself (controls, dialogs)
};

// A window's own scroll bar (SB_HORZ or SB_VERT): made by the first call that sets it, or by
// the window's style; 0 to 100 until a program says otherwise.
struct ScrollBar {
    bool made = false;
    int min = 0, max = 100;
    UINT page = 0;
    int pos = 0;
    int trackPos = 0;
    bool tracking = false;  // the person drags the thumb
    UINT disabled = 0;      // ESB_DISABLE_* arrows
    int pressed = 0;        // the part held down by the person (see user/scroll.h)
};

struct Window {
    HWND hwnd = nullptr;
    std::shared_ptr<WndClass> cls;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    UINT_PTR id = 0;  // child id; for a top-level window, its menu
    LONG_PTR userData = 0;
    HINSTANCE instance = nullptr;
    Window* parent = nullptr;  // null: a top-level window on the desktop
    HWND owner = nullptr;
    std::vector<Window*> children;  // z-order, topmost first
    std::string text;
    RECT rect{};        // window rectangle in the parent's client coordinates
    RECT clientRect{};  // client rectangle in window coordinates
    RECT normalRect{};  // the restored rectangle, kept while minimised or maximised
    std::vector<BYTE> extra;
    DWORD threadId = 0;
    HMENU sysMenu = nullptr;
    std::map<std::string, HANDLE> props;
    bool created = false;     // WM_NCCREATE has been answered
    bool destroying = false;  // DestroyWindow has begun
    bool destroyed = false;   // the handle is no longer valid
    bool sentSizeMove = false;
    // Painting: one update rectangle (in client coordinates) stands for the update region.
    bool hasUpdate = false;
    RECT update{};
    bool erase = false;
    bool eraseDeclined = false;  // WM_ERASEBKGND answered 0: the paint handler erases
    bool internalPaint = false;
    bool inPaint = false;
    bool paintListed = false;  // in the list of windows that may need painting (paint.cpp)
    uint64_t zStamp = 0;       // when last brought to the top, for the shared desktop's order
    HICON bigIcon = nullptr;   // WM_SETICON
    HICON smallIcon = nullptr;
    ScrollBar scrollBars[2];  // SB_HORZ, SB_VERT
};

// Queue of one thread.
struct SentMessage {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result = 0;
    bool done = false;
    bool abandoned = false;
    struct Queue* sender = nullptr;
    std::function<LRESULT()> task;  // an internal request instead of a window message
    bool async = false;
};

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT elapse;
    TIMERPROC proc;
    uint64_t due;
    bool system = false;
};

struct Queue {
    DWORD threadId = 0;
    std::mutex m;
    std::condition_variable cv;
    uint64_t wakes = 0;  // bumped on every event a waiter may care about
    std::deque<MSG> posted;
    std::deque<MSG> input;
    std::deque<std::shared_ptr<SentMessage>> sent;
    bool quit = false;
    int quitCode = 0;
    bool dead = false;          // its thread has ended: nothing more is delivered
    std::vector<Timer> timers;  // guarded by the window-manager lock
    // Owned by the thread itself.
    std::vector<std::shared_ptr<SentMessage>> receiving;  // sent messages being handled, innermost last
    DWORD msgTime = 0;
    DWORD msgPos = 0;
    BYTE keys[256] = {};
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    HCURSOR cursor = nullptr;
    int modalDepth = 0;
};

// The lock over classes, windows, menus and timers.
std::mutex& wmLock();
using Lock = std::unique_lock<std::mutex>;

DWORD currentThreadId();
DWORD currentProcessId();
Queue& currentQueue();
std::shared_ptr<Queue> queueOf(DWORD threadId);  // null when that thread has no queue
void wake(Queue& q);
void wakeThread(DWORD threadId);
void wakeAllQueues();
void wakeThreadLocked(DWORD threadId);
std::shared_ptr<Queue> queueOfLocked(DWORD threadId);
bool isChildLocked(HWND parent, HWND hwnd);
// Runs a task on the thread that owns a queue, as a sent message runs there; waits for it unless
// asked not to. On the calling thread it runs at once.
enum class Wait { Yes, No };
LRESULT runOnThread(DWORD threadId, std::function<LRESULT()> task, Wait wait);

// Handles. Window handles carry the owning process in their upper half, so a handle names one
// window on the whole machine.
WindowPtr lookup(HWND hwnd);      // null for a foreign, destroyed or unknown handle
Window* lookupLocked(HWND hwnd);  // the same, with the lock held
bool isForeignHandle(HWND hwnd);  // names a window of another process
DWORD processOfHandle(HWND hwnd);
std::vector<WindowPtr> topLevelWindows();  // this process's, in z-order (lock not held)
std::vector<Window*>& topLevelListLocked();
WindowPtr sharedOf(Window* w);  // the owning pointer for a raw one (lock held)

// Calls a window procedure; records the call for automation.
enum class Delivery { Sent, Posted };
LRESULT callProc(Window& w, WNDPROC proc, UINT msg, WPARAM wParam, LPARAM lParam, Delivery how);
LRESULT sendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
bool postMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Geometry helpers shared between files.
// The look comes from the machine's settings, that is from the registry, whose lock a thread may
// hold while it calls into the window manager; so it is read before wmLock() is taken and handed
// to what runs under it, and the window manager's lock stays the inner one.
// The limits a window has before WM_GETMINMAXINFO changes them; reads the look and screen.
MINMAXINFO defaultMinMaxInfo();
// Whether a window's styles give it the dialog frame (a title bar on the old look does not).
bool hasDialogFrame(DWORD style, DWORD exStyle, bool modern);
RECT nonClientInsets(DWORD style, DWORD exStyle, bool menu);  // reads the look: not under wmLock()
RECT nonClientInsets(DWORD style, DWORD exStyle, bool menu, bool modern);
void recomputeClient(Window& w, bool modern);  // lock held
// Whether a minimized window keeps a client area (its icon, on the old look).
bool iconicWithClientArea(const Window& w, bool modern);
POINT clientOrigin(const Window& w);  // client area's top-left in screen coordinates
bool newLook();                       // not under wmLock()

// Painting helpers.
void invalidate(Window& w, const RECT* rc, bool erase, bool children);
Window* findPaintWindowLocked(DWORD threadId, HWND filter);
UINT eraseMessageLocked(const Window& w);  // WM_ERASEBKGND, or WM_ICONERASEBKGND for a class icon
// Paints a hidden top-level window and the children that would show with it, wholly and at once,
// as if it were shown (for a snapshot of it).
void paintHiddenTree(HWND topLevel);

// Activation and focus, for ShowWindow, SetWindowPos and DestroyWindow. The window takes the
// machine's foreground when it is visible, or when SetForegroundWindow asked for it.
void activate(HWND hwnd, bool foregroundAsked = false);
// The window that takes the activation from hwnd, active, as it is hidden or destroyed: the
// owner of an owned pop-up when it can take it, else the highest visible, enabled top-level
// window of this thread; NULL when there is none.
HWND successorOf(HWND hwnd);

// Menus, for the window frame and automation.
bool isMenuHandle(HMENU menu);
void destroyWindowMenus(Window& w);
// The menu tracking of this thread, for automation: a user pointing at items and choosing one.
struct MenuPick {
    HMENU menu;  // the menu holding the item
    int position;
};
bool trackingActive();
HMENU trackingRoot();
// Points at the items of a path (each a position in its menu, opening popups on the way) and
// chooses the last; false with the last error set when the path names no enabled command.
bool trackingChoose(const std::vector<int>& path);
void trackingCancel();
// Opens a window's menu bar as a user does and runs the tracking; the path is chosen at once.
bool menuBarChoose(HWND hwnd, const std::vector<int>& path, bool systemMenu);
// The person's tracking on a display: the tracking of this thread is set up (its root's popup
// announced in popup mode); this shows the popups as windows and follows the pointer and keys
// until an item is chosen or the menu is left. The menu bar opens at item (or the first).
enum class TrackMode { Popup, MenuBar, SystemMenu };
enum class OpenedBy { Mouse, Keyboard };  // the keyboard selects the first item at once
void trackVisually(HWND owner, HMENU root, TrackMode mode, POINT at, int item, OpenedBy by);
// Opens a window's menu bar (or system menu) for the person at an item; false when it has none.
bool menuBarTrack(HWND hwnd, int item, bool systemMenu, OpenedBy by);
// Steps of the tracking of this thread, as a person makes them.
bool trackingPoint(HMENU menu, int pos);  // WM_MENUSELECT for the item
bool trackingOpen(HMENU sub, int pos);    // WM_INITMENUPOPUP for a popup that opens
bool trackingPick(HMENU menu, int pos);   // chooses an enabled command item; ends the tracking
bool trackingFinished();
// The screen rectangle of an item of a window's menu bar.
bool menuBarItemRect(HWND hwnd, int pos, RECT* out);
// Finds the path of a command in a menu (searching its popups), by command or by text.
bool findMenuPath(HMENU menu, UINT id, const std::string* text, std::vector<int>* path);
std::string menuToJson(HMENU menu);  // texts in UTF-8

// The shared desktop: called whenever a top-level window's published state changes.
void publishTopLevel();
// Cross-process requests; each returns false with the last error set when the peer cannot be
// reached.
bool foreignPost(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// A send to another process's window: its parameters travel as numbers, so only messages whose
// parameters are numbers can go (see crossesProcesses).
bool foreignSend(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, uint64_t timeoutMs, LRESULT* result);
bool crossesProcesses(UINT msg);
bool foreignShow(HWND hwnd, int cmd, BOOL* previous);
bool foreignForeground(HWND hwnd);
bool foreignIsWindow(HWND hwnd);
void foreignBroadcast(UINT msg, WPARAM wParam, LPARAM lParam, bool send);
struct ForeignWindow {
    HWND hwnd;
    DWORD pid;
    DWORD tid;
    std::string cls;
    std::string title;
    DWORD style;
    DWORD exStyle;
    RECT rect;
    uint64_t zStamp;
};
std::vector<ForeignWindow> foreignTopLevels();
void setMachineForeground(HWND hwnd);
// Empties the machine's foreground if `hwnd` holds it, as one step; false if another window does.
bool releaseMachineForeground(HWND hwnd);
HWND machineForeground();
uint64_t nextZStamp();

// Automation hooks (no-ops unless a test installed a recorder or handlers).
void recordMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, Delivery how);

bool equalsNoCase(std::string_view a, std::string_view b);

// The character a key gives on the Japanese keyboard with the shift, caps and control states, or 0.
int characterOfKey(UINT vk, bool shift, bool caps, bool ctrl);
// The message the system puts into the queue after a person's F1 (not the program's own posts of
// the key, and not with Alt): the window's default handling turns it into WM_HELP.
constexpr UINT kKeyF1 = 0x004D;

}  // namespace inkw::user
