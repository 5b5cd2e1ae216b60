// Registration of the common control classes and what every control shares.
#include <mutex>
#include <base/barrier.h>

#include "comctl.h"

namespace inkw::comctl {

DWORD styleOf(HWND hwnd) { return DWORD(GetWindowLongA(hwnd, GWL_STYLE)); }

LRESULT sendNotify(HWND from, HWND parent, UINT code, NMHDR* header) {
    if (!parent) return 0;
    header->hwndFrom = from;
    header->idFrom = UINT_PTR(GetDlgCtrlID(from));
    header->code = code;
    return SendMessageA(parent, WM_NOTIFY, WPARAM(header->idFrom), reinterpret_cast<LPARAM>(header));
}

bool registerControlClass(const char* name, WNDPROC proc, UINT style, int background) {
    WNDCLASSA wc{};
    wc.style = style | CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = int(sizeof(void*));
    wc.lpszClassName = name;
    wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(INT_PTR(background));
    return RegisterClassA(&wc) != 0;
}

void registerClasses(DWORD) {
    // Every class is registered on the first call whatever it asks for: registering a class is
    // cheap and a program that asked for fewer classes than it uses still works, as on Windows.
    static std::once_flag once;
    std::call_once(once, [] {
        struct Def {
            const char* name;
            WNDPROC proc;
            UINT style;
            int background;  // system colour + 1, or 0
        };
        const Def defs[] = {
            {TOOLBARCLASSNAMEA, toolbarProc, CS_DBLCLKS, COLOR_BTNFACE + 1},
            {TOOLTIPS_CLASSA, tooltipsProc, CS_DBLCLKS | CS_SAVEBITS, 0},
            {STATUSCLASSNAMEA, statusBarProc, CS_DBLCLKS | CS_VREDRAW | CS_HREDRAW, COLOR_BTNFACE + 1},
            {UPDOWN_CLASSA, upDownProc, CS_HREDRAW | CS_VREDRAW, 0},
            {TRACKBAR_CLASSA, trackBarProc, CS_DBLCLKS, COLOR_BTNFACE + 1},
            {WC_HEADERA, headerProc, CS_DBLCLKS, 0},
        };
        for (const Def& d : defs) registerControlClass(d.name, d.proc, d.style, d.background);
    });
}

}  // namespace inkw::comctl

extern "C" void WINAPI InitCommonControls(void) {
    inkw::barrier::quiet("InitCommonControls", [&] { inkw::comctl::registerClasses(ICC_WIN95_CLASSES); });
}

extern "C" BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* icc) {
    return inkw::barrier::lastError("InitCommonControlsEx", BOOL(FALSE), [&]() -> BOOL {
        if (!icc || icc->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
        inkw::comctl::registerClasses(icc->dwICC);
        return TRUE;
    });
}
