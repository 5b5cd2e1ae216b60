// Information pane. Not built yet.
#include "panes.h"

#include "later_parts.h"

namespace lampwin {

UINT statusIconNumber(const PSWData&) { return 4031; }
void refreshStatusIcon(PSWData&) {}
void paintIconicWindow(PSWData&, HDC) {}
void repaintInfoPane(PSWData&) {}
void restartAnimations(PSWData&) {
    // Not built yet: icon and picture animations start with the pictures.
}

}  // namespace lampwin
