// Thread queues: sent, posted and input messages, WM_QUIT, WM_PAINT and WM_TIMER in the order
// Windows delivers them, cross-thread sends, timers on the process clock and DefWindowProcA.
#include <user/move_size.h>
#include <user/scroll.h>
#include <user/wm.h>
#include <base/barrier.h>

#include <inkw/automation.h>
#include <inkw/clock.h>
#include <inkw/trace.h>
#include <user/hooks.h>
#include <kernel/input_idle.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cerrno>

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

namespace inkw::user {

LRESULT defSetText(HWND hwnd, LPCSTR text);
LRESULT defGetText(HWND hwnd, WPARAM max, LPSTR buf);
LRESULT defGetTextLength(HWND hwnd);
void noteKeyMessage(Queue& q, const MSG& m);
void drawingFill(HDC dc, const RECT* rect, HBRUSH brush);

namespace {

bool clockHooked = [] {
    inkw::clock::addListener([] { wakeAllQueues(); });
    return true;
}();

DWORD msgTimeNow() { return DWORD(inkw::clock::nowMs()); }

bool inRange(UINT msg, UINT lo, UINT hi) {
    if (lo == 0 && hi == 0) return true;
    if (lo <= hi) return msg >= lo && msg <= hi;
    return msg >= lo || msg <= hi;  // an inverted range matches outside
}

// The window filter of GetMessage and PeekMessage: a window and its descendants, taken once per
// look so matching needs no lock.
struct Filter {
    HWND hwnd = nullptr;
    std::vector<HWND> tree;
    bool matches(HWND msgHwnd) const {
        if (!hwnd) return true;
        if (hwnd == reinterpret_cast<HWND>(-1)) return msgHwnd == nullptr;
        return std::find(tree.begin(), tree.end(), msgHwnd) != tree.end();
    }
};

void collect(Window* w, std::vector<HWND>& out) {
    out.push_back(w->hwnd);
    for (Window* c : w->children) collect(c, out);
}

Filter makeFilter(HWND hwnd) {
    Filter f;
    f.hwnd = hwnd;
    if (hwnd && hwnd != reinterpret_cast<HWND>(-1)) {
        Lock guard(wmLock());
        if (Window* w = lookupLocked(hwnd)) collect(w, f.tree);
    }
    return f;
}

// Handles one sent message (or internal task) on this thread and replies to its sender.
void handleSent(Queue& q, std::shared_ptr<SentMessage> sm) {
    q.receiving.push_back(sm);
    LRESULT r = 0;
    if (sm->task) {
        r = sm->task();
    } else if (WindowPtr w = lookup(sm->hwnd)) {
        WNDPROC proc;
        {
            Lock guard(wmLock());
            proc = w->proc;
        }
        r = callProc(*w, proc, sm->msg, sm->wParam, sm->lParam, Delivery::Sent);
    }
    q.receiving.pop_back();
    if (sm->async || !sm->sender) return;
    Queue& s = *sm->sender;
    {
        std::lock_guard<std::mutex> g(s.m);
        if (!sm->done) {
            sm->result = r;
            sm->done = true;
        }
        ++s.wakes;
    }
    s.cv.notify_all();
}

}  // namespace

// Handles every sent message waiting for this thread; true when there was one.
bool processSent(Queue& q) {
    bool any = false;
    for (;;) {
        std::shared_ptr<SentMessage> sm;
        {
            std::lock_guard<std::mutex> g(q.m);
            while (!q.sent.empty() && q.sent.front()->abandoned) q.sent.pop_front();
            if (q.sent.empty()) return any;
            sm = q.sent.front();
            q.sent.pop_front();
        }
        handleSent(q, sm);
        any = true;
    }
}

// Sends to another thread of this process and waits, handling this thread's own incoming sends
// meanwhile so two threads sending to each other do not lock up.
static bool sendAcross(Queue& target, std::shared_ptr<SentMessage> sm, uint64_t timeoutMs, LRESULT* result) {
    Queue& me = currentQueue();
    sm->sender = &me;
    {
        std::lock_guard<std::mutex> g(target.m);
        if (target.dead) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return false;
        }
        target.sent.push_back(sm);
        ++target.wakes;
    }
    target.cv.notify_all();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        processSent(me);
        std::unique_lock<std::mutex> g(me.m);
        if (sm->done) {
            *result = sm->result;
            return true;
        }
        if (!me.sent.empty()) continue;
        if (timeoutMs == UINT64_MAX) {
            me.cv.wait(g, [&] { return sm->done || !me.sent.empty(); });
        } else if (!me.cv.wait_until(g, deadline, [&] { return sm->done || !me.sent.empty(); })) {
            sm->abandoned = true;
            sm->done = true;
            SetLastError(ERROR_TIMEOUT);
            return false;
        }
    }
}

LRESULT runOnThread(DWORD threadId, std::function<LRESULT()> task, Wait wait) {
    if (threadId == currentThreadId()) return task();
    auto q = queueOf(threadId);
    if (!q) return 0;
    auto sm = std::make_shared<SentMessage>();
    sm->task = std::move(task);
    if (wait == Wait::No) {
        sm->async = true;
        {
            std::lock_guard<std::mutex> g(q->m);
            if (q->dead) return 0;
            q->sent.push_back(sm);
            ++q->wakes;
        }
        q->cv.notify_all();
        return 0;
    }
    LRESULT r = 0;
    sendAcross(*q, sm, UINT64_MAX, &r);
    return r;
}

