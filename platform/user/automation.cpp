// Automation: acting as a user on the window manager, answering modal loops, driving the manual
// clock, recording messages and dumping the window tree.
#include <user/wm.h>

#include <inkw/automation.h>
#include <user/hooks.h>
#include <inkw/clock.h>
#include <inkw/codepage.h>
#include <inkw/json.h>
#include <inkw/display.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace inkw::user {

bool postInput(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void setAsyncKey(BYTE vk, bool down);
uint64_t nextTimerDue(Queue& q);

namespace {

struct Recorder {
    std::vector<HWND> windows;
    std::vector<automation::Recorded> log;
};

std::mutex& recLock() {
    static std::mutex* m = new std::mutex;
    return *m;
}
std::map<int, Recorder>& recorders() {
    static auto* r = new std::map<int, Recorder>;
    return *r;
}
std::atomic<int> g_recording{0};

struct Handlers {
    std::mutex lock;
    int next = 1;
    std::vector<std::pair<int, automation::ModalHandler>> list;
};
Handlers& handlers() {
    static Handlers* h = new Handlers;
    return *h;
}

thread_local std::vector<automation::OpenModal> t_modals;
thread_local bool t_inHandler = false;

}  // namespace

void recordMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, Delivery how) {
    if (!g_recording.load(std::memory_order_relaxed)) return;
    std::lock_guard<std::mutex> g(recLock());
    for (auto& [id, r] : recorders()) {
        if (!r.windows.empty() && std::find(r.windows.begin(), r.windows.end(), hwnd) == r.windows.end())
            continue;
        r.log.push_back(automation::Recorded{hwnd, msg, wParam, lParam, how == Delivery::Posted});
    }
}

}  // namespace inkw::user

namespace inkw::user::hooks {

void enterModal(ModalKind kind, HWND window) { t_modals.push_back({kind, window}); }

void leaveModal(ModalKind kind, HWND window) {
    for (auto it = t_modals.rbegin(); it != t_modals.rend(); ++it)
        if (it->kind == kind && it->window == window) {
            t_modals.erase(std::next(it).base());
            return;
        }
}

bool modalIdle(ModalKind kind, HWND window) {
    if (t_inHandler) return false;
    std::vector<std::pair<int, automation::ModalHandler>> list;
    {
        std::lock_guard<std::mutex> g(handlers().lock);
        list = handlers().list;
    }
    for (auto& [id, fn] : list) {
        t_inHandler = true;
        bool acted = fn(kind, window);
        t_inHandler = false;
        if (acted) return true;
    }
    return false;
}

bool pumpPending(bool (*filter)(MSG*, void*), void* context) {
    bool any = false;
    MSG m;
    for (int guard = 0; guard < 100000 && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE); ++guard) {
        any = true;
        if (m.message == WM_QUIT) {
            // A modal loop hands the quit on to the loop outside it, as Windows' modal loops do.
            PostQuitMessage(int(m.wParam));
            return any;
        }
        if (filter && filter(&m, context)) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    return any;
}

}  // namespace inkw::user::hooks

