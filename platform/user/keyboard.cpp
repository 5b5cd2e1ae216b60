// The keyboard: key state as the thread's messages leave the queue, character translation, and
// accelerator tables.
#include <user/wm.h>

#include <resource/resources.h>

#include <algorithm>
#include <atomic>
#include <base/barrier.h>

namespace inkw::user {

namespace {
std::atomic<BYTE> g_async[256];
}

void noteKeyMessage(Queue& q, const MSG& m) {
    if (m.message != WM_KEYDOWN && m.message != WM_SYSKEYDOWN && m.message != WM_KEYUP &&
        m.message != WM_SYSKEYUP)
        return;
    BYTE vk = BYTE(m.wParam);
    bool down = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN;
    auto set = [&](BYTE k) {
        if (down) {
            if (!(q.keys[k] & 0x80)) q.keys[k] ^= 0x01;  // a fresh press toggles
            q.keys[k] |= 0x80;
        } else {
            q.keys[k] &= BYTE(~0x80);
        }
    };
    set(vk);
    // The generic modifier follows its left and right keys and the other way round.
    if (vk == VK_LSHIFT || vk == VK_RSHIFT) set(VK_SHIFT);
    if (vk == VK_LCONTROL || vk == VK_RCONTROL) set(VK_CONTROL);
    if (vk == VK_LMENU || vk == VK_RMENU) set(VK_MENU);
}

void setAsyncKey(BYTE vk, bool down) { g_async[vk] = down ? 0x80 : 0; }

namespace {
std::atomic<UINT> g_doubleClickTime{500};
}

}  // namespace inkw::user

using namespace inkw::user;

extern "C" UINT WINAPI GetDoubleClickTime(void) try { return g_doubleClickTime; } catch (...) {
    return inkw::barrier::caughtLastError("GetDoubleClickTime", UINT(0));
}

// Zero asks for the default of 500 milliseconds.
extern "C" BOOL WINAPI SetDoubleClickTime(UINT ms) try {
    g_doubleClickTime = ms ? ms : 500;
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("SetDoubleClickTime", BOOL(FALSE));
}

extern "C" SHORT WINAPI GetKeyState(int vk) try {
    if (vk < 0 || vk > 255) return 0;
    BYTE s = currentQueue().keys[vk];
    return SHORT((s & 0x80 ? 0x8000 : 0) | (s & 0x01));
} catch (...) {
    return inkw::barrier::caughtLastError("GetKeyState", SHORT(0));
}

extern "C" SHORT WINAPI GetAsyncKeyState(int vk) try {
    if (vk < 0 || vk > 255) return 0;
    return SHORT(g_async[vk] & 0x80 ? 0x8000 : 0);
} catch (...) {
    return inkw::barrier::caughtLastError("GetAsyncKeyState", SHORT(0));
}

extern "C" BOOL WINAPI GetKeyboardState(PBYTE out) try {
    if (!out) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::copy(std::begin(currentQueue().keys), std::end(currentQueue().keys), out);
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("GetKeyboardState", BOOL(FALSE));
}

