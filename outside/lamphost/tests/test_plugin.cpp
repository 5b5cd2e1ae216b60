// A status-window plug-in for the host's tests: it records every call it receives, one line each,
// in the file named by LAMPHOST_TEST_LOG, fails its initialisation with the code in
// LAMPHOST_TEST_FAIL, and tears its window down when posted WM_USER + 500, as a real one would.
// As a model library it hands out a job area (a child dialog with one button, mnemonic L) and an
// accelerator table (Alt+R, command 609); posted WM_USER + 501, it posts itself Alt+L for the
// button and Alt+R, and records the commands that come of them.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr UINT kTearDown = WM_USER + 500;
constexpr UINT kPressKeys = WM_USER + 501;
constexpr WORD kListCommand = 609;
constexpr WORD kJobButton = 610;
HWND g_main = nullptr;
HWND g_jobArea = nullptr;

void record(const std::string& line) {
    const char* path = std::getenv("LAMPHOST_TEST_LOG");
    if (!path) return;
    if (FILE* f = std::fopen(path, "a")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}

LRESULT CALLBACK mainProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    switch (m) {
        case kTearDown:
            DestroyWindow(h);
            return 0;
        case kPressKeys:
            // Keys as the user's keyboard gives them, through the host's loop.
            if (g_jobArea) PostMessageA(GetDlgItem(g_jobArea, kJobButton), WM_SYSCHAR, 'l', LPARAM(1) << 29);
            PostMessageA(h, WM_SYSKEYDOWN, 'R', LPARAM(1) << 29);
            return 0;
        case WM_COMMAND:
            record("main command " + std::to_string(LOWORD(w)) +
                   (HIWORD(w) == 1 ? " from an accelerator" : ""));
            return 0;
        case WM_DESTROY:
            record("destroyed");
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcA(h, m, w, l);
}

[[maybe_unused]] INT_PTR CALLBACK jobAreaProc(HWND, UINT m, WPARAM w, LPARAM) {
    if (m == WM_INITDIALOG) return FALSE;
    if (m == WM_COMMAND) {
        record("job area command " + std::to_string(LOWORD(w)));
        return TRUE;
    }
    return FALSE;
}

// A child dialog with one push button labelled "&List".
[[maybe_unused]] HWND createJobArea(HWND main) {
    alignas(4) static WORD tmpl[64] = {};
    WORD* p = tmpl;
    auto dword = [&p](DWORD v) {
        *p++ = LOWORD(v);
        *p++ = HIWORD(v);
    };
    dword(WS_CHILD | WS_VISIBLE | DS_CONTROL);
    dword(0);
    *p++ = 1;  // one item
    *p++ = 0, *p++ = 0, *p++ = 100, *p++ = 40;
    *p++ = 0, *p++ = 0, *p++ = 0;  // no menu, default class, no title
    if ((p - tmpl) % 2) ++p;       // items start on a DWORD boundary
    dword(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON);
    dword(0);
    *p++ = 5, *p++ = 5, *p++ = 60, *p++ = 14, *p++ = kJobButton;
    *p++ = 0xFFFF, *p++ = 0x0080;  // a button
    for (const char* c = "&List"; *c; ++c) *p++ = WORD(*c);
    *p++ = 0;
    *p++ = 0;  // no creation data
    return CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(tmpl), main, jobAreaProc, 0);
}

int initialize(LPSTR printer, HWND parent, HWND* main) {
    record(std::string("initialize ") + (printer ? printer : "(null)") +
           (parent ? " with parent" : " without parent"));
    if (const char* fail = std::getenv("LAMPHOST_TEST_FAIL")) return std::atoi(fail);
    if (!printer || !parent || !main) return 1;
    WNDCLASSA wc{};
    wc.lpfnWndProc = mainProc;
    wc.lpszClassName = "LampTestPlugin";
    RegisterClassA(&wc);
    g_main = CreateWindowExA(0, "LampTestPlugin", printer, WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                             nullptr, nullptr, nullptr);
    *main = g_main;
    return g_main ? 0 : 1;
}

}  // namespace

#ifdef TEST_PLUGIN_GROUP
INKW_EXPORT int WINAPI InitializeStatusWindow(LPSTR printer, DWORD, HWND parent, HWND* main) {
    record("group library");
    return initialize(printer, parent, main);
}

// The notice record: printer name at 4, document name at 264, owner at 524.
INKW_EXPORT int WINAPI DisplayPrintedDialog(HWND main, LPVOID notice) {
    const char* r = static_cast<const char*>(notice);
    if (!main || !r) return 1;
    record(std::string("printed ") + (r + 264) + " by " + (r + 524) + " at " + (r + 4));
    return 0;
}
#else
INKW_EXPORT int WINAPI InitializeStatusWindow(LPSTR printer, DWORD, HWND parent, HWND* main, HWND* jobArea,
                                              HACCEL* accelerators) {
    record("model library");
    int rc = initialize(printer, parent, main);
    if (rc == 0) g_jobArea = createJobArea(g_main);
    if (jobArea) *jobArea = g_jobArea;
    ACCEL listKey{FALT | FVIRTKEY, 'R', kListCommand};
    if (accelerators) *accelerators = rc == 0 ? CreateAcceleratorTableA(&listKey, 1) : nullptr;
    return rc;
}
#endif

INKW_EXPORT int WINAPI DisplayStatusWindow(HWND main, int reason) {
    // Recorded once shown, so a test that has read the line finds the window visible.
    if (main) ShowWindow(main, SW_SHOWNORMAL);
    record("display " + std::to_string(reason));
    return main ? 0 : 1;
}

INKW_EXPORT int WINAPI CloseStatusWindow(HWND main, int) {
    record("close");
    return main ? 0 : 1;
}

INKW_EXPORT int WINAPI DestroyStatusWindow(HWND main) {
    record("destroy");
    if (!main) return 1;
    DestroyWindow(main);
    return 0;
}
