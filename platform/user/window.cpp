// Window classes and windows: registration, creation and destruction, long values, subclassing,
// texts, properties, relations, enumeration and the find functions.
#include <user/wm.h>
#include <user/window_dc.h>

#include <gdi/gdi.h>

#include <inkw/trace.h>
#include <inkw/codepage.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include <sys/syscall.h>
#include <unistd.h>
#include <base/barrier.h>

namespace inkw::user {

namespace {

struct State {
    std::mutex lock;
    // Classes by their folded names and by their atoms: a process that registers classes per
    // window (one per printer, say) finds each in one lookup.
    std::unordered_map<std::string, std::shared_ptr<WndClass>> classes;
    std::unordered_map<ATOM, std::shared_ptr<WndClass>> classAtoms;
    ATOM nextAtom = 0xC000;
    std::unordered_map<uint64_t, WindowPtr> windows;
    std::vector<Window*> topLevel;  // z-order, topmost first
    uint32_t nextLocal = 0x10;
    std::map<DWORD, std::shared_ptr<Queue>> queues;
};

State& st() {
    static State* s = new State;  // lives until the process ends; threads may outlive main's statics
    return *s;
}

}  // namespace

std::mutex& wmLock() { return st().lock; }

DWORD currentThreadId() {
    static thread_local DWORD tid = DWORD(::syscall(SYS_gettid));
    return tid;
}

DWORD currentProcessId() {
    // Asked on every message (handles carry the process); the number does not change.
    static const DWORD pid = DWORD(::getpid());
    return pid;
}

bool equalsNoCase(std::string_view a, std::string_view b) { return cp932::equalsNoCase(a, b); }

void threadEnding(Queue& q);

namespace {

// The queue of a thread lives as long as the thread. When the thread ends, its windows are
// destroyed and anyone waiting on a send to it is answered, as Windows does for a thread that
// exits with windows of its own.
struct QueueHolder {
    std::shared_ptr<Queue> q;
    ~QueueHolder() {
        // The main thread ends with the process, whose windows go without a word, as in
        // ExitProcess; only other threads clean up after themselves.
        if (q && q->threadId != currentProcessId()) threadEnding(*q);
    }
};

}  // namespace

Queue& currentQueue() {
    static thread_local QueueHolder mine;
    if (!mine.q) {
        mine.q = std::make_shared<Queue>();
        mine.q->threadId = currentThreadId();
        Lock guard(wmLock());
        st().queues[mine.q->threadId] = mine.q;
    }
    return *mine.q;
}

static void collectThreadWindows(Window* w, DWORD tid, std::vector<HWND>& out) {
    if (w->threadId == tid && (!w->parent || w->parent->threadId != tid)) out.push_back(w->hwnd);
    for (Window* c : w->children) collectThreadWindows(c, tid, out);
}

void threadEnding(Queue& q) {
    std::vector<HWND> mine;
    {
        Lock guard(wmLock());
        for (Window* w : st().topLevel) collectThreadWindows(w, q.threadId, mine);
    }
    for (HWND h : mine)
        if (IsWindow(h)) DestroyWindow(h);
    {
        Lock guard(wmLock());
        st().queues.erase(q.threadId);
        q.timers.clear();
    }
    std::deque<std::shared_ptr<SentMessage>> unanswered;
    {
        std::lock_guard<std::mutex> g(q.m);
        q.dead = true;
        unanswered.swap(q.sent);
    }
    for (auto& sm : unanswered) {
        if (sm->async || !sm->sender) continue;
        Queue& s = *sm->sender;
        {
            std::lock_guard<std::mutex> g(s.m);
            sm->done = true;
            sm->result = 0;
            ++s.wakes;
        }
        s.cv.notify_all();
    }
}

std::shared_ptr<Queue> queueOfLocked(DWORD threadId) {
    auto it = st().queues.find(threadId);
    return it == st().queues.end() ? nullptr : it->second;
}

std::shared_ptr<Queue> queueOf(DWORD threadId) {
    Lock guard(wmLock());
    return queueOfLocked(threadId);
}

bool isChildLocked(HWND parent, HWND hwnd) {
    Window* w = lookupLocked(hwnd);
    if (!w) return false;
    for (Window* p = w->parent; p && (w->style & WS_CHILD); w = p, p = p->parent)
        if (p->hwnd == parent) return true;
    return false;
}

void wake(Queue& q) {
    {
        std::lock_guard<std::mutex> g(q.m);
        ++q.wakes;
    }
    q.cv.notify_all();
}

void wakeThread(DWORD threadId) {
    if (auto q = queueOf(threadId)) wake(*q);
}

void wakeThreadLocked(DWORD threadId) {
    if (auto q = queueOfLocked(threadId)) wake(*q);
}

void wakeAllQueues() {
    std::vector<std::shared_ptr<Queue>> all;
    {
        Lock guard(wmLock());
        for (auto& [tid, q] : st().queues) all.push_back(q);
    }
    for (auto& q : all) wake(*q);
}

// ---- Handles ----

static uint64_t handleValue(HWND hwnd) { return uint64_t(reinterpret_cast<uintptr_t>(hwnd)); }

DWORD processOfHandle(HWND hwnd) { return DWORD(handleValue(hwnd) >> 32); }

bool isForeignHandle(HWND hwnd) {
    uint64_t v = handleValue(hwnd);
    return (v >> 32) != 0 && DWORD(v >> 32) != currentProcessId();
}

Window* lookupLocked(HWND hwnd) {
    auto it = st().windows.find(handleValue(hwnd));
    if (it == st().windows.end() || it->second->destroyed) return nullptr;
    return it->second.get();
}

WindowPtr lookup(HWND hwnd) {
    Lock guard(wmLock());
    auto it = st().windows.find(handleValue(hwnd));
    if (it == st().windows.end() || it->second->destroyed) return nullptr;
    return it->second;
}

WindowPtr sharedOf(Window* w) {
    auto it = st().windows.find(handleValue(w->hwnd));
    return it == st().windows.end() ? nullptr : it->second;
}

std::vector<Window*>& topLevelListLocked() { return st().topLevel; }

std::vector<WindowPtr> topLevelWindows() {
    Lock guard(wmLock());
    std::vector<WindowPtr> out;
    for (Window* w : st().topLevel) out.push_back(sharedOf(w));
    return out;
}

static HWND newHandle() {
    uint64_t v = (uint64_t(currentProcessId()) << 32) | (uint64_t(st().nextLocal) << 1);
    st().nextLocal += 1;
    return reinterpret_cast<HWND>(uintptr_t(v));
}

// ---- Window procedure calls ----

// Every window procedure runs from here: what it throws stops here, traced, and the message
// answers 0 (for WM_NCCREATE that fails the creation), so no exception crosses the platform.
LRESULT callProc(Window& w, WNDPROC proc, UINT msg, WPARAM wParam, LPARAM lParam, Delivery how) {
    HWND hwnd = w.hwnd;
    return inkw::barrier::lastError("window procedure", LRESULT(0), [&]() -> LRESULT {
        recordMessage(hwnd, msg, wParam, lParam, how);
        if (!proc) return DefWindowProcA(hwnd, msg, wParam, lParam);
        return proc(hwnd, msg, wParam, lParam);
    });
}

// ---- Classes ----

static std::shared_ptr<WndClass> findClassLocked(LPCSTR name) {
    if (!name) return nullptr;
    if (IS_INTRESOURCE(name)) {
        auto it = st().classAtoms.find(ATOM(LOWORD(reinterpret_cast<uintptr_t>(name))));
        return it == st().classAtoms.end() ? nullptr : it->second;
    }
    auto it = st().classes.find(cp932::foldUpper(name));
    return it == st().classes.end() ? nullptr : it->second;
}

}  // namespace inkw::user

