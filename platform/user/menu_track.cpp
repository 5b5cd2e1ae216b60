// Menus as a person uses them on a display: each open popup is a window of the system's menu
// class ("#32768") drawn in the classic style, and the tracking follows the pointer and the keys
// (arrows, Enter, Esc, mnemonics) until an item is chosen or the menu is left. The steps go
// through the same tracking as automation's choices, so the owner sees the same messages.
#include <user/wm.h>
#include <inkw/codepage.h>

#include <user/hooks.h>
#include <base/barrier.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace inkw::user {

namespace {

constexpr const char* kMenuClass = "#32768";
constexpr int kItemHeight = 19;
constexpr int kSeparatorHeight = 9;
constexpr int kSideSpace = 20;  // the check mark's column, and the submenu arrow's

struct Entry {
    std::string text;   // before the tab
    std::string accel;  // after it
    UINT state = 0;
    bool separator = false;
    bool popup = false;
    RECT rect{};  // in the popup's client coordinates
};

struct Level {
    HMENU menu = nullptr;
    HWND window = nullptr;
    int selected = -1;
    std::vector<Entry> entries;
};

std::vector<Entry> entriesOf(HMENU menu) {
    std::vector<Entry> out;
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
        Entry e;
        e.state = GetMenuState(menu, UINT(i), MF_BYPOSITION);
        e.separator = e.state & MF_SEPARATOR;
        e.popup = GetSubMenu(menu, i) != nullptr;
        if (!e.separator) {
            char buf[512] = {};
            GetMenuStringA(menu, UINT(i), buf, sizeof buf, MF_BYPOSITION);
            std::string t = buf;
            size_t tab = t.find('\t');
            e.text = t.substr(0, tab);
            if (tab != std::string::npos) e.accel = t.substr(tab + 1);
        }
        out.push_back(std::move(e));
    }
    return out;
}

SIZE textSize(HDC dc, const std::string& s) {
    RECT r{0, 0, 0, 0};
    DrawTextA(dc, s.c_str(), -1, &r, DT_SINGLELINE | DT_CALCRECT);
    return SIZE{r.right, r.bottom};
}

// Lays the entries out from top to bottom; the popup's size.
SIZE layout(std::vector<Entry>& entries) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    int textWidth = 0, accelWidth = 0;
    for (const Entry& e : entries) {
        if (e.separator) continue;
        textWidth = std::max<int>(textWidth, textSize(dc, e.text).cx);
        if (!e.accel.empty()) accelWidth = std::max<int>(accelWidth, textSize(dc, e.accel).cx);
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    int width = kSideSpace + textWidth + (accelWidth ? 16 + accelWidth : 0) + kSideSpace;
    int y = 2;
    for (Entry& e : entries) {
        int h = e.separator ? kSeparatorHeight : kItemHeight;
        e.rect = RECT{2, y, 2 + width, y + h};
        y += h;
    }
    // The raised frame: two pixels each side.
    return SIZE{width + 4, y + 2};
}

Level* levelOf(HWND hwnd) { return reinterpret_cast<Level*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)); }