static LRESULT sendTimeout(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, uint64_t timeoutMs, bool* ok) {
    *ok = true;
    WindowPtr w = lookup(hwnd);
    if (!w) {
        *ok = false;
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (w->threadId == currentThreadId()) {
        WNDPROC proc;
        {
            Lock guard(wmLock());
            proc = w->proc;
        }
        return callProc(*w, proc, msg, wParam, lParam, Delivery::Sent);
    }
    auto q = queueOf(w->threadId);
    if (!q) {
        *ok = false;
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    auto sm = std::make_shared<SentMessage>();
    sm->hwnd = hwnd;
    sm->msg = msg;
    sm->wParam = wParam;
    sm->lParam = lParam;
    LRESULT r = 0;
    if (!sendAcross(*q, sm, timeoutMs, &r)) *ok = false;
    return r;
}

LRESULT sendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    bool ok;
    return sendTimeout(hwnd, msg, wParam, lParam, UINT64_MAX, &ok);
}

static bool isBroadcastable(Window* w) { return !w->parent && (w->style & (WS_POPUP | WS_CAPTION)) != 0; }

static std::vector<HWND> broadcastTargets() {
    std::vector<HWND> out;
    for (auto& w : topLevelWindows())
        if (isBroadcastable(w.get())) out.push_back(w->hwnd);
    return out;
}

bool postMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    WindowPtr w = lookup(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    auto q = queueOf(w->threadId);
    if (!q) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    // A posted message carries where the cursor was when it was posted.
    POINT cursor{};
    GetCursorPos(&cursor);
    MSG m{hwnd, msg, wParam, lParam, msgTimeNow(), cursor};
    bool input = (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) || (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST);
    {
        std::lock_guard<std::mutex> g(q->m);
        // Keys and mouse messages that automation delivers as a user's input go through the input
        // queue; a program's own posts of them stay posted messages as on Windows.
        (void)input;
        q->posted.push_back(m);
        ++q->wakes;
    }
    q->cv.notify_all();
    return true;
}

// Input as a user gives it, after posted messages and before painting.
bool postInput(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    WindowPtr w = lookup(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    auto q = queueOf(w->threadId);
    if (!q) return false;
    POINT cursor{};
    GetCursorPos(&cursor);
    MSG m{hwnd, msg, wParam, lParam, msgTimeNow(), cursor};
    {
        std::lock_guard<std::mutex> g(q->m);
        q->input.push_back(m);
        if (msg == WM_KEYDOWN && wParam == VK_F1) q->input.push_back(MSG{hwnd, kKeyF1, 0, 0, m.time, {}});
        ++q->wakes;
    }
    q->cv.notify_all();
    return true;
}

// ---- Timers ----

uint64_t nextTimerDue(Queue& q) {
    Lock guard(wmLock());
    uint64_t due = UINT64_MAX;
    for (auto& t : q.timers) due = std::min(due, t.due);
    return due;
}

static bool dueTimer(Queue& q, const Filter& filter, UINT lo, UINT hi, bool remove, MSG* out,
                     uint64_t* nextDue) {
    Lock guard(wmLock());
    uint64_t now = inkw::clock::nowMs();
    Timer* best = nullptr;
    for (Timer& t : q.timers) {
        if (!filter.matches(t.hwnd) || !inRange(WM_TIMER, lo, hi)) continue;
        if (t.due <= now) {
            if (!best || t.due < best->due) best = &t;
        } else if (t.due < *nextDue) {
            *nextDue = t.due;
        }
    }
    if (!best) return false;
    *out = MSG{best->hwnd, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc), DWORD(now), {}};
    // One WM_TIMER stands for however many periods passed; the next falls one period on.
    if (remove) best->due = now + best->elapse;
    return true;
}

}  // namespace inkw::user

using namespace inkw::user;

extern "C" UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    return inkw::barrier::lastError("SetTimer", UINT_PTR(0), [&]() -> UINT_PTR {
        if (elapse < 10) elapse = 10;  // USER_TIMER_MINIMUM
        DWORD tid = currentThreadId();
        if (hwnd) {
            WindowPtr w = lookup(hwnd);
            if (!w) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return 0;
            }
            if (w->threadId != tid) {
                SetLastError(ERROR_ACCESS_DENIED);
                return 0;
            }
        }
        Queue& q = currentQueue();
        UINT_PTR result;
        {
            Lock guard(wmLock());
            uint64_t due = inkw::clock::nowMs() + elapse;
            if (hwnd) {
                auto it = std::find_if(q.timers.begin(), q.timers.end(),
                                       [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
                if (it != q.timers.end()) {
                    it->elapse = elapse;
                    it->proc = proc;
                    it->due = due;
                } else {
                    q.timers.push_back(Timer{hwnd, id, elapse, proc, due});
                }
                result = id ? id : 1;  // documented: nonzero on success for a window timer
                if (!id) result = 1;
            } else {
                // A timer without a window gets an identifier of its own unless it names an existing one.
                auto it = std::find_if(q.timers.begin(), q.timers.end(),
                                       [&](const Timer& t) { return !t.hwnd && t.id == id && id; });
                if (it != q.timers.end()) {
                    it->elapse = elapse;
                    it->proc = proc;
                    it->due = due;
                    result = id;
                } else {
                    static UINT_PTR nextId = 0x7FF0;
                    UINT_PTR nid = ++nextId;
                    q.timers.push_back(Timer{nullptr, nid, elapse, proc, due});
                    result = nid;
                }
            }
        }
        wake(q);
        return result;
    });
}

