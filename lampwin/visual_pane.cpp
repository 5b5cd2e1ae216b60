// Visual pane. Not built yet.
#include "panes.h"

namespace lampwin {

void repaintVisualPane(PSWData&) {}

}  // namespace lampwin
