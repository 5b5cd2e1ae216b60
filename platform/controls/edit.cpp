// The edit control. Offsets are byte offsets into the CP932 text; every offset the control keeps
// lies on a character boundary.
#include "edit.h"

#include <algorithm>

#include <controls/controls.h>
#include "draw.h"

namespace inkw::controls {

struct Edit::State {
    std::string text;
    size_t anchor = 0;  // the fixed end of the selection
    size_t caret = 0;   // the moving end, where the caret stands
    size_t limit = 30000;
    bool modified = false;
    bool focused = false;
    BYTE pendingLead = 0;  // the first byte of a double-byte character typed in two WM_CHARs
    char passwordChar = 0;
    HFONT font = nullptr;
    int scroll = 0;  // pixels scrolled off the left
};

static bool isLead(BYTE b) { return IsDBCSLeadByte(b) != FALSE; }

// The limit a zero EM_LIMITTEXT sets: the largest text the system allows.
static size_t largestLimit() { return (GetVersion() & 0x80000000u) ? 0x7FFE : 0x7FFFFFFE; }

size_t Edit::clampToChar(const std::string& text, size_t index) {
    if (index >= text.size()) return text.size();
    size_t i = 0;
    while (i < index) {
        size_t step = isLead(BYTE(text[i])) && i + 1 < text.size() ? 2 : 1;
        if (i + step > index) break;
        i += step;
    }
    return i;
}

static size_t prevChar(const std::string& t, size_t i) {
    if (i == 0) return 0;
    const char* base = t.c_str();
    return size_t(CharPrevA(base, base + i) - base);
}

static size_t nextChar(const std::string& t, size_t i) {
    if (i >= t.size()) return t.size();
    return std::min(t.size(), i + (isLead(BYTE(t[i])) && i + 1 < t.size() ? 2 : 1));
}

LRESULT Edit::onCreate(HWND hwnd, const CREATESTRUCTA* cs) {
    State* s = stateOf<State>(hwnd);
    if (styleOf(hwnd) & ES_PASSWORD) s->passwordChar = '*';
    if (cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) s->text = cs->lpszName;
    return 0;
}

LRESULT Edit::onGetDlgCode(HWND hwnd) {
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    if (styleOf(hwnd) & ES_MULTILINE) code |= DLGC_WANTALLKEYS;
    return code;
}

void Edit::changed(HWND hwnd) {
    State* s = stateOf<State>(hwnd);
    s->modified = true;
    InvalidateRect(hwnd, nullptr, TRUE);
    notifyParent(hwnd, EN_UPDATE);
    if (IsWindow(hwnd)) notifyParent(hwnd, EN_CHANGE);
}

LRESULT Edit::onSetText(HWND hwnd, LPCSTR text) {
    // Setting the text is not typing: the limit does not apply.
    State* s = stateOf<State>(hwnd);
    s->text = text ? text : "";
    s->anchor = s->caret = 0;
    s->pendingLead = 0;
    s->scroll = 0;
    s->modified = false;
    InvalidateRect(hwnd, nullptr, TRUE);
    notifyParent(hwnd, EN_UPDATE);
    if (IsWindow(hwnd)) notifyParent(hwnd, EN_CHANGE);
    return TRUE;
}

LRESULT Edit::onGetText(HWND hwnd, size_t max, LPSTR out) {
    if (!out || max == 0) return 0;
    State* s = stateOf<State>(hwnd);
    size_t n = clampToChar(s->text, std::min(s->text.size(), max - 1));
    std::copy_n(s->text.data(), n, out);
    out[n] = 0;
    return LRESULT(n);
}

bool Edit::insert(HWND hwnd, const std::string& text, bool notify) {
    State* s = stateOf<State>(hwnd);
    size_t lo = std::min(s->anchor, s->caret), hi = std::max(s->anchor, s->caret);
    size_t room = s->limit > s->text.size() - (hi - lo) ? s->limit - (s->text.size() - (hi - lo)) : 0;
    std::string fit = text.substr(0, clampToChar(text, std::min(room, text.size())));
    bool truncated = fit.size() < text.size();
    if (fit.empty() && hi == lo) {
        if (truncated) notifyParent(hwnd, EN_MAXTEXT);
        return false;
    }
    s->text.replace(lo, hi - lo, fit);
    s->anchor = s->caret = lo + fit.size();
    // The parent hears that the text was cut before it hears of the change.
    if (truncated) notifyParent(hwnd, EN_MAXTEXT);
    if (!IsWindow(hwnd)) return true;
    if (notify)
        changed(hwnd);
    else
        InvalidateRect(hwnd, nullptr, TRUE);
    return true;
}

LRESULT Edit::onChar(HWND hwnd, BYTE ch) {
    State* s = stateOf<State>(hwnd);
    DWORD style = styleOf(hwnd);
    if (s->pendingLead) {
        std::string pair{char(s->pendingLead), char(ch)};
        s->pendingLead = 0;
        if (style & (ES_READONLY | ES_NUMBER)) return 0;
        insert(hwnd, pair, true);
        return 0;
    }
    if (ch == '\b') {
        if (style & ES_READONLY) return 0;
        if (s->anchor == s->caret) {
            if (s->caret == 0) return 0;
            s->anchor = prevChar(s->text, s->caret);
        }
        insert(hwnd, "", true);
        return 0;
    }
    if (ch < 0x20 || ch == 0x7F) return 0;
    if (isLead(ch)) {
        s->pendingLead = ch;
        return 0;
    }
    if (style & ES_READONLY) return 0;
    if ((style & ES_NUMBER) && !(ch >= '0' && ch <= '9')) return 0;
    char c = char(ch);
    if ((style & ES_UPPERCASE) && c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if ((style & ES_LOWERCASE) && c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    insert(hwnd, std::string(1, c), true);
    return 0;
}

LRESULT Edit::onKeyDown(HWND hwnd, UINT vk) {
    State* s = stateOf<State>(hwnd);
    bool shift = GetKeyState(VK_SHIFT) < 0;
    size_t to = s->caret;
    switch (vk) {
        case VK_LEFT:
            to = (!shift && s->anchor != s->caret) ? std::min(s->anchor, s->caret)
                                                   : prevChar(s->text, s->caret);
            break;
        case VK_RIGHT:
            to = (!shift && s->anchor != s->caret) ? std::max(s->anchor, s->caret)
                                                   : nextChar(s->text, s->caret);
            break;
        case VK_HOME:
            to = 0;
            break;
        case VK_END:
            to = s->text.size();
            break;
        case VK_DELETE:
            if (styleOf(hwnd) & ES_READONLY) return 0;
            if (s->anchor == s->caret) s->caret = nextChar(s->text, s->caret);
            if (s->anchor != s->caret) insert(hwnd, "", true);
            return 0;
        default:
            return 0;
    }
    s->caret = to;
    if (!shift) s->anchor = to;
    InvalidateRect(hwnd, nullptr, FALSE);
    return 0;
}

LRESULT Edit::onGetSel(HWND hwnd, DWORD* start, DWORD* end) {
    State* s = stateOf<State>(hwnd);
    DWORD lo = DWORD(std::min(s->anchor, s->caret)), hi = DWORD(std::max(s->anchor, s->caret));
    if (start) *start = lo;
    if (end) *end = hi;
    if (lo > 0xFFFF || hi > 0xFFFF) return -1;
    return MAKELONG(lo, hi);
}

LRESULT Edit::onSetSel(HWND hwnd, int start, int end) {
    State* s = stateOf<State>(hwnd);
    if (start == -1) {
        // Deselects; the caret stays where it is.
        s->anchor = s->caret;
    } else {
        size_t len = s->text.size();
        size_t a = clampToChar(s->text, size_t(std::max(start, 0)));
        size_t b = end < 0 ? len : clampToChar(s->text, size_t(end));
        if (size_t(start) > len) a = len;
        s->anchor = std::min(a, b);
        s->caret = std::max(a, b);
        if (end >= 0 && end < start) {
            s->anchor = std::max(a, b);
            s->caret = std::min(a, b);
        }
    }
    InvalidateRect(hwnd, nullptr, FALSE);
    return 0;
}

LRESULT Edit::onReplaceSel(HWND hwnd, LPCSTR text) {
    insert(hwnd, text ? text : "", true);
    return 0;
}

LRESULT Edit::onLimitText(HWND hwnd, size_t limit) {
    stateOf<State>(hwnd)->limit = limit ? limit : largestLimit();
    return 0;
}

int Edit::xOf(HWND hwnd, size_t index) {
    State* s = stateOf<State>(hwnd);
    std::string shown = s->passwordChar ? std::string(s->text.size(), s->passwordChar) : s->text;
    // A password shows one mark per character, not per byte.
    if (s->passwordChar) {
        size_t chars = 0;
        for (size_t i = 0; i < index; i = nextChar(s->text, i)) ++chars;
        shown.assign(chars, s->passwordChar);
        return 1 + textWidth(s->font, shown) - s->scroll;
    }
    return 1 + textWidth(s->font, s->text.substr(0, index)) - s->scroll;
}

size_t Edit::charAt(HWND hwnd, int x) {
    State* s = stateOf<State>(hwnd);
    size_t best = 0;
    for (size_t i = 0;; i = nextChar(s->text, i)) {
        int here = xOf(hwnd, i);
        size_t next = nextChar(s->text, i);
        if (i >= s->text.size()) return i;
        int mid = (here + xOf(hwnd, next)) / 2;
        if (x < mid) return i;
        best = next;
        if (next >= s->text.size()) return best;
    }
}

LRESULT Edit::onPosFromChar(HWND hwnd, size_t index) {
    State* s = stateOf<State>(hwnd);
    if (index >= s->text.size()) return -1;  // documented: past the last character
    return MAKELONG(WORD(xOf(hwnd, clampToChar(s->text, index))), 1);
}

LRESULT Edit::onCharFromPos(HWND hwnd, POINT at) { return MAKELONG(WORD(charAt(hwnd, at.x)), 0); }

LRESULT Edit::onButtonDown(HWND hwnd, POINT at) {
    if (GetFocus() != hwnd) SetFocus(hwnd);
    if (!IsWindow(hwnd)) return 0;
    State* s = stateOf<State>(hwnd);
    s->anchor = s->caret = charAt(hwnd, at.x);
    InvalidateRect(hwnd, nullptr, FALSE);
    return 0;
}

LRESULT Edit::onFocus(HWND hwnd, bool gained) {
    State* s = stateOf<State>(hwnd);
    s->focused = gained;
    s->pendingLead = 0;
    InvalidateRect(hwnd, nullptr, FALSE);
    notifyParent(hwnd, gained ? EN_SETFOCUS : EN_KILLFOCUS);
    return 0;
}

LRESULT Edit::onPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    State* s = stateOf<State>(hwnd);
    EditLook look;
    if (s->passwordChar) {
        size_t chars = 0;
        for (size_t i = 0; i < s->text.size(); i = nextChar(s->text, i)) ++chars;
        look.shown.assign(chars, s->passwordChar);
    } else {
        look.shown = s->text;
    }
    look.selStart = int(std::min(s->anchor, s->caret));
    look.selEnd = int(std::max(s->anchor, s->caret));
    look.focused = s->focused;
    look.enabled = IsWindowEnabled(hwnd) != FALSE;
    look.readOnly = (styleOf(hwnd) & ES_READONLY) != 0;
    look.font = s->font;
    drawEdit(hwnd, dc, look);
    EndPaint(hwnd, &ps);
    return 0;
}

LRESULT Edit::dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_NCCREATE:
            attachState<State>(hwnd);
            break;
        case WM_NCDESTROY:
            freeState<State>(hwnd);
            break;
    }
    State* s = stateOf<State>(hwnd);
    if (!s) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_CREATE:
            return onCreate(hwnd, reinterpret_cast<CREATESTRUCTA*>(lParam));
        case WM_GETDLGCODE:
            return onGetDlgCode(hwnd);
        case WM_SETTEXT:
            return onSetText(hwnd, reinterpret_cast<LPCSTR>(lParam));
        case WM_GETTEXT:
            return onGetText(hwnd, size_t(wParam), reinterpret_cast<LPSTR>(lParam));
        case WM_GETTEXTLENGTH:
            return LRESULT(s->text.size());
        case WM_CHAR:
            return onChar(hwnd, BYTE(wParam));
        case WM_KEYDOWN:
            return onKeyDown(hwnd, UINT(wParam));
        case WM_CLEAR:
            if (!(styleOf(hwnd) & ES_READONLY) && s->anchor != s->caret) insert(hwnd, "", true);
            return 0;
        case EM_GETSEL:
            return onGetSel(hwnd, reinterpret_cast<DWORD*>(wParam), reinterpret_cast<DWORD*>(lParam));
        case EM_SETSEL:
            return onSetSel(hwnd, int(wParam), int(lParam));
        case EM_REPLACESEL:
            return onReplaceSel(hwnd, reinterpret_cast<LPCSTR>(lParam));
        case EM_LIMITTEXT:
            return onLimitText(hwnd, size_t(wParam));
        case EM_GETLIMITTEXT:
            return LRESULT(s->limit);
        case EM_GETMODIFY:
            return s->modified;
        case EM_SETMODIFY:
            s->modified = wParam != 0;
            return 0;
        case EM_SETREADONLY: {
            DWORD style = styleOf(hwnd);
            SetWindowLongA(hwnd, GWL_STYLE,
                           LONG(wParam ? (style | ES_READONLY) : (style & ~DWORD(ES_READONLY))));
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        }
        case EM_SETPASSWORDCHAR:
            s->passwordChar = char(wParam);
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case EM_GETPASSWORDCHAR:
            return BYTE(s->passwordChar);
        case EM_GETLINECOUNT:
            return 1;
        case EM_LINELENGTH:
            return LRESULT(s->text.size());
        case EM_POSFROMCHAR:
            return onPosFromChar(hwnd, size_t(wParam));
        case EM_CHARFROMPOS:
            return onCharFromPos(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        case EM_SCROLLCARET:
            return TRUE;
        case EM_CANUNDO:
            return FALSE;  // no undo is kept
        case EM_UNDO:
        case WM_UNDO:
            return FALSE;
        case EM_EMPTYUNDOBUFFER:
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            return onButtonDown(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        case WM_SETFOCUS:
            return onFocus(hwnd, true);
        case WM_KILLFOCUS:
            return onFocus(hwnd, false);
        case WM_SETFONT:
            s->font = reinterpret_cast<HFONT>(wParam);
            if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(s->font);
        case WM_ENABLE:
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            return onPaint(hwnd);
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK editProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return Edit::dispatch(hwnd, msg, wParam, lParam);
}

}  // namespace inkw::controls
