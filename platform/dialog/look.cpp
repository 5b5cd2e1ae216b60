// The dialog font, the base units that dialog units are measured in, and the dialog's colours.
// Fonts are not linked into the platform yet: until they are, a template's font is not made and
// every dialog is laid out in the system font's base units, as Windows does when the template's
// font cannot be made.
#include "dialog.h"

namespace inkw::dialog {

HFONT makeTemplateFont(const res::DialogTemplate&) { return nullptr; }

void baseUnitsOf(HFONT, int* x, int* y) {
    *x = kSystemBaseX;
    *y = kSystemBaseY;
}

void deleteFont(HFONT) {}

// Until the drawing functions are linked, the background is left to the window manager's erase
// and controls get no brush, which makes them paint with their defaults.
void dialogFill(HDC, const RECT*, HBRUSH) {}
LRESULT dialogControlColor(UINT, HDC) { return 0; }

}  // namespace inkw::dialog
