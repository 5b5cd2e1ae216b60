// The connection to the X server: one thread per process owns it. It keeps an X window for each
// visible top-level window of the process in step with the window manager (place, size, title,
// icon, stacking, topmost, minimised state, focus), copies what the windows painted into the X
// windows (only the parts that changed), and turns the person's pointer and keys into tasks run
// on the windows' threads. Window threads never call Xlib: they queue commands and wake it.
#include <inkw/codepage.h>
#include <inkw/display.h>
#include <inkw/trace.h>
#include <user/hooks.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gdi/gdi.h>
#include <user/wm.h>
#include "x11.h"

// Xlib last: its macros (Status, Bool, None) would rename fields of the headers above.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>

namespace inkw::x11 {

namespace hooks = inkw::user::hooks;

// A setting that is not empty wins over DISPLAY, and every value but the exact "x11" means
// headless: "X11" in capitals gives Headless even when DISPLAY is ":0". An empty setting counts as
// unset, and then a DISPLAY that is not empty chooses X11.
Choice chosenBackend() {
    const char* setting = std::getenv("INKWARDEN_DISPLAY");
    if (setting && *setting) {
        if (std::strcmp(setting, "x11") == 0) return Choice::X11;
        return Choice::Headless;
    }
    const char* display = std::getenv("DISPLAY");
    return display && *display ? Choice::X11 : Choice::Headless;
}

namespace {

using user::Lock;
using user::wmLock;

// What the window manager says a top-level window should look like.
struct Wanted {
    // Filled by reconcile() while it holds the window manager's lock and used after that lock is
    // released, so no X request is made, and no answer awaited, while window threads are kept out.
    HWND hwnd = nullptr;
    // The thread that redraw requests and input for this window are handed to.
    DWORD thread = 0;
    bool visible = false;
    bool iconic = false;
    RECT rect{};
    std::string title;  // CP932
    bool topmost = false;
    bool popup = false;  // shown without the window manager's management: menus, tooltips, lists
    bool resizable = false;
    HWND owner = nullptr;
    HICON icon = nullptr;
};

// What the X server has of it.
struct Shown {
    ::Window xid = 0;
    Pixmap store = 0;  // what the window shows, kept for exposures
    // The size of the store, not of the window manager's rectangle; resizeStore() reads it as the
    // old size when it carries the picture over, so it must not be changed ahead of that call.
    int width = 0, height = 0;
    RECT rect{};  // where the X window is, as last set or reported
    // Stays true while the window is an icon; hiding the window is what clears it. handle() relies
    // on this to tell an unmapping asked for here from one the window manager made.
    bool mapped = false;
    bool iconified = false;  // by the window manager
    int unmapsExpected = 0;
    std::string title;
    bool topmost = false;
    HICON icon = nullptr;
    bool popup = false;
    HWND owner = nullptr;
    DWORD thread = 0;
    // Whether the last redraw asked for was for the active caption; apply() compares it with the
    // foreground to ask for a new one when that changes.
    bool drawnActive = false;
    // The mark of reconcile()'s sweep: cleared for all records at the start of a pass, set for
    // those still in the window list; a record left unmarked is destroyed.
    bool seen = false;
    // Places asked of the server not yet reported back, oldest first: a report of one of them is
    // the server answering, not the person or the window manager moving the window.
    std::deque<RECT> asked;
};

// One request to the connection thread. Put uses hwnd, area and pixels; Cursor uses cursor;
// MoveSize uses hwnd, point and hit; Sync uses done. Reconcile, the default, needs no field,
// because it compares the whole window list.
struct Command {
    enum class Kind { Reconcile, Put, Cursor, MoveSize, Sync } kind = Kind::Reconcile;
    HWND hwnd = nullptr;
    RECT area{};
    // Rows from the top, area's width times its height values without padding, each 0xRRGGBB.
    // put() drops a command whose count does not match its area.
    std::vector<uint32_t> pixels;
    HCURSOR cursor = nullptr;
    POINT point{};
    int hit = 0;
    // Must be set for Sync, since drain() uses it without a check. It is fulfilled once: by
    // drain(), by post() when the connection is already dead, or by run() as it ends.
    std::shared_ptr<std::promise<void>> done;  // Sync
};

// X errors arrive later than the request that caused them, and Xlib's default handler ends the
// process. Here the error is traced and the program goes on; the return value has no meaning to
// Xlib.
int ignoreErrors(Display*, XErrorEvent* e) {
    INKW_TRACE("x11", "X error %d on request %d", int(e->error_code), int(e->request_code));
    return 0;
}

int connectionBroken(Display* dpy) {
    INKW_TRACE("x11", "the connection to %s broke", DisplayString(dpy));
    return 0;
}

// Other threads get in through instance(), post() and alive(). What touches the display runs on
// the connection thread, apart from open(), which finishes before that thread starts; that is why
// the X state below needs no lock.
class Connection {
public:
    static Connection* instance();
    void post(Command command);
    bool alive() const { return !dead_; }

private:
    Connection() = default;
    bool open();
    void run();
    void wakeUp();
    void drain();
    void reconcile();
    void apply(const Wanted& want, Shown& s, HWND foreground);
    void create(const Wanted& want, Shown& s);
    void destroy(Shown& s);
    void setTitle(const Shown& s, const std::string& cp932);
    void setIcon(const Shown& s, HICON icon);
    void setSizeHints(const Shown& s, const Wanted& want);
    void resizeStore(Shown& s, int width, int height);
    void put(const Command& c);
    void setCursor(HCURSOR cursor);
    void startMove(const Command& c);
    void handle(XEvent& e);
    void handleKey(XKeyEvent& e, HWND hwnd, const Shown& s);
    Shown* byXid(::Window xid, HWND* hwnd);
    void askToRedraw(HWND hwnd, DWORD thread);
    ::Cursor xCursorOf(HCURSOR cursor);
    unsigned long pixelOf(uint32_t rgb) const;

    Display* dpy_ = nullptr;
    int screen_ = 0;
    ::Window root_ = 0;
    Visual* visual_ = nullptr;
    int depth_ = 24;
    GC gc_ = nullptr;
    bool managed_ = false;  // a window manager runs
    // A pipe, read end first. The connection thread sleeps in poll() on the X socket and on this
    // pipe together, which a condition variable would not allow.
    int wake_[2] = {-1, -1};
    XIM im_ = nullptr;
    // Input contexts of the windows that are not popups, present where an input method was opened
    // and gave one. handleKey() falls back to plain lookup for a window without an entry.
    std::map<HWND, XIC> ics_;
    Atom protocols_ = 0, deleteWindow_ = 0, netName_ = 0, utf8_ = 0, netIcon_ = 0, netState_ = 0,
         netAbove_ = 0, motif_ = 0, netPid_ = 0, netType_ = 0, typeNormal_ = 0, typeDialog_ = 0,
         typeMenu_ = 0, netActive_ = 0, handleAtom_ = 0;

    // Atomic because window threads read it while Xlib's exit handler or run() sets it. It does
    // not go back to false: a lost connection is not opened again.
    std::atomic<bool> dead_{false};
    // Guards commands_ and reconcilePending_, nothing else.
    std::mutex lock_;
    std::deque<Command> commands_;
    // True while a Reconcile waits in the queue, so a burst of window changes leads to one pass.
    bool reconcilePending_ = false;

