// Help calls. Not built yet.
#include "panes.h"

namespace lampwin {

bool openHelp(PSWData&, HWND, UINT, ULONG_PTR, const char*) { return false; }
void openStatusHelp(PSWData&) {}

}  // namespace lampwin
