// The reprint dialog's columns, rows, order and request checks.
#include "reprint_rules.h"

#include <algorithm>
#include <cstdlib>

#include "job_commands.h"

namespace lampwin {
namespace {

// Makes the reprint dialog's decisions without touching a window: the column layout, the rows a
// user may see, their order and the checks of a print request. spoolColumns and fillSpoolRows both
// go by kAuthAllDocuments, so the owner column appears just when other users' files can be listed.
// Nothing is kept between calls; the rows and the request belong to the caller and are changed in
// place. The page text that fillSpoolRows writes is what sorting by pages later reads back.
constexpr UINT kTitleDocument = 1131;
constexpr UINT kTitleOwner = 1132;
constexpr UINT kTitlePages = 1128;
constexpr UINT kTitleTotalPages = 1133;
constexpr UINT kTitleTime = 1134;

constexpr UINT kMostCopies = 99;

int share(int width, int percent) { return width * percent / 100; }

// One of the three rights is enough to open the list, but only kAuthAllDocuments widens it beyond
// the user's own documents.
bool mayListAny(DWORD authority) {
    return (authority & (hub::kAuthUseWindow | hub::kAuthOwnDocuments | hub::kAuthAllDocuments)) != 0;
}

// The page column compares the number its text reads as; "不明" reads as 0.
long pageNumber(const SpoolRow& row) { return std::strtol(row.pageText.c_str(), nullptr, 10); }

int compareTimes(const FILETIME& a, const FILETIME& b) {
    // The halves are joined into one 64-bit number, so the low half decides only when the high
    // halves are equal.
    ULONGLONG x = (static_cast<ULONGLONG>(a.dwHighDateTime) << 32) | a.dwLowDateTime;
    ULONGLONG y = (static_cast<ULONGLONG>(b.dwHighDateTime) << 32) | b.dwLowDateTime;
    return x < y ? -1 : x > y ? 1 : 0;
}

int compareColumn(const SpoolRow& a, const SpoolRow& b, int column) {
    switch (column) {
        case 0:
            return lstrcmpiA(a.name.c_str(), b.name.c_str());
        case 1: {
            long x = pageNumber(a), y = pageNumber(b);
            return x < y ? -1 : x > y ? 1 : 0;
        }
        case 2:
            return compareTimes(a.time, b.time);
        case 3:
            return lstrcmpiA(a.owner.c_str(), b.owner.c_str());
        default:
            // An unknown column compares as equal, which leaves the order to the tie-breaking
            // columns.
            return 0;
    }
}

}  // namespace

std::vector<SpoolColumn> spoolColumns(DWORD authority, int clientWidth) {
    int w = clientWidth;
    if (authority & hub::kAuthAllDocuments) {
        // The last column takes what rounding leaves, so the widths add up to w: for 333 they are
        // 123, 59, 99 and 52.
        int name = share(w, 37), pages = share(w, 18), time = share(w, 30);
        return {{kTitleDocument, name},
                {kTitleTotalPages, pages},
                {kTitleTime, time},
                {kTitleOwner, w - name - pages - time}};
    }
    int name = share(w, 50), pages = share(w, 20);
    return {{kTitleDocument, name}, {kTitlePages, pages}, {kTitleTime, w - name - pages}};
}

int fillSpoolRows(const hub::EntryList<hub::PrivateSpoolEntryRecord>& spool, DWORD authority,
                  const std::string& userName, std::optional<DWORD> selected, const SpoolTexts& texts,
                  std::vector<SpoolRow>& rows) {
    if (!spool.entries.empty() && !spool.entries.front().reprintable() && selected) return -1;
    rows.clear();
    if (mayListAny(authority)) {
        bool everyone = (authority & hub::kAuthAllDocuments) != 0;
        for (const hub::PrivateSpoolEntryRecord& entry : spool.entries) {
            if (!entry.reprintable()) continue;
            if (!everyone && !isUsersDocument(entry.owner.c_str(), userName.c_str())) continue;
            SpoolRow row;
            row.fileId = entry.fileId;
            row.pages = entry.pageCount;
            row.pageText = entry.pageCount == -1 ? texts.unknown : std::to_string(entry.pageCount);
            row.time = entry.printedTime;
            if (texts.localTime) row.timeText = texts.localTime(entry.printedTime);
            // Covers both a missing localTime function and one that returned an empty text.
            if (row.timeText.empty()) row.timeText = texts.unknown;
            row.name = entry.documentName;
            row.owner = entry.owner;
            rows.push_back(std::move(row));
        }
    }
    // The file is found by its id because a refill can move it: with ids 7, 9, 12 and 9 selected
    // the answer is 1, and if 9 is gone it is 0.
    if (selected)
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].fileId == *selected) return static_cast<int>(i);
    return rows.empty() ? -1 : 0;
}

void sortSpoolRows(std::vector<SpoolRow>& rows, int column, bool ascending) {
    std::stable_sort(rows.begin(), rows.end(), [&](const SpoolRow& a, const SpoolRow& b) {
        int order = compareColumn(a, b, column);
        for (int other = 0; other < 4 && order == 0; ++other)
            if (other != column) order = compareColumn(a, b, other);
        // Descending reverses the tie-breakers too. Rows equal in all four columns must give false
        // both ways, as std::stable_sort requires; they keep their order.
        return ascending ? order < 0 : order > 0;
    });
}

ReprintCheck checkReprintChoice(const ReprintChoice& choice, LONG pageCount, hub::PssRequestRecord& request) {
    // The request is filled while the checks run, so after a result other than Accepted it may be
    // partly changed.
    request.request = choice.deleteAfter ? hub::kPssReprintThenDelete : hub::kPssReprint;
    // A page range wins when both flags are set, and with neither set the pages are checked as a
    // range too.
    if (choice.allPages && !choice.pageRange) {
        request.firstPage = 1;
        // An unknown count of -1 becomes 0xFFFFFFFF here.
        request.lastPage = static_cast<DWORD>(pageCount);
    } else {
        bool known = pageCount != -1;
        auto inside = [&](UINT page) {
            return page >= 1 && (!known || page <= static_cast<UINT>(pageCount));
        };
        // Limits are tested before order: of 10 pages, 12 to 3 gives PagesOutsideTotal and 8 to 3
        // gives PagesReversed, while 3 to 3 passes as a single page.
        if (!inside(choice.firstPage) || !inside(choice.lastPage)) return ReprintCheck::PagesOutsideTotal;
        if (choice.firstPage > choice.lastPage) return ReprintCheck::PagesReversed;
        request.firstPage = choice.firstPage;
        request.lastPage = choice.lastPage;
    }
    // Applies to whole documents and ranges alike; 0 and 100 are both refused.
    if (choice.copies < 1 || choice.copies > kMostCopies) return ReprintCheck::CopiesOutOfRange;
    request.copies = choice.copies;
    request.options = choice.collate ? hub::kPssCollate : 0;
    return ReprintCheck::Accepted;
}

}  // namespace lampwin
