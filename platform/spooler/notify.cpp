// The change notice of the spooler and the profile. The window manager, once it runs, registers
// the broadcaster that sends WM_WININICHANGE with the section name to every top-level window of
// the machine; until then only the listeners registered here hear it.
#include <map>
#include <mutex>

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
    std::map<int, ChangeListener> copy;
    {
        std::lock_guard<std::mutex> g(lock());
        copy = listeners();
    }
    for (auto& [cookie, listener] : copy) listener(section);
}

}  // namespace inkw::spooler
