// The combo box control (drop-down list). The window is as high as its selection field; the list
// drops down below it, in a popup of its own, as high as the height the combo box was created with.
#include "combobox.h"

#include <algorithm>
#include <cstring>

#include <controls/controls.h>
#include "draw.h"
#include "listbox.h"

namespace inkw::controls {

struct ComboBox::State {
    ItemList list;
    int droppedHeight = 0;  // the whole height asked for at creation
    int itemHeight = 16;
    bool focused = false;
    HWND dropped = nullptr;  // the dropped list while it is open
    HFONT font = nullptr;
};

int ComboBox::fieldHeight(HWND hwnd) {
    return stateOf<State>(hwnd)->itemHeight + 2 * GetSystemMetrics(SM_CYEDGE) + 4;
}

LRESULT ComboBox::onCreate(HWND hwnd, const CREATESTRUCTA* cs) {
    if ((styleOf(hwnd) & 0x3) != CBS_DROPDOWNLIST) {
        SetLastError(ERROR_CALL_NOT_IMPLEMENTED);  // only the drop-down list kind is built
        return -1;
    }
    State* s = stateOf<State>(hwnd);
    s->itemHeight = fontMetrics(nullptr).height;
    s->droppedHeight = cs->cy;
    SetWindowPos(hwnd, nullptr, 0, 0, cs->cx, fieldHeight(hwnd), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

LRESULT ComboBox::onAddString(HWND hwnd, LPCSTR text) {
    State* s = stateOf<State>(hwnd);
    ItemList::Item item{text ? text : "", 0};
    int at = (styleOf(hwnd) & CBS_SORT) ? s->list.sortedPosition(item.text) : s->list.count();
    return s->list.insert(at, std::move(item));
}

LRESULT ComboBox::onInsertString(HWND hwnd, int index, LPCSTR text) {
    State* s = stateOf<State>(hwnd);
    if (index < -1 || index > s->list.count()) return CB_ERR;
    return s->list.insert(index, ItemList::Item{text ? text : "", 0});
}

LRESULT ComboBox::onDeleteString(HWND hwnd, int index) {
    State* s = stateOf<State>(hwnd);
    if (!s->list.valid(index)) return CB_ERR;
    bool wasSelected = s->list.selected == index;
    s->list.remove(index);
    if (wasSelected) InvalidateRect(hwnd, nullptr, TRUE);
    return s->list.count();
}

LRESULT ComboBox::onResetContent(HWND hwnd) {
    State* s = stateOf<State>(hwnd);
    s->list.items.clear();
    s->list.selected = -1;
    InvalidateRect(hwnd, nullptr, TRUE);
    return CB_OKAY;
}

LRESULT ComboBox::onSetCurSel(HWND hwnd, int index) {
    State* s = stateOf<State>(hwnd);
    if (index != -1 && !s->list.valid(index)) return CB_ERR;
    s->list.selected = index;
    InvalidateRect(hwnd, nullptr, TRUE);
    return index == -1 ? CB_ERR : index;
}

LRESULT ComboBox::onGetLbText(HWND hwnd, int index, LPSTR out) {
    State* s = stateOf<State>(hwnd);
    if (!s->list.valid(index) || !out) return CB_ERR;
    const std::string& t = s->list.items[size_t(index)].text;
    std::memcpy(out, t.c_str(), t.size() + 1);
    return LRESULT(t.size());
}

LRESULT ComboBox::onFind(HWND hwnd, int start, LPCSTR text, bool exact) {
    if (!text) return CB_ERR;
    int found = stateOf<State>(hwnd)->list.find(start, text, exact);
    return found < 0 ? CB_ERR : found;
}

LRESULT ComboBox::onGetText(HWND hwnd, size_t max, LPSTR out) {
    State* s = stateOf<State>(hwnd);
    if (!out || max == 0) return 0;
    std::string t =
        s->list.valid(s->list.selected) ? s->list.items[size_t(s->list.selected)].text : std::string();
    size_t n = std::min(t.size(), max - 1);
    if (n < t.size()) {
        size_t i = 0;
        while (i < n) {
            size_t step = IsDBCSLeadByte(BYTE(t[i])) ? 2 : 1;
            if (i + step > n) break;
            i += step;
        }
        n = i;
    }
    std::memcpy(out, t.data(), n);
    out[n] = 0;
    return LRESULT(n);
}

LRESULT ComboBox::onShowDropDown(HWND hwnd, bool show) {
    State* s = stateOf<State>(hwnd);
    if (show == (s->dropped != nullptr)) return TRUE;
    if (!show) {
        closeUp(hwnd, false);
        return TRUE;
    }
    notifyParent(hwnd, CBN_DROPDOWN);
    if (!IsWindow(hwnd)) return TRUE;
    RECT wr;
    GetWindowRect(hwnd, &wr);
    int height = std::max(s->itemHeight + 2, s->droppedHeight - fieldHeight(hwnd));
    HWND list = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "ComboLBox", "",
                                WS_POPUP | WS_BORDER | LBS_NOINTEGRALHEIGHT, wr.left, wr.bottom,
                                wr.right - wr.left, height, hwnd, nullptr, nullptr, nullptr);
    if (!list) return TRUE;
    SetWindowLongPtrA(list, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(hwnd));
    s->dropped = list;
    SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(s->font), FALSE);
    for (const auto& item : s->list.items)
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.text.c_str()));
    SendMessageA(list, LB_SETCURSEL, WPARAM(s->list.selected), 0);
    ShowWindow(list, SW_SHOWNA);
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

