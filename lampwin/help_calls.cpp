// Help calls. Not built yet.
#include "panes.h"

#include "later_parts.h"

namespace lampwin {

bool openHelp(PSWData&, HWND, UINT, ULONG_PTR, const char*) { return false; }
void openStatusHelp(PSWData&) {}
void readSoundAndHelpPaths(PSWData&) {
    // Not built yet: the model's sound folder and help file are read with the notification
    // settings; until then both stay empty, so sounds stay off and help says it is not installed.
}

}  // namespace lampwin
