// The item table against a scripted hub: the two-attempt read, the size query of variable items,
// single and group registrations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "hub/item_table.h"
#include "hub/records.h"

namespace {

// The scripted hub: records per item name, failures to inject, and a log of the calls made.
struct ScriptedHub {
    std::map<std::string, std::vector<BYTE>> records;
    std::map<std::string, LONG> failReads;  // item -> code of every read with a buffer
    std::string growOnce;                   // item whose record grows by one entry after its first size query
    std::vector<std::string> log;
    hub::HNOTIFY nextNotify = 100;
    LONG failRegistration = 0;
    std::string lastNames;
    std::vector<UINT> lastMessages;
};
ScriptedHub* g_hub = nullptr;

constexpr LONG kShortBuffer = -30;

LONG WINAPI fakeRead(hub::HMANAGER, LPCSTR item, LPVOID buffer, DWORD size, LPDWORD needed) {
    std::string name = item;
    auto it = g_hub->records.find(name);
    if (it == g_hub->records.end()) {
        g_hub->log.push_back("read " + name + " unknown");
        return -2;
    }
    std::vector<BYTE>& rec = it->second;
    if (!buffer) {
        g_hub->log.push_back("size " + name);
        *needed = static_cast<DWORD>(rec.size());
        if (g_hub->growOnce == name) {
            // The list gains an entry between the size query and the read.
            g_hub->growOnce.clear();
            rec.resize(rec.size() + 12, 0x5A);
            rec[0] = static_cast<BYTE>(rec[0] + 1);
        }
        return kShortBuffer;
    }
    g_hub->log.push_back("read " + name + " " + std::to_string(size));
    if (auto f = g_hub->failReads.find(name); f != g_hub->failReads.end()) return f->second;
    *needed = static_cast<DWORD>(rec.size());
    if (size < rec.size()) return kShortBuffer;
    std::memcpy(buffer, rec.data(), rec.size());
    return 0;
}

LONG WINAPI fakeNotify(hub::HMANAGER, LPCSTR item, HWND, UINT message, hub::HNOTIFY* notify) {
    g_hub->log.push_back(std::string("notify ") + item + " " + std::to_string(message - 0x400));
    if (g_hub->failRegistration) return g_hub->failRegistration;
    *notify = g_hub->nextNotify++;
    return 0;
}

LONG WINAPI fakeNotifyEx(hub::HMANAGER, DWORD count, LPCSTR names, HWND, const UINT* messages,
                         hub::HNOTIFY* notify) {
    g_hub->log.push_back("notifyex " + std::to_string(count));
    g_hub->lastNames = names;
    g_hub->lastMessages.assign(messages, messages + count);
    *notify = g_hub->nextNotify++;
    return 0;
}

LONG WINAPI fakeKill(hub::HMANAGER, hub::HNOTIFY notify) {
    g_hub->log.push_back("kill " + std::to_string(notify));
    return 0;
}

class ItemTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_hub = &script;
        entry.GetPrinterStatusA = fakeRead;
        entry.SetNotificationMsgA = fakeNotify;
        entry.SetNotificationMsgExA = fakeNotifyEx;
        entry.KillNotificationMsg = fakeKill;
        table.connect(&entry, reinterpret_cast<hub::HMANAGER>(0x1234), reinterpret_cast<HWND>(0x99));
        table.setTrace([this](const std::string& line, DWORD code) {
            traces.push_back(line + " " + std::to_string(code));
        });
    }
    void TearDown() override { g_hub = nullptr; }

    static std::vector<BYTE> binList(DWORD count) {
        std::vector<BYTE> b(4 + 12 * count, 0);
        hub::putU32(b, 0, count);
        for (DWORD i = 0; i < count; ++i) hub::putU16(b, 4 + 12 * i, static_cast<WORD>(i + 1));
        return b;
    }

    ScriptedHub script;
    hub::HubEntryPoints entry;
    hub::ItemTable table;
    std::vector<std::string> traces;
};

TEST_F(ItemTableTest, RowsNeverReadHoldZeroedRecordsOfTheirSize) {
    for (const hub::ItemDefinition& d : hub::kItems) {
        SCOPED_TRACE(d.name);
        hub::RecordView r = table.record(d.item);
        EXPECT_EQ(r.size(), d.size == hub::kVariableSize ? 0u : static_cast<std::size_t>(d.size));
        for (BYTE b : r.bytes()) ASSERT_EQ(b, 0);
    }
    auto printing = hub::decodePrintingJobInfo(table.record(hub::Item::PrintingJobInfo));
    ASSERT_TRUE(printing);
    EXPECT_EQ(printing->document.jobId, 0u);
    table.ensureRecord(hub::Item::PrinterQueue, 4);
    EXPECT_EQ(table.record(hub::Item::PrinterQueue).size(), 4u);
}