using namespace inkw::user;

extern "C" ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* wc) {
    return inkw::barrier::lastError("RegisterClassExA", ATOM(0), [&]() -> ATOM {
        if (!wc || wc->cbSize != sizeof(WNDCLASSEXA) || !wc->lpszClassName || !wc->lpfnWndProc ||
            wc->cbClsExtra < 0 || wc->cbWndExtra < 0 || wc->cbClsExtra > 40 * 1024 ||
            wc->cbWndExtra > 40 * 1024) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        if (IS_INTRESOURCE(wc->lpszClassName) || !*wc->lpszClassName) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        Lock guard(wmLock());
        if (findClassLocked(wc->lpszClassName)) {
            SetLastError(ERROR_CLASS_ALREADY_EXISTS);
            return 0;
        }
        auto c = std::make_shared<WndClass>();
        c->name = wc->lpszClassName;
        c->atom = st().nextAtom++;
        c->style = wc->style;
        c->proc = wc->lpfnWndProc;
        c->clsExtra = wc->cbClsExtra;
        c->wndExtra = wc->cbWndExtra;
        c->instance = wc->hInstance;
        c->icon = wc->hIcon;
        c->iconSm = wc->hIconSm;
        c->cursor = wc->hCursor;
        c->background = wc->hbrBackground;
        if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName)) {
            c->menuNameText = wc->lpszMenuName;
            c->menuName = c->menuNameText.c_str();
        } else {
            c->menuName = wc->lpszMenuName;
        }
        c->extra.assign(size_t(c->clsExtra), 0);
        st().classes[inkw::cp932::foldUpper(c->name)] = c;
        st().classAtoms[c->atom] = c;
        return c->atom;
    });
}

extern "C" ATOM WINAPI RegisterClassA(const WNDCLASSA* wc) {
    return inkw::barrier::lastError("RegisterClassA", ATOM(0), [&]() -> ATOM {
        if (!wc) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        WNDCLASSEXA ex{};
        ex.cbSize = sizeof ex;
        ex.style = wc->style;
        ex.lpfnWndProc = wc->lpfnWndProc;
        ex.cbClsExtra = wc->cbClsExtra;
        ex.cbWndExtra = wc->cbWndExtra;
        ex.hInstance = wc->hInstance;
        ex.hIcon = wc->hIcon;
        ex.hCursor = wc->hCursor;
        ex.hbrBackground = wc->hbrBackground;
        ex.lpszMenuName = wc->lpszMenuName;
        ex.lpszClassName = wc->lpszClassName;
        return RegisterClassExA(&ex);
    });
}

extern "C" BOOL WINAPI UnregisterClassA(LPCSTR name, HINSTANCE) {
    return inkw::barrier::lastError("UnregisterClassA", BOOL(FALSE), [&]() -> BOOL {
        Lock guard(wmLock());
        auto c = findClassLocked(name);
        if (!c) {
            SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
            return FALSE;
        }
        if (c->windowCount > 0) {
            SetLastError(ERROR_CLASS_HAS_WINDOWS);
            return FALSE;
        }
        st().classes.erase(inkw::cp932::foldUpper(c->name));
        st().classAtoms.erase(c->atom);
        return TRUE;
    });
}

extern "C" BOOL WINAPI GetClassInfoExA(HINSTANCE, LPCSTR name, LPWNDCLASSEXA out) {
    return inkw::barrier::lastError("GetClassInfoExA", BOOL(FALSE), [&]() -> BOOL {
        if (!out) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        Lock guard(wmLock());
        auto c = findClassLocked(name);
        if (!c) {
            SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
            return FALSE;
        }
        out->style = c->style;
        out->lpfnWndProc = c->proc;
        out->cbClsExtra = c->clsExtra;
        out->cbWndExtra = c->wndExtra;
        out->hInstance = c->instance;
        out->hIcon = c->icon;
        out->hIconSm = c->iconSm;
        out->hCursor = c->cursor;
        out->hbrBackground = c->background;
        out->lpszMenuName = c->menuName;
        out->lpszClassName = IS_INTRESOURCE(name) ? c->name.c_str() : name;
        return c->atom;  // documented: the class atom
    });
}

extern "C" BOOL WINAPI GetClassInfoA(HINSTANCE inst, LPCSTR name, LPWNDCLASSA out) {
    return inkw::barrier::lastError("GetClassInfoA", BOOL(FALSE), [&]() -> BOOL {
        if (!out) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        WNDCLASSEXA ex{};
        ex.cbSize = sizeof ex;
        BOOL r = GetClassInfoExA(inst, name, &ex);
        if (!r) return FALSE;
        out->style = ex.style;
        out->lpfnWndProc = ex.lpfnWndProc;
        out->cbClsExtra = ex.cbClsExtra;
        out->cbWndExtra = ex.cbWndExtra;
        out->hInstance = ex.hInstance;
        out->hIcon = ex.hIcon;
        out->hCursor = ex.hCursor;
        out->hbrBackground = ex.hbrBackground;
        out->lpszMenuName = ex.lpszMenuName;
        out->lpszClassName = ex.lpszClassName;
        return r;
    });
}

