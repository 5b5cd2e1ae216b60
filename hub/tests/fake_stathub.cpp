// A tiny communication library for loading tests: it exports the hub's nineteen functions under
// their names (built a second time without "UpdatePrinterStatusA" and "GetPrinterStatusDirectA"),
// and answers just enough to show that a call reached it.
#include <windows.h>

#include "hub/stathub.h"

using hub::HMANAGER;
using hub::HNOTIFY;
using hub::HREQUEST;

namespace {
constexpr LONG kNotServed = -100;
HMANAGER const kManager = reinterpret_cast<HMANAGER>(0x450);
}  // namespace

INKW_EXPORT LONG WINAPI OpenManagerExA(LPCSTR printerName, DWORD, DWORD mode, HMANAGER* manager) {
    if (!printerName || !manager) return kNotServed;
    *manager = mode == hub::kModeStatusWindow ? kManager : nullptr;
    return 0;
}
INKW_EXPORT LONG WINAPI OpenManagerA(LPCSTR, HMANAGER*) { return kNotServed; }
INKW_EXPORT LONG WINAPI CloseManager(HMANAGER manager) { return manager == kManager ? 0 : kNotServed; }
INKW_EXPORT LONG WINAPI GetPrinterStatusA(HMANAGER, LPCSTR, LPVOID buffer, DWORD size, LPDWORD needed) {
    if (needed) *needed = 4;
    if (!buffer || size < 4) return kNotServed;
    static_cast<BYTE*>(buffer)[0] = 0x2A;
    return 0;
}
#ifndef FAKE_HUB_PARTIAL
INKW_EXPORT LONG WINAPI GetPrinterStatusDirectA(HMANAGER, LPCSTR, LPVOID, DWORD, LPDWORD) {
    return kNotServed;
}
#endif
INKW_EXPORT LONG WINAPI GetPrinterStatusInfoA(HMANAGER, LPCSTR, LPVOID, DWORD, LPDWORD) { return kNotServed; }
INKW_EXPORT LONG WINAPI GetReqPrinterStatusMsgA(HMANAGER, LPCSTR, HWND, UINT) { return kNotServed; }
INKW_EXPORT LONG WINAPI GetReqPrinterStatusEventA(HMANAGER, LPCSTR, HANDLE) { return kNotServed; }
INKW_EXPORT LONG WINAPI SetPrinterStatusDirectA(HMANAGER, LPCSTR, LPCVOID, DWORD) { return kNotServed; }
INKW_EXPORT LONG WINAPI SetReqPrinterStatusMsgA(HMANAGER, LPCSTR, LPCVOID, DWORD, HWND, UINT, HREQUEST*) {
    return kNotServed;
}
INKW_EXPORT LONG WINAPI SetReqPrinterStatusEventA(HMANAGER, LPCSTR, LPCVOID, DWORD, HANDLE, HREQUEST*) {
    return kNotServed;
}
INKW_EXPORT LONG WINAPI ResSetPrinterStatus(HMANAGER, HREQUEST, LPLONG) { return kNotServed; }
#ifndef FAKE_HUB_PARTIAL
INKW_EXPORT LONG WINAPI UpdatePrinterStatusA(HMANAGER, LPCSTR, LPCVOID, DWORD) { return kNotServed; }
#endif
INKW_EXPORT LONG WINAPI SetNotificationMsgA(HMANAGER, LPCSTR, HWND, UINT, HNOTIFY*) { return kNotServed; }
INKW_EXPORT LONG WINAPI SetNotificationEventA(HMANAGER, LPCSTR, HANDLE, HNOTIFY*) { return kNotServed; }
INKW_EXPORT LONG WINAPI SetNotificationMsgExA(HMANAGER, DWORD, LPCSTR, HWND, const UINT*, HNOTIFY*) {
    return kNotServed;
}
INKW_EXPORT LONG WINAPI SetNotificationEventExA(HMANAGER, DWORD, LPCSTR, const HANDLE*, HNOTIFY*) {
    return kNotServed;
}
INKW_EXPORT LONG WINAPI KillNotificationMsg(HMANAGER, HNOTIFY) { return kNotServed; }
INKW_EXPORT LONG WINAPI KillNotificationEvent(HMANAGER, HNOTIFY) { return kNotServed; }

// The exports have exactly the types the callers resolve them as.
#include <type_traits>
static_assert(std::is_same_v<decltype(&OpenManagerExA), hub::PFN_OpenManagerExA>);
static_assert(std::is_same_v<decltype(&GetPrinterStatusA), hub::PFN_GetPrinterStatusA>);
static_assert(std::is_same_v<decltype(&SetReqPrinterStatusMsgA), hub::PFN_SetReqPrinterStatusMsgA>);
static_assert(std::is_same_v<decltype(&SetNotificationMsgExA), hub::PFN_SetNotificationMsgExA>);
static_assert(std::is_same_v<decltype(&SetNotificationEventExA), hub::PFN_SetNotificationEventExA>);
static_assert(std::is_same_v<decltype(&ResSetPrinterStatus), hub::PFN_ResSetPrinterStatus>);
static_assert(std::is_same_v<decltype(&KillNotificationEvent), hub::PFN_KillNotificationEvent>);