void paintPopup(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    Level* level = levelOf(hwnd);
    RECT cr;
    GetClientRect(hwnd, &cr);
    FillRect(dc, &cr, GetSysColorBrush(COLOR_MENU));
    DrawEdge(dc, &cr, EDGE_RAISED, BF_RECT);
    if (level) {
        HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        for (size_t i = 0; i < level->entries.size(); ++i) {
            const Entry& e = level->entries[i];
            if (e.separator) {
                RECT line{e.rect.left + 1, (e.rect.top + e.rect.bottom) / 2 - 1, e.rect.right - 1, 0};
                line.bottom = line.top + 2;
                DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
                continue;
            }
            bool selected = int(i) == level->selected;
            bool grayed = e.state & (MF_GRAYED | MF_DISABLED);
            if (selected) FillRect(dc, &e.rect, GetSysColorBrush(COLOR_HIGHLIGHT));
            COLORREF color = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
            if (grayed) color = GetSysColor(selected ? COLOR_MENU : COLOR_GRAYTEXT);
            SetTextColor(dc, color);
            RECT tr{e.rect.left + kSideSpace, e.rect.top, e.rect.right - kSideSpace, e.rect.bottom};
            DrawTextA(dc, e.text.c_str(), -1, &tr, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
            if (!e.accel.empty())
                DrawTextA(dc, e.accel.c_str(), -1, &tr, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
            HPEN pen = CreatePen(PS_SOLID, 1, color);
            HGDIOBJ oldPen = SelectObject(dc, pen);
            int cy = (e.rect.top + e.rect.bottom) / 2;
            if (e.state & MF_CHECKED) {
                // A check mark in the left column.
                int x = e.rect.left + 6;
                for (int k = 0; k < 2; ++k) {
                    MoveToEx(dc, x, cy + k - 1, nullptr);
                    LineTo(dc, x + 2, cy + k + 1);
                    LineTo(dc, x + 7, cy + k - 4);
                }
            }
            if (e.popup) {
                // The arrow of a submenu, a small triangle pointing right.
                int x = e.rect.right - 10;
                for (int k = 0; k < 4; ++k) {
                    MoveToEx(dc, x + k, cy - 3 + k, nullptr);
                    LineTo(dc, x + k, cy + 4 - k);
                }
            }
            SelectObject(dc, oldPen);
            DeleteObject(pen);
        }
        SelectObject(dc, old);
    }
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK popupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT:
            paintPopup(hwnd);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void registerClass() {
    static bool done = [] {
        WNDCLASSA wc{};
        wc.style = CS_SAVEBITS;
        wc.lpfnWndProc = popupProc;
        wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
        wc.lpszClassName = kMenuClass;
        RegisterClassA(&wc);
        return true;
    }();
    (void)done;
}

// Opens a level at a point of the screen, kept on the screen.
void openLevel(std::vector<Level>& levels, HMENU menu, POINT at, HWND owner) {
    registerClass();
    Level level;
    level.menu = menu;
    level.entries = entriesOf(menu);
    SIZE size = layout(level.entries);
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    if (at.x + size.cx > sw) at.x = std::max<LONG>(0, sw - size.cx);
    if (at.y + size.cy > sh) at.y = std::max<LONG>(0, sh - size.cy);
    levels.push_back(std::move(level));
    HWND w = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kMenuClass, "", WS_POPUP, at.x, at.y, size.cx,
                             size.cy, owner, nullptr, nullptr, nullptr);
    levels.back().window = w;
    // The level's entries live in the vector; the window finds them through its user data,
    // refreshed whenever the vector may have moved.
    for (Level& l : levels)
        if (l.window) SetWindowLongPtrA(l.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&l));
    SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    UpdateWindow(w);
}

void closeFrom(std::vector<Level>& levels, size_t first) {
    while (levels.size() > first) {
        if (levels.back().window) DestroyWindow(levels.back().window);
        levels.pop_back();
    }
}

void setSelected(Level& level, int pos) {
    if (level.selected == pos) return;
    level.selected = pos;
    if (pos >= 0) trackingPoint(level.menu, pos);
    InvalidateRect(level.window, nullptr, TRUE);
}

void selectFirst(Level& level) {
    for (size_t i = 0; i < level.entries.size(); ++i)
        if (!level.entries[i].separator) {
            setSelected(level, int(i));
            return;
        }
}

// Opens the submenu of the selected item to the right of it.
void openSubmenu(std::vector<Level>& levels, size_t at, HWND owner, bool first) {
    Level& level = levels[at];
    if (level.selected < 0) return;
    HMENU sub = GetSubMenu(level.menu, level.selected);
    if (!sub) return;
    RECT wr;
    GetWindowRect(level.window, &wr);
    POINT p{wr.right - 3, wr.top + level.entries[size_t(level.selected)].rect.top - 2};
    int pos = level.selected;
    trackingOpen(sub, pos);
    openLevel(levels, sub, p, owner);
    if (first) selectFirst(levels.back());
}

int entryAt(const Level& level, POINT screen) {
    POINT c = screen;
    ScreenToClient(level.window, &c);
    for (size_t i = 0; i < level.entries.size(); ++i)
        if (PtInRect(&level.entries[i].rect, c)) return level.entries[i].separator ? -1 : int(i);
    return -1;
}

// The letter after "&", or after the double mnemonic's mark.
int mnemonicOf(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c == '&' && text[i + 1] != '&') || c == 0x1E)
            return std::toupper(static_cast<unsigned char>(text[i + 1]));
        if (c == '&')
            ++i;
        else if (inkw::cp932::isLeadByte(c))
            ++i;
    }
    return 0;
}

POINT screenPointOf(const MSG& m) {
    POINT p{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
    bool client = m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST && m.message != WM_MOUSEWHEEL;
    if (client && m.hwnd) ClientToScreen(m.hwnd, &p);
    return p;
}

bool isPointerMessage(UINT msg) {
    return (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) ||
           (msg >= WM_NCMOUSEMOVE && msg <= WM_NCMBUTTONDBLCLK);
}

}  // namespace