static int copyOut(const std::string& s, LPSTR buf, int max) {
    if (!buf || max <= 0) return 0;
    size_t n = std::min(s.size(), size_t(max - 1));
    // Never end inside a double-byte character.
    size_t i = 0;
    while (i < n) {
        unsigned char b = s[i];
        bool lead = inkw::cp932::isLeadByte(b);
        if (lead) {
            if (i + 1 >= n) break;
            i += 2;
        } else {
            ++i;
        }
    }
    std::memcpy(buf, s.data(), i);
    buf[i] = 0;
    return int(i);
}

extern "C" int WINAPI GetClassNameA(HWND hwnd, LPSTR buf, int max) try {
    std::string name;
    if (isForeignHandle(hwnd)) {
        bool found = false;
        for (auto& f : foreignTopLevels())
            if (f.hwnd == hwnd) {
                name = f.cls;
                found = true;
            }
        if (!found) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
    } else {
        Lock guard(wmLock());
        Window* w = lookupLocked(hwnd);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        name = w->cls->name;
    }
    if (!buf || max <= 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    return copyOut(name, buf, max);
} catch (...) {
    return inkw::barrier::caughtLastError("GetClassNameA", int(0));
}

static bool classLong(Window* w, int index, ULONG_PTR* value, const LONG_PTR* set, int width) {
    WndClass& c = *w->cls;
    if (index >= 0) {
        if (index + width > c.clsExtra) return false;
        ULONG_PTR old = 0;
        std::memcpy(&old, c.extra.data() + index, size_t(width));
        if (set) std::memcpy(c.extra.data() + index, set, size_t(width));
        *value = old;
        return true;
    }
    auto swap = [&](auto& field) {
        using T = std::remove_reference_t<decltype(field)>;
        if constexpr (std::is_pointer_v<T>) {
            *value = reinterpret_cast<ULONG_PTR>(field);
            if (set) field = reinterpret_cast<T>(*set);
        } else {
            *value = ULONG_PTR(field);
            if (set) field = T(*set);
        }
        return true;
    };
    switch (index) {
        case GCL_STYLE:
            return swap(c.style);
        case GCLP_WNDPROC:
            return swap(c.proc);
        case GCLP_HICON:
            return swap(c.icon);
        case GCLP_HICONSM:
            return swap(c.iconSm);
        case GCLP_HCURSOR:
            return swap(c.cursor);
        case GCLP_HBRBACKGROUND:
            return swap(c.background);
        case GCLP_HMODULE:
            return swap(c.instance);
        case GCL_CBWNDEXTRA:
            *value = ULONG_PTR(c.wndExtra);
            return !set;
        case GCL_CBCLSEXTRA:
            *value = ULONG_PTR(c.clsExtra);
            return !set;
        case GCW_ATOM:
            *value = c.atom;
            return !set;
        case GCLP_MENUNAME:
            *value = reinterpret_cast<ULONG_PTR>(c.menuName);
            return !set;
    }
    return false;
}

static ULONG_PTR classLongCall(HWND hwnd, int index, const LONG_PTR* set, int width) {
    Lock guard(wmLock());
    Window* w = lookupLocked(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    ULONG_PTR v = 0;
    if (!classLong(w, index, &v, set, width)) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    return v;
}

extern "C" DWORD WINAPI GetClassLongA(HWND hwnd, int index) try {
    return DWORD(classLongCall(hwnd, index, nullptr, 4));
} catch (...) {
    return inkw::barrier::caughtLastError("GetClassLongA", DWORD(0));
}
extern "C" DWORD WINAPI SetClassLongA(HWND hwnd, int index, LONG value) try {
    LONG_PTR v = value;
    return DWORD(classLongCall(hwnd, index, &v, 4));
} catch (...) {
    return inkw::barrier::caughtLastError("SetClassLongA", DWORD(0));
}
extern "C" ULONG_PTR WINAPI GetClassLongPtrA(HWND hwnd, int index) try {
    return classLongCall(hwnd, index, nullptr, int(sizeof(LONG_PTR)));
} catch (...) {
    return inkw::barrier::caughtLastError("GetClassLongPtrA", ULONG_PTR(0));
}
extern "C" ULONG_PTR WINAPI SetClassLongPtrA(HWND hwnd, int index, LONG_PTR value) try {
    return classLongCall(hwnd, index, &value, int(sizeof(LONG_PTR)));
} catch (...) {
    return inkw::barrier::caughtLastError("SetClassLongPtrA", ULONG_PTR(0));
}
extern "C" WORD WINAPI GetClassWord(HWND hwnd, int index) try {
    return WORD(classLongCall(hwnd, index, nullptr, 2));
} catch (...) {
    return inkw::barrier::caughtLastError("GetClassWord", WORD(0));
}

// ---- Creation ----

namespace inkw::user {

static void linkLocked(Window* w, Window* parent) {
    w->parent = parent;
    auto& list = parent ? parent->children : st().topLevel;
    if (parent) {
        // A new child goes to the bottom of its siblings, as on Win32: GW_CHILD and GW_HWNDNEXT
        // walk the children oldest first, which is also the order of their groups and tab stops.
        list.push_back(w);
    } else if (!(w->exStyle & WS_EX_TOPMOST)) {
        // Below the topmost band.
        auto it =
            std::find_if(list.begin(), list.end(), [](Window* o) { return !(o->exStyle & WS_EX_TOPMOST); });
        list.insert(it, w);
    } else {
        list.insert(list.begin(), w);
    }
}

static void unlinkLocked(Window* w) {
    auto& list = w->parent ? w->parent->children : st().topLevel;
    list.erase(std::remove(list.begin(), list.end(), w), list.end());
}

static HWND topLevelOf(Window* w) {
    while (w->parent) w = w->parent;
    return w->hwnd;
}

static void parentNotify(HWND child, UINT event) {
    std::vector<HWND> chain;
    {
        Lock guard(wmLock());
        Window* w = lookupLocked(child);
        if (!w || !(w->style & WS_CHILD) || (w->exStyle & WS_EX_NOPARENTNOTIFY)) return;
        UINT_PTR id = w->id;
        (void)id;
        for (Window* p = w->parent; p; p = p->parent) {
            chain.push_back(p->hwnd);
            if (!(p->style & WS_CHILD) || (p->exStyle & WS_EX_NOPARENTNOTIFY)) break;
        }
    }
    int id = GetDlgCtrlID(child);
    for (HWND p : chain)
        sendMessage(p, WM_PARENTNOTIFY, MAKEWPARAM(event, id), reinterpret_cast<LPARAM>(child));
}

void destroyLocked(Window* w);

}  // namespace inkw::user

extern "C" HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                                       int y, int width, int height, HWND parentHandle, HMENU menu,
                                       HINSTANCE instance, LPVOID param) {
    return inkw::barrier::lastError("CreateWindowExA", HWND(nullptr), [&]() -> HWND {
        auto w = std::make_shared<Window>();
        (void)currentQueue();
        // Metrics read the machine's settings, which must not be asked for under the lock.
        const bool modern = newLook();
        const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
        const int cascadeStep = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
        {
            Lock guard(wmLock());
            auto cls = findClassLocked(className);
            if (!cls) {
                SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
                return nullptr;
            }
            Window* parent = nullptr;
            HWND owner = nullptr;
            if (parentHandle == HWND_MESSAGE) parentHandle = nullptr;
            if (parentHandle) {
                if (isForeignHandle(parentHandle)) {
                    // Windows of this process hang only under windows of this process here.
                    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                    return nullptr;
                }
                Window* p = lookupLocked(parentHandle);
                if (!p) {
                    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                    return nullptr;
                }
                if (style & WS_CHILD) {
                    parent = p;
                } else {
                    owner = topLevelOf(p);
                }
            } else if (style & WS_CHILD) {
                SetLastError(ERROR_TLW_WITH_WSCHILD);
                return nullptr;
            }
            w->hwnd = newHandle();
            w->cls = cls;
            w->proc = cls->proc;
            w->instance = instance;
            w->owner = owner;
            w->threadId = currentThreadId();
            w->extra.assign(size_t(cls->wndExtra), 0);
            // An overlapped window always has a caption and clips its siblings.
            if (!(style & (WS_CHILD | WS_POPUP))) style |= WS_CAPTION | WS_CLIPSIBLINGS;
            if ((style & WS_CAPTION) == WS_CAPTION) style |= WS_CLIPSIBLINGS;
            if (style & WS_CHILD) style &= ~WS_POPUP;
            if (!(style & WS_CHILD) &&
                ((style & (WS_DLGFRAME | WS_THICKFRAME)) || (exStyle & WS_EX_DLGMODALFRAME)))
                exStyle |= WS_EX_WINDOWEDGE;
            w->style = style & ~WS_VISIBLE;
            w->exStyle = exStyle;
            w->id = reinterpret_cast<UINT_PTR>(menu);
            if (!(style & WS_CHILD) && !menu && cls->menuName)
                w->id = reinterpret_cast<UINT_PTR>(nullptr);  // loaded below
            // Default position and size apply to overlapped windows only; others take zero.
            bool overlapped = !(style & (WS_CHILD | WS_POPUP));
            if (x == CW_USEDEFAULT) {
                if (overlapped) {
                    static int cascade = 0;
                    x = y = (cascade++ % 8) * cascadeStep;
                } else {
                    x = y = 0;
                }
            }
            if (width == CW_USEDEFAULT) {
                if (overlapped) {
                    width = screenW * 3 / 4;
                    height = screenH * 3 / 4;
                } else {
                    width = height = 0;
                }
            }
            if (width < 0) width = 0;
            if (height < 0) height = 0;
            w->rect = RECT{x, y, x + width, y + height};
            w->normalRect = w->rect;
            w->text = windowName && !IS_INTRESOURCE(windowName) ? windowName : "";
            w->zStamp = nextZStamp();
            st().windows[uint64_t(reinterpret_cast<uintptr_t>(w->hwnd))] = w;
            linkLocked(w.get(), parent);
            ++cls->windowCount;
            recomputeClient(*w, modern);
        }
        HWND hwnd = w->hwnd;
        // A top-level window without a menu handle takes its class menu.
        if (!(style & WS_CHILD) && !menu && w->cls->menuName) {
            HMENU classMenu = LoadMenuA(w->cls->instance, w->cls->menuName);
            if (classMenu) SetMenu(hwnd, classMenu);
        }

        CREATESTRUCTA cs{};
        cs.lpCreateParams = param;
        cs.hInstance = instance;
        cs.hMenu = menu;
        cs.hwndParent = parentHandle;
        cs.x = w->rect.left;
        cs.y = w->rect.top;
        cs.cx = w->rect.right - w->rect.left;
        cs.cy = w->rect.bottom - w->rect.top;
        cs.style = LONG(style);
        cs.lpszName = windowName;
        cs.lpszClass = className;
        cs.dwExStyle = exStyle;

        if ((style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD))) {
            MINMAXINFO mmi = defaultMinMaxInfo();
            sendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        }
        if (!sendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
            INKW_TRACE("user", "CreateWindowExA(%s): WM_NCCREATE refused", w->cls->name.c_str());
            DestroyWindow(hwnd);
            return nullptr;
        }
        {
            Lock guard(wmLock());
            w->created = true;
        }
        {
            NCCALCSIZE_PARAMS p{};
            RECT r;
            {
                Lock guard(wmLock());
                r = w->rect;
            }
            p.rgrc[0] = r;
            sendMessage(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&p.rgrc[0]));
        }
        if (sendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
            INKW_TRACE("user", "CreateWindowExA(%s): WM_CREATE refused", w->cls->name.c_str());
            DestroyWindow(hwnd);
            return nullptr;
        }
        if (!IsWindow(hwnd)) return nullptr;  // destroyed by its own creation handler
        {
            bool send;
            RECT client, rect;
            {
                Lock guard(wmLock());
                // An overlapped window hears its size and place when it is first shown, not now.
                send = !w->sentSizeMove && (w->style & (WS_CHILD | WS_POPUP));
                if (send) w->sentSizeMove = true;
                client = w->clientRect;
                rect = w->rect;
            }
            if (send) {
                sendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
                            MAKELPARAM(client.right - client.left, client.bottom - client.top));
                sendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(rect.left + client.left, rect.top + client.top));
            }
        }
        if (style & WS_CHILD) parentNotify(hwnd, WM_CREATE);
        if (!IsWindow(hwnd)) return nullptr;
        if (style & WS_VISIBLE) {
            int cmd = (style & WS_MAXIMIZE)   ? SW_SHOWMAXIMIZED
                      : (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                                              : SW_SHOW;
            ShowWindow(hwnd, cmd);
        } else if (style & (WS_MAXIMIZE | WS_MINIMIZE)) {
            ShowWindow(hwnd, (style & WS_MAXIMIZE) ? SW_MAXIMIZE : SW_MINIMIZE);
            ShowWindow(hwnd, SW_HIDE);
        }
        if (!(style & WS_CHILD)) publishTopLevel();
        return IsWindow(hwnd) ? hwnd : nullptr;
    });
}