extern "C" BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id) try {
    Queue& q = currentQueue();
    Lock guard(wmLock());
    auto it = std::find_if(q.timers.begin(), q.timers.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == q.timers.end()) {
        SetLastError(hwnd && !lookupLocked(hwnd) ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    q.timers.erase(it);
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("KillTimer", BOOL(FALSE));
}

// ---- Sending and posting ----

namespace inkw::user {

// Messages whose parameters are plain numbers cross processes unchanged: the program's own
// (WM_USER and up, WM_APP and up, registered ones) and the system's number-only ones. Messages
// that carry pointers would need their data copied, which nothing here needs; they are refused.
bool crossesProcesses(UINT msg) {
    if (msg >= WM_USER) return true;
    switch (msg) {
        case WM_NULL:
        case WM_CLOSE:
        case WM_COMMAND:
        case WM_SYSCOMMAND:
        case WM_ACTIVATEAPP:
        case WM_QUERYENDSESSION:
        case WM_ENDSESSION:
        case WM_SHOWWINDOW:
        case WM_ENABLE:
        case WM_TIMER:
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
            return true;
    }
    return false;
}

}  // namespace inkw::user

extern "C" LRESULT WINAPI SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return inkw::barrier::lastError("SendMessageA", LRESULT(0), [&]() -> LRESULT {
        if (hwnd == HWND_BROADCAST) {
            for (HWND h : broadcastTargets()) sendMessage(h, msg, wParam, lParam);
            foreignBroadcast(msg, wParam, lParam, true);
            return 0;
        }
        if (isForeignHandle(hwnd)) {
            if (!crossesProcesses(msg)) {
                SetLastError(IsWindow(hwnd) ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
                return 0;
            }
            LRESULT r = 0;
            return foreignSend(hwnd, msg, wParam, lParam, UINT64_MAX, &r) ? r : 0;
        }
        return sendMessage(hwnd, msg, wParam, lParam);
    });
}

extern "C" LRESULT WINAPI SendMessageTimeoutA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT flags,
                                              UINT timeout, PDWORD_PTR result) {
    return inkw::barrier::lastError("SendMessageTimeoutA", LRESULT(0), [&]() -> LRESULT {
        (void)flags;
        if (hwnd == HWND_BROADCAST) {
            for (HWND h : broadcastTargets()) {
                bool ok;
                sendTimeout(h, msg, wParam, lParam, timeout, &ok);
            }
            foreignBroadcast(msg, wParam, lParam, true);
            if (result) *result = 0;
            return TRUE;
        }
        if (isForeignHandle(hwnd)) {
            if (!crossesProcesses(msg)) {
                SetLastError(IsWindow(hwnd) ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
                return 0;
            }
            LRESULT r = 0;
            if (!foreignSend(hwnd, msg, wParam, lParam, timeout, &r)) return 0;
            if (result) *result = DWORD_PTR(r);
            return TRUE;
        }
        bool ok;
        LRESULT r = sendTimeout(hwnd, msg, wParam, lParam, timeout, &ok);
        if (!ok) return 0;
        if (result) *result = DWORD_PTR(r);
        return TRUE;
    });
}

extern "C" BOOL WINAPI SendNotifyMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return inkw::barrier::lastError("SendNotifyMessageA", BOOL(FALSE), [&]() -> BOOL {
        WindowPtr w = lookup(hwnd);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        if (w->threadId == currentThreadId()) {
            sendMessage(hwnd, msg, wParam, lParam);
            return TRUE;
        }
        runOnThread(
            w->threadId, [=] { return sendMessage(hwnd, msg, wParam, lParam); }, Wait::No);
        return TRUE;
    });
}

extern "C" BOOL WINAPI PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return inkw::barrier::lastError("PostMessageA", BOOL(FALSE), [&]() -> BOOL {
        if (!hwnd) return PostThreadMessageA(currentThreadId(), msg, wParam, lParam);
        if (hwnd == HWND_BROADCAST) {
            for (HWND h : broadcastTargets()) postMessage(h, msg, wParam, lParam);
            foreignBroadcast(msg, wParam, lParam, false);
            return TRUE;
        }
        if (isForeignHandle(hwnd)) return foreignPost(hwnd, msg, wParam, lParam) ? TRUE : FALSE;
        return postMessage(hwnd, msg, wParam, lParam) ? TRUE : FALSE;
    });
}

extern "C" BOOL WINAPI PostThreadMessageA(DWORD tid, UINT msg, WPARAM wParam, LPARAM lParam) {
    return inkw::barrier::lastError("PostThreadMessageA", BOOL(FALSE), [&]() -> BOOL {
        auto q = queueOf(tid);
        if (!q) {
            SetLastError(ERROR_INVALID_THREAD_ID);
            return FALSE;
        }
        {
            std::lock_guard<std::mutex> g(q->m);
            q->posted.push_back(MSG{nullptr, msg, wParam, lParam, msgTimeNow(), {}});
            ++q->wakes;
        }
        q->cv.notify_all();
        return TRUE;
    });
}

extern "C" VOID WINAPI PostQuitMessage(int code) try {
    Queue& q = currentQueue();
    {
        std::lock_guard<std::mutex> g(q.m);
        q.quit = true;
        q.quitCode = code;
        ++q.wakes;
    }
    q.cv.notify_all();
} catch (...) {
    inkw::barrier::caughtQuiet("PostQuitMessage");
}

// ---- Retrieving ----

