// Shell_NotifyIconA. This desktop's notification area is its notification service: the icons and
// tips a program adds are kept (so that they can be changed and removed), and a balloon's text
// goes to the person as a desktop notification when a display with a desktop shows the windows.
// Every balloon is also written to the machine's outside-effects log.
#include <windows.h>
#include <base/barrier.h>
#include <shellapi.h>

#include <inkw/effects.h>
#include <user/hooks.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace {

struct Icon {
    HICON icon = nullptr;
    std::string tip;
};

std::mutex g_lock;
std::map<std::pair<HWND, UINT>, Icon>& icons() {
    static auto* m = new std::map<std::pair<HWND, UINT>, Icon>;
    return *m;
}

// A text field of the record, never read past its end.
std::string field(const CHAR* text, size_t size) { return std::string(text, strnlen(text, size)); }

void balloon(const NOTIFYICONDATAA& data) {
    std::string text = field(data.szInfo, sizeof data.szInfo);
    if (text.empty()) return;  // an empty balloon text takes the balloon away
    std::string title = field(data.szInfoTitle, sizeof data.szInfoTitle);
    bool shown = inkw::user::hooks::displayNotify(title, text);
    inkw::effects::Effect e;
    e.function = "Shell_NotifyIconA";
    e.window = uint64_t(reinterpret_cast<uintptr_t>(data.hWnd));
    e.target = text;
    e.flags = data.dwInfoFlags;
    e.outcome = shown ? "notified" : "no desktop";
    e.extra.emplace_back("title", title);
    inkw::effects::record(e);
}

}  // namespace

extern "C" BOOL WINAPI Shell_NotifyIconA(DWORD message, PNOTIFYICONDATAA data) {
    return inkw::barrier::lastError("Shell_NotifyIconA", BOOL(FALSE), [&]() -> BOOL {
        if (!data || data->cbSize < NOTIFYICONDATAA_V1_SIZE || !IsWindow(data->hWnd) ||
            (message != NIM_ADD && message != NIM_MODIFY && message != NIM_DELETE)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // The balloon fields exist only in the later, longer record.
        bool full = data->cbSize >= sizeof(NOTIFYICONDATAA);
        auto key = std::make_pair(data->hWnd, data->uID);
        {
            std::lock_guard<std::mutex> g(g_lock);
            auto& all = icons();
            // Icons of windows that are gone go with them.
            for (auto it = all.begin(); it != all.end();)
                it = IsWindow(it->first.first) ? std::next(it) : all.erase(it);
            auto it = all.find(key);
            if ((message == NIM_ADD) == (it != all.end())) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return FALSE;
            }
            if (message == NIM_DELETE) {
                all.erase(it);
                return TRUE;
            }
            Icon& icon = all[key];
            if (data->uFlags & NIF_ICON) icon.icon = data->hIcon;
            if (data->uFlags & NIF_TIP) icon.tip = field(data->szTip, full ? sizeof data->szTip : 64);
        }
        if (full && (data->uFlags & NIF_INFO)) balloon(*data);
        return TRUE;
    });
}
