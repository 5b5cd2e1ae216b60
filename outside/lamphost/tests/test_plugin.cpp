// A status-window plug-in for the host's tests: it records every call it receives, one line each,
// in the file named by LAMPHOST_TEST_LOG, fails its initialisation with the code in
// LAMPHOST_TEST_FAIL, and tears its window down when posted WM_USER + 500, as a real one would.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr UINT kTearDown = WM_USER + 500;
HWND g_main = nullptr;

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
    case kTearDown: DestroyWindow(h); return 0;
    case WM_DESTROY:
        record("destroyed");
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(h, m, w, l);
}

int initialize(LPSTR printer, HWND parent, HWND* main) {
    record(std::string("initialize ") + (printer ? printer : "(null)") + (parent ? " with parent" : " without parent"));
    if (const char* fail = std::getenv("LAMPHOST_TEST_FAIL")) return std::atoi(fail);
    if (!printer || !parent || !main) return 1;
    WNDCLASSA wc{};
    wc.lpfnWndProc = mainProc;
    wc.lpszClassName = "LampTestPlugin";
    RegisterClassA(&wc);
    g_main = CreateWindowExA(0, "LampTestPlugin", printer, WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr, nullptr,
                             nullptr);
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
    if (jobArea) *jobArea = nullptr;
    if (accelerators) *accelerators = nullptr;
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