namespace inkw::user {

// INKWARDEN_AUTOMATION_DUMP names a file that a program keeps up to date with its window tree
// (as JSON) whenever its user-interface thread goes idle, so outside tools can read what it shows.
// At most one write per 100 ms: a write held back is owed, and the answer is when it falls due
// (UINT64_MAX when none is owed), so that an idle thread wakes to write the tree it ended with.
static uint64_t idleDump() {
    static const char* path = std::getenv("INKWARDEN_AUTOMATION_DUMP");
    if (!path || !*path) return UINT64_MAX;
    static std::mutex lock;
    static uint64_t last = 0;
    std::lock_guard<std::mutex> g(lock);
    uint64_t now = inkw::clock::nowMs();
    if (last && now - last < 100 && !inkw::clock::isManual()) return last + 100;
    last = now;
    std::string json = inkw::automation::dumpTreeJson();
    // Readable by its owner only (window texts are the user's), written beside the file and
    // renamed over it, so a reader sees the previous tree or the new one, never half of one.
    std::string tmp = std::string(path) + ".tmp." + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return UINT64_MAX;
    bool ok = ::fchmod(fd, 0600) == 0;
    for (size_t done = 0; ok && done < json.size();) {
        ssize_t n = ::write(fd, json.data() + done, json.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += size_t(n);
    }
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), path) != 0) ::unlink(tmp.c_str());
    return UINT64_MAX;
}

// A thread that is about to wait has usually just freed what its work needed, and the allocator
// keeps such memory for later unless asked: an idle program would hold it for good. Given back at
// most once a second for the process.
static void releaseFreedMemory() {
    static std::atomic<int64_t> last{0};
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    int64_t previous = last.load(std::memory_order_relaxed);
    if (now - previous < 1000 || !last.compare_exchange_strong(previous, now)) return;
    ::malloc_trim(0);
}

enum class Remove { No, Yes };
enum class Block { No, Yes };

// The top-level window a window is part of.
static HWND rootWindowOf(HWND hwnd) {
    HWND h = hwnd;
    while (h && (GetWindowLongA(h, GWL_STYLE) & WS_CHILD) && GetParent(h)) h = GetParent(h);
    return h;
}

// One look at the queue in Windows' order: sent, posted, input, quit, paint, timer.
static bool getOne(MSG* out, HWND filterHwnd, UINT lo, UINT hi, Remove remove, Block block) {
    Queue& q = currentQueue();
    for (;;) {
        Filter filter = makeFilter(filterHwnd);
        uint64_t seen;
        bool keyFromInput = false;
        {
            std::lock_guard<std::mutex> g(q.m);
            seen = q.wakes;
        }
        processSent(q);
        {
            std::lock_guard<std::mutex> g(q.m);
            for (auto* list : {&q.posted, &q.input}) {
                for (auto it = list->begin(); it != list->end(); ++it) {
                    if (!filter.matches(it->hwnd) || !inRange(it->message, lo, hi)) continue;
                    *out = *it;
                    keyFromInput =
                        list == &q.input && out->message >= WM_KEYFIRST && out->message <= WM_KEYLAST;
                    if (remove == Remove::Yes) list->erase(it);
                    goto found;
                }
            }
            if (q.quit) {
                *out = MSG{nullptr, WM_QUIT, WPARAM(q.quitCode), 0, msgTimeNow(), {}};
                if (remove == Remove::Yes) q.quit = false;
                goto found;
            }
        }
        if (inRange(WM_PAINT, lo, hi)) {
            Lock guard(wmLock());
            if (Window* w = findPaintWindowLocked(q.threadId, filterHwnd)) {
                *out = MSG{w->hwnd, WM_PAINT, 0, 0, msgTimeNow(), {}};
                goto found;
            }
        }
        {
            uint64_t nextDue = UINT64_MAX;
            if (dueTimer(q, filter, lo, hi, remove == Remove::Yes, out, &nextDue)) goto found;
            if (block == Block::No) return false;
            // The thread waits for input with none pending: the process is idle.
            inkw::kernel::noteInputIdle();
            uint64_t dumpDue = idleDump();
            releaseFreedMemory();
            hooks::displayIdle();
            std::unique_lock<std::mutex> g(q.m);
            if (q.wakes != seen) continue;
            if (inkw::clock::isManual()) nextDue = UINT64_MAX;
            nextDue = std::min(nextDue, dumpDue);
            if (nextDue == UINT64_MAX) {
                q.cv.wait(g, [&] { return q.wakes != seen; });
            } else {
                uint64_t now = inkw::clock::nowMs();
                uint64_t wait = nextDue > now ? nextDue - now : 0;
                q.cv.wait_for(g, std::chrono::milliseconds(wait), [&] { return q.wakes != seen; });
            }
            continue;
        }
    found:
        // A key typed ahead goes to the window that has the focus when it is taken, as the focus
        // stands after the keys before it (a Tab in a dialog moves the letters after it along),
        // while it stays within the window it was typed into.
        if (keyFromInput && q.focus && out->hwnd != q.focus && IsWindow(q.focus) &&
            rootWindowOf(out->hwnd) == rootWindowOf(q.focus))
            out->hwnd = q.focus;
        q.msgTime = out->time;
        if (remove == Remove::Yes) noteKeyMessage(q, *out);
        return true;
    }
}

bool anythingWaiting(Queue& q) {
    MSG m;
    (void)q;
    return getOne(&m, nullptr, 0, 0, Remove::No, Block::No);
}

}  // namespace inkw::user

extern "C" BOOL WINAPI GetMessageA(LPMSG msg, HWND hwnd, UINT lo, UINT hi) {
    return inkw::barrier::lastError("GetMessageA", BOOL(-1), [&]() -> BOOL {
        if (!msg) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return -1;
        }
        if (hwnd && hwnd != reinterpret_cast<HWND>(-1) && !IsWindow(hwnd)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return -1;
        }
        getOne(msg, hwnd, lo, hi, Remove::Yes, Block::Yes);
        return msg->message == WM_QUIT ? FALSE : TRUE;
    });
}

