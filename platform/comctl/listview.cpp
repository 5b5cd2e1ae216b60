// The list view. Items keep their texts (or LPSTR_TEXTCALLBACKA, asked of the parent with
// LVN_GETDISPINFOA when needed), images, states and lParam; subitems hold the texts of the
// report's further columns. Positions follow from an item's index: rows in the report, columns
// top to bottom in the list, rows of cells left to right in the icon views, which keeps arranging
// trivial. The report scrolls sideways when its columns are wider than the window (the header
// and the rows move together by the origin) and by whole rows up and down; the list scrolls
// sideways by whole columns. The window's own scroll bars say how much there is and where the view
// is, and show only while there is anything to scroll (not with LVS_NOSCROLL). State changes tell
// the parent LVN_ITEMCHANGING (which may refuse) and LVN_ITEMCHANGED.
#include "listview.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#ifndef MK_SHIFT
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#endif
#ifndef VK_SHIFT
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#endif
#ifndef VK_END
#define VK_END 0x23
#define VK_NEXT 0x22
#define VK_LEFT 0x25
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#endif

namespace inkw::comctl {

namespace {
constexpr int kHeaderId = 0;
constexpr int kTextMax = 260;    // what a callback gets to write its text into
constexpr int kLabelMargin = 2;  // between the icon and the label, and inside the label
constexpr int kIconCellX = 75, kIconCellY = 75;
constexpr int kSmallCellX = 120;
constexpr int kScrollLine = 16;  // pixels a line of sideways scrolling moves the report

struct Text {
    bool callback = false;
    std::string value;
};
}  // namespace

struct ListView::State {
    struct Item {
        Text text;
        int image = 0;
        UINT state = 0;
        LPARAM lParam = 0;
        std::map<int, Text> sub;  // by subitem number
    };
    struct Column {
        int fmt = LVCFMT_LEFT;
        int cx = 0;
        std::string text;
        int subItem = 0;
    };
    std::vector<Item> items;
    std::vector<Column> columns;
    HWND header = nullptr;
    HIMAGELIST images[3] = {nullptr, nullptr, nullptr};
    DWORD exStyle = 0;
    UINT callbackMask = 0;
    HFONT font = nullptr;
    bool focused = false;
    int top = 0;               // first row shown in the report and the list
    int originX = 0;           // pixels of the report scrolled off the left
    int anchor = -1;           // where a shift-click range starts
    int listWidth = 0;         // column width of the list view, 0 for the default
    int downItem = -1;         // item under the last button press, for NM_CLICK
    bool syncingBars = false;  // the scroll bars are being set: their WM_SIZE comes back here
    COLORREF bk = CLR_DEFAULT, textColor = CLR_DEFAULT, textBk = CLR_DEFAULT;
    // The height of a line of text in the font it was measured in, kept for every item's bounds.
    LOGFONTA measuredFont{};
    int measuredHeight = -1;
};

namespace {

using State = ListView::State;

State* st(HWND hwnd) { return stateOf<State>(hwnd); }
DWORD viewOf(HWND hwnd) { return styleOf(hwnd) & LVS_TYPEMASK; }
bool validIndex(State* s, int i) { return i >= 0 && i < int(s->items.size()); }

HFONT fontOf(State* s) { return s->font ? s->font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

SIZE imageSize(HIMAGELIST list) {
    int cx = 0, cy = 0;
    if (list) ImageList_GetIconSize(list, &cx, &cy);
    return SIZE{cx, cy};
}

int textHeight(HWND hwnd) {
    State* s = st(hwnd);
    HFONT font = fontOf(s);
    // Measured once per font: the font's description tells a font apart from the one measured
    // before, also when a handle was freed and made again for another font.
    LOGFONTA described{};
    bool known = GetObjectA(font, sizeof described, &described) == sizeof described;
    if (known && s->measuredHeight >= 0 && std::memcmp(&described, &s->measuredFont, sizeof described) == 0)
        return s->measuredHeight;
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    if (known) {
        s->measuredFont = described;
        s->measuredHeight = int(tm.tmHeight);
    }
    return int(tm.tmHeight);
}

int textWidth(HWND hwnd, const std::string& text) {
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, fontOf(st(hwnd)));
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return int(size.cx);
}

int rowHeight(HWND hwnd) {
    State* s = st(hwnd);
    return std::max(textHeight(hwnd) + 1, int(imageSize(s->images[LVSIL_SMALL]).cy) + 1);
}

int headerHeight(HWND hwnd) {
    State* s = st(hwnd);
    if (!s->header || !IsWindowVisible(s->header)) return 0;
    RECT r{};
    GetWindowRect(s->header, &r);
    return r.bottom - r.top;
}

LRESULT notify(HWND hwnd, UINT code, NMHDR* hdr) { return sendNotify(hwnd, code, hdr); }

LRESULT notifyListView(HWND hwnd, UINT code, int item, int sub = 0, UINT changed = 0, UINT newState = 0,
                       UINT oldState = 0, LPARAM param = 0) {
    NMLISTVIEW nm{};
    nm.iItem = item;
    nm.iSubItem = sub;
    nm.uChanged = changed;
    nm.uNewState = newState;
    nm.uOldState = oldState;
    nm.lParam = param;
    return notify(hwnd, code, &nm.hdr);
}

// The text an item or subitem shows, asking the parent for a callback text; LVIF_DI_SETITEM in
// the parent's answer keeps it.
std::string textOf(HWND hwnd, int index, int sub) {
    State* s = st(hwnd);
    State::Item& item = s->items[size_t(index)];
    Text* text = nullptr;
    if (sub == 0)
        text = &item.text;
    else if (auto it = item.sub.find(sub); it != item.sub.end())
        text = &it->second;
    if (!text) return {};
    if (!text->callback) return text->value;
    char buffer[kTextMax] = {};
    NMLVDISPINFOA di{};
    di.item.mask = LVIF_TEXT;
    di.item.iItem = index;
    di.item.iSubItem = sub;
    di.item.lParam = item.lParam;
    di.item.pszText = buffer;
    di.item.cchTextMax = kTextMax;
    notify(hwnd, LVN_GETDISPINFOA, &di.hdr);
    std::string out;
    if (di.item.pszText && di.item.pszText != LPSTR_TEXTCALLBACKA)
        out.assign(di.item.pszText, strnlen(di.item.pszText, kTextMax));
    // The parent's answer may have changed the list (deleted the item); look the item up again.
    if ((di.item.mask & LVIF_DI_SETITEM) && validIndex(s, index)) {
        State::Item& again = s->items[size_t(index)];
        Text& kept = sub == 0 ? again.text : again.sub[sub];
        kept.callback = false;
        kept.value = out;
    }
    return out;
}

int imageOf(HWND hwnd, int index) {
    State* s = st(hwnd);
    State::Item& item = s->items[size_t(index)];
    if (item.image != I_IMAGECALLBACK) return item.image;
    NMLVDISPINFOA di{};
    di.item.mask = LVIF_IMAGE;
    di.item.iItem = index;
    di.item.lParam = item.lParam;
    di.item.iImage = I_IMAGECALLBACK;
    notify(hwnd, LVN_GETDISPINFOA, &di.hdr);
    int image = di.item.iImage;
    if ((di.item.mask & LVIF_DI_SETITEM) && validIndex(s, index)) s->items[size_t(index)].image = image;
    return image;
}

int itemsPerColumn(HWND hwnd) {
    RECT client{};
    GetClientRect(hwnd, &client);
    return std::max(1, int(client.bottom) / rowHeight(hwnd));
}

int listColumnWidth(HWND hwnd) {
    State* s = st(hwnd);
    return s->listWidth > 0 ? s->listWidth : kSmallCellX;
}

int cellsPerRow(HWND hwnd, int cellWidth) {
    RECT client{};
    GetClientRect(hwnd, &client);
    return std::max(1, int(client.right) / cellWidth);
}

int reportWidth(State* s) {
    int w = 0;
    for (const auto& c : s->columns) w += c.cx;
    return w;
}

int clientWidth(HWND hwnd) {
    RECT client{};
    GetClientRect(hwnd, &client);
    return int(client.right);
}

bool scrollsSideways(HWND hwnd) { return viewOf(hwnd) == LVS_REPORT && !(styleOf(hwnd) & LVS_NOSCROLL); }

// How far the report can scroll to the left: until its last column's right edge meets the
// window's right edge.
int maxOriginX(HWND hwnd) {
    if (!scrollsSideways(hwnd)) return 0;
    return std::max(0, reportWidth(st(hwnd)) - clientWidth(hwnd));
}

// The column showing a subitem, or -1.
int columnOfSubItem(State* s, int sub) {
    for (size_t c = 0; c < s->columns.size(); ++c)
        if (s->columns[c].subItem == sub) return int(c);
    return -1;
}

// The whole cell of an item in the view it is shown in, in client coordinates.
RECT boundsOf(HWND hwnd, int index) {
    State* s = st(hwnd);
    switch (viewOf(hwnd)) {
        case LVS_REPORT: {
            int h = rowHeight(hwnd);
            int y = headerHeight(hwnd) + (index - s->top) * h;
            return RECT{-s->originX, y, reportWidth(s) - s->originX, y + h};
        }
        case LVS_LIST: {
            int per = itemsPerColumn(hwnd), h = rowHeight(hwnd), w = listColumnWidth(hwnd);
            int rel = index - s->top;
            int col = rel >= 0 ? rel / per : -1 - (-1 - rel) / per;
            int row = rel - col * per;
            return RECT{col * w, row * h, col * w + w, row * h + h};
        }
        case LVS_SMALLICON: {
            int per = cellsPerRow(hwnd, kSmallCellX), h = rowHeight(hwnd);
            return RECT{(index % per) * kSmallCellX, (index / per) * h, (index % per + 1) * kSmallCellX,
                        (index / per + 1) * h};
        }
        default: {
            int per = cellsPerRow(hwnd, kIconCellX);
            return RECT{(index % per) * kIconCellX, (index / per) * kIconCellY,
                        (index % per + 1) * kIconCellX, (index / per + 1) * kIconCellY};
        }
    }
}

RECT iconRectOf(HWND hwnd, int index) {
    State* s = st(hwnd);
    RECT b = boundsOf(hwnd, index);
    if (viewOf(hwnd) == LVS_ICON) {
        SIZE size = imageSize(s->images[LVSIL_NORMAL]);
        if (!size.cx) size = SIZE{32, 32};
        int x = b.left + (kIconCellX - size.cx) / 2;
        return RECT{x, b.top + 2, x + size.cx, b.top + 2 + size.cy};
    }
    SIZE size = imageSize(s->images[LVSIL_SMALL]);
    return RECT{b.left + kLabelMargin, b.top, b.left + kLabelMargin + size.cx, b.bottom};
}

RECT labelRectOf(HWND hwnd, int index) {
    State* s = st(hwnd);
    RECT b = boundsOf(hwnd, index);
    RECT icon = iconRectOf(hwnd, index);
    if (viewOf(hwnd) == LVS_ICON) {
        int w = std::min(kIconCellX - 2, textWidth(hwnd, textOf(hwnd, index, 0)) + 2 * kLabelMargin);
        int x = b.left + (kIconCellX - w) / 2;
        return RECT{x, icon.bottom + 2, x + w, icon.bottom + 2 + textHeight(hwnd) + 2};
    }
    RECT r{icon.right + kLabelMargin, b.top, b.right, b.bottom};
    if (viewOf(hwnd) == LVS_REPORT) {
        int first = s->columns.empty() ? 0 : s->columns[0].cx;
        r.right = std::max(r.left, LONG(first - s->originX));
    } else {
        r.right = std::min(LONG(b.right),
                           LONG(r.left + textWidth(hwnd, textOf(hwnd, index, 0)) + 2 * kLabelMargin));
    }
    return r;
}

void invalidateItem(HWND hwnd, int index) {
    RECT r = boundsOf(hwnd, index);
    if (viewOf(hwnd) == LVS_REPORT) {
        RECT client{};
        GetClientRect(hwnd, &client);
        r.right = std::max(r.right, client.right);
    }
    InvalidateRect(hwnd, &r, TRUE);
}

// Changes the state bits in mask of one item, telling the parent first; false when it refused.
bool changeState(HWND hwnd, int index, UINT state, UINT mask) {
    State* s = st(hwnd);
    State::Item& item = s->items[size_t(index)];
    UINT old = item.state;
    UINT now = (old & ~mask) | (state & mask);
    if (now == old) return true;
    if (notifyListView(hwnd, LVN_ITEMCHANGING, index, 0, LVIF_STATE, now, old, item.lParam)) return false;
    if (!validIndex(s, index)) return false;
    s->items[size_t(index)].state = now;
    notifyListView(hwnd, LVN_ITEMCHANGED, index, 0, LVIF_STATE, now, old, s->items[size_t(index)].lParam);
    invalidateItem(hwnd, index);
    return true;
}

// Sets the state of one item the way the control keeps its rules: one focused item, and one
// selected item in a single-selection list. The item is asked first, so a refusal leaves the
// others as they were; then the others lose their bits, then the item takes its new state.
bool setState(HWND hwnd, int index, UINT state, UINT mask) {
    State* s = st(hwnd);
    if (!validIndex(s, index)) return false;
    UINT old = s->items[size_t(index)].state;
    UINT now = (old & ~mask) | (state & mask);
    if (now == old) return true;
    if (notifyListView(hwnd, LVN_ITEMCHANGING, index, 0, LVIF_STATE, now, old,
                       s->items[size_t(index)].lParam))
        return false;
    if ((mask & LVIS_SELECTED) && (state & LVIS_SELECTED) && (styleOf(hwnd) & LVS_SINGLESEL)) {
        for (int i = 0; i < int(s->items.size()); ++i)
            if (i != index && (s->items[size_t(i)].state & LVIS_SELECTED))
                changeState(hwnd, i, 0, LVIS_SELECTED);
    }
    if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED)) {
        for (int i = 0; i < int(s->items.size()); ++i)
            if (i != index && (s->items[size_t(i)].state & LVIS_FOCUSED))
                changeState(hwnd, i, 0, LVIS_FOCUSED);
    }
    if (!validIndex(s, index)) return false;
    old = s->items[size_t(index)].state;
    s->items[size_t(index)].state = now;
    notifyListView(hwnd, LVN_ITEMCHANGED, index, 0, LVIF_STATE, now, old, s->items[size_t(index)].lParam);
    invalidateItem(hwnd, index);
    return true;
}

