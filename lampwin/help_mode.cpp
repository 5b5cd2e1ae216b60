// Context help mode. Not built yet.
#include "panes.h"

#include "later_parts.h"

namespace lampwin {

bool helpModeOn(const PSWData& data) { return data.helpMode; }
void enterHelpMode(PSWData&) {}
void moveHelpOverlays(PSWData&) {}
DWORD helpContextAt(PSWData&, HWND, POINT) { return 0; }
bool helpModeClick(PSWData& data, HWND, POINT) { return data.helpMode; }
void leaveHelpMode(PSWData&) {
    // Not built yet: the context help mode comes with the toolbar.
}

}  // namespace lampwin