// ---- Destruction ----

namespace inkw::user {

static void collectTree(Window* w, std::vector<HWND>& out) {
    out.push_back(w->hwnd);
    for (Window* c : w->children) collectTree(c, out);
}

static void sendDestroyTree(HWND hwnd) {
    std::vector<HWND> kids;
    {
        Lock guard(wmLock());
        Window* w = lookupLocked(hwnd);
        if (!w) return;
        for (Window* c : w->children) kids.push_back(c->hwnd);
    }
    sendMessage(hwnd, WM_DESTROY, 0, 0);
    for (HWND k : kids) sendDestroyTree(k);
}

static void ncDestroyTree(HWND hwnd);

static void freeWindow(HWND hwnd) {
    std::vector<HWND> timersOf;
    WindowPtr keep;
    {
        Lock guard(wmLock());
        auto it = st().windows.find(uint64_t(reinterpret_cast<uintptr_t>(hwnd)));
        if (it == st().windows.end()) return;
        keep = it->second;
        Window* w = keep.get();
        w->destroyed = true;
        unlinkLocked(w);
        for (Window* c : w->children) c->parent = nullptr;
        w->children.clear();
        --w->cls->windowCount;
        // Timers and posted messages of the window go with it.
        for (auto& [tid, q] : st().queues) {
            auto& t = q->timers;
            t.erase(std::remove_if(t.begin(), t.end(), [&](const Timer& x) { return x.hwnd == hwnd; }),
                    t.end());
            std::lock_guard<std::mutex> g(q->m);
            auto drop = [&](std::deque<MSG>& d) {
                d.erase(std::remove_if(d.begin(), d.end(), [&](const MSG& m) { return m.hwnd == hwnd; }),
                        d.end());
            };
            drop(q->posted);
            drop(q->input);
            if (q->focus == hwnd) q->focus = nullptr;
            if (q->active == hwnd) q->active = nullptr;
            if (q->capture == hwnd) q->capture = nullptr;
        }
        st().windows.erase(it);
    }
    destroyWindowMenus(*keep);
    // Its pixels and its last paint's list go with it.
    windowdc::releaseSurface(hwnd);
    gdi::forgetPaintList(hwnd);
}

static void ncDestroyTree(HWND hwnd) {
    std::vector<HWND> kids;
    {
        Lock guard(wmLock());
        Window* w = lookupLocked(hwnd);
        if (!w) return;
        for (Window* c : w->children) kids.push_back(c->hwnd);
    }
    for (HWND k : kids) ncDestroyTree(k);
    sendMessage(hwnd, WM_NCDESTROY, 0, 0);
    freeWindow(hwnd);
}

}  // namespace inkw::user

