// The reprint error dialog (652): the printer could not keep the spool file of a document for a
// reprint or for collated copies.
#pragma once
#include "psw_data.h"

namespace lampwin {

// The main window's own message that shows the dialog once the change that set the bit is done.
inline constexpr UINT PSW_MSG_REPRINT_ERROR = WM_USER + 104;

// A change of "CurrentStatus", with the record before it: when the failure bit (W5 bit 8) has just
// come on and the user should hear of it, the window beeps and shows the dialog.
void checkReprintFailure(PSWData& data, const hub::CurrentStatusRecord& before,
                         const hub::CurrentStatusRecord& now);
// Shows the dialog, or brings the open one to the front.
void showReprintError(PSWData& data);

}  // namespace lampwin
