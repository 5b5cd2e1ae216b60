// The evaluation over a real item table and a scripted hub: the detail registrations reach the
// hub with the item's own window message, and the records read decide the texts' inputs.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "fake_items.h"
#include "status_evaluation.h"
#include "table_items.h"

namespace {

struct Hub {
    std::map<std::string, std::vector<BYTE>> records;
    std::vector<std::string> log;
};
Hub* g_hub = nullptr;

LONG WINAPI hubRead(hub::HMANAGER, LPCSTR item, LPVOID buffer, DWORD size, LPDWORD needed) {
    auto it = g_hub->records.find(item);
    if (it == g_hub->records.end()) return -2;
    *needed = static_cast<DWORD>(it->second.size());
    if (!buffer || size < it->second.size()) return -30;
    std::memcpy(buffer, it->second.data(), it->second.size());
    return 0;
}
LONG WINAPI hubNotify(hub::HMANAGER, LPCSTR item, HWND, UINT message, hub::HNOTIFY* notify) {
    g_hub->log.push_back(std::string("notify ") + item + " WM_USER+" + std::to_string(message - 0x400));
    *notify = 7;
    return 0;
}
LONG WINAPI hubKill(hub::HMANAGER, hub::HNOTIFY notify) {
    g_hub->log.push_back("kill " + std::to_string(notify));
    return 0;
}

TEST(TableStatusItems, NoPaperThenReadyThroughTheItemTable) {
    Hub script;
    g_hub = &script;
    hub::HubEntryPoints entry;
    entry.GetPrinterStatusA = hubRead;
    entry.SetNotificationMsgA = hubNotify;
    entry.KillNotificationMsg = hubKill;
    hub::ItemTable table;
    table.connect(&entry, reinterpret_cast<hub::HMANAGER>(1), reinterpret_cast<HWND>(2));
    std::vector<std::string> effects;
    lampwin::TableStatusItems items(
        table, [&](DWORD ms) { effects.push_back("wait " + std::to_string(ms)); },
        [&](hub::Item item) { effects.push_back(std::string("post ") + hub::itemName(item)); });

    std::vector<BYTE> paper(4);
    hub::putU16(paper, 0, hub::kSourceHopper2);
    hub::putU16(paper, 2, 9);
    script.records["ErrNoPaper"] = paper;
    script.records["ErrCoverOpen"] = std::vector<BYTE>(4, 0xFF);

    lampwin::StatusState state;
    lampwin::evaluateStatus(state, lampwin_test::statusBits({{2, 23}}), items);
    EXPECT_EQ(state.status, 19u);
    EXPECT_EQ(state.detail, 2);
    EXPECT_EQ(hub::decodeErrNoPaper(table.record(hub::Item::ErrNoPaper))->paperSize, 9);

    lampwin::evaluateStatus(state, lampwin_test::statusBits({{2, 15}}), items);
    EXPECT_EQ(state.status, 16u);
    EXPECT_EQ(state.detail, 0);  // covers unknown

    lampwin::evaluateStatus(state, lampwin_test::statusBits({{2, 0}}), items);
    EXPECT_EQ(state.status, 38u);
    EXPECT_FALSE(table.isRegistered(hub::Item::ErrNoPaper));
    EXPECT_FALSE(table.isRegistered(hub::Item::ErrCoverOpen));
    EXPECT_EQ(script.log, (std::vector<std::string>{"notify ErrNoPaper WM_USER+3",
                                                    "notify ErrCoverOpen WM_USER+15", "kill 7", "kill 7"}));
    EXPECT_EQ(effects, (std::vector<std::string>{"wait 100", "post ErrCoverOpen"}));
    g_hub = nullptr;
}

}  // namespace