extern "C" BOOL WINAPI PeekMessageA(LPMSG msg, HWND hwnd, UINT lo, UINT hi, UINT flags) {
    return inkw::barrier::lastError("PeekMessageA", BOOL(FALSE), [&]() -> BOOL {
        if (!msg) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        return getOne(msg, hwnd, lo, hi, (flags & PM_REMOVE) ? Remove::Yes : Remove::No, Block::No) ? TRUE
                                                                                                    : FALSE;
    });
}

extern "C" BOOL WINAPI WaitMessage(void) try {
    MSG m;
    getOne(&m, nullptr, 0, 0, Remove::No, Block::Yes);
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("WaitMessage", BOOL(FALSE));
}

extern "C" DWORD WINAPI WaitForInputIdle(HANDLE hProcess, DWORD dwMilliseconds) {
    return inkw::barrier::lastError("WaitForInputIdle", DWORD(WAIT_FAILED), [&]() -> DWORD {
        return inkw::kernel::waitForInputIdle(hProcess, dwMilliseconds);
    });
}

extern "C" DWORD WINAPI GetQueueStatus(UINT flags) try {
    (void)flags;
    Queue& q = currentQueue();
    DWORD status = 0;
    {
        std::lock_guard<std::mutex> g(q.m);
        if (!q.posted.empty()) status |= 0x0008;  // QS_POSTMESSAGE
        if (!q.input.empty()) status |= 0x0001;   // QS_KEY
        if (!q.sent.empty()) status |= 0x0040;    // QS_SENDMESSAGE
    }
    {
        Lock guard(wmLock());
        if (findPaintWindowLocked(q.threadId, nullptr)) status |= 0x0020;  // QS_PAINT
        uint64_t now = inkw::clock::nowMs();
        for (auto& t : q.timers)
            if (t.due <= now) status |= 0x0010;  // QS_TIMER
    }
    return (status << 16) | status;
} catch (...) {
    return inkw::barrier::caughtLastError("GetQueueStatus", DWORD(0));
}

extern "C" LONG WINAPI GetMessageTime(void) try { return LONG(currentQueue().msgTime); } catch (...) {
    return inkw::barrier::caughtLastError("GetMessageTime", LONG(0));
}
extern "C" DWORD WINAPI GetMessagePos(void) try {
    POINT p;
    GetCursorPos(&p);
    return DWORD(MAKELONG(WORD(p.x), WORD(p.y)));
} catch (...) {
    return inkw::barrier::caughtLastError("GetMessagePos", DWORD(0));
}

extern "C" BOOL WINAPI InSendMessage(void) try {
    Queue& q = currentQueue();
    for (auto& sm : q.receiving)
        if (!sm->task) return TRUE;
    return FALSE;
} catch (...) {
    return inkw::barrier::caughtLastError("InSendMessage", BOOL(FALSE));
}

extern "C" DWORD WINAPI InSendMessageEx(LPVOID) try {
    Queue& q = currentQueue();
    if (q.receiving.empty() || q.receiving.back()->task) return ISMEX_NOSEND;
    DWORD r = q.receiving.back()->async ? ISMEX_NOTIFY : ISMEX_SEND;
    if (q.receiving.back()->done) r |= ISMEX_REPLIED;
    return r;
} catch (...) {
    return inkw::barrier::caughtLastError("InSendMessageEx", DWORD(0));
}

extern "C" BOOL WINAPI ReplyMessage(LRESULT result) {
    return inkw::barrier::lastError("ReplyMessage", BOOL(FALSE), [&]() -> BOOL {
        Queue& q = currentQueue();
        if (q.receiving.empty() || q.receiving.back()->task) return FALSE;
        auto sm = q.receiving.back();
        if (sm->async || !sm->sender) return FALSE;
        Queue& s = *sm->sender;
        {
            std::lock_guard<std::mutex> g(s.m);
            if (sm->done) return FALSE;
            sm->result = result;
            sm->done = true;
            ++s.wakes;
        }
        s.cv.notify_all();
        return TRUE;
    });
}

// ---- Dispatching ----

extern "C" LRESULT WINAPI DispatchMessageA(const MSG* msg) {
    return inkw::barrier::lastError("DispatchMessageA", LRESULT(0), [&]() -> LRESULT {
        if (!msg) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        if (msg->message == WM_TIMER && msg->lParam) {
            auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
            // Only a timer that still exists may call its procedure.
            bool live = false;
            {
                Queue& q = currentQueue();
                Lock guard(wmLock());
                for (auto& t : q.timers)
                    if (t.hwnd == msg->hwnd && t.id == msg->wParam &&
                        reinterpret_cast<LPARAM>(t.proc) == msg->lParam)
                        live = true;
            }
            if (!live) return 0;
            proc(msg->hwnd, WM_TIMER, msg->wParam, DWORD(inkw::clock::nowMs()));
            return 0;
        }
        if (!msg->hwnd) return 0;
        WindowPtr w = lookup(msg->hwnd);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        WNDPROC proc;
        {
            Lock guard(wmLock());
            proc = w->proc;
        }
        LRESULT r = callProc(*w, proc, msg->message, msg->wParam, msg->lParam, Delivery::Posted);
        if (msg->message == WM_PAINT) {
            // An internal paint request is answered by one WM_PAINT, painted or not.
            Lock guard(wmLock());
            if (Window* x = lookupLocked(msg->hwnd); x && x->internalPaint && !x->hasUpdate)
                x->internalPaint = false;
        }
        return r;
    });
}

// ---- DefWindowProcA ----

