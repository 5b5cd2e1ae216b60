// The status table of the model's status window: one row per status, in priority order, with
// the string numbers of its texts and sound, its alarm class, help context, message frame kind and
// picture overlays. The group window borrows it through GetPSWStatusTable.
#pragma once
#include <windows.h>

#include "hub/status_entry.h"

// A picture drawn over the printer for a status, transparently, in every view listed.
struct OverlayView {
    WORD view;    // 1 to 7
    WORD one;     // always 1
    WORD duplex;  // duplex flag 0 or 1
};
struct PictureOverlay {
    WORD bitmap;
    SHORT x;
    SHORT y;
    const OverlayView* views;  // ended by a zero triple
};

inline constexpr DWORD kPswStatusCount = 41;
extern const PSWStatusEntry PSWStatusTable[kPswStatusCount];

namespace lampwin {

// Statuses the window treats specially.
enum Status : DWORD {
    kStatusNone = 0,
    kStatusNetworkError = 5,
    kStatusOtherDriver = 6,
    kStatusUnsupported = 8,
    kStatusDeleting = 10,
    kStatusNoCassette = 14,
    kStatusPaperJam = 15,
    kStatusCoverOpen = 16,
    kStatusNoPaper = 19,
    kStatusWrongPaper = 20,
    kStatusPaperSizeError = 21,
    kStatusFormData = 22,
    kStatusTonerLowStopped = 25,
    kStatusWarmingUp = 31,
    kStatusPrinting = 32,
    kStatusPrinterPaused = 33,
    kStatusPowerSave = 35,
    kStatusTonerLow = 36,
    kStatusReady = 38,
    kStatusObtaining = 39,
    kStatusUnobtainable = 40,
};

// Every view 1 to 7 with both duplex values.
extern const OverlayView kAllViews[];

// The row of a status; a number outside the table gives the row of status 40.
const PSWStatusEntry& statusEntry(DWORD status);

}  // namespace lampwin