void setText(Text& text, LPCSTR value) {
    text.callback = value == LPSTR_TEXTCALLBACKA;
    text.value = (value && !text.callback) ? value : "";
}

int sortedPosition(HWND hwnd, const std::string& text) {
    State* s = st(hwnd);
    bool descending = (styleOf(hwnd) & LVS_SORTDESCENDING) != 0;
    int i = 0;
    for (; i < int(s->items.size()); ++i) {
        int c = lstrcmpiA(text.c_str(), textOf(hwnd, i, 0).c_str());
        if (descending ? c > 0 : c < 0) break;
    }
    return i;
}

void copyOut(const std::string& text, LPSTR out, int max) {
    if (!out || max <= 0) return;
    size_t n = std::min(text.size(), size_t(max - 1));
    std::memcpy(out, text.data(), n);
    out[n] = 0;
}

// The others lose their selection, and the focus when it moves, in one change each.
void selectOnly(HWND hwnd, int index) {
    State* s = st(hwnd);
    UINT lose = validIndex(s, index) ? (LVIS_SELECTED | LVIS_FOCUSED) : LVIS_SELECTED;
    for (int i = 0; i < int(s->items.size()); ++i)
        if (i != index && (s->items[size_t(i)].state & lose)) changeState(hwnd, i, 0, lose);
    if (validIndex(s, index))
        setState(hwnd, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void sendActivate(HWND hwnd, UINT code, int item, POINT pt) {
    NMITEMACTIVATE nm{};
    nm.iItem = item;
    nm.ptAction = pt;
    notify(hwnd, code, &nm.hdr);
}

// Moves the report's origin, clamped to what there is to scroll; the header follows.
void scrollSidewaysTo(HWND hwnd, int to) {
    State* s = st(hwnd);
    to = std::clamp(to, 0, maxOriginX(hwnd));
    if (to == s->originX) return;
    s->originX = to;
    ListView::layout(hwnd);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Whole rows of the report below its header, at least one.
int rowsPerPage(HWND hwnd) {
    RECT client{};
    GetClientRect(hwnd, &client);
    return std::max(1, int(client.bottom - headerHeight(hwnd)) / rowHeight(hwnd));
}

// Whole columns of the list in the window, at least one.
int listColumnsShown(HWND hwnd) { return std::max(1, clientWidth(hwnd) / listColumnWidth(hwnd)); }

// The first row the report can show with its last row at the foot of the window, or the first
// index of the last page of the list's columns.
int lastTop(HWND hwnd) {
    State* s = st(hwnd);
    int count = int(s->items.size());
    if (viewOf(hwnd) == LVS_LIST) {
        int per = itemsPerColumn(hwnd), columns = (count + per - 1) / per;
        return std::max(0, columns - listColumnsShown(hwnd)) * per;
    }
    return std::max(0, count - rowsPerPage(hwnd));
}

// Moves the first row (or column) shown, clamped to what there is to scroll.
void scrollTopTo(HWND hwnd, int top) {
    State* s = st(hwnd);
    top = std::clamp(top, 0, lastTop(hwnd));
    if (viewOf(hwnd) == LVS_LIST) top = top / itemsPerColumn(hwnd) * itemsPerColumn(hwnd);
    if (top == s->top) return;
    s->top = top;
    InvalidateRect(hwnd, nullptr, TRUE);
    ListView::updateScrollBar(hwnd);
}

// Where the thumb of a bar is held: the message carries 16 bits of it, the bar all of it while
// the person drags; a program's own message names its place in the 16 bits alone.
int thumbPosOf(HWND hwnd, int bar, WORD fromMessage) {
    SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
    if (GetScrollInfo(hwnd, bar, &si) && WORD(si.nTrackPos) == fromMessage) return si.nTrackPos;
    return fromMessage;
}

void setBar(HWND hwnd, int bar, int count, int page, int pos) {
    SCROLLINFO si{
        sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, count - 1), UINT(std::max(0, page)), pos,
        0};
    SetScrollInfo(hwnd, bar, &si, TRUE);
}

void hideBar(HWND hwnd, int bar) {
    if (styleOf(hwnd) & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) ShowScrollBar(hwnd, bar, FALSE);
}

// The bars say what the view holds and where it is: the report's rows and its width in pixels,
// the list's columns.
void setBars(HWND hwnd) {
    State* s = st(hwnd);
    DWORD view = viewOf(hwnd);
    if ((styleOf(hwnd) & LVS_NOSCROLL) || (view != LVS_REPORT && view != LVS_LIST)) {
        // The icon views lay their cells out within the window and do not scroll (not built).
        hideBar(hwnd, SB_HORZ);
        hideBar(hwnd, SB_VERT);
        return;
    }
    int count = int(s->items.size());
    int top = std::clamp(s->top, 0, lastTop(hwnd));
    if (view == LVS_LIST) top = top / itemsPerColumn(hwnd) * itemsPerColumn(hwnd);
    if (top != s->top) {
        s->top = top;
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    if (view == LVS_REPORT) {
        s->originX = std::clamp(s->originX, 0, maxOriginX(hwnd));
        setBar(hwnd, SB_HORZ, reportWidth(s), clientWidth(hwnd), s->originX);
        setBar(hwnd, SB_VERT, count, rowsPerPage(hwnd), s->top);
    } else {
        int per = itemsPerColumn(hwnd);
        setBar(hwnd, SB_HORZ, (count + per - 1) / per, listColumnsShown(hwnd), s->top / per);
        hideBar(hwnd, SB_VERT);
    }
}

void syncHeaderItem(HWND hwnd, int index) {
    State* s = st(hwnd);
    const State::Column& c = s->columns[size_t(index)];
    HDITEMA hd{};
    hd.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT;
    hd.cxy = c.cx;
    hd.pszText = const_cast<LPSTR>(c.text.c_str());
    hd.fmt = (c.fmt & LVCFMT_JUSTIFYMASK) | HDF_STRING;
    SendMessageA(s->header, HDM_SETITEMA, WPARAM(index), reinterpret_cast<LPARAM>(&hd));
}

}  // namespace

LRESULT ListView::onCreate(HWND hwnd) {
    State* s = attachState<State>(hwnd);
    DWORD hs = WS_CHILD | HDS_HORZ;
    if (!(styleOf(hwnd) & LVS_NOSORTHEADER)) hs |= HDS_BUTTONS;
    s->header = CreateWindowExA(0, WC_HEADERA, "", hs, 0, 0, 0, 0, hwnd,
                                reinterpret_cast<HMENU>(INT_PTR(kHeaderId)), nullptr, nullptr);
    layout(hwnd);
    return 0;
}

void ListView::updateScrollBar(HWND hwnd) {
    State* s = st(hwnd);
    // A bar that comes or goes changes the client area and so what the other bar needs: set
    // them again until neither changes. Their WM_SIZE comes back to layout, which leaves them.
    if (!s || s->syncingBars) return;
    s->syncingBars = true;
    for (int round = 0; round < 3; ++round) {
        DWORD before = styleOf(hwnd) & (WS_HSCROLL | WS_VSCROLL);
        setBars(hwnd);
        if (!st(hwnd) || (styleOf(hwnd) & (WS_HSCROLL | WS_VSCROLL)) == before) break;
    }
    if (State* still = st(hwnd)) still->syncingBars = false;
}

void ListView::layout(HWND hwnd) {
    State* s = st(hwnd);
    if (!s->header) return;
    updateScrollBar(hwnd);
    s->originX = std::clamp(s->originX, 0, maxOriginX(hwnd));
    bool shown = viewOf(hwnd) == LVS_REPORT && !(styleOf(hwnd) & LVS_NOCOLUMNHEADER);
    if (!shown) {
        ShowWindow(s->header, SW_HIDE);
        return;
    }
    RECT client{};
    GetClientRect(hwnd, &client);
    WINDOWPOS wp{};
    HDLAYOUT hl{&client, &wp};
    SendMessageA(s->header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&hl));
    // The header scrolls with the rows: it starts left of the window by the origin.
    SetWindowPos(s->header, nullptr, wp.x - s->originX, wp.y, std::max(wp.cx + s->originX, reportWidth(s)),
                 wp.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

LRESULT ListView::onInsertItem(HWND hwnd, const LVITEMA* in) {
    State* s = st(hwnd);
    if (!in || in->iItem < 0 || in->iSubItem != 0) return -1;
    State::Item item;
    if (in->mask & LVIF_TEXT) setText(item.text, in->pszText);
    if (in->mask & LVIF_IMAGE) item.image = in->iImage;
    if (in->mask & LVIF_PARAM) item.lParam = in->lParam;
    UINT state = (in->mask & LVIF_STATE) ? (in->state & in->stateMask) : 0;
    int index = std::min(in->iItem, int(s->items.size()));
    if ((styleOf(hwnd) & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) && !item.text.callback)
        index = sortedPosition(hwnd, item.text.value);
    // Selection and focus are given through the rules after the item is in place.
    item.state = state & ~(LVIS_SELECTED | LVIS_FOCUSED);
    s->items.insert(s->items.begin() + index, std::move(item));
    if (s->anchor >= index) ++s->anchor;
    notifyListView(hwnd, LVN_INSERTITEM, index);
    if (validIndex(s, index) && (state & (LVIS_SELECTED | LVIS_FOCUSED)))
        setState(hwnd, index, state, LVIS_SELECTED | LVIS_FOCUSED);
    InvalidateRect(hwnd, nullptr, TRUE);
    updateScrollBar(hwnd);
    return index;
}

LRESULT ListView::onSetItem(HWND hwnd, const LVITEMA* in) {
    State* s = st(hwnd);
    if (!in || !validIndex(s, in->iItem) || in->iSubItem < 0) return FALSE;
    if (in->iSubItem > 0) {
        // Subitems have a text and nothing else.
        if (in->mask & ~(LVIF_TEXT | LVIF_DI_SETITEM)) return FALSE;
        if (in->mask & LVIF_TEXT) setText(s->items[size_t(in->iItem)].sub[in->iSubItem], in->pszText);
        invalidateItem(hwnd, in->iItem);
        return TRUE;
    }
    State::Item& item = s->items[size_t(in->iItem)];
    UINT changed = in->mask & (LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM);
    if (changed) {
        if (notifyListView(hwnd, LVN_ITEMCHANGING, in->iItem, 0, changed, 0, 0, item.lParam)) return FALSE;
        State::Item& again = s->items[size_t(in->iItem)];
        if (in->mask & LVIF_TEXT) setText(again.text, in->pszText);
        if (in->mask & LVIF_IMAGE) again.image = in->iImage;
        if (in->mask & LVIF_PARAM) again.lParam = in->lParam;
        notifyListView(hwnd, LVN_ITEMCHANGED, in->iItem, 0, changed, 0, 0, again.lParam);
    }
    if ((in->mask & LVIF_STATE) && !setState(hwnd, in->iItem, in->state, in->stateMask)) return FALSE;
    invalidateItem(hwnd, in->iItem);
    return TRUE;
}

LRESULT ListView::onGetItem(HWND hwnd, LVITEMA* out) {
    State* s = st(hwnd);
    if (!out || !validIndex(s, out->iItem) || out->iSubItem < 0) return FALSE;
    State::Item& item = s->items[size_t(out->iItem)];
    if (out->mask & LVIF_TEXT)
        copyOut(textOf(hwnd, out->iItem, out->iSubItem), out->pszText, out->cchTextMax);
    if (out->iSubItem > 0) return TRUE;
    State::Item& again = s->items[size_t(out->iItem)];
    (void)item;
    if (out->mask & LVIF_IMAGE) out->iImage = imageOf(hwnd, out->iItem);
    if (out->mask & LVIF_PARAM) out->lParam = again.lParam;
    if (out->mask & LVIF_STATE) out->state = s->items[size_t(out->iItem)].state & out->stateMask;
    if (out->mask & LVIF_INDENT) out->iIndent = 0;
    return TRUE;
}

LRESULT ListView::onDeleteItem(HWND hwnd, int index) {
    State* s = st(hwnd);
    if (!validIndex(s, index)) return FALSE;
    notifyListView(hwnd, LVN_DELETEITEM, index, 0, 0, 0, 0, s->items[size_t(index)].lParam);
    if (!validIndex(s, index)) return FALSE;
    s->items.erase(s->items.begin() + index);
    if (s->anchor == index)
        s->anchor = -1;
    else if (s->anchor > index)
        --s->anchor;
    s->top = std::max(0, std::min(s->top, int(s->items.size()) - 1));
    InvalidateRect(hwnd, nullptr, TRUE);
    updateScrollBar(hwnd);
    return TRUE;
}

LRESULT ListView::onDeleteAllItems(HWND hwnd) {
    State* s = st(hwnd);
    // A parent that answers TRUE does not want an LVN_DELETEITEM for each item.
    if (!notifyListView(hwnd, LVN_DELETEALLITEMS, -1)) {
        for (int i = 0; i < int(s->items.size()); ++i)
            notifyListView(hwnd, LVN_DELETEITEM, i, 0, 0, 0, 0, s->items[size_t(i)].lParam);
    }
    s->items.clear();
    s->anchor = -1;
    s->top = 0;
    InvalidateRect(hwnd, nullptr, TRUE);
    updateScrollBar(hwnd);
    return TRUE;
}

LRESULT ListView::onSetItemState(HWND hwnd, int index, const LVITEMA* in) {
    State* s = st(hwnd);
    if (!in) return FALSE;
    if (index == -1) {
        // Every item; focus can go to one item only, so it is not given to all.
        UINT mask = in->stateMask;
        if (in->state & LVIS_FOCUSED) mask &= ~UINT(LVIS_FOCUSED);
        if ((in->state & LVIS_SELECTED) && (styleOf(hwnd) & LVS_SINGLESEL)) mask &= ~UINT(LVIS_SELECTED);
        for (int i = 0; i < int(s->items.size()); ++i) changeState(hwnd, i, in->state, mask);
        return TRUE;
    }
    if (!validIndex(s, index)) return FALSE;
    return setState(hwnd, index, in->state, in->stateMask) ? TRUE : FALSE;
}

LRESULT ListView::onGetItemText(HWND hwnd, int index, LVITEMA* out) {
    State* s = st(hwnd);
    if (!out || !validIndex(s, index) || out->iSubItem < 0 || !out->pszText || out->cchTextMax <= 0) return 0;
    std::string text = textOf(hwnd, index, out->iSubItem);
    copyOut(text, out->pszText, out->cchTextMax);
    return LRESULT(std::strlen(out->pszText));
}

LRESULT ListView::onSetItemText(HWND hwnd, int index, const LVITEMA* in) {
    if (!in) return FALSE;
    LVITEMA item = *in;
    item.iItem = index;
    item.mask = LVIF_TEXT;
    return onSetItem(hwnd, &item);
}

LRESULT ListView::onGetNextItem(HWND hwnd, int start, UINT flags) {
    State* s = st(hwnd);
    int count = int(s->items.size());
    UINT want = flags & (LVNI_FOCUSED | LVNI_SELECTED | LVNI_CUT | LVNI_DROPHILITED);
    bool backwards = (flags & (LVNI_ABOVE | LVNI_TOLEFT)) != 0;
    // Directions follow the order of the items; in the report and the list that is also what
    // lies below and to the right.
    if (start >= count) return -1;
    if (start < -1) start = -1;
    if (backwards) {
        if (start < 0) return -1;
        for (int i = start - 1; i >= 0; --i)
            if ((s->items[size_t(i)].state & want) == want) return i;
        return -1;
    }
    for (int i = start + 1; i < count; ++i)
        if ((s->items[size_t(i)].state & want) == want) return i;
    return -1;
}

LRESULT ListView::onFindItem(HWND hwnd, int start, const LVFINDINFOA* info) {
    State* s = st(hwnd);
    int count = int(s->items.size());
    if (!info || count == 0) return -1;
    if (start < -1 || start >= count) start = -1;
    auto matches = [&](int i) {
        if (info->flags & LVFI_PARAM) return s->items[size_t(i)].lParam == info->lParam;
        if (!(info->flags & (LVFI_STRING | LVFI_PARTIAL)) || !info->psz) return false;
        std::string text = textOf(hwnd, i, 0);
        if (info->flags & LVFI_PARTIAL) {
            size_t n = std::strlen(info->psz);
            return text.size() >= n && lstrcmpiA(text.substr(0, n).c_str(), info->psz) == 0;
        }
        return lstrcmpiA(text.c_str(), info->psz) == 0;
    };
    for (int i = start + 1; i < count; ++i)
        if (matches(i)) return i;
    if (info->flags & LVFI_WRAP)
        for (int i = 0; i <= start && i < count; ++i)
            if (matches(i)) return i;
    return -1;
}

LRESULT ListView::onGetItemRect(HWND hwnd, int index, RECT* rect) {
    State* s = st(hwnd);
    if (!rect || !validIndex(s, index)) return FALSE;
    switch (rect->left) {
        case LVIR_BOUNDS:
            *rect = boundsOf(hwnd, index);
            break;
        case LVIR_ICON:
            *rect = iconRectOf(hwnd, index);
            break;
        case LVIR_LABEL:
            *rect = labelRectOf(hwnd, index);
            break;
        case LVIR_SELECTBOUNDS: {
            RECT icon = iconRectOf(hwnd, index), label = labelRectOf(hwnd, index);
            UnionRect(rect, &icon, &label);
            break;
        }
        default:
            return FALSE;
    }
    return TRUE;
}

LRESULT ListView::onHitTest(HWND hwnd, LVHITTESTINFO* info) {
    State* s = st(hwnd);
    if (!info) return -1;
    RECT client{};
    GetClientRect(hwnd, &client);
    POINT pt = info->pt;
    info->iItem = -1;
    info->iSubItem = 0;
    info->flags = 0;
    if (pt.x < client.left)
        info->flags |= LVHT_TOLEFT;
    else if (pt.x >= client.right)
        info->flags |= LVHT_TORIGHT;
    if (pt.y < client.top)
        info->flags |= LVHT_ABOVE;
    else if (pt.y >= client.bottom)
        info->flags |= LVHT_BELOW;
    if (info->flags) return -1;
    int first = viewOf(hwnd) == LVS_REPORT || viewOf(hwnd) == LVS_LIST ? s->top : 0;
    for (int i = first; i < int(s->items.size()); ++i) {
        RECT b = boundsOf(hwnd, i);
        if (viewOf(hwnd) == LVS_REPORT && b.top >= client.bottom) break;
        if (!PtInRect(&b, pt)) continue;
        RECT icon = iconRectOf(hwnd, i), label = labelRectOf(hwnd, i);
        if (PtInRect(&icon, pt))
            info->flags = LVHT_ONITEMICON;
        else if (PtInRect(&label, pt))
            info->flags = LVHT_ONITEMLABEL;
        else if (viewOf(hwnd) == LVS_REPORT && (s->exStyle & LVS_EX_FULLROWSELECT))
            info->flags = LVHT_ONITEMLABEL;
        else if (viewOf(hwnd) == LVS_REPORT && pt.x >= label.right)
            info->flags = LVHT_ONITEMLABEL;
        else
            continue;
        info->iItem = i;
        return i;
    }
    info->flags = LVHT_NOWHERE;
    return -1;
}

LRESULT ListView::onSortItems(HWND hwnd, LPARAM sortParam, PFNLVCOMPARE compare) {
    State* s = st(hwnd);
    if (!compare) return FALSE;
    std::vector<State::Item> items = std::move(s->items);
    s->items.clear();
    std::stable_sort(items.begin(), items.end(), [&](const State::Item& a, const State::Item& b) {
        return compare(a.lParam, b.lParam, sortParam) < 0;
    });
    s->items = std::move(items);
    s->anchor = -1;
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

LRESULT ListView::onInsertColumn(HWND hwnd, int index, const LVCOLUMNA* in) {
    State* s = st(hwnd);
    if (!in || index < 0) return -1;
    index = std::min(index, int(s->columns.size()));
    State::Column c;
    c.subItem = index;
    if (in->mask & LVCF_FMT) c.fmt = in->fmt;
    if (in->mask & LVCF_WIDTH) c.cx = in->cx;
    if ((in->mask & LVCF_TEXT) && in->pszText && in->pszText != LPSTR_TEXTCALLBACKA) c.text = in->pszText;
    if (in->mask & LVCF_SUBITEM) c.subItem = in->iSubItem;
    // The first column's text is always on the left, as it sits beside the icon.
    if (index == 0) c.fmt = (c.fmt & ~LVCFMT_JUSTIFYMASK) | LVCFMT_LEFT;
    s->columns.insert(s->columns.begin() + index, c);
    HDITEMA hd{};
    hd.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT;
    hd.cxy = c.cx;
    hd.pszText = const_cast<LPSTR>(s->columns[size_t(index)].text.c_str());
    hd.fmt = (c.fmt & LVCFMT_JUSTIFYMASK) | HDF_STRING;
    SendMessageA(s->header, HDM_INSERTITEMA, WPARAM(index), reinterpret_cast<LPARAM>(&hd));
    layout(hwnd);
    InvalidateRect(hwnd, nullptr, TRUE);
    return index;
}

LRESULT ListView::onSetColumn(HWND hwnd, int index, const LVCOLUMNA* in) {
    State* s = st(hwnd);
    if (!in || index < 0 || index >= int(s->columns.size())) return FALSE;
    State::Column& c = s->columns[size_t(index)];
    if (in->mask & LVCF_FMT) c.fmt = index == 0 ? LVCFMT_LEFT : in->fmt;
    if (in->mask & LVCF_WIDTH) c.cx = in->cx;
    if ((in->mask & LVCF_TEXT) && in->pszText && in->pszText != LPSTR_TEXTCALLBACKA) c.text = in->pszText;
    if (in->mask & LVCF_SUBITEM) c.subItem = in->iSubItem;
    syncHeaderItem(hwnd, index);
    layout(hwnd);
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

LRESULT ListView::onGetColumn(HWND hwnd, int index, LVCOLUMNA* out) {
    State* s = st(hwnd);
    if (!out || index < 0 || index >= int(s->columns.size())) return FALSE;
    const State::Column& c = s->columns[size_t(index)];
    if (out->mask & LVCF_FMT) out->fmt = c.fmt;
    if (out->mask & LVCF_WIDTH) out->cx = c.cx;
    if (out->mask & LVCF_TEXT) copyOut(c.text, out->pszText, out->cchTextMax);
    if (out->mask & LVCF_SUBITEM) out->iSubItem = c.subItem;
    return TRUE;
}

LRESULT ListView::onDeleteColumn(HWND hwnd, int index) {
    State* s = st(hwnd);
    if (index < 0 || index >= int(s->columns.size())) return FALSE;
    int sub = s->columns[size_t(index)].subItem;
    if (sub > 0)
        for (auto& item : s->items) item.sub.erase(sub);
    s->columns.erase(s->columns.begin() + index);
    SendMessageA(s->header, HDM_DELETEITEM, WPARAM(index), 0);
    layout(hwnd);
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

LRESULT ListView::onSetColumnWidth(HWND hwnd, int index, int width) {
    State* s = st(hwnd);
    if (viewOf(hwnd) == LVS_LIST) {
        if (index != 0 || width <= 0) return FALSE;
        s->listWidth = width;
        InvalidateRect(hwnd, nullptr, TRUE);
        updateScrollBar(hwnd);
        return TRUE;
    }
    if (viewOf(hwnd) != LVS_REPORT || index < 0 || index >= int(s->columns.size())) return FALSE;
    State::Column& c = s->columns[size_t(index)];
    if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
        int widest = 0;
        if (width == LVSCW_AUTOSIZE_USEHEADER) widest = textWidth(hwnd, c.text) + 12;
        for (int i = 0; i < int(s->items.size()); ++i)
            widest = std::max(
                widest, textWidth(hwnd, textOf(hwnd, i, c.subItem)) + 2 * kLabelMargin + 4 +
                            (index == 0 ? int(imageSize(s->images[LVSIL_SMALL]).cx) + kLabelMargin : 0));
        // The last column given the header's width takes what is left of the window.
        if (width == LVSCW_AUTOSIZE_USEHEADER && index + 1 == int(s->columns.size())) {
            RECT client{};
            GetClientRect(hwnd, &client);
            int left = reportWidth(s) - c.cx;
            widest = std::max(widest, int(client.right) - left);
        }
        width = widest;
    }
    c.cx = std::max(width, 0);
    syncHeaderItem(hwnd, index);
    layout(hwnd);
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

LRESULT ListView::onGetColumnWidth(HWND hwnd, int index) {
    State* s = st(hwnd);
    if (viewOf(hwnd) == LVS_LIST) return index == 0 ? listColumnWidth(hwnd) : 0;
    if (viewOf(hwnd) != LVS_REPORT || index < 0 || index >= int(s->columns.size())) return 0;
    return s->columns[size_t(index)].cx;
}

LRESULT ListView::onSetImageList(HWND hwnd, int which, HIMAGELIST list) {
    State* s = st(hwnd);
    if (which < LVSIL_NORMAL || which > LVSIL_STATE) return 0;
    HIMAGELIST old = s->images[which];
    s->images[which] = list;
    InvalidateRect(hwnd, nullptr, TRUE);
    return reinterpret_cast<LRESULT>(old);
}

LRESULT ListView::onEnsureVisible(HWND hwnd, int index) {
    State* s = st(hwnd);
    if (!validIndex(s, index)) return FALSE;
    DWORD view = viewOf(hwnd);
    if (view == LVS_REPORT) {
        RECT client{};
        GetClientRect(hwnd, &client);
        int rows = std::max(1, int(client.bottom - headerHeight(hwnd)) / rowHeight(hwnd));
        if (index < s->top)
            s->top = index;
        else if (index >= s->top + rows)
            s->top = index - rows + 1;
    } else if (view == LVS_LIST) {
        int per = itemsPerColumn(hwnd);
        int cols = std::max(1, cellsPerRow(hwnd, listColumnWidth(hwnd)));
        if (index < s->top)
            s->top = index / per * per;
        else if (index >= s->top + per * cols)
            s->top = (index / per - cols + 1) * per;
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    updateScrollBar(hwnd);
    return TRUE;
}

LRESULT ListView::onUpdate(HWND hwnd, int index) {
    State* s = st(hwnd);
    if (!validIndex(s, index)) return FALSE;
    invalidateItem(hwnd, index);
    return TRUE;
}

LRESULT ListView::onArrange(HWND hwnd, UINT code) {
    // Cells follow the item order, so the icon views are always arranged; the report and the
    // list have nothing to arrange.
    DWORD view = viewOf(hwnd);
    if (view != LVS_ICON && view != LVS_SMALLICON) return FALSE;
    if (code != LVA_DEFAULT && code != LVA_ALIGNLEFT && code != LVA_ALIGNTOP && code != LVA_SNAPTOGRID)
        return FALSE;
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

LRESULT ListView::onButtonDown(HWND hwnd, POINT pt, UINT keys, bool right, bool twice) {
    State* s = st(hwnd);
    if (GetFocus() != hwnd) SetFocus(hwnd);
    if (!st(hwnd)) return 0;
    LVHITTESTINFO hit{};
    hit.pt = pt;
    int index = int(onHitTest(hwnd, &hit));
    s->downItem = index;
    if (twice) {
        sendActivate(hwnd, right ? NM_RDBLCLK : NM_DBLCLK, index, pt);
        return 0;
    }
    bool single = (styleOf(hwnd) & LVS_SINGLESEL) != 0;
    if (index < 0) {
        if (!(keys & (MK_CONTROL | MK_SHIFT))) selectOnly(hwnd, -1);
        return 0;
    }
    if (right) {
        if (!(s->items[size_t(index)].state & LVIS_SELECTED))
            selectOnly(hwnd, index);
        else
            setState(hwnd, index, LVIS_FOCUSED, LVIS_FOCUSED);
        return 0;
    }
    if (!single && (keys & MK_SHIFT) && validIndex(s, s->anchor)) {
        int lo = std::min(s->anchor, index), hi = std::max(s->anchor, index);
        for (int i = 0; i < int(s->items.size()); ++i)
            changeState(hwnd, i, (i >= lo && i <= hi) ? LVIS_SELECTED : 0, LVIS_SELECTED);
        setState(hwnd, index, LVIS_FOCUSED, LVIS_FOCUSED);
    } else if (!single && (keys & MK_CONTROL)) {
        setState(hwnd, index, (s->items[size_t(index)].state ^ LVIS_SELECTED) | LVIS_FOCUSED,
                 LVIS_SELECTED | LVIS_FOCUSED);
        s->anchor = index;
    } else {
        selectOnly(hwnd, index);
        s->anchor = index;
    }
    return 0;
}

LRESULT ListView::onButtonUp(HWND hwnd, POINT pt, bool right) {
    State* s = st(hwnd);
    int index = s->downItem;
    s->downItem = -1;
    sendActivate(hwnd, right ? NM_RCLICK : NM_CLICK, index, pt);
    return 0;
}

LRESULT ListView::onKeyDown(HWND hwnd, UINT vk) {
    State* s = st(hwnd);
    NMLVKEYDOWN kd{};
    kd.wVKey = WORD(vk);
    notify(hwnd, LVN_KEYDOWN, &kd.hdr);
    if (!st(hwnd)) return 0;
    if (vk == VK_RETURN) {
        NMHDR hdr{};
        notify(hwnd, NM_RETURN, &hdr);
        return 0;
    }
    // Left and right in the report scroll it sideways; the focus stays on its row.
    if (viewOf(hwnd) == LVS_REPORT && (vk == VK_LEFT || vk == VK_RIGHT)) {
        scrollSidewaysTo(hwnd, s->originX + (vk == VK_LEFT ? -kScrollLine : kScrollLine));
        return 0;
    }
    int count = int(s->items.size());
    if (count == 0) return 0;
    int focus = int(onGetNextItem(hwnd, -1, LVNI_FOCUSED));
    int target = focus;
    DWORD view = viewOf(hwnd);
    int step = 1;
    if (view == LVS_LIST)
        step = itemsPerColumn(hwnd);
    else if (view == LVS_ICON)
        step = cellsPerRow(hwnd, kIconCellX);
    else if (view == LVS_SMALLICON)
        step = cellsPerRow(hwnd, kSmallCellX);
    bool vertical = view == LVS_REPORT || view == LVS_LIST;
    switch (vk) {
        case VK_UP:
            target = focus - (vertical ? 1 : step);
            break;
        case VK_DOWN:
            target = focus < 0 ? 0 : focus + (vertical ? 1 : step);
            break;
        case VK_LEFT:
            target = focus - (vertical ? step : 1);
            break;
        case VK_RIGHT:
            target = focus + (vertical ? step : 1);
            break;
        case VK_HOME:
            target = 0;
            break;
        case VK_END:
            target = count - 1;
            break;
        case VK_PRIOR:
            target = focus - std::max(1, int(SendMessageA(hwnd, LVM_GETCOUNTPERPAGE, 0, 0)) - 1);
            break;
        case VK_NEXT:
            target = focus + std::max(1, int(SendMessageA(hwnd, LVM_GETCOUNTPERPAGE, 0, 0)) - 1);
            break;
        case VK_SPACE:
            if (focus >= 0) setState(hwnd, focus, LVIS_SELECTED, LVIS_SELECTED);
            return 0;
        default:
            return 0;
    }
    target = std::clamp(target, 0, count - 1);
    if (target == focus) return 0;
    if (GetKeyState(VK_CONTROL) < 0) {
        setState(hwnd, target, LVIS_FOCUSED, LVIS_FOCUSED);
    } else {
        selectOnly(hwnd, target);
        s->anchor = target;
    }
    onEnsureVisible(hwnd, target);
    return 0;
}

LRESULT ListView::onHScroll(HWND hwnd, UINT code, WORD thumb) {
    State* s = st(hwnd);
    if (viewOf(hwnd) == LVS_LIST) {
        // The list moves by whole columns.
        int per = itemsPerColumn(hwnd), page = listColumnsShown(hwnd), column = s->top / per;
        switch (code) {
            case SB_LINELEFT:
                scrollTopTo(hwnd, (column - 1) * per);
                break;
            case SB_LINERIGHT:
                scrollTopTo(hwnd, (column + 1) * per);
                break;
            case SB_PAGELEFT:
                scrollTopTo(hwnd, (column - page) * per);
                break;
            case SB_PAGERIGHT:
                scrollTopTo(hwnd, (column + page) * per);
                break;
            case SB_THUMBPOSITION:
            case SB_THUMBTRACK:
                scrollTopTo(hwnd, thumbPosOf(hwnd, SB_HORZ, thumb) * per);
                break;
            case SB_LEFT:
                scrollTopTo(hwnd, 0);
                break;
            case SB_RIGHT:
                scrollTopTo(hwnd, lastTop(hwnd));
                break;
            default:
                break;
        }
        return 0;
    }
    if (!scrollsSideways(hwnd)) return 0;
    int page = std::max(1, clientWidth(hwnd));
    switch (code) {
        case SB_LINELEFT:
            scrollSidewaysTo(hwnd, s->originX - kScrollLine);
            break;
        case SB_LINERIGHT:
            scrollSidewaysTo(hwnd, s->originX + kScrollLine);
            break;
        case SB_PAGELEFT:
            scrollSidewaysTo(hwnd, s->originX - page);
            break;
        case SB_PAGERIGHT:
            scrollSidewaysTo(hwnd, s->originX + page);
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            scrollSidewaysTo(hwnd, thumbPosOf(hwnd, SB_HORZ, thumb));
            break;
        case SB_LEFT:
            scrollSidewaysTo(hwnd, 0);
            break;
        case SB_RIGHT:
            scrollSidewaysTo(hwnd, maxOriginX(hwnd));
            break;
        default:
            break;
    }
    return 0;
}

LRESULT ListView::onVScroll(HWND hwnd, UINT code, WORD thumb) {
    State* s = st(hwnd);
    // Only the report scrolls up and down, by whole rows.
    if (viewOf(hwnd) != LVS_REPORT || (styleOf(hwnd) & LVS_NOSCROLL)) return 0;
    int page = rowsPerPage(hwnd);
    switch (code) {
        case SB_LINEUP:
            scrollTopTo(hwnd, s->top - 1);
            break;
        case SB_LINEDOWN:
            scrollTopTo(hwnd, s->top + 1);
            break;
        case SB_PAGEUP:
            scrollTopTo(hwnd, s->top - page);
            break;
        case SB_PAGEDOWN:
            scrollTopTo(hwnd, s->top + page);
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            scrollTopTo(hwnd, thumbPosOf(hwnd, SB_VERT, thumb));
            break;
        case SB_TOP:
            scrollTopTo(hwnd, 0);
            break;
        case SB_BOTTOM:
            scrollTopTo(hwnd, lastTop(hwnd));
            break;
        default:
            break;
    }
    return 0;
}

LRESULT ListView::onMouseWheel(HWND hwnd, int delta) {
    State* s = st(hwnd);
    // Three rows a notch in the report, a column in the list.
    int notches = delta / WHEEL_DELTA;
    if (viewOf(hwnd) == LVS_REPORT)
        scrollTopTo(hwnd, s->top - 3 * notches);
    else if (viewOf(hwnd) == LVS_LIST)
        scrollTopTo(hwnd, s->top - notches * itemsPerColumn(hwnd));
    return 0;
}

LRESULT ListView::onScroll(HWND hwnd, int dx, int dy) {
    State* s = st(hwnd);
    int count = int(s->items.size());
    switch (viewOf(hwnd)) {
        case LVS_REPORT: {
            // Rows scroll whole: dy is rounded to the nearest number of rows.
            int h = rowHeight(hwnd);
            int rows = (std::abs(dy) + h / 2) / h * (dy < 0 ? -1 : 1);
            int shown = std::max(1, int(SendMessageA(hwnd, LVM_GETCOUNTPERPAGE, 0, 0)));
            int last = std::max(0, count - shown);
            int top = std::clamp(s->top + rows, 0, last);
            if (top != s->top) {
                s->top = top;
                InvalidateRect(hwnd, nullptr, TRUE);
                updateScrollBar(hwnd);
            }
            if (styleOf(hwnd) & LVS_NOSCROLL) return TRUE;
            scrollSidewaysTo(hwnd, s->originX + dx);
            return TRUE;
        }
        case LVS_LIST: {
            // Sideways by whole columns, rounded up; the list has nothing to scroll vertically.
            int w = listColumnWidth(hwnd), per = itemsPerColumn(hwnd);
            int cols = (std::abs(dx) + w - 1) / w * (dx < 0 ? -1 : 1);
            int last = count > 0 ? (count - 1) / per * per : 0;
            int top = std::clamp(s->top + cols * per, 0, last);
            if (top != s->top) {
                s->top = top;
                InvalidateRect(hwnd, nullptr, TRUE);
                updateScrollBar(hwnd);
            }
            return TRUE;
        }
        default:
            // The icon views lay their cells out within the window and do not scroll (not built).
            return FALSE;
    }
}

LRESULT ListView::onGetSubItemRect(HWND hwnd, int index, RECT* rect) {
    State* s = st(hwnd);
    if (!rect || !validIndex(s, index) || viewOf(hwnd) != LVS_REPORT) return FALSE;
    int sub = rect->top, code = rect->left;
    // Subitem 0 is the item itself.
    if (sub == 0) return onGetItemRect(hwnd, index, rect);
    int column = columnOfSubItem(s, sub);
    if (column < 0 || (code != LVIR_BOUNDS && code != LVIR_ICON && code != LVIR_LABEL)) return FALSE;
    RECT row = boundsOf(hwnd, index);
    int x = row.left;
    for (int c = 0; c < column; ++c) x += s->columns[size_t(c)].cx;
    int w = s->columns[size_t(column)].cx;
    // Subitems show no pictures, so their icon has no width.
    *rect = RECT{x, row.top, code == LVIR_ICON ? x : x + w, row.bottom};
    return TRUE;
}

LRESULT ListView::onSubItemHitTest(HWND hwnd, LVHITTESTINFO* info) {
    State* s = st(hwnd);
    LRESULT hit = onHitTest(hwnd, info);
    if (!info || hit < 0 || viewOf(hwnd) != LVS_REPORT) return hit;
    RECT row = boundsOf(hwnd, int(hit));
    int x = row.left;
    for (const State::Column& c : s->columns) {
        if (info->pt.x >= x && info->pt.x < x + c.cx) {
            info->iSubItem = c.subItem;
            if (c.subItem != 0) info->flags = LVHT_ONITEMLABEL;
            break;
        }
        x += c.cx;
    }
    return hit;
}

LRESULT ListView::onHeaderNotify(HWND hwnd, NMHDR* hdr) {
    State* s = st(hwnd);
    auto* nm = reinterpret_cast<NMHEADERA*>(hdr);
    switch (hdr->code) {
        case HDN_ITEMCLICKA:
            notifyListView(hwnd, LVN_COLUMNCLICK, -1, nm->iItem);
            return 0;
        case HDN_ITEMCHANGEDA:
            // A divider dragged by the user: the column follows the header's width.
            if (nm->pitem && (nm->pitem->mask & HDI_WIDTH) && nm->iItem >= 0 &&
                nm->iItem < int(s->columns.size()) && s->columns[size_t(nm->iItem)].cx != nm->pitem->cxy) {
                s->columns[size_t(nm->iItem)].cx = nm->pitem->cxy;
                layout(hwnd);
                InvalidateRect(hwnd, nullptr, TRUE);
            }
            return 0;
        default:
            // Tracking and changes are the parent's to allow or refuse.
            return SendMessageA(GetParent(hwnd), WM_NOTIFY, WPARAM(hdr->idFrom),
                                reinterpret_cast<LPARAM>(hdr));
    }
}

namespace {

COLORREF orDefault(COLORREF c, int sysColor) { return c == CLR_DEFAULT ? GetSysColor(sysColor) : c; }

// Cut items are shown ghosted: every other pixel of the picture gives way to the background.
void ghost(HDC dc, const RECT& r, COLORREF bk) {
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left + ((y - r.top) & 1); x < r.right; x += 2) SetPixel(dc, x, y, bk);
}

void paintItem(HWND hwnd, HDC dc, int index, COLORREF bk) {
    State* s = st(hwnd);
    State::Item& item = s->items[size_t(index)];
    DWORD view = viewOf(hwnd);
    UINT state = item.state;
    bool selected = (state & LVIS_SELECTED) && (s->focused || (styleOf(hwnd) & LVS_SHOWSELALWAYS));
    bool cut = (state & LVIS_CUT) != 0;
    HIMAGELIST list = s->images[view == LVS_ICON ? LVSIL_NORMAL : LVSIL_SMALL];
    RECT icon = iconRectOf(hwnd, index);
    if (list) {
        int image = imageOf(hwnd, index);
        if (!validIndex(s, index)) return;
        UINT flags = ILD_TRANSPARENT | (state & LVIS_OVERLAYMASK);
        if (selected && s->focused) flags |= ILD_SELECTED;
        SIZE size = imageSize(list);
        int y = icon.top + (icon.bottom - icon.top - size.cy) / 2;
        if (image >= 0) ImageList_Draw(list, image, dc, icon.left, view == LVS_ICON ? icon.top : y, flags);
        if (cut)
            ghost(dc,
                  RECT{icon.left, view == LVS_ICON ? icon.top : y, icon.left + size.cx,
                       (view == LVS_ICON ? icon.top : y) + size.cy},
                  bk);
    }
    RECT label = labelRectOf(hwnd, index);
    std::string text = textOf(hwnd, index, 0);
    if (!validIndex(s, index)) return;
    bool fullRow = view == LVS_REPORT && (s->exStyle & LVS_EX_FULLROWSELECT);
    RECT highlight = label;
    if (fullRow) highlight.right = reportWidth(s) - s->originX;
    COLORREF fore = orDefault(s->textColor, COLOR_WINDOWTEXT);
    if (selected) {
        int color = s->focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE;
        FillRect(dc, &highlight, GetSysColorBrush(color));
        fore = GetSysColor(s->focused ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
    }
    SetTextColor(dc, fore);
    RECT tr = label;
    InflateRect(&tr, -kLabelMargin, 0);
    UINT format = DT_NOPREFIX | DT_END_ELLIPSIS;
    format |=
        view == LVS_ICON ? (DT_CENTER | DT_TOP | DT_SINGLELINE) : (DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    DrawTextA(dc, text.c_str(), -1, &tr, format);
    if (view == LVS_REPORT) {
        RECT row = boundsOf(hwnd, index);
        int x = row.left + (s->columns.empty() ? 0 : s->columns[0].cx);
        for (size_t c = 1; c < s->columns.size(); ++c) {
            const State::Column& col = s->columns[c];
            RECT cell{x, row.top, x + col.cx, row.bottom};
            x += col.cx;
            std::string subText = textOf(hwnd, index, col.subItem);
            if (!validIndex(s, index)) return;
            if (subText.empty()) continue;
            SetTextColor(dc, (selected && fullRow) ? fore : orDefault(s->textColor, COLOR_WINDOWTEXT));
            InflateRect(&cell, -6, 0);
            UINT align = (col.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT    ? DT_RIGHT
                         : (col.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER ? DT_CENTER
                                                                           : DT_LEFT;
            DrawTextA(dc, subText.c_str(), -1, &cell,
                      align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
    }
    if ((state & LVIS_FOCUSED) && s->focused) DrawFocusRect(dc, &highlight);
}

}  // namespace

void ListView::paint(HWND hwnd, HDC dc) {
    State* s = st(hwnd);
    RECT client{};
    GetClientRect(hwnd, &client);
    COLORREF bk = orDefault(s->bk, COLOR_WINDOW);
    HBRUSH brush = CreateSolidBrush(bk);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    HGDIOBJ old = SelectObject(dc, fontOf(s));
    SetBkMode(dc, TRANSPARENT);
    DWORD view = viewOf(hwnd);
    int first = (view == LVS_REPORT || view == LVS_LIST) ? s->top : 0;
    for (int i = first; i < int(s->items.size()); ++i) {
        RECT b = boundsOf(hwnd, i);
        if (view == LVS_REPORT && b.top >= client.bottom) break;
        if (view == LVS_LIST && b.left >= client.right) break;
        if (view != LVS_REPORT && view != LVS_LIST && b.top >= client.bottom) break;
        if (b.bottom <= 0) continue;
        paintItem(hwnd, dc, i, bk);
    }
    SelectObject(dc, old);
}

void ListView::destroy(HWND hwnd) {
    State* s = st(hwnd);
    // Image lists belong to the control unless the style says they are shared.
    if (!(styleOf(hwnd) & LVS_SHAREIMAGELISTS))
        for (HIMAGELIST& list : s->images)
            if (list) ImageList_Destroy(list);
    freeState<State>(hwnd);
}

LRESULT CALLBACK listViewProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) return DefWindowProcA(hwnd, msg, wp, lp);
    if (msg == WM_CREATE) return ListView::onCreate(hwnd);
    State* s = st(hwnd);
    if (!s) return DefWindowProcA(hwnd, msg, wp, lp);
    POINT pt{short(LOWORD(lp)), short(HIWORD(lp))};
    switch (msg) {
        case LVM_GETITEMCOUNT:
            return LRESULT(s->items.size());
        case LVM_INSERTITEMA:
            return ListView::onInsertItem(hwnd, reinterpret_cast<const LVITEMA*>(lp));
        case LVM_SETITEMA:
            return ListView::onSetItem(hwnd, reinterpret_cast<const LVITEMA*>(lp));
        case LVM_GETITEMA:
            return ListView::onGetItem(hwnd, reinterpret_cast<LVITEMA*>(lp));
        case LVM_DELETEITEM:
            return ListView::onDeleteItem(hwnd, int(wp));
        case LVM_DELETEALLITEMS:
            return ListView::onDeleteAllItems(hwnd);
        case LVM_SETITEMSTATE:
            return ListView::onSetItemState(hwnd, int(wp), reinterpret_cast<const LVITEMA*>(lp));
        case LVM_GETITEMSTATE:
            return validIndex(s, int(wp)) ? LRESULT(s->items[size_t(wp)].state & UINT(lp)) : 0;
        case LVM_GETITEMTEXTA:
            return ListView::onGetItemText(hwnd, int(wp), reinterpret_cast<LVITEMA*>(lp));
        case LVM_SETITEMTEXTA:
            return ListView::onSetItemText(hwnd, int(wp), reinterpret_cast<const LVITEMA*>(lp));
        case LVM_GETNEXTITEM:
            return ListView::onGetNextItem(hwnd, int(wp), UINT(LOWORD(lp)));
        case LVM_FINDITEMA:
            return ListView::onFindItem(hwnd, int(wp), reinterpret_cast<const LVFINDINFOA*>(lp));
        case LVM_GETITEMRECT:
            return ListView::onGetItemRect(hwnd, int(wp), reinterpret_cast<RECT*>(lp));
        case LVM_HITTEST:
            return ListView::onHitTest(hwnd, reinterpret_cast<LVHITTESTINFO*>(lp));
        case LVM_SORTITEMS:
            return ListView::onSortItems(hwnd, LPARAM(wp), reinterpret_cast<PFNLVCOMPARE>(lp));
        case LVM_INSERTCOLUMNA:
            return ListView::onInsertColumn(hwnd, int(wp), reinterpret_cast<const LVCOLUMNA*>(lp));
        case LVM_SETCOLUMNA:
            return ListView::onSetColumn(hwnd, int(wp), reinterpret_cast<const LVCOLUMNA*>(lp));
        case LVM_GETCOLUMNA:
            return ListView::onGetColumn(hwnd, int(wp), reinterpret_cast<LVCOLUMNA*>(lp));
        case LVM_DELETECOLUMN:
            return ListView::onDeleteColumn(hwnd, int(wp));
        case LVM_SETCOLUMNWIDTH:
            return ListView::onSetColumnWidth(hwnd, int(wp), short(LOWORD(lp)));
        case LVM_GETCOLUMNWIDTH:
            return ListView::onGetColumnWidth(hwnd, int(wp));
        case LVM_GETHEADER:
            return reinterpret_cast<LRESULT>(s->header);
        case LVM_SETIMAGELIST:
            return ListView::onSetImageList(hwnd, int(wp), reinterpret_cast<HIMAGELIST>(lp));
        case LVM_GETIMAGELIST:
            return (int(wp) >= LVSIL_NORMAL && int(wp) <= LVSIL_STATE)
                       ? reinterpret_cast<LRESULT>(s->images[wp])
                       : 0;
        case LVM_ENSUREVISIBLE:
            return ListView::onEnsureVisible(hwnd, int(wp));
        case LVM_SCROLL:
            return ListView::onScroll(hwnd, int(wp), int(lp));
        case LVM_GETORIGIN: {
            // The list and the report have no origin to give: FALSE, and the point is left as it
            // was. The icon views do not scroll: their origin is the window's corner.
            auto* origin = reinterpret_cast<POINT*>(lp);
            DWORD view = viewOf(hwnd);
            if (!origin || view == LVS_REPORT || view == LVS_LIST) return FALSE;
            *origin = POINT{0, 0};
            return TRUE;
        }
        case LVM_GETSUBITEMRECT:
            return ListView::onGetSubItemRect(hwnd, int(wp), reinterpret_cast<RECT*>(lp));
        case LVM_SUBITEMHITTEST:
            return ListView::onSubItemHitTest(hwnd, reinterpret_cast<LVHITTESTINFO*>(lp));
        case WM_HSCROLL:
            return ListView::onHScroll(hwnd, UINT(LOWORD(wp)), HIWORD(wp));
        case WM_VSCROLL:
            return ListView::onVScroll(hwnd, UINT(LOWORD(wp)), HIWORD(wp));
        case WM_MOUSEWHEEL:
            return ListView::onMouseWheel(hwnd, short(HIWORD(wp)));
        case LVM_UPDATE:
            return ListView::onUpdate(hwnd, int(wp));
        case LVM_REDRAWITEMS:
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        case LVM_ARRANGE:
            return ListView::onArrange(hwnd, UINT(wp));
        case LVM_GETSELECTEDCOUNT:
            return LRESULT(std::count_if(s->items.begin(), s->items.end(), [](const State::Item& i) {
                return (i.state & LVIS_SELECTED) != 0;
            }));
        case LVM_GETTOPINDEX:
            return (viewOf(hwnd) == LVS_REPORT || viewOf(hwnd) == LVS_LIST) ? s->top : 0;
        case LVM_GETCOUNTPERPAGE: {
            RECT client{};
            GetClientRect(hwnd, &client);
            DWORD view = viewOf(hwnd);
            if (view == LVS_REPORT)
                return std::max(0, int(client.bottom - headerHeight(hwnd)) / rowHeight(hwnd));
            if (view == LVS_LIST)
                return itemsPerColumn(hwnd) * std::max(1, int(client.right) / listColumnWidth(hwnd));
            return LRESULT(s->items.size());
        }
        case LVM_GETCALLBACKMASK:
            return s->callbackMask;
        case LVM_SETCALLBACKMASK:
            s->callbackMask = UINT(wp);
            return TRUE;
        case LVM_SETEXTENDEDLISTVIEWSTYLE: {
            DWORD old = s->exStyle;
            DWORD mask = wp ? DWORD(wp) : ~DWORD(0);
            s->exStyle = (old & ~mask) | (DWORD(lp) & mask);
            InvalidateRect(hwnd, nullptr, TRUE);
            return old;
        }
        case LVM_GETEXTENDEDLISTVIEWSTYLE:
            return s->exStyle;
        case LVM_GETBKCOLOR:
            return orDefault(s->bk, COLOR_WINDOW);
        case LVM_SETBKCOLOR:
            s->bk = COLORREF(lp);
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        case LVM_GETTEXTCOLOR:
            return orDefault(s->textColor, COLOR_WINDOWTEXT);
        case LVM_SETTEXTCOLOR:
            s->textColor = COLORREF(lp);
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        case LVM_GETTEXTBKCOLOR:
            return orDefault(s->textBk, COLOR_WINDOW);
        case LVM_SETTEXTBKCOLOR:
            s->textBk = COLORREF(lp);
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        case WM_NOTIFY: {
            auto* hdr = reinterpret_cast<NMHDR*>(lp);
            if (hdr && hdr->hwndFrom == s->header) return ListView::onHeaderNotify(hwnd, hdr);
            return 0;
        }
        case WM_LBUTTONDOWN:
            return ListView::onButtonDown(hwnd, pt, UINT(wp), false, false);
        case WM_LBUTTONDBLCLK:
            return ListView::onButtonDown(hwnd, pt, UINT(wp), false, true);
        case WM_RBUTTONDOWN:
            return ListView::onButtonDown(hwnd, pt, UINT(wp), true, false);
        case WM_LBUTTONUP:
            return ListView::onButtonUp(hwnd, pt, false);
        case WM_RBUTTONUP:
            return ListView::onButtonUp(hwnd, pt, true);
        case WM_KEYDOWN:
            return ListView::onKeyDown(hwnd, UINT(wp));
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_SETFOCUS: {
            s->focused = true;
            NMHDR hdr{};
            notify(hwnd, NM_SETFOCUS, &hdr);
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        }
        case WM_KILLFOCUS: {
            s->focused = false;
            NMHDR hdr{};
            notify(hwnd, NM_KILLFOCUS, &hdr);
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        }
        case WM_STYLECHANGED:
            if (int(wp) == GWL_STYLE) {
                ListView::layout(hwnd);
                InvalidateRect(hwnd, nullptr, TRUE);
            }
            return 0;
        case WM_SIZE:
            ListView::layout(hwnd);
            return 0;
        case WM_SETFONT:
            s->font = reinterpret_cast<HFONT>(wp);
            SendMessageA(s->header, WM_SETFONT, wp, lp);
            ListView::layout(hwnd);
            if (LOWORD(lp)) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(s->font);
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            ListView::paint(hwnd, dc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_DESTROY:
            ListView::destroy(hwnd);
            return 0;
        default:
            return DefWindowProcA(hwnd, msg, wp, lp);
    }
}

namespace {
// Registered as the library loads, as the system's control library does, so the class is there
// whether or not InitCommonControls has run.
const bool g_registered = registerControlClass(WC_LISTVIEWA, listViewProc, CS_DBLCLKS);
}  // namespace

}  // namespace inkw::comctl
