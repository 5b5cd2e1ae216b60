// Status bar and menu help. Not built yet.
#include "panes.h"

namespace lampwin {

HWND createStatusBar(PSWData&) { return nullptr; }
void onMenuSelect(PSWData&, UINT, UINT, HMENU) {}
void showStatusBarParts(PSWData&) {}
std::string fitText(HDC, const std::string& text, int) { return text; }

}  // namespace lampwin
