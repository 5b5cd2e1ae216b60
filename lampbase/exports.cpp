// The library's entry points. No exception leaves them: one that escapes becomes the failure
// answer of the entry point.
#include "lampbase_exports.h"

#include "group_window.h"

namespace {

HINSTANCE g_instance = nullptr;

template <typename Result, typename Work>
Result guarded(Result failure, Work&& work) noexcept {
    try {
        return work();
    } catch (...) {
        return failure;
    }
}

}  // namespace

namespace lampbase {
HINSTANCE dswInstance() { return g_instance; }
}  // namespace lampbase

INKW_EXPORT BOOL WINAPI DllMain(HINSTANCE hinstDLL, DWORD fdwReason, LPVOID) {
    if (fdwReason == DLL_PROCESS_ATTACH) {
        g_instance = hinstDLL;
        DisableThreadLibraryCalls(hinstDLL);
    }
    return TRUE;
}

INKW_EXPORT int WINAPI InitializeStatusWindow(LPSTR lpPrinterName, DWORD, HWND hWndParent, HWND* lphWndMain) {
    return guarded(1,
                   [&] { return lampbase::initializeStatusWindow(lpPrinterName, hWndParent, lphWndMain); });
}

INKW_EXPORT int WINAPI DisplayStatusWindow(HWND hWnd, int nReason) {
    return guarded(1, [&] { return lampbase::displayStatusWindow(hWnd, nReason); });
}

INKW_EXPORT int WINAPI CloseStatusWindow(HWND hWnd, int nValue) {
    return guarded(1, [&] { return lampbase::closeStatusWindow(hWnd, nValue); });
}

INKW_EXPORT int WINAPI DestroyStatusWindow(HWND hWnd) {
    return guarded(1, [&] { return lampbase::destroyStatusWindow(hWnd); });
}

INKW_EXPORT int WINAPI DisplayPrintedDialog(HWND hWnd, LPVOID lpRecord) {
    return guarded(1, [&] { return lampbase::displayPrintedDialog(hWnd, lpRecord); });
}

INKW_EXPORT LRESULT CALLBACK MainWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return guarded(LRESULT{0}, [&] { return lampbase::mainWndProc(hWnd, uMsg, wParam, lParam); });
}