    // Owned by the connection thread.
    std::map<HWND, Shown> shown_;
    std::vector<::Window> stacking_;
    // The window this side believes has the keyboard. It is set when focus is asked for as well as
    // when the server reports it, which keeps the two from answering each other in a loop.
    HWND focused_ = nullptr;
    HWND underPointer_ = nullptr;
    // The last cursor asked for, kept so that a window the pointer enters later can be given it.
    HCURSOR cursor_ = nullptr;
    std::map<HCURSOR, ::Cursor> cursors_;
    // A drag by the caption; a null hwnd means none is going on. start and rect are the pointer
    // and the window as the drag began, so each motion applies the whole distance from there and
    // no rounding or lost event adds up.
    struct Move {
        HWND hwnd = nullptr;
        POINT start{};
        RECT rect{};
        int hit = 0;
    } move_;
};

// The first call opens the display; later calls return that one result. Null means headless or a
// display that would not open, and it stays null for the life of the process, so callers must
// check it.
Connection* Connection::instance() {
    static std::once_flag once;
    static Connection* c = nullptr;
    std::call_once(once, [] {
        if (chosenBackend() != Choice::X11) return;
        auto* fresh = new Connection;
        if (!fresh->open()) {
            delete fresh;
            return;
        }
        // Set before the thread starts, because the thread's first act is to read it.
        c = fresh;
        // The thread lives as long as the process; the X server closes the windows when it ends.
        std::thread([] { c->run(); }).detach();
    });
    return c;
}

// Runs once, on whichever thread first asks for the connection. A false return leaves nothing
// running, and instance() then deletes the object.
bool Connection::open() {
    // Has to come before the other Xlib calls: the display is opened on one thread and used on
    // another.
    XInitThreads();
    const char* name = std::getenv("DISPLAY");
    dpy_ = XOpenDisplay(nullptr);
    if (!dpy_) {
        std::fprintf(stderr, "inkwarden: cannot open the display \"%s\"; windows stay off screen\n",
                     name ? name : "");
        return false;
    }
    XSetErrorHandler(ignoreErrors);
    // A server that goes away ends the display, not the process: the windows go on headless.
    // Xlib's own handler of a broken connection ends the process before the exit handler below is
    // asked, so a quiet one stands in for it.
    XSetIOErrorHandler(connectionBroken);
    XSetIOErrorExitHandler(
        dpy_, [](Display*, void* self) { static_cast<Connection*>(self)->dead_ = true; }, this);
    screen_ = DefaultScreen(dpy_);
    root_ = RootWindow(dpy_, screen_);
    // A 24-bit true-colour visual is looked for first, since put() can copy pixels to it row by
    // row. Failing that the default visual serves, and pixelOf() converts each colour to its
    // masks.
    XVisualInfo want{};
    want.screen = screen_;
    want.depth = 24;
    want.c_class = TrueColor;
    int n = 0;
    XVisualInfo* found =
        XGetVisualInfo(dpy_, VisualScreenMask | VisualDepthMask | VisualClassMask, &want, &n);
    if (found && n > 0) {
        visual_ = found[0].visual;
        depth_ = 24;
    } else {
        visual_ = DefaultVisual(dpy_, screen_);
        depth_ = DefaultDepth(dpy_, screen_);
    }
    if (found) XFree(found);
    gc_ = XCreateGC(dpy_, root_, 0, nullptr);
    auto atom = [&](const char* n) { return XInternAtom(dpy_, n, False); };
    protocols_ = atom("WM_PROTOCOLS");
    deleteWindow_ = atom("WM_DELETE_WINDOW");
    netName_ = atom("_NET_WM_NAME");
    utf8_ = atom("UTF8_STRING");
    netIcon_ = atom("_NET_WM_ICON");
    netState_ = atom("_NET_WM_STATE");
    netAbove_ = atom("_NET_WM_STATE_ABOVE");
    motif_ = atom("_MOTIF_WM_HINTS");
    netPid_ = atom("_NET_WM_PID");
    netType_ = atom("_NET_WM_WINDOW_TYPE");
    typeNormal_ = atom("_NET_WM_WINDOW_TYPE_NORMAL");
    typeDialog_ = atom("_NET_WM_WINDOW_TYPE_DIALOG");
    typeMenu_ = atom("_NET_WM_WINDOW_TYPE_POPUP_MENU");
    netActive_ = atom("_NET_ACTIVE_WINDOW");
    handleAtom_ = atom("_INKWARDEN_HWND");
    // A window manager announces itself on the root window.
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    // Asked once; managed_ keeps the answer for the life of the connection. It decides whether
    // minimising, activation and the topmost state are requested from a window manager or handled
    // without one.
    if (XGetWindowProperty(dpy_, root_, atom("_NET_SUPPORTING_WM_CHECK"), 0, 1, False, XA_WINDOW, &type,
                           &format, &count, &after, &data) == Success &&
        data && count == 1)
        managed_ = true;
    if (data) XFree(data);
    // Held keys repeat as presses alone, so a repetition can be told from a new press.
    Bool supported = False;
    // Otherwise the server sends a release before each repeated press, and handleKey(), which
    // remembers the held keys, would take every repetition for a new press.
    XkbSetDetectableAutoRepeat(dpy_, True, &supported);
    // An input method, where one runs; without one, keys give their characters themselves.
    XSetLocaleModifiers("");
    im_ = XOpenIM(dpy_, nullptr, nullptr, nullptr);
    // Neither end may block: wakeUp() is called by window threads and must return even when the
    // pipe is full, and run() reads until nothing is left. Close-on-exec keeps both ends out of
    // programs the process starts.
    if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
        XCloseDisplay(dpy_);
        dpy_ = nullptr;
        return false;
    }
    // A started program that inherited the socket would hold the connection open after this
    // process ended, and its windows would stay on the screen until that program ended too.
    fcntl(ConnectionNumber(dpy_), F_SETFD, FD_CLOEXEC);
    INKW_TRACE("x11", "connected to %s (%s window manager, %s input method)", name ? name : "",
               managed_ ? "a" : "no", im_ ? "an" : "no");
    return true;
}

// May be called from any thread and does not wait for the command to be carried out. On a dead
// connection the command is dropped, but a Sync is answered at once so its caller does not wait in
// vain.
void Connection::post(Command command) {
    {
        std::lock_guard<std::mutex> g(lock_);
        if (dead_) {
            if (command.done) command.done->set_value();
            return;
        }
        if (command.kind == Command::Kind::Reconcile) {
            // The pass already queued has not read the window list yet, so it will see this change
            // too. Its own post() wakes the thread, so no second wake-up is needed.
            if (reconcilePending_) return;
            reconcilePending_ = true;
        }
        commands_.push_back(std::move(command));
    }
    wakeUp();
}

// Only the arrival of the byte counts, not its value; the work itself is in commands_, and must be
// queued before this is called.
void Connection::wakeUp() {
    char c = 1;
    ssize_t r = write(wake_[1], &c, 1);
    (void)r;  // a full pipe already wakes the thread
}

// Each turn carries out the queued commands, handles the events already received, sends what that
// produced and then sleeps until the server or a window thread has something. It ends when the
// connection is lost.
void Connection::run() {
    while (!dead_) {
        drain();
        // Xlib may have read events from the socket into its own queue, during a round trip for
        // instance. poll() would not report those, so the queue has to be empty before the thread
        // sleeps.
        while (!dead_ && XPending(dpy_)) {
            XEvent e;
            XNextEvent(dpy_, &e);
            // An event the input method takes, a key in the middle of a composition for instance,
            // must go no further, or the window would get the raw key as well as the composed
            // text.
            if (XFilterEvent(&e, None)) continue;
            handle(e);
        }
        if (dead_) break;
        // Nothing may stay in Xlib's buffer while the thread sleeps, or a picture already copied
        // would not appear until something else woke it.
        XFlush(dpy_);
        pollfd fds[2] = {{ConnectionNumber(dpy_), POLLIN, 0}, {wake_[0], POLLIN, 0}};
        // A signal can interrupt the wait; the turn simply starts over.
        if (poll(fds, 2, -1) < 0) continue;
        if (fds[0].revents & (POLLHUP | POLLERR)) break;
        // Emptied before the next drain() looks at the queue. In the opposite order, the byte of a
        // command queued in between could be swallowed and that command would wait for an
        // unrelated wake-up.
        if (fds[1].revents & POLLIN) {
            char buf[64];
            while (read(wake_[0], buf, sizeof buf) > 0) {
            }
        }
    }
    // Set before the lock is taken. A post() that gets the lock afterwards sees it and answers its
    // own promise; one that got the lock earlier has its command in the queue that is cleared
    // below. Either way no Sync is left unanswered.
    dead_ = true;
    INKW_TRACE("x11", "the X server closed the connection; windows stay off screen from now on");
    // Whoever waits for the display hears that it is gone.
    std::lock_guard<std::mutex> g(lock_);
    for (Command& c : commands_)
        if (c.done) c.done->set_value();
    commands_.clear();
}

// The lock covers taking a command out, not carrying it out. Held across reconcile(), it would be
// taken ahead of the window manager's lock, and a thread posting while it held that one could
// deadlock with this thread.
void Connection::drain() {
    for (;;) {
        Command c;
        {
            std::lock_guard<std::mutex> g(lock_);
            if (commands_.empty()) return;
            c = std::move(commands_.front());
            commands_.pop_front();
            // Cleared before reconcile() reads the windows: a change made while it is reading then
            // queues another pass instead of being lost.
            if (c.kind == Command::Kind::Reconcile) reconcilePending_ = false;
        }
        switch (c.kind) {
            case Command::Kind::Reconcile:
                reconcile();
                break;
            case Command::Kind::Put:
                put(c);
                break;
            case Command::Kind::Cursor:
                setCursor(c.cursor);
                break;
            case Command::Kind::MoveSize:
                startMove(c);
                break;
            case Command::Kind::Sync:
                // Everything asked so far reaches the server, and the events it had sent before are read.
                XSync(dpy_, False);
                // The events XSync brought in are handled before the answer, so the tasks they
                // lead to have been handed to the window threads by the time sync() returns.
                while (!dead_ && XPending(dpy_)) {
                    XEvent e;
                    XNextEvent(dpy_, &e);
                    if (XFilterEvent(&e, None)) continue;
                    handle(e);
                }
                c.done->set_value();
                break;
        }
    }
}

// The caller holds the window manager's lock. The window's own icons come before those of its
// class, and small before large; null when there is none.
HICON iconOfLocked(const user::Window& w) {
    if (w.smallIcon) return w.smallIcon;
    if (w.bigIcon) return w.bigIcon;
    if (w.cls && w.cls->iconSm) return w.cls->iconSm;
    return w.cls ? w.cls->icon : nullptr;
}

// Copies the window list under the lock, then without it brings each X window in line, removes
// those whose window is gone, restacks the rest and last settles the keyboard. Focus comes last
// because it needs the windows created and mapped.
void Connection::reconcile() {
    std::vector<Wanted> wanted;
    {
        Lock guard(wmLock());
        for (user::Window* w : user::topLevelListLocked()) {
            // A window skipped here is not marked as seen below, so an X window it already had is
            // destroyed in this same pass.
            if (w->destroyed || !w->created) continue;
            Wanted x;
            x.hwnd = w->hwnd;
            x.thread = w->threadId;
            // A window on its way to being destroyed counts as hidden: it leaves the screen now,
            // and its X window goes once it is marked destroyed.
            x.visible = (w->style & WS_VISIBLE) && !w->destroying;
            x.iconic = w->style & WS_MINIMIZE;
            x.rect = w->rect;
            x.title = w->text;
            x.topmost = w->exStyle & WS_EX_TOPMOST;
            // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the whole value is compared. A
            // menu with WS_POPUP and WS_BORDER has 0x800000 of 0xC00000 and is a popup; a dialog
            // with a full caption has both bits and is left to the window manager.
            x.popup = (w->style & WS_POPUP) && (w->style & WS_CAPTION) != WS_CAPTION;
            x.resizable = w->style & WS_THICKFRAME;
            x.owner = w->owner;
            x.icon = iconOfLocked(*w);
            wanted.push_back(std::move(x));
        }
    }
    HWND foreground = user::machineForeground();
    for (auto& [h, s] : shown_) s.seen = false;
    std::vector<::Window> order;
    for (const Wanted& want : wanted) {
        if (!want.visible) {
            // A hidden window keeps its X window, unmapped and without a picture.
            auto it = shown_.find(want.hwnd);
            if (it == shown_.end()) continue;
            Shown& s = it->second;
            s.seen = true;
            if (s.mapped) {
                XUnmapWindow(dpy_, s.xid);
                // Cleared before the server's UnmapNotify comes back; handle() would otherwise
                // take the unmapping for the person minimising the window.
                s.mapped = false;
                s.iconified = false;
            }
            // The missing store is also what tells apply() to make a new one and ask for a repaint
            // when the window is shown again.
            if (s.store) {
                XFreePixmap(dpy_, s.store);
                s.store = 0;
            }
            if (focused_ == want.hwnd) focused_ = nullptr;
            continue;
        }
        // A window met for the first time gets an empty record here, whose xid of 0 makes apply()
        // create its X window.
        Shown& s = shown_[want.hwnd];
        s.seen = true;
        apply(want, s, foreground);
        if (s.mapped) order.push_back(s.xid);
    }
    for (auto it = shown_.begin(); it != shown_.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        destroy(it->second);
        if (auto ic = ics_.find(it->first); ic != ics_.end()) {
            XDestroyIC(ic->second);
            ics_.erase(ic);
        }
        // Both handles are cleared with the record, so that neither goes on naming a window that
        // is no longer in shown_.
        if (focused_ == it->first) focused_ = nullptr;
        if (underPointer_ == it->first) underPointer_ = nullptr;
        it = shown_.erase(it);
    }
    // The window manager's z-order among this process's windows, topmost first.
    if (order != stacking_ && order.size() > 1) XRestackWindows(dpy_, order.data(), int(order.size()));
    // Kept for the next pass: while the order is the same no restacking is sent, which leaves
    // windows of other programs standing between these undisturbed.
    stacking_ = order;
    // The foreground window takes the keyboard and comes to the top. The server is asked where
    // the keyboard is: another process's window may have taken it since this one last looked.
    auto it = shown_.find(foreground);
    ::Window focus = None;
    int revert = 0;
    // This waits for the server's answer, so it is asked only when the foreground window is one of
    // this process's. Even if focused_ already names that window, an answer naming another X
    // window makes the focus be asked for again.
    if (it != shown_.end()) XGetInputFocus(dpy_, &focus, &revert);
    if (it != shown_.end() && (foreground != focused_ || focus != it->second.xid)) {
        // A popup does not take the keyboard from the window it belongs to, and the server refuses
        // focus to a window that is not mapped. focused_ stays as it is then, so a later pass
        // tries again.
        if (it->second.mapped && !it->second.popup) {
            XRaiseWindow(dpy_, it->second.xid);
            if (managed_) {
                // The request form window managers expect: a message to the root window about the
                // window to activate, sent with both substructure masks so that the manager
                // receives it.
                XEvent e{};
                e.xclient.type = ClientMessage;
                e.xclient.window = it->second.xid;
                e.xclient.message_type = netActive_;
                e.xclient.format = 32;
                e.xclient.data.l[0] = 1;  // from an application
                e.xclient.data.l[1] = CurrentTime;
                XSendEvent(dpy_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
            }
            XSetInputFocus(dpy_, it->second.xid, RevertToParent, CurrentTime);
            // Noted before FocusIn arrives; handle() then finds nothing new and does not send the
            // activation back to the window's thread.
            focused_ = foreground;
        }
    } else if (it == shown_.end()) {
        // The foreground is not a window of this process. Forgetting the last one makes its return
        // to the foreground count as a change.
        focused_ = nullptr;
    }
}

// Makes one visible window's X window match want by sending only the differences from s, and
// records in s what it asked for, so the next pass sends nothing for an unchanged window. create()
// has already set place, title, icon and owner, so a fresh window skips those steps.
void Connection::apply(const Wanted& want, Shown& s, HWND foreground) {
    int width = std::max<LONG>(1, want.rect.right - want.rect.left);
    int height = std::max<LONG>(1, want.rect.bottom - want.rect.top);
    bool fresh = !s.xid;
    if (fresh) create(want, s);
    // create() makes a store, so this is reached with an older X window whose picture was freed
    // when it was hidden.
    if (!s.store) {
        // Shown again after being hidden: a picture of its size, painted afresh.
        s.width = s.height = 0;
        resizeStore(s, width, height);
        askToRedraw(want.hwnd, want.thread);
    }
    if (!fresh && (want.rect.left != s.rect.left || want.rect.top != s.rect.top || width != s.width ||
                   height != s.height)) {
        if (width != s.width || height != s.height) {
            resizeStore(s, width, height);
            // Before the resize itself: a window without a sizing frame has equal minimum and
            // maximum hints, and under the old ones a window manager could refuse the new size.
            setSizeHints(s, want);
        }
        XMoveResizeWindow(dpy_, s.xid, want.rect.left, want.rect.top, unsigned(width), unsigned(height));
        s.rect = want.rect;
        s.asked.push_back(want.rect);
        // Some requests may get no report of their own, when the server or the window manager
        // merges them; the limit keeps such leftovers from piling up.
        if (s.asked.size() > 64) s.asked.pop_front();
        askToRedraw(want.hwnd, want.thread);
    }
    if (want.title != s.title) {
        setTitle(s, want.title);
        s.title = want.title;
        if (!fresh) askToRedraw(want.hwnd, want.thread);
    }
    if (want.icon != s.icon) {
        setIcon(s, want.icon);
        s.icon = want.icon;
    }
    // Before mapping, the state is written straight into the property, where the window manager
    // reads it as the window appears. Once mapped the property belongs to the manager, so the
    // change is asked for by a message, with 1 to add and 0 to remove. Popups bypass the manager
    // and need neither.
    if (want.topmost != s.topmost || fresh) {
        s.topmost = want.topmost;
        if (!s.popup) {
            if (!s.mapped) {
                if (want.topmost)
                    XChangeProperty(dpy_, s.xid, netState_, XA_ATOM, 32, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(&netAbove_), 1);
                else
                    XDeleteProperty(dpy_, s.xid, netState_);
            } else if (managed_) {
                XEvent e{};
                e.xclient.type = ClientMessage;
                e.xclient.window = s.xid;
                e.xclient.message_type = netState_;
                e.xclient.format = 32;
                e.xclient.data.l[0] = want.topmost ? 1 : 0;
                e.xclient.data.l[1] = long(netAbove_);
                e.xclient.data.l[3] = 1;
                XSendEvent(dpy_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
            }
        }
    }
    if (want.owner != s.owner) {
        s.owner = want.owner;
        auto o = shown_.find(want.owner);
        if (o != shown_.end() && o->second.xid) XSetTransientForHint(dpy_, s.xid, o->second.xid);
    }
    // Minimised: a window manager keeps it as an icon; without one it stays where the system put
    // its minimised window.
    bool iconify = want.iconic && managed_ && !s.popup;
    // iconified is set as the request goes out, so the UnmapNotify that follows is not mistaken
    // for the person minimising the window. A window first shown minimised has mapped still false,
    // and the next branch maps it when it is restored.
    if (iconify && !s.iconified) {
        XIconifyWindow(dpy_, s.xid, screen_);
        s.iconified = true;
    } else if (!iconify && !s.mapped) {
        XMapRaised(dpy_, s.xid);
        s.mapped = true;
        s.iconified = false;
    } else if (!iconify && s.iconified) {
        XMapRaised(dpy_, s.xid);
        s.iconified = false;
    }
    bool active = want.hwnd == foreground;
    // The frame is part of the window's own picture, so a change of activation needs a new picture
    // and not just a change of focus.
    if (active != s.drawnActive) {
        s.drawnActive = active;
        if (!fresh) askToRedraw(want.hwnd, want.thread);  // the caption changes colour
    }
}

// The X window comes first, since the store and the properties need its id. It is left unmapped:
// apply() maps it once the hints a window manager reads at mapping are in place.
void Connection::create(const Wanted& want, Shown& s) {
    int width = std::max<LONG>(1, want.rect.right - want.rect.left);
    int height = std::max<LONG>(1, want.rect.bottom - want.rect.top);
    XSetWindowAttributes a{};
    // With no background the server does not clear exposed parts first; they keep their old pixels
    // until the Expose handler copies the store, which avoids a flash.
    a.background_pixmap = None;
    // A window whose visual or depth differs from its parent's must be given its own border pixel
    // and colormap; inheriting them makes the server refuse the window.
    a.border_pixel = 0;
    a.colormap = XCreateColormap(dpy_, root_, visual_, AllocNone);
    a.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                   KeyReleaseMask | StructureNotifyMask | FocusChangeMask | EnterWindowMask | LeaveWindowMask;
    // Keeps the window manager from placing, framing or focusing menus and tooltips: they appear
    // exactly where the program put them.
    a.override_redirect = want.popup ? True : False;
    // On a resize the server keeps the old pixels at the top left, where resizeStore() keeps them
    // too, instead of discarding them.
    a.bit_gravity = NorthWestGravity;
    a.save_under = want.popup ? True : False;
    s.xid = XCreateWindow(dpy_, root_, want.rect.left, want.rect.top, unsigned(width), unsigned(height), 0,
                          depth_, InputOutput, visual_,
                          CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask | CWOverrideRedirect |
                              CWBitGravity | CWSaveUnder,
                          &a);
    s.rect = want.rect;
    s.popup = want.popup;
    s.thread = want.thread;
    s.width = s.height = 0;
    resizeStore(s, width, height);
    // With this a window manager's close button sends a message, which handle() turns into
    // SC_CLOSE, so the program can ask about unsaved work. Without it the manager may cut the
    // whole connection.
    XSetWMProtocols(dpy_, s.xid, &deleteWindow_, 1);
    XClassHint cls{const_cast<char*>("inkwarden"), const_cast<char*>("Inkwarden")};
    XSetClassHint(dpy_, s.xid, &cls);
    XWMHints hints{};
    hints.flags = InputHint | StateHint;
    hints.input = True;
    hints.initial_state = NormalState;
    XSetWMHints(dpy_, s.xid, &hints);
    setSizeHints(s, want);
    // A long although the property holds 32 bits: Xlib reads format-32 data from an array of longs
    // whatever their size.
    long pid = long(getpid());
    XChangeProperty(dpy_, s.xid, netPid_, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);
    // The window's handle, so tools on the display can tell which window this is.
    long handle[2] = {long(uint64_t(reinterpret_cast<uintptr_t>(want.hwnd)) & 0xFFFFFFFFu),
                      long(uint64_t(reinterpret_cast<uintptr_t>(want.hwnd)) >> 32)};
    // The low 32 bits come first, then the high ones: handle 0x120034 is stored as 0x120034 and 0.
    XChangeProperty(dpy_, s.xid, handleAtom_, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(handle), 2);
    // The classic frame is part of the window's own picture: no decorations from the manager.
    long motif[5] = {2, 0, 0, 0, 0};  // MWM_HINTS_DECORATIONS, none
    XChangeProperty(dpy_, s.xid, motif_, motif_, 32, PropModeReplace, reinterpret_cast<unsigned char*>(motif),
                    5);
    // Being a popup counts before having an owner, so a menu owned by a window is typed as a menu
    // and not as a dialog.
    Atom type = want.popup ? typeMenu_ : want.owner ? typeDialog_ : typeNormal_;
    XChangeProperty(dpy_, s.xid, netType_, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&type), 1);
    auto o = shown_.find(want.owner);
    if (o != shown_.end() && o->second.xid) XSetTransientForHint(dpy_, s.xid, o->second.xid);
    s.owner = want.owner;
    // Popups do not take the focus, so they get no keys to compose. A context that cannot be made
    // is no error; the window's keys are then looked up directly.
    if (im_ && !want.popup) {
        XIC ic = XCreateIC(im_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, s.xid,
                           XNFocusWindow, s.xid, nullptr);
        if (ic) ics_[want.hwnd] = ic;
    }
    setTitle(s, want.title);
    s.title = want.title;
    setIcon(s, want.icon);
    s.icon = want.icon;
    askToRedraw(want.hwnd, want.thread);
}

// Frees the server's objects alone; the input context and the record itself are removed by
// reconcile().
void Connection::destroy(Shown& s) {
    if (s.store) XFreePixmap(dpy_, s.store);
    if (s.xid) XDestroyWindow(dpy_, s.xid);
    s.store = 0;
    s.xid = 0;
}

// Written twice, since window managers that do not know the newer property read WM_NAME. The
// length is in bytes and no terminating null is sent.
void Connection::setTitle(const Shown& s, const std::string& cp932) {
    std::string utf8 = cp932::toUtf8(cp932);
    XChangeProperty(dpy_, s.xid, netName_, utf8_, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()), int(utf8.size()));
    XChangeProperty(dpy_, s.xid, XA_WM_NAME, utf8_, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()), int(utf8.size()));
}

