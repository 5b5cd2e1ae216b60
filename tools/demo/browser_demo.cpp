// The printer browser on the demonstration machine: the window is opened as the program opens it
// after its start (the password gate, a dialog for a person, is left to the program itself).
#include "browser_demo.h"

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <inkw/automation.h>
#include <inkw/codepage.h>
#include <inkw/display.h>

#include "MainWindow.h"

namespace inkw_demo {
namespace {

namespace automation = inkw::automation;

std::string u8(const std::string& cp932) { return inkw::cp932::toUtf8(cp932); }

HWND find(HWND parent, const char* cls) {
    automation::Query q;
    q.cls = cls;
    return automation::findDescendant(parent, q);
}

std::string itemText(HWND tree, HTREEITEM item) {
    char text[MAX_PATH] = {};
    TVITEMA tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = text;
    tv.cchTextMax = sizeof text;
    SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
    return text;
}

HTREEITEM next(HWND tree, HTREEITEM item, UINT code) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageA(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
}

// Prints the tree below first, each item expanded (which fills its children).
void printTree(HWND tree, HTREEITEM first, int depth) {
    for (HTREEITEM item = first; item; item = next(tree, item, TVGN_NEXT)) {
        std::printf("  %*s%s\n", depth * 2, "", u8(itemText(tree, item)).c_str());
        SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
        automation::pumpUntilIdle();
        printTree(tree, next(tree, item, TVGN_CHILD), depth + 1);
    }
}

std::vector<std::string> listItems(HWND list) {
    std::vector<std::string> out;
    int n = list ? static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)) : 0;
    for (int i = 0; i < n; ++i) {
        char t[MAX_PATH] = {};
        LVITEMA row{};
        row.pszText = t;
        row.cchTextMax = sizeof t;
        SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&row));
        out.push_back(t);
    }
    return out;
}

bool printView(HWND frame, const std::string& folder, const std::string& shot, const char* what) {
    HWND list = find(find(frame, "ViewPane"), "SysListView32");
    std::printf("  %s:\n", what);
    for (const std::string& item : listItems(list)) std::printf("    %s\n", u8(item).c_str());
    std::string path = folder + "/" + shot;
    if (!inkw::display::writeSnapshot(frame, path)) {
        std::printf("  cannot write the snapshot %s\n", path.c_str());
        return false;
    }
    std::printf("  snapshot: %s\n", path.c_str());
    return true;
}

}  // namespace

int runBrowser(const std::string& folder, bool administrator) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    CoInitialize(nullptr);
    auto* window =
        new foldview::MainWindow(administrator ? foldview::Mode::Administrator : foldview::Mode::List, {});
    int result = 0;
    if (FAILED(window->Initialize())) {
        std::printf("the browser window could not be opened\n");
        result = 1;
    } else {
        window->Show(SW_SHOWNORMAL);
        automation::pumpUntilIdle();
        HWND frame = window->window();
        HWND tree = find(frame, WC_TREEVIEWA);
        const char* mode = administrator ? "admin" : "list";
        std::printf("\nThe printer browser in %s mode\n  title: %s\n",
                    administrator ? "administrator" : "list", u8(automation::windowText(frame)).c_str());
        if (administrator) {
            std::printf("  tree:\n");
            printTree(tree, next(tree, nullptr, TVGN_ROOT), 1);
            // Each top-level node in turn, as the user selects it.
            int n = 1;
            for (HTREEITEM item = next(tree, nullptr, TVGN_ROOT); item;
                 item = next(tree, item, TVGN_NEXT), ++n) {
                SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
                automation::pumpUntilIdle();
                std::string what = "view of " + u8(itemText(tree, item));
                std::string shot = std::string("browser-") + mode + "-" + std::to_string(n) + ".png";
                if (!printView(frame, folder, shot, what.c_str())) result = 1;
            }
        } else {
            if (!printView(frame, folder, "browser-list-1.png", "root view")) result = 1;
            // A double click on the first element opens its view, the tree being unseen.
            HWND list = find(find(frame, "ViewPane"), "SysListView32");
            LVITEMA state{};
            state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
            state.state = LVIS_SELECTED | LVIS_FOCUSED;
            SendMessageA(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
            NMHDR click{list, static_cast<UINT_PTR>(GetDlgCtrlID(list)), static_cast<UINT>(NM_DBLCLK)};
            SendMessageA(GetParent(list), WM_NOTIFY, click.idFrom, reinterpret_cast<LPARAM>(&click));
            automation::pumpUntilIdle();
            std::vector<std::string> root = listItems(list);
            if (!printView(frame, folder, "browser-list-2.png", "after a double click on the first element"))
                result = 1;
        }
        SendMessageA(frame, WM_CLOSE, 0, 0);
        automation::pumpUntilIdle();
        MSG quit;
        PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }
    window->destroy();
    window->Release();
    CoUninitialize();
    return result;
}

}  // namespace inkw_demo