namespace {

LRESULT defHitTest(HWND hwnd, LPARAM lParam) {
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    RECT wr;
    if (!GetWindowRect(hwnd, &wr)) return HTNOWHERE;
    if (p.x < wr.left || p.x >= wr.right || p.y < wr.top || p.y >= wr.bottom) return HTNOWHERE;
    POINT c = p;
    ScreenToClient(hwnd, &c);
    RECT cr;
    GetClientRect(hwnd, &cr);
    if (c.x >= 0 && c.y >= 0 && c.x < cr.right && c.y < cr.bottom) return HTCLIENT;
    DWORD style = DWORD(GetWindowLongA(hwnd, GWL_STYLE));
    DWORD ex = DWORD(GetWindowLongA(hwnd, GWL_EXSTYLE));
    DWORD frameStyle = (style & WS_CAPTION) == WS_CAPTION ? (style & ~WS_CAPTION) | WS_DLGFRAME : style;
    RECT in = nonClientInsets(frameStyle, ex, false);
    int fx = p.x - wr.left, fy = p.y - wr.top, w = wr.right - wr.left, h = wr.bottom - wr.top;
    if (style & WS_THICKFRAME) {
        int f = GetSystemMetrics(SM_CXFRAME);
        bool l = fx < f, r = fx >= w - f, t = fy < f, b = fy >= h - f;
        if (t && l) return HTTOPLEFT;
        if (t && r) return HTTOPRIGHT;
        if (b && l) return HTBOTTOMLEFT;
        if (b && r) return HTBOTTOMRIGHT;
        if (l) return HTLEFT;
        if (r) return HTRIGHT;
        if (t) return HTTOP;
        if (b) return HTBOTTOM;
    } else if (fx < in.left || fx >= w - in.right || fy < in.top || fy >= h - in.bottom) {
        return HTBORDER;
    }
    if ((style & WS_CAPTION) == WS_CAPTION && fy < in.top + GetSystemMetrics(SM_CYCAPTION)) {
        int btn = GetSystemMetrics(SM_CXSIZE);
        if ((style & WS_SYSMENU) && fx < in.left + btn) return HTSYSMENU;
        if ((style & WS_SYSMENU) && fx >= w - in.right - btn) return HTCLOSE;
        return HTCAPTION;
    }
    POINT inWindow{fx, fy};
    ScrollGeometry bar;
    if (scrollGeometry(hwnd, SB_VERT, &bar) && PtInRect(&bar.bar, inWindow)) return HTVSCROLL;
    if (scrollGeometry(hwnd, SB_HORZ, &bar) && PtInRect(&bar.bar, inWindow)) return HTHSCROLL;
    if (GetMenu(hwnd) && !(style & WS_CHILD)) return HTMENU;
    return HTBORDER;
}

// The window's own icons: WM_SETICON hands back the one it replaces; WM_GETICON answers what was
// set, and for ICON_SMALL2 falls back to the class's small icon and then its icon.
LRESULT defIcon(HWND hwnd, UINT msg, WPARAM which, LPARAM lParam) {
    Lock guard(wmLock());
    Window* w = lookupLocked(hwnd);
    if (!w) return 0;
    if (msg == WM_SETICON) {
        if (which != ICON_BIG && which != ICON_SMALL) return 0;
        HICON& slot = which == ICON_BIG ? w->bigIcon : w->smallIcon;
        HICON previous = slot;
        slot = reinterpret_cast<HICON>(lParam);
        return reinterpret_cast<LRESULT>(previous);
    }
    HICON icon = nullptr;
    if (which == ICON_BIG) icon = w->bigIcon;
    if (which == ICON_SMALL) icon = w->smallIcon;
    if (which == ICON_SMALL2) {
        icon = w->smallIcon;
        if (!icon && w->cls) icon = w->cls->iconSm ? w->cls->iconSm : w->cls->icon;
    }
    return reinterpret_cast<LRESULT>(icon);
}

thread_local bool t_altAlone = false;

HWND topLevelOf(HWND hwnd) {
    HWND h = hwnd;
    while (h && (GetWindowLongA(h, GWL_STYLE) & WS_CHILD) && GetParent(h)) h = GetParent(h);
    return h;
}

// The letter after "&" (or after the double mnemonic's mark) of a menu text, in upper case.
int menuMnemonic(const char* text) {
    for (const char* p = text; p[0] && p[1]; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if ((c == '&' && p[1] != '&') || c == 0x1E) return std::toupper(static_cast<unsigned char>(p[1]));
        if (c == '&' || IsDBCSLeadByte(c)) ++p;
    }
    return 0;
}

// SC_MOUSEMENU and SC_KEYMENU: on a display the person's menu opens; headless nothing does.
LRESULT defMenuCommand(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    if (!hooks::displayShown() || (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD)) return 0;
    HMENU bar = GetMenu(hwnd);
    if ((wParam & 0xFFF0) == SC_MOUSEMENU) {
        if ((wParam & 0x0F) == HTSYSMENU) {
            menuBarTrack(hwnd, 0, true, OpenedBy::Mouse);
            return 0;
        }
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        for (int i = 0, n = bar ? GetMenuItemCount(bar) : 0; i < n; ++i) {
            RECT r;
            if (menuBarItemRect(hwnd, i, &r) && PtInRect(&r, p)) {
                menuBarTrack(hwnd, i, false, OpenedBy::Mouse);
                return 0;
            }
        }
        return 0;
    }
    if (lParam == ' ') {
        menuBarTrack(hwnd, 0, true, OpenedBy::Keyboard);
        return 0;
    }
    if (!bar) return 0;
    if (!lParam) {
        menuBarTrack(hwnd, 0, false, OpenedBy::Keyboard);
        return 0;
    }
    int letter = std::toupper(int(lParam & 0xFF));
    for (int i = 0, n = GetMenuItemCount(bar); i < n; ++i) {
        char text[256] = {};
        GetMenuStringA(bar, UINT(i), text, sizeof text, MF_BYPOSITION);
        if (menuMnemonic(text) == letter) {
            menuBarTrack(hwnd, i, false, OpenedBy::Keyboard);
            return 0;
        }
    }
    MessageBeep(0);
    return 0;
}

}  // namespace

