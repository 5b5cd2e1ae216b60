// The toolbar. Buttons are laid out left to right from their sizes; a click is a press and a
// release over the same enabled button, which checks a check button and tells the parent with
// WM_COMMAND. With TBSTYLE_TOOLTIPS the toolbar keeps a tooltip window whose tools are its buttons
// and whose texts the parent gives through TTN_NEEDTEXTA.
#include "toolbar.h"
#include <base/barrier.h>

#include <algorithm>
#include <vector>

#include "imagelist.h"

namespace inkw::comctl {

namespace {
constexpr int kSeparatorWidth = 8;
constexpr int kTopMargin = 2;  // above the buttons, below the divider
constexpr int kDivider = 2;    // the highlight line along the top unless CCS_NODIVIDER
constexpr int kBottomMargin = 2;
}  // namespace

struct Toolbar::State {
    std::vector<TBBUTTON> buttons;
    std::vector<RECT> rects;
    HIMAGELIST images = nullptr;
    SIZE bitmap{16, 15};
    SIZE button{24, 22};
    UINT structSize = sizeof(TBBUTTON);
    HWND notify = nullptr;
    HWND tooltip = nullptr;
    int pressed = -1;  // index of the button held down by the mouse
    bool pressedInside = false;
    struct Added {
        HINSTANCE inst;
        UINT_PTR id;
        int first;
    };
    std::vector<Added> added;  // bitmaps added by module and resource, to answer a repeat
};

namespace {

Toolbar::State* st(HWND hwnd) { return stateOf<Toolbar::State>(hwnd); }

int indexOfCommand(Toolbar::State* s, int command) {
    for (size_t i = 0; i < s->buttons.size(); ++i)
        if (s->buttons[i].idCommand == command) return int(i);
    return -1;
}

int topOfButtons(HWND hwnd) { return kTopMargin + ((styleOf(hwnd) & CCS_NODIVIDER) ? 0 : kDivider); }

void layout(HWND hwnd) {
    Toolbar::State* s = st(hwnd);
    s->rects.assign(s->buttons.size(), RECT{});
    int x = 0, y = topOfButtons(hwnd);
    for (size_t i = 0; i < s->buttons.size(); ++i) {
        const TBBUTTON& b = s->buttons[i];
        if (b.fsState & TBSTATE_HIDDEN) continue;
        int w = (b.fsStyle & TBSTYLE_SEP) ? (b.iBitmap > 0 ? b.iBitmap : kSeparatorWidth) : s->button.cx;
        s->rects[i] = RECT{x, y, x + w, y + s->button.cy};
        x += w;
    }
    if (s->tooltip)
        for (size_t i = 0; i < s->buttons.size(); ++i) {
            if (s->buttons[i].fsStyle & TBSTYLE_SEP) continue;
            TOOLINFOA ti{};
            ti.cbSize = sizeof ti;
            ti.hwnd = hwnd;
            ti.uId = UINT_PTR(s->buttons[i].idCommand);
            ti.rect = s->rects[i];
            SendMessageA(s->tooltip, TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&ti));
        }
    InvalidateRect(hwnd, nullptr, TRUE);
}

void addTool(HWND hwnd, Toolbar::State* s, const TBBUTTON& b) {
    if (!s->tooltip || (b.fsStyle & TBSTYLE_SEP)) return;
    TOOLINFOA ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = hwnd;
    ti.uId = UINT_PTR(b.idCommand);
    ti.lpszText = LPSTR_TEXTCALLBACKA;
    SendMessageA(s->tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
}

void removeTool(HWND hwnd, Toolbar::State* s, const TBBUTTON& b) {
    if (!s->tooltip || (b.fsStyle & TBSTYLE_SEP)) return;
    TOOLINFOA ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = hwnd;
    ti.uId = UINT_PTR(b.idCommand);
    SendMessageA(s->tooltip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
}

int hitButton(Toolbar::State* s, POINT pt) {
    for (size_t i = 0; i < s->buttons.size(); ++i) {
        const RECT& r = s->rects[i];
        if (s->buttons[i].fsState & TBSTATE_HIDDEN) continue;
        if (pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom) return int(i);
    }
    return -1;
}

void redrawButton(HWND hwnd, Toolbar::State* s, int index) {
    if (index >= 0 && index < int(s->rects.size())) InvalidateRect(hwnd, &s->rects[size_t(index)], TRUE);
}

// Checking a button of a check group unchecks the others of its run of group buttons.
void uncheckGroup(Toolbar::State* s, int index) {
    auto inGroup = [&](int i) {
        const TBBUTTON& b = s->buttons[size_t(i)];
        return (b.fsStyle & TBSTYLE_GROUP) && !(b.fsStyle & TBSTYLE_SEP);
    };
    for (int i = index - 1; i >= 0 && inGroup(i); --i)
        s->buttons[size_t(i)].fsState &= BYTE(~TBSTATE_CHECKED);
    for (int i = index + 1; i < int(s->buttons.size()) && inGroup(i); ++i)
        s->buttons[size_t(i)].fsState &= BYTE(~TBSTATE_CHECKED);
}

HWND notifyWindow(HWND hwnd) {
    Toolbar::State* s = st(hwnd);
    return s->notify ? s->notify : GetParent(hwnd);
}

HBRUSH checkerBrush() {
    // The dither of a checked button: button highlight and face in alternate pixels.
    static const WORD rows[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
    HBITMAP bm = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH br = CreatePatternBrush(bm);
    DeleteObject(bm);
    return br;
}

void drawGlyph(HWND hwnd, HDC dc, const Toolbar::State* s, const TBBUTTON& b, const RECT& r) {
    if (!s->images || b.iBitmap < 0 || b.iBitmap >= ImageList_GetImageCount(s->images)) return;
    int cx = 0, cy = 0;
    ImageList_GetIconSize(s->images, &cx, &cy);
    int x = r.left + (r.right - r.left - cx) / 2, y = r.top + (r.bottom - r.top - cy) / 2;
    bool sunk = (b.fsState & (TBSTATE_PRESSED | TBSTATE_CHECKED)) != 0;
    if (sunk) ++x, ++y;
    bool enabled = (b.fsState & TBSTATE_ENABLED) != 0;
    bool indeterminate = (b.fsState & TBSTATE_INDETERMINATE) != 0;
    if (enabled && !indeterminate) {
        ImageList_Draw(s->images, b.iBitmap, dc, x, y, ILD_TRANSPARENT);
        return;
    }
    // A disabled picture is its outline embossed: highlight below-right, shadow on the outline.
    // An indeterminate one is the outline in shadow alone.
    std::vector<bool> mask;
    if (!imageListMask(s->images, b.iBitmap, mask)) return;
    uint32_t shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
    auto rgb = [](COLORREF c) {
        return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
    };
    std::vector<uint32_t> px(mask.size(), rgb(shadow));
    if (!enabled) {
        std::vector<uint32_t> hl(mask.size(), rgb(light));
        std::vector<bool> shifted(mask.size(), true);
        for (int yy = 0; yy + 1 < cy; ++yy)
            for (int xx = 0; xx + 1 < cx; ++xx)
                shifted[size_t((yy + 1) * cx + xx + 1)] = mask[size_t(yy * cx + xx)];
        drawThroughMask(dc, x, y, cx, cy, hl, shifted);
    }
    drawThroughMask(dc, x, y, cx, cy, px, mask);
    (void)hwnd;
}

}  // namespace

LRESULT Toolbar::onCreate(HWND hwnd) {
    State* s = attachState<State>(hwnd);
    s->notify = GetParent(hwnd);
    if (styleOf(hwnd) & TBSTYLE_TOOLTIPS) {
        s->tooltip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP, 0, 0, 0, 0, hwnd, nullptr,
                                     nullptr, nullptr);
    }
    onAutoSize(hwnd);
    return 0;
}

LRESULT Toolbar::onAddBitmap(HWND hwnd, int count, const TBADDBITMAP* add) {
    State* s = st(hwnd);
    if (!add || count < 0) return -1;
    for (const State::Added& a : s->added)
        if (add->hInst && a.inst == add->hInst && a.id == add->nID) return a.first;
    if (!s->images) s->images = ImageList_Create(s->bitmap.cx, s->bitmap.cy, ILC_MASK | ILC_COLOR24, 16, 16);
    if (!s->images) return -1;
    int first = -1;
    if (add->hInst == HINST_COMMCTRL) {
        Strip strip = standardStrip(add->nID);
        if (strip.count == 0) return -1;
        // The standard pictures come at their own size whatever the buttons' bitmap size says.
        if (s->bitmap.cx != strip.cx || s->bitmap.cy != strip.cy) {
            if (ImageList_GetImageCount(s->images) != 0) return -1;
            ImageList_Destroy(s->images);
            s->bitmap = SIZE{strip.cx, strip.cy};
            s->images = ImageList_Create(strip.cx, strip.cy, ILC_MASK | ILC_COLOR24, 16, 16);
        }
        std::vector<bool> mask(strip.pixels.size());
        std::vector<uint32_t> px(strip.pixels.size());
        for (size_t i = 0; i < px.size(); ++i) {
            mask[i] = strip.pixels[i] == kClear;
            px[i] = mask[i] ? 0 : strip.pixels[i];
        }
        first = imageListAddPixels(s->images, strip.count * strip.cx, px, &mask);
    } else {
        HBITMAP bm = add->hInst ? LoadBitmapA(add->hInst, MAKEINTRESOURCEA(add->nID))
                                : reinterpret_cast<HBITMAP>(add->nID);
        if (!bm) return -1;
        // Light grey is the classic toolbar key colour: it shows the button face through.
        first = ImageList_AddMasked(s->images, bm, RGB(192, 192, 192));
        if (add->hInst) DeleteObject(bm);
    }
    if (first >= 0 && add->hInst) s->added.push_back(State::Added{add->hInst, add->nID, first});
    InvalidateRect(hwnd, nullptr, TRUE);
    return first;
}

LRESULT Toolbar::onInsertButtons(HWND hwnd, int index, int count, const TBBUTTON* buttons) {
    State* s = st(hwnd);
    if (!buttons || count < 0) return FALSE;
    if (index < 0 || index > int(s->buttons.size())) index = int(s->buttons.size());
    // Records of an older, smaller size are read by the size the program announced.
    size_t stride = s->structSize;
    for (int k = 0; k < count; ++k) {
        TBBUTTON b{};
        const BYTE* from = reinterpret_cast<const BYTE*>(buttons) + size_t(k) * stride;
        std::copy(from, from + std::min<size_t>(stride, sizeof b), reinterpret_cast<BYTE*>(&b));
        s->buttons.insert(s->buttons.begin() + index + k, b);
        addTool(hwnd, s, b);
    }
    layout(hwnd);
    return TRUE;
}

LRESULT Toolbar::onDeleteButton(HWND hwnd, int index) {
    State* s = st(hwnd);
    if (index < 0 || index >= int(s->buttons.size())) return FALSE;
    removeTool(hwnd, s, s->buttons[size_t(index)]);
    s->buttons.erase(s->buttons.begin() + index);
    if (s->pressed == index) s->pressed = -1;
    layout(hwnd);
    return TRUE;
}

LRESULT Toolbar::onGetButton(HWND hwnd, int index, TBBUTTON* out) {
    State* s = st(hwnd);
    if (!out || index < 0 || index >= int(s->buttons.size())) return FALSE;
    *out = s->buttons[size_t(index)];
    return TRUE;
}

LRESULT Toolbar::onSetState(HWND hwnd, int command, BYTE state) {
    State* s = st(hwnd);
    int i = indexOfCommand(s, command);
    if (i < 0) return FALSE;
    bool relayout = ((s->buttons[size_t(i)].fsState ^ state) & TBSTATE_HIDDEN) != 0;
    s->buttons[size_t(i)].fsState = state;
    if (relayout)
        layout(hwnd);
    else
        redrawButton(hwnd, s, i);
    return TRUE;
}

LRESULT Toolbar::onChangeState(HWND hwnd, int command, BYTE bit, bool on) {
    State* s = st(hwnd);
    int i = indexOfCommand(s, command);
    if (i < 0) return FALSE;
    BYTE state = s->buttons[size_t(i)].fsState;
    state = on ? BYTE(state | bit) : BYTE(state & ~bit);
    if (bit == TBSTATE_CHECKED && on && (s->buttons[size_t(i)].fsStyle & TBSTYLE_GROUP)) {
        uncheckGroup(s, i);
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    return onSetState(hwnd, command, state);
}

LRESULT Toolbar::onIsState(HWND hwnd, int command, BYTE bit) {
    State* s = st(hwnd);
    int i = indexOfCommand(s, command);
    if (i < 0) return -1;
    return (s->buttons[size_t(i)].fsState & bit) ? TRUE : FALSE;
}

LRESULT Toolbar::onGetItemRect(HWND hwnd, int index, RECT* out) {
    State* s = st(hwnd);
    if (!out || index < 0 || index >= int(s->buttons.size())) return FALSE;
    if (s->buttons[size_t(index)].fsState & TBSTATE_HIDDEN) return FALSE;
    *out = s->rects[size_t(index)];
    return TRUE;
}

LRESULT Toolbar::onHitTest(HWND hwnd, const POINT* pt) {
    State* s = st(hwnd);
    if (!pt) return -1;
    int hit = hitButton(s, *pt);
    if (hit >= 0 && !(s->buttons[size_t(hit)].fsStyle & TBSTYLE_SEP)) return hit;
    if (hit >= 0) return -hit;  // a separator; at index 0 that reads 0, as the system answers too
    // Over no item: the nearest button by its distance from the point, as a negative index.
    int nearest = -1;
    long best = 0;
    for (size_t i = 0; i < s->buttons.size(); ++i) {
        const TBBUTTON& b = s->buttons[i];
        if ((b.fsStyle & TBSTYLE_SEP) || (b.fsState & TBSTATE_HIDDEN)) continue;
        const RECT& r = s->rects[i];
        long dx = pt->x < r.left ? r.left - pt->x : pt->x >= r.right ? pt->x - r.right + 1 : 0;
        long dy = pt->y < r.top ? r.top - pt->y : pt->y >= r.bottom ? pt->y - r.bottom + 1 : 0;
        long d = dx * dx + dy * dy;
        if (nearest < 0 || d < best) {
            nearest = int(i);
            best = d;
        }
    }
    // The first button cannot be told apart from a hit on it by its sign: -1 stands for it, as for
    // a toolbar without buttons.
    return nearest > 0 ? -nearest : -1;
}

LRESULT Toolbar::onSetBitmapSize(HWND hwnd, int cx, int cy) {
    State* s = st(hwnd);
    // The size can no longer change once pictures are in the list.
    if (cx <= 0 || cy <= 0 || (s->images && ImageList_GetImageCount(s->images) > 0)) return FALSE;
    s->bitmap = SIZE{cx, cy};
    if (s->images) {
        ImageList_Destroy(s->images);
        s->images = nullptr;
    }
    // The buttons grow to hold the pictures with their borders.
    s->button.cx = std::max<LONG>(s->button.cx, cx + 7);
    s->button.cy = std::max<LONG>(s->button.cy, cy + 7);
    layout(hwnd);
    return TRUE;
}

LRESULT Toolbar::onSetButtonSize(HWND hwnd, int cx, int cy) {
    State* s = st(hwnd);
    if (cx <= 0 || cy <= 0) return FALSE;
    s->button = SIZE{cx, cy};
    layout(hwnd);
    return TRUE;
}

LRESULT Toolbar::onAutoSize(HWND hwnd) {
    State* s = st(hwnd);
    DWORD style = styleOf(hwnd);
    layout(hwnd);
    if (style & CCS_NORESIZE) return 0;
    HWND parent = GetParent(hwnd);
    RECT pr{};
    if (parent) GetClientRect(parent, &pr);
    int height = topOfButtons(hwnd) + s->button.cy + kBottomMargin;
    RECT wr{};
    GetWindowRect(hwnd, &wr);
    if (parent) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&wr), 2);
    int x = 0, y = 0, w = pr.right - pr.left;
    if (style & CCS_NOPARENTALIGN) {
        x = wr.left;
        y = wr.top;
        w = wr.right - wr.left;
    } else if ((style & CCS_BOTTOM) == CCS_BOTTOM) {
        y = pr.bottom - height;
    } else if (style & CCS_NOMOVEY) {
        y = wr.top;
    }
    SetWindowPos(hwnd, nullptr, x, y, w, height, SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

LRESULT Toolbar::onButtonDown(HWND hwnd, POINT pt) {
    State* s = st(hwnd);
    int i = hitButton(s, pt);
    if (i < 0) return 0;
    TBBUTTON& b = s->buttons[size_t(i)];
    if ((b.fsStyle & TBSTYLE_SEP) || !(b.fsState & TBSTATE_ENABLED)) return 0;
    s->pressed = i;
    s->pressedInside = true;
    b.fsState |= TBSTATE_PRESSED;
    SetCapture(hwnd);
    redrawButton(hwnd, s, i);
    return 0;
}

LRESULT Toolbar::onMouseMove(HWND hwnd, POINT pt) {
    State* s = st(hwnd);
    if (s->pressed < 0) return 0;
    bool inside = hitButton(s, pt) == s->pressed;
    if (inside == s->pressedInside) return 0;
    s->pressedInside = inside;
    TBBUTTON& b = s->buttons[size_t(s->pressed)];
    b.fsState = inside ? BYTE(b.fsState | TBSTATE_PRESSED) : BYTE(b.fsState & ~TBSTATE_PRESSED);
    redrawButton(hwnd, s, s->pressed);
    return 0;
}

LRESULT Toolbar::onButtonUp(HWND hwnd, POINT pt) {
    State* s = st(hwnd);
    if (s->pressed < 0) return 0;
    int i = s->pressed;
    s->pressed = -1;
    if (GetCapture() == hwnd) ReleaseCapture();
    TBBUTTON& b = s->buttons[size_t(i)];
    b.fsState &= BYTE(~TBSTATE_PRESSED);
    redrawButton(hwnd, s, i);
    if (hitButton(s, pt) != i) return 0;
    if (b.fsStyle & TBSTYLE_CHECK) {
        if ((b.fsStyle & TBSTYLE_GROUP)) {
            // A check-group button stays down when clicked again.
            if (!(b.fsState & TBSTATE_CHECKED)) {
                uncheckGroup(s, i);
                b.fsState |= TBSTATE_CHECKED;
                InvalidateRect(hwnd, nullptr, TRUE);
            }
        } else {
            b.fsState ^= TBSTATE_CHECKED;
        }
    }
    int command = b.idCommand;
    SendMessageA(notifyWindow(hwnd), WM_COMMAND, MAKEWPARAM(WORD(command), BN_CLICKED),
                 reinterpret_cast<LPARAM>(hwnd));
    return 0;
}

LRESULT Toolbar::onNotify(HWND hwnd, NMHDR* header) {
    // The tooltip asks the toolbar for its texts; the toolbar hands the question to its parent.
    State* s = st(hwnd);
    if (!header || header->hwndFrom != s->tooltip) return 0;
    return SendMessageA(notifyWindow(hwnd), WM_NOTIFY, WPARAM(header->idFrom),
                        reinterpret_cast<LPARAM>(header));
}

void Toolbar::paint(HWND hwnd, HDC dc) {
    State* s = st(hwnd);
    RECT client{};
    GetClientRect(hwnd, &client);
    if (!(styleOf(hwnd) & CCS_NODIVIDER)) {
        RECT line{client.left, client.top, client.right, client.top + kDivider};
        DrawEdge(dc, &line, BDR_SUNKENOUTER, BF_TOP | BF_BOTTOM);
    }
    for (size_t i = 0; i < s->buttons.size(); ++i) {
        const TBBUTTON& b = s->buttons[i];
        if (b.fsState & TBSTATE_HIDDEN) continue;
        RECT r = s->rects[i];
        if (b.fsStyle & TBSTYLE_SEP) continue;
        bool pressed = (b.fsState & TBSTATE_PRESSED) != 0;
        bool checked = (b.fsState & TBSTATE_CHECKED) != 0;
        if (checked && !pressed) {
            HBRUSH br = checkerBrush();
            COLORREF fg = SetTextColor(dc, GetSysColor(COLOR_BTNFACE));
            COLORREF bk = SetBkColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
            RECT inner = r;
            InflateRect(&inner, -2, -2);
            FillRect(dc, &inner, br);
            SetTextColor(dc, fg);
            SetBkColor(dc, bk);
            DeleteObject(br);
        } else {
            FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        }
        DrawEdge(dc, &r, (pressed || checked) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        drawGlyph(hwnd, dc, s, b, r);
    }
}

LRESULT CALLBACK toolbarProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) return DefWindowProcA(hwnd, msg, wp, lp);
    if (msg == WM_CREATE) return Toolbar::onCreate(hwnd);
    Toolbar::State* s = st(hwnd);
    if (!s) return DefWindowProcA(hwnd, msg, wp, lp);
    POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    if (s->tooltip && (msg == WM_MOUSEMOVE || msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP)) {
        MSG m{hwnd, msg, wp, lp, 0, {}};
        SendMessageA(s->tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
    }
    switch (msg) {
        case TB_BUTTONSTRUCTSIZE:
            s->structSize = UINT(wp);
            return 0;
        case TB_ADDBITMAP:
            return Toolbar::onAddBitmap(hwnd, int(wp), reinterpret_cast<const TBADDBITMAP*>(lp));
        case TB_ADDBUTTONSA:
            return Toolbar::onInsertButtons(hwnd, int(s->buttons.size()), int(wp),
                                            reinterpret_cast<const TBBUTTON*>(lp));
        case TB_INSERTBUTTONA:
            return Toolbar::onInsertButtons(hwnd, int(wp), 1, reinterpret_cast<const TBBUTTON*>(lp));
        case TB_DELETEBUTTON:
            return Toolbar::onDeleteButton(hwnd, int(wp));
        case TB_GETBUTTON:
            return Toolbar::onGetButton(hwnd, int(wp), reinterpret_cast<TBBUTTON*>(lp));
        case TB_BUTTONCOUNT:
            return LRESULT(s->buttons.size());
        case TB_COMMANDTOINDEX:
            return indexOfCommand(s, int(wp));
        case TB_SETSTATE:
            return Toolbar::onSetState(hwnd, int(wp), BYTE(LOWORD(lp)));
        case TB_GETSTATE: {
            int i = indexOfCommand(s, int(wp));
            return i < 0 ? -1 : LRESULT(s->buttons[size_t(i)].fsState);
        }
        case TB_CHECKBUTTON:
            return Toolbar::onChangeState(hwnd, int(wp), TBSTATE_CHECKED, LOWORD(lp) != 0);
        case TB_ENABLEBUTTON:
            return Toolbar::onChangeState(hwnd, int(wp), TBSTATE_ENABLED, LOWORD(lp) != 0);
        case TB_PRESSBUTTON:
            return Toolbar::onChangeState(hwnd, int(wp), TBSTATE_PRESSED, LOWORD(lp) != 0);
        case TB_HIDEBUTTON:
            return Toolbar::onChangeState(hwnd, int(wp), TBSTATE_HIDDEN, LOWORD(lp) != 0);
        case TB_INDETERMINATE:
            return Toolbar::onChangeState(hwnd, int(wp), TBSTATE_INDETERMINATE, LOWORD(lp) != 0);
        case TB_ISBUTTONCHECKED:
            return Toolbar::onIsState(hwnd, int(wp), TBSTATE_CHECKED);
        case TB_ISBUTTONENABLED:
            return Toolbar::onIsState(hwnd, int(wp), TBSTATE_ENABLED);
        case TB_ISBUTTONPRESSED:
            return Toolbar::onIsState(hwnd, int(wp), TBSTATE_PRESSED);
        case TB_ISBUTTONHIDDEN:
            return Toolbar::onIsState(hwnd, int(wp), TBSTATE_HIDDEN);
        case TB_ISBUTTONINDETERMINATE:
            return Toolbar::onIsState(hwnd, int(wp), TBSTATE_INDETERMINATE);
        case TB_GETITEMRECT:
            return Toolbar::onGetItemRect(hwnd, int(wp), reinterpret_cast<RECT*>(lp));
        case TB_HITTEST:
            return Toolbar::onHitTest(hwnd, reinterpret_cast<const POINT*>(lp));
        case TB_SETBITMAPSIZE:
            return Toolbar::onSetBitmapSize(hwnd, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        case TB_SETBUTTONSIZE:
            return Toolbar::onSetButtonSize(hwnd, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        case TB_GETBUTTONSIZE:
            return MAKELONG(s->button.cx, s->button.cy);
        case TB_AUTOSIZE:
            return Toolbar::onAutoSize(hwnd);
        case TB_GETTOOLTIPS:
            return reinterpret_cast<LRESULT>(s->tooltip);
        case TB_SETTOOLTIPS:
            s->tooltip = reinterpret_cast<HWND>(wp);
            return 0;
        case TB_SETPARENT: {
            HWND old = s->notify;
            s->notify = reinterpret_cast<HWND>(wp);
            return reinterpret_cast<LRESULT>(old);
        }
        case WM_NOTIFY:
            return Toolbar::onNotify(hwnd, reinterpret_cast<NMHDR*>(lp));
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            return Toolbar::onButtonDown(hwnd, pt);
        case WM_LBUTTONUP:
            return Toolbar::onButtonUp(hwnd, pt);
        case WM_MOUSEMOVE:
            return Toolbar::onMouseMove(hwnd, pt);
        case WM_CAPTURECHANGED:
            if (s->pressed >= 0 && reinterpret_cast<HWND>(lp) != hwnd) {
                s->buttons[size_t(s->pressed)].fsState &= BYTE(~TBSTATE_PRESSED);
                redrawButton(hwnd, s, s->pressed);
                s->pressed = -1;
            }
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            Toolbar::paint(hwnd, dc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_DESTROY:
            if (s->tooltip) DestroyWindow(s->tooltip);
            if (s->images) ImageList_Destroy(s->images);
            freeState<Toolbar::State>(hwnd);
            return 0;
        default:
            return DefWindowProcA(hwnd, msg, wp, lp);
    }
}

}  // namespace inkw::comctl

extern "C" HWND WINAPI CreateToolbarEx(HWND hwnd, DWORD ws, UINT wID, int nBitmaps, HINSTANCE hBMInst,
                                       UINT_PTR wBMID, LPCTBBUTTON lpButtons, int iNumButtons, int dxButton,
                                       int dyButton, int dxBitmap, int dyBitmap, UINT uStructSize) {
    return inkw::barrier::lastError("CreateToolbarEx", HWND(nullptr), [&]() -> HWND {
        InitCommonControls();
        HWND tb = CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr, ws, 0, 0, 100, 30, hwnd,
                                  reinterpret_cast<HMENU>(UINT_PTR(wID)), nullptr, nullptr);
        if (!tb) return nullptr;
        SendMessageA(tb, TB_BUTTONSTRUCTSIZE, uStructSize, 0);
        if (dxBitmap > 0 && dyBitmap > 0) SendMessageA(tb, TB_SETBITMAPSIZE, 0, MAKELONG(dxBitmap, dyBitmap));
        if (dxButton > 0 && dyButton > 0) SendMessageA(tb, TB_SETBUTTONSIZE, 0, MAKELONG(dxButton, dyButton));
        if (nBitmaps > 0) {
            TBADDBITMAP add{hBMInst, wBMID};
            if (SendMessageA(tb, TB_ADDBITMAP, WPARAM(nBitmaps), reinterpret_cast<LPARAM>(&add)) < 0) {
                DestroyWindow(tb);
                return nullptr;
            }
        }
        if (lpButtons && iNumButtons > 0)
            SendMessageA(tb, TB_ADDBUTTONSA, WPARAM(iNumButtons), reinterpret_cast<LPARAM>(lpButtons));
        SendMessageA(tb, TB_AUTOSIZE, 0, 0);
        return tb;
    });
}