namespace inkw::automation {

using namespace inkw::user;

void useManualClock() { inkw::clock::useManual(); }

namespace {
thread_local std::vector<std::pair<int, MessageFilter>> t_filters;
thread_local int t_nextFilter = 1;
}  // namespace

int addMessageFilter(MessageFilter filter) {
    t_filters.emplace_back(t_nextFilter, std::move(filter));
    return t_nextFilter++;
}

void removeMessageFilter(int id) {
    std::erase_if(t_filters, [&](auto& f) { return f.first == id; });
}

int pumpUntilIdle() {
    int count = 0;
    MSG m;
    while (count < 100000 && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        ++count;
        if (m.message == WM_QUIT) {
            PostQuitMessage(int(m.wParam));  // kept for the program's own loop
            break;
        }
        auto filters = t_filters;
        bool handled = false;
        for (auto& [id, f] : filters)
            if (!handled && f(&m)) handled = true;
        if (handled) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    return count;
}

bool syncDisplay() {
    if (!inkw::user::hooks::displayShown()) return false;
    for (int round = 0; round < 2; ++round) {
        pumpUntilIdle();
        inkw::user::hooks::displayIdle();
        if (!inkw::user::hooks::displaySync()) return false;
    }
    pumpUntilIdle();
    inkw::user::hooks::displayIdle();
    return inkw::user::hooks::displaySync();
}

void advance(uint64_t ms) {
    uint64_t target = inkw::clock::nowMs() + ms;
    pumpUntilIdle();
    for (;;) {
        uint64_t now = inkw::clock::nowMs();
        uint64_t due = nextTimerDue(currentQueue());
        if (due > target || due == UINT64_MAX) break;
        if (due > now) inkw::clock::advance(due - now);
        pumpUntilIdle();
    }
    uint64_t now = inkw::clock::nowMs();
    if (target > now) inkw::clock::advance(target - now);
    pumpUntilIdle();
}

// ---- Finding ----

static bool matches(HWND h, const Query& q) {
    if (q.visibleOnly && !IsWindowVisible(h)) return false;
    if (q.cls && !equalsNoCase(className(h), *q.cls)) return false;
    if (q.text && windowText(h) != *q.text) return false;
    if (q.id && GetDlgCtrlID(h) != *q.id) return false;
    return true;
}

HWND findTopLevel(const Query& q) {
    struct Ctx {
        const Query* q;
        HWND found;
    } ctx{&q, nullptr};
    EnumWindows(
        [](HWND h, LPARAM l) -> BOOL {
            auto* c = reinterpret_cast<Ctx*>(l);
            if (!matches(h, *c->q)) return TRUE;
            c->found = h;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&ctx));
    return ctx.found;
}

std::vector<HWND> children(HWND parent) {
    std::vector<HWND> out;
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
    return out;
}

HWND findDescendant(HWND parent, const Query& q) {
    for (HWND c : children(parent)) {
        if (matches(c, q)) return c;
        if (HWND d = findDescendant(c, q)) return d;
    }
    return nullptr;
}

// ---- Input ----

static HWND inputTarget() {
    HWND f = GetFocus();
    return f ? f : GetActiveWindow();
}

static LPARAM keyLParam(UINT vk, bool up, bool alt) {
    (void)vk;
    LPARAM l = 1;
    if (alt) l |= LPARAM(1) << 29;
    if (up) l |= (LPARAM(1) << 30) | (LPARAM(1) << 31);
    return l;
}

static void keyEvent(HWND target, UINT vk, bool up, bool alt) {
    UINT msg = alt || vk == VK_MENU || vk == VK_F10 ? (up ? WM_SYSKEYUP : WM_SYSKEYDOWN)
                                                    : (up ? WM_KEYUP : WM_KEYDOWN);
    if (vk == VK_MENU && !up) alt = true;
    setAsyncKey(BYTE(vk), !up);
    postInput(target, msg, vk, keyLParam(vk, up, alt && vk != VK_MENU ? true : alt));
}

bool pressKey(UINT vk, unsigned mods) {
    HWND target = inputTarget();
    if (!target) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    bool alt = mods & kAlt;
    if (mods & kShift) keyEvent(target, VK_SHIFT, false, alt);
    if (mods & kCtrl) keyEvent(target, VK_CONTROL, false, alt);
    if (alt) keyEvent(target, VK_MENU, false, true);
    keyEvent(target, vk, false, alt);
    keyEvent(target, vk, true, alt);
    if (alt) keyEvent(target, VK_MENU, true, false);
    if (mods & kCtrl) keyEvent(target, VK_CONTROL, true, false);
    if (mods & kShift) keyEvent(target, VK_SHIFT, true, false);
    pumpUntilIdle();
    return true;
}

bool typeText(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = text[i];
        HWND target = inputTarget();
        if (!target) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return false;
        }
        if (c >= 'a' && c <= 'z') {
            pressKey(c - 'a' + 'A');
        } else if (c >= 'A' && c <= 'Z') {
            pressKey(c, kShift);
        } else if (c >= '0' && c <= '9') {
            pressKey(c);
        } else if (c == ' ') {
            pressKey(VK_SPACE);
        } else if (c == '\n' || c == '\r') {
            pressKey(VK_RETURN);
        } else if (c == '\t') {
            pressKey(VK_TAB);
        } else if (c == '\b') {
            pressKey(VK_BACK);
        } else {
            // Anything else comes as characters, the way an input method hands them over.
            postInput(target, WM_CHAR, c, 1);
            bool lead = inkw::cp932::isLeadByte(c);
            if (lead && i + 1 < text.size()) postInput(target, WM_CHAR, BYTE(text[++i]), 1);
            pumpUntilIdle();
        }
    }
    return true;
}

