// The configuration dialog's rows of paper sources, options and memory, from the library's own
// string table (compiled into this test program).
#include <gtest/gtest.h>

#include <inkw/codepage.h>

#include "configuration_texts.h"
#include "module_strings.h"

namespace {

// A null name gives the handle of the running program, whose resources hold the strings, so no
// plug-in has to be loaded.
lampwin::ModuleStrings strings() { return lampwin::ModuleStrings(GetModuleHandleA(nullptr)); }

// The declared count is taken before the entries are moved away, and so agrees with the number
// held.
hub::EntryList<hub::BinEntryRecord> bins(std::vector<hub::BinEntryRecord> entries) {
    hub::EntryList<hub::BinEntryRecord> list;
    list.declaredCount = static_cast<DWORD>(entries.size());
    list.entries = std::move(entries);
    return list;
}

// Joins the rows as label|value lines in UTF-8, so one comparison covers their number, order and
// texts. An empty value still leaves its bar.
std::string rows(const hub::EntryList<hub::BinEntryRecord>& list) {
    std::string out;
    for (const lampwin::SourceRow& row : lampwin::configurationSources(list, strings()))
        out += inkw::cp932::toUtf8(row.label) + "|" + inkw::cp932::toUtf8(row.value) + "\n";
    return out;
}

TEST(ConfigurationTexts, SourcesByKindPaperAndLevel) {
    struct Case {
        const char* what;
        std::vector<hub::BinEntryRecord> entries;
        const char* expected;
    };
    // An entry gives source, kind, paper and level: {2, 2, 77, 50} is hopper 2, the added 250
    // kind, paper 77 and 50%. Rows keep a fixed order whatever the order of the entries. An empty
    // list makes sources unknown, while a list lacking a hopper shows it as absent. Level 253
    // blanks the tray's value but is spelled out for a hopper.
    const Case cases[] = {
        {"no entries: every source unknown",
         {},
         "ﾎｯﾊﾟ1 : 不明|\nﾎｯﾊﾟ2 : 不明|\nﾎｯﾊﾟ3 : 不明|\nﾄﾚｰ : 不明|\n"},
        {"a standard hopper and a tray holding paper",
         {{1, 1, 9, 100}, {2001, 2001, 13, 254}},
         "ﾎｯﾊﾟ1 : 標準| - A4(100%)\nﾎｯﾊﾟ2 : なし|\nﾎｯﾊﾟ3 : なし|\nﾄﾚｰ| - B5(用紙あり)\n"},
        {"a tray without its cassette shows nothing",
         {{2001, 2001, 9, 253}},
         "ﾎｯﾊﾟ1 : なし|\nﾎｯﾊﾟ2 : なし|\nﾎｯﾊﾟ3 : なし|\nﾄﾚｰ|\n"},
        {"added hoppers, unknown kind, size and level",
         {{2, 2, 77, 50}, {3, 3, 8, 0}, {1, 7, 999, 33}},
         "ﾎｯﾊﾟ1 : 不明| - 不明(不明)\nﾎｯﾊﾟ2 : 増設ﾎｯﾊﾟ(250)| - A4(横置き)(50%)\nﾎｯﾊﾟ3 : 増設ﾎｯﾊﾟ(500)| - "
         "A3(用紙切れ)\nﾄﾚｰ|\n"},
        {"kinds 4 and 2001 have names without text; other sources are no row",
         {{1, 4, 9, 25}, {2, 2001, 9, 253}, {4, 1, 9, 100}, {1001, 1, 9, 100}},
         "ﾎｯﾊﾟ1 : | - A4(25%)\nﾎｯﾊﾟ2 : | - A4(用紙ｶｾｯﾄなし)\nﾎｯﾊﾟ3 : なし|\nﾄﾚｰ|\n"},
        {"a later entry of the same source wins",
         {{1, 1, 9, 100}, {1, 2, 12, 0}},
         "ﾎｯﾊﾟ1 : 増設ﾎｯﾊﾟ(250)| - B4(用紙切れ)\nﾎｯﾊﾟ2 : なし|\nﾎｯﾊﾟ3 : なし|\nﾄﾚｰ|\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rows(bins(c.entries)), c.expected);
    }
}

TEST(ConfigurationTexts, OptionsAndMemory) {
    hub::EntryList<hub::OptionEntryRecord> none, duplex;
    // One {1, 1} entry is enough for the duplex unit to be reported as present.
    duplex.entries = {{1, 1}};
    EXPECT_EQ(inkw::cp932::toUtf8(lampwin::configurationOptions(none, strings())), "  両面印刷ﾕﾆｯﾄ : なし");
    EXPECT_EQ(inkw::cp932::toUtf8(lampwin::configurationOptions(duplex, strings())), "  両面印刷ﾕﾆｯﾄ : あり");
    // Memory is in kilobytes: 16384 / 1024 is 16 MB, of which 8 are standard, leaving 8 added. At
    // exactly 8192 the added part is dropped, and 0xFFFFFFFF means unknown, not a size.
    EXPECT_EQ(inkw::cp932::toUtf8(lampwin::configurationMemory(16384, strings())), "  16MB (標準 + 8MB)");
    EXPECT_EQ(inkw::cp932::toUtf8(lampwin::configurationMemory(8192, strings())), "  8MB (標準)");
    EXPECT_EQ(inkw::cp932::toUtf8(lampwin::configurationMemory(0xFFFFFFFF, strings())), "  不明");
}

}  // namespace
