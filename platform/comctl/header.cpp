// The header. Items sit side by side from the left, each as wide as its width; a change by
// message is announced before (HDN_ITEMCHANGINGA, which the parent may refuse) and after
// (HDN_ITEMCHANGEDA). With HDS_BUTTONS an item pressed and released under the mouse is a click
// (HDN_ITEMCLICKA). Dragging the dividers is not built yet: the widths change by message only.
#include "header.h"

#include <algorithm>
#include <string>
#include <vector>

namespace inkw::comctl {

namespace {
constexpr int kDividerSlop = 3;  // pixels either side of a divider that count as on it
}

struct Header::State {
    struct Item {
        int width = 0;
        std::string text;
        int fmt = HDF_LEFT | HDF_STRING;
        LPARAM lParam = 0;
        HBITMAP bitmap = nullptr;
        int image = 0;
    };
    std::vector<Item> items;
    HFONT font = nullptr;
    int pressed = -1;
    bool pressedInside = false;
};

namespace {

Header::State* st(HWND hwnd) { return stateOf<Header::State>(hwnd); }

RECT itemRect(HWND hwnd, int index) {
    Header::State* s = st(hwnd);
    RECT client{};
    GetClientRect(hwnd, &client);
    int x = 0;
    for (int i = 0; i < index; ++i) x += s->items[size_t(i)].width;
    return RECT{x, 0, x + s->items[size_t(index)].width, client.bottom};
}

void apply(Header::State::Item& item, const HDITEMA& in) {
    if (in.mask & HDI_WIDTH) item.width = std::max(0, in.cxy);
    if ((in.mask & HDI_TEXT) && in.pszText != LPSTR_TEXTCALLBACKA) item.text = in.pszText ? in.pszText : "";
    if (in.mask & HDI_FORMAT) item.fmt = in.fmt;
    if (in.mask & HDI_LPARAM) item.lParam = in.lParam;
    if (in.mask & HDI_BITMAP) item.bitmap = in.hbm;
    if (in.mask & HDI_IMAGE) item.image = in.iImage;
}

LRESULT notifyItem(HWND hwnd, UINT code, int index, HDITEMA* item) {
    NMHEADERA nm{};
    nm.iItem = index;
    nm.iButton = 0;
    nm.pitem = item;
    return sendNotify(hwnd, code, &nm.hdr);
}

int fontHeight(HWND hwnd) {
    Header::State* s = st(hwnd);
    HDC dc = GetDC(hwnd);
    HGDIOBJ old =
        SelectObject(dc, s->font ? static_cast<HGDIOBJ>(s->font) : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return int(tm.tmHeight);
}

}  // namespace

LRESULT Header::onInsertItem(HWND hwnd, int index, const HDITEMA* item) {
    State* s = st(hwnd);
    if (!item || index < 0) return -1;
    index = std::min(index, int(s->items.size()));
    State::Item it;
    apply(it, *item);
    s->items.insert(s->items.begin() + index, std::move(it));
    InvalidateRect(hwnd, nullptr, TRUE);
    return index;
}

LRESULT Header::onDeleteItem(HWND hwnd, int index) {
    State* s = st(hwnd);
    if (index < 0 || index >= int(s->items.size())) return FALSE;
    s->items.erase(s->items.begin() + index);
    if (s->pressed == index) s->pressed = -1;
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

LRESULT Header::onGetItem(HWND hwnd, int index, HDITEMA* item) {
    State* s = st(hwnd);
    if (!item || index < 0 || index >= int(s->items.size())) return FALSE;
    const State::Item& it = s->items[size_t(index)];
    if (item->mask & HDI_WIDTH) item->cxy = it.width;
    if (item->mask & HDI_FORMAT) item->fmt = it.fmt;
    if (item->mask & HDI_LPARAM) item->lParam = it.lParam;
    if (item->mask & HDI_BITMAP) item->hbm = it.bitmap;
    if (item->mask & HDI_IMAGE) item->iImage = it.image;
    if (item->mask & HDI_ORDER) item->iOrder = index;
    if ((item->mask & HDI_TEXT) && item->pszText && item->cchTextMax > 0) {
        size_t n = std::min(it.text.size(), size_t(item->cchTextMax - 1));
        std::copy(it.text.begin(), it.text.begin() + long(n), item->pszText);
        item->pszText[n] = 0;
    }
    return TRUE;
}

LRESULT Header::onSetItem(HWND hwnd, int index, const HDITEMA* item) {
    State* s = st(hwnd);
    if (!item || index < 0 || index >= int(s->items.size())) return FALSE;
    HDITEMA copy = *item;
    if (notifyItem(hwnd, HDN_ITEMCHANGINGA, index, &copy)) return FALSE;
    apply(s->items[size_t(index)], *item);
    notifyItem(hwnd, HDN_ITEMCHANGEDA, index, &copy);
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

LRESULT Header::onGetItemRect(HWND hwnd, int index, RECT* out) {
    State* s = st(hwnd);
    if (!out || index < 0 || index >= int(s->items.size())) return FALSE;
    *out = itemRect(hwnd, index);
    return TRUE;
}

LRESULT Header::onLayout(HWND hwnd, HDLAYOUT* layout) {
    if (!layout || !layout->prc || !layout->pwpos) return FALSE;
    RECT& r = *layout->prc;
    // The header takes the top of the rectangle, as tall as its font with room for the edges.
    int height = (styleOf(hwnd) & HDS_HIDDEN) ? 0 : fontHeight(hwnd) + 6;
    WINDOWPOS& wp = *layout->pwpos;
    wp.hwnd = hwnd;
    wp.hwndInsertAfter = nullptr;
    wp.x = r.left;
    wp.y = r.top;
    wp.cx = r.right - r.left;
    wp.cy = height;
    wp.flags = SWP_NOZORDER | SWP_NOACTIVATE;
    r.top += height;
    return TRUE;
}

LRESULT Header::onHitTest(HWND hwnd, HDHITTESTINFO* info) {
    State* s = st(hwnd);
    if (!info) return -1;
    RECT client{};
    GetClientRect(hwnd, &client);
    POINT p = info->pt;
    info->iItem = -1;
    info->flags = 0;
    if (p.y < client.top) info->flags |= HHT_ABOVE;
    if (p.y >= client.bottom) info->flags |= HHT_BELOW;
    if (p.x < client.left) info->flags |= HHT_TOLEFT;
    if (p.x >= client.right) info->flags |= HHT_TORIGHT;
    if (info->flags) return -1;
    for (int i = 0; i < int(s->items.size()); ++i) {
        RECT r = itemRect(hwnd, i);
        if (std::abs(p.x - r.right) <= kDividerSlop) {
            info->flags = HHT_ONDIVIDER;
            info->iItem = i;
            return i;
        }
        if (p.x >= r.left && p.x < r.right) {
            info->flags = HHT_ONHEADER;
            info->iItem = i;
            return i;
        }
    }
    info->flags = HHT_NOWHERE;
    return -1;
}

LRESULT Header::onButtonDown(HWND hwnd, POINT pt) {
    State* s = st(hwnd);
    HDHITTESTINFO hit{pt, 0, -1};
    onHitTest(hwnd, &hit);
    if (!(styleOf(hwnd) & HDS_BUTTONS) || hit.flags != HHT_ONHEADER) return 0;
    s->pressed = hit.iItem;
    s->pressedInside = true;
    SetCapture(hwnd);
    RECT r = itemRect(hwnd, hit.iItem);
    InvalidateRect(hwnd, &r, TRUE);
    return 0;
}

LRESULT Header::onMouseMove(HWND hwnd, POINT pt) {
    State* s = st(hwnd);
    if (s->pressed < 0) return 0;
    RECT r = itemRect(hwnd, s->pressed);
    bool inside = pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom;
    if (inside != s->pressedInside) {
        s->pressedInside = inside;
        InvalidateRect(hwnd, &r, TRUE);
    }
    return 0;
}

LRESULT Header::onButtonUp(HWND hwnd, POINT pt) {
    State* s = st(hwnd);
    if (s->pressed < 0) return 0;
    int i = s->pressed;
    s->pressed = -1;
    if (GetCapture() == hwnd) ReleaseCapture();
    RECT r = itemRect(hwnd, i);
    InvalidateRect(hwnd, &r, TRUE);
    if (pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom)
        notifyItem(hwnd, HDN_ITEMCLICKA, i, nullptr);
    return 0;
}

void Header::paint(HWND hwnd, HDC dc) {
    State* s = st(hwnd);
    RECT client{};
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ old =
        SelectObject(dc, s->font ? static_cast<HGDIOBJ>(s->font) : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    int right = 0;
    for (int i = 0; i < int(s->items.size()); ++i) {
        RECT r = itemRect(hwnd, i);
        right = r.right;
        bool down = i == s->pressed && s->pressedInside;
        RECT edge = r;
        DrawEdge(dc, &edge, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_SOFT);
        const auto& it = s->items[size_t(i)];
        if (it.fmt & HDF_OWNERDRAW) {
            DRAWITEMSTRUCT dis{};
            dis.CtlType = ODT_HEADER;
            dis.CtlID = UINT(GetDlgCtrlID(hwnd));
            dis.itemID = UINT(i);
            dis.itemState = down ? ODS_SELECTED : 0;
            dis.hwndItem = hwnd;
            dis.hDC = dc;
            dis.rcItem = r;
            dis.itemData = ULONG_PTR(it.lParam);
            SendMessageA(GetParent(hwnd), WM_DRAWITEM, WPARAM(dis.CtlID), reinterpret_cast<LPARAM>(&dis));
            continue;
        }
        if (!(it.fmt & HDF_STRING) || it.text.empty()) continue;
        RECT text = r;
        InflateRect(&text, -6, 0);
        if (down) OffsetRect(&text, 1, 1);
        UINT align = (it.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT    ? DT_RIGHT
                     : (it.fmt & HDF_JUSTIFYMASK) == HDF_CENTER ? DT_CENTER
                                                                : DT_LEFT;
        DrawTextA(dc, it.text.c_str(), -1, &text,
                  align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    // The part right of the last item is an empty raised area.
    if (right < client.right) {
        RECT rest{right, client.top, client.right, client.bottom};
        DrawEdge(dc, &rest, EDGE_RAISED, BF_RECT | BF_SOFT);
    }
    SelectObject(dc, old);
}

LRESULT CALLBACK headerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) return DefWindowProcA(hwnd, msg, wp, lp);
    if (msg == WM_CREATE) {
        attachState<Header::State>(hwnd);
        return 0;
    }
    Header::State* s = st(hwnd);
    if (!s) return DefWindowProcA(hwnd, msg, wp, lp);
    POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    switch (msg) {
        case HDM_GETITEMCOUNT:
            return LRESULT(s->items.size());
        case HDM_INSERTITEMA:
            return Header::onInsertItem(hwnd, int(wp), reinterpret_cast<const HDITEMA*>(lp));
        case HDM_DELETEITEM:
            return Header::onDeleteItem(hwnd, int(wp));
        case HDM_GETITEMA:
            return Header::onGetItem(hwnd, int(wp), reinterpret_cast<HDITEMA*>(lp));
        case HDM_SETITEMA:
            return Header::onSetItem(hwnd, int(wp), reinterpret_cast<const HDITEMA*>(lp));
        case HDM_GETITEMRECT:
            return Header::onGetItemRect(hwnd, int(wp), reinterpret_cast<RECT*>(lp));
        case HDM_LAYOUT:
            return Header::onLayout(hwnd, reinterpret_cast<HDLAYOUT*>(lp));
        case HDM_HITTEST:
            return Header::onHitTest(hwnd, reinterpret_cast<HDHITTESTINFO*>(lp));
        case WM_LBUTTONDOWN:
            return Header::onButtonDown(hwnd, pt);
        case WM_MOUSEMOVE:
            return Header::onMouseMove(hwnd, pt);
        case WM_LBUTTONUP:
            return Header::onButtonUp(hwnd, pt);
        case WM_LBUTTONDBLCLK: {
            HDHITTESTINFO hit{pt, 0, -1};
            Header::onHitTest(hwnd, &hit);
            if (hit.flags == HHT_ONHEADER) {
                NMHEADERA nm{};
                nm.iItem = hit.iItem;
                sendNotify(hwnd, HDN_ITEMDBLCLICKA, &nm.hdr);
            }
            return 0;
        }
        case WM_CAPTURECHANGED:
            if (s->pressed >= 0 && reinterpret_cast<HWND>(lp) != hwnd) {
                s->pressed = -1;
                InvalidateRect(hwnd, nullptr, TRUE);
            }
            return 0;
        case WM_SETFONT:
            s->font = reinterpret_cast<HFONT>(wp);
            if (LOWORD(lp)) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(s->font);
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            Header::paint(hwnd, dc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_DESTROY:
            freeState<Header::State>(hwnd);
            return 0;
        default:
            return DefWindowProcA(hwnd, msg, wp, lp);
    }
}

}  // namespace inkw::comctl
