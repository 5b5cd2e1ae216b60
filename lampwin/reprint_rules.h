// The reprint dialog's plain rules: its columns by the user's rights, the rows of the spool files
// the user may see, their order when a column is clicked, and the checks of a print request.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "hub/records.h"

namespace lampwin {

// One spool file as the list shows it.
struct SpoolRow {
    DWORD fileId = 0;
    LONG pages = -1;       // -1 unknown
    std::string pageText;  // "%d", or "不明"
    FILETIME time{};       // when it was printed (UTC)
    std::string timeText;  // local date and time, or "不明"
    std::string name;
    std::string owner;
};

// A column of the list: its title string and its width in pixels.
struct SpoolColumn {
    UINT title = 0;
    int width = 0;
};
// With the right to every document (bit 2): name, total pages, time and owner; otherwise name,
// pages and time. Widths are shares of the client width, cut to whole pixels toward zero.
std::vector<SpoolColumn> spoolColumns(DWORD authority, int clientWidth);

// What the fill needs from outside: the local time text of a UTC time (empty when it cannot be
// made) and the text for an unknown page count or time.
struct SpoolTexts {
    std::function<std::string(const FILETIME&)> localTime;
    std::string unknown;
};

// Fills rows from the "PrivateSpoolInfo" entries the user may see. Returns the row to select:
// the selected file's row, else 0 when there are rows, else -1. When the record has entries, its
// first entry cannot be reprinted and a file is selected, the rows stay as they were and the
// answer is -1.
int fillSpoolRows(const hub::EntryList<hub::PrivateSpoolEntryRecord>& spool, DWORD authority,
                  const std::string& userName, std::optional<DWORD> selected, const SpoolTexts& texts,
                  std::vector<SpoolRow>& rows);

// Orders rows by a column (0 name, 1 pages, 2 time, 3 owner), ascending or not; ties are broken
// by the other columns in the order 0, 1, 2, 3.
void sortSpoolRows(std::vector<SpoolRow>& rows, int column, bool ascending);

// What the user asked for in the dialog.
struct ReprintChoice {
    bool allPages = false;   // すべて
    bool pageRange = false;  // ﾍﾟｰｼﾞ指定
    UINT firstPage = 0;
    UINT lastPage = 0;
    UINT copies = 0;
    bool collate = false;
    bool deleteAfter = false;
};

// The outcome of the checks of a print request; only Accepted sends it.
enum class ReprintCheck { Accepted, PagesOutsideTotal, PagesReversed, CopiesOutOfRange };

// Checks the choice for a file of pageCount pages (-1 unknown: any page is accepted) and fills
// the request's pages, copies, options and request word.
ReprintCheck checkReprintChoice(const ReprintChoice& choice, LONG pageCount, hub::PssRequestRecord& request);

}  // namespace lampwin
