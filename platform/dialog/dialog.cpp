// Dialogs from templates: the dialog class, creation in Windows' order (WM_SETFONT, the controls,
// WM_INITDIALOG with its focus rule, showing), DefDlgProcA, the modal loop and EndDialog.
#include "dialog.h"

#include <inkw/codepage.h>
#include <inkw/machine_settings.h>
#include <inkw/trace.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include <controls/controls.h>
#include <base/barrier.h>

namespace inkw::dialog {

namespace {

std::mutex& infoLock() {
    static auto* m = new std::mutex;
    return *m;
}
std::map<HWND, std::unique_ptr<DialogInfo>>& infos() {
    static auto* m = new std::map<HWND, std::unique_ptr<DialogInfo>>;
    return *m;
}

DialogInfo* attach(HWND dlg) {
    std::lock_guard<std::mutex> g(infoLock());
    auto& slot = infos()[dlg];
    if (!slot) slot = std::make_unique<DialogInfo>();
    return slot.get();
}

void forget(HWND dlg) {
    std::unique_ptr<DialogInfo> gone;
    {
        std::lock_guard<std::mutex> g(infoLock());
        auto it = infos().find(dlg);
        if (it == infos().end()) return;
        gone = std::move(it->second);
        infos().erase(it);
    }
    if (gone->font) deleteFont(gone->font);
}

bool registerDialogClass() {
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS;
    wc.lpfnWndProc = DefDlgProcA;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
    wc.lpszClassName = "#32770";
    return RegisterClassA(&wc) != 0;
}
const bool g_registered = registerDialogClass();

// Messages whose answer is what the dialog procedure returns, not DWLP_MSGRESULT.
bool answersDirectly(UINT msg) {
    switch (msg) {
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
        case WM_COMPAREITEM:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
        case WM_QUERYDRAGICON:
        case WM_INITDIALOG:
            return true;
    }
    return false;
}

int toPixels(int units, int base, int per) { return mulDiv(units, base, per); }

std::string classNameOf(const res::Id& id) {
    if (id.isNumber()) return res::controlClassName(id.number);
    if (id.isName()) return cp932::fromUtf16(id.name);
    return {};
}

bool isChildOf(HWND dlg, HWND hwnd) { return hwnd && IsChild(dlg, hwnd); }

// The first control Tab stops at, or the first control when none has WS_TABSTOP.
HWND firstFocus(HWND dlg) {
    HWND first = GetNextDlgTabItem(dlg, nullptr, FALSE);
    return first;
}

void restoreFocus(HWND dlg, DialogInfo* info) {
    HWND target = info->savedFocus;
    if (!isChildOf(dlg, target) || !IsWindowEnabled(target)) target = firstFocus(dlg);
    if (target) setFocusTo(dlg, target);
}

}  // namespace

DialogInfo* infoOf(HWND dlg) {
    std::lock_guard<std::mutex> g(infoLock());
    auto it = infos().find(dlg);
    return it == infos().end() ? nullptr : it->second.get();
}

static bool isPushButton(HWND hwnd, LRESULT* code) {
    *code = SendMessageA(hwnd, WM_GETDLGCODE, 0, 0);
    return (*code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

void markDefault(HWND dlg, HWND focus) {
    DialogInfo* info = infoOf(dlg);
    if (!info) return;
    // A focused push button shows as the default; otherwise the dialog's default button does.
    LRESULT code = 0;
    HWND wanted = nullptr;
    if (focus && isPushButton(focus, &code))
        wanted = focus;
    else if (info->defId)
        wanted = GetDlgItem(dlg, info->defId);
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        LRESULT cc = 0;
        if (!isPushButton(c, &cc)) continue;
        DWORD type = DWORD(GetWindowLongA(c, GWL_STYLE)) & BS_TYPEMASK;
        if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON) continue;
        bool isDef = (cc & DLGC_DEFPUSHBUTTON) != 0;
        if (c == wanted && !isDef) SendMessageA(c, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        if (c != wanted && isDef) SendMessageA(c, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    }
}

void setFocusTo(HWND dlg, HWND control) {
    if (!control) return;
    if (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageA(control, EM_SETSEL, 0, -1);
    SetFocus(control);
    markDefault(dlg, control);
}

static bool createControls(HWND dlg, HINSTANCE instance, const res::DialogTemplate& tmpl, DialogInfo* info) {
    // Since Windows 95 (and with DS_3DLOOK before it) bordered controls get the sunken edge.
    bool threeD =
        (tmpl.style & DS_3DLOOK) || machine::windowsVersion() != machine::WindowsVersion::WindowsNT351;
    for (const auto& c : tmpl.controls) {
        DWORD style = (c.style | WS_CHILD) & ~DWORD(WS_POPUP);
        DWORD exStyle = c.exStyle | WS_EX_NOPARENTNOTIFY;
        if (threeD && (style & WS_BORDER)) {
            style &= ~DWORD(WS_BORDER);
            exStyle |= WS_EX_CLIENTEDGE;
        }
        std::string cls = classNameOf(c.windowClass);
        LPCSTR title = c.title.isNumber() ? MAKEINTRESOURCEA(c.title.number) : c.titleA.c_str();
        // Creation data reaches the control with its size word in front.
        std::vector<BYTE> data;
        if (!c.creationData.empty()) {
            WORD size = WORD(c.creationData.size() + sizeof(WORD));
            data.resize(size);
            std::memcpy(data.data(), &size, sizeof size);
            std::memcpy(data.data() + sizeof size, c.creationData.data(), c.creationData.size());
        }
        int x = toPixels(c.x, info->baseX, 4), y = toPixels(c.y, info->baseY, 8);
        int cx = toPixels(c.cx, info->baseX, 4), cy = toPixels(c.cy, info->baseY, 8);
        HWND ctl = CreateWindowExA(exStyle, cls.c_str(), title, style, x, y, cx, cy, dlg,
                                   reinterpret_cast<HMENU>(UINT_PTR(WORD(c.id))), instance,
                                   data.empty() ? nullptr : data.data());
        if (!ctl) {
            INKW_TRACE("dialog", "control %u of class %s not created (%lu)", unsigned(c.id), cls.c_str(),
                       static_cast<unsigned long>(GetLastError()));
            if (tmpl.style & DS_NOFAILCREATE) continue;
            return false;
        }
        // The controls keep the template's order, which is the order Tab visits them in.
        if (GetWindow(ctl, GW_HWNDNEXT))
            SetWindowPos(ctl, HWND_BOTTOM, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
        if (info->font) SendMessageA(ctl, WM_SETFONT, reinterpret_cast<WPARAM>(info->font), FALSE);
        if (!info->defId && (SendMessageA(ctl, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
            info->defId = WORD(c.id);
    }
    return true;
}

HWND createFromTemplate(HINSTANCE instance, const res::DialogTemplate& tmpl, HWND owner, DLGPROC proc,
                        LPARAM param, Modality modality) {
    controls::registerClasses();
    std::string cls = tmpl.windowClass.isNone() ? std::string("#32770") : classNameOf(tmpl.windowClass);
    DWORD style = tmpl.style;
    DWORD exStyle = tmpl.exStyle;
    if (style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
    if (style & DS_CONTEXTHELP) exStyle |= WS_EX_CONTEXTHELP;
    if (style & DS_SYSMODAL) exStyle |= WS_EX_TOPMOST;
    if (style & DS_CONTROL) {
        style &= ~DWORD(WS_CAPTION | WS_SYSMENU);
        exStyle |= WS_EX_CONTROLPARENT;
    }

    HFONT font = tmpl.hasFont ? makeTemplateFont(tmpl) : nullptr;
    int baseX = kSystemBaseX, baseY = kSystemBaseY;
    baseUnitsOf(font, &baseX, &baseY);

    HMENU menu = nullptr;
    if (!tmpl.menu.isNone() && !(style & WS_CHILD)) {
        std::string name = tmpl.menu.isName() ? cp932::fromUtf16(tmpl.menu.name) : std::string();
        menu = LoadMenuA(instance, tmpl.menu.isNumber() ? MAKEINTRESOURCEA(tmpl.menu.number) : name.c_str());
    }

    // The template gives the client area; the window grows by its frame around it.
    RECT rc{0, 0, toPixels(tmpl.cx, baseX, 4), toPixels(tmpl.cy, baseY, 8)};
    AdjustWindowRectEx(&rc, style & ~DWORD(WS_VISIBLE), menu != nullptr, exStyle);
    int width = rc.right - rc.left, height = rc.bottom - rc.top;
    int x = toPixels(tmpl.x, baseX, 4) + rc.left, y = toPixels(tmpl.y, baseY, 8) + rc.top;
    if (style & (DS_CENTER | DS_CENTERMOUSE)) {
        x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
        y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    } else if (!(style & WS_CHILD) && !(style & DS_ABSALIGN) && owner) {
        // Without DS_ABSALIGN, the place counts from the owner's client area.
        POINT origin{0, 0};
        ClientToScreen(owner, &origin);
        x += origin.x;
        y += origin.y;
    }
    if (!(style & WS_CHILD)) {
        x = std::max(0, std::min(x, GetSystemMetrics(SM_CXSCREEN) - width));
        y = std::max(0, std::min(y, GetSystemMetrics(SM_CYSCREEN) - height));
    }

    HWND dlg = CreateWindowExA(exStyle, cls.c_str(), tmpl.titleA.c_str(), style & ~DWORD(WS_VISIBLE), x, y,
                               width, height, owner, menu, instance, nullptr);
    if (!dlg) {
        if (font) deleteFont(font);
        if (menu) DestroyMenu(menu);
        return nullptr;
    }
    DialogInfo* info = attach(dlg);
    info->font = font;
    info->baseX = baseX;
    info->baseY = baseY;
    SetWindowLongPtrA(dlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));

    if (font) SendMessageA(dlg, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (!createControls(dlg, instance, tmpl, info)) {
        DestroyWindow(dlg);
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    if (!IsWindow(dlg)) return nullptr;

    // WM_INITDIALOG names the control the dialog manager would focus; answering TRUE lets it.
    HWND focus = firstFocus(dlg);
    if (SendMessageA(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), param)) {
        focus = firstFocus(dlg);  // the handler may have changed what can take the focus
        if (IsWindow(dlg) && focus) {
            // Focusing the control activates the dialog first: the control is the one to give back.
            if (DialogInfo* i = infoOf(dlg); i && !i->savedFocus) i->savedFocus = focus;
            setFocusTo(dlg, focus);
        }
    }
    if (!IsWindow(dlg)) return nullptr;
    info = infoOf(dlg);
    if (!info) return nullptr;
    // A handler that answered FALSE and focused nothing leaves no control saved: the dialog takes
    // the focus itself when it is activated and passes it on from its WM_SETFOCUS.
    if (isChildOf(dlg, GetFocus())) info->savedFocus = GetFocus();
    markDefault(dlg, GetFocus());

    bool show = (tmpl.style & WS_VISIBLE) || (modality == Modality::Modal && !info->ended);
    if (show && !info->ended) {
        ShowWindow(dlg, SW_SHOWNORMAL);
        UpdateWindow(dlg);
    }
    if ((tmpl.style & DS_SETFOREGROUND) && !info->ended) SetForegroundWindow(dlg);
    return dlg;
}

// ---- The modal loop ----

namespace {

bool dialogFilter(MSG* msg, void* context) {
    HWND dlg = static_cast<HWND>(context);
    return IsWindow(dlg) && IsDialogMessageA(dlg, msg);
}

bool quitWaiting() {
    MSG m;
    return PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
}

}  // namespace

INT_PTR runModal(HWND dlg, HWND owner, user::hooks::ModalKind kind) {
    DialogInfo* info = infoOf(dlg);
    if (!info) return -1;
    if (owner && owner != dlg && IsWindowEnabled(owner) && !info->ended) {
        EnableWindow(owner, FALSE);
        info->disabledOwner = owner;
    }
    user::hooks::enterModal(kind, dlg);
    bool idleMessages = !(GetWindowLongA(dlg, GWL_STYLE) & DS_NOIDLEMSG);
    for (;;) {
        info = infoOf(dlg);
        if (!info || info->ended || !IsWindow(dlg)) break;
        bool any = user::hooks::pumpPending(dialogFilter, dlg);
        if (quitWaiting()) break;  // the quit goes on to the loop outside
        info = infoOf(dlg);
        if (!info || info->ended || !IsWindow(dlg)) break;
        if (any) continue;
        if (user::hooks::modalIdle(kind, dlg)) continue;
        if (idleMessages && owner)
            SendMessageA(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(dlg));
        info = infoOf(dlg);
        if (!info || info->ended || !IsWindow(dlg)) break;
        WaitMessage();
    }
    user::hooks::leaveModal(kind, dlg);
    info = infoOf(dlg);
    INT_PTR result = info ? info->result : -1;
    if (info && info->disabledOwner) {
        EnableWindow(info->disabledOwner, TRUE);
        info->disabledOwner = nullptr;
    }
    if (IsWindow(dlg)) DestroyWindow(dlg);
    return result;
}

// ---- The default dialog procedure ----

static LRESULT defaultProcessing(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    DialogInfo* info = infoOf(dlg);
    switch (msg) {
        case WM_ERASEBKGND: {
            HBRUSH brush = reinterpret_cast<HBRUSH>(
                SendMessageA(dlg, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dlg)));
            if (!brush) brush = reinterpret_cast<HBRUSH>(UINT_PTR(COLOR_3DFACE + 1));
            RECT rc;
            GetClientRect(dlg, &rc);
            dialogFill(reinterpret_cast<HDC>(wParam), &rc, brush);
            return 1;
        }
        case WM_SHOWWINDOW:
            if (!wParam && info && isChildOf(dlg, GetFocus())) info->savedFocus = GetFocus();
            return DefWindowProcA(dlg, msg, wParam, lParam);
        case WM_ACTIVATE:
            if (!info) return 0;
            if (LOWORD(wParam) == WA_INACTIVE) {
                if (isChildOf(dlg, GetFocus())) info->savedFocus = GetFocus();
                return 0;
            }
            if (isChildOf(dlg, GetFocus())) return 0;
            // The control that had the focus when the dialog was deactivated takes it back. With
            // none saved the dialog takes the focus itself, as any window does when it is activated,
            // and its WM_SETFOCUS hands it to the first tab stop.
            if (isChildOf(dlg, info->savedFocus) && IsWindowEnabled(info->savedFocus)) {
                setFocusTo(dlg, info->savedFocus);
                return 0;
            }
            return DefWindowProcA(dlg, msg, wParam, lParam);
        case WM_SETFOCUS:
            if (info) restoreFocus(dlg, info);
            return 0;
        case WM_CLOSE: {
            // Closing is choosing Cancel, unless the Cancel button is disabled.
            HWND cancel = GetDlgItem(dlg, IDCANCEL);
            if (!cancel || IsWindowEnabled(cancel))
                PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                             reinterpret_cast<LPARAM>(cancel));
            return 0;
        }
        case DM_GETDEFID:
            if (!info || !info->defId) return 0;
            return MAKELONG(info->defId, DC_HASDEFID);
        case DM_SETDEFID:
            if (!info) return FALSE;
            info->defId = WORD(wParam);
            markDefault(dlg, GetFocus());
            return TRUE;
        case DM_REPOSITION: {
            if (GetWindowLongA(dlg, GWL_STYLE) & WS_CHILD) return 0;
            RECT r;
            GetWindowRect(dlg, &r);
            int w = r.right - r.left, h = r.bottom - r.top;
            int x = std::max(0, std::min<int>(r.left, GetSystemMetrics(SM_CXSCREEN) - w));
            int y = std::max(0, std::min<int>(r.top, GetSystemMetrics(SM_CYSCREEN) - h));
            SetWindowPos(dlg, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_NEXTDLGCTL: {
            HWND target;
            if (LOWORD(lParam))
                target = reinterpret_cast<HWND>(wParam);
            else
                target = GetNextDlgTabItem(dlg, GetFocus(), wParam != 0);
            if (target && isChildOf(dlg, target)) setFocusTo(dlg, target);
            return 0;
        }
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(info ? info->font : nullptr);
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
            return dialogControlColor(msg, reinterpret_cast<HDC>(wParam));
        case WM_NCDESTROY: {
            LRESULT r = DefWindowProcA(dlg, msg, wParam, lParam);
            forget(dlg);
            return r;
        }
    }
    return DefWindowProcA(dlg, msg, wParam, lParam);
}

}  // namespace inkw::dialog

using namespace inkw::dialog;
namespace res = inkw::res;

extern "C" LRESULT WINAPI DefDlgProcA(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    return inkw::barrier::lastError("DefDlgProcA", LRESULT(0), [&]() -> LRESULT {
        auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dlg, DWLP_DLGPROC));
        if (proc) {
            SetWindowLongPtrA(dlg, DWLP_MSGRESULT, 0);
            INT_PTR handled = proc(dlg, msg, wParam, lParam);
            if (msg == WM_NCDESTROY) return defaultProcessing(dlg, msg, wParam, lParam);
            if (!IsWindow(dlg)) return handled;
            if (answersDirectly(msg)) {
                if (handled || msg == WM_INITDIALOG) return handled;
            } else if (handled) {
                return GetWindowLongPtrA(dlg, DWLP_MSGRESULT);
            }
        }
        return defaultProcessing(dlg, msg, wParam, lParam);
    });
}

static HWND createIndirect(HINSTANCE instance, LPCDLGTEMPLATEA tmpl, HWND owner, DLGPROC proc, LPARAM param,
                           Modality modality) {
    if (!tmpl) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A template in memory carries no size; its own counts bound what is read.
    auto parsed = res::parseDialog(res::Bytes(reinterpret_cast<const BYTE*>(tmpl), size_t(1) << 20));
    if (!parsed) {
        SetLastError(parsed.error());
        return nullptr;
    }
    return createFromTemplate(instance, *parsed, owner, proc, param, modality);
}

static HWND createFromResource(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param,
                               Modality modality) {
    auto id = res::idFromA(name);
    if (!id) {
        SetLastError(id.error());
        return nullptr;
    }
    auto data = res::load(instance, res::Id::of(WORD(res::kDialog)), *id);
    if (!data) {
        SetLastError(data.error());
        return nullptr;
    }
    auto parsed = res::parseDialog(*data);
    if (!parsed) {
        SetLastError(parsed.error());
        return nullptr;
    }
    return createFromTemplate(instance, *parsed, owner, proc, param, modality);
}

extern "C" HWND WINAPI CreateDialogParamA(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc,
                                          LPARAM param) {
    return inkw::barrier::lastError("CreateDialogParamA", HWND(nullptr), [&]() -> HWND {
        return createFromResource(instance, name, parent, proc, param, Modality::Modeless);
    });
}

extern "C" HWND WINAPI CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA tmpl, HWND parent,
                                                  DLGPROC proc, LPARAM param) {
    return inkw::barrier::lastError("CreateDialogIndirectParamA", HWND(nullptr), [&]() -> HWND {
        return createIndirect(instance, tmpl, parent, proc, param, Modality::Modeless);
    });
}

// A modal dialog's owner is the top-level window of the window given.
static HWND modalOwner(HWND parent) {
    HWND owner = parent;
    while (owner && (GetWindowLongA(owner, GWL_STYLE) & WS_CHILD)) owner = GetParent(owner);
    return owner;
}

extern "C" INT_PTR WINAPI DialogBoxParamA(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc,
                                          LPARAM param) {
    return inkw::barrier::lastError("DialogBoxParamA", INT_PTR(-1), [&]() -> INT_PTR {
        if (parent && !IsWindow(parent)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return -1;
        }
        HWND owner = modalOwner(parent);
        HWND dlg = createFromResource(instance, name, owner, proc, param, Modality::Modal);
        if (!dlg) return -1;
        return runModal(dlg, owner, inkw::user::hooks::ModalKind::Dialog);
    });
}

extern "C" INT_PTR WINAPI DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA tmpl, HWND parent,
                                                  DLGPROC proc, LPARAM param) {
    return inkw::barrier::lastError("DialogBoxIndirectParamA", INT_PTR(-1), [&]() -> INT_PTR {
        if (parent && !IsWindow(parent)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return -1;
        }
        HWND owner = modalOwner(parent);
        HWND dlg = createIndirect(instance, tmpl, owner, proc, param, Modality::Modal);
        if (!dlg) return -1;
        return runModal(dlg, owner, inkw::user::hooks::ModalKind::Dialog);
    });
}

extern "C" BOOL WINAPI EndDialog(HWND dlg, INT_PTR result) {
    return inkw::barrier::lastError("EndDialog", BOOL(FALSE), [&]() -> BOOL {
        DialogInfo* info = infoOf(dlg);
        if (!info) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        info->ended = true;
        info->result = result;
        // The owner comes back before the dialog goes, so that activation can return to it.
        if (info->disabledOwner) {
            EnableWindow(info->disabledOwner, TRUE);
            info->disabledOwner = nullptr;
        }
        if (IsWindowVisible(dlg)) ShowWindow(dlg, SW_HIDE);
        PostMessageA(dlg, WM_NULL, 0, 0);  // wakes the modal loop
        return TRUE;
    });
}
