// Message boxes: a real dialog of the dialog class, built from a template made here, run in its
// own modal loop so that automation can answer it like any dialog.
#include <inkw/codepage.h>
#include <base/barrier.h>

#include <algorithm>
#include <string>
#include <vector>

#include <controls/controls.h>
#include "dialog.h"

namespace inkw::dialog {

namespace {

constexpr WORD kTextId = 0xFFFF;
constexpr WORD kIconId = 20;

struct BoxButton {
    WORD id;
    const char* utf8;
};

std::vector<BoxButton> buttonsOf(UINT type, bool help) {
    std::vector<BoxButton> out;
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            out = {{IDOK, "OK"}, {IDCANCEL, "キャンセル"}};
            break;
        case MB_ABORTRETRYIGNORE:
            out = {{IDABORT, "中止(&A)"}, {IDRETRY, "再試行(&R)"}, {IDIGNORE, "無視(&I)"}};
            break;
        case MB_YESNOCANCEL:
            out = {{IDYES, "はい(&Y)"}, {IDNO, "いいえ(&N)"}, {IDCANCEL, "キャンセル"}};
            break;
        case MB_YESNO:
            out = {{IDYES, "はい(&Y)"}, {IDNO, "いいえ(&N)"}};
            break;
        case MB_RETRYCANCEL:
            out = {{IDRETRY, "再試行(&R)"}, {IDCANCEL, "キャンセル"}};
            break;
        case MB_CANCELTRYCONTINUE:
            out = {{IDCANCEL, "キャンセル"}, {IDTRYAGAIN, "再実行(&T)"}, {IDCONTINUE, "続行(&C)"}};
            break;
        default:
            out = {{IDOK, "OK"}};
            break;
    }
    if (help) out.push_back({IDHELP, "ヘルプ"});
    return out;
}

struct BoxParams {
    MSGBOXPARAMSA params{};
    std::vector<BoxButton> buttons;
    WORD defaultId = IDOK;
};

bool hasButton(const BoxParams& p, WORD id) {
    return std::any_of(p.buttons.begin(), p.buttons.end(), [&](const BoxButton& b) { return b.id == id; });
}

void askHelp(HWND box, const BoxParams& p) {
    HELPINFO hi{};
    hi.cbSize = sizeof hi;
    hi.iContextType = HELPINFO_WINDOW;
    hi.iCtrlId = IDHELP;
    hi.hItemHandle = GetDlgItem(box, IDHELP);
    hi.dwContextId = p.params.dwContextHelpId;
    GetCursorPos(&hi.MousePos);
    if (p.params.lpfnMsgBoxCallback) {
        p.params.lpfnMsgBoxCallback(&hi);
        return;
    }
    // Help goes to the owner, or to the box itself when it has none.
    HWND to = p.params.hwndOwner ? p.params.hwndOwner : box;
    SendMessageA(to, WM_HELP, 0, reinterpret_cast<LPARAM>(&hi));
}

INT_PTR CALLBACK boxProc(HWND box, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* p = reinterpret_cast<BoxParams*>(GetWindowLongPtrA(box, DWLP_USER));
    switch (msg) {
        case WM_INITDIALOG: {
            SetWindowLongPtrA(box, DWLP_USER, lParam);
            p = reinterpret_cast<BoxParams*>(lParam);
            if (HWND def = GetDlgItem(box, p->defaultId)) {
                SendMessageA(box, DM_SETDEFID, p->defaultId, 0);
                if (!(p->params.dwStyle & MB_NOFOCUS)) setFocusTo(box, def);
            }
            if (HWND icon = GetDlgItem(box, kIconId)) {
                HICON picture = nullptr;
                switch (p->params.dwStyle & MB_ICONMASK) {
                    case MB_ICONHAND:
                        picture = LoadIconA(nullptr, IDI_HAND);
                        break;
                    case MB_ICONQUESTION:
                        picture = LoadIconA(nullptr, IDI_QUESTION);
                        break;
                    case MB_ICONEXCLAMATION:
                        picture = LoadIconA(nullptr, IDI_EXCLAMATION);
                        break;
                    case MB_ICONASTERISK:
                        picture = LoadIconA(nullptr, IDI_ASTERISK);
                        break;
                    case MB_USERICON:
                        picture = LoadIconA(p->params.hInstance, p->params.lpszIcon);
                        break;
                }
                SendMessageA(icon, STM_SETICON, reinterpret_cast<WPARAM>(picture), 0);
            }
            if (p->params.dwStyle & (MB_SETFOREGROUND | MB_SYSTEMMODAL)) SetForegroundWindow(box);
            return FALSE;
        }
        case WM_COMMAND: {
            if (!p) return FALSE;
            WORD id = LOWORD(wParam);
            if (id == IDHELP && hasButton(*p, IDHELP)) {
                askHelp(box, *p);
                return TRUE;
            }
            if (id == IDCANCEL && !hasButton(*p, IDCANCEL)) {
                // Esc and the close box answer Cancel where there is one; a box with only OK takes
                // them as OK; any other box ignores them.
                if (p->buttons.size() - (hasButton(*p, IDHELP) ? 1 : 0) == 1 && hasButton(*p, IDOK))
                    EndDialog(box, IDOK);
                return TRUE;
            }
            if (hasButton(*p, id)) EndDialog(box, id);
            return TRUE;
        }
    }
    return FALSE;
}

std::string textOf(HINSTANCE instance, LPCSTR text) {
    if (!text) return {};
    if (!IS_INTRESOURCE(text)) return text;
    char buf[1024];
    int n = LoadStringA(instance, UINT(reinterpret_cast<UINT_PTR>(text)), buf, sizeof buf);
    return n > 0 ? std::string(buf, size_t(n)) : std::string();
}

// Lays the box out in dialog units of the system font: the icon, the text to its right, and the
// buttons centred below.
res::DialogTemplate layout(const BoxParams& p, const std::string& text, const std::string& caption) {
    int baseX = kSystemBaseX, baseY = kSystemBaseY;
    baseUnitsOf(nullptr, &baseX, &baseY);
    auto toUnitsX = [&](int px) { return (px * 4 + baseX - 1) / baseX; };
    auto toUnitsY = [&](int py) { return (py * 8 + baseY - 1) / baseY; };
    UINT style = p.params.dwStyle;
    bool icon = (style & MB_ICONMASK) != 0;  // MB_USERICON included
    std::vector<std::string> lines;
    size_t from = 0;
    for (;;) {
        size_t nl = text.find('\n', from);
        std::string line = text.substr(from, nl == std::string::npos ? std::string::npos : nl - from);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        if (nl == std::string::npos) break;
        from = nl + 1;
    }
    controls::FontMetrics fm = controls::fontMetrics(nullptr);
    int textW = 0;
    for (auto& l : lines) textW = std::max(textW, controls::textWidth(nullptr, l));
    int textH = int(lines.size()) * fm.height;

    const int margin = 7, iconSize = toUnitsX(32), gap = 7, buttonW = 50, buttonH = 14, buttonGap = 4;
    int textX = margin + (icon ? iconSize + gap : 0);
    int textCx = toUnitsX(textW) + 2, textCy = std::max(toUnitsY(textH), icon ? toUnitsY(32) : 8);
    int nButtons = int(p.buttons.size());
    int buttonsW = nButtons * buttonW + (nButtons - 1) * buttonGap;
    int width = std::max(textX + textCx + margin, buttonsW + 2 * margin);
    width = std::max(width, toUnitsX(GetSystemMetrics(SM_CXSCREEN)) / 6);
    int buttonsY = margin + textCy + gap;
    int height = buttonsY + buttonH + margin;

    res::DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CENTER | DS_NOIDLEMSG | WS_VISIBLE;
    bool closable =
        hasButton(p, IDCANCEL) || (nButtons - (hasButton(p, IDHELP) ? 1 : 0) == 1 && hasButton(p, IDOK));
    if (closable) t.style |= WS_SYSMENU;
    if (style & (MB_SYSTEMMODAL | MB_TOPMOST)) t.exStyle |= WS_EX_TOPMOST;
    t.cx = short(width);
    t.cy = short(height);
    t.titleA = caption;
    t.title = cp932::toUtf16(caption);
    auto add = [&](DWORD cstyle, int x, int y, int cx, int cy, WORD id, WORD atom, const std::string& title) {
        res::DialogControl c;
        c.style = WS_CHILD | WS_VISIBLE | cstyle;
        c.x = short(x);
        c.y = short(y);
        c.cx = short(cx);
        c.cy = short(cy);
        c.id = id;
        c.windowClass = res::Id::of(atom);
        c.title = res::Id::of(cp932::toUtf16(title));
        c.titleA = title;
        t.controls.push_back(std::move(c));
    };
    if (icon) add(SS_ICON, margin, margin, iconSize, iconSize, kIconId, 0x0082, "");
    add(SS_LEFT | SS_NOPREFIX | WS_GROUP, textX, margin, textCx, textCy, kTextId, 0x0082, text);
    int x = (width - buttonsW) / 2;
    bool first = true;
    for (const BoxButton& b : p.buttons) {
        DWORD bstyle =
            WS_TABSTOP | (b.id == p.defaultId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | (first ? WS_GROUP : 0);
        add(bstyle, x, buttonsY, buttonW, buttonH, b.id, 0x0080, cp932::fromUtf8(b.utf8));
        x += buttonW + buttonGap;
        first = false;
    }
    return t;
}

std::vector<HWND> disableThreadWindows() {
    std::vector<HWND> out;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND h, LPARAM l) -> BOOL {
            auto* v = reinterpret_cast<std::vector<HWND>*>(l);
            if (IsWindowEnabled(h) && IsWindowVisible(h)) v->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&out));
    for (HWND h : out) EnableWindow(h, FALSE);
    return out;
}

}  // namespace

