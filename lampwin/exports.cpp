// The library's entry points as the host and the group window call them.
#include "lampwin_exports.h"

#include "guard.h"
#include "status_table.h"
#include "status_window.h"

namespace {
HINSTANCE g_instance = nullptr;
}  // namespace

namespace lampwin {
HINSTANCE pswInstance() { return g_instance; }
}  // namespace lampwin

INKW_EXPORT BOOL WINAPI DllMain(HINSTANCE hinstDLL, DWORD fdwReason, LPVOID) {
    if (fdwReason == DLL_PROCESS_ATTACH) {
        g_instance = hinstDLL;
        DisableThreadLibraryCalls(hinstDLL);
    }
    return TRUE;
}

INKW_EXPORT int WINAPI InitializeStatusWindow(LPSTR lpPrinterName, DWORD, HWND hWndParent, HWND* lphWndMain,
                                              HWND* lphWndJobArea, HACCEL* lphAccel) {
    return lampwin::guarded("InitializeStatusWindow", 1, [&] {
        return lampwin::initializeStatusWindow(lpPrinterName, hWndParent, lphWndMain, lphWndJobArea,
                                               lphAccel);
    });
}

INKW_EXPORT int WINAPI DisplayStatusWindow(HWND hWnd, int nReason) {
    return lampwin::guarded("DisplayStatusWindow", 1,
                            [&] { return lampwin::displayStatusWindow(hWnd, nReason); });
}

INKW_EXPORT int WINAPI CloseStatusWindow(HWND hWnd, int nValue) {
    return lampwin::guarded("CloseStatusWindow", 1, [&] { return lampwin::closeStatusWindow(hWnd, nValue); });
}

INKW_EXPORT int WINAPI DestroyStatusWindow(HWND hWnd) {
    return lampwin::guarded("DestroyStatusWindow", 1, [&] { return lampwin::destroyStatusWindow(hWnd); });
}

INKW_EXPORT int WINAPI GetPSWStatusTable(HINSTANCE* lphInstance, const PSWStatusEntry** lplpTable,
                                         DWORD* lpdwCount, DWORD* lpdwReserved) {
    if (lphInstance) *lphInstance = g_instance;
    if (lplpTable) *lplpTable = PSWStatusTable;
    if (lpdwCount) *lpdwCount = kPswStatusCount;
    if (lpdwReserved) *lpdwReserved = 0;
    return 0;
}
