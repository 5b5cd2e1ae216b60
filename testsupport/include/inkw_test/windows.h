// Windows for tests: a parent that holds the controls under test and keeps what they tell it,
// and queries of the automation API written field by field.
#pragma once
#include <windows.h>

#include <inkw/automation.h>

#include <functional>
#include <optional>
#include <vector>

namespace inkw_test {

// A notification a parent received from a child: WM_COMMAND (code: the notification code, id:
// the control's id, from: the control), WM_NOTIFY (the NMHDR's code, idFrom and hwndFrom), or
// WM_HSCROLL / WM_VSCROLL (code: the scroll code, pos: the position, from: the control).
struct Notice {
    UINT message;
    UINT code;
    UINT_PTR id;
    HWND from;
    int pos;
    bool operator==(const Notice&) const = default;
};

// A shown top-level window for controls under test. It keeps the notifications its children
// send, in order; a handler, when given, then sees every message and answers those it returns a
// value for (the others go to DefWindowProcA).
class RecordingParent {
public:
    using Handler = std::function<std::optional<LRESULT>(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)>;
    // background: the class background (a brush or a system colour + 1).
    RecordingParent(const char* title, int width, int height, HBRUSH background = nullptr,
                    Handler handler = {});
    ~RecordingParent();
    RecordingParent(const RecordingParent&) = delete;
    RecordingParent& operator=(const RecordingParent&) = delete;

    HWND hwnd() const { return hwnd_; }
    const std::vector<Notice>& notices() const { return notices_; }
    void clearNotices() { notices_.clear(); }

private:
    static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    HWND hwnd_ = nullptr;
    Handler handler_;
    std::vector<Notice> notices_;
};

// A query of the automation API, field by field (nullptr and -1 leave a field open).
inkw::automation::Query query(const char* cls, const char* text, int id = -1, bool visibleOnly = false);

}  // namespace inkw_test
