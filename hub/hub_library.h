// Loading the communication library by name and resolving its exports in the order a caller
// needs them, with the return codes and diagnostic texts the status windows report.
#pragma once
#include <span>
#include <string>

#include <windows.h>

#include "stathub.h"

namespace hub {

inline constexpr const char* kHubLibraryName = "STATHUB.DLL";

// Whether resolving stops at the first export missing (the status windows) or looks up every
// one and leaves the missing ones empty (the remote panel).
enum class ResolveMode { StopAtFirstMissing, ResolveAll };

struct HubLoadOutcome {
    bool loaded = false;
    // Position in the caller's order of the first export missing; -1 when none was missing.
    int firstMissing = -1;
    bool complete() const { return loaded && firstMissing < 0; }
};

class HubLibrary {
public:
    HubLibrary() = default;
    ~HubLibrary() { unload(); }
    HubLibrary(const HubLibrary&) = delete;
    HubLibrary& operator=(const HubLibrary&) = delete;

    // Loads the library (by default the hub's own name) and resolves the exports of order. A
    // library already loaded is freed first.
    HubLoadOutcome load(std::span<const HubExport> order, ResolveMode mode,
                        LPCSTR libraryName = kHubLibraryName);
    // Frees the library and forgets every entry point.
    void unload();

    HMODULE module() const { return module_; }
    const HubEntryPoints& entryPoints() const { return entry_; }

    // Calls through the entry points; an export not resolved answers kHubMissingExport.
    LONG openManagerEx(LPCSTR printer, DWORD mode, HMANAGER* manager) const;
    LONG closeManager(HMANAGER manager) const;
    LONG getPrinterStatus(HMANAGER manager, LPCSTR item, LPVOID buffer, DWORD size, LPDWORD needed) const;
    LONG getPrinterStatusDirect(HMANAGER manager, LPCSTR item, LPVOID buffer, DWORD size,
                                LPDWORD needed) const;
    LONG getReqPrinterStatusMsg(HMANAGER manager, LPCSTR item, HWND window, UINT message) const;
    LONG setPrinterStatusDirect(HMANAGER manager, LPCSTR item, LPCVOID data, DWORD size) const;
    LONG setReqPrinterStatusMsg(HMANAGER manager, LPCSTR item, LPCVOID data, DWORD size, HWND window,
                                UINT message, HREQUEST* request) const;
    LONG resSetPrinterStatus(HMANAGER manager, HREQUEST request, LPLONG result) const;
    LONG updatePrinterStatus(HMANAGER manager, LPCSTR item, LPCVOID data, DWORD size) const;
    LONG setNotificationMsg(HMANAGER manager, LPCSTR item, HWND window, UINT message, HNOTIFY* notify) const;
    LONG setNotificationMsgEx(HMANAGER manager, DWORD count, LPCSTR names, HWND window, const UINT* messages,
                              HNOTIFY* notify) const;
    LONG killNotificationMsg(HMANAGER manager, HNOTIFY notify) const;

private:
    HMODULE module_ = nullptr;
    HubEntryPoints entry_;
};

// The model status window's InitializeHUB: 0 when all ten exports were found, 1 when the library
// did not load, 2 to 11 for the first export missing in its order.
int statusWindowHubCode(const HubLoadOutcome& outcome);
// Its diagnostic text for a failure ("LoadLibrary() {STATHUB.DLL} is failed.", "GetProcAddress()
// {OpenManagerEx} is failed." and the like); empty on success.
std::string statusWindowHubFailure(const HubLoadOutcome& outcome);

// The group status window: 0, 10 when the library did not load, and 11, 12, 13, 17, 14, 15, 16
// for the first missing export in its order.
int groupWindowHubCode(const HubLoadOutcome& outcome);

}  // namespace hub
