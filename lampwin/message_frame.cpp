// Message frame. Not built yet.
#include "panes.h"

namespace lampwin {

void placeMessageFrame(PSWData&) {}
void repaintMessageFrame(PSWData&) {}

}  // namespace lampwin
