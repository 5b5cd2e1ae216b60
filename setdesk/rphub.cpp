// The remote panel's connection to the communication library.
#include "rphub.h"

namespace {

// Larger records than this are not the printer's: refused instead of allocated.
constexpr DWORD kLargestRecord = 16u * 1024u * 1024u;

}  // namespace

void CRPHub::Load() { m_library.load(hub::kRemotePanelExports, hub::ResolveMode::ResolveAll); }

void CRPHub::Unload() {
    CloseManager();
    m_library.unload();
}

LONG CRPHub::OpenManagerEx(LPCSTR printerName) {
    hub::HMANAGER connection = nullptr;
    LONG result = m_library.openManagerEx(printerName, hub::kModeRemotePanel, &connection);
    m_connection = result == 0 ? connection : nullptr;
    return result;
}

LONG CRPHub::CloseManager() {
    if (!m_connection) return 0;
    LONG result = m_library.closeManager(m_connection);
    m_connection = nullptr;
    return result;
}

LONG CRPHub::GetPrinterStatus(LPCSTR item, LPVOID buffer, DWORD size, LPDWORD needed) {
    return m_library.getPrinterStatus(m_connection, item, buffer, size, needed);
}

bool CRPHub::ReadFixed(LPCSTR item, void* buffer, DWORD size) {
    DWORD needed = 0;
    return GetPrinterStatus(item, buffer, size, &needed) == 0;
}

bool CRPHub::ReadVariable(LPCSTR item, std::vector<BYTE>& record) {
    record.clear();
    DWORD needed = 0;
    LONG asked = GetPrinterStatus(item, nullptr, 0, &needed);
    if (needed == 0 && asked != 0) return false;
    if (needed > kLargestRecord) return false;
    std::vector<BYTE> buffer(needed ? needed : 1, 0);
    DWORD got = 0;
    if (GetPrinterStatus(item, buffer.data(), needed, &got) != 0) return false;
    buffer.resize(needed);
    record.swap(buffer);
    return true;
}

LONG CRPHub::GetReqPrinterStatusMsg(LPCSTR item, HWND window, UINT message) {
    return m_library.getReqPrinterStatusMsg(m_connection, item, window, message);
}

LONG CRPHub::SetReqPrinterStatusMsg(LPCSTR item, LPCVOID data, DWORD size, HWND window, UINT message,
                                    hub::HREQUEST* request) {
    return m_library.setReqPrinterStatusMsg(m_connection, item, data, size, window, message, request);
}

LONG CRPHub::ResSetPrinterStatus(hub::HREQUEST request, LPLONG result) {
    return m_library.resSetPrinterStatus(m_connection, request, result);
}

LONG CRPHub::SetNotificationMsgEx(DWORD count, LPCSTR names, HWND window, const UINT* messages,
                                  hub::HNOTIFY* notify) {
    return m_library.setNotificationMsgEx(m_connection, count, names, window, messages, notify);
}

LONG CRPHub::SetNotificationMsg(LPCSTR item, HWND window, UINT message, hub::HNOTIFY* notify) {
    return m_library.setNotificationMsg(m_connection, item, window, message, notify);
}

LONG CRPHub::KillNotificationMsg(hub::HNOTIFY notify) {
    return m_library.killNotificationMsg(m_connection, notify);
}