void ComboBox::closeUp(HWND hwnd, bool chosen) {
    State* s = stateOf<State>(hwnd);
    HWND list = s->dropped;
    if (!list) return;
    int picked = int(SendMessageA(list, LB_GETCURSEL, 0, 0));
    s->dropped = nullptr;
    DestroyWindow(list);
    InvalidateRect(hwnd, nullptr, TRUE);
    if (chosen && picked >= 0 && picked != s->list.selected) {
        s->list.selected = picked;
        notifyParent(hwnd, CBN_SELCHANGE);
    }
    if (!IsWindow(hwnd)) return;
    notifyParent(hwnd, chosen ? CBN_SELENDOK : CBN_SELENDCANCEL);
    if (IsWindow(hwnd)) notifyParent(hwnd, CBN_CLOSEUP);
}

LRESULT ComboBox::onGetDlgCode(HWND hwnd, const MSG* msg) {
    LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    // While the list is down, Enter and Esc close it instead of the dialog.
    if (stateOf<State>(hwnd)->dropped && msg && msg->message == WM_KEYDOWN &&
        (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
        code |= DLGC_WANTMESSAGE;
    return code;
}

void ComboBox::userSelect(HWND hwnd, int index) {
    State* s = stateOf<State>(hwnd);
    if (!s->list.valid(index) || index == s->list.selected) return;
    s->list.selected = index;
    if (s->dropped) SendMessageA(s->dropped, LB_SETCURSEL, WPARAM(index), 0);
    InvalidateRect(hwnd, nullptr, TRUE);
    notifyParent(hwnd, CBN_SELCHANGE);
}

LRESULT ComboBox::onKeyDown(HWND hwnd, UINT vk) {
    State* s = stateOf<State>(hwnd);
    int n = s->list.count(), cur = s->list.selected;
    switch (vk) {
        case VK_F4:
            onShowDropDown(hwnd, s->dropped == nullptr);
            return 0;
        case VK_RETURN:
            closeUp(hwnd, true);
            return 0;
        case VK_ESCAPE:
            closeUp(hwnd, false);
            return 0;
        case VK_UP:
        case VK_LEFT:
            if (n) userSelect(hwnd, cur < 0 ? 0 : std::max(0, cur - 1));
            return 0;
        case VK_DOWN:
        case VK_RIGHT:
            if (n) userSelect(hwnd, cur < 0 ? 0 : std::min(n - 1, cur + 1));
            return 0;
        case VK_HOME:
            if (n) userSelect(hwnd, 0);
            return 0;
        case VK_END:
            if (n) userSelect(hwnd, n - 1);
            return 0;
    }
    return 0;
}

LRESULT ComboBox::onSysKeyDown(HWND hwnd, UINT vk, LPARAM lParam) {
    if (vk == VK_DOWN || vk == VK_UP) {
        onShowDropDown(hwnd, stateOf<State>(hwnd)->dropped == nullptr);
        return 0;
    }
    return DefWindowProcA(hwnd, WM_SYSKEYDOWN, vk, lParam);
}

LRESULT ComboBox::onChar(HWND hwnd, BYTE ch) {
    if (ch < 0x20) return 0;
    State* s = stateOf<State>(hwnd);
    int found = s->list.find(s->list.selected, std::string(1, char(ch)), false);
    if (found >= 0) userSelect(hwnd, found);
    return 0;
}

LRESULT ComboBox::onButtonDown(HWND hwnd) {
    if (GetFocus() != hwnd) SetFocus(hwnd);
    if (!IsWindow(hwnd)) return 0;
    onShowDropDown(hwnd, stateOf<State>(hwnd)->dropped == nullptr);
    return 0;
}

LRESULT ComboBox::onFocus(HWND hwnd, bool gained) {
    State* s = stateOf<State>(hwnd);
    s->focused = gained;
    if (!gained && s->dropped) closeUp(hwnd, false);
    if (!IsWindow(hwnd)) return 0;
    InvalidateRect(hwnd, nullptr, FALSE);
    notifyParent(hwnd, gained ? CBN_SETFOCUS : CBN_KILLFOCUS);
    return 0;
}

LRESULT ComboBox::onPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    State* s = stateOf<State>(hwnd);
    std::string text =
        s->list.valid(s->list.selected) ? s->list.items[size_t(s->list.selected)].text : std::string();
    drawComboField(hwnd, dc, text, s->focused, IsWindowEnabled(hwnd) != FALSE, s->dropped != nullptr,
                   fieldHeight(hwnd), s->font);
    EndPaint(hwnd, &ps);
    return 0;
}

LRESULT CALLBACK ComboBox::listProc(HWND list, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND combo = reinterpret_cast<HWND>(GetWindowLongPtrA(list, GWLP_USERDATA));
    switch (msg) {
        case WM_LBUTTONUP:
            // A click on an item chooses it.
            if (combo) {
                LRESULT r = ListBox::dispatch(list, msg, wParam, lParam);
                closeUp(combo, true);
                return r;
            }
            break;
        case WM_LBUTTONDOWN: {
            // The list never takes the focus from the combo box; it only marks the item.
            RECT rc;
            GetClientRect(list, &rc);
            int h = int(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
            int top = int(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
            int y = GET_Y_LPARAM(lParam);
            if (h > 0 && y >= 0) SendMessageA(list, LB_SETCURSEL, WPARAM(top + y / h), 0);
            return 0;
        }
        case WM_MOUSEACTIVATE:
            return 3;  // MA_NOACTIVATE
    }
    return ListBox::dispatch(list, msg, wParam, lParam);
}

LRESULT ComboBox::dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_NCCREATE: {
            attachState<State>(hwnd);
            // The scroll bars a template gives a combo box belong to its list, not to its field.
            DWORD style = styleOf(hwnd);
            if (style & (WS_VSCROLL | WS_HSCROLL))
                SetWindowLongA(hwnd, GWL_STYLE, LONG(style & ~DWORD(WS_VSCROLL | WS_HSCROLL)));
            break;
        }
        case WM_NCDESTROY:
            freeState<State>(hwnd);
            break;
    }
    State* s = stateOf<State>(hwnd);
    if (!s) return DefWindowProcA(hwnd, msg, wParam, lParam);
    int index = int(wParam);
    switch (msg) {
        case WM_CREATE:
            return onCreate(hwnd, reinterpret_cast<CREATESTRUCTA*>(lParam));
        case WM_DESTROY:
            if (s->dropped) {
                DestroyWindow(s->dropped);
                s->dropped = nullptr;
            }
            return 0;
        case WM_GETDLGCODE:
            return onGetDlgCode(hwnd, reinterpret_cast<const MSG*>(lParam));
        case CB_ADDSTRING:
            return onAddString(hwnd, reinterpret_cast<LPCSTR>(lParam));
        case CB_INSERTSTRING:
            return onInsertString(hwnd, index, reinterpret_cast<LPCSTR>(lParam));
        case CB_DELETESTRING:
            return onDeleteString(hwnd, index);
        case CB_RESETCONTENT:
            return onResetContent(hwnd);
        case CB_SETCURSEL:
            return onSetCurSel(hwnd, index);
        case CB_GETCURSEL:
            return s->list.selected < 0 ? CB_ERR : s->list.selected;
        case CB_GETCOUNT:
            return s->list.count();
        case CB_GETLBTEXT:
            return onGetLbText(hwnd, index, reinterpret_cast<LPSTR>(lParam));
        case CB_GETLBTEXTLEN:
            return s->list.valid(index) ? LRESULT(s->list.items[size_t(index)].text.size()) : CB_ERR;
        case CB_GETITEMDATA:
            return s->list.valid(index) ? LRESULT(s->list.items[size_t(index)].data) : CB_ERR;
        case CB_SETITEMDATA:
            if (!s->list.valid(index)) return CB_ERR;
            s->list.items[size_t(index)].data = ULONG_PTR(lParam);
            return TRUE;
        case CB_FINDSTRING:
            return onFind(hwnd, index, reinterpret_cast<LPCSTR>(lParam), false);
        case CB_FINDSTRINGEXACT:
            return onFind(hwnd, index, reinterpret_cast<LPCSTR>(lParam), true);
        case CB_SELECTSTRING: {
            LRESULT found = onFind(hwnd, index, reinterpret_cast<LPCSTR>(lParam), false);
            return found == CB_ERR ? CB_ERR : onSetCurSel(hwnd, int(found));
        }
        case CB_SHOWDROPDOWN:
            return onShowDropDown(hwnd, wParam != 0);
        case CB_GETDROPPEDSTATE:
            return s->dropped != nullptr;
        case CB_GETITEMHEIGHT:
            return s->itemHeight;
        case CB_SETITEMHEIGHT:
            if (LOWORD(lParam) == 0) return CB_ERR;
            s->itemHeight = LOWORD(lParam);
            return 0;
        case CB_GETDROPPEDCONTROLRECT: {
            auto* out = reinterpret_cast<RECT*>(lParam);
            if (!out) return CB_ERR;
            GetWindowRect(hwnd, out);
            out->bottom = out->top + s->droppedHeight;
            return TRUE;
        }
        case CB_LIMITTEXT:
        case CB_GETEDITSEL:
        case CB_SETEDITSEL:
            return CB_ERR;  // a drop-down list has no edit field
        case WM_GETTEXT:
            return onGetText(hwnd, size_t(wParam), reinterpret_cast<LPSTR>(lParam));
        case WM_GETTEXTLENGTH:
            return s->list.valid(s->list.selected)
                       ? LRESULT(s->list.items[size_t(s->list.selected)].text.size())
                       : 0;
        case WM_SETTEXT:
            return CB_ERR;
        case WM_KEYDOWN:
            return onKeyDown(hwnd, UINT(wParam));
        case WM_SYSKEYDOWN:
            return onSysKeyDown(hwnd, UINT(wParam), lParam);
        case WM_CHAR:
            return onChar(hwnd, BYTE(wParam));
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            return onButtonDown(hwnd);
        case WM_SETFOCUS:
            return onFocus(hwnd, true);
        case WM_KILLFOCUS:
            return onFocus(hwnd, false);
        case WM_SETFONT:
            s->font = reinterpret_cast<HFONT>(wParam);
            s->itemHeight = fontMetrics(s->font).height;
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

LRESULT CALLBACK comboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return ComboBox::dispatch(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK comboListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return ComboBox::listProc(hwnd, msg, wParam, lParam);
}

}  // namespace inkw::controls
