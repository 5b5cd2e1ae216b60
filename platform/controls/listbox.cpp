// The list box control.
#include "listbox.h"

#include <algorithm>
#include <cstring>

#include <controls/controls.h>
#include "draw.h"

namespace inkw::controls {

// ---- Items ----

int ItemList::sortedPosition(const std::string& text) const {
    int i = 0;
    while (i < count() && compareItems(items[size_t(i)].text, text) < 0) ++i;
    return i;
}

int ItemList::insert(int index, Item item) {
    if (index < 0 || index > count()) index = count();
    items.insert(items.begin() + index, std::move(item));
    if (selected >= index) ++selected;
    return index;
}

void ItemList::remove(int index) {
    items.erase(items.begin() + index);
    if (selected == index)
        selected = -1;
    else if (selected > index)
        --selected;
}

int ItemList::find(int start, const std::string& text, bool exact) const {
    int n = count();
    if (n == 0) return -1;
    int first = (start < 0 || start >= n) ? 0 : start + 1;
    for (int k = 0; k < n; ++k) {
        int i = (first + k) % n;
        const std::string& t = items[size_t(i)].text;
        if (exact ? compareItems(t, text) == 0 : startsWithNoCase(t, text)) return i;
    }
    return -1;
}

// ---- The control ----

struct ListBox::State {
    ItemList list;
    int top = 0;
    int itemHeight = 16;
    int askedHeight = 0;      // the window height asked for at creation
    bool scrollable = false;  // created with WS_VSCROLL: the bar shows when the items overflow
    int frameHeight = 0;      // the window's height less its client height
    bool focused = false;
    HFONT font = nullptr;
};

bool ListBox::ownerDraw(HWND hwnd) {
    return (styleOf(hwnd) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}
bool ListBox::hasStrings(HWND hwnd) { return !ownerDraw(hwnd) || (styleOf(hwnd) & LBS_HASSTRINGS); }

LRESULT ListBox::onCreate(HWND hwnd) {
    State* s = stateOf<State>(hwnd);
    s->itemHeight = fontMetrics(nullptr).height;
    if (styleOf(hwnd) & LBS_OWNERDRAWFIXED) {
        // The owner tells the height of its items once, before the list is used.
        MEASUREITEMSTRUCT mis{};
        mis.CtlType = ODT_LISTBOX;
        mis.CtlID = UINT(idOf(hwnd));
        mis.itemID = 0;
        RECT rc;
        GetClientRect(hwnd, &rc);
        mis.itemWidth = UINT(rc.right);
        mis.itemHeight = UINT(s->itemHeight);
        if (HWND parent = GetParent(hwnd))
            SendMessageA(parent, WM_MEASUREITEM, WPARAM(mis.CtlID), reinterpret_cast<LPARAM>(&mis));
        if (mis.itemHeight > 0) s->itemHeight = int(mis.itemHeight);
    }
    RECT wr, cr;
    GetWindowRect(hwnd, &wr);
    GetClientRect(hwnd, &cr);
    s->askedHeight = wr.bottom - wr.top;
    s->frameHeight = (wr.bottom - wr.top) - cr.bottom;
    fitHeight(hwnd);
    s->scrollable = (styleOf(hwnd) & WS_VSCROLL) != 0;
    updateScrollBar(hwnd);
    return 0;
}

void ListBox::updateScrollBar(HWND hwnd) {
    State* s = stateOf<State>(hwnd);
    if (!s->scrollable) return;
    // The bar says which rows are in view; it goes when all are, or stays disabled with
    // LBS_DISABLENOSCROLL.
    SCROLLINFO si{sizeof si,
                  SIF_RANGE | SIF_PAGE | SIF_POS,
                  0,
                  std::max(0, s->list.count() - 1),
                  UINT(visibleRows(hwnd)),
                  s->top,
                  0};
    if (styleOf(hwnd) & LBS_DISABLENOSCROLL) si.fMask |= SIF_DISABLENOSCROLL;
    SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
}

LRESULT ListBox::onVScroll(HWND hwnd, UINT code, WORD thumb) {
    State* s = stateOf<State>(hwnd);
    int rows = visibleRows(hwnd), last = std::max(0, s->list.count() - rows), top = s->top;
    switch (code) {
        case SB_LINEUP:
            --top;
            break;
        case SB_LINEDOWN:
            ++top;
            break;
        case SB_PAGEUP:
            top -= rows;
            break;
        case SB_PAGEDOWN:
            top += rows;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            // The bar holds all of the place while the person drags; the message 16 bits of it.
            SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
            top = GetScrollInfo(hwnd, SB_VERT, &si) && WORD(si.nTrackPos) == thumb ? si.nTrackPos : thumb;
            break;
        }
        case SB_TOP:
            top = 0;
            break;
        case SB_BOTTOM:
            top = last;
            break;
        default:
            return 0;
    }
    top = std::clamp(top, 0, last);
    if (top != s->top) {
        s->top = top;
        InvalidateRect(hwnd, nullptr, TRUE);
        updateScrollBar(hwnd);
    }
    return 0;
}

void ListBox::fitHeight(HWND hwnd) {
    State* s = stateOf<State>(hwnd);
    if (styleOf(hwnd) & LBS_NOINTEGRALHEIGHT) return;
    // The list shows whole items only: the window loses the part row at its foot.
    int client = s->askedHeight - s->frameHeight;
    int extra = client % std::max(1, s->itemHeight);
    if (client <= s->itemHeight) extra = 0;
    RECT wr;
    GetWindowRect(hwnd, &wr);
    int want = s->askedHeight - extra;
    if (wr.bottom - wr.top != want)
        SetWindowPos(hwnd, nullptr, 0, 0, wr.right - wr.left, want,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

static std::string valueText(LPARAM value) {
    auto* text = reinterpret_cast<LPCSTR>(value);
    return text ? std::string(text) : std::string();
}

LRESULT ListBox::onAddString(HWND hwnd, LPARAM value) {
    State* s = stateOf<State>(hwnd);
    ItemList::Item item;
    if (hasStrings(hwnd))
        item.text = valueText(value);
    else
        item.data = ULONG_PTR(value);
    int at = s->list.count();
    if ((styleOf(hwnd) & LBS_SORT) && hasStrings(hwnd)) at = s->list.sortedPosition(item.text);
    int index = s->list.insert(at, std::move(item));
    updateScrollBar(hwnd);
    InvalidateRect(hwnd, nullptr, TRUE);
    return index;
}

LRESULT ListBox::onInsertString(HWND hwnd, int index, LPARAM value) {
    State* s = stateOf<State>(hwnd);
    if (index < -1 || index > s->list.count()) return LB_ERR;
    ItemList::Item item;
    if (hasStrings(hwnd))
        item.text = valueText(value);
    else
        item.data = ULONG_PTR(value);
    int at = s->list.insert(index, std::move(item));
    updateScrollBar(hwnd);
    InvalidateRect(hwnd, nullptr, TRUE);
    return at;
}

void ListBox::deleteItemNotice(HWND hwnd, int index) {
    if (!ownerDraw(hwnd)) return;
    State* s = stateOf<State>(hwnd);
    DELETEITEMSTRUCT dis{};
    dis.CtlType = ODT_LISTBOX;
    dis.CtlID = UINT(idOf(hwnd));
    dis.itemID = UINT(index);
    dis.hwndItem = hwnd;
    dis.itemData = s->list.items[size_t(index)].data;
    if (HWND parent = GetParent(hwnd))
        SendMessageA(parent, WM_DELETEITEM, WPARAM(dis.CtlID), reinterpret_cast<LPARAM>(&dis));
}

LRESULT ListBox::onDeleteString(HWND hwnd, int index) {
    State* s = stateOf<State>(hwnd);
    if (!s->list.valid(index)) return LB_ERR;
    deleteItemNotice(hwnd, index);
    s->list.remove(index);
    s->top = std::max(0, std::min(s->top, s->list.count() - 1));
    updateScrollBar(hwnd);
    InvalidateRect(hwnd, nullptr, TRUE);
    return s->list.count();
}

LRESULT ListBox::onResetContent(HWND hwnd) {
    State* s = stateOf<State>(hwnd);
    for (int i = s->list.count() - 1; i >= 0; --i) deleteItemNotice(hwnd, i);
    s->list.items.clear();
    s->list.selected = -1;
    s->top = 0;
    updateScrollBar(hwnd);
    InvalidateRect(hwnd, nullptr, TRUE);
    return LB_OKAY;
}

int ListBox::visibleRows(HWND hwnd) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    return std::max(1, int(rc.bottom) / std::max(1, stateOf<State>(hwnd)->itemHeight));
}

void ListBox::ensureVisible(HWND hwnd, int index) {
    State* s = stateOf<State>(hwnd);
    if (index < 0) return;
    int rows = visibleRows(hwnd);
    if (index < s->top)
        s->top = index;
    else if (index >= s->top + rows)
        s->top = index - rows + 1;
    updateScrollBar(hwnd);
}

LRESULT ListBox::onSetCurSel(HWND hwnd, int index) {
    State* s = stateOf<State>(hwnd);
    if (styleOf(hwnd) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) return LB_ERR;
    if (index == -1) {
        s->list.selected = -1;
        InvalidateRect(hwnd, nullptr, TRUE);
        return LB_ERR;  // documented: -1 answers LB_ERR although nothing failed
    }
    if (!s->list.valid(index)) return LB_ERR;
    s->list.selected = index;
    ensureVisible(hwnd, index);
    InvalidateRect(hwnd, nullptr, TRUE);
    return index;
}

LRESULT ListBox::onGetText(HWND hwnd, int index, LPSTR out) {
    State* s = stateOf<State>(hwnd);
    if (!s->list.valid(index) || !out) return LB_ERR;
    const auto& item = s->list.items[size_t(index)];
    if (!hasStrings(hwnd)) {
        std::memcpy(out, &item.data, sizeof item.data);
        return LRESULT(sizeof item.data);
    }
    std::memcpy(out, item.text.c_str(), item.text.size() + 1);
    return LRESULT(item.text.size());
}

LRESULT ListBox::onGetTextLen(HWND hwnd, int index) {
    State* s = stateOf<State>(hwnd);
    if (!s->list.valid(index)) return LB_ERR;
    return hasStrings(hwnd) ? LRESULT(s->list.items[size_t(index)].text.size()) : LRESULT(sizeof(ULONG_PTR));
}

LRESULT ListBox::onFind(HWND hwnd, int start, LPCSTR text, bool exact) {
    State* s = stateOf<State>(hwnd);
    if (!text) return LB_ERR;
    if (!hasStrings(hwnd)) {
        // Without strings, the items are found by their data.
        int n = s->list.count();
        for (int k = 0; k < n; ++k) {
            int i = (start + 1 + k) % n;
            if (s->list.items[size_t(i)].data == reinterpret_cast<ULONG_PTR>(text)) return i;
        }
        return LB_ERR;
    }
    int found = s->list.find(start, text, exact);
    return found < 0 ? LB_ERR : found;
}

LRESULT ListBox::onSelectString(HWND hwnd, int start, LPCSTR text) {
    LRESULT found = onFind(hwnd, start, text, false);
    if (found == LB_ERR) return LB_ERR;
    return onSetCurSel(hwnd, int(found));
}

LRESULT ListBox::onGetItemRect(HWND hwnd, int index, RECT* out) {
    State* s = stateOf<State>(hwnd);
    if (!out) return LB_ERR;
    if (!s->list.valid(index) && !(index == 0 && s->list.count() == 0)) return LB_ERR;
    RECT rc;
    GetClientRect(hwnd, &rc);
    out->left = 0;
    out->right = rc.right;
    out->top = (index - s->top) * s->itemHeight;
    out->bottom = out->top + s->itemHeight;
    return 1;
}

LRESULT ListBox::onSetTopIndex(HWND hwnd, int index) {
    State* s = stateOf<State>(hwnd);
    if (!s->list.valid(index)) return LB_ERR;
    s->top = index;
    InvalidateRect(hwnd, nullptr, TRUE);
    updateScrollBar(hwnd);
    return 0;
}

void ListBox::userSelect(HWND hwnd, int index) {
    State* s = stateOf<State>(hwnd);
    if (!s->list.valid(index) || index == s->list.selected) return;
    s->list.selected = index;
    ensureVisible(hwnd, index);
    InvalidateRect(hwnd, nullptr, TRUE);
    if (styleOf(hwnd) & LBS_NOTIFY) notifyParent(hwnd, LBN_SELCHANGE);
}

LRESULT ListBox::onKeyDown(HWND hwnd, UINT vk) {
    State* s = stateOf<State>(hwnd);
    int n = s->list.count();
    if (n == 0) return 0;
    int cur = s->list.selected, rows = visibleRows(hwnd), to = cur;
    switch (vk) {
        case VK_UP:
            to = cur < 0 ? 0 : std::max(0, cur - 1);
            break;
        case VK_DOWN:
            to = cur < 0 ? 0 : std::min(n - 1, cur + 1);
            break;
        case VK_HOME:
            to = 0;
            break;
        case VK_END:
            to = n - 1;
            break;
        case VK_PRIOR:
            to = std::max(0, (cur < 0 ? 0 : cur) - (rows - 1));
            break;
        case VK_NEXT:
            to = std::min(n - 1, (cur < 0 ? 0 : cur) + (rows - 1));
            break;
        default:
            return 0;
    }
    userSelect(hwnd, to);
    return 0;
}

LRESULT ListBox::onChar(HWND hwnd, BYTE ch) {
    if (!hasStrings(hwnd) || ch < 0x20) return 0;
    State* s = stateOf<State>(hwnd);
    int found = s->list.find(s->list.selected, std::string(1, char(ch)), false);
    if (found >= 0) userSelect(hwnd, found);
    return 0;
}

int ListBox::itemAt(HWND hwnd, POINT at) {
    State* s = stateOf<State>(hwnd);
    if (at.y < 0) return -1;
    int index = s->top + at.y / std::max(1, s->itemHeight);
    return s->list.valid(index) ? index : -1;
}

LRESULT ListBox::onButtonDown(HWND hwnd, POINT at) {
    if (GetFocus() != hwnd) SetFocus(hwnd);
    if (!IsWindow(hwnd)) return 0;
    int index = itemAt(hwnd, at);
    if (index >= 0) userSelect(hwnd, index);
    return 0;
}

LRESULT ListBox::onDoubleClick(HWND hwnd, POINT at) {
    onButtonDown(hwnd, at);
    if (IsWindow(hwnd) && (styleOf(hwnd) & LBS_NOTIFY) && itemAt(hwnd, at) >= 0)
        notifyParent(hwnd, LBN_DBLCLK);
    return 0;
}

LRESULT ListBox::onFocus(HWND hwnd, bool gained) {
    stateOf<State>(hwnd)->focused = gained;
    InvalidateRect(hwnd, nullptr, FALSE);
    notifyParent(hwnd, gained ? LBN_SETFOCUS : LBN_KILLFOCUS);
    return 0;
}

LRESULT ListBox::onPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    State* s = stateOf<State>(hwnd);
    int rows = visibleRows(hwnd) + 1;
    if (ownerDraw(hwnd)) {
        HWND parent = GetParent(hwnd);
        for (int i = s->top; i < s->list.count() && i < s->top + rows && parent; ++i) {
            DRAWITEMSTRUCT dis{};
            dis.CtlType = ODT_LISTBOX;
            dis.CtlID = UINT(idOf(hwnd));
            dis.itemID = UINT(i);
            dis.itemAction = ODA_DRAWENTIRE;
            dis.itemState = (i == s->list.selected ? ODS_SELECTED : 0) |
                            (s->focused && i == s->list.selected ? ODS_FOCUS : 0) |
                            (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
            dis.hwndItem = hwnd;
            dis.hDC = dc;
            onGetItemRect(hwnd, i, &dis.rcItem);
            dis.itemData = s->list.items[size_t(i)].data;
            SendMessageA(parent, WM_DRAWITEM, WPARAM(dis.CtlID), reinterpret_cast<LPARAM>(&dis));
        }
    } else {
        ListLook look;
        for (int i = s->top; i < s->list.count() && i < s->top + rows; ++i)
            look.texts.push_back(s->list.items[size_t(i)].text);
        look.top = s->top;
        look.selected = s->list.selected;
        look.itemHeight = s->itemHeight;
        look.focused = s->focused;
        look.enabled = IsWindowEnabled(hwnd) != FALSE;
        look.font = s->font;
        drawList(hwnd, dc, look);
    }
    EndPaint(hwnd, &ps);
    return 0;
}

LRESULT ListBox::dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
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
    int index = int(wParam);
    switch (msg) {
        case WM_CREATE:
            return onCreate(hwnd);
        case WM_DESTROY:
            onResetContent(hwnd);
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case LB_ADDSTRING:
            return onAddString(hwnd, lParam);
        case LB_INSERTSTRING:
            return onInsertString(hwnd, index, lParam);
        case LB_DELETESTRING:
            return onDeleteString(hwnd, index);
        case LB_RESETCONTENT:
            return onResetContent(hwnd);
        case LB_SETCURSEL:
            return onSetCurSel(hwnd, index);
        case LB_GETCURSEL:
            return s->list.selected < 0 ? LB_ERR : s->list.selected;
        case LB_GETSEL:
            return s->list.valid(index) ? (index == s->list.selected ? 1 : 0) : LB_ERR;
        case LB_SETSEL:
            return LB_ERR;  // single-selection lists only
        case LB_GETCOUNT:
            return s->list.count();
        case LB_GETTEXT:
            return onGetText(hwnd, index, reinterpret_cast<LPSTR>(lParam));
        case LB_GETTEXTLEN:
            return onGetTextLen(hwnd, index);
        case LB_GETITEMDATA:
            return s->list.valid(index) ? LRESULT(s->list.items[size_t(index)].data) : LB_ERR;
        case LB_SETITEMDATA:
            if (!s->list.valid(index)) return LB_ERR;
            s->list.items[size_t(index)].data = ULONG_PTR(lParam);
            return TRUE;
        case LB_FINDSTRING:
            return onFind(hwnd, index, reinterpret_cast<LPCSTR>(lParam), false);
        case LB_FINDSTRINGEXACT:
            return onFind(hwnd, index, reinterpret_cast<LPCSTR>(lParam), true);
        case LB_SELECTSTRING:
            return onSelectString(hwnd, index, reinterpret_cast<LPCSTR>(lParam));
        case LB_GETITEMRECT:
            return onGetItemRect(hwnd, index, reinterpret_cast<RECT*>(lParam));
        case LB_GETITEMHEIGHT:
            return s->itemHeight;
        case LB_SETITEMHEIGHT:
            if (LOWORD(lParam) == 0 || LOWORD(lParam) > 255) return LB_ERR;
            s->itemHeight = LOWORD(lParam);
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case LB_GETTOPINDEX:
            return s->top;
        case LB_SETTOPINDEX:
            return onSetTopIndex(hwnd, index);
        case WM_VSCROLL:
            return onVScroll(hwnd, UINT(LOWORD(wParam)), HIWORD(wParam));
        case WM_KEYDOWN:
            return onKeyDown(hwnd, UINT(wParam));
        case WM_CHAR:
            return onChar(hwnd, BYTE(wParam));
        case WM_LBUTTONDOWN:
            return onButtonDown(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        case WM_LBUTTONDBLCLK:
            return onDoubleClick(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        case WM_SETFOCUS:
            return onFocus(hwnd, true);
        case WM_KILLFOCUS:
            return onFocus(hwnd, false);
        case WM_SETFONT:
            s->font = reinterpret_cast<HFONT>(wParam);
            if (!(styleOf(hwnd) & LBS_OWNERDRAWFIXED)) s->itemHeight = fontMetrics(s->font).height;
            fitHeight(hwnd);
            updateScrollBar(hwnd);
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

LRESULT CALLBACK listBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return ListBox::dispatch(hwnd, msg, wParam, lParam);
}

}  // namespace inkw::controls
