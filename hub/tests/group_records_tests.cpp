// Group item records from outside: string lists whose offsets or strings leave the record, and
// counts larger than the record holds, are read without going past it; encoded lists read back.
#include <gtest/gtest.h>

#include <hub/group_records.h>
#include <outside/stathub/record_writer.h>

namespace {

std::vector<BYTE> words(std::initializer_list<DWORD> ws, const std::string& tail = {}) {
    std::vector<BYTE> b;
    for (DWORD w : ws)
        for (int i = 0; i < 4; ++i) b.push_back(BYTE(w >> (8 * i)));
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
}

TEST(GroupRecords, StringListsStayInsideTheRecord) {
    struct Case {
        const char* what;
        std::vector<BYTE> record;
        std::vector<std::string> expected;
        DWORD declared;
    } cases[] = {
        {"two strings", words({2, 12, 15}, std::string("AB\0CDE\0", 7)), {"AB", "CDE"}, 2},
        {"an offset past the end", words({2, 12, 400}, std::string("AB\0", 3)), {"AB", ""}, 2},
        {"an offset into the head", words({1, 2}, std::string("X\0", 2)), {""}, 1},
        {"a string without its terminator", words({1, 8}, "ABC"), {""}, 1},
        {"more entries than slots", words({5, 8}, std::string("Q\0", 2)), {"Q"}, 5},
        {"a count reaching into the strings",
         words({4, 12, 15}, std::string("AB\0CDE\0", 7)),
         {"AB", "CDE"},
         4},
        {"a bad last offset and a count too large",
         words({4, 12, 900}, std::string("AB\0CD\0", 6)),
         {"AB", ""},
         4},
        {"only a head", words({3}), {}, 3},
        {"nothing at all", {}, {}, 0},
    };
    for (const Case& c : cases) {
        auto list = hub::decodeStringList(hub::RecordView(c.record.data(), c.record.size()));
        EXPECT_EQ(list.entries, c.expected) << c.what;
        EXPECT_EQ(list.declaredCount, c.declared) << c.what;
    }
}

TEST(GroupRecords, EncodedRecordsReadBack) {
    std::vector<std::string> names = {"Member A", "", "\x83\x76\x83\x8A\x83\x93\x83\x5E"};
    std::vector<BYTE> b = stathub::encodeStringList(names);
    EXPECT_EQ(hub::decodeStringList(hub::RecordView(b.data(), b.size())).entries, names);
    EXPECT_EQ(hub::RecordView(b.data(), b.size()).u32(4), 16u) << "the first string follows the slots";

    SYSTEMTIME t{2026, 12, 5, 18, 13, 4, 5, 6};
    b = stathub::encodeGroupSpoolerLog({{"Member A", "Doc", "alice", t}});
    ASSERT_EQ(b.size(), 4u + 572u);
    auto log = hub::decodeGroupSpoolerLog(hub::RecordView(b.data(), b.size()));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].documentName, "Doc");
    EXPECT_EQ(log.entries[0].endTime.wMinute, 4);
    EXPECT_EQ(b[4 + 556], 0xEA) << "the end time at 556, little-endian";

    b = stathub::encodeGroupPrinterQueue({{"Member B", "Doc", "bob"}});
    ASSERT_EQ(b.size(), 4u + 560u);
    EXPECT_EQ(hub::decodeGroupPrinterQueue(hub::RecordView(b.data(), b.size())).entries[0].owner, "bob");
    // A queue record cut short keeps only the whole entries.
    b.resize(4 + 300);
    auto cut = hub::decodeGroupPrinterQueue(hub::RecordView(b.data(), b.size()));
    EXPECT_TRUE(cut.entries.empty());
    EXPECT_TRUE(cut.truncated());
}

}  // namespace