void Connection::setIcon(const Shown& s, HICON hicon) {
    auto icon = hicon ? gdi::iconOf(hicon) : nullptr;
    // Without a usable icon the property is removed, so the window manager does not go on showing
    // the previous one.
    if (!icon || icon->width <= 0 || icon->height <= 0 || !icon->mask) {
        XDeleteProperty(dpy_, s.xid, netIcon_);
        return;
    }
    int w = icon->width, h = icon->height;
    // Format-32 properties travel as longs on the client side.
    std::vector<long> data;
    // Width and height, then one value per pixel from the top row: a 16 by 16 icon makes 258
    // values.
    data.reserve(size_t(w) * size_t(h) + 2);
    data.push_back(w);
    data.push_back(h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A set bit in the AND mask lets the background through, so it means transparent.
            bool transparent = icon->mask->get(x, y) & 1;
            uint32_t rgb = 0;
            if (icon->color) {
                rgb = icon->color->toColor(icon->color->get(x, y));
                // Red and blue trade places: pure red is 0x0000FF as a COLORREF and 0xFF0000 here.
                rgb = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);  // COLORREF to RGB
            } else {
                // An icon without a colour bitmap keeps its picture in the lower half of a mask of
                // double height: in a 32-pixel icon the picture bit of row 5 is in row 37.
                rgb = (icon->mask->get(x, y + h) & 1) ? 0xFFFFFF : 0;
            }
            data.push_back(long(transparent ? 0u : (0xFF000000u | rgb)));
        }
    XChangeProperty(dpy_, s.xid, netIcon_, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(data.data()), int(data.size()));
}

