// The dialog manager's keyboard interface: Tab and the arrow keys through WS_TABSTOP and WS_GROUP,
// Enter for the default button, Esc for Cancel, and mnemonics.
#include <cstring>
#include <base/barrier.h>
#include <vector>

#include "dialog.h"

namespace inkw::dialog {

namespace {

std::vector<HWND> controlsOf(HWND dlg) {
    std::vector<HWND> out;
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
    return out;
}

DWORD styleOf(HWND hwnd) { return DWORD(GetWindowLongA(hwnd, GWL_STYLE)); }

// A control takes part when it is shown and enabled itself, whether or not the dialog is shown yet.
bool usable(HWND hwnd) { return (styleOf(hwnd) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE; }

int indexOf(const std::vector<HWND>& v, HWND hwnd) {
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i] == hwnd) return int(i);
    return -1;
}

LRESULT dlgCodeOf(HWND hwnd, const MSG* msg) {
    return SendMessageA(hwnd, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg));
}

void dispatch(const MSG* msg) {
    TranslateMessage(msg);
    DispatchMessageA(msg);
}

// The control of the dialog that holds hwnd (hwnd itself, or the direct child above it).
HWND controlOf(HWND dlg, HWND hwnd) {
    while (hwnd && GetParent(hwnd) != dlg) {
        if (!(styleOf(hwnd) & WS_CHILD)) return nullptr;
        hwnd = GetParent(hwnd);
    }
    return hwnd;
}

// The mnemonic of a control's text: the character after a single '&' (or after the 0x1E mark of a
// Japanese label's Latin mnemonic), folded to upper case.
int mnemonicOf(HWND hwnd) {
    char cls[16] = {};
    GetClassNameA(hwnd, cls, sizeof cls);
    if (lstrcmpiA(cls, "Static") == 0 && (styleOf(hwnd) & SS_NOPREFIX)) return 0;
    char text[512];
    GetWindowTextA(hwnd, text, sizeof text);
    for (const char* p = text; *p; p = CharNextA(p)) {
        if (*p != '&' && *p != '\x1E') continue;
        if (*p == '&' && p[1] == '&') {
            ++p;
            continue;
        }
        unsigned char c = static_cast<unsigned char>(p[1]);
        if (!c || IsDBCSLeadByte(c)) return 0;
        return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
    }
    return 0;
}

bool handleMnemonic(HWND dlg, unsigned char ch) {
    int want = (ch >= 'a' && ch <= 'z') ? ch - 'a' + 'A' : ch;
    std::vector<HWND> all = controlsOf(dlg);
    if (all.empty() || ch < 0x20) return false;
    int start = indexOf(all, controlOf(dlg, GetFocus()));
    int n = int(all.size());
    for (int k = 1; k <= n; ++k) {
        int i = (start + k + n) % n;
        HWND c = all[size_t(i)];
        if (!usable(c) || mnemonicOf(c) != want) continue;
        LRESULT code = dlgCodeOf(c, nullptr);
        if (code & DLGC_STATIC) {
            // A label hands its mnemonic to the next control that can take the focus.
            for (int j = 1; j < n; ++j) {
                HWND next = all[size_t((i + j) % n)];
                if (!usable(next) || (dlgCodeOf(next, nullptr) & DLGC_STATIC)) continue;
                setFocusTo(dlg, next);
                if (dlgCodeOf(next, nullptr) & DLGC_BUTTON) SendMessageA(next, BM_CLICK, 0, 0);
                return true;
            }
            return true;
        }
        if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
            SendMessageA(c, BM_CLICK, 0, 0);
            return true;
        }
        setFocusTo(dlg, c);
        if (code & DLGC_BUTTON) SendMessageA(c, BM_CLICK, 0, 0);
        return true;
    }
    return false;
}

void pressEnter(HWND dlg) {
    HWND focus = controlOf(dlg, GetFocus());
    if (focus && usable(focus) && (dlgCodeOf(focus, nullptr) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(focus), BN_CLICKED),
                     reinterpret_cast<LPARAM>(focus));
        return;
    }
    LRESULT def = SendMessageA(dlg, DM_GETDEFID, 0, 0);
    WORD id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : WORD(IDOK);
    HWND button = GetDlgItem(dlg, id);
    if (button && !IsWindowEnabled(button)) return;  // a disabled default does nothing
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void pressEscape(HWND dlg) {
    HWND cancel = GetDlgItem(dlg, IDCANCEL);
    if (cancel && !IsWindowEnabled(cancel)) return;
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
}

void pressArrow(HWND dlg, HWND focus, bool previous) {
    HWND next = GetNextDlgGroupItem(dlg, focus, previous);
    if (!next || next == focus) return;
    SendMessageA(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), TRUE);
    // Moving onto an automatic radio button checks it.
    if ((dlgCodeOf(next, nullptr) & DLGC_RADIOBUTTON) &&
        (styleOf(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON &&
        SendMessageA(next, BM_GETCHECK, 0, 0) != BST_CHECKED)
        SendMessageA(next, BM_CLICK, 0, 0);
}

}  // namespace

}  // namespace inkw::dialog

using namespace inkw::dialog;

extern "C" BOOL WINAPI IsDialogMessageA(HWND dlg, LPMSG msg) {
    return inkw::barrier::lastError("IsDialogMessageA", BOOL(FALSE), [&]() -> BOOL {
        if (!msg || !IsWindow(dlg)) return FALSE;
        if (msg->hwnd != dlg && !IsChild(dlg, msg->hwnd)) return FALSE;
        HWND target = msg->hwnd;
        switch (msg->message) {
            case WM_KEYDOWN: {
                LRESULT code = dlgCodeOf(target, msg);
                if (code & DLGC_WANTMESSAGE) break;
                HWND focus = controlOf(dlg, GetFocus());
                switch (msg->wParam) {
                    case VK_TAB:
                        if (code & DLGC_WANTTAB) break;
                        SendMessageA(dlg, WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0, 0);
                        return TRUE;
                    case VK_LEFT:
                    case VK_UP:
                    case VK_RIGHT:
                    case VK_DOWN:
                        if (code & DLGC_WANTARROWS) break;
                        pressArrow(dlg, focus, msg->wParam == VK_LEFT || msg->wParam == VK_UP);
                        return TRUE;
                    case VK_RETURN:
                    case VK_EXECUTE:
                        pressEnter(dlg);
                        return TRUE;
                    case VK_ESCAPE:
                    case VK_CANCEL:
                        pressEscape(dlg);
                        return TRUE;
                }
                break;
            }
            case WM_CHAR: {
                LRESULT code = dlgCodeOf(target, msg);
                if (code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)) break;
                if (msg->wParam == '\t' && (code & DLGC_WANTTAB)) break;
                if (handleMnemonic(dlg, static_cast<unsigned char>(msg->wParam))) return TRUE;
                break;
            }
            case WM_SYSCHAR:
                if (handleMnemonic(dlg, static_cast<unsigned char>(msg->wParam))) return TRUE;
                break;
        }
        dispatch(msg);
        return TRUE;
    });
}
