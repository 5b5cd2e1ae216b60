// The group window's plain logic: its status table and judgements, the pop-up rules, the item
// table's read rules against a scripted hub, and the texts of its dialogs.
#include <gtest/gtest.h>
#include <inkw_test/fresh_machine.h>
#include <inkw_test/text.h>
#include <outside/stathub/record_writer.h>

#include <cstring>
#include <map>

#include "config_texts.h"
#include "dsw_item_table.h"
#include "dsw_status_table.h"
#include "group_evaluation.h"
#include "model_tables.h"
#include "popup_rules.h"

namespace lampbase {
namespace {

using inkw_test::cp932;
using inkw_test::u8;

HINSTANCE self() { return GetModuleHandleA(nullptr); }

hub::CurrentStatusRecord words(std::initializer_list<std::pair<unsigned, unsigned>> bits) {
    hub::CurrentStatusRecord r;
    for (auto [word, bit] : bits) r.words[word] |= 1u << bit;
    return r;
}

TEST(StatusTable, EveryRowCarriesItsOwnNumberAndTheFirstMatchDecides) {
    for (DWORD i = 0; i < kDswStatusCount; ++i) EXPECT_EQ(DSWStatusTable[i].status, i);
    struct Case {
        const char* what;
        hub::CurrentStatusRecord record;
        DWORD count;
        DWORD status;
        const char* longText;
        const char* shortText;
    };
    const Case cases[] = {
        {"no member", words({{1, 1}, {2, 0}}), 50, 1, "グループに所属するプリンタがありません",
         "メンバプリンタなし"},
        {"all members in error", words({{1, 0}}), 50, 2, "グループに所属するプリンタがすべてエラーです",
         "すべてのプリンタでエラー発生"},
        {"ready", words({{2, 0}}), 50, 47, "印刷できます", "印刷可"},
        {"jam wins over ready", words({{2, 0}, {2, 16}}), 50, 20, "紙づまりです", "紙づまり"},
        {"ready wins over getting info", words({{2, 0}, {1, 11}}), 50, 47, "印刷できます", "印刷可"},
        {"nothing, built-in 49 rows", words({}), 49, 48, "プリンタの情報を取得中です", "情報取得中"},
        {"nothing, fallback 50 rows", words({}), 50, 49, "状態が取得できません", "状態取得不可"},
        {"stacker full", words({{2, 24}}), 50, 31, "スタッカの用紙がいっぱいになりました", "スタックフル"},
        {"waste toner", words({{1, 21}}), 50, 17, "排トナーがいっぱいになりました", "排トナーフル"},
    };
    for (const Case& c : cases) {
        Judgement j = judge(DSWStatusTable, c.count, c.record);
        EXPECT_EQ(j.status, c.status) << c.what;
        EXPECT_EQ(u8(loadText(self(), j.longText)), c.longText) << c.what;
        EXPECT_EQ(u8(loadText(self(), j.shortText)), c.shortText) << c.what;
    }
    EXPECT_EQ(judge(nullptr, 0, words({})).status, 0u);
}

TEST(Members, ShorterListsLeaveTheFurtherMembersWithoutTheirValues) {
    hub::EntryList<std::string> names{3, {"A", "B", "C"}};
    hub::EntryList<hub::CurrentStatusRecord> statuses{2, {words({{2, 0}}), words({{2, 16}})}};
    hub::EntryList<std::string> locations{1, {"2F"}};
    hub::EntryList<std::string> models{0, {}};
    std::vector<MemberRecord> m = buildMembers(names, statuses, locations, models);
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].location, "2F");
    EXPECT_EQ(m[1].location, "");
    EXPECT_TRUE(m[1].status.bit(2, 16));
    EXPECT_EQ(m[2].status.words, hub::CurrentStatusRecord{}.words);
    ModelTables tables(self());
    for (MemberRecord& r : m) {
        r.table = tables.builtIn();
        judgeMember(r);
    }
    EXPECT_EQ(u8(m[0].statusText), "印刷可");
    EXPECT_EQ(u8(m[1].statusText), "紙づまり");
    EXPECT_EQ(m[1].alarmClass, hub::kAlarmError);
    EXPECT_EQ(u8(m[2].statusText), "情報取得中");  // row 48 of the built-in 49
}

