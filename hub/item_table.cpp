// Reading and registering items through the hub for one window.
#include "item_table.h"

#include <new>

namespace hub {
namespace {

constexpr std::size_t largestFixedRow() {
    std::size_t largest = 0;
    for (const ItemDefinition& d : kItems)
        if (d.size > 0 && static_cast<std::size_t>(d.size) > largest)
            largest = static_cast<std::size_t>(d.size);
    return largest;
}
constexpr std::size_t kLargestFixedRow = largestFixedRow();
static_assert(kLargestFixedRow == 296);

constexpr std::size_t groupSlot(RegistrationKind kind) { return static_cast<std::size_t>(kind); }

bool isGroupKind(RegistrationKind kind) {
    return kind == RegistrationKind::Connected || kind == RegistrationKind::Displayed;
}

}  // namespace

void ItemTable::connect(const HubEntryPoints* hub, HMANAGER manager, HWND window) {
    hub_ = hub;
    manager_ = manager;
    window_ = window;
}

void ItemTable::traceLine(const std::string& line, DWORD code) const {
    if (trace_) trace_(line, code);
}

LONG ItemTable::read(Item item) {
    const ItemDefinition& def = itemDefinition(item);
    Row& r = row(item);
    if (!hub_ || !hub_->GetPrinterStatusA) return kHubMissingExport;

    LONG result = 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        DWORD size = 0;
        if (def.size != kVariableSize) {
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
        } catch (const std::bad_alloc&) {
            return kOutOfMemory;
        }
        if (!r.hasRecord) {
            r.record = buffer;
            r.hasRecord = true;
        }
        DWORD needed = 0;
        // A zero-sized buffer still needs an address the hub may be handed.
        BYTE empty = 0;
        result = hub_->GetPrinterStatusA(manager_, def.name, size ? buffer.data() : &empty, size, &needed);
        if (result == 0) {
            r.record = std::move(buffer);
            r.readOnce = true;
            return 0;
        }
    }
    return result;
}

RecordView ItemTable::record(Item item) const {
    const Row& r = row(item);
    if (r.hasRecord) return RecordView(r.record);
    // Before the first read a fixed row reads as zeros of its size.
    static const std::array<BYTE, kLargestFixedRow> kZeros{};
    LONG size = itemDefinition(item).size;
    if (size <= 0) return {};
    return RecordView(kZeros.data(), static_cast<std::size_t>(size));
}

void ItemTable::ensureRecord(Item item, DWORD size) {
    Row& r = row(item);
    if (r.hasRecord) return;
    r.record.assign(size, 0);
    r.hasRecord = true;
}

bool ItemTable::isRegistered(Item item) const { return row(item).registered; }

LONG ItemTable::registerItem(Item item) {
    const ItemDefinition& def = itemDefinition(item);
    if (def.kind != RegistrationKind::Single) return 1;
    endRegistration(item);
    if (!hub_ || !hub_->SetNotificationMsgA) return kHubMissingExport;
    HNOTIFY notify = 0;
    LONG result = hub_->SetNotificationMsgA(manager_, def.name, window_, itemMessage(item), &notify);
    if (result != 0) {
        traceLine(
            std::string("[CallSetNotificationMsg] HUB/SetNotificationMsg() {") + def.name + "} is failed.",
            static_cast<DWORD>(result));
        return result;
    }
    Row& r = row(item);
    r.registered = true;
    r.notify = notify;
    return 0;
}

void ItemTable::endRegistration(Item item) {
    Row& r = row(item);
    if (!r.registered) return;
    if (hub_ && hub_->KillNotificationMsg) hub_->KillNotificationMsg(manager_, r.notify);
    r.registered = false;
    r.notify = 0;
}

std::string ItemTable::groupNames(RegistrationKind kind) {
    std::string names;
    for (const ItemDefinition& d : kItems) {
        if (d.kind != kind) continue;
        if (!names.empty()) names += ';';
        names += d.name;
    }
    return names;
}

std::vector<UINT> ItemTable::groupMessages(RegistrationKind kind) {
    std::vector<UINT> messages;
    for (const ItemDefinition& d : kItems)
        if (d.kind == kind) messages.push_back(itemMessage(d.item));
    return messages;
}

LONG ItemTable::registerGroup(RegistrationKind kind) {
    if (!isGroupKind(kind)) return 1;
    endGroup(kind);
    if (!hub_ || !hub_->SetNotificationMsgExA) return kHubMissingExport;
    std::string names = groupNames(kind);
    std::vector<UINT> messages = groupMessages(kind);
    HNOTIFY notify = 0;
    LONG result = hub_->SetNotificationMsgExA(manager_, static_cast<DWORD>(messages.size()), names.c_str(),
                                              window_, messages.data(), &notify);
    if (result != 0) return result;
    groups_[groupSlot(kind)] = {true, notify};
    return 0;
}

void ItemTable::endGroup(RegistrationKind kind) {
    if (!isGroupKind(kind)) return;
    Group& g = groups_[groupSlot(kind)];
    if (!g.registered) return;
    if (hub_ && hub_->KillNotificationMsg) hub_->KillNotificationMsg(manager_, g.notify);
    g = {};
}

bool ItemTable::isGroupRegistered(RegistrationKind kind) const {
    return isGroupKind(kind) && groups_[groupSlot(kind)].registered;
}

void ItemTable::endAllRegistrations() {
    endGroup(RegistrationKind::Connected);
    endGroup(RegistrationKind::Displayed);
    for (const ItemDefinition& d : kItems) endRegistration(d.item);
}

}  // namespace hub