bool click(HWND hwnd, std::optional<POINT> at) {
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    if (!IsWindowVisible(hwnd) || !IsWindowEnabled(hwnd)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    RECT rc;
    GetClientRect(hwnd, &rc);
    POINT p = at ? *at : POINT{rc.right / 2, rc.bottom / 2};
    POINT screen = p;
    ClientToScreen(hwnd, &screen);
    SetCursorPos(screen.x, screen.y);
    HWND top = hwnd;
    while (GetParent(top) && (GetWindowLongA(top, GWL_STYLE) & WS_CHILD)) top = GetParent(top);
    LPARAM pos = MAKELPARAM(p.x, p.y);
    SendMessageA(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
    if (GetActiveWindow() != top) {
        LRESULT r = SendMessageA(hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                 MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
        if (r == 1 || r == 2) SetForegroundWindow(top);  // MA_ACTIVATE, MA_ACTIVATEANDEAT
    }
    postInput(hwnd, WM_LBUTTONDOWN, 0x0001, pos);  // MK_LBUTTON
    postInput(hwnd, WM_LBUTTONUP, 0, pos);
    pumpUntilIdle();
    return true;
}

// A menu text as a user reads it: without the shortcut after a tab, without a trailing mnemonic
// in brackets ("ファイル(&F)"), without the mnemonic marks.
// Japanese labels may carry a double mnemonic instead, "(\x1EP\x1F\xB2)", and may end in "...".
static std::string menuLabel(const std::string& text) {
    std::string t = text.substr(0, text.find('\t'));
    if (t.size() >= 4 && t[t.size() - 4] == '(' && t[t.size() - 3] == '&' && t.back() == ')')
        t.resize(t.size() - 4);
    size_t dots = t.size() >= 3 && t.compare(t.size() - 3, 3, "...") == 0 ? 3 : 0;
    size_t open = t.rfind("(\x1E");
    if (open != std::string::npos && t.size() >= dots + 1 && t[t.size() - dots - 1] == ')')
        t.erase(open, t.size() - dots - open);
    std::string out;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '\x1F') {
            ++i;  // the kana mnemonic
            continue;
        }
        if (t[i] != '&' && t[i] != '\x1E') out += t[i];
    }
    return out;
}

static bool pathByTexts(HMENU menu, const std::vector<std::string>& texts, std::vector<int>* out) {
    out->clear();
    HMENU cur = menu;
    for (size_t i = 0; i < texts.size(); ++i) {
        std::vector<int> one;
        // Only the items of this level count: find the text, then check it is a direct item.
        int count = GetMenuItemCount(cur);
        int found = -1;
        for (int k = 0; k < count && found < 0; ++k) {
            char buf[512];
            GetMenuStringA(cur, UINT(k), buf, sizeof buf, MF_BYPOSITION);
            std::string t = menuLabel(buf), want = menuLabel(texts[i]);
            if (t == want) found = k;
        }
        if (found < 0) {
            SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
            return false;
        }
        out->push_back(found);
        if (i + 1 < texts.size()) {
            cur = GetSubMenu(cur, found);
            if (!cur) {
                SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
                return false;
            }
        }
    }
    return !out->empty();
}

bool chooseMenu(HWND hwnd, const std::vector<std::string>& path) {
    std::vector<int> p;
    if (!pathByTexts(GetMenu(hwnd), path, &p)) return false;
    bool ok = menuBarChoose(hwnd, p, false);
    pumpUntilIdle();
    return ok;
}

bool chooseMenuCommand(HWND hwnd, UINT command) {
    std::vector<int> p;
    if (!findMenuPath(GetMenu(hwnd), command, nullptr, &p)) {
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return false;
    }
    bool ok = menuBarChoose(hwnd, p, false);
    pumpUntilIdle();
    return ok;
}

bool chooseSystemCommand(HWND hwnd, UINT command) {
    HMENU sys = GetSystemMenu(hwnd, FALSE);
    std::vector<int> p;
    if (!sys || !findMenuPath(sys, command, nullptr, &p)) {
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return false;
    }
    bool ok = menuBarChoose(hwnd, p, true);
    pumpUntilIdle();
    return ok;
}

// ---- Modal loops ----

int onModal(ModalHandler handler) {
    std::lock_guard<std::mutex> g(handlers().lock);
    int id = handlers().next++;
    handlers().list.emplace_back(id, std::move(handler));
    return id;
}

void removeModalHandler(int id) {
    std::lock_guard<std::mutex> g(handlers().lock);
    auto& l = handlers().list;
    l.erase(std::remove_if(l.begin(), l.end(), [&](auto& p) { return p.first == id; }), l.end());
}

bool choosePopupCommand(UINT command) {
    if (!trackingActive()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::vector<int> p;
    if (!findMenuPath(trackingRoot(), command, nullptr, &p)) {
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        trackingCancel();
        return false;
    }
    return trackingChoose(p);
}

bool choosePopupItem(const std::vector<std::string>& path) {
    if (!trackingActive()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::vector<int> p;
    if (!pathByTexts(trackingRoot(), path, &p)) {
        trackingCancel();
        return false;
    }
    return trackingChoose(p);
}

void dismissPopup() { trackingCancel(); }

std::vector<OpenModal> openModals() { return t_modals; }

// ---- Reading ----

std::string windowText(HWND hwnd) {
    int n = GetWindowTextLengthA(hwnd);
    std::string s(size_t(n) + 1, '\0');
    int got = GetWindowTextA(hwnd, s.data(), n + 1);
    s.resize(size_t(std::max(got, 0)));
    return s;
}

std::string className(HWND hwnd) {
    char buf[256];
    int n = GetClassNameA(hwnd, buf, sizeof buf);
    return std::string(buf, size_t(std::max(n, 0)));
}

std::string menuJson(HMENU menu) { return menuToJson(menu); }

static std::string hexOf(uint64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "0x%llx", static_cast<unsigned long long>(v));
    return buf;
}

// A password edit's text is never written out; its length tells a test what it needs.
static bool isPasswordEdit(HWND h, DWORD style) {
    return (style & ES_PASSWORD) && lstrcmpiA(className(h).c_str(), "Edit") == 0;
}

static void dumpWindow(json::Writer& out, HWND h, int depth) {
    RECT r{}, c{};
    GetWindowRect(h, &r);
    GetClientRect(h, &c);
    DWORD style = DWORD(GetWindowLongA(h, GWL_STYLE));
    out.beginObject();
    out.key("hwnd").string(hexOf(uint64_t(reinterpret_cast<uintptr_t>(h))));
    out.key("class").stringCp932(className(h));
    if (isPasswordEdit(h, style))
        out.key("textLength").number(int64_t(windowText(h).size()));
    else
        out.key("text").stringCp932(windowText(h));
    if (style & WS_CHILD) out.key("id").number(GetDlgCtrlID(h));
    out.key("style").string(hexOf(style));
    out.key("visible").boolean(IsWindowVisible(h));
    out.key("enabled").boolean(IsWindowEnabled(h));
    out.key("rect").beginArray().number(r.left).number(r.top).number(r.right).number(r.bottom).endArray();
    out.key("client").beginArray().number(c.right).number(c.bottom).endArray();
    if (!(style & WS_CHILD))
        if (HMENU m = GetMenu(h)) out.key("menu").raw(menuJson(m));
    // What the window's last paint drew, when it drew anything.
    if (std::string drawn = inkw::display::displayListJson(h); !drawn.empty() && drawn != "[]")
        out.key("display").raw(drawn);
    std::vector<HWND> kids = children(h);
    if (!kids.empty() && depth < 64) {
        out.key("children").beginArray();
        for (HWND kid : kids) dumpWindow(out, kid, depth + 1);
        out.endArray();
    }
    out.endObject();
}

std::string dumpTreeJson() {
    json::Writer out;
    out.beginObject().key("windows").beginArray();
    for (auto& w : topLevelWindows()) dumpWindow(out, w->hwnd, 0);
    out.endArray().endObject();
    return out.text();
}

// ---- Recording ----

MessageRecorder::MessageRecorder(std::vector<HWND> windows) {
    static std::atomic<int> next{1};
    id_ = next++;
    std::lock_guard<std::mutex> g(recLock());
    recorders()[id_].windows = std::move(windows);
    ++g_recording;
}

MessageRecorder::~MessageRecorder() {
    std::lock_guard<std::mutex> g(recLock());
    recorders().erase(id_);
    --g_recording;
}

void MessageRecorder::watch(HWND hwnd) {
    std::lock_guard<std::mutex> g(recLock());
    recorders()[id_].windows.push_back(hwnd);
}

std::vector<Recorded> MessageRecorder::messages() const {
    std::lock_guard<std::mutex> g(recLock());
    return recorders()[id_].log;
}

void MessageRecorder::clear() {
    std::lock_guard<std::mutex> g(recLock());
    recorders()[id_].log.clear();
}

}  // namespace inkw::automation