// The flags say that place and size were chosen on purpose, so a window manager should keep them
// instead of placing the window itself. Called again ahead of each change of size.
void Connection::setSizeHints(const Shown& s, const Wanted& want) {
    XSizeHints* hints = XAllocSizeHints();
    int width = std::max<LONG>(1, want.rect.right - want.rect.left);
    int height = std::max<LONG>(1, want.rect.bottom - want.rect.top);
    hints->flags = USPosition | USSize | PPosition | PSize;
    hints->x = want.rect.left;
    hints->y = want.rect.top;
    hints->width = width;
    hints->height = height;
    if (!want.resizable) {
        // A window without a sizing frame keeps the size its program gives it.
        hints->flags |= PMinSize | PMaxSize;
        hints->min_width = hints->max_width = width;
        hints->min_height = hints->max_height = height;
    }
    XSetWMNormalHints(dpy_, s.xid, hints);
    XFree(hints);
}

// Replaces the store and keeps the old picture at the top left. A store of 200 by 100 that grows
// to 300 by 100 keeps its 200 columns and shows 100 grey ones until the window's thread sends new
// pixels. Needs s.xid.
void Connection::resizeStore(Shown& s, int width, int height) {
    Pixmap fresh = XCreatePixmap(dpy_, s.xid, unsigned(width), unsigned(height), unsigned(depth_));
    XSetForeground(dpy_, gc_, pixelOf(0xC0C0C0));
    XFillRectangle(dpy_, fresh, gc_, 0, 0, unsigned(width), unsigned(height));
    if (s.store) {
        XCopyArea(dpy_, s.store, fresh, gc_, 0, 0, unsigned(std::min(width, s.width)),
                  unsigned(std::min(height, s.height)), 0, 0);
        XFreePixmap(dpy_, s.store);
    }
    s.store = fresh;
    s.width = width;
    s.height = height;
}

