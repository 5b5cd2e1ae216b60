// One enumeration of the spooler's printers, kept for the thread that made it while it lives.
#include "printer_snapshot.h"

#include <winspool.h>

#include <atomic>
#include <vector>

namespace foldext {
namespace {

// The snapshot in use and the thread that made it. One at a time: a snapshot made while another
// is in use (on this thread or another) stays out of the way, and the printers it would answer
// for are read on their own. No thread-local variable: this module is unloaded while threads live
// on.
std::atomic<DWORD> g_owner{0};
PrinterSnapshot* g_current = nullptr;  // read and written by the owning thread only

}  // namespace

PrinterSnapshot::PrinterSnapshot() : default_(readDefaultPrinter()) {
    const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    DWORD needed = 0, returned = 0;
    std::vector<BYTE> buffer;
    // The printers may grow between asking for the size and reading: ask again a few times.
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (EnumPrintersA(flags, nullptr, 2, buffer.empty() ? nullptr : buffer.data(),
                          static_cast<DWORD>(buffer.size()), &needed, &returned))
            break;
        returned = 0;
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed <= buffer.size()) break;
        buffer.resize(needed + needed / 8);
    }
    auto* info = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
    printers_.reserve(returned);
    for (DWORD i = 0; i < returned; ++i) {
        if (!info[i].pPrinterName) continue;
        PrinterSummary s;
        if (info[i].pDriverName) s.driver = info[i].pDriverName;
        if (info[i].pPortName) s.port = info[i].pPortName;
        s.hasServer = info[i].pServerName && info[i].pServerName[0];
        s.attributes = info[i].Attributes;
        printers_.emplace(keyOf(info[i].pPrinterName), std::move(s));
    }
    DWORD free = 0;
    const DWORD self = GetCurrentThreadId();
    if (g_owner.load() != self && g_owner.compare_exchange_strong(free, self)) {
        g_current = this;
        inUse_ = true;
    }
}

PrinterSnapshot::~PrinterSnapshot() {
    if (!inUse_) return;
    g_current = nullptr;
    g_owner.store(0);
}

const PrinterSnapshot* PrinterSnapshot::current() {
    return g_owner.load() == GetCurrentThreadId() ? g_current : nullptr;
}

const PrinterSummary* PrinterSnapshot::find(const std::string& name) const {
    auto found = printers_.find(keyOf(name));
    return found != printers_.end() ? &found->second : nullptr;
}

std::string PrinterSnapshot::readDefaultPrinter() {
    char device[MAX_PATH * 2] = {};
    GetProfileStringA("windows", "device", "", device, sizeof device);
    std::string text(device);
    return text.substr(0, text.find(','));
}

std::string PrinterSnapshot::keyOf(std::string name) {
    if (!name.empty()) CharLowerBuffA(name.data(), static_cast<DWORD>(name.size()));
    return name;
}

}  // namespace foldext
