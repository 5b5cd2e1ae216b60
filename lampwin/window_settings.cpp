// The window's settings and position. Not built yet.
#include "panes.h"

#include "later_parts.h"

namespace lampwin {


void readWindowSettings(PSWData&) {
    // Not built yet: the window's settings keep their defaults (no panes besides the
    // information pane, no pop-up minimized, not always on top).
}
void savePosition(PSWData&) {
    // Not built yet: the position is saved with the window's settings.
}
void saveSettings(PSWData&) {
    // Not built yet: saved with the window's settings.
}

}  // namespace lampwin