// Fits 8-bit red, green and blue to the visual's masks. For 0xC0C0C0 on a 5-6-5 visual, red 0xC0
// >> 3 is 0x18, moved by 11 bits to 0xC000; green 0xC0 >> 2 is 0x30, moved by 5 to 0x600; blue is
// 0x18; together 0xC618.
unsigned long Connection::pixelOf(uint32_t rgb) const {
    auto part = [](uint32_t value, unsigned long mask) -> unsigned long {
        // Without this the search for the lowest set bit of an empty mask would not end.
        if (!mask) return 0;
        int shift = 0;
        while (!((mask >> shift) & 1)) ++shift;
        int bits = 0;
        while ((mask >> (shift + bits)) & 1) ++bits;
        return (unsigned long)(bits >= 8 ? value << (bits - 8) : value >> (8 - bits)) << shift & mask;
    };
    return part((rgb >> 16) & 0xFF, visual_->red_mask) | part((rgb >> 8) & 0xFF, visual_->green_mask) |
           part(rgb & 0xFF, visual_->blue_mask);
}

void Connection::put(const Command& c) {
    auto it = shown_.find(c.hwnd);
    // The picture was queued by a window's thread and the window may have been hidden or destroyed
    // since; its pixels are then dropped, and a window shown again is asked for new ones.
    if (it == shown_.end() || !it->second.store) return;
    Shown& s = it->second;
    int w = c.area.right - c.area.left, h = c.area.bottom - c.area.top;
    // The copy below reads w times h values, so a command with fewer must not get further.
    if (w <= 0 || h <= 0 || c.pixels.size() != size_t(w) * size_t(h)) return;
    XImage* img =
        XCreateImage(dpy_, visual_, unsigned(depth_), ZPixmap, 0, nullptr, unsigned(w), unsigned(h), 32, 0);
    if (!img) return;
    // Allocated with malloc because XDestroyImage frees the data along with the image. The row
    // length comes from the image, since the server's padding decides it.
    img->data = static_cast<char*>(std::malloc(size_t(img->bytes_per_line) * size_t(h)));
    if (!img->data) {
        XDestroyImage(img);
        return;
    }
    // When the image's pixels are laid out just as the source's are, whole rows are copied. Any
    // other depth, mask or byte order goes through pixelOf() and XPutPixel one pixel at a time.
    bool direct = img->bits_per_pixel == 32 && visual_->red_mask == 0xFF0000 &&
                  visual_->green_mask == 0xFF00 && visual_->blue_mask == 0xFF && img->byte_order == LSBFirst;
    for (int y = 0; y < h; ++y) {
        const uint32_t* src = c.pixels.data() + size_t(y) * size_t(w);
        if (direct) {
            std::memcpy(img->data + size_t(y) * size_t(img->bytes_per_line), src, size_t(w) * 4);
        } else {
            for (int x = 0; x < w; ++x) XPutPixel(img, x, y, pixelOf(src[x]));
        }
    }
    XPutImage(dpy_, s.store, gc_, img, 0, 0, c.area.left, c.area.top, unsigned(w), unsigned(h));
    XDestroyImage(img);
    // The store is updated even for an unmapped window, so the picture is there when the first
    // Expose arrives.
    if (s.mapped)
        XCopyArea(dpy_, s.store, s.xid, gc_, c.area.left, c.area.top, unsigned(w), unsigned(h), c.area.left,
                  c.area.top);
}