extern "C" LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return inkw::barrier::lastError("DefWindowProcA", LRESULT(0), [&]() -> LRESULT {
        switch (msg) {
            case WM_NCCREATE: {
                auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
                if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) defSetText(hwnd, cs->lpszName);
                return TRUE;
            }
            case WM_NCCALCSIZE: {
                // The client area follows the window's style; nothing to compute for the caller.
                return 0;
            }
            case WM_SETTEXT:
                return defSetText(hwnd, reinterpret_cast<LPCSTR>(lParam));
            case WM_GETTEXT:
                return defGetText(hwnd, wParam, reinterpret_cast<LPSTR>(lParam));
            case WM_GETTEXTLENGTH:
                return defGetTextLength(hwnd);
            case WM_SETICON:
            case WM_GETICON:
                return defIcon(hwnd, msg, wParam, lParam);
            case WM_CLOSE:
                DestroyWindow(hwnd);
                return 0;
            case WM_NCHITTEST:
                return defHitTest(hwnd, lParam);
            case WM_NCACTIVATE:
                return TRUE;
            case WM_ACTIVATE:
                if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) SetFocus(hwnd);
                return 0;
            case WM_MOUSEACTIVATE: {
                HWND parent = GetParent(hwnd);
                if (parent && (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD)) {
                    LRESULT r = SendMessageA(parent, WM_MOUSEACTIVATE, wParam, lParam);
                    if (r) return r;
                }
                return 1;  // MA_ACTIVATE
            }
            case WM_SETCURSOR:
                if (LOWORD(lParam) == HTCLIENT) {
                    HCURSOR c = reinterpret_cast<HCURSOR>(GetClassLongPtrA(hwnd, GCLP_HCURSOR));
                    if (c) {
                        SetCursor(c);
                        return TRUE;
                    }
                }
                return FALSE;
            case WM_ERASEBKGND: {
                HBRUSH brush = reinterpret_cast<HBRUSH>(GetClassLongPtrA(hwnd, GCLP_HBRBACKGROUND));
                if (!brush) return 0;
                RECT rc;
                GetClientRect(hwnd, &rc);
                drawingFill(reinterpret_cast<HDC>(wParam), &rc, brush);
                return 1;
            }
            case WM_ICONERASEBKGND: {
                // The icon stands on the desktop: its background is the desktop's.
                RECT rc;
                GetClientRect(hwnd, &rc);
                drawingFill(reinterpret_cast<HDC>(wParam), &rc, GetSysColorBrush(COLOR_BACKGROUND));
                return 1;
            }
            case WM_PAINT: {
                PAINTSTRUCT ps;
                HDC dc = BeginPaint(hwnd, &ps);
                // A minimized window with a client area and a class icon shows that icon.
                HICON icon =
                    IsIconic(hwnd) ? reinterpret_cast<HICON>(GetClassLongPtrA(hwnd, GCLP_HICON)) : nullptr;
                RECT rc{};
                GetClientRect(hwnd, &rc);
                if (icon && dc && rc.right > 0 && rc.bottom > 0) DrawIcon(dc, 0, 0, icon);
                EndPaint(hwnd, &ps);
                return 0;
            }
            case WM_WINDOWPOSCHANGING: {
                auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
                DWORD style = DWORD(GetWindowLongA(hwnd, GWL_STYLE));
                if (wp && !(wp->flags & SWP_NOSIZE) &&
                    ((style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD)))) {
                    MINMAXINFO mmi = defaultMinMaxInfo();
                    SendMessageA(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
                    if (!(style & WS_MINIMIZE)) {
                        wp->cx = std::min<int>(wp->cx, mmi.ptMaxTrackSize.x);
                        wp->cy = std::min<int>(wp->cy, mmi.ptMaxTrackSize.y);
                    }
                }
                return 0;
            }
            case WM_WINDOWPOSCHANGED: {
                auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
                WindowPtr w = lookup(hwnd);
                if (!w || !wp) return 0;
                bool first;
                RECT rect, client;
                DWORD style;
                {
                    Lock guard(wmLock());
                    first = !w->sentSizeMove && !(w->style & WS_CHILD);
                    if (first) w->sentSizeMove = true;
                    rect = w->rect;
                    client = w->clientRect;
                    style = w->style;
                }
                WPARAM type = (style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                              : (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                      : SIZE_RESTORED;
                auto sendSize = [&] {
                    SendMessageA(hwnd, WM_SIZE, type,
                                 MAKELPARAM(client.right - client.left, client.bottom - client.top));
                };
                auto sendMove = [&] {
                    SendMessageA(hwnd, WM_MOVE, 0,
                                 MAKELPARAM(rect.left + client.left, rect.top + client.top));
                };
                if (first) {
                    // The first showing reports the size before the place; later changes the other way.
                    sendSize();
                    sendMove();
                    return 0;
                }
                if (!(wp->flags & SWP_NOMOVE)) sendMove();
                if (!(wp->flags & SWP_NOSIZE)) sendSize();
                return 0;
            }
            case WM_SYSCOMMAND:
                switch (wParam & 0xFFF0) {
                    case SC_MINIMIZE:
                        ShowWindow(hwnd, SW_MINIMIZE);
                        return 0;
                    case SC_MAXIMIZE:
                        ShowWindow(hwnd, SW_MAXIMIZE);
                        return 0;
                    case SC_RESTORE:
                        ShowWindow(hwnd, SW_RESTORE);
                        return 0;
                    case SC_CLOSE:
                        SendMessageA(hwnd, WM_CLOSE, 0, 0);
                        return 0;
                    case SC_SIZE:
                        // Dragged by an edge or a corner; sizing from the keyboard is not built.
                        if ((wParam & 0x0F) && lParam)
                            trackSize(hwnd, int(wParam & 0x0F),
                                      POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
                        return 0;
                    case SC_MOVE:
                        // Dragged by the title bar: the display moves the window with the pointer.
                        if (lParam)
                            hooks::displayBeginMoveSize(
                                hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, HTCAPTION);
                        return 0;
                    case SC_MOUSEMENU:
                    case SC_KEYMENU:
                        return defMenuCommand(hwnd, wParam, lParam);
                    case SC_VSCROLL:
                    case SC_HSCROLL:
                        trackScrollBar(hwnd, (wParam & 0xFFF0) == SC_VSCROLL ? SB_VERT : SB_HORZ,
                                       POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
                        return 0;
                }
                return 0;
            case WM_NCLBUTTONDOWN:
                switch (wParam) {
                    case HTCAPTION:
                        SendMessageA(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
                        break;
                    case HTMENU:
                        SendMessageA(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU | HTMENU, lParam);
                        break;
                    case HTSYSMENU:
                        SendMessageA(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU | HTSYSMENU, lParam);
                        break;
                    case HTVSCROLL:
                        SendMessageA(hwnd, WM_SYSCOMMAND, SC_VSCROLL | HTVSCROLL, lParam);
                        break;
                    case HTLEFT:
                    case HTRIGHT:
                    case HTTOP:
                    case HTTOPLEFT:
                    case HTTOPRIGHT:
                    case HTBOTTOM:
                    case HTBOTTOMLEFT:
                    case HTBOTTOMRIGHT:
                        // The edges in the order of WMSZ_LEFT to WMSZ_BOTTOMRIGHT.
                        SendMessageA(hwnd, WM_SYSCOMMAND, SC_SIZE + (wParam - HTLEFT + 1), lParam);
                        break;
                    case HTHSCROLL:
                        SendMessageA(hwnd, WM_SYSCOMMAND, SC_HSCROLL | HTHSCROLL, lParam);
                        break;
                }
                return 0;
            case WM_NCLBUTTONUP:
                if (wParam == HTCLOSE) SendMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
                return 0;
            case WM_NCLBUTTONDBLCLK:
                if (wParam == HTSYSMENU) SendMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
                // A quick second press on a scroll bar is a press like the first.
                if (wParam == HTVSCROLL || wParam == HTHSCROLL)
                    return DefWindowProcA(hwnd, WM_NCLBUTTONDOWN, wParam, lParam);
                return 0;
            case WM_SYSKEYDOWN:
                // Alt+F4 closes the top-level window, also when the focus is in one of its children.
                if (wParam == VK_F4 && (HIWORD(lParam) & 0x2000))
                    PostMessageA(topLevelOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
                // Alt pressed and let go with nothing in between opens the menu bar; so does F10.
                if (!(lParam & (LPARAM(1) << 30))) t_altAlone = wParam == VK_MENU;
                return 0;
            case WM_KEYDOWN:
                t_altAlone = false;
                return 0;
            case WM_SYSKEYUP:
                if ((wParam == VK_MENU && t_altAlone) || wParam == VK_F10) {
                    t_altAlone = false;
                    if (hooks::displayShown()) SendMessageA(topLevelOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
                }
                return 0;
            case WM_SYSCHAR:
                t_altAlone = false;
                // Alt and a letter no one took: the menu bar's popup with that mnemonic.
                if (hooks::displayShown() && wParam != VK_RETURN && wParam != VK_ESCAPE)
                    SendMessageA(topLevelOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, LPARAM(wParam));
                return 0;
            case WM_CTLCOLORMSGBOX:
            case WM_CTLCOLOREDIT:
            case WM_CTLCOLORLISTBOX:
            case WM_CTLCOLORBTN:
            case WM_CTLCOLORDLG:
            case WM_CTLCOLORSCROLLBAR:
            case WM_CTLCOLORSTATIC:
                return 0;
            case WM_QUERYOPEN:
            case WM_QUERYENDSESSION:
                return TRUE;
            case kKeyF1: {
                // The person asked for help on the window that has the focus.
                HELPINFO hi{};
                hi.cbSize = sizeof hi;
                hi.iContextType = HELPINFO_WINDOW;
                hi.iCtrlId = (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) ? GetDlgCtrlID(hwnd) : 0;
                hi.hItemHandle = hwnd;
                GetCursorPos(&hi.MousePos);
                SendMessageA(hwnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&hi));
                return 0;
            }
            case WM_HELP: {
                // Unanswered help goes to the parent of a child window, or to the owner of a top-level one.
                HWND up = (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) ? GetParent(hwnd)
                                                                       : GetWindow(hwnd, GW_OWNER);
                if (up) return SendMessageA(up, WM_HELP, wParam, lParam);
                return TRUE;
            }
            case WM_CONTEXTMENU: {
                HWND parent = GetParent(hwnd);
                if (parent && (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD))
                    SendMessageA(parent, msg, wParam, lParam);
                return 0;
            }
            case WM_NOTIFYFORMAT:
                return 1;  // NFR_ANSI
        }
        return 0;
    });
}