extern "C" BOOL WINAPI DestroyWindow(HWND hwnd) {
    return inkw::barrier::lastError("DestroyWindow", BOOL(FALSE), [&]() -> BOOL {
        WindowPtr w = lookup(hwnd);
        if (!w) {
            SetLastError(isForeignHandle(hwnd) ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        if (w->threadId != currentThreadId()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        {
            Lock guard(wmLock());
            if (w->destroying) return TRUE;  // already on its way out (destroyed from its own handler)
            w->destroying = true;
        }
        bool child = (w->style & WS_CHILD) != 0;
        bool wasTop = !w->parent;
        if (child && w->created) parentNotify(hwnd, WM_DESTROY);
        // Windows it owns go first.
        std::vector<HWND> owned;
        {
            Lock guard(wmLock());
            for (Window* o : st().topLevel)
                if (o->owner == hwnd) owned.push_back(o->hwnd);
        }
        for (HWND o : owned) DestroyWindow(o);
        if (w->created && IsWindowVisible(hwnd))
            SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
        // Focus and activation leave the window before it goes (a visible one handed them on as it
        // was hidden).
        if (wasTop && GetActiveWindow() == hwnd) activate(successorOf(hwnd));
        {
            HWND focus = GetFocus();
            if (focus && (focus == hwnd || IsChild(hwnd, focus))) {
                HWND parent = GetParent(hwnd);
                SetFocus(child ? parent : nullptr);
            }
        }
        if (w->created) sendDestroyTree(hwnd);
        ncDestroyTree(hwnd);
        {
            Queue& q = currentQueue();
            if (q.active == hwnd) q.active = nullptr;
        }
        if (wasTop) {
            releaseMachineForeground(hwnd);
            publishTopLevel();
        }
        return TRUE;
    });
}

extern "C" BOOL WINAPI IsWindow(HWND hwnd) try {
    if (!hwnd) return FALSE;
    if (isForeignHandle(hwnd)) return foreignIsWindow(hwnd);
    return lookup(hwnd) != nullptr;
} catch (...) {
    return inkw::barrier::caughtLastError("IsWindow", BOOL(FALSE));
}

// ---- Long values ----

namespace {

enum class Width { Long, Ptr };

LONG_PTR windowLong(HWND hwnd, int index, const LONG_PTR* set, Width width) {
    WindowPtr w = lookup(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (set && w->threadId != currentThreadId() && index == GWLP_WNDPROC) {
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
    }
    int size = width == Width::Long ? 4 : int(sizeof(LONG_PTR));
    if (index >= 0) {
        Lock guard(wmLock());
        if (index + size > int(w->extra.size())) {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        LONG_PTR old = 0;
        if (size == 4) {
            LONG v;
            std::memcpy(&v, w->extra.data() + index, 4);
            old = v;
            if (set) {
                LONG n = LONG(*set);
                std::memcpy(w->extra.data() + index, &n, 4);
            }
        } else {
            std::memcpy(&old, w->extra.data() + index, sizeof old);
            if (set) std::memcpy(w->extra.data() + index, set, sizeof *set);
        }
        return old;
    }
    switch (index) {
        case GWL_STYLE:
        case GWL_EXSTYLE: {
            DWORD old;
            {
                Lock guard(wmLock());
                old = index == GWL_STYLE ? w->style : w->exStyle;
            }
            if (!set) return LONG_PTR(LONG(old));
            STYLESTRUCT ss{old, DWORD(*set)};
            sendMessage(hwnd, WM_STYLECHANGING, WPARAM(index), reinterpret_cast<LPARAM>(&ss));
            bool modern = newLook();
            {
                Lock guard(wmLock());
                if (index == GWL_STYLE) {
                    w->style = ss.styleNew;
                } else {
                    w->exStyle = ss.styleNew;
                }
                recomputeClient(*w, modern);
            }
            sendMessage(hwnd, WM_STYLECHANGED, WPARAM(index), reinterpret_cast<LPARAM>(&ss));
            if (!w->parent) publishTopLevel();
            return LONG_PTR(LONG(old));
        }
        case GWLP_ID: {
            Lock guard(wmLock());
            LONG_PTR old = LONG_PTR(w->id);
            if (set) w->id = UINT_PTR(*set);
            return old;
        }
        case GWLP_USERDATA: {
            Lock guard(wmLock());
            LONG_PTR old = w->userData;
            if (set) w->userData = *set;
            return width == Width::Long ? LONG_PTR(LONG(old)) : old;
        }
        case GWLP_WNDPROC: {
            if (width == Width::Long && sizeof(void*) > 4) {
                // A procedure does not fit in 32 bits here; only the pointer-sized form can carry it.
                SetLastError(ERROR_INVALID_INDEX);
                return 0;
            }
            Lock guard(wmLock());
            LONG_PTR old = reinterpret_cast<LONG_PTR>(w->proc);
            if (set) w->proc = reinterpret_cast<WNDPROC>(*set);
            return old;
        }
        case GWLP_HINSTANCE: {
            Lock guard(wmLock());
            LONG_PTR old = reinterpret_cast<LONG_PTR>(w->instance);
            if (set) w->instance = reinterpret_cast<HINSTANCE>(*set);
            return width == Width::Long ? LONG_PTR(LONG(old)) : old;
        }
        case GWLP_HWNDPARENT: {
            if (set) {
                // Changes the owner of a top-level window, as documented for this index.
                Lock guard(wmLock());
                LONG_PTR old = reinterpret_cast<LONG_PTR>(w->owner);
                if (!w->parent) w->owner = reinterpret_cast<HWND>(*set);
                return old;
            }
            HWND p = GetParent(hwnd);
            if (!p) {
                Lock guard(wmLock());
                p = w->parent ? w->parent->hwnd : w->owner;
            }
            return reinterpret_cast<LONG_PTR>(p);
        }
    }
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
}

}  // namespace

extern "C" LONG WINAPI GetWindowLongA(HWND hwnd, int index) try {
    return LONG(windowLong(hwnd, index, nullptr, Width::Long));
} catch (...) {
    return inkw::barrier::caughtLastError("GetWindowLongA", LONG(0));
}
extern "C" LONG WINAPI SetWindowLongA(HWND hwnd, int index, LONG value) try {
    LONG_PTR v = value;
    SetLastError(ERROR_SUCCESS);
    return LONG(windowLong(hwnd, index, &v, Width::Long));
} catch (...) {
    return inkw::barrier::caughtLastError("SetWindowLongA", LONG(0));
}
extern "C" LONG_PTR WINAPI GetWindowLongPtrA(HWND hwnd, int index) try {
    return windowLong(hwnd, index, nullptr, Width::Ptr);
} catch (...) {
    return inkw::barrier::caughtLastError("GetWindowLongPtrA", LONG_PTR(0));
}
extern "C" LONG_PTR WINAPI SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) try {
    SetLastError(ERROR_SUCCESS);
    return windowLong(hwnd, index, &value, Width::Ptr);
} catch (...) {
    return inkw::barrier::caughtLastError("SetWindowLongPtrA", LONG_PTR(0));
}
extern "C" WORD WINAPI GetWindowWord(HWND hwnd, int index) try {
    WindowPtr w = lookup(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    Lock guard(wmLock());
    if (index < 0 || index + 2 > int(w->extra.size())) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    WORD v;
    std::memcpy(&v, w->extra.data() + index, 2);
    return v;
} catch (...) {
    return inkw::barrier::caughtLastError("GetWindowWord", WORD(0));
}

extern "C" LRESULT WINAPI CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return inkw::barrier::lastError("CallWindowProcA", LRESULT(0), [&]() -> LRESULT {
        if (!proc) return 0;
        WindowPtr w = lookup(hwnd);
        if (!w) return proc(hwnd, msg, wParam, lParam);
        return proc(hwnd, msg, wParam, lParam);
    });
}

// ---- Texts ----

extern "C" BOOL WINAPI SetWindowTextA(HWND hwnd, LPCSTR text) {
    return inkw::barrier::lastError("SetWindowTextA", BOOL(FALSE), [&]() -> BOOL {
        if (isForeignHandle(hwnd)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        if (!lookup(hwnd)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        return BOOL(sendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
    });
}

extern "C" int WINAPI GetWindowTextA(HWND hwnd, LPSTR buf, int max) {
    return inkw::barrier::lastError("GetWindowTextA", int(0), [&]() -> int {
        if (buf && max > 0) buf[0] = 0;
        if (isForeignHandle(hwnd)) {
            // Another process's window answers from the shared desktop's table, as Windows answers
            // from the stored caption without sending WM_GETTEXT across processes.
            for (auto& f : foreignTopLevels())
                if (f.hwnd == hwnd) return copyOut(f.title, buf, max);
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        if (!lookup(hwnd)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        if (!buf || max <= 0) return 0;
        return int(sendMessage(hwnd, WM_GETTEXT, WPARAM(max), reinterpret_cast<LPARAM>(buf)));
    });
}

extern "C" int WINAPI GetWindowTextLengthA(HWND hwnd) try {
    if (isForeignHandle(hwnd)) {
        for (auto& f : foreignTopLevels())
            if (f.hwnd == hwnd) return int(f.title.size());
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (!lookup(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return int(sendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
} catch (...) {
    return inkw::barrier::caughtLastError("GetWindowTextLengthA", int(0));
}

namespace inkw::user {

// DefWindowProc's text handling, with the lock.
LRESULT defSetText(HWND hwnd, LPCSTR text) {
    bool top;
    {
        Lock guard(wmLock());
        Window* w = lookupLocked(hwnd);
        if (!w) return FALSE;
        w->text = text ? text : "";
        top = !w->parent;
    }
    if (top) publishTopLevel();
    return TRUE;
}

LRESULT defGetText(HWND hwnd, WPARAM max, LPSTR buf) {
    Lock guard(wmLock());
    Window* w = lookupLocked(hwnd);
    if (!w || !buf || max == 0) return 0;
    return copyOut(w->text, buf, int(std::min<WPARAM>(max, 0x7fffffff)));
}

LRESULT defGetTextLength(HWND hwnd) {
    Lock guard(wmLock());
    Window* w = lookupLocked(hwnd);
    return w ? LRESULT(w->text.size()) : 0;
}

}  // namespace inkw::user

// ---- Properties ----

static std::string propKey(LPCSTR name) {
    if (IS_INTRESOURCE(name)) return "#" + std::to_string(LOWORD(reinterpret_cast<uintptr_t>(name)));
    return inkw::cp932::foldLower(name);
}

extern "C" BOOL WINAPI SetPropA(HWND hwnd, LPCSTR name, HANDLE data) {
    return inkw::barrier::lastError("SetPropA", BOOL(FALSE), [&]() -> BOOL {
        Lock guard(wmLock());
        Window* w = lookupLocked(hwnd);
        if (!w || !name) {
            SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        w->props[propKey(name)] = data;
        return TRUE;
    });
}

extern "C" HANDLE WINAPI GetPropA(HWND hwnd, LPCSTR name) try {
    Lock guard(wmLock());
    Window* w = lookupLocked(hwnd);
    if (!w || !name) return nullptr;
    auto it = w->props.find(propKey(name));
    return it == w->props.end() ? nullptr : it->second;
} catch (...) {
    return inkw::barrier::caughtLastError("GetPropA", HANDLE(nullptr));
}

extern "C" HANDLE WINAPI RemovePropA(HWND hwnd, LPCSTR name) {
    return inkw::barrier::lastError("RemovePropA", HANDLE(nullptr), [&]() -> HANDLE {
        Lock guard(wmLock());
        Window* w = lookupLocked(hwnd);
        if (!w || !name) return nullptr;
        auto it = w->props.find(propKey(name));
        if (it == w->props.end()) return nullptr;
        HANDLE h = it->second;
        w->props.erase(it);
        return h;
    });
}

// ---- Relations ----

extern "C" HWND WINAPI GetParent(HWND hwnd) try {
    if (isForeignHandle(hwnd)) return nullptr;  // every foreign window we see is top-level
    Lock guard(wmLock());
    Window* w = lookupLocked(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (w->style & WS_CHILD) return w->parent ? w->parent->hwnd : nullptr;
    if (w->style & WS_POPUP) return w->owner;
    return nullptr;
} catch (...) {
    return inkw::barrier::caughtLastError("GetParent", HWND(nullptr));
}

extern "C" HWND WINAPI SetParent(HWND child, HWND newParent) {
    return inkw::barrier::lastError("SetParent", HWND(nullptr), [&]() -> HWND {
        Lock guard(wmLock());
        Window* w = lookupLocked(child);
        Window* p = newParent ? lookupLocked(newParent) : nullptr;
        if (!w || (newParent && !p)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        for (Window* a = p; a; a = a->parent)
            if (a == w) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return nullptr;
            }
        HWND old = w->parent ? w->parent->hwnd : GetDesktopWindow();
        unlinkLocked(w);
        linkLocked(w, p);
        if (p) {
            w->style |= WS_CHILD;
            w->style &= ~WS_POPUP;
        }
        return old;
    });
}

extern "C" BOOL WINAPI IsChild(HWND parent, HWND hwnd) try {
    Lock guard(wmLock());
    return isChildLocked(parent, hwnd) ? TRUE : FALSE;
} catch (...) {
    return inkw::barrier::caughtLastError("IsChild", BOOL(FALSE));
}

extern "C" HWND WINAPI GetDesktopWindow(void) try {
    // The desktop is the machine's one root; it has a fixed handle that no process owns.
    return reinterpret_cast<HWND>(uintptr_t(0x10010));
} catch (...) {
    return inkw::barrier::caughtLastError("GetDesktopWindow", HWND(nullptr));
}

extern "C" HWND WINAPI GetWindow(HWND hwnd, UINT cmd) try {
    Lock guard(wmLock());
    Window* w = lookupLocked(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front()->hwnd;
    if (cmd == GW_OWNER) return w->parent ? nullptr : w->owner;
    if (cmd == GW_ENABLEDPOPUP) {
        for (Window* o : st().topLevel)
            if (o->owner == hwnd && (o->style & WS_VISIBLE) && !(o->style & WS_DISABLED)) return o->hwnd;
        return nullptr;
    }
    auto& list = w->parent ? w->parent->children : st().topLevel;
    auto it = std::find(list.begin(), list.end(), w);
    switch (cmd) {
        case GW_HWNDFIRST:
            return list.empty() ? nullptr : list.front()->hwnd;
        case GW_HWNDLAST:
            return list.empty() ? nullptr : list.back()->hwnd;
        case GW_HWNDNEXT:
            return (it == list.end() || it + 1 == list.end()) ? nullptr : (*(it + 1))->hwnd;
        case GW_HWNDPREV:
            return (it == list.begin() || it == list.end()) ? nullptr : (*(it - 1))->hwnd;
    }
    SetLastError(ERROR_INVALID_GW_COMMAND);
    return nullptr;
} catch (...) {
    return inkw::barrier::caughtLastError("GetWindow", HWND(nullptr));
}

extern "C" HWND WINAPI GetTopWindow(HWND hwnd) try {
    if (!hwnd) {
        Lock guard(wmLock());
        return st().topLevel.empty() ? nullptr : st().topLevel.front()->hwnd;
    }
    return GetWindow(hwnd, GW_CHILD);
} catch (...) {
    return inkw::barrier::caughtLastError("GetTopWindow", HWND(nullptr));
}

extern "C" HWND WINAPI GetDlgItem(HWND dlg, int id) try {
    Lock guard(wmLock());
    Window* w = lookupLocked(dlg);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    for (Window* c : w->children)
        if (int(c->id) == id) return c->hwnd;
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
} catch (...) {
    return inkw::barrier::caughtLastError("GetDlgItem", HWND(nullptr));
}

extern "C" int WINAPI GetDlgCtrlID(HWND hwnd) try {
    Lock guard(wmLock());
    Window* w = lookupLocked(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (!(w->style & WS_CHILD)) return 0;
    return int(w->id);
} catch (...) {
    return inkw::barrier::caughtLastError("GetDlgCtrlID", int(0));
}

extern "C" DWORD WINAPI GetWindowThreadProcessId(HWND hwnd, LPDWORD pid) try {
    if (isForeignHandle(hwnd)) {
        for (auto& f : foreignTopLevels())
            if (f.hwnd == hwnd) {
                if (pid) *pid = f.pid;
                return f.tid;
            }
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    Lock guard(wmLock());
    Window* w = lookupLocked(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (pid) *pid = currentProcessId();
    return w->threadId;
} catch (...) {
    return inkw::barrier::caughtLastError("GetWindowThreadProcessId", DWORD(0));
}

// ---- Enumeration and finding ----

namespace {

struct Listed {
    HWND hwnd;
    std::string cls;
    std::string title;
};

// Every top-level window of the machine in z-order: this process's and the other processes'.
std::vector<Listed> machineTopLevels() {
    struct Entry {
        Listed l;
        bool topmost;
        uint64_t z;
    };
    std::vector<Entry> all;
    {
        Lock guard(wmLock());
        for (Window* w : st().topLevel)
            all.push_back({{w->hwnd, w->cls->name, w->text}, (w->exStyle & WS_EX_TOPMOST) != 0, w->zStamp});
    }
    for (auto& f : foreignTopLevels())
        all.push_back({{f.hwnd, f.cls, f.title}, (f.exStyle & WS_EX_TOPMOST) != 0, f.zStamp});
    std::stable_sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) {
        if (a.topmost != b.topmost) return a.topmost;
        return a.z > b.z;
    });
    std::vector<Listed> out;
    for (auto& e : all) out.push_back(std::move(e.l));
    return out;
}

bool classMatches(const std::string& cls, LPCSTR want) {
    if (!want) return true;
    if (IS_INTRESOURCE(want)) {
        Lock guard(wmLock());
        auto c = findClassLocked(want);
        return c && equalsNoCase(c->name, cls);
    }
    return equalsNoCase(cls, want);
}

}  // namespace

extern "C" HWND WINAPI FindWindowExA(HWND parent, HWND after, LPCSTR cls, LPCSTR title) {
    return inkw::barrier::lastError("FindWindowExA", HWND(nullptr), [&]() -> HWND {
        std::vector<Listed> list;
        if (!parent || parent == GetDesktopWindow()) {
            list = machineTopLevels();
        } else {
            Lock guard(wmLock());
            Window* p = lookupLocked(parent);
            if (!p) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return nullptr;
            }
            for (Window* c : p->children) list.push_back({c->hwnd, c->cls->name, c->text});
        }
        size_t start = 0;
        if (after) {
            auto it =
                std::find_if(list.begin(), list.end(), [&](const Listed& l) { return l.hwnd == after; });
            if (it == list.end()) return nullptr;
            start = size_t(it - list.begin()) + 1;
        }
        for (size_t i = start; i < list.size(); ++i) {
            const Listed& l = list[i];
            if (!classMatches(l.cls, cls)) continue;
            if (title && l.title != title) continue;
            return l.hwnd;
        }
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    });
}

extern "C" HWND WINAPI FindWindowA(LPCSTR cls, LPCSTR title) {
    return inkw::barrier::lastError("FindWindowA", HWND(nullptr),
                                    [&]() -> HWND { return FindWindowExA(nullptr, nullptr, cls, title); });
}

extern "C" BOOL WINAPI EnumWindows(WNDENUMPROC fn, LPARAM lParam) {
    return inkw::barrier::lastError("EnumWindows", BOOL(FALSE), [&]() -> BOOL {
        if (!fn) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        for (auto& l : machineTopLevels())
            if (!fn(l.hwnd, lParam)) return FALSE;
        return TRUE;
    });
}

static bool enumChildren(HWND parent, WNDENUMPROC fn, LPARAM lParam) {
    std::vector<HWND> kids;
    {
        Lock guard(wmLock());
        Window* p = lookupLocked(parent);
        if (!p) return true;
        for (Window* c : p->children) kids.push_back(c->hwnd);
    }
    for (HWND k : kids) {
        if (!IsWindow(k)) continue;
        if (!fn(k, lParam)) return false;
        if (!enumChildren(k, fn, lParam)) return false;
    }
    return true;
}

extern "C" BOOL WINAPI EnumChildWindows(HWND parent, WNDENUMPROC fn, LPARAM lParam) {
    return inkw::barrier::lastError("EnumChildWindows", BOOL(FALSE), [&]() -> BOOL {
        if (!fn) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        if (!parent) return EnumWindows(fn, lParam);
        return enumChildren(parent, fn, lParam) ? TRUE : FALSE;
    });
}

extern "C" BOOL WINAPI EnumThreadWindows(DWORD tid, WNDENUMPROC fn, LPARAM lParam) {
    return inkw::barrier::lastError("EnumThreadWindows", BOOL(FALSE), [&]() -> BOOL {
        if (!fn) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        std::vector<HWND> list;
        {
            Lock guard(wmLock());
            for (Window* w : st().topLevel)
                if (w->threadId == tid) list.push_back(w->hwnd);
        }
        for (HWND h : list)
            if (!fn(h, lParam)) return FALSE;
        return TRUE;
    });
}