// The system's shared cursors by their resource numbers, as the cursor font draws them.
unsigned int systemShape(WORD id) {
    switch (id) {
        case 32513:
            return XC_xterm;
        case 32514:
            return XC_watch;
        case 32515:
            return XC_crosshair;
        case 32516:
            return XC_center_ptr;
        case 32642:
            return XC_bottom_right_corner;
        case 32643:
            return XC_bottom_left_corner;
        case 32644:
            return XC_sb_h_double_arrow;
        case 32645:
            return XC_sb_v_double_arrow;
        case 32646:
            return XC_fleur;
        case 32648:
            return XC_X_cursor;
        case 32650:
            return XC_watch;
        case 32651:
            return XC_question_arrow;
        default:
            return XC_left_ptr;
    }
}

::Cursor Connection::xCursorOf(HCURSOR cursor) {
    if (!cursor) return None;
    // None is cached as well, so a handle that gave no cursor is not worked through again at each
    // change.
    if (auto it = cursors_.find(cursor); it != cursors_.end()) return it->second;
    ::Cursor made = None;
    uintptr_t v = reinterpret_cast<uintptr_t>(cursor);
    // A handle with 0x7F00 in its upper word carries a resource number in the lower: 0x7F007F01
    // gives 32513, the text bar.
    if ((v & 0xFFFF0000u) == 0x7F000000u) {
        made = XCreateFontCursor(dpy_, systemShape(WORD(v & 0xFFFF)));
    } else if (auto icon = gdi::iconOf(reinterpret_cast<HICON>(cursor));
               icon && icon->mask && icon->width > 0) {
        // A module's cursor in two colours: the AND mask says where it shows, dark pixels of the
        // picture are drawn black and light ones white.
        int w = icon->width, h = icon->height;
        // Bitmap rows are padded to whole bytes: 32 pixels take 4 bytes, 33 take 5.
        int bpl = (w + 7) / 8;
        std::vector<char> shape(size_t(bpl) * size_t(h), 0), mask(size_t(bpl) * size_t(h), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                bool andBit = icon->mask->get(x, y) & 1;
                bool dark;
                if (icon->color) {
                    COLORREF c = icon->color->toColor(icon->color->get(x, y));
                    // 384 is half of 768: a grey of 127 sums to 381 and is dark, one of 128 sums
                    // to 384 and is light.
                    dark = (GetRValue(c) + GetGValue(c) + GetBValue(c)) < 384;
                } else {
                    // As in setIcon(), a picture without colour is in the mask's lower half; a
                    // clear bit there is black.
                    dark = !(icon->mask->get(x, y + h) & 1);
                }
                size_t at = size_t(y) * size_t(bpl) + size_t(x / 8);
                // The lowest bit is the leftmost pixel in this format: x = 9 is bit 1 of the row's
                // second byte.
                char bit = char(1 << (x % 8));
                if (!andBit) mask[at] |= bit;
                if (dark) shape[at] |= bit;
            }
        Pixmap sp = XCreateBitmapFromData(dpy_, root_, shape.data(), unsigned(w), unsigned(h));
        Pixmap mp = XCreateBitmapFromData(dpy_, root_, mask.data(), unsigned(w), unsigned(h));
        XColor black{}, white{};
        white.red = white.green = white.blue = 0xFFFF;
        // Set bits of the shape take the first colour, black, and clear ones white, wherever the
        // mask is set. The hot spot is held inside the picture, since the server refuses one
        // outside it.
        made =
            XCreatePixmapCursor(dpy_, sp, mp, &black, &white, std::min<unsigned>(icon->hotX, unsigned(w - 1)),
                                std::min<unsigned>(icon->hotY, unsigned(h - 1)));
        // The server's cursor no longer needs the two bitmaps once it is made.
        XFreePixmap(dpy_, sp);
        XFreePixmap(dpy_, mp);
    }
    cursors_[cursor] = made;
    return made;
}

// The cursor is remembered even when the pointer is over none of these windows; EnterNotify
// applies it later.
void Connection::setCursor(HCURSOR cursor) {
    cursor_ = cursor;
    auto it = shown_.find(underPointer_);
    if (it == shown_.end()) return;
    ::Cursor c = xCursorOf(cursor);
    if (c) XDefineCursor(dpy_, it->second.xid, c);
}

// Begins a drag that handle() carries on until a button is released. A window that is gone or not
// mapped by now starts none.
void Connection::startMove(const Command& c) {
    auto it = shown_.find(c.hwnd);
    if (it == shown_.end() || !it->second.mapped) return;
    move_.hwnd = c.hwnd;
    move_.start = c.point;
    move_.rect = it->second.rect;
    move_.hit = c.hit;
    // With the pointer grabbed, motions and the release are reported to this window even outside
    // it; without that, a fast drag would lose the window and its end could be missed.
    XGrabPointer(dpy_, it->second.xid, False, ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                 GrabModeAsync, None, None, CurrentTime);
}

// Null for an X window without a record. The pointer stays good until reconcile() erases that
// record, so it must not be kept beyond the event at hand.
Shown* Connection::byXid(::Window xid, HWND* hwnd) {
    for (auto& [h, s] : shown_)
        if (s.xid == xid) {
            *hwnd = h;
            return &s;
        }
    return nullptr;
}

// Runs on the window's own thread, since idle() sends only what that thread damaged. Calling the
// idle hook at once queues the Put without waiting for the thread's next pause. Does not block the
// connection thread, and a window destroyed meanwhile is skipped.
void Connection::askToRedraw(HWND hwnd, DWORD thread) {
    user::runOnThread(
        thread,
        [hwnd] {
            RECT r;
            if (!GetWindowRect(hwnd, &r)) return LRESULT(0);
            hooks::displayDamaged(hwnd, RECT{0, 0, r.right - r.left, r.bottom - r.top});
            hooks::displayIdle();
            return LRESULT(0);
        },
        user::Wait::No);
}

// Where a window's thread wants its window to be after the person moved it.
void placeWindow(HWND hwnd, DWORD thread, RECT r) {
    user::runOnThread(
        thread,
        [hwnd, r] {
            RECT now;
            // Stops the echo: a window that is already at that place is not set again.
            if (!GetWindowRect(hwnd, &now) || EqualRect(&now, &r)) return LRESULT(0);
            SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return LRESULT(0);
        },
        user::Wait::No);
}

