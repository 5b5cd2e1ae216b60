// The remote panel's connection to the communication library: the library loaded by name with
// all nineteen entry points looked up in their order (a missing one answers -1), and the
// connection handle of the bound printer.
#pragma once
#include <vector>

#include <windows.h>

#include "hub/hub_library.h"

class CRPHub {
public:
    // Loads STATHUB.DLL; a missing library leaves every entry point empty.
    void Load();
    void Unload();
    bool Loaded() const { return m_library.module() != nullptr; }

    hub::HMANAGER Connection() const { return m_connection; }
    // Connects to a printer for the remote panel (mode 11); 0 on success.
    LONG OpenManagerEx(LPCSTR printerName);
    // Ends the connection; the handle is 0 afterwards whatever the library answered.
    LONG CloseManager();
    LONG GetPrinterStatus(LPCSTR item, LPVOID buffer, DWORD size, LPDWORD needed);
    // A fixed-size item into buffer; true when it was read whole.
    bool ReadFixed(LPCSTR item, void* buffer, DWORD size);
    // A variable-size item: the size first, then the record.
    bool ReadVariable(LPCSTR item, std::vector<BYTE>& record);
    // Asynchronous transfers: the read or write answers with message to window when done.
    LONG GetReqPrinterStatusMsg(LPCSTR item, HWND window, UINT message);
    LONG SetReqPrinterStatusMsg(LPCSTR item, LPCVOID data, DWORD size, HWND window, UINT message,
                                hub::HREQUEST* request);
    LONG ResSetPrinterStatus(hub::HREQUEST request, LPLONG result);
    LONG SetNotificationMsgEx(DWORD count, LPCSTR names, HWND window, const UINT* messages,
                              hub::HNOTIFY* notify);
    LONG SetNotificationMsg(LPCSTR item, HWND window, UINT message, hub::HNOTIFY* notify);
    LONG KillNotificationMsg(hub::HNOTIFY notify);

private:
    hub::HubLibrary m_library;
    hub::HMANAGER m_connection = nullptr;
};