TEST_F(ItemTableTest, FixedItemIsReadIntoItsRecordAndAFailedReadKeepsIt) {
    std::vector<BYTE> status(24, 0);
    status[8] = 1;  // W2 bit 0
    script.records["CurrentStatus"] = status;
    EXPECT_EQ(table.read(hub::Item::CurrentStatus), 0);
    EXPECT_EQ(hub::decodeCurrentStatus(table.record(hub::Item::CurrentStatus))->words[2], 1u);

    script.failReads["CurrentStatus"] = -7;
    EXPECT_EQ(table.read(hub::Item::CurrentStatus), -7);
    EXPECT_EQ(hub::decodeCurrentStatus(table.record(hub::Item::CurrentStatus))->words[2], 1u);
    EXPECT_EQ(script.log, (std::vector<std::string>{"read CurrentStatus 24", "read CurrentStatus 24",
                                                    "read CurrentStatus 24"}));
}

TEST_F(ItemTableTest, FailedFirstReadLeavesAZeroedRecordOfTheRowSize) {
    script.records["Port"] = std::vector<BYTE>(260, 0x41);
    script.failReads["Port"] = -9;
    EXPECT_EQ(table.read(hub::Item::Port), -9);
    auto port = hub::decodePort(table.record(hub::Item::Port));
    ASSERT_TRUE(port);
    EXPECT_TRUE(port->portName.empty());
    // The zeroed record is no record read from the hub.
    EXPECT_FALSE(table.hasReadRecord(hub::Item::Port));
    script.failReads.erase("Port");
    EXPECT_EQ(table.read(hub::Item::Port), 0);
    EXPECT_TRUE(table.hasReadRecord(hub::Item::Port));
}

TEST_F(ItemTableTest, VariableItemAsksForItsSize) {
    script.records["PrinterBinConfig"] = binList(3);
    EXPECT_EQ(table.read(hub::Item::PrinterBinConfig), 0);
    EXPECT_EQ(hub::decodePrinterBinConfig(table.record(hub::Item::PrinterBinConfig)).entries.size(), 3u);
    EXPECT_EQ(script.log, (std::vector<std::string>{"size PrinterBinConfig", "read PrinterBinConfig 40"}));
}

TEST_F(ItemTableTest, VariableItemThatGrowsIsReadAgainOnce) {
    script.records["PrinterBinConfig"] = binList(2);
    script.growOnce = "PrinterBinConfig";
    EXPECT_EQ(table.read(hub::Item::PrinterBinConfig), 0);
    EXPECT_EQ(hub::decodePrinterBinConfig(table.record(hub::Item::PrinterBinConfig)).entries.size(), 3u);
    EXPECT_EQ(script.log, (std::vector<std::string>{"size PrinterBinConfig", "read PrinterBinConfig 28",
                                                    "size PrinterBinConfig", "read PrinterBinConfig 40"}));
}

TEST_F(ItemTableTest, SecondFailedAttemptKeepsThePreviousRecord) {
    script.records["PrinterQueue"] = [] {
        std::vector<BYTE> b(4 + 292, 0);
        hub::putU32(b, 0, 1);
        hub::putU32(b, 4 + 288, 55);
        return b;
    }();
    ASSERT_EQ(table.read(hub::Item::PrinterQueue), 0);
    script.failReads["PrinterQueue"] = -11;
    EXPECT_EQ(table.read(hub::Item::PrinterQueue), -11);
    auto q = hub::decodeDocumentQueue(table.record(hub::Item::PrinterQueue));
    ASSERT_EQ(q.entries.size(), 1u);
    EXPECT_EQ(q.entries[0].jobId, 55u);
    // Two attempts, each with its own size query.
    EXPECT_EQ(std::count(script.log.begin(), script.log.end(), "size PrinterQueue"), 3);
}

