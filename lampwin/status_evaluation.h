// The status evaluation: from a "CurrentStatus" record to the status number, and from the status
// to the detail value that its texts and pictures need, the long text and the help topic.
#pragma once
#include <windows.h>

#include "hub/records.h"
#include "status_items.h"
#include "status_table.h"

namespace lampwin {

struct StatusState {
    DWORD status = kStatusNone;
    DWORD previousStatus = kStatusNone;
    // Condensed from the detail item of the status: jam places, open covers, the empty source's
    // position, the form number, the warm-up seconds, the network error; 0 for other statuses.
    LONG detail = 0;
};

// The first row of the table whose condition the record meets; 40 when none does.
DWORD statusOf(const hub::CurrentStatusRecord& record);

// Runs after every read of "CurrentStatus": keeps the previous status, takes the new one and
// derives its detail value (registering, reading and ending the detail items as it goes).
void evaluateStatus(StatusState& state, const hub::CurrentStatusRecord& record, StatusItems& items);

// The detail value of a status. Statuses with a detail item register it unless it already is,
// read it and condense it; every other status ends the detail registrations and gives 0.
LONG deriveDetailValue(DWORD status, StatusItems& items);

// The position of a paper source in the order hopper 1, hopper 2, hopper 3, tray, from 1; 0 for
// any other source.
LONG paperSourcePosition(WORD source);

// Option 4001 in the window's "PrinterOptConfig": toner comes separately from the drum.
bool takesSeparateToner(const StatusItems& items);

// The string number of the information pane's text.
WORD longTextString(DWORD status, bool separateToner);

enum class HelpWindow { Sub1, Sub2 };
struct HelpTopic {
    HelpWindow window = HelpWindow::Sub1;
    DWORD context = 0;
    // What follows the help file's path: ">sub1" or ">sub2".
    const char* windowSuffix() const { return window == HelpWindow::Sub2 ? ">sub2" : ">sub1"; }
};
HelpTopic statusHelp(DWORD status, LONG detail, bool separateToner);

}  // namespace lampwin