void Connection::handle(XEvent& e) {
    // Comes before the lookup below, because this event concerns the keyboard and belongs to no
    // window.
    if (e.type == MappingNotify) {
        // The keyboard's layout changed: keys are looked up afresh.
        XRefreshKeyboardMapping(&e.xmapping);
        return;
    }
    HWND hwnd = nullptr;
    Shown* s = byXid(e.xany.window, &hwnd);
    // Events for a window destroyed moments ago can still be in the queue.
    if (!s) return;
    switch (e.type) {
        case Expose:
            if (!s->store) break;
            // Served from the store without asking the window's thread, so a program busy with
            // something else still shows its picture when it is uncovered.
            XCopyArea(dpy_, s->store, s->xid, gc_, e.xexpose.x, e.xexpose.y, unsigned(e.xexpose.width),
                      unsigned(e.xexpose.height), e.xexpose.x, e.xexpose.y);
            break;
        case ConfigureNotify: {
            int x = e.xconfigure.x, y = e.xconfigure.y;
            // A report sent by the window manager already counts from the root, and so does that
            // of a window it does not manage; only the server's own report for a managed window
            // can be relative to a frame.
            if (!e.xconfigure.send_event && e.xconfigure.override_redirect == False && managed_) {
                // Reparented by the window manager: the place relative to the root comes from a query.
                ::Window child;
                XTranslateCoordinates(dpy_, s->xid, root_, 0, 0, &x, &y, &child);
            }
            RECT r{x, y, x + e.xconfigure.width, y + e.xconfigure.height};
            // The answer to a place this side asked for: the window is already there, or on its
            // way to a later one (while a person sizes it, the window asks faster than the
            // server answers).
            auto mine = std::find_if(s->asked.begin(), s->asked.end(),
                                     [&](const RECT& a) { return EqualRect(&a, &r) != 0; });
            if (mine != s->asked.end()) {
                // Earlier requests go with the one reported: with A, B and C asked, a report of B
                // removes A and B and leaves C to be matched later.
                s->asked.erase(s->asked.begin(), mine + 1);
                break;
            }
            // During a drag this side moves the window itself, so the reports only repeat what it
            // did.
            if (EqualRect(&r, &s->rect) || move_.hwnd == hwnd) break;
            // The record and the store are brought up to date before the window's thread is told.
            // When that thread has moved its window, apply() then finds no difference and sends
            // nothing back to the server.
            s->rect = r;
            if (e.xconfigure.width != s->width || e.xconfigure.height != s->height)
                resizeStore(*s, e.xconfigure.width, e.xconfigure.height);
            placeWindow(hwnd, s->thread, r);
            break;
        }
        case UnmapNotify:
            // An unmapping asked for here has already cleared mapped or set iconified, so what
            // passes this test came from the window manager.
            if (s->mapped && !s->iconified && managed_) {
                // The window manager made it an icon.
                s->iconified = true;
                user::postMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
            }
            break;
        case MapNotify:
            // A restore asked for by apply() has cleared iconified already; this one came from the
            // window manager, and the program is told if it still thinks itself minimised.
            if (s->iconified) {
                s->iconified = false;
                if (IsIconic(hwnd)) user::postMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
            }
            break;
        case ClientMessage:
            if (e.xclient.message_type == protocols_ && Atom(e.xclient.data.l[0]) == deleteWindow_)
                user::postMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        case FocusIn:
            // Focus events caused by a grab, and those that merely follow the pointer, are left
            // out: the person did not choose the window.
            if (e.xfocus.mode == NotifyNormal && e.xfocus.detail != NotifyPointer && !s->popup) {
                if (auto ic = ics_.find(hwnd); ic != ics_.end()) XSetICFocus(ic->second);
                if (focused_ != hwnd) {
                    focused_ = hwnd;
                    user::runOnThread(
                        s->thread,
                        [hwnd] {
                            // A disabled window, such as the owner of a modal dialog, is not
                            // brought to the foreground by a click on it.
                            if (GetForegroundWindow() != hwnd && IsWindowEnabled(hwnd))
                                SetForegroundWindow(hwnd);
                            return LRESULT(0);
                        },
                        user::Wait::No);
                }
            }
            break;
        case FocusOut:
            if (auto ic = ics_.find(hwnd); ic != ics_.end()) XUnsetICFocus(ic->second);
            // If reconcile() has already given the focus to another window of this process,
            // focused_ names that one and the old window's loss is ignored here.
            if (e.xfocus.mode == NotifyNormal && e.xfocus.detail != NotifyInferior &&
                e.xfocus.detail != NotifyPointer && !s->popup && focused_ == hwnd) {
                // The person went to another program: the window is no longer the foreground, unless
                // a window of the suite has taken it meanwhile (that one's own activation says so).
                focused_ = nullptr;
                user::runOnThread(
                    s->thread,
                    [hwnd] {
                        if (GetForegroundWindow() == hwnd && GetActiveWindow() == hwnd)
                            SetActiveWindow(nullptr);
                        return LRESULT(0);
                    },
                    user::Wait::No);
            }
            break;
        case EnterNotify:
            underPointer_ = hwnd;
            if (::Cursor c = xCursorOf(cursor_)) XDefineCursor(dpy_, s->xid, c);
            break;
        case MotionNotify:
        case ButtonPress:
        case ButtonRelease: {
            // While a drag goes on the pointer belongs to it and the window gets none of these
            // events.
            if (move_.hwnd) {
                // The person drags the window by its frame.
                auto m = shown_.find(move_.hwnd);
                int root_x = e.type == MotionNotify ? e.xmotion.x_root : e.xbutton.x_root;
                int root_y = e.type == MotionNotify ? e.xmotion.y_root : e.xbutton.y_root;
                if (m != shown_.end()) {
                    // Counted from the start of the drag: begun at (100, 100) with the window at
                    // (50, 50), a pointer at (130, 90) puts the window at (80, 40).
                    int dx = root_x - move_.start.x, dy = root_y - move_.start.y;
                    RECT r = move_.rect;
                    OffsetRect(&r, dx, dy);
                    XMoveWindow(dpy_, m->second.xid, r.left, r.top);
                    m->second.rect = r;
                    // The X window follows each motion, but the window's thread is told its place
                    // once, at the release.
                    if (e.type == ButtonRelease) placeWindow(move_.hwnd, m->second.thread, r);
                }
                // Outside the test above, so the grab ends even when the window vanished during
                // the drag.
                if (e.type == ButtonRelease) {
                    XUngrabPointer(dpy_, CurrentTime);
                    move_ = Move{};
                }
                break;
            }
            if (e.type == MotionNotify) {
                // Only the last of a run of motions matters.
                while (XCheckTypedWindowEvent(dpy_, s->xid, MotionNotify, &e)) {
                }
            }
            PointerEvent p;
            p.kind = e.type == MotionNotify  ? PointerEvent::Kind::Move
                     : e.type == ButtonPress ? PointerEvent::Kind::Press
                                             : PointerEvent::Kind::Release;
            p.top = hwnd;
            if (e.type == MotionNotify) {
                p.screen = POINT{e.xmotion.x_root, e.xmotion.y_root};
                p.state = e.xmotion.state;
                p.time = uint32_t(e.xmotion.time);
            } else {
                p.screen = POINT{e.xbutton.x_root, e.xbutton.y_root};
                p.state = e.xbutton.state;
                p.time = uint32_t(e.xbutton.time);
                p.button = int(e.xbutton.button);
            }
            underPointer_ = hwnd;
            user::runOnThread(
                s->thread,
                [p] {
                    deliverPointer(p);
                    return LRESULT(0);
                },
                user::Wait::No);
            break;
        }
        case KeyPress:
        case KeyRelease:
            handleKey(e.xkey, hwnd, *s);
            break;
        default:
            break;
    }
}

// The UTF-8 of a key symbol that names a character of Unicode (0x01000000 and up), else empty.
std::string utf8OfUnicodeKeysym(KeySym k) {
    // Character 0x3042 comes as 0x01003042 and gives the bytes E3 81 82. A value beyond 0x10FFFF
    // passes this test but matches no branch below and gives an empty string.
    if ((k & 0xFF000000u) != 0x01000000u) return {};
    uint32_t c = uint32_t(k & 0x00FFFFFFu);
    std::string out;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x110000) {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    return out;
}

