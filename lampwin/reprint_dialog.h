// The reprint command and its dialog (520): the printer's spool files, and a request to print
// one again or to delete it.
#pragma once
#include "psw_data.h"

namespace lampwin {

// Command 114: the modal reprint dialog; a request sent shows the progress window.
void openReprintDialog(PSWData& data);
// Enabled when the printer is supported, talks both ways and runs its private spool; pressed
// while the dialog is open; off otherwise. Missing items are read first; a failed read leaves
// the command as it is.
void refreshReprintCommand(PSWData& data);
// The main window, owner and title of the reprint boxes: string 1001 and the printer name.
std::string reprintCaption(const PSWData& data);
// Sends a request; the hub's code.
LONG sendReprintRequest(PSWData& data, const hub::PssRequestRecord& request);

}  // namespace lampwin
