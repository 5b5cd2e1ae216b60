// Job area. Not built yet.
#include "panes.h"

namespace lampwin {

HWND createJobArea(PSWData&) { return nullptr; }

}  // namespace lampwin
