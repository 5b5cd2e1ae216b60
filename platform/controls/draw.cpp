// The classic look of the standard controls: raised push buttons with a black frame for the
// default one, check and radio marks, etched group frames, sunken fields, highlighted selections,
// and the colours the parent hands out with WM_CTLCOLOR*.
#include "draw.h"

#include <algorithm>

namespace inkw::controls {

namespace {

// Selects the control's font (the system font when it has none) for the life of a paint.
class FontScope {
public:
    FontScope(HDC dc, HFONT font) : dc_(dc) {
        old_ = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    }
    ~FontScope() { SelectObject(dc_, old_); }
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

// The brush the parent gives for this kind of control; the parent also sets the text colours.
HBRUSH parentBrush(HWND hwnd, HDC dc, UINT msg, int face) {
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(face));
    HWND parent = GetParent(hwnd);
    HBRUSH brush = nullptr;
    if (parent)
        brush = reinterpret_cast<HBRUSH>(
            SendMessageA(parent, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
    return brush ? brush : GetSysColorBrush(face);
}

std::string windowText(HWND hwnd) {
    int n = GetWindowTextLengthA(hwnd);
    std::string s(size_t(n) + 1, '\0');
    int got = GetWindowTextA(hwnd, s.data(), n + 1);
    s.resize(size_t(std::max(got, 0)));
    return s;
}

int textWidthIn(HDC dc, const std::string& s) {
    SIZE size{};
    GetTextExtentPoint32A(dc, s.c_str(), int(s.size()), &size);
    return int(size.cx);
}

int fontHeightIn(HDC dc) {
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    return int(tm.tmHeight);
}

void drawLabel(HDC dc, const std::string& text, RECT rc, UINT format, bool enabled) {
    SetBkMode(dc, TRANSPARENT);
    if (!enabled) {
        // Disabled text is embossed: a highlight copy one pixel down and right, grey on top.
        RECT shadow = rc;
        OffsetRect(&shadow, 1, 1);
        SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
        DrawTextA(dc, text.c_str(), int(text.size()), &shadow, format);
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    }
    DrawTextA(dc, text.c_str(), int(text.size()), &rc, format);
}

}  // namespace

void drawButton(HWND hwnd, HDC dc, const ButtonLook& look) {
    FontScope font(dc, look.font);
    RECT rc;
    GetClientRect(hwnd, &rc);
    std::string text = windowText(hwnd);
    bool push = look.type == BS_PUSHBUTTON || look.type == BS_DEFPUSHBUTTON || look.type == BS_PUSHBOX;
    HBRUSH back = parentBrush(hwnd, dc, push ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC, COLOR_3DFACE);
    UINT hAlign = (look.style & BS_CENTER) == BS_LEFT    ? DT_LEFT
                  : (look.style & BS_CENTER) == BS_RIGHT ? DT_RIGHT
                                                         : DT_CENTER;

    if (push) {
        RECT face = rc;
        if (look.type == BS_DEFPUSHBUTTON) {
            FrameRect(dc, &face, GetSysColorBrush(COLOR_WINDOWFRAME));
            InflateRect(&face, -1, -1);
        }
        UINT state = DFCS_BUTTONPUSH | (look.pushed ? DFCS_PUSHED : 0) | (look.enabled ? 0 : DFCS_INACTIVE);
        DrawFrameControl(dc, &face, DFC_BUTTON, state);
        RECT label = face;
        if (look.pushed) OffsetRect(&label, 1, 1);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        drawLabel(dc, text, label, hAlign | DT_VCENTER | DT_SINGLELINE, look.enabled);
        if (look.focused) {
            RECT focus = face;
            InflateRect(&focus, -3, -3);
            DrawFocusRect(dc, &focus);
        }
        return;
    }

    // A group box draws its frame and title only: the controls inside it are its siblings, and
    // filling its rectangle would wipe them whenever it repaints after them.
    if (look.type != BS_GROUPBOX) FillRect(dc, &rc, back);
    if (look.type == BS_GROUPBOX) {
        int h = fontHeightIn(dc);
        RECT frame = rc;
        frame.top += h / 2;
        DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
        if (!text.empty()) {
            RECT label{8, 0, 8 + textWidthIn(dc, text) + 4, h};
            FillRect(dc, &label, back);
            label.left += 2;
            drawLabel(dc, text, label, DT_LEFT | DT_SINGLELINE, look.enabled);
        }
        return;
    }

    // Check boxes and radio buttons: the mark beside the text, centred on the text's height.
    const int box = 13;
    bool leftText = (look.style & BS_LEFTTEXT) != 0;
    int top = (rc.bottom - box) / 2;
    RECT mark{leftText ? rc.right - box : 0, top, leftText ? rc.right : box, top + box};
    bool radio = look.type == BS_RADIOBUTTON || look.type == BS_AUTORADIOBUTTON;
    bool tri = look.type == BS_3STATE || look.type == BS_AUTO3STATE;
    UINT state = (radio                                    ? DFCS_BUTTONRADIO
                  : tri && look.check == BST_INDETERMINATE ? DFCS_BUTTON3STATE
                                                           : DFCS_BUTTONCHECK) |
                 (look.check ? DFCS_CHECKED : 0) | (look.pushed ? DFCS_PUSHED : 0) |
                 (look.enabled ? 0 : DFCS_INACTIVE);
    DrawFrameControl(dc, &mark, DFC_BUTTON, state);
    RECT label{leftText ? 0 : box + 4, 0, leftText ? rc.right - box - 4 : rc.right, rc.bottom};
    drawLabel(dc, text, label, (hAlign == DT_CENTER ? DT_LEFT : hAlign) | DT_VCENTER | DT_SINGLELINE,
              look.enabled);
    if (look.focused && !text.empty()) {
        RECT focus = label;
        DrawTextA(dc, text.c_str(), int(text.size()), &focus, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
        int h = focus.bottom - focus.top;
        focus.top = (rc.bottom - h) / 2 - 1;
        focus.bottom = focus.top + h + 2;
        focus.left -= 1;
        focus.right += 1;
        DrawFocusRect(dc, &focus);
    }
}

void drawStatic(HWND hwnd, HDC dc, DWORD style, HFONT fontHandle, HANDLE image) {
    FontScope font(dc, fontHandle);
    RECT rc;
    GetClientRect(hwnd, &rc);
    UINT type = style & SS_TYPEMASK;
    switch (type) {
        case SS_BLACKRECT:
            FillRect(dc, &rc, GetSysColorBrush(COLOR_WINDOWFRAME));
            return;
        case SS_GRAYRECT:
            FillRect(dc, &rc, GetSysColorBrush(COLOR_3DSHADOW));
            return;
        case SS_WHITERECT:
            FillRect(dc, &rc, GetSysColorBrush(COLOR_WINDOW));
            return;
        case SS_BLACKFRAME:
            FrameRect(dc, &rc, GetSysColorBrush(COLOR_WINDOWFRAME));
            return;
        case SS_GRAYFRAME:
            FrameRect(dc, &rc, GetSysColorBrush(COLOR_3DSHADOW));
            return;
        case SS_WHITEFRAME:
            FrameRect(dc, &rc, GetSysColorBrush(COLOR_WINDOW));
            return;
        case SS_ETCHEDHORZ:
            DrawEdge(dc, &rc, EDGE_ETCHED, BF_TOP);
            return;
        case SS_ETCHEDVERT:
            DrawEdge(dc, &rc, EDGE_ETCHED, BF_LEFT);
            return;
        case SS_ETCHEDFRAME:
            DrawEdge(dc, &rc, EDGE_ETCHED, BF_RECT);
            return;
    }
    HBRUSH back = parentBrush(hwnd, dc, WM_CTLCOLORSTATIC, COLOR_3DFACE);
    if (type == SS_ICON) {
        FillRect(dc, &rc, back);
        if (image) DrawIcon(dc, 0, 0, static_cast<HICON>(image));
        return;
    }
    if (type == SS_BITMAP) {
        FillRect(dc, &rc, back);
        if (!image) return;
        BITMAP bm{};
        GetObjectA(image, sizeof bm, &bm);
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(mem, image);
        BitBlt(dc, 0, 0, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        DeleteDC(mem);
        return;
    }
    FillRect(dc, &rc, back);
    UINT format = type == SS_CENTER ? DT_CENTER : type == SS_RIGHT ? DT_RIGHT : DT_LEFT;
    if (type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP)
        format |= DT_SINGLELINE;
    else
        format |= DT_WORDBREAK;
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    if (style & SS_CENTERIMAGE) format |= DT_VCENTER | DT_SINGLELINE;
    if ((style & SS_ELLIPSISMASK) == SS_ENDELLIPSIS) format |= DT_END_ELLIPSIS;
    drawLabel(dc, windowText(hwnd), rc, format, IsWindowEnabled(hwnd) != FALSE);
}

void drawEdit(HWND hwnd, HDC dc, const EditLook& look) {
    FontScope font(dc, look.font);
    RECT rc;
    GetClientRect(hwnd, &rc);
    bool face = look.readOnly || !look.enabled;
    HBRUSH back =
        parentBrush(hwnd, dc, face ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, face ? COLOR_3DFACE : COLOR_WINDOW);
    FillRect(dc, &rc, back);
    SetBkMode(dc, TRANSPARENT);
    COLORREF ink = look.enabled ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT);
    const std::string& s = look.shown;
    int lo = std::clamp(look.selStart, 0, int(s.size())), hi = std::clamp(look.selEnd, lo, int(s.size()));
    if (!look.focused) lo = hi = 0;
    struct Run {
        int from, to;
        bool selected;
    };
    const Run runs[] = {{0, lo, false}, {lo, hi, true}, {hi, int(s.size()), false}};
    int x = 1, h = fontHeightIn(dc);
    for (const Run& r : runs) {
        if (r.to <= r.from) continue;
        std::string part = s.substr(size_t(r.from), size_t(r.to - r.from));
        int w = textWidthIn(dc, part);
        if (r.selected) {
            RECT sel{x, 1, x + w, 1 + h};
            FillRect(dc, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else {
            SetTextColor(dc, ink);
        }
        TextOutA(dc, x, 1, part.c_str(), int(part.size()));
        x += w;
    }
}

void drawList(HWND hwnd, HDC dc, const ListLook& look) {
    FontScope font(dc, look.font);
    RECT rc;
    GetClientRect(hwnd, &rc);
    HBRUSH back = parentBrush(hwnd, dc, WM_CTLCOLORLISTBOX, COLOR_WINDOW);
    FillRect(dc, &rc, back);
    SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; i < look.texts.size(); ++i) {
        int index = look.top + int(i);
        RECT item{0, int(i) * look.itemHeight, rc.right, int(i + 1) * look.itemHeight};
        bool selected = index == look.selected;
        if (selected) FillRect(dc, &item, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, !look.enabled ? GetSysColor(COLOR_GRAYTEXT)
                         : selected    ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                       : GetSysColor(COLOR_WINDOWTEXT));
        TextOutA(dc, 2, item.top, look.texts[i].c_str(), int(look.texts[i].size()));
        if (selected && look.focused) DrawFocusRect(dc, &item);
    }
}

void drawComboField(HWND hwnd, HDC dc, const std::string& text, bool focused, bool enabled, bool dropped,
                    int fieldHeight, HFONT fontHandle) {
    FontScope font(dc, fontHandle);
    RECT rc;
    GetClientRect(hwnd, &rc);
    rc.bottom = std::min<LONG>(rc.bottom, fieldHeight);
    HBRUSH back = parentBrush(hwnd, dc, enabled ? WM_CTLCOLORLISTBOX : WM_CTLCOLORSTATIC,
                              enabled ? COLOR_WINDOW : COLOR_3DFACE);
    FillRect(dc, &rc, back);
    DrawEdge(dc, &rc, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    int arrow = GetSystemMetrics(SM_CXVSCROLL);
    RECT button{rc.right - arrow, rc.top, rc.right, rc.bottom};
    DrawFrameControl(dc, &button, DFC_SCROLL,
                     DFCS_SCROLLCOMBOBOX | (dropped ? DFCS_PUSHED : 0) | (enabled ? 0 : DFCS_INACTIVE));
    RECT field{rc.left + 1, rc.top + 1, button.left - 1, rc.bottom - 1};
    SetBkMode(dc, TRANSPARENT);
    if (focused && !dropped) {
        FillRect(dc, &field, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
        SetTextColor(dc, enabled ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT));
    }
    RECT label = field;
    label.left += 2;
    DrawTextA(dc, text.c_str(), int(text.size()), &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (focused && !dropped) DrawFocusRect(dc, &field);
}

}  // namespace inkw::controls