void Connection::handleKey(XKeyEvent& e, HWND hwnd, const Shown& s) {
    KeyEvent k;
    k.top = hwnd;
    k.press = e.type == KeyPress;
    k.state = e.state;
    // X keycodes begin at 8, so keycode 38 becomes scan code 30.
    k.scan = e.keycode >= 8 ? e.keycode - 8 : 0;
    // Needs no lock, since keys are handled on the connection thread alone. It works because held
    // keys repeat as presses without releases, as arranged in open().
    static std::map<unsigned, bool> held;
    if (k.press) {
        k.repeat = held[e.keycode];
        held[e.keycode] = true;
    } else {
        held[e.keycode] = false;
    }
    // The key is named by its unshifted symbol; what it types comes from the input method, or
    // from the key's own symbol with the modifiers held.
    KeySym plain = XLookupKeysym(&e, 0);
    KeySym typed = 0;
    char buf[64] = {};
    int n = 0;
    std::string utf8;
    if (k.press) {
        auto ic = ics_.find(hwnd);
        if (ic != ics_.end()) {
            Status status = 0;
            n = Xutf8LookupString(ic->second, &e, buf, sizeof buf - 1, &typed, &status);
            // With another status the buffer holds no text; after an overflow n is the size
            // needed, not a count of bytes in buf.
            if (status == XLookupChars || status == XLookupBoth) utf8.assign(buf, size_t(std::max(0, n)));
            // Characters without a key symbol are text the input method composed, not what this
            // key types by itself.
            if (status == XLookupChars) k.fromInputMethod = true;
        } else {
            n = XLookupString(&e, buf, sizeof buf - 1, &typed, nullptr);
            // Latin-1 from the key itself.
            for (int i = 0; i < n; ++i) {
                unsigned char c = static_cast<unsigned char>(buf[i]);
                if (c < 0x80)
                    utf8 += char(c);
                else {
                    // A Latin-1 byte of 0x80 or more becomes two: 0xE9 gives C3 A9.
                    utf8 += char(0xC0 | (c >> 6));
                    utf8 += char(0x80 | (c & 0x3F));
                }
            }
        }
    }
    // A key whose symbol is a character beyond Latin-1 (a Japanese one, say): without an input
    // method the key's own lookup gives nothing for it, so its character comes from the symbol.
    if (k.press && utf8.empty() && !(e.state & (ControlMask | Mod1Mask)))
        utf8 = utf8OfUnicodeKeysym(typed ? typed : plain);
    if (!utf8.empty()) k.text = cp932::fromUtf8(utf8);
    // Kana keys type the half-width katakana of the Japanese keyboard's kana mode (code page
    // 932's single bytes, in the key symbols' order), whatever the input method makes of them.
    if (typed >= 0x4A1 && typed <= 0x4DF) {
        // Symbol 0x4B1 gives byte 0xB1. Reached on a press only, as typed stays 0 on a release.
        k.text = std::string(1, char(0xA1 + (typed - 0x4A1)));
        k.fromInputMethod = false;
    }
    KeyName name = virtualKeyOf(plain ? plain : typed);
    // The unshifted symbol names the key, so Shift does not change which key it is; the typed one
    // is tried only where that gives no name.
    if (!name.vk && typed) name = virtualKeyOf(typed);
    k.vk = name.vk;
    k.extended = name.extended;
    if (!k.vk && k.text.empty()) return;
    (void)s;
    user::runOnThread(
        s.thread,
        [k] {
            deliverKey(k);
            return LRESULT(0);
        },
        user::Wait::No);
}

// ---- The hooks the window manager and drawing call ----

std::mutex g_damageLock;
// What one window has to send: the rectangle around all its damage so far, and the thread that
// painted last, whose idle() will pick it up.
struct Damage {
    RECT rect{};
    DWORD thread = 0;
};
// Made with new and not deleted, so that a thread still painting while the process ends does not
// meet a destroyed map.
std::map<HWND, Damage>* g_damage = new std::map<HWND, Damage>;

// The first call may open the display. False also once the connection has broken.
bool shown() {
    Connection* c = Connection::instance();
    return c && c->alive();
}

void windowsChanged() {
    // A default Command is a Reconcile.
    if (Connection* c = Connection::instance()) c->post(Command{});
}

// Only notes the area; nothing is sent until the same thread calls idle(). Two far corners join
// into one rectangle: (0, 0, 10, 10) and (90, 90, 100, 100) give (0, 0, 100, 100).
void damaged(HWND top, const RECT& rect) {
    if (!Connection::instance()) return;
    std::lock_guard<std::mutex> g(g_damageLock);
    Damage& d = (*g_damage)[top];
    d.thread = user::currentThreadId();
    if (d.rect.left >= d.rect.right || d.rect.top >= d.rect.bottom)
        d.rect = rect;
    else
        UnionRect(&d.rect, &d.rect, &rect);
}

// Before its thread waits, what its windows painted goes to the screen, one picture per window.
void idle() {
    Connection* c = Connection::instance();
    if (!c) return;
    // The entries are taken out under the lock and captured after it, so painting on other threads
    // is not held up, and damage noted during the capture starts a new entry.
    std::vector<std::pair<HWND, RECT>> mine;
    {
        std::lock_guard<std::mutex> g(g_damageLock);
        DWORD me = user::currentThreadId();
        for (auto it = g_damage->begin(); it != g_damage->end();) {
            if (it->second.thread == me) {
                mine.emplace_back(it->first, it->second.rect);
                it = g_damage->erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& [hwnd, rect] : mine) {
        if (!IsWindow(hwnd) || !IsWindowVisible(hwnd)) continue;
        auto img = display::captureArea(hwnd, rect);
        if (!img || img->width <= 0 || img->height <= 0) continue;
        RECT whole;
        GetWindowRect(hwnd, &whole);
        // Takes its size from the captured picture, which may be smaller than the area asked for,
        // so that put() finds as many pixels as the area has.
        RECT cut{std::max<LONG>(0, rect.left), std::max<LONG>(0, rect.top), 0, 0};
        cut.right = cut.left + img->width;
        cut.bottom = cut.top + img->height;
        Command put;
        put.kind = Command::Kind::Put;
        put.hwnd = hwnd;
        put.area = cut;
        put.pixels = std::move(img->pixels);
        c->post(std::move(put));
    }
}

void cursorChanged(HCURSOR cursor) {
    if (Connection* c = Connection::instance()) {
        Command cmd;
        cmd.kind = Command::Kind::Cursor;
        cmd.cursor = cursor;
        c->post(std::move(cmd));
    }
}

bool beginMoveSize(HWND top, POINT screen, int hit) {
    Connection* c = Connection::instance();
    // Only dragging by the caption is taken over; false tells the caller that nothing was started
    // here.
    if (!c || hit != HTCAPTION) return false;
    Command cmd;
    cmd.kind = Command::Kind::MoveSize;
    cmd.hwnd = top;
    cmd.point = screen;
    cmd.hit = hit;
    c->post(std::move(cmd));
    return true;
}

// Waits until the connection thread has carried out what was queued before and the server has
// processed it. Must not be called on that thread, which would wait for itself. False after 30
// seconds, or when the connection broke, though the promise is fulfilled then too.
bool sync() {
    Connection* c = Connection::instance();
    if (!c) return false;
    Command cmd;
    cmd.kind = Command::Kind::Sync;
    // Shared with the queued command, so an answer that comes after the wait has timed out still
    // has a promise to go to.
    cmd.done = std::make_shared<std::promise<void>>();
    auto answered = cmd.done->get_future();
    c->post(std::move(cmd));
    return answered.wait_for(std::chrono::seconds(30)) == std::future_status::ready && c->alive();
}

bool notify(const std::string& title, const std::string& text) {
    Connection* c = Connection::instance();
    // Sent from the calling thread and not through the queue, so the connection is tested here.
    if (!c || !c->alive()) return false;
    return notifyDesktop(cp932::toUtf8(title), cp932::toUtf8(text));
}

// Its constructor registers the hooks as the program's static objects are set up. The display is
// not opened then, but when a hook first asks for the connection.
struct Install {
    Install() {
        hooks::Display d;
        d.shown = shown;
        d.windowsChanged = windowsChanged;
        d.damaged = damaged;
        d.idle = idle;
        d.cursorChanged = cursorChanged;
        d.beginMoveSize = beginMoveSize;
        d.sync = sync;
        d.notify = notify;
        hooks::installDisplay(d);
    }
} g_install;

}  // namespace

}  // namespace inkw::x11
