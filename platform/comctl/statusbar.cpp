// The status bar. It places itself along the bottom (or top, CCS_TOP) of its parent when the
// parent passes it WM_SIZE, as tall as its font needs; each part ends at its right edge, -1 for the
// window's right side. Texts are kept with their drawing flags; SB_SIMPLE switches to one part of
// its own without losing the others.
#include "statusbar.h"
#include <base/barrier.h>

#include <algorithm>
#include <string>
#include <vector>

namespace inkw::comctl {

namespace {
// The documented default borders: none beside the bar, two pixels above and below the parts and
// two between them.
constexpr int kHorzBorder = 0, kVertBorder = 2, kBetween = 2;
constexpr int kMaxParts = 256;
}  // namespace

struct StatusBar::State {
    struct Part {
        int right = -1;
        std::string text;
        UINT flags = 0;  // SBT_* of the last SB_SETTEXTA
        LPARAM ownerData = 0;
    };
    std::vector<Part> parts{Part{}};
    Part simplePart;
    bool simple = false;
    int minHeight = 0;
    HFONT font = nullptr;
};

namespace {

StatusBar::State* st(HWND hwnd) { return stateOf<StatusBar::State>(hwnd); }

int barHeight(HWND hwnd) {
    StatusBar::State* s = st(hwnd);
    HDC dc = GetDC(hwnd);
    HGDIOBJ old =
        SelectObject(dc, s->font ? static_cast<HGDIOBJ>(s->font) : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    // The text with a pixel of edge above and below it inside the part, and the borders outside.
    int inner = std::max(int(tm.tmHeight) + 2, s->minHeight);
    return inner + 2 * kVertBorder + 2;
}

RECT partRect(HWND hwnd, int index) {
    StatusBar::State* s = st(hwnd);
    RECT client{};
    GetClientRect(hwnd, &client);
    RECT r{client.left + kHorzBorder, client.top + kVertBorder, client.right - kHorzBorder, client.bottom};
    if (s->simple) return r;
    int left = kHorzBorder;
    for (int i = 0; i <= index; ++i) {
        int right = s->parts[size_t(i)].right;
        if (right < 0) right = client.right - kHorzBorder;
        if (i == index) {
            r.left = left;
            r.right = right;
        }
        left = right + kBetween;
    }
    return r;
}

void drawPart(HWND hwnd, HDC dc, const StatusBar::State::Part& part, RECT r, int id) {
    if (part.flags & SBT_OWNERDRAW) {
        DRAWITEMSTRUCT dis{};
        dis.CtlID = UINT(GetDlgCtrlID(hwnd));
        dis.itemID = UINT(id);
        dis.hwndItem = hwnd;
        dis.hDC = dc;
        dis.rcItem = r;
        InflateRect(&dis.rcItem, -1, -1);
        dis.itemData = ULONG_PTR(part.ownerData);
        SendMessageA(GetParent(hwnd), WM_DRAWITEM, WPARAM(dis.CtlID), reinterpret_cast<LPARAM>(&dis));
        DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
        return;
    }
    if (!(part.flags & SBT_NOBORDERS))
        DrawEdge(dc, &r, (part.flags & SBT_POPOUT) ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
    RECT text = r;
    InflateRect(&text, -3, -1);
    // A tab in the text splits it: what follows the first tab is centred, after the second
    // right-aligned.
    std::string pieces[3];
    int k = 0;
    for (char c : part.text) {
        if (c == '\t' && k < 2) {
            ++k;
            continue;
        }
        pieces[k] += c;
    }
    const UINT align[3] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    for (int i = 0; i < 3; ++i)
        if (!pieces[i].empty())
            DrawTextA(dc, pieces[i].c_str(), -1, &text, align[i] | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

}  // namespace

LRESULT StatusBar::onCreate(HWND hwnd, const CREATESTRUCTA* cs) {
    State* s = attachState<State>(hwnd);
    if (cs && cs->lpszName) s->parts[0].text = cs->lpszName;
    onSize(hwnd);
    return 0;
}

LRESULT StatusBar::onSetParts(HWND hwnd, int count, const int* edges) {
    State* s = st(hwnd);
    if (count <= 0 || count > kMaxParts || !edges) return FALSE;
    s->parts.resize(size_t(count));
    for (int i = 0; i < count; ++i) s->parts[size_t(i)].right = edges[i];
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

LRESULT StatusBar::onGetParts(HWND hwnd, int count, int* edges) {
    State* s = st(hwnd);
    if (edges)
        for (int i = 0; i < count && i < int(s->parts.size()); ++i) edges[i] = s->parts[size_t(i)].right;
    return LRESULT(s->parts.size());
}

LRESULT StatusBar::onSetText(HWND hwnd, UINT partAndFlags, LPCSTR text) {
    State* s = st(hwnd);
    int part = int(partAndFlags & 0xFF);
    UINT flags = partAndFlags & 0xFF00;
    State::Part* p = nullptr;
    if (part == SB_SIMPLEID)
        p = &s->simplePart;
    else if (part < int(s->parts.size()))
        p = &s->parts[size_t(part)];
    if (!p) return FALSE;
    p->flags = flags;
    if (flags & SBT_OWNERDRAW) {
        p->ownerData = reinterpret_cast<LPARAM>(text);
        p->text.clear();
    } else {
        p->text = text ? text : "";
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

LRESULT StatusBar::onGetText(HWND hwnd, int part, LPSTR out, bool lengthOnly) {
    State* s = st(hwnd);
    const State::Part* p = nullptr;
    if (part == SB_SIMPLEID)
        p = &s->simplePart;
    else if (part >= 0 && part < int(s->parts.size()))
        p = &s->parts[size_t(part)];
    if (!p) return 0;
    if (p->flags & SBT_OWNERDRAW) return lengthOnly ? 0 : p->ownerData;
    if (!lengthOnly && out) {
        std::copy(p->text.begin(), p->text.end(), out);
        out[p->text.size()] = 0;
    }
    // The length in the low word, the drawing flags in the high word.
    return MAKELONG(WORD(p->text.size()), WORD(p->flags));
}

LRESULT StatusBar::onGetRect(HWND hwnd, int part, RECT* out) {
    State* s = st(hwnd);
    if (!out) return FALSE;
    if (s->simple) {
        if (part != 0 && part != SB_SIMPLEID) return FALSE;
        *out = partRect(hwnd, 0);
        return TRUE;
    }
    if (part < 0 || part >= int(s->parts.size())) return FALSE;
    *out = partRect(hwnd, part);
    return TRUE;
}

LRESULT StatusBar::onSimple(HWND hwnd, bool simple) {
    State* s = st(hwnd);
    s->simple = simple;
    InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

LRESULT StatusBar::onSize(HWND hwnd) {
    DWORD style = styleOf(hwnd);
    HWND parent = GetParent(hwnd);
    if ((style & CCS_NORESIZE) || !parent) return 0;
    RECT pr{};
    GetClientRect(parent, &pr);
    int h = barHeight(hwnd);
    int y = ((style & CCS_BOTTOM) == CCS_TOP) ? 0 : pr.bottom - h;
    SetWindowPos(hwnd, nullptr, 0, y, pr.right, h, SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

void StatusBar::paint(HWND hwnd, HDC dc) {
    State* s = st(hwnd);
    RECT client{};
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ old =
        SelectObject(dc, s->font ? static_cast<HGDIOBJ>(s->font) : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    // The grip keeps the bottom-right square: a part that reaches it stops short of it.
    int gripLeft =
        (styleOf(hwnd) & SBARS_SIZEGRIP) ? client.right - (client.bottom - client.top) : client.right;
    auto clearOfGrip = [&](RECT r) {
        if (r.right > gripLeft) r.right = std::max(r.left, LONG(gripLeft));
        return r;
    };
    if (s->simple) {
        drawPart(hwnd, dc, s->simplePart, clearOfGrip(partRect(hwnd, 0)), SB_SIMPLEID);
    } else {
        for (size_t i = 0; i < s->parts.size(); ++i)
            drawPart(hwnd, dc, s->parts[i], clearOfGrip(partRect(hwnd, int(i))), int(i));
    }
    if (styleOf(hwnd) & SBARS_SIZEGRIP) {
        // The grip: three diagonal ridges in the bottom-right corner.
        for (int k = 0; k < 3; ++k) {
            int off = 4 + k * 4;
            HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
            HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
            HGDIOBJ op = SelectObject(dc, dark);
            MoveToEx(dc, client.right - off, client.bottom - 1, nullptr);
            LineTo(dc, client.right, client.bottom - 1 - off);
            SelectObject(dc, light);
            MoveToEx(dc, client.right - off - 1, client.bottom - 1, nullptr);
            LineTo(dc, client.right, client.bottom - 2 - off);
            SelectObject(dc, op);
            DeleteObject(light);
            DeleteObject(dark);
        }
    }
    SelectObject(dc, old);
}

LRESULT CALLBACK statusBarProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) return DefWindowProcA(hwnd, msg, wp, lp);
    if (msg == WM_CREATE) return StatusBar::onCreate(hwnd, reinterpret_cast<const CREATESTRUCTA*>(lp));
    StatusBar::State* s = st(hwnd);
    if (!s) return DefWindowProcA(hwnd, msg, wp, lp);
    switch (msg) {
        case SB_SETPARTS:
            return StatusBar::onSetParts(hwnd, int(wp), reinterpret_cast<const int*>(lp));
        case SB_GETPARTS:
            return StatusBar::onGetParts(hwnd, int(wp), reinterpret_cast<int*>(lp));
        case SB_SETTEXTA:
            return StatusBar::onSetText(hwnd, UINT(wp), reinterpret_cast<LPCSTR>(lp));
        case SB_GETTEXTA:
            return StatusBar::onGetText(hwnd, int(wp), reinterpret_cast<LPSTR>(lp), false);
        case SB_GETTEXTLENGTHA:
            return StatusBar::onGetText(hwnd, int(wp), nullptr, true);
        case SB_GETRECT:
            return StatusBar::onGetRect(hwnd, int(wp), reinterpret_cast<RECT*>(lp));
        case SB_SIMPLE:
            return StatusBar::onSimple(hwnd, wp != 0);
        case SB_ISSIMPLE:
            return s->simple ? TRUE : FALSE;
        case SB_SETMINHEIGHT:
            s->minHeight = int(wp);
            return 0;
        case SB_GETBORDERS: {
            int* out = reinterpret_cast<int*>(lp);
            if (!out) return FALSE;
            out[0] = kHorzBorder;
            out[1] = kVertBorder;
            out[2] = kBetween;
            return TRUE;
        }
        case WM_SETTEXT:
            return StatusBar::onSetText(hwnd, 0, reinterpret_cast<LPCSTR>(lp));
        case WM_GETTEXTLENGTH:
            return LOWORD(StatusBar::onGetText(hwnd, 0, nullptr, true));
        case WM_SETFONT:
            s->font = reinterpret_cast<HFONT>(wp);
            if (LOWORD(lp)) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(s->font);
        case WM_SIZE:
            return StatusBar::onSize(hwnd);
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            StatusBar::paint(hwnd, dc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_DESTROY:
            freeState<StatusBar::State>(hwnd);
            return 0;
        default:
            return DefWindowProcA(hwnd, msg, wp, lp);
    }
}

}  // namespace inkw::comctl

extern "C" HWND WINAPI CreateStatusWindowA(LONG style, LPCSTR lpszText, HWND hwndParent, UINT wID) {
    return inkw::barrier::lastError("CreateStatusWindowA", HWND(nullptr), [&]() -> HWND {
        InitCommonControls();
        return CreateWindowExA(0, STATUSCLASSNAMEA, lpszText, DWORD(style), 0, 0, 0, 0, hwndParent,
                               reinterpret_cast<HMENU>(UINT_PTR(wID)), nullptr, nullptr);
    });
}
