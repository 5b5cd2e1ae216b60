// The progress window of a reprint request (550): modeless, it follows "CopyDocQueue" until the
// printer has the document ready, and tells the printer when the user no longer waits for it.
#pragma once
#include "psw_data.h"

namespace lampwin {

// Keeps the request just sent for the progress window. A request kept before is one nobody
// follows any more: the printer is told so first.
void keepReprintRequest(PSWData& data, const hub::PssRequestRecord& request);
// Shows the progress window of the kept request, or brings the open one forward with its first
// text.
void showReprintProgress(PSWData& data);
// Ends the progress window: its registration ends, the printer is told the request is no longer
// followed (request word 0x80000), the copy is freed and the reprint command refreshed.
void endReprintProgress(PSWData& data);

}  // namespace lampwin
