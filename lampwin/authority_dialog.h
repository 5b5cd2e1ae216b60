// The authority dialog (670): the user has no right to use this printer's status window.
#pragma once
#include "psw_data.h"

namespace lampwin {

// A "UserAuthority" message after its record was read: without the right to use the window, a
// visible window, or one the user asked for (wParam 1), shows the dialog (or beeps and brings the
// open one forward), and a window still visible afterwards closes.
void onUserAuthorityChanged(PSWData& data, WPARAM wParam);

}  // namespace lampwin
