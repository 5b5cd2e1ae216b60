// Item messages. Not built yet.
#include "panes.h"

#include "later_parts.h"

namespace lampwin {


void showDisplayItems(PSWData&) {
    // Not built yet: the status bar, the job fields, the picture selection and the job command
    // states show what the display step has read.
}
LRESULT onItemMessage(PSWData&, UINT, WPARAM, LPARAM) {
    // Not built yet: the other items' reactions come with the panes, the lists and the dialogs.
    return 0;
}
void refreshCommandStates(PSWData&) {
    // Not built yet: the configuration and reprint commands live in the menu and toolbar.
}

}  // namespace lampwin