bool menuBarItemRect(HWND hwnd, int pos, RECT* out) {
    HMENU menu = GetMenu(hwnd);
    if (!menu || pos < 0 || pos >= GetMenuItemCount(menu)) return false;
    DWORD style = DWORD(GetWindowLongA(hwnd, GWL_STYLE));
    DWORD ex = DWORD(GetWindowLongA(hwnd, GWL_EXSTYLE));
    // The bar lies inside the frame, under the title bar, as the frame draws it.
    RECT in = nonClientInsets(style, ex & ~DWORD(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE), false);
    RECT wr;
    GetWindowRect(hwnd, &wr);
    int top = wr.top + in.top, height = GetSystemMetrics(SM_CYMENU);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    int x = wr.left + in.left;
    for (int i = 0; i <= pos; ++i) {
        char item[256] = {};
        GetMenuStringA(menu, UINT(i), item, sizeof item, MF_BYPOSITION);
        if (char* tab = std::strchr(item, '\t')) *tab = 0;
        int w = textSize(dc, item).cx + 12;
        if (i == pos) *out = RECT{x, top, x + w, top + height};
        x += w;
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return true;
}

void trackVisually(HWND owner, HMENU root, TrackMode mode, POINT at, int item, OpenedBy by) {
    std::vector<Level> levels;
    int barItem = -1;
    auto openBar = [&](int pos) {
        closeFrom(levels, 0);
        barItem = pos;
        trackingPoint(root, pos);
        HMENU sub = GetSubMenu(root, pos);
        RECT r;
        if (!sub || !menuBarItemRect(owner, pos, &r)) return;
        trackingOpen(sub, pos);
        openLevel(levels, sub, POINT{r.left, r.bottom}, owner);
        if (by == OpenedBy::Keyboard) selectFirst(levels.back());
    };
    if (mode == TrackMode::Popup) {
        openLevel(levels, root, at, owner);
    } else if (mode == TrackMode::SystemMenu) {
        // The system menu opens under the window's icon.
        RECT wr;
        GetWindowRect(owner, &wr);
        RECT in = nonClientInsets(DWORD(GetWindowLongA(owner, GWL_STYLE)), 0, false);
        trackingOpen(root, 0);
        openLevel(levels, root, POINT{wr.left + in.left, wr.top + in.top}, owner);
        if (by == OpenedBy::Keyboard) selectFirst(levels.back());
    } else {
        int count = GetMenuItemCount(root);
        if (count <= 0) {
            trackingCancel();
            return;
        }
        openBar(std::clamp(item, 0, count - 1));
    }
    HWND previousCapture = SetCapture(levels.empty() ? owner : levels.front().window);
    while (!trackingFinished()) {
        MSG m;
        if (!PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (hooks::modalIdle(hooks::ModalKind::PopupMenu, owner)) continue;
            WaitMessage();
            continue;
        }
        if (m.message == WM_QUIT) {
            PostQuitMessage(int(m.wParam));
            trackingCancel();
            break;
        }
        if (isPointerMessage(m.message)) {
            POINT p = screenPointOf(m);
            bool press = m.message == WM_LBUTTONDOWN || m.message == WM_RBUTTONDOWN ||
                         m.message == WM_NCLBUTTONDOWN || m.message == WM_NCRBUTTONDOWN ||
                         m.message == WM_LBUTTONDBLCLK;
            bool release =
                m.message == WM_LBUTTONUP || m.message == WM_RBUTTONUP || m.message == WM_NCLBUTTONUP;
            // The deepest popup under the pointer.
            int hitLevel = -1;
            for (int i = int(levels.size()) - 1; i >= 0; --i) {
                RECT wr;
                GetWindowRect(levels[size_t(i)].window, &wr);
                if (PtInRect(&wr, p)) {
                    hitLevel = i;
                    break;
                }
            }
            if (hitLevel >= 0) {
                Level& level = levels[size_t(hitLevel)];
                int pos = entryAt(level, p);
                if (pos != level.selected && pos >= 0) {
                    closeFrom(levels, size_t(hitLevel) + 1);
                    setSelected(levels[size_t(hitLevel)], pos);
                    if (levels[size_t(hitLevel)].entries[size_t(pos)].popup)
                        openSubmenu(levels, size_t(hitLevel), owner, false);
                }
                if (release && pos >= 0 && !levels[size_t(hitLevel)].entries[size_t(pos)].popup)
                    trackingPick(levels[size_t(hitLevel)].menu, pos);
                continue;
            }
            if (mode == TrackMode::MenuBar) {
                // Over the bar: another popup follows the pointer; a press on the open one closes it.
                int over = -1;
                for (int i = 0, n = GetMenuItemCount(root); i < n; ++i) {
                    RECT r;
                    if (menuBarItemRect(owner, i, &r) && PtInRect(&r, p)) over = i;
                }
                if (over >= 0) {
                    if (over != barItem)
                        openBar(over);
                    else if (press)
                        trackingCancel();
                    continue;
                }
            }
            if (press) trackingCancel();
            continue;
        }
        if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
            Level* deepest = levels.empty() ? nullptr : &levels.back();
            auto step = [&](int dir) {
                if (!deepest || deepest->entries.empty()) return;
                int n = int(deepest->entries.size()), pos = deepest->selected;
                for (int k = 0; k < n; ++k) {
                    pos = (pos + dir + n) % n;
                    if (pos < 0) pos = n - 1;
                    if (!deepest->entries[size_t(pos)].separator) break;
                }
                setSelected(*deepest, pos);
            };
            switch (m.wParam) {
                case VK_DOWN:
                    step(1);
                    break;
                case VK_UP:
                    step(-1);
                    break;
                case VK_RIGHT:
                    if (deepest && deepest->selected >= 0 &&
                        deepest->entries[size_t(deepest->selected)].popup)
                        openSubmenu(levels, levels.size() - 1, owner, true);
                    else if (mode == TrackMode::MenuBar)
                        openBar((barItem + 1) % GetMenuItemCount(root));
                    break;
                case VK_LEFT:
                    if (levels.size() > 1)
                        closeFrom(levels, levels.size() - 1);
                    else if (mode == TrackMode::MenuBar)
                        openBar((barItem + GetMenuItemCount(root) - 1) % GetMenuItemCount(root));
                    break;
                case VK_RETURN:
                    if (deepest && deepest->selected >= 0) {
                        if (deepest->entries[size_t(deepest->selected)].popup)
                            openSubmenu(levels, levels.size() - 1, owner, true);
                        else
                            trackingPick(deepest->menu, deepest->selected);
                    }
                    break;
                case VK_ESCAPE:
                    if (levels.size() > 1)
                        closeFrom(levels, levels.size() - 1);
                    else
                        trackingCancel();
                    break;
                case VK_MENU:
                case VK_F10:
                    trackingCancel();
                    break;
                case VK_F1: {
                    // Help on the selected item goes to the window the menu belongs to; the menu stays.
                    HELPINFO hi{};
                    hi.cbSize = sizeof hi;
                    hi.iContextType = HELPINFO_MENUITEM;
                    if (deepest) {
                        hi.hItemHandle = deepest->menu;
                        if (deepest->selected >= 0)
                            hi.iCtrlId = int(GetMenuItemID(deepest->menu, deepest->selected));
                    }
                    GetCursorPos(&hi.MousePos);
                    SendMessageA(owner, WM_HELP, 0, reinterpret_cast<LPARAM>(&hi));
                    break;
                }
                default: {
                    // A mnemonic letter chooses its item (or opens its submenu).
                    int letter = int(m.wParam);
                    if (!deepest || !((letter >= 'A' && letter <= 'Z') || (letter >= '0' && letter <= '9')))
                        break;
                    for (size_t i = 0; i < deepest->entries.size(); ++i) {
                        if (mnemonicOf(deepest->entries[i].text) != letter) continue;
                        setSelected(*deepest, int(i));
                        if (deepest->entries[i].popup)
                            openSubmenu(levels, levels.size() - 1, owner, true);
                        else
                            trackingPick(deepest->menu, int(i));
                        break;
                    }
                    break;
                }
            }
            continue;
        }
        if (m.message == WM_KEYUP || m.message == WM_SYSKEYUP || m.message == WM_CHAR ||
            m.message == WM_SYSCHAR || m.message == kKeyF1)
            continue;
        DispatchMessageA(&m);
    }
    closeFrom(levels, 0);
    if (GetCapture()) ReleaseCapture();
    if (previousCapture && IsWindow(previousCapture)) SetCapture(previousCapture);
}

}  // namespace inkw::user

using namespace inkw::user;

extern "C" BOOL WINAPI GetMenuItemRect(HWND hwnd, HMENU menu, UINT item, LPRECT rect) try {
    if (!rect || !IsWindow(hwnd) || menu != GetMenu(hwnd)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return menuBarItemRect(hwnd, int(item), rect) ? TRUE : FALSE;
} catch (...) {
    return inkw::barrier::caughtLastError("GetMenuItemRect", BOOL(FALSE));
}
