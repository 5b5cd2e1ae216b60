// The remote panel's walk in the demonstration: the panel of a simulated printer reads its
// settings, shows its tree and one pane of each kind, three settings are changed as a user
// changes them, and the write sends them to the printer, whose stored record is compared.
#include "remote_panel.h"

#include <inkw/automation.h>
#include <inkw/cli.h>
#include <inkw/codepage.h>
#include <inkw/display.h>

#include <afxwin.h>
#include <commctrl.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "paneres.h"
#include "resource.h"
#include "rpapp.h"
#include "rpdoc.h"
#include "rpitem.h"
#include "rpview.h"
#include "sim.h"

namespace {

namespace automation = inkw::automation;

[[noreturn]] int fail(const std::string& text) { throw inkw::cli::Failure{text}; }

std::string u8(const std::string& cp932) { return inkw::cp932::toUtf8(cp932); }
std::string sj(const char* utf8) { return inkw::cp932::fromUtf8(utf8); }

// The program's own loop, a step at a time: keys go to the frame's accelerators first.
class Loop {
public:
    explicit Loop(CWinApp& app) : app_(app) {}
    void once() {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) {
                quit = true;
                continue;
            }
            if (app_.PreTranslateMessage(&m)) continue;
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        // The tool bar and menu states follow the commands when the program is idle.
        for (LONG n = 0; app_.OnIdle(n); ++n) {
        }
    }
    bool until(const std::function<bool()>& condition, int ms) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            once();
            if (condition()) return true;
            if (std::chrono::steady_clock::now() >= end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    bool quit = false;

private:
    CWinApp& app_;
};

HTREEITEM next(HWND tree, HTREEITEM item, UINT code) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageA(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
}

std::string textOf(HWND tree, HTREEITEM item) {
    char buffer[256] = {};
    TVITEMA get{};
    get.mask = TVIF_TEXT | TVIF_HANDLE | TVIF_STATE;
    get.stateMask = TVIS_OVERLAYMASK;
    get.hItem = item;
    get.pszText = buffer;
    get.cchTextMax = sizeof buffer;
    SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&get));
    std::string text = buffer;
    if (get.state & TVIS_OVERLAYMASK) text += sj("  (設定できません)");
    return text;
}

// Every item, depth first, with its depth; each is expanded on the way.
void walk(HWND tree, HTREEITEM item, int depth, std::vector<std::pair<int, HTREEITEM>>& out) {
    for (; item; item = next(tree, item, TVGN_NEXT)) {
        out.emplace_back(depth, item);
        if (HTREEITEM child = next(tree, item, TVGN_CHILD)) {
            SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
            walk(tree, child, depth + 1, out);
        }
    }
}

HTREEITEM find(HWND tree, const std::string& prefix) {
    std::vector<std::pair<int, HTREEITEM>> all;
    walk(tree, next(tree, nullptr, TVGN_ROOT), 0, all);
    for (auto& [depth, item] : all)
        if (textOf(tree, item).rfind(prefix, 0) == 0) return item;
    return nullptr;
}

HWND shownPane(HWND view) {
    for (HWND child : automation::children(GetDlgItem(view, IDC_PANE_HOST)))
        if (IsWindowVisible(child)) return child;
    return nullptr;
}

std::string oneLine(std::string text) {
    for (std::size_t i = 0; (i = text.find('\n', i)) != std::string::npos;) text.replace(i, 1, " / ");
    while (text.size() > 3 && text.compare(text.size() - 3, 3, " / ") == 0) text.resize(text.size() - 3);
    return text;
}

// What the pane's control holds, in words.
std::string controlValue(HWND pane) {
    if (HWND list = GetDlgItem(pane, IDC_PANE_LIST)) {
        int sel = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
        char line[256] = {};
        if (sel >= 0) SendMessageA(list, LB_GETTEXT, sel, reinterpret_cast<LPARAM>(line));
        return "list of " + std::to_string(SendMessageA(list, LB_GETCOUNT, 0, 0)) + ", chosen \"" + u8(line) +
               "\"" + (IsWindowEnabled(list) ? "" : " (disabled)");
    }
    if (HWND edit = GetDlgItem(pane, IDC_PANE_NUMBER)) return "number " + automation::windowText(edit);
    if (HWND slider = GetDlgItem(pane, IDC_PANE_SLIDER))
        return "slider at " + std::to_string(SendMessageA(slider, TBM_GETPOS, 0, 0)) + " of 0-5";
    if (HWND button = GetDlgItem(pane, IDC_PANE_BUTTON))
        return "button \"" + u8(automation::windowText(button)) + "\"";
    return "(text only)";
}

