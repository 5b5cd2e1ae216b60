// Context help mode. Not built yet.
#include "panes.h"

namespace lampwin {

bool helpModeOn(const PSWData& data) { return data.helpMode; }
void enterHelpMode(PSWData&) {}
void moveHelpOverlays(PSWData&) {}
DWORD helpContextAt(PSWData&, HWND, POINT) { return 0; }

}  // namespace lampwin