static int runBox(const MSGBOXPARAMSA& params) {
    BoxParams p;
    p.params = params;
    UINT style = params.dwStyle;
    p.buttons = buttonsOf(style, (style & MB_HELP) != 0);
    size_t def = (style & MB_DEFMASK) >> 8;
    p.defaultId = p.buttons[def < p.buttons.size() ? def : 0].id;
    std::string text = textOf(params.hInstance, params.lpszText);
    std::string caption =
        params.lpszCaption ? textOf(params.hInstance, params.lpszCaption) : cp932::fromUtf8("エラー");
    res::DialogTemplate tmpl = layout(p, text, caption);

    HWND owner = params.hwndOwner;
    while (owner && (GetWindowLongA(owner, GWL_STYLE) & WS_CHILD)) owner = GetParent(owner);
    std::vector<HWND> disabled;
    if ((style & MB_TASKMODAL) && !owner) disabled = disableThreadWindows();
    if (style & MB_ICONMASK & ~MB_USERICON) MessageBeep(style & MB_ICONMASK & ~MB_USERICON);
    HWND box =
        createFromTemplate(nullptr, tmpl, owner, boxProc, reinterpret_cast<LPARAM>(&p), Modality::Modal);
    INT_PTR result = 0;
    if (box) result = runModal(box, owner, user::hooks::ModalKind::MessageBox);
    for (HWND h : disabled)
        if (IsWindow(h)) EnableWindow(h, TRUE);
    return box ? int(result) : 0;
}

}  // namespace inkw::dialog

extern "C" int WINAPI MessageBoxIndirectA(LPCMSGBOXPARAMSA params) {
    return inkw::barrier::lastError("MessageBoxIndirectA", int(0), [&]() -> int {
        if (!params || params->cbSize != sizeof(MSGBOXPARAMSA)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        if (params->hwndOwner && !IsWindow(params->hwndOwner)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        if ((params->dwStyle & MB_TYPEMASK) > MB_CANCELTRYCONTINUE) {
            SetLastError(ERROR_INVALID_MSGBOX_STYLE);
            return 0;
        }
        return inkw::dialog::runBox(*params);
    });
}

extern "C" int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    return inkw::barrier::lastError("MessageBoxA", int(0), [&]() -> int {
        MSGBOXPARAMSA p{};
        p.cbSize = sizeof p;
        p.hwndOwner = owner;
        p.lpszText = text;
        p.lpszCaption = caption;
        p.dwStyle = type;
        return MessageBoxIndirectA(&p);
    });
}

extern "C" int WINAPI MessageBoxExA(HWND owner, LPCSTR text, LPCSTR caption, UINT type, WORD) {
    return inkw::barrier::lastError("MessageBoxExA", int(0),
                                    [&]() -> int { return MessageBoxA(owner, text, caption, type); });
}