TEST(Members, TheUsersDocumentAtAMemberInErrorGivesTheDocumentStatus) {
    std::vector<MemberRecord> m(2);
    m[0].name = "Member A";
    m[0].status = words({{2, 16}});  // paper jam
    m[1].name = "Member B";
    m[1].status = words({{2, 0}});
    ModelTables tables(self());
    for (MemberRecord& r : m) {
        r.table = tables.builtIn();
        judgeMember(r);
    }
    hub::EntryList<hub::GroupQueueRecord> queue{3,
                                                {{"Member A", "report", "TARO"},
                                                 {"member b", "mine, other case of the printer", "taro"},
                                                 {"Member B", "someone else's", "hanako"}}};
    DocumentStatus d = documentStatus(m, queue, "taro");
    EXPECT_TRUE(d.anyMarked);
    EXPECT_EQ(m[0].ownMark, 1);  // owner compared ignoring case
    EXPECT_EQ(m[1].ownMark, 0);  // printer name compared exactly
    EXPECT_EQ(d.judgement.status, 20u);
    EXPECT_EQ(d.judgement.alarmClass, hub::kAlarmError);
    EXPECT_EQ(m[0].image(), 1);  // own mark + 2 x class 0
    EXPECT_EQ(countOwn(queue, "TARO"), 2u);

    DocumentStatus none = documentStatus(m, {}, "taro");
    EXPECT_FALSE(none.anyMarked);
    EXPECT_EQ(m[0].ownMark, 0);
}

class ModelTableRecords : public inkw_test::FreshMachine {};

TEST_F(ModelTableRecords, ADriverWithoutAUsableLibraryFallsBackToTheFullOwnTable) {
    ModelTables tables(self());
    EXPECT_EQ(tables.builtIn()->count, kDswBuiltInCount);
    EXPECT_EQ(tables.builtIn()->table, DSWStatusTable);

    // No "ZOK " prefix: no library is looked for.
    const ModelTableRecord* foreign = tables.forDriver("Other 100");
    EXPECT_EQ(foreign->count, kDswStatusCount);
    EXPECT_EQ(foreign->library, nullptr);
    EXPECT_EQ(modelKeyPath("Other 100"), "");
    EXPECT_EQ(modelKeyPath("ZOK Quillmark 450"), "SOFTWARE\\ZOK\\Inkwarden\\Printers\\Quillmark 450");

    // "PSW" names a file that does not load.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Inkwarden\\Printers\\Quillmark 450", 0,
                              nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const char path[] = "C:\\NOWHERE\\LAMPWIN.DLL";
    RegSetValueExA(key, "PSW", 0, REG_SZ, reinterpret_cast<const BYTE*>(path), sizeof path);
    RegCloseKey(key);
    const ModelTableRecord* missing = tables.forDriver("ZOK Quillmark 450");
    EXPECT_EQ(missing->count, kDswStatusCount);
    EXPECT_EQ(missing->library, nullptr);
    EXPECT_EQ(missing->textModule, self());
    // One record per driver name, until released.
    EXPECT_EQ(tables.forDriver("ZOK Quillmark 450"), missing);
    EXPECT_EQ(tables.size(), 2u);
    tables.release();
    EXPECT_EQ(tables.size(), 0u);
}

TEST(PopUpRules, DecisionsFollowTheClassTheDocumentsAndTheWords) {
    struct Case {
        const char* what;
        PopUpFacts facts;
        bool show, minimized;
    };
    auto facts = [](WORD c, DWORD ownG, DWORD ownS, DWORD ng, DWORD ns, DWORD p, DWORD x) {
        return PopUpFacts{c, ownG, ownS, ng, ns, p, x};
    };
    const Case cases[] = {
        {"own document printing, defaults", facts(2, 1, 0, 1, 0, 1, 8), true, false},
        {"own document printing, minimized", facts(2, 1, 0, 1, 0, 2, 8), true, true},
        {"someone else's printing, defaults", facts(2, 0, 0, 1, 0, 1, 8), false, false},
        {"someone else's printing, X bit 0", facts(2, 0, 0, 1, 0, 1, 1), true, false},
        {"error on own document", facts(0, 1, 0, 1, 0, 1, 8), true, false},
        {"error on own document, P bit 3", facts(0, 1, 0, 1, 0, 8, 8), false, false},
        {"error, own minimized without 16", facts(0, 1, 0, 1, 0, 2, 8), true, true},
        {"error, own minimized with 16", facts(0, 1, 0, 1, 0, 2 | 0x10000, 8), true, false},
        {"error, others printing, X bit 1", facts(0, 0, 0, 1, 0, 1, 2), true, true},
        {"error, nobody printing, X bit 2", facts(0, 0, 0, 0, 0, 1, 4), true, false},
        {"error, nobody printing, defaults", facts(0, 0, 0, 0, 0, 1, 8), false, false},
        {"error, own document in the group queue only", facts(0, 0, 1, 0, 1, 1, 8), true, false},
    };
    for (const Case& c : cases) {
        PopUpDecision d = popUpDecision(c.facts);
        EXPECT_EQ(d.show, c.show) << c.what;
        if (d.show) {
            EXPECT_EQ(d.minimized, c.minimized) << c.what;
        }
    }
}

