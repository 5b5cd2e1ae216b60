// Reading and registering the group window's items through the hub.
#include "dsw_item_table.h"

#include <new>
#include <string>

namespace lampbase {

void DSWItemTable::connect(const hub::HubEntryPoints* hub, hub::HMANAGER manager, HWND window) {
    hub_ = hub;
    manager_ = manager;
    window_ = window;
}

LONG DSWItemTable::read(DswItem item) { return readOrdinary(item); }

LONG DSWItemTable::readOrdinary(DswItem item) {
    const DswItemDefinition& def = dswItem(item);
    Row& r = rows_[index(item)];
    if (!hub_ || !hub_->GetPrinterStatusA) return hub::kHubMissingExport;
    LONG result = 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        DWORD size = 0;
        if (def.size != kVariable) {
            size = static_cast<DWORD>(def.size);
        } else {
            DWORD needed = 0;
            LONG asked = hub_->GetPrinterStatusA(manager_, def.name, nullptr, 0, &needed);
            if (needed == 0 && asked != 0) {
                result = asked;
                continue;
            }
            size = needed;
        }
        if (size > kLargestRecord) return kOutOfMemory;
        std::vector<BYTE> buffer;
        try {
            buffer.assign(size, 0);
            if (!r.hasRecord) {
                r.record = buffer;
                r.hasRecord = true;
            }
        } catch (const std::bad_alloc&) {
            return kOutOfMemory;
        }
        DWORD needed = 0;
        BYTE empty = 0;  // a zero-sized read still hands the hub an address
        result = hub_->GetPrinterStatusA(manager_, def.name, size ? buffer.data() : &empty, size, &needed);
        if (result == 0) {
            r.record = std::move(buffer);
            return 0;
        }
    }
    return result;
}

LONG DSWItemTable::readSpoolerLog() {
    Row& r = rows_[index(DswItem::GrpSpoolerLog)];
    try {
        r.record.assign(kSpoolerLogBuffer, 0);
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    }
    r.hasRecord = true;
    if (!hub_ || !hub_->GetPrinterStatusDirectA) return hub::kHubMissingExport;
    DWORD needed = 0;
    LONG result = hub_->GetPrinterStatusDirectA(manager_, dswItem(DswItem::GrpSpoolerLog).name,
                                                r.record.data(), kSpoolerLogBuffer, &needed);
    if (result == hub::kHubUseOrdinaryRead) return readOrdinary(DswItem::GrpSpoolerLog);
    if (result != 0) std::fill(r.record.begin(), r.record.end(), BYTE{0});
    return result;
}

hub::RecordView DSWItemTable::record(DswItem item) const {
    const Row& r = rows_[index(item)];
    if (r.hasRecord) return hub::RecordView(r.record);
    // Before the first read a fixed row reads as zeros of its size.
    static const std::array<BYTE, 260> kZeros{};
    LONG size = dswItem(item).size;
    if (size <= 0) return {};
    return hub::RecordView(kZeros.data(), static_cast<std::size_t>(size));
}

std::string DSWItemTable::groupNames() {
    std::string names;
    for (const DswItemDefinition& d : kDswItems) {
        if (d.kind != kKindGroup) continue;
        if (!names.empty()) names += ';';
        names += d.name;
    }
    return names;
}

std::vector<UINT> DSWItemTable::groupMessages() {
    std::vector<UINT> messages;
    for (const DswItemDefinition& d : kDswItems)
        if (d.kind == kKindGroup) messages.push_back(dswMessage(d.item));
    return messages;
}

LONG DSWItemTable::registerGroup() {
    endGroup();
    if (!hub_ || !hub_->SetNotificationMsgExA) return hub::kHubMissingExport;
    std::string names = groupNames();
    std::vector<UINT> messages = groupMessages();
    hub::HNOTIFY notify = 0;
    LONG result = hub_->SetNotificationMsgExA(manager_, static_cast<DWORD>(messages.size()), names.c_str(),
                                              window_, messages.data(), &notify);
    if (result == 0) group_ = {true, notify};
    return result;
}

void DSWItemTable::endGroup() {
    if (!group_.registered) return;
    if (hub_ && hub_->KillNotificationMsg) hub_->KillNotificationMsg(manager_, group_.notify);
    group_ = {};
}

LONG DSWItemTable::registerSingle(DswItem item) {
    const DswItemDefinition& def = dswItem(item);
    Row& r = rows_[index(item)];
    if (def.kind != kKindSingle) return 1;
    if (r.registered) return 0;
    if (!hub_ || !hub_->SetNotificationMsgA) return hub::kHubMissingExport;
    hub::HNOTIFY notify = 0;
    LONG result = hub_->SetNotificationMsgA(manager_, def.name, window_, dswMessage(item), &notify);
    if (result == 0) {
        r.registered = true;
        r.notify = notify;
    }
    return result;
}

void DSWItemTable::endSingle(DswItem item) {
    Row& r = rows_[index(item)];
    if (!r.registered) return;
    if (hub_ && hub_->KillNotificationMsg) hub_->KillNotificationMsg(manager_, r.notify);
    r.registered = false;
    r.notify = 0;
}

void DSWItemTable::endAll() {
    endGroup();
    for (const DswItemDefinition& d : kDswItems) endSingle(d.item);
}

}  // namespace lampbase
