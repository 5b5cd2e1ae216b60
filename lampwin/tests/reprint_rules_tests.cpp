// The reprint dialog's rules: columns by the user's rights, the rows a user may see, their order
// by a column with its tie breaks, and the checks of a print request.
#include <gtest/gtest.h>

#include "reprint_rules.h"

namespace {

using lampwin::SpoolRow;

hub::PrivateSpoolEntryRecord entry(DWORD id, const char* name, const char* owner, LONG pages, DWORD time,
                                   bool reprintable = true) {
    hub::PrivateSpoolEntryRecord e;
    e.fileId = id;
    e.documentName = name;
    e.owner = owner;
    e.pageCount = pages;
    e.flags = reprintable ? hub::kSpoolReprintable : 0;
    e.printedTime.dwLowDateTime = time;
    return e;
}

hub::EntryList<hub::PrivateSpoolEntryRecord> spool(std::vector<hub::PrivateSpoolEntryRecord> entries) {
    hub::EntryList<hub::PrivateSpoolEntryRecord> list;
    list.declaredCount = static_cast<DWORD>(entries.size());
    list.entries = std::move(entries);
    return list;
}

lampwin::SpoolTexts texts() {
    return {[](const FILETIME& t) {
                return t.dwLowDateTime ? "t" + std::to_string(t.dwLowDateTime) : std::string();
            },
            "?"};
}

std::string ids(const std::vector<SpoolRow>& rows) {
    std::string out;
    for (const SpoolRow& r : rows) out += (out.empty() ? "" : " ") + std::to_string(r.fileId);
    return out;
}

TEST(ReprintRules, ColumnsFollowTheRightToSeeEveryFile) {
    auto all = lampwin::spoolColumns(hub::kAuthUseWindow | hub::kAuthAllDocuments, 399);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].title, 1131u);
    EXPECT_EQ(all[0].width, 147);  // 0.37 of 399, cut toward zero
    EXPECT_EQ(all[1].title, 1133u);
    EXPECT_EQ(all[1].width, 71);
    EXPECT_EQ(all[2].title, 1134u);
    EXPECT_EQ(all[2].width, 119);
    EXPECT_EQ(all[3].title, 1132u);
    EXPECT_EQ(all[3].width, 399 - 147 - 71 - 119);
    auto own = lampwin::spoolColumns(hub::kAuthUseWindow | hub::kAuthOwnDocuments, 399);
    ASSERT_EQ(own.size(), 3u);
    EXPECT_EQ(own[0].width, 199);
    EXPECT_EQ(own[1].title, 1128u);
    EXPECT_EQ(own[1].width, 79);
    EXPECT_EQ(own[2].width, 399 - 199 - 79);
}

TEST(ReprintRules, RowsAUserMaySee) {
    auto files = spool({entry(1, "a.doc", "taro", 10, 5), entry(2, "b.doc", "hanako", -1, 0),
                        entry(3, "c.doc", "TARO", 2, 7), entry(4, "d.doc", "taro", 3, 8, false)});
    struct Case {
        DWORD authority;
        const char* expected;
    };
    for (Case c : {Case{hub::kAuthAllDocuments, "1 2 3"}, Case{hub::kAuthOwnDocuments, "1 3"},
                   Case{hub::kAuthUseWindow, "1 3"}, Case{hub::kAuthReadPanel, ""}}) {
        SCOPED_TRACE(c.authority);
        std::vector<SpoolRow> rows;
        int select = lampwin::fillSpoolRows(files, c.authority, "taro", std::nullopt, texts(), rows);
        EXPECT_EQ(ids(rows), c.expected);
        EXPECT_EQ(select, rows.empty() ? -1 : 0);
    }
    std::vector<SpoolRow> rows;
    EXPECT_EQ(lampwin::fillSpoolRows(files, hub::kAuthAllDocuments, "taro", 3u, texts(), rows), 2)
        << "the selected file's row";
    EXPECT_EQ(rows[1].pageText, "?") << "unknown page count";
    EXPECT_EQ(rows[1].timeText, "?") << "a time that cannot be shown";
    EXPECT_EQ(rows[0].pageText, "10");
    EXPECT_EQ(rows[0].timeText, "t5");
    EXPECT_EQ(lampwin::fillSpoolRows(files, hub::kAuthAllDocuments, "taro", 9u, texts(), rows), 0)
        << "a selected file that is gone";
    EXPECT_EQ(lampwin::fillSpoolRows(spool({}), hub::kAuthAllDocuments, "taro", std::nullopt, texts(), rows),
              -1);
    EXPECT_TRUE(rows.empty()) << "a record of no entries is an empty list";

    // A record led by a file that cannot be reprinted leaves a list with a selection as it is.
    rows = {SpoolRow{}};
    rows[0].fileId = 42;
    auto led = spool({entry(4, "d.doc", "taro", 3, 8, false), entry(1, "a.doc", "taro", 10, 5)});
    EXPECT_EQ(lampwin::fillSpoolRows(led, hub::kAuthAllDocuments, "taro", 42u, texts(), rows), -1);
    EXPECT_EQ(ids(rows), "42");
    EXPECT_EQ(lampwin::fillSpoolRows(led, hub::kAuthAllDocuments, "taro", std::nullopt, texts(), rows), 0);
    EXPECT_EQ(ids(rows), "1");
}

