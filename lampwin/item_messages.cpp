// Item messages. Not built yet.
#include "panes.h"

namespace lampwin {



}  // namespace lampwin