// The character a key gives on the Japanese keyboard with the shift and caps states, or 0.
int inkw::user::characterOfKey(UINT vk, bool shift, bool caps, bool ctrl) {
    if (vk >= 'A' && vk <= 'Z') {
        if (ctrl) return int(vk - 'A' + 1);
        bool upper = shift != caps;
        return upper ? int(vk) : int(vk - 'A' + 'a');
    }
    if (ctrl) return 0;
    if (vk >= '0' && vk <= '9') {
        static const char shifted[] = "\0!\"#$%&'()";  // the Japanese layout's shifted digits
        if (!shift) return int(vk);
        return vk == '0' ? 0 : shifted[vk - '0'];
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return int('0' + vk - VK_NUMPAD0);
    switch (vk) {
        case VK_SPACE:
            return ' ';
        case VK_RETURN:
            return '\r';
        case VK_BACK:
            return '\b';
        case VK_TAB:
            return '\t';
        case VK_ESCAPE:
            return 0x1B;
        case VK_MULTIPLY:
            return '*';
        case VK_ADD:
            return '+';
        case VK_SUBTRACT:
            return '-';
        case VK_DECIMAL:
            return '.';
        case VK_DIVIDE:
            return '/';
        case 0xBA:
            return shift ? '*' : ':';  // VK_OEM_1
        case 0xBB:
            return shift ? '+' : ';';  // VK_OEM_PLUS
        case 0xBC:
            return shift ? '<' : ',';
        case 0xBD:
            return shift ? '=' : '-';
        case 0xBE:
            return shift ? '>' : '.';
        case 0xBF:
            return shift ? '?' : '/';
        case 0xC0:
            return shift ? '`' : '@';
        case 0xDB:
            return shift ? '{' : '[';
        case 0xDC:
            return shift ? '|' : '\\';
        case 0xDD:
            return shift ? '}' : ']';
        case 0xDE:
            return shift ? '~' : '^';
        case 0xE2:
            return shift ? '_' : '\\';
    }
    return 0;
}

extern "C" BOOL WINAPI TranslateMessage(const MSG* msg) {
    return inkw::barrier::lastError("TranslateMessage", BOOL(FALSE), [&]() -> BOOL {
        if (!msg) return FALSE;
        if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) {
            return msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP;
        }
        UINT charMsg = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
        Queue& q = currentQueue();
        if (msg->wParam == VK_PACKET) {
            // A key that carries its character (UTF-16, in the upper word): in code page 932 that is
            // one byte or two, each its own message, lead byte first.
            WCHAR wide = WCHAR(HIWORD(msg->lParam));
            char bytes[4] = {};
            int n = WideCharToMultiByte(932, 0, &wide, 1, bytes, sizeof bytes, nullptr, nullptr);
            std::lock_guard<std::mutex> g(q.m);
            for (int i = n - 1; i >= 0; --i)
                q.posted.push_front(
                    MSG{msg->hwnd, charMsg, WPARAM(BYTE(bytes[i])), msg->lParam, msg->time, msg->pt});
            ++q.wakes;
            return TRUE;
        }
        bool shift = GetKeyState(VK_SHIFT) < 0, caps = (GetKeyState(VK_CAPITAL) & 1) != 0,
             ctrl = GetKeyState(VK_CONTROL) < 0;
        int ch = characterOfKey(UINT(msg->wParam), shift, caps, ctrl);
        if (!ch) return TRUE;
        // The character comes next, before anything posted meanwhile.
        {
            std::lock_guard<std::mutex> g(q.m);
            q.posted.push_front(MSG{msg->hwnd, charMsg, WPARAM(ch), msg->lParam, msg->time, msg->pt});
            ++q.wakes;
        }
        return TRUE;
    });
}

// ---- Accelerators ----

namespace {

std::mutex& accelLock() {
    static std::mutex* m = new std::mutex;
    return *m;
}

std::unordered_map<uint64_t, std::vector<ACCEL>>& tables() {
    static auto* t = new std::unordered_map<uint64_t, std::vector<ACCEL>>;
    return *t;
}

HACCEL makeTable(std::vector<ACCEL> entries) {
    static uint32_t next = 0x10;
    std::lock_guard<std::mutex> g(accelLock());
    HACCEL h = reinterpret_cast<HACCEL>(
        uintptr_t((uint64_t(currentProcessId()) << 32) | 0x50000000u | (next++ << 2)));
    tables()[uint64_t(reinterpret_cast<uintptr_t>(h))] = std::move(entries);
    return h;
}

}  // namespace

