// The recording parent window and automation queries for tests.
#include <inkw_test/windows.h>

#include <commctrl.h>

#include <map>
#include <string>

namespace inkw_test {

namespace {

// One window class per background, registered on first use.
const char* classFor(HBRUSH background, WNDPROC proc) {
    static std::map<HBRUSH, std::string> names;
    auto it = names.find(background);
    if (it != names.end()) return it->second.c_str();
    std::string name = "InkwTestParent" + std::to_string(names.size());
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name.c_str();
    wc.hbrBackground = background;
    RegisterClassA(&wc);
    return names.emplace(background, name).first->second.c_str();
}

}  // namespace

RecordingParent::RecordingParent(const char* title, int width, int height, HBRUSH background, Handler handler)
    : handler_(std::move(handler)) {
    hwnd_ = CreateWindowExA(0, classFor(background, &RecordingParent::proc), title,
                            WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr, nullptr,
                            this);
}

RecordingParent::~RecordingParent() {
    if (!IsWindow(hwnd_)) return;
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
}

LRESULT CALLBACK RecordingParent::proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lp);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    auto* self = reinterpret_cast<RecordingParent*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcA(hwnd, msg, wp, lp);
    if (msg == WM_COMMAND) {
        self->notices_.push_back({msg, HIWORD(wp), LOWORD(wp), reinterpret_cast<HWND>(lp), 0});
    } else if (msg == WM_NOTIFY && lp) {
        auto* h = reinterpret_cast<const NMHDR*>(lp);
        self->notices_.push_back({msg, h->code, h->idFrom, h->hwndFrom, 0});
    } else if (msg == WM_HSCROLL || msg == WM_VSCROLL) {
        HWND from = reinterpret_cast<HWND>(lp);
        self->notices_.push_back(
            {msg, LOWORD(wp), UINT_PTR(from ? GetDlgCtrlID(from) : 0), from, short(HIWORD(wp))});
    }
    if (self->handler_)
        if (std::optional<LRESULT> answer = self->handler_(hwnd, msg, wp, lp)) return *answer;
    return DefWindowProcA(hwnd, msg, wp, lp);
}

inkw::automation::Query query(const char* cls, const char* text, int id, bool visibleOnly) {
    inkw::automation::Query q;
    if (cls) q.cls = cls;
    if (text) q.text = text;
    if (id != -1) q.id = id;
    q.visibleOnly = visibleOnly;
    return q;
}

}  // namespace inkw_test
