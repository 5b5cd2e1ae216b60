// The communication library, loaded with LoadLibraryA and resolved with GetProcAddress.
#include "hub_library.h"

namespace hub {

HubLoadOutcome HubLibrary::load(std::span<const HubExport> order, ResolveMode mode, LPCSTR libraryName) {
    unload();
    HubLoadOutcome outcome;
    module_ = LoadLibraryA(libraryName);
    if (!module_) return outcome;
    outcome.loaded = true;
    for (std::size_t i = 0; i < order.size(); ++i) {
        FARPROC address = GetProcAddress(module_, hubExportName(order[i]));
        if (address) {
            entry_.set(order[i], address);
            continue;
        }
        if (outcome.firstMissing < 0) outcome.firstMissing = static_cast<int>(i);
        if (mode == ResolveMode::StopAtFirstMissing) break;
    }
    return outcome;
}

void HubLibrary::unload() {
    entry_ = HubEntryPoints{};
    if (module_) FreeLibrary(module_);
    module_ = nullptr;
}

LONG HubLibrary::openManagerEx(LPCSTR printer, DWORD mode, HMANAGER* manager) const {
    return entry_.OpenManagerExA ? entry_.OpenManagerExA(printer, 0, mode, manager) : kHubMissingExport;
}
LONG HubLibrary::closeManager(HMANAGER manager) const {
    return entry_.CloseManager ? entry_.CloseManager(manager) : kHubMissingExport;
}
LONG HubLibrary::getPrinterStatus(HMANAGER manager, LPCSTR item, LPVOID buffer, DWORD size,
                                  LPDWORD needed) const {
    return entry_.GetPrinterStatusA ? entry_.GetPrinterStatusA(manager, item, buffer, size, needed)
                                    : kHubMissingExport;
}
LONG HubLibrary::getPrinterStatusDirect(HMANAGER manager, LPCSTR item, LPVOID buffer, DWORD size,
                                        LPDWORD needed) const {
    return entry_.GetPrinterStatusDirectA
               ? entry_.GetPrinterStatusDirectA(manager, item, buffer, size, needed)
               : kHubMissingExport;
}
LONG HubLibrary::getReqPrinterStatusMsg(HMANAGER manager, LPCSTR item, HWND window, UINT message) const {
    return entry_.GetReqPrinterStatusMsgA ? entry_.GetReqPrinterStatusMsgA(manager, item, window, message)
                                          : kHubMissingExport;
}
LONG HubLibrary::setPrinterStatusDirect(HMANAGER manager, LPCSTR item, LPCVOID data, DWORD size) const {
    return entry_.SetPrinterStatusDirectA ? entry_.SetPrinterStatusDirectA(manager, item, data, size)
                                          : kHubMissingExport;
}
LONG HubLibrary::setReqPrinterStatusMsg(HMANAGER manager, LPCSTR item, LPCVOID data, DWORD size, HWND window,
                                        UINT message, HREQUEST* request) const {
    return entry_.SetReqPrinterStatusMsgA
               ? entry_.SetReqPrinterStatusMsgA(manager, item, data, size, window, message, request)
               : kHubMissingExport;
}
LONG HubLibrary::resSetPrinterStatus(HMANAGER manager, HREQUEST request, LPLONG result) const {
    return entry_.ResSetPrinterStatus ? entry_.ResSetPrinterStatus(manager, request, result)
                                      : kHubMissingExport;
}
LONG HubLibrary::updatePrinterStatus(HMANAGER manager, LPCSTR item, LPCVOID data, DWORD size) const {
    return entry_.UpdatePrinterStatusA ? entry_.UpdatePrinterStatusA(manager, item, data, size)
                                       : kHubMissingExport;
}
LONG HubLibrary::setNotificationMsg(HMANAGER manager, LPCSTR item, HWND window, UINT message,
                                    HNOTIFY* notify) const {
    return entry_.SetNotificationMsgA ? entry_.SetNotificationMsgA(manager, item, window, message, notify)
                                      : kHubMissingExport;
}
LONG HubLibrary::setNotificationMsgEx(HMANAGER manager, DWORD count, LPCSTR names, HWND window,
                                      const UINT* messages, HNOTIFY* notify) const {
    return entry_.SetNotificationMsgExA
               ? entry_.SetNotificationMsgExA(manager, count, names, window, messages, notify)
               : kHubMissingExport;
}
LONG HubLibrary::killNotificationMsg(HMANAGER manager, HNOTIFY notify) const {
    return entry_.KillNotificationMsg ? entry_.KillNotificationMsg(manager, notify) : kHubMissingExport;
}

int statusWindowHubCode(const HubLoadOutcome& outcome) {
    if (!outcome.loaded) return 1;
    if (outcome.firstMissing < 0) return 0;
    return 2 + outcome.firstMissing;
}

std::string statusWindowHubFailure(const HubLoadOutcome& outcome) {
    if (!outcome.loaded) return std::string("LoadLibrary() {") + kHubLibraryName + "} is failed.";
    if (outcome.firstMissing < 0 ||
        static_cast<std::size_t>(outcome.firstMissing) >= kStatusWindowExports.size())
        return {};
    return std::string("GetProcAddress() {") +
           hubExportShortName(kStatusWindowExports[outcome.firstMissing]) + "} is failed.";
}

int groupWindowHubCode(const HubLoadOutcome& outcome) {
    static constexpr int kCodes[] = {11, 12, 13, 17, 14, 15, 16};
    static_assert(std::size(kCodes) == kGroupWindowExports.size());
    if (!outcome.loaded) return 10;
    if (outcome.firstMissing < 0) return 0;
    if (static_cast<std::size_t>(outcome.firstMissing) >= std::size(kCodes)) return 10;
    return kCodes[outcome.firstMissing];
}

}  // namespace hub
