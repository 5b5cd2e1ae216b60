// The property sheet. The frame is a dialog made from a template built here, so the dialog
// manager's modal loop runs a modal wizard (and automation can answer it); pages are dialogs of
// the caller's templates, children of the frame. Only wizards are built: a sheet of tabbed pages
// needs the tab control, which is not here yet, so PropertySheetA refuses such a sheet.
#include "propsheet.h"
#include <base/barrier.h>

#include <inkw/codepage.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace inkw::comctl {

namespace {
constexpr int kBack = 0x3023, kNext = 0x3024, kFinish = 0x3025;
constexpr int kMargin = 7, kButtonW = 75, kButtonH = 23, kGap = 7;
}  // namespace

// What an HPROPSHEETPAGE stands for: the caller's page record, copied.
struct OwnedPage {
    PROPSHEETPAGEA psp{};
};

struct PropertySheet::Sheet {
    PROPSHEETHEADERA header{};
    std::string caption;
    std::vector<std::unique_ptr<OwnedPage>> pages;
    std::vector<HWND> windows;
    HWND frame = nullptr;
    int current = -1;
    bool modeless = false;
    bool ended = false;
    INT_PTR result = 0;
    SIZE pageSize{0, 0};
};

namespace {

using Sheet = PropertySheet::Sheet;

Sheet* sheetOf(HWND frame) { return reinterpret_cast<Sheet*>(GetWindowLongPtrA(frame, DWLP_USER)); }

std::string cp(const char* utf8) { return inkw::cp932::fromUtf8(utf8); }

// Tells a page; its answer is what it left in DWLP_MSGRESULT, which the dialog manager returns.
LRESULT notifyPage(Sheet* s, int index, UINT code) {
    if (index < 0 || index >= int(s->windows.size()) || !s->windows[size_t(index)]) return 0;
    PSHNOTIFY n{};
    n.hdr.hwndFrom = s->frame;
    n.hdr.idFrom = 0;
    n.hdr.code = code;
    return SendMessageA(s->windows[size_t(index)], WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
}

// A page is a child of the sheet whatever its template says: the caption, frame and popup
// styles a template carries (the caption names the page to the sheet) are not drawn on the page,
// and a page is enabled when it is shown.
void asChildPage(BYTE* tmpl) {
    WORD version = 0, signature = 0;
    std::memcpy(&version, tmpl, sizeof version);
    std::memcpy(&signature, tmpl + 2, sizeof signature);
    BYTE* at = (version == 1 && signature == 0xFFFF) ? tmpl + 12 : tmpl;  // DLGTEMPLATEEX keeps it later
    DWORD style = 0;
    std::memcpy(&style, at, sizeof style);
    DWORD page = (style & ~DWORD(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME |
                                 WS_DISABLED | WS_VISIBLE)) |
                 WS_CHILD;
    if (page != style) std::memcpy(at, &page, sizeof page);
}

HWND makePage(Sheet* s, int index) {
    HWND& w = s->windows[size_t(index)];
    if (w) return w;
    PROPSHEETPAGEA* psp = &s->pages[size_t(index)]->psp;
    if ((psp->dwFlags & PSP_USECALLBACK) && psp->pfnCallback && !psp->pfnCallback(nullptr, PSPCB_CREATE, psp))
        return nullptr;
    LPARAM param = reinterpret_cast<LPARAM>(psp);
    if (psp->dwFlags & PSP_DLGINDIRECT) {
        // The caller's template is the caller's to write: the sheet adjusts it where it lies.
        auto* bytes = reinterpret_cast<BYTE*>(const_cast<DLGTEMPLATE*>(psp->pResource));
        if (!bytes) return nullptr;
        asChildPage(bytes);
        w = CreateDialogIndirectParamA(psp->hInstance, psp->pResource, s->frame, psp->pfnDlgProc, param);
    } else {
        HRSRC found = FindResourceA(psp->hInstance, psp->pszTemplate, RT_DIALOG);
        HGLOBAL loaded = found ? LoadResource(psp->hInstance, found) : nullptr;
        const void* data = loaded ? LockResource(loaded) : nullptr;
        DWORD size = found ? SizeofResource(psp->hInstance, found) : 0;
        if (!data || size < sizeof(DLGTEMPLATE)) return nullptr;
        std::vector<DWORD> copy((size + 3) / 4);
        std::memcpy(copy.data(), data, size);
        asChildPage(reinterpret_cast<BYTE*>(copy.data()));
        w = CreateDialogIndirectParamA(psp->hInstance, reinterpret_cast<LPCDLGTEMPLATEA>(copy.data()),
                                       s->frame, psp->pfnDlgProc, param);
    }
    if (!w) return nullptr;
    SetWindowPos(w, HWND_TOP, kMargin, kMargin, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    RECT r{};
    GetWindowRect(w, &r);
    if (r.right - r.left > s->pageSize.cx || r.bottom - r.top > s->pageSize.cy) {
        s->pageSize.cx = std::max(s->pageSize.cx, LONG(r.right - r.left));
        s->pageSize.cy = std::max(s->pageSize.cy, LONG(r.bottom - r.top));
        PropertySheet::layout(s);
    }
    return w;
}

int pageByTemplate(Sheet* s, LRESULT id) {
    for (size_t i = 0; i < s->pages.size(); ++i) {
        const PROPSHEETPAGEA& p = s->pages[i]->psp;
        if (!(p.dwFlags & PSP_DLGINDIRECT) && IS_INTRESOURCE(p.pszTemplate) &&
            LRESULT(reinterpret_cast<UINT_PTR>(p.pszTemplate)) == id)
            return int(i);
    }
    return -1;
}

void end(Sheet* s, INT_PTR result) {
    s->result = result;
    s->ended = true;
    if (!s->modeless) EndDialog(s->frame, result);
    // A modeless wizard stays until its owner destroys it; PSM_GETCURRENTPAGEHWND then says none.
}

// Going to another page: the current one may refuse losing activation.
void step(Sheet* s, UINT code, int direction) {
    LRESULT answer = notifyPage(s, s->current, code);
    if (answer == -1) return;
    int target = answer ? pageByTemplate(s, answer) : s->current + direction;
    if (target < 0 || target >= int(s->pages.size())) return;
    if (notifyPage(s, s->current, PSN_KILLACTIVE)) return;
    PropertySheet::setActive(s, target, direction);
}

}  // namespace

void PropertySheet::layout(Sheet* s) {
    int w = s->pageSize.cx, h = s->pageSize.cy;
    int y = kMargin + h + 11;
    int right = kMargin + w;
    auto place = [&](int id, int x) {
        if (HWND b = GetDlgItem(s->frame, id))
            SetWindowPos(b, nullptr, x, y, kButtonW, kButtonH, SWP_NOZORDER | SWP_NOACTIVATE);
    };
    int x = right;
    if (s->header.dwFlags & PSH_HASHELP) {
        x -= kButtonW;
        place(IDHELP, x);
        x -= kGap;
    }
    x -= kButtonW;
    place(IDCANCEL, x);
    x -= kGap + kButtonW;
    place(kNext, x);
    place(kFinish, x);
    place(kBack, x - kButtonW);
    RECT r{0, 0, right + kMargin, y + kButtonH + kMargin};
    AdjustWindowRectEx(&r, DWORD(GetWindowLongA(s->frame, GWL_STYLE)), FALSE,
                       DWORD(GetWindowLongA(s->frame, GWL_EXSTYLE)));
    SetWindowPos(s->frame, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool PropertySheet::setActive(Sheet* s, int index, int direction) {
    // A page that answers -1 to PSN_SETACTIVE is passed over in the direction of travel.
    for (int i = index; i >= 0 && i < int(s->pages.size()); i += (direction ? direction : 1)) {
        HWND w = makePage(s, i);
        if (!w) return false;
        int old = s->current;
        s->current = i;
        LRESULT answer = notifyPage(s, i, PSN_SETACTIVE);
        if (answer == -1) {
            s->current = old;
            continue;
        }
        if (answer && pageByTemplate(s, answer) >= 0 && pageByTemplate(s, answer) != i) {
            s->current = old;
            return setActive(s, pageByTemplate(s, answer), direction);
        }
        if (old >= 0 && old != i && s->windows[size_t(old)]) ShowWindow(s->windows[size_t(old)], SW_HIDE);
        ShowWindow(w, SW_SHOW);
        if (HWND first = GetNextDlgTabItem(w, nullptr, FALSE)) SetFocus(first);
        return true;
    }
    return false;
}

void PropertySheet::press(Sheet* s, int button) {
    if (s->ended) return;
    switch (button) {
        case PSBTN_BACK:
            step(s, PSN_WIZBACK, -1);
            break;
        case PSBTN_NEXT:
            step(s, PSN_WIZNEXT, 1);
            break;
        case PSBTN_FINISH:
            if (!notifyPage(s, s->current, PSN_WIZFINISH)) end(s, 1);
            break;
        case PSBTN_CANCEL:
            if (notifyPage(s, s->current, PSN_QUERYCANCEL)) break;
            for (int i = 0; i < int(s->windows.size()); ++i) notifyPage(s, i, PSN_RESET);
            end(s, 0);
            break;
        case PSBTN_HELP:
            notifyPage(s, s->current, PSN_HELP);
            break;
        default:
            break;
    }
}

void PropertySheet::setWizButtons(Sheet* s, DWORD flags) {
    EnableWindow(GetDlgItem(s->frame, kBack), (flags & PSWIZB_BACK) ? TRUE : FALSE);
    EnableWindow(GetDlgItem(s->frame, kNext), (flags & PSWIZB_NEXT) ? TRUE : FALSE);
    bool finish =
        (flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) || (s->header.dwFlags & PSH_WIZARDHASFINISH);
    HWND fin = GetDlgItem(s->frame, kFinish), next = GetDlgItem(s->frame, kNext);
    EnableWindow(fin, (flags & PSWIZB_FINISH) ||
                          ((s->header.dwFlags & PSH_WIZARDHASFINISH) && !(flags & PSWIZB_DISABLEDFINISH)));
    // Finish takes Next's place unless the wizard shows both.
    bool both = (s->header.dwFlags & PSH_WIZARDHASFINISH) != 0;
    ShowWindow(fin, finish ? SW_SHOW : SW_HIDE);
    ShowWindow(next, (!finish || both) ? SW_SHOW : SW_HIDE);
    if (both) {
        RECT r{};
        GetWindowRect(GetDlgItem(s->frame, IDCANCEL), &r);
        POINT p{r.left, r.top};
        ScreenToClient(s->frame, &p);
        SetWindowPos(fin, nullptr, p.x - kGap - kButtonW, p.y, kButtonW, kButtonH,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(next, nullptr, p.x - 2 * kGap - 2 * kButtonW, p.y, kButtonW, kButtonH,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(GetDlgItem(s->frame, kBack), nullptr, p.x - 2 * kGap - 3 * kButtonW, p.y, kButtonW,
                     kButtonH, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SendMessageA(s->frame, DM_SETDEFID, (finish && !both) ? kFinish : kNext, 0);
}

INT_PTR CALLBACK PropertySheet::frameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        Sheet* s = reinterpret_cast<Sheet*>(lp);
        s->frame = hwnd;
        SetWindowLongPtrA(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(s));
        SetWindowTextA(hwnd, s->caption.c_str());
        struct Def {
            int id;
            std::string text;
            bool shown;
        };
        const Def defs[] = {{kBack, cp("< 戻る(&B)"), true},
                            {kNext, cp("次へ(&N) >"), true},
                            {kFinish, cp("完了"), false},
                            {IDCANCEL, cp("キャンセル"), true},
                            {IDHELP, cp("ヘルプ"), (s->header.dwFlags & PSH_HASHELP) != 0}};
        for (const Def& d : defs) {
            HWND b = CreateWindowExA(
                0, "BUTTON", d.text.c_str(), WS_CHILD | WS_TABSTOP | (d.shown ? WS_VISIBLE : 0), 0, 0,
                kButtonW, kButtonH, hwnd, reinterpret_cast<HMENU>(INT_PTR(d.id)), nullptr, nullptr);
            SendMessageA(b, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
        }
        s->windows.assign(s->pages.size(), nullptr);
        layout(s);
        setWizButtons(s, PSWIZB_BACK | PSWIZB_NEXT);
        UINT start = (s->header.dwFlags & PSH_USEPSTARTPAGE)
                         ? 0
                         : std::min(s->header.nStartPage, UINT(s->pages.size() - 1));
        if (!setActive(s, int(start), 1)) {
            s->ended = true;
            s->result = -1;
            if (!s->modeless) EndDialog(hwnd, -1);
            return FALSE;
        }
        if ((s->header.dwFlags & PSH_USECALLBACK) && s->header.pfnCallback)
            s->header.pfnCallback(hwnd, PSCB_INITIALIZED, 0);
        return FALSE;
    }
    Sheet* s = sheetOf(hwnd);
    if (!s) return FALSE;
    auto answer = [&](LRESULT value) {
        SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, LONG_PTR(value));
        return TRUE;
    };
    switch (msg) {
        case WM_COMMAND:
            if (HIWORD(wp) != BN_CLICKED) return FALSE;
            switch (LOWORD(wp)) {
                case kBack:
                    press(s, PSBTN_BACK);
                    return TRUE;
                case kNext:
                    press(s, PSBTN_NEXT);
                    return TRUE;
                case kFinish:
                    press(s, PSBTN_FINISH);
                    return TRUE;
                case IDCANCEL:
                    press(s, PSBTN_CANCEL);
                    return TRUE;
                case IDHELP:
                    press(s, PSBTN_HELP);
                    return TRUE;
                default:
                    return FALSE;
            }
        case WM_CLOSE:
            press(s, PSBTN_CANCEL);
            return TRUE;
        case PSM_SETWIZBUTTONS:
            setWizButtons(s, DWORD(lp));
            return answer(0);
        case PSM_PRESSBUTTON:
            press(s, int(wp));
            return answer(0);
        case PSM_SETTITLEA: {
            std::string title;
            LPCSTR text = reinterpret_cast<LPCSTR>(lp);
            if (IS_INTRESOURCE(text)) {
                char buf[256] = {};
                LoadStringA(s->header.hInstance, UINT(reinterpret_cast<UINT_PTR>(text)), buf, sizeof buf);
                title = buf;
            } else if (text) {
                title = text;
            }
            if (wp & PSH_PROPTITLE) title = title + cp("のプロパティ");
            SetWindowTextA(hwnd, title.c_str());
            return answer(0);
        }
        case PSM_SETFINISHTEXTA: {
            HWND fin = GetDlgItem(hwnd, kFinish);
            SetWindowTextA(fin, reinterpret_cast<LPCSTR>(lp));
            ShowWindow(GetDlgItem(hwnd, kNext), SW_HIDE);
            ShowWindow(GetDlgItem(hwnd, kBack), SW_HIDE);
            ShowWindow(fin, SW_SHOW);
            EnableWindow(fin, TRUE);
            SendMessageA(hwnd, DM_SETDEFID, kFinish, 0);
            return answer(0);
        }
        case PSM_GETCURRENTPAGEHWND:
            return answer(
                (s->ended || s->current < 0) ? 0 : reinterpret_cast<LRESULT>(s->windows[size_t(s->current)]));
        case PSM_SETCURSEL: {
            int index = int(wp);
            if (lp)
                for (size_t i = 0; i < s->pages.size(); ++i)
                    if (reinterpret_cast<LPARAM>(s->pages[i].get()) == lp) index = int(i);
            if (index < 0 || index >= int(s->pages.size())) return answer(FALSE);
            if (notifyPage(s, s->current, PSN_KILLACTIVE)) return answer(FALSE);
            return answer(setActive(s, index, index < s->current ? -1 : 1) ? TRUE : FALSE);
        }
        case PSM_QUERYSIBLINGS:
            for (HWND w : s->windows)
                if (w)
                    if (LRESULT r = SendMessageA(w, PSM_QUERYSIBLINGS, wp, lp)) return answer(r);
            return answer(0);
        case PSM_CHANGED:
        case PSM_UNCHANGED:
        case PSM_CANCELTOCLOSE:
            return answer(0);  // a wizard has no Apply button to change
        case PSM_ISDIALOGMESSAGE: {
            MSG* m = reinterpret_cast<MSG*>(lp);
            return answer((m && IsDialogMessageA(hwnd, m)) ? TRUE : FALSE);
        }
        case WM_DESTROY: {
            for (size_t i = 0; i < s->pages.size(); ++i) {
                PROPSHEETPAGEA* psp = &s->pages[i]->psp;
                if ((psp->dwFlags & PSP_USECALLBACK) && psp->pfnCallback)
                    psp->pfnCallback(nullptr, PSPCB_RELEASE, psp);
            }
            SetWindowLongPtrA(hwnd, DWLP_USER, 0);
            if (s->modeless) delete s;
            return FALSE;
        }
        default:
            return FALSE;
    }
}

INT_PTR PropertySheet::run(const PROPSHEETHEADERA* h) {
    if (!h || h->dwSize < sizeof(PROPSHEETHEADERA) || h->nPages == 0 || !h->ppsp) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    if (!(h->dwFlags & PSH_WIZARD)) {
        // Tabbed sheets need the tab control, which is not built yet.
        SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
        return -1;
    }
    auto s = std::make_unique<Sheet>();
    s->header = *h;
    s->modeless = (h->dwFlags & PSH_MODELESS) != 0;
    if (IS_INTRESOURCE(h->pszCaption)) {
        char buf[256] = {};
        if (h->pszCaption)
            LoadStringA(h->hInstance, UINT(reinterpret_cast<UINT_PTR>(h->pszCaption)), buf, sizeof buf);
        s->caption = buf;
    } else {
        s->caption = h->pszCaption;
    }
    for (UINT i = 0; i < h->nPages; ++i) {
        auto page = std::make_unique<OwnedPage>();
        if (h->dwFlags & PSH_PROPSHEETPAGE) {
            const PROPSHEETPAGEA& src = h->ppsp[i];
            if (src.dwSize < sizeof(PROPSHEETPAGEA)) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return -1;
            }
            page->psp = src;
        } else {
            auto* given = reinterpret_cast<OwnedPage*>(h->phpage[i]);
            if (!given) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return -1;
            }
            page->psp = given->psp;
            delete given;  // the sheet takes the pages it is given
        }
        s->pages.push_back(std::move(page));
    }
    // The frame: a popup dialog with a caption and no items; the buttons are added when it starts.
    alignas(4) WORD buffer[16] = {};
    DLGTEMPLATE t{};
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | (s->modeless ? WS_VISIBLE : 0);
    t.cx = 200;
    t.cy = 100;
    std::memcpy(buffer, &t, sizeof t);
    auto* tmpl = reinterpret_cast<LPCDLGTEMPLATEA>(buffer);
    Sheet* raw = s.get();
    if (s->modeless) {
        HWND frame = CreateDialogIndirectParamA(h->hInstance, tmpl, h->hwndParent, frameProc,
                                                reinterpret_cast<LPARAM>(raw));
        if (!frame) return -1;
        if (raw->ended && raw->result == -1) {
            DestroyWindow(frame);
            return -1;
        }
        s.release();  // the frame owns it from here
        return reinterpret_cast<INT_PTR>(frame);
    }
    INT_PTR result =
        DialogBoxIndirectParamA(h->hInstance, tmpl, h->hwndParent, frameProc, reinterpret_cast<LPARAM>(raw));
    return result;
}

}  // namespace inkw::comctl

extern "C" INT_PTR WINAPI PropertySheetA(LPCPROPSHEETHEADERA lppsph) {
    return inkw::barrier::lastError("PropertySheetA", INT_PTR(-1),
                                    [&]() -> INT_PTR { return inkw::comctl::PropertySheet::run(lppsph); });
}

extern "C" HPROPSHEETPAGE WINAPI CreatePropertySheetPageA(LPCPROPSHEETPAGEA lppsp) {
    return inkw::barrier::lastError("CreatePropertySheetPageA", HPROPSHEETPAGE(nullptr),
                                    [&]() -> HPROPSHEETPAGE {
                                        if (!lppsp || lppsp->dwSize < sizeof(PROPSHEETPAGEA)) {
                                            SetLastError(ERROR_INVALID_PARAMETER);
                                            return nullptr;
                                        }
                                        auto* page = new inkw::comctl::OwnedPage;
                                        page->psp = *lppsp;
                                        return reinterpret_cast<HPROPSHEETPAGE>(page);
                                    });
}

extern "C" BOOL WINAPI DestroyPropertySheetPage(HPROPSHEETPAGE hPSPage) try {
    if (!hPSPage) return FALSE;
    delete reinterpret_cast<inkw::comctl::OwnedPage*>(hPSPage);
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("DestroyPropertySheetPage", BOOL(FALSE));
}
