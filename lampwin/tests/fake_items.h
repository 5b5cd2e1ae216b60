// A recording stand-in for the window's items: records to hand out, registrations kept, and the
// sequence of calls the evaluation made, as text, so that a test compares it with a table.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "hub/records.h"
#include "status_items.h"

namespace lampwin_test {

class FakeItems : public lampwin::StatusItems {
public:
    // What the hub would answer for the item on the next reads.
    std::map<hub::Item, std::vector<BYTE>> hubRecords;
    std::set<hub::Item> failingReads;
    std::vector<std::string> calls;

    void hubDword(hub::Item item, DWORD value) {
        auto b = hub::encodeDword(value);
        hubRecords[item].assign(b.begin(), b.end());
    }
    void hubErrNoPaper(WORD source, WORD size) {
        std::vector<BYTE> b(4);
        hub::putU16(b, 0, source);
        hub::putU16(b, 2, size);
        hubRecords[hub::Item::ErrNoPaper] = b;
    }
    void hubBins(std::initializer_list<hub::BinEntryRecord> bins) {
        std::vector<BYTE> b(4 + 12 * bins.size());
        hub::putU32(b, 0, static_cast<DWORD>(bins.size()));
        DWORD at = 4;
        for (const auto& e : bins) {
            hub::putU16(b, at, e.source);
            hub::putU16(b, at + 2, e.kind);
            hub::putU16(b, at + 4, e.paperSize);
            b[at + 6] = e.level;
            at += 12;
        }
        // Configuration items are read by the display step, not by the evaluation.
        records_[hub::Item::PrinterBinConfig] = b;
    }
    void options(std::initializer_list<hub::OptionEntryRecord> opts) {
        std::vector<BYTE> b(4 + 8 * opts.size());
        hub::putU32(b, 0, static_cast<DWORD>(opts.size()));
        DWORD at = 4;
        for (const auto& o : opts) {
            hub::putU16(b, at, o.option);
            hub::putU16(b, at + 2, o.value);
            at += 8;
        }
        records_[hub::Item::PrinterOptConfig] = b;
    }
    void preRegistered(hub::Item item) { registered_.insert(item); }
    bool registered(hub::Item item) const { return registered_.count(item) != 0; }

    bool isRegistered(hub::Item item) const override { return registered_.count(item) != 0; }
    LONG registerItem(hub::Item item) override {
        calls.push_back(std::string("register ") + hub::itemName(item));
        registered_.insert(item);
        return 0;
    }
    void endRegistration(hub::Item item) override {
        calls.push_back(std::string("end ") + hub::itemName(item));
        registered_.erase(item);
    }
    LONG read(hub::Item item) override {
        calls.push_back(std::string("read ") + hub::itemName(item));
        if (failingReads.count(item)) return -5;
        auto it = hubRecords.find(item);
        if (it == hubRecords.end()) return -5;
        records_[item] = it->second;
        return 0;
    }
    hub::RecordView record(hub::Item item) const override {
        auto it = records_.find(item);
        if (it != records_.end()) return hub::RecordView(it->second);
        const hub::ItemDefinition& d = hub::itemDefinition(item);
        auto& zero = zeros_[item];
        zero.assign(d.size > 0 ? static_cast<std::size_t>(d.size) : 4, 0);
        return hub::RecordView(zero);
    }
    void wait(DWORD ms) override { calls.push_back("wait " + std::to_string(ms)); }
    void postItemMessage(hub::Item item) override {
        calls.push_back(std::string("post ") + hub::itemName(item));
    }

private:
    std::set<hub::Item> registered_;
    std::map<hub::Item, std::vector<BYTE>> records_;
    mutable std::map<hub::Item, std::vector<BYTE>> zeros_;
};

// A "CurrentStatus" record with the given bits set, as (word, bit) pairs.
inline hub::CurrentStatusRecord statusBits(std::initializer_list<std::pair<unsigned, unsigned>> bits) {
    hub::CurrentStatusRecord r;
    for (auto [word, bit] : bits) r.words[word] |= 1u << bit;
    return r;
}

}  // namespace lampwin_test
