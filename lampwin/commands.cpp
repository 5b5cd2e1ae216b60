// Toolbar and command states. Not built yet.
#include "panes.h"

namespace lampwin {

void setCommandState(PSWData&, UINT, CommandState) {}
CommandState commandState(const PSWData&, UINT) { return CommandState::Off; }
HWND createToolbar(PSWData&) { return nullptr; }
void onCommand(PSWData&, UINT) {}

}  // namespace lampwin