TEST(PopUpRules, AVisibleWindowMinimizesComesBackOrClosesItself) {
    // Error over with bits 1 and 16: minimized; an error with bit 2: brought back.
    EXPECT_EQ(visibleReaction({2, 1, 0, 1, 0, 0x10002, 8}), VisibleReaction::Minimize);
    EXPECT_EQ(visibleReaction({2, 1, 0, 1, 0, 1, 8}), VisibleReaction::None);
    EXPECT_EQ(visibleReaction({0, 0, 0, 0, 0, 1, 4}), VisibleReaction::Restore);
    EXPECT_EQ(visibleReaction({0, 0, 1, 0, 1, 0x10002, 8}), VisibleReaction::Restore);
    EXPECT_EQ(visibleReaction({0, 0, 0, 0, 0, 1, 8}), VisibleReaction::None);
    // Printing of the user's document keeps the window; when it ends the window closes.
    EXPECT_FALSE(closesItself({2, 1, 0, 1, 0, 1, 8}));
    EXPECT_TRUE(closesItself({2, 0, 0, 0, 0, 1, 8}));
    EXPECT_FALSE(closesItself({2, 0, 0, 1, 0, 1, 1}));
    // An error closes it only with bit 3.
    EXPECT_TRUE(closesItself({0, 0, 0, 0, 0, 1, 8}));
    EXPECT_FALSE(closesItself({0, 1, 0, 1, 0, 1, 8}));
    EXPECT_TRUE(hiddenConsiders({0, 0, 0, 0, 0, 1, 8}));
    EXPECT_FALSE(hiddenConsiders({2, 0, 0, 0, 0, 1, 8}));
    EXPECT_TRUE(rereadPopUpWords(false, true, 2));
    EXPECT_FALSE(rereadPopUpWords(false, false, 1));
}

TEST(DialogTexts, ConfigurationLinesAndEndTimes) {
    EXPECT_EQ(paperSizeLine(self(), {2, {9, 13}}), "  A4, B5");
    EXPECT_EQ(paperSizeLine(self(), {2, {7, 500}}), "");
    EXPECT_EQ(u8(paperSizeLine(self(), {3, {77, 5, 91}})), "  A4(横置き), 封筒");
    EXPECT_EQ(memoryLine(self(), 16384), "  16MB");
    EXPECT_EQ(u8(memoryLine(self(), 0xFFFFFFFFu)), "  不明");
    EXPECT_EQ(u8(memoryLine(self(), 0)), "  不明");
    EXPECT_EQ(u8(optionLine(self(), true)), "  両面印刷ユニット : あり");
    EXPECT_EQ(u8(optionLine(self(), false)), "  両面印刷ユニット : なし");

    SYSTEMTIME bad{};
    bad.wYear = 2026;
    bad.wMonth = 13;
    bad.wDay = 40;
    EXPECT_EQ(u8(endTimeText(self(), bad)), "印刷中");
    SYSTEMTIME good{2026, 12, 4, 18, 9, 5, 7, 0};
    std::string text = u8(endTimeText(self(), good));
    EXPECT_NE(text.find("2026"), std::string::npos) << text;
    EXPECT_NE(text.find("9:05:07"), std::string::npos) << text;
}

// A hub scripted per item: its records, and the codes its direct read answers.
struct ScriptedHub {
    static inline std::map<std::string, std::vector<BYTE>> records;
    static inline LONG directAnswer = 0;
    static inline int ordinaryReads = 0;
    static inline DWORD hugeSize = 0;

    static LONG WINAPI get(hub::HMANAGER, LPCSTR item, LPVOID buffer, DWORD size, LPDWORD needed) {
        auto it = records.find(item);
        if (it == records.end()) return -5;
        if (hugeSize) {
            *needed = hugeSize;
            return buffer ? -6 : 0;
        }
        *needed = static_cast<DWORD>(it->second.size());
        if (!buffer) return 0;
        ++ordinaryReads;
        if (size < it->second.size()) return -6;
        std::memcpy(buffer, it->second.data(), it->second.size());
        return 0;
    }
    static LONG WINAPI direct(hub::HMANAGER, LPCSTR item, LPVOID buffer, DWORD size, LPDWORD needed) {
        auto it = records.find(item);
        if (it == records.end()) return -5;
        *needed = static_cast<DWORD>(it->second.size());
        if (directAnswer) {
            std::memset(buffer, 0xAB, size);  // a failed read may leave anything behind
            return directAnswer;
        }
        std::memcpy(buffer, it->second.data(), std::min<std::size_t>(size, it->second.size()));
        return 0;
    }
};