TEST(ReprintRules, SortingByAColumnBreaksTiesByTheOthersInOrder) {
    std::vector<SpoolRow> rows;
    auto files = spool({entry(1, "b.doc", "sato", 10, 30), entry(2, "A.doc", "kato", -1, 20),
                        entry(3, "a.doc", "ito", 9, 20), entry(4, "b.doc", "sato", 2, 10),
                        entry(5, "B.DOC", "abe", 10, 30)});
    lampwin::fillSpoolRows(files, hub::kAuthAllDocuments, "x", std::nullopt, texts(), rows);
    struct Case {
        int column;
        bool ascending;
        const char* expected;
    };
    const Case cases[] = {
        // Names without regard to case; ties by pages ("?" reads as 0), then time, then owner.
        {0, true, "2 3 4 5 1"},
        {0, false, "1 5 4 3 2"},
        // Pages as numbers: the unknown count first, then 2, 9, 10, 10 (tied by name, time, owner).
        {1, true, "2 4 3 5 1"},
        // Times; the two at 20 by name, then pages.
        {2, true, "4 2 3 5 1"},
        {3, true, "5 3 2 4 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        lampwin::sortSpoolRows(rows, c.column, c.ascending);
        EXPECT_EQ(ids(rows), c.expected);
    }
}

TEST(ReprintRules, ChecksOfThePageRangeAndTheCopies) {
    using lampwin::ReprintCheck;
    struct Case {
        const char* what;
        bool all, range;
        UINT first, last, copies;
        LONG pages;
        ReprintCheck expected;
    };
    const Case cases[] = {
        {"all pages", true, false, 0, 0, 1, 10, ReprintCheck::Accepted},
        {"a range", false, true, 3, 4, 99, 10, ReprintCheck::Accepted},
        {"first above last", false, true, 3, 2, 1, 10, ReprintCheck::PagesReversed},
        {"page 0", false, true, 0, 2, 1, 10, ReprintCheck::PagesOutsideTotal},
        {"beyond the total", false, true, 1, 11, 1, 10, ReprintCheck::PagesOutsideTotal},
        {"outside comes before reversed", false, true, 12, 2, 1, 10, ReprintCheck::PagesOutsideTotal},
        {"an unknown total takes any page", false, true, 500, 600, 1, -1, ReprintCheck::Accepted},
        {"neither radio: the range counts", false, false, 2, 2, 1, 10, ReprintCheck::Accepted},
        {"100 copies", true, false, 0, 0, 100, 10, ReprintCheck::CopiesOutOfRange},
        {"no copies", true, false, 0, 0, 0, 10, ReprintCheck::CopiesOutOfRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lampwin::ReprintChoice choice;
        choice.allPages = c.all;
        choice.pageRange = c.range;
        choice.firstPage = c.first;
        choice.lastPage = c.last;
        choice.copies = c.copies;
        hub::PssRequestRecord request;
        EXPECT_EQ(lampwin::checkReprintChoice(choice, c.pages, request), c.expected);
    }
    lampwin::ReprintChoice choice;
    choice.allPages = true;
    choice.copies = 99;
    choice.collate = true;
    choice.deleteAfter = true;
    hub::PssRequestRecord request;
    ASSERT_EQ(lampwin::checkReprintChoice(choice, 10, request), ReprintCheck::Accepted);
    EXPECT_EQ(request.request, hub::kPssReprintThenDelete);
    EXPECT_EQ(request.firstPage, 1u);
    EXPECT_EQ(request.lastPage, 10u);
    EXPECT_EQ(request.copies, 99u);
    EXPECT_EQ(request.options, hub::kPssCollate);
}

}  // namespace
