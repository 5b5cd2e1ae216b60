// Tooltips. The owner relays its mouse messages; when the pointer rests on a tool for the initial
// delay the tip asks for the text (the tool's own, a string resource, or TTN_NEEDTEXTA to the
// tool's window), shows itself below the pointer and hides again after the pop-up delay, when the
// pointer leaves the tool or a button goes down.
#include "tooltips.h"

#include <string>
#include <vector>

namespace inkw::comctl {

namespace {
constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPopTimer = 2;
}  // namespace

struct Tooltips::State {
    struct Tool {
        UINT flags;
        HWND hwnd;
        UINT_PTR id;
        RECT rect;
        HINSTANCE inst;
        std::string text;
        bool callback;
        LPARAM lParam;
    };
    std::vector<Tool> tools;
    bool active = true;
    int current = -1;  // the tool under the pointer
    bool shown = false;
    UINT initial = 500, autopop = 5000;
    std::string shownText;
};

namespace {

Tooltips::State* st(HWND hwnd) { return stateOf<Tooltips::State>(hwnd); }

int find(Tooltips::State* s, HWND tool, UINT_PTR id) {
    for (size_t i = 0; i < s->tools.size(); ++i)
        if (s->tools[i].hwnd == tool && s->tools[i].id == id) return int(i);
    return -1;
}

bool validInfo(const TOOLINFOA* ti) { return ti && ti->cbSize >= offsetof(TOOLINFOA, lParam); }

void setText(Tooltips::State::Tool& t, HINSTANCE inst, LPSTR text) {
    t.callback = text == LPSTR_TEXTCALLBACKA;
    t.inst = nullptr;
    t.text.clear();
    if (t.callback || !text) return;
    if (IS_INTRESOURCE(text) && inst) {
        char buf[256] = {};
        LoadStringA(inst, UINT(reinterpret_cast<UINT_PTR>(text)), buf, sizeof buf);
        t.text = buf;
        t.inst = inst;
    } else if (!IS_INTRESOURCE(text)) {
        t.text = text;
    }
}

// The tool's text now, asking its window when it gives it on demand.
std::string textOf(HWND hwnd, const Tooltips::State::Tool& t) {
    if (!t.callback) return t.text;
    NMTTDISPINFOA di{};
    di.uFlags = t.flags;
    di.lParam = t.lParam;
    di.hdr.hwndFrom = hwnd;
    di.hdr.idFrom = t.id;
    di.hdr.code = TTN_NEEDTEXTA;
    SendMessageA(t.hwnd, WM_NOTIFY, WPARAM(t.id), reinterpret_cast<LPARAM>(&di));
    if (di.lpszText == LPSTR_TEXTCALLBACKA) return std::string();
    if (di.lpszText && IS_INTRESOURCE(di.lpszText)) {
        char buf[256] = {};
        if (di.hinst) LoadStringA(di.hinst, UINT(reinterpret_cast<UINT_PTR>(di.lpszText)), buf, sizeof buf);
        return buf;
    }
    if (di.lpszText) return di.lpszText;
    di.szText[sizeof di.szText - 1] = 0;
    return di.szText;
}

int toolAt(Tooltips::State* s, HWND from, POINT client) {
    for (size_t i = 0; i < s->tools.size(); ++i) {
        const auto& t = s->tools[i];
        if (t.flags & TTF_IDISHWND) {
            if (reinterpret_cast<HWND>(t.id) == from) return int(i);
            continue;
        }
        if (t.hwnd != from) continue;
        const RECT& r = t.rect;
        if (client.x >= r.left && client.x < r.right && client.y >= r.top && client.y < r.bottom)
            return int(i);
    }
    return -1;
}

void notifyOwner(HWND hwnd, const Tooltips::State::Tool& t, UINT code) {
    NMHDR h{hwnd, t.id, code};
    SendMessageA(t.hwnd, WM_NOTIFY, WPARAM(t.id), reinterpret_cast<LPARAM>(&h));
}

void show(HWND hwnd) {
    Tooltips::State* s = st(hwnd);
    if (s->current < 0) return;
    const auto& t = s->tools[size_t(s->current)];
    std::string text = textOf(hwnd, t);
    if (text.empty()) return;  // a tool without text shows no tip
    s->shownText = text;
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    RECT calc{0, 0, 0, 0};
    DrawTextA(dc, text.c_str(), -1, &calc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    POINT at{};
    GetCursorPos(&at);
    SetWindowPos(hwnd, HWND_TOPMOST, at.x, at.y + 20, calc.right + 8, calc.bottom + 4,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    s->shown = true;
    notifyOwner(hwnd, t, TTN_SHOW);
    SetTimer(hwnd, kPopTimer, s->autopop, nullptr);
    InvalidateRect(hwnd, nullptr, TRUE);
}

}  // namespace

void Tooltips::pop(HWND hwnd) {
    State* s = st(hwnd);
    KillTimer(hwnd, kShowTimer);
    KillTimer(hwnd, kPopTimer);
    if (!s->shown) return;
    s->shown = false;
    ShowWindow(hwnd, SW_HIDE);
    if (s->current >= 0 && s->current < int(s->tools.size()))
        notifyOwner(hwnd, s->tools[size_t(s->current)], TTN_POP);
}

namespace {

const char* const kSubclassProp = "inkw.tooltip";
const char* const kSubclassNextProp = "inkw.tooltip.next";

// A tool window subclassed for TTF_SUBCLASS hands its mouse messages to the tip itself.
LRESULT CALLBACK subclassedToolProc(HWND tool, UINT msg, WPARAM wp, LPARAM lp) {
    HWND tip = static_cast<HWND>(GetPropA(tool, kSubclassProp));
    auto next = reinterpret_cast<WNDPROC>(GetPropA(tool, kSubclassNextProp));
    if (tip &&
        (msg == WM_MOUSEMOVE || msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN)) {
        MSG m{tool, msg, wp, lp, 0, {}};
        SendMessageA(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
    }
    if (msg == WM_NCDESTROY && next) {
        SetWindowLongPtrA(tool, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(next));
        RemovePropA(tool, kSubclassProp);
        RemovePropA(tool, kSubclassNextProp);
    }
    return next ? CallWindowProcA(next, tool, msg, wp, lp) : DefWindowProcA(tool, msg, wp, lp);
}

bool subclassTool(HWND tip, HWND tool) {
    if (!tool || !IsWindow(tool)) return false;
    if (GetPropA(tool, kSubclassProp)) return GetPropA(tool, kSubclassProp) == tip;
    SetPropA(tool, kSubclassProp, tip);
    LONG_PTR old = SetWindowLongPtrA(tool, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&subclassedToolProc));
    SetPropA(tool, kSubclassNextProp, reinterpret_cast<HANDLE>(old));
    return true;
}

}  // namespace

LRESULT Tooltips::onAddTool(HWND hwnd, const TOOLINFOA* ti) {
    State* s = st(hwnd);
    if (!validInfo(ti)) return FALSE;
    if (ti->uFlags & TTF_SUBCLASS) {
        HWND tool = (ti->uFlags & TTF_IDISHWND) ? reinterpret_cast<HWND>(ti->uId) : ti->hwnd;
        if (!subclassTool(hwnd, tool)) return FALSE;
    }
    State::Tool t{ti->uFlags, ti->hwnd, ti->uId, ti->rect,
                  nullptr,    {},       false,   ti->cbSize >= sizeof(TOOLINFOA) ? ti->lParam : 0};
    setText(t, ti->hinst, ti->lpszText);
    s->tools.push_back(std::move(t));
    return TRUE;
}

LRESULT Tooltips::onDelTool(HWND hwnd, const TOOLINFOA* ti) {
    State* s = st(hwnd);
    if (!validInfo(ti)) return 0;
    int i = find(s, ti->hwnd, ti->uId);
    if (i < 0) return 0;
    if (i == s->current) {
        pop(hwnd);
        s->current = -1;
    } else if (i < s->current) {
        --s->current;
    }
    s->tools.erase(s->tools.begin() + i);
    return 0;
}

LRESULT Tooltips::onNewToolRect(HWND hwnd, const TOOLINFOA* ti) {
    State* s = st(hwnd);
    if (!validInfo(ti)) return 0;
    int i = find(s, ti->hwnd, ti->uId);
    if (i >= 0) s->tools[size_t(i)].rect = ti->rect;
    return 0;
}

LRESULT Tooltips::onGetText(HWND hwnd, TOOLINFOA* ti) {
    State* s = st(hwnd);
    if (!validInfo(ti) || !ti->lpszText) return 0;
    int i = find(s, ti->hwnd, ti->uId);
    if (i < 0) {
        ti->lpszText[0] = 0;
        return 0;
    }
    std::string text = textOf(hwnd, s->tools[size_t(i)]);
    // The buffer is documented to hold 80 characters.
    if (text.size() > 79) text.resize(79);
    std::copy(text.begin(), text.end(), ti->lpszText);
    ti->lpszText[text.size()] = 0;
    return 0;
}

LRESULT Tooltips::onUpdateText(HWND hwnd, const TOOLINFOA* ti) {
    State* s = st(hwnd);
    if (!validInfo(ti)) return 0;
    int i = find(s, ti->hwnd, ti->uId);
    if (i >= 0) setText(s->tools[size_t(i)], ti->hinst, ti->lpszText);
    return 0;
}

LRESULT Tooltips::onRelay(HWND hwnd, const MSG* msg) {
    State* s = st(hwnd);
    if (!msg) return 0;
    if (msg->message == WM_LBUTTONDOWN || msg->message == WM_RBUTTONDOWN || msg->message == WM_MBUTTONDOWN) {
        pop(hwnd);
        return 0;
    }
    if (msg->message != WM_MOUSEMOVE || !s->active) return 0;
    POINT pt{GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
    int tool = toolAt(s, msg->hwnd, pt);
    if (tool == s->current) {
        if (tool >= 0 && !s->shown) SetTimer(hwnd, kShowTimer, s->initial, nullptr);
        return 0;
    }
    pop(hwnd);
    s->current = tool;
    if (tool >= 0) SetTimer(hwnd, kShowTimer, s->initial, nullptr);
    return 0;
}

LRESULT Tooltips::onTimer(HWND hwnd, UINT_PTR id) {
    KillTimer(hwnd, id);
    if (id == kShowTimer)
        show(hwnd);
    else if (id == kPopTimer)
        pop(hwnd);
    return 0;
}

LRESULT CALLBACK tooltipsProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) return DefWindowProcA(hwnd, msg, wp, lp);
    if (msg == WM_CREATE) {
        attachState<Tooltips::State>(hwnd);
        return 0;
    }
    Tooltips::State* s = st(hwnd);
    if (!s) return DefWindowProcA(hwnd, msg, wp, lp);
    switch (msg) {
        case TTM_ACTIVATE:
            s->active = wp != 0;
            if (!s->active) Tooltips::pop(hwnd);
            return 0;
        case TTM_SETDELAYTIME: {
            UINT ms = LOWORD(lp);
            if (wp == TTDT_INITIAL)
                s->initial = ms;
            else if (wp == TTDT_AUTOPOP)
                s->autopop = ms;
            else if (wp == TTDT_AUTOMATIC)
                s->initial = ms, s->autopop = ms * 10;
            return 0;
        }
        case TTM_GETDELAYTIME:
            return wp == TTDT_AUTOPOP ? s->autopop : s->initial;
        case TTM_ADDTOOLA:
            return Tooltips::onAddTool(hwnd, reinterpret_cast<const TOOLINFOA*>(lp));
        case TTM_DELTOOLA:
            return Tooltips::onDelTool(hwnd, reinterpret_cast<const TOOLINFOA*>(lp));
        case TTM_NEWTOOLRECTA:
            return Tooltips::onNewToolRect(hwnd, reinterpret_cast<const TOOLINFOA*>(lp));
        case TTM_GETTEXTA:
            return Tooltips::onGetText(hwnd, reinterpret_cast<TOOLINFOA*>(lp));
        case TTM_UPDATETIPTEXTA:
            return Tooltips::onUpdateText(hwnd, reinterpret_cast<const TOOLINFOA*>(lp));
        case TTM_GETTOOLCOUNT:
            return LRESULT(s->tools.size());
        case TTM_RELAYEVENT:
            return Tooltips::onRelay(hwnd, reinterpret_cast<const MSG*>(lp));
        case TTM_POP:
            Tooltips::pop(hwnd);
            return 0;
        case WM_TIMER:
            return Tooltips::onTimer(hwnd, UINT_PTR(wp));
        case WM_GETTEXT: {
            int n = std::min<int>(int(s->shownText.size()), int(wp) - 1);
            if (n < 0 || !lp) return 0;
            std::copy(s->shownText.begin(), s->shownText.begin() + n, reinterpret_cast<char*>(lp));
            reinterpret_cast<char*>(lp)[n] = 0;
            return n;
        }
        case WM_GETTEXTLENGTH:
            return LRESULT(s->shownText.size());
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            RECT r{};
            GetClientRect(hwnd, &r);
            FillRect(dc, &r, GetSysColorBrush(COLOR_INFOBK));
            FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
            InflateRect(&r, -4, -2);
            DrawTextA(dc, s->shownText.c_str(), -1, &r, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
            SelectObject(dc, old);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_DESTROY:
            KillTimer(hwnd, kShowTimer);
            KillTimer(hwnd, kPopTimer);
            freeState<Tooltips::State>(hwnd);
            return 0;
        default:
            return DefWindowProcA(hwnd, msg, wp, lp);
    }
}

}  // namespace inkw::comctl
