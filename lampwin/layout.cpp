// Layout of the main window's panes. Not built yet.
#include "panes.h"

namespace lampwin {

PaneLayout computeLayout(DWORD, bool, int) { return PaneLayout{}; }

}  // namespace lampwin