class ItemTableReads : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptedHub::records.clear();
        ScriptedHub::directAnswer = 0;
        ScriptedHub::ordinaryReads = 0;
        ScriptedHub::hugeSize = 0;
        entry.GetPrinterStatusA = ScriptedHub::get;
        entry.GetPrinterStatusDirectA = ScriptedHub::direct;
        table.connect(&entry, reinterpret_cast<hub::HMANAGER>(1), nullptr);
    }
    static std::vector<BYTE> log(std::size_t entries) {
        std::vector<hub::GroupLogRecord> l(entries);
        for (std::size_t i = 0; i < entries; ++i) l[i] = {"Member A", "doc " + std::to_string(i), "taro", {}};
        return stathub::encodeGroupSpoolerLog(l);
    }
    hub::HubEntryPoints entry;
    DSWItemTable table;
};

TEST_F(ItemTableReads, APrintingLogLargerThanTheBufferIsReadASecondTimeInFull) {
    ScriptedHub::records["GrpSpoolerLog"] = log(3);  // 4 + 3 x 572 bytes
    ScriptedHub::directAnswer = hub::kHubUseOrdinaryRead;
    EXPECT_EQ(table.readSpoolerLog(), 0);
    EXPECT_EQ(ScriptedHub::ordinaryReads, 1);
    EXPECT_EQ(hub::decodeGroupSpoolerLog(table.record(DswItem::GrpSpoolerLog)).entries.size(), 3u);
}

TEST_F(ItemTableReads, ASmallLogComesFromTheDirectReadAndAnyOtherFailureIsAnEmptyLog) {
    ScriptedHub::records["GrpSpoolerLog"] = log(1);
    EXPECT_EQ(table.readSpoolerLog(), 0);
    EXPECT_EQ(ScriptedHub::ordinaryReads, 0);
    EXPECT_EQ(table.record(DswItem::GrpSpoolerLog).size(), DSWItemTable::kSpoolerLogBuffer);
    EXPECT_EQ(hub::decodeGroupSpoolerLog(table.record(DswItem::GrpSpoolerLog)).entries.size(), 1u);

    ScriptedHub::directAnswer = -20;
    EXPECT_EQ(table.readSpoolerLog(), -20);
    hub::RecordView r = table.record(DswItem::GrpSpoolerLog);
    EXPECT_EQ(r.size(), DSWItemTable::kSpoolerLogBuffer);
    EXPECT_TRUE(std::all_of(r.bytes().begin(), r.bytes().end(), [](BYTE b) { return b == 0; }));
}

TEST_F(ItemTableReads, OutOfMemoryIsOneHundredAndAFailedReadKeepsTheRecord) {
    ScriptedHub::records["GrpSupportPaperSize"] = stathub::encodeGroupSupportPaperSize({9, 13});
    ASSERT_EQ(table.read(DswItem::GrpSupportPaperSize), 0);
    ScriptedHub::hugeSize = 0x7FFFFFFF;
    EXPECT_EQ(table.read(DswItem::GrpSupportPaperSize), DSWItemTable::kOutOfMemory);
    EXPECT_EQ(hub::decodeGroupSupportPaperSize(table.record(DswItem::GrpSupportPaperSize)).entries.size(),
              2u);
    // A row never read holds zeros of its size; an unknown item keeps that.
    EXPECT_EQ(table.read(DswItem::PrinterMemory), -5);
    EXPECT_EQ(table.record(DswItem::PrinterMemory).size(), 4u);
}

TEST(ItemTableGroup, TheConnectedGroupJoinsTheKindOneRowsInTableOrder) {
    EXPECT_EQ(DSWItemTable::groupNames(),
              "PrinterName;GrpPrinterName;GrpCurrentStatus;GrpPrinterLocation;GrpPrinterModel;SpoolerQueue;"
              "GrpPrinterQueue;UserAuthority");
    std::vector<UINT> expected = {WM_USER + 1, WM_USER + 3, WM_USER + 4, WM_USER + 5,
                                  WM_USER + 6, WM_USER + 7, WM_USER + 8, WM_USER + 13};
    EXPECT_EQ(DSWItemTable::groupMessages(), expected);
}

}  // namespace
}  // namespace lampbase
