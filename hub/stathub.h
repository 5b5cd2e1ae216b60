// The exports of the printer-communication library STATHUB, as its callers declare and resolve
// them. Every export returns 0 for success and an error code otherwise; the connection handle
// from OpenManagerExA comes first in every other call.
#pragma once
#include <array>
#include <span>

#include <windows.h>

namespace hub {

// A connection to one printer; 0 is no connection.
typedef HANDLE HMANAGER;
// A notification registration or an asynchronous request; the hub stores it in a 4-byte location.
typedef DWORD HNOTIFY;
typedef DWORD HREQUEST;

// The hub's answer when a direct read cannot be served and the ordinary read must be used.
inline constexpr LONG kHubUseOrdinaryRead = -36;
// What a caller answers for an export it could not resolve.
inline constexpr LONG kHubMissingExport = -1;

// Connection modes the callers pass.
inline constexpr DWORD kModeStatusWindow = 3;
inline constexpr DWORD kModeRemotePanel = 11;

extern "C" {
typedef LONG(WINAPI* PFN_OpenManagerExA)(LPCSTR printerName, DWORD reserved, DWORD mode, HMANAGER* manager);
typedef LONG(WINAPI* PFN_OpenManagerA)(LPCSTR printerName, HMANAGER* manager);
typedef LONG(WINAPI* PFN_CloseManager)(HMANAGER manager);
// With buffer NULL and size 0 only the needed size is reported.
typedef LONG(WINAPI* PFN_GetPrinterStatusA)(HMANAGER manager, LPCSTR item, LPVOID buffer, DWORD size,
                                            LPDWORD needed);
typedef LONG(WINAPI* PFN_GetPrinterStatusDirectA)(HMANAGER manager, LPCSTR item, LPVOID buffer, DWORD size,
                                                  LPDWORD needed);
typedef LONG(WINAPI* PFN_GetPrinterStatusInfoA)(HMANAGER manager, LPCSTR item, LPVOID buffer, DWORD size,
                                                LPDWORD needed);
typedef LONG(WINAPI* PFN_GetReqPrinterStatusMsgA)(HMANAGER manager, LPCSTR item, HWND window, UINT message);
typedef LONG(WINAPI* PFN_GetReqPrinterStatusEventA)(HMANAGER manager, LPCSTR item, HANDLE event);
typedef LONG(WINAPI* PFN_SetPrinterStatusDirectA)(HMANAGER manager, LPCSTR item, LPCVOID data, DWORD size);
typedef LONG(WINAPI* PFN_SetReqPrinterStatusMsgA)(HMANAGER manager, LPCSTR item, LPCVOID data, DWORD size,
                                                  HWND window, UINT message, HREQUEST* request);
typedef LONG(WINAPI* PFN_SetReqPrinterStatusEventA)(HMANAGER manager, LPCSTR item, LPCVOID data, DWORD size,
                                                    HANDLE event, HREQUEST* request);
typedef LONG(WINAPI* PFN_ResSetPrinterStatus)(HMANAGER manager, HREQUEST request, LPLONG result);
typedef LONG(WINAPI* PFN_UpdatePrinterStatusA)(HMANAGER manager, LPCSTR item, LPCVOID data, DWORD size);
typedef LONG(WINAPI* PFN_SetNotificationMsgA)(HMANAGER manager, LPCSTR item, HWND window, UINT message,
                                              HNOTIFY* notify);
typedef LONG(WINAPI* PFN_SetNotificationEventA)(HMANAGER manager, LPCSTR item, HANDLE event, HNOTIFY* notify);
// names: the item names joined by ";" without a trailing separator; messages: count numbers in
// the same order.
typedef LONG(WINAPI* PFN_SetNotificationMsgExA)(HMANAGER manager, DWORD count, LPCSTR names, HWND window,
                                                const UINT* messages, HNOTIFY* notify);
typedef LONG(WINAPI* PFN_SetNotificationEventExA)(HMANAGER manager, DWORD count, LPCSTR names,
                                                  const HANDLE* events, HNOTIFY* notify);
typedef LONG(WINAPI* PFN_KillNotificationMsg)(HMANAGER manager, HNOTIFY notify);
typedef LONG(WINAPI* PFN_KillNotificationEvent)(HMANAGER manager, HNOTIFY notify);
}

enum class HubExport : WORD {
    OpenManagerExA,
    OpenManagerA,
    CloseManager,
    GetPrinterStatusA,
    GetPrinterStatusDirectA,
    GetPrinterStatusInfoA,
    GetReqPrinterStatusMsgA,
    GetReqPrinterStatusEventA,
    SetPrinterStatusDirectA,
    SetReqPrinterStatusMsgA,
    SetReqPrinterStatusEventA,
    ResSetPrinterStatus,
    UpdatePrinterStatusA,
    SetNotificationMsgA,
    SetNotificationEventA,
    SetNotificationMsgExA,
    SetNotificationEventExA,
    KillNotificationMsg,
    KillNotificationEvent,
};
inline constexpr std::size_t kHubExportCount = 19;

// The exported name of each, as GetProcAddress is asked for it.
const char* hubExportName(HubExport e);
// The name the status window's diagnostics use: the export without its "A" ending.
const char* hubExportShortName(HubExport e);

// The order in which each caller resolves the exports it needs.
inline constexpr std::array<HubExport, 10> kStatusWindowExports = {
    HubExport::OpenManagerExA,          HubExport::CloseManager,
    HubExport::GetPrinterStatusA,       HubExport::SetPrinterStatusDirectA,
    HubExport::SetReqPrinterStatusMsgA, HubExport::ResSetPrinterStatus,
    HubExport::UpdatePrinterStatusA,    HubExport::SetNotificationMsgA,
    HubExport::SetNotificationMsgExA,   HubExport::KillNotificationMsg,
};
inline constexpr std::array<HubExport, 7> kGroupWindowExports = {
    HubExport::OpenManagerExA,          HubExport::CloseManager,        HubExport::GetPrinterStatusA,
    HubExport::GetPrinterStatusDirectA, HubExport::SetNotificationMsgA, HubExport::SetNotificationMsgExA,
    HubExport::KillNotificationMsg,
};
inline constexpr std::array<HubExport, 19> kRemotePanelExports = {
    HubExport::OpenManagerExA,
    HubExport::OpenManagerA,
    HubExport::CloseManager,
    HubExport::GetPrinterStatusDirectA,
    HubExport::GetReqPrinterStatusMsgA,
    HubExport::GetReqPrinterStatusEventA,
    HubExport::GetPrinterStatusA,
    HubExport::GetPrinterStatusInfoA,
    HubExport::SetPrinterStatusDirectA,
    HubExport::SetReqPrinterStatusMsgA,
    HubExport::SetReqPrinterStatusEventA,
    HubExport::ResSetPrinterStatus,
    HubExport::UpdatePrinterStatusA,
    HubExport::SetNotificationMsgA,
    HubExport::SetNotificationEventA,
    HubExport::SetNotificationMsgExA,
    HubExport::SetNotificationEventExA,
    HubExport::KillNotificationMsg,
    HubExport::KillNotificationEvent,
};

// The resolved entry points; an export not resolved stays NULL.
struct HubEntryPoints {
    PFN_OpenManagerExA OpenManagerExA = nullptr;
    PFN_OpenManagerA OpenManagerA = nullptr;
    PFN_CloseManager CloseManager = nullptr;
    PFN_GetPrinterStatusA GetPrinterStatusA = nullptr;
    PFN_GetPrinterStatusDirectA GetPrinterStatusDirectA = nullptr;
    PFN_GetPrinterStatusInfoA GetPrinterStatusInfoA = nullptr;
    PFN_GetReqPrinterStatusMsgA GetReqPrinterStatusMsgA = nullptr;
    PFN_GetReqPrinterStatusEventA GetReqPrinterStatusEventA = nullptr;
    PFN_SetPrinterStatusDirectA SetPrinterStatusDirectA = nullptr;
    PFN_SetReqPrinterStatusMsgA SetReqPrinterStatusMsgA = nullptr;
    PFN_SetReqPrinterStatusEventA SetReqPrinterStatusEventA = nullptr;
    PFN_ResSetPrinterStatus ResSetPrinterStatus = nullptr;
    PFN_UpdatePrinterStatusA UpdatePrinterStatusA = nullptr;
    PFN_SetNotificationMsgA SetNotificationMsgA = nullptr;
    PFN_SetNotificationEventA SetNotificationEventA = nullptr;
    PFN_SetNotificationMsgExA SetNotificationMsgExA = nullptr;
    PFN_SetNotificationEventExA SetNotificationEventExA = nullptr;
    PFN_KillNotificationMsg KillNotificationMsg = nullptr;
    PFN_KillNotificationEvent KillNotificationEvent = nullptr;

    // Stores a resolved address in the slot of its export.
    void set(HubExport e, FARPROC address);
    bool has(HubExport e) const;
};

}  // namespace hub
