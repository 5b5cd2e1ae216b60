// The row of a status table, as a model's status window library hands its table to the group
// window, and the first-match walk both windows judge a "CurrentStatus" record with. The row
// order is the priority order; the layout is shared between libraries, so its field order is
// fixed and its one pointer has the platform's natural width.
#pragma once
#include <cstddef>

#include <windows.h>

#include "records.h"

// Picture overlays of a status: defined by the library that draws them; other libraries only
// carry the pointer.
struct PictureOverlay;

struct PSWStatusEntry {
    DWORD status;   // equals the row index
    DWORD mask;     // bits tested in the chosen word; 0 never matches
    WORD word;      // 1 = W0 ... 6 = W5; 0 never matches
    WORD longText;  // string numbers
    WORD advice;
    WORD shortText;
    WORD alarmClass;  // 0 error, 1 warning or activity, 2 normal
    WORD sound;       // string number of the sound file name
    WORD helpContext;
    WORD reserved1;
    WORD frameKind;  // message frame kind 0 to 3
    WORD overlayCount;
    const PictureOverlay* overlays;
    DWORD reserved2;
};

static_assert(offsetof(PSWStatusEntry, mask) == 4 && offsetof(PSWStatusEntry, word) == 8 &&
              offsetof(PSWStatusEntry, longText) == 10 && offsetof(PSWStatusEntry, advice) == 12 &&
              offsetof(PSWStatusEntry, shortText) == 14 && offsetof(PSWStatusEntry, alarmClass) == 16 &&
              offsetof(PSWStatusEntry, sound) == 18 && offsetof(PSWStatusEntry, helpContext) == 20 &&
              offsetof(PSWStatusEntry, reserved1) == 22 && offsetof(PSWStatusEntry, frameKind) == 24 &&
              offsetof(PSWStatusEntry, overlayCount) == 26);
// 36 bytes with 32-bit pointers; with 64-bit pointers the pointer moves to its natural alignment.
static_assert(offsetof(PSWStatusEntry, overlays) == (sizeof(void*) == 8 ? 32 : 28));
static_assert(sizeof(PSWStatusEntry) == (sizeof(void*) == 8 ? 48 : 36));

namespace hub {

enum AlarmClass : WORD {
    kAlarmError = 0,
    kAlarmWarning = 1,
    kAlarmNormal = 2,
};

// True when the row's mask has a bit in common with its word of the record.
inline bool statusRowMatches(const PSWStatusEntry& row, const CurrentStatusRecord& record) {
    if (row.word < 1 || row.word > record.words.size() || row.mask == 0) return false;
    return (record.words[row.word - 1] & row.mask) != 0;
}

// The first row within count whose condition holds decides; when none does, the last row within
// count. The answer is that row's status number (0 for an empty table).
inline DWORD walkStatusTable(const PSWStatusEntry* table, std::size_t count,
                             const CurrentStatusRecord& record) {
    if (!table || count == 0) return 0;
    for (std::size_t i = 0; i < count; ++i)
        if (statusRowMatches(table[i], record)) return table[i].status;
    return table[count - 1].status;
}

}  // namespace hub
