// The window's settings and position. Not built yet.
#include "panes.h"

namespace lampwin {



}  // namespace lampwin