bool snapshot(HWND frame, const std::string& folder, const std::string& file) {
    UpdateWindow(frame);
    std::string path = (std::filesystem::path(folder) / file).string();
    bool ok = inkw::display::writeSnapshot(frame, path);
    std::printf("  snapshot:     %s\n", ok ? path.c_str() : "cannot be written");
    return ok;
}

void showPane(HWND view) {
    HWND pane = shownPane(view);
    if (!pane) {
        std::printf("  pane:         (none shown)\n");
        return;
    }
    std::printf("  pane:         %s\n", u8(automation::windowText(GetDlgItem(pane, IDC_PANE_FRAME))).c_str());
    std::printf("  text:         %s\n",
                u8(oneLine(automation::windowText(GetDlgItem(pane, IDC_PANE_TEXT)))).c_str());
    std::printf("  control:      %s\n", controlValue(pane).c_str());
}

}  // namespace

int runRemotePanel(const std::string& folder, const std::string& printer) {
    std::optional<std::vector<BYTE>> before = stathub::sim::readItem(printer, "RPVariables");
    if (!before)
        return fail(inkw::cli::quoted(u8(printer)) +
                    " is not a simulated printer (printer-sim list shows them)");
    int result = 0;
    std::vector<std::string> boxes;
    bool passwordAsked = false;
    int handler = automation::onModal([&](automation::ModalKind kind, HWND window) {
        if (kind == automation::ModalKind::MessageBox) {
            std::string text;
            for (HWND child : automation::children(window))
                if (automation::className(child) == "Static" && !automation::windowText(child).empty())
                    text = automation::windowText(child);
            boxes.push_back(text);
            std::printf("  message box:  %s\n", u8(oneLine(text)).c_str());
            HWND button = nullptr;
            for (int id : {IDOK, IDNO, IDCANCEL})
                if (!button) button = GetDlgItem(window, id);
            if (button)
                PostMessageA(window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                             reinterpret_cast<LPARAM>(button));
            return true;
        }
        if (kind == automation::ModalKind::Dialog && GetDlgItem(window, IDC_PASSWORD)) {
            passwordAsked = true;
            PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return true;
        }
        return false;
    });

    std::printf("\nThe remote panel of %s\n", u8(printer).c_str());
    std::string line = printer;
    {
        CRPApp app;
        AfxWinInit(GetModuleHandleA(nullptr), line.data(), SW_SHOWNORMAL);
        BOOL started = app.InitInstance();
        auto* frame = dynamic_cast<CFrameWnd*>(app.m_pMainWnd);
        auto* view = frame ? dynamic_cast<CRPView*>(frame->GetActiveView()) : nullptr;
        CRPDoc* doc = view ? view->GetDocument() : nullptr;
        Loop loop(app);
        if (!started || !doc || !IsWindowVisible(frame->m_hWnd)) {
            automation::removeModalHandler(handler);
            if (passwordAsked)
                return fail(
                    "the remote panel asks for the administrator password: give it in "
                    "the environment variable INKWARDEN_PASSWORD");
            return fail("the remote panel did not open");
        }
        HWND tree = GetDlgItem(view->m_hWnd, IDC_SETTING_TREE);

        std::printf("\nStep 1 of 4: the panel reads the printer's settings\n");
        if (!loop.until([&] { return doc->Working() && !doc->IsReading(); }, 5000)) {
            std::printf("  the settings were not read\n");
            result = 1;
        }
        loop.until([] { return false; }, 200);
        std::printf("  title:        %s\n", u8(automation::windowText(frame->m_hWnd)).c_str());
        std::printf("  state:        %s\n", u8(oneLine(doc->stateText)).c_str());
        std::vector<std::pair<int, HTREEITEM>> items;
        walk(tree, next(tree, nullptr, TVGN_ROOT), 0, items);
        std::printf("  tree:\n");
        for (auto& [depth, item] : items)
            std::printf("    %s%s\n", std::string(std::size_t(depth) * 2, ' ').c_str(),
                        u8(textOf(tree, item)).c_str());
        SendMessageA(tree, TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(items.front().second));
        showPane(view->m_hWnd);
        if (!snapshot(frame->m_hWnd, folder, "panel-1-read.png")) result = 1;

        std::printf("\nStep 2 of 4: one pane of each kind\n");
        struct Look {
            const char* item;
            const char* file;
        };
        const Look looks[] = {
            {"DOS AP用設定", "panel-2-text.png"},
            {"印刷方向", "panel-2-list.png"},
            {"ﾒﾓﾘ割り当て", "panel-2-list-unavailable.png"},
            {"印刷部数", "panel-2-spin.png"},
            {"節電ﾓｰﾄﾞ", "panel-2-slider.png"},
            {"用紙の高度な設定", "panel-2-button.png"},
        };
        for (const Look& look : looks) {
            HTREEITEM item = find(tree, sj(look.item));
            if (!item) {
                std::printf("  %s is not in the tree\n", look.item);
                result = 1;
                continue;
            }
            SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
            loop.once();
            std::printf("  setting:      %s\n", u8(textOf(tree, item)).c_str());
            showPane(view->m_hWnd);
            if (!snapshot(frame->m_hWnd, folder, look.file)) result = 1;
        }

        std::printf("\nStep 3 of 4: three settings are changed on their panes\n");
        // 自動縮小 off in its list (a flag bit, so its change mark is set).
        if (HTREEITEM item = find(tree, sj("自動縮小"))) {
            SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
            loop.once();
            HWND list = GetDlgItem(shownPane(view->m_hWnd), IDC_PANE_LIST);
            RECT r{};
            SendMessageA(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
            automation::click(list, POINT{r.left + 4, (r.top + r.bottom) / 2});
            loop.once();
            std::printf("  list:         %s\n", u8(textOf(tree, item)).c_str());
        }
        // 印刷部数 two up with the arrows.
        if (HTREEITEM item = find(tree, sj("印刷部数"))) {
            SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
            loop.once();
            HWND arrows = GetDlgItem(shownPane(view->m_hWnd), IDC_PANE_SPIN);
            RECT r{};
            GetClientRect(arrows, &r);
            for (int i = 0; i < 2; ++i) {
                automation::click(arrows, POINT{r.right / 2, r.bottom / 4});
                loop.once();
            }
            std::printf("  spin:         %s\n", u8(textOf(tree, item)).c_str());
        }
        // 節電ﾓｰﾄﾞ to 60 minutes on the slider.
        if (HTREEITEM item = find(tree, sj("節電ﾓｰﾄﾞ"))) {
            SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
            loop.once();
            HWND slider = GetDlgItem(shownPane(view->m_hWnd), IDC_PANE_SLIDER);
            SetFocus(slider);
            for (int i = 0; i < 2; ++i) automation::pressKey(VK_RIGHT);
            loop.once();
            std::printf("  slider:       %s\n", u8(textOf(tree, item)).c_str());
        }
        std::printf("  modified:     %s\n", doc->IsModified() ? "yes" : "no");
        if (!snapshot(frame->m_hWnd, folder, "panel-3-edited.png")) result = 1;

        std::printf("\nStep 4 of 4: the settings are written to the printer\n");
        frame->PostMessage(WM_COMMAND, ID_RP_WRITE, 0);
        loop.until([&] { return doc->IsWriting(); }, 1000);
        std::printf("  while writing: %s\n", u8(oneLine(doc->stateText)).c_str());
        if (!loop.until([&] { return !doc->IsWriting(); }, 5000)) {
            std::printf("  the write did not finish\n");
            result = 1;
        }
        loop.until([] { return false; }, 200);
        std::printf("  state:        %s\n", u8(oneLine(doc->stateText)).c_str());
        std::printf("  modified:     %s\n", doc->IsModified() ? "yes" : "no");
        std::optional<std::vector<BYTE>> after = stathub::sim::readItem(printer, "RPVariables");
        std::printf("  the printer's record now differs from before in:\n");
        int changes = 0;
        for (std::size_t i = 0; after && i < after->size() && i < before->size(); ++i) {
            if ((*after)[i] == (*before)[i]) continue;
            std::printf("    byte %3zu: 0x%02X -> 0x%02X\n", i, (*before)[i], (*after)[i]);
            ++changes;
        }
        if (changes == 0) {
            std::printf("    (nothing)\n");
            result = 1;
        }
        if (!snapshot(frame->m_hWnd, folder, "panel-4-written.png")) result = 1;

        frame->PostMessage(WM_CLOSE);
        loop.until([&] { return loop.quit || !app.m_pMainWnd; }, 2000);
    }
    automation::removeModalHandler(handler);
    if (!boxes.empty()) result = 1;
    return result;
}