extern "C" HACCEL WINAPI CreateAcceleratorTableA(LPACCEL entries, int count) {
    return inkw::barrier::lastError("CreateAcceleratorTableA", HACCEL(nullptr), [&]() -> HACCEL {
        if (!entries || count <= 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        std::vector<ACCEL> v(entries, entries + count);
        for (auto& a : v) a.fVirt &= 0x7F;
        return makeTable(std::move(v));
    });
}

extern "C" HACCEL WINAPI LoadAcceleratorsA(HINSTANCE instance, LPCSTR name) {
    return inkw::barrier::lastError("LoadAcceleratorsA", HACCEL(nullptr), [&]() -> HACCEL {
        auto id = inkw::res::idFromA(name);
        if (!id) {
            SetLastError(id.error());
            return nullptr;
        }
        auto data = inkw::res::load(instance, inkw::res::Id::of(WORD(inkw::res::kAccelerator)), *id);
        if (!data) {
            SetLastError(data.error());
            return nullptr;
        }
        auto parsed = inkw::res::parseAccelerators(*data);
        if (!parsed) {
            SetLastError(parsed.error());
            return nullptr;
        }
        std::vector<ACCEL> v;
        for (auto& a : *parsed) v.push_back(ACCEL{a.fVirt, a.key, a.cmd});
        return makeTable(std::move(v));
    });
}

extern "C" BOOL WINAPI DestroyAcceleratorTable(HACCEL h) try {
    std::lock_guard<std::mutex> g(accelLock());
    return tables().erase(uint64_t(reinterpret_cast<uintptr_t>(h))) ? TRUE : FALSE;
} catch (...) {
    return inkw::barrier::caughtLastError("DestroyAcceleratorTable", BOOL(FALSE));
}

extern "C" int WINAPI CopyAcceleratorTableA(HACCEL h, LPACCEL out, int count) {
    return inkw::barrier::lastError("CopyAcceleratorTableA", int(0), [&]() -> int {
        std::lock_guard<std::mutex> g(accelLock());
        auto it = tables().find(uint64_t(reinterpret_cast<uintptr_t>(h)));
        if (it == tables().end()) {
            SetLastError(ERROR_INVALID_ACCEL_HANDLE);
            return 0;
        }
        if (!out) return int(it->second.size());
        int n = std::min<int>(count, int(it->second.size()));
        for (int i = 0; i < n; ++i) out[i] = it->second[size_t(i)];
        return n;
    });
}

extern "C" int WINAPI TranslateAcceleratorA(HWND hwnd, HACCEL h, LPMSG msg) {
    return inkw::barrier::lastError("TranslateAcceleratorA", int(0), [&]() -> int {
        if (!msg) return 0;
        std::vector<ACCEL> table;
        {
            std::lock_guard<std::mutex> g(accelLock());
            auto it = tables().find(uint64_t(reinterpret_cast<uintptr_t>(h)));
            if (it == tables().end()) {
                SetLastError(ERROR_INVALID_ACCEL_HANDLE);
                return 0;
            }
            table = it->second;
        }
        if (!IsWindow(hwnd)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        UINT m = msg->message;
        bool virt = m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
        bool chr = m == WM_CHAR || m == WM_SYSCHAR;
        if (!virt && !chr) return 0;
        bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
        bool alt = GetKeyState(VK_MENU) < 0 || (msg->lParam & 0x20000000);
        for (const ACCEL& a : table) {
            bool isVirt = (a.fVirt & FVIRTKEY) != 0;
            if (isVirt != virt || a.key != WORD(msg->wParam)) continue;
            if (isVirt) {
                if (((a.fVirt & FSHIFT) != 0) != shift || ((a.fVirt & FCONTROL) != 0) != ctrl ||
                    ((a.fVirt & FALT) != 0) != alt)
                    continue;
            } else if (((a.fVirt & FALT) != 0) != (m == WM_SYSCHAR)) {
                continue;
            }
            // A command of the window's menu opens it for the program first, as a user's choice would
            // (WM_INITMENU, then WM_INITMENUPOPUP for the popup that holds it); a disabled item is
            // swallowed without a command.
            HMENU menu = GetMenu(hwnd);
            std::vector<int> path;
            if (menu && !IsIconic(hwnd) && inkw::user::findMenuPath(menu, a.cmd, nullptr, &path)) {
                SendMessageA(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
                HMENU cur = menu;
                for (size_t i = 0; i + 1 < path.size(); ++i) {
                    HMENU sub = GetSubMenu(cur, path[i]);
                    if (!sub) break;
                    SendMessageA(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub),
                                 MAKELPARAM(path[i], FALSE));
                    cur = sub;
                }
                UINT state = GetMenuState(menu, a.cmd, MF_BYCOMMAND);
                if (state != UINT(-1) && (state & (MF_GRAYED | MF_DISABLED))) return 1;
            }
            SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
            return 1;
        }
        return 0;
    });
}
