// The change notice of the spooler: WM_WININICHANGE with the section's name goes to every
// top-level window of the machine (the window manager carries it to other processes), and the
// listeners registered here hear it too.
#include <map>
#include <mutex>

#include <windows.h>

#include <inkw/spooler.h>
#include <inkw/trace.h>

namespace inkw::spooler {

namespace {

std::mutex& lock() {
    static std::mutex m;
    return m;
}
std::map<int, ChangeListener>& listeners() {
    static std::map<int, ChangeListener> l;
    return l;
}
int nextCookie = 1;

// A window that does not answer within this time is not waited for: a hung program must not
// hold up the spooler.
constexpr UINT kBroadcastTimeoutMs = 2000;

}  // namespace

int addChangeListener(ChangeListener listener) {
    std::lock_guard<std::mutex> g(lock());
    int cookie = nextCookie++;
    listeners().emplace(cookie, std::move(listener));
    return cookie;
}

void removeChangeListener(int cookie) {
    std::lock_guard<std::mutex> g(lock());
    listeners().erase(cookie);
}

void notifyChange(const char* section) {
    INKW_TRACE("spooler", "change notice for [%s]", section);
    SendMessageTimeoutA(HWND_BROADCAST, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>(section),
                        SMTO_ABORTIFHUNG, kBroadcastTimeoutMs, nullptr);
    std::map<int, ChangeListener> copy;
    {
        std::lock_guard<std::mutex> g(lock());
        copy = listeners();
    }
    for (auto& [cookie, listener] : copy) listener(section);
}

}  // namespace inkw::spooler
