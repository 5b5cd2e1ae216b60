// Information pane. Not built yet.
#include "panes.h"

namespace lampwin {

UINT statusIconNumber(const PSWData&) { return 4031; }
void refreshStatusIcon(PSWData&) {}
void paintIconicWindow(PSWData&, HDC) {}
void repaintInfoPane(PSWData&) {}

}  // namespace lampwin
