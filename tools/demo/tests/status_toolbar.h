// Where the status window's toolbar puts a button, found by laying out the same buttons on a
// toolbar of the test's own process: a separator, the four job buttons, a separator, the
// configuration and notification buttons, a separator, warm-up, a separator, and help.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

namespace inkw_demo_test {

enum StatusToolbarButton { kConfigurationButton = 6, kNotificationButton = 7, kHelpModeButton = 11 };

inline RECT statusToolbarButton(StatusToolbarButton index) {
    InitCommonControls();
    HWND parent =
        CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 460, 100, nullptr, nullptr, nullptr, nullptr);
    HWND tb = CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr, WS_CHILD | TBSTYLE_TOOLTIPS | CCS_NODIVIDER, 0,
                              0, 454, 28, parent, nullptr, nullptr, nullptr);
    SendMessageA(tb, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    std::vector<TBBUTTON> buttons;
    int image = 0;
    for (char kind : std::string("sbbbbsbbsbsb")) {
        TBBUTTON b{};
        if (kind == 's')
            b.fsStyle = TBSTYLE_SEP;
        else {
            b.iBitmap = image++;
            b.idCommand = 200 + image;
            b.fsState = TBSTATE_ENABLED;
        }
        buttons.push_back(b);
    }
    SendMessageA(tb, TB_ADDBUTTONSA, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    RECT r{};
    SendMessageA(tb, TB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r));
    DestroyWindow(parent);
    return r;
}

}  // namespace inkw_demo_test
