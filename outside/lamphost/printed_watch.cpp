// Following a group printer's printing log for the printing-finished notices.
#include "printed_watch.h"

#include <hub/group_records.h>

namespace lamphost {
namespace {

constexpr hub::HubExport kWatchExports[] = {
    hub::HubExport::OpenManagerExA, hub::HubExport::CloseManager, hub::HubExport::GetPrinterStatusA,
    hub::HubExport::SetNotificationMsgA, hub::HubExport::KillNotificationMsg};

}  // namespace

bool PrintedWatch::start(const std::string& printer, HWND window, UINT message) {
    stop();
    if (!hub_.load(kWatchExports, hub::ResolveMode::StopAtFirstMissing).complete()) return false;
    if (hub_.openManagerEx(printer.c_str(), hub::kModeStatusWindow, &manager_) != 0 || !manager_) {
        manager_ = nullptr;
        hub_.unload();
        return false;
    }
    std::vector<BYTE> log;
    if (readLog(log)) seen_ = hub::decodeGroupSpoolerLog(hub::RecordView(log)).entries.size();
    registered_ = hub_.setNotificationMsg(manager_, hub::kGrpSpoolerLog, window, message, &notify_) == 0;
    return registered_;
}

bool PrintedWatch::readLog(std::vector<BYTE>& record) const {
    DWORD needed = 0;
    if (hub_.getPrinterStatus(manager_, hub::kGrpSpoolerLog, nullptr, 0, &needed) != 0) return false;
    if (needed > 16u * 1024 * 1024) return false;
    record.assign(needed, 0);
    BYTE empty = 0;
    return hub_.getPrinterStatus(manager_, hub::kGrpSpoolerLog, needed ? record.data() : &empty, needed,
                                 &needed) == 0;
}

void PrintedWatch::changed(const Notice& notice) {
    std::vector<BYTE> log;
    if (!manager_ || !readLog(log)) return;
    hub::RecordView view(log);
    DWORD count = hub::entriesThatFit(view, hub::layout::GroupLogEntry::kSize);
    // A log that became shorter was started again: its entries are all new.
    if (count < seen_) seen_ = 0;
    for (std::size_t i = seen_; i < count; ++i) {
        std::vector<BYTE> entry(hub::layout::GroupLogEntry::kSize, 0);
        std::copy_n(log.begin() + 4 + i * hub::layout::GroupLogEntry::kSize, entry.size(), entry.begin());
        notice(entry.data());
    }
    seen_ = count;
}

void PrintedWatch::stop() {
    if (registered_) hub_.killNotificationMsg(manager_, notify_);
    registered_ = false;
    if (manager_) hub_.closeManager(manager_);
    manager_ = nullptr;
    hub_.unload();
    seen_ = 0;
}

}  // namespace lamphost