TEST_F(ItemTableTest, HostileSizeIsRefusedWithoutAllocating) {
    LONG(WINAPI * huge)
    (hub::HMANAGER, LPCSTR, LPVOID, DWORD, LPDWORD) = [](hub::HMANAGER, LPCSTR, LPVOID buffer, DWORD,
                                                         LPDWORD needed) -> LONG {
        if (!buffer) *needed = 0xFFFFFFF0u;
        return -30;
    };
    entry.GetPrinterStatusA = huge;
    EXPECT_EQ(table.read(hub::Item::PrivateSpoolInfo), hub::ItemTable::kOutOfMemory);
    EXPECT_EQ(table.record(hub::Item::PrivateSpoolInfo).size(), 0u);
}

TEST_F(ItemTableTest, HubWithoutTheReadExportFails) {
    entry.GetPrinterStatusA = nullptr;
    EXPECT_EQ(table.read(hub::Item::CurrentStatus), hub::kHubMissingExport);
}

TEST_F(ItemTableTest, OnlySingleRowsRegisterOnTheirOwn) {
    EXPECT_EQ(table.registerItem(hub::Item::CurrentStatus), 1);
    EXPECT_EQ(table.registerItem(hub::Item::Port), 1);
    EXPECT_TRUE(script.log.empty());
    EXPECT_FALSE(table.isRegistered(hub::Item::CurrentStatus));

    EXPECT_EQ(table.registerItem(hub::Item::ErrNoPaper), 0);
    EXPECT_TRUE(table.isRegistered(hub::Item::ErrNoPaper));
    // Registering again ends the previous registration first.
    EXPECT_EQ(table.registerItem(hub::Item::ErrNoPaper), 0);
    table.endRegistration(hub::Item::ErrNoPaper);
    table.endRegistration(hub::Item::ErrNoPaper);
    EXPECT_EQ(script.log, (std::vector<std::string>{"notify ErrNoPaper 3", "kill 100", "notify ErrNoPaper 3",
                                                    "kill 101"}));
}

TEST_F(ItemTableTest, FailedRegistrationIsTraced) {
    script.failRegistration = -4;
    EXPECT_EQ(table.registerItem(hub::Item::ErrCoverOpen), -4);
    EXPECT_FALSE(table.isRegistered(hub::Item::ErrCoverOpen));
    EXPECT_EQ(traces,
              (std::vector<std::string>{
                  "[CallSetNotificationMsg] HUB/SetNotificationMsg() {ErrCoverOpen} is failed. 4294967292"}));
}

TEST_F(ItemTableTest, GroupsJoinTheirNamesAndMessagesInTableOrder) {
    EXPECT_EQ(table.registerGroup(hub::RegistrationKind::Connected), 0);
    EXPECT_EQ(script.lastNames, "SpoolerQueue;PrinterQueue;PrinterName;CurrentStatus");
    EXPECT_EQ(script.lastMessages, (std::vector<UINT>{0x400 + 6, 0x400 + 10, 0x400 + 23, 0x400 + 24}));

    EXPECT_EQ(table.registerGroup(hub::RegistrationKind::Displayed), 0);
    EXPECT_EQ(script.lastNames,
              "Port;PrinterExtStatus;PrinterModel;JobStatus;SendingJobInfo;PrintingJobInfo;RunningPSS;"
              "PrinterBinConfig;PrinterOptConfig;UserAuthority;PrintingStatus");
    EXPECT_EQ(script.lastMessages,
              (std::vector<UINT>{0x400 + 28, 0x400 + 29, 0x400 + 5, 0x400 + 7, 0x400 + 8, 0x400 + 9,
                                 0x400 + 11, 0x400 + 18, 0x400 + 19, 0x400 + 22, 0x400 + 27}));
    // A second registration of a group ends its first; the other group stays.
    EXPECT_EQ(table.registerGroup(hub::RegistrationKind::Displayed), 0);
    EXPECT_TRUE(table.isGroupRegistered(hub::RegistrationKind::Connected));
    EXPECT_EQ(table.registerGroup(hub::RegistrationKind::Single), 1);

    table.registerItem(hub::Item::WarmupRemains);
    table.endAllRegistrations();
    EXPECT_FALSE(table.isGroupRegistered(hub::RegistrationKind::Connected));
    EXPECT_FALSE(table.isRegistered(hub::Item::WarmupRemains));
    EXPECT_EQ(script.log,
              (std::vector<std::string>{"notifyex 4", "notifyex 11", "kill 101", "notifyex 11",
                                        "notify WarmupRemains 14", "kill 100", "kill 102", "kill 103"}));
}

}  // namespace
