// The classic look of the standard controls.
// The drawing functions (rectangles, edges, text) are not linked into the platform yet; until
// they are, the controls paint nothing of their own: paint messages are still answered in order
// and owner-drawn controls still get WM_DRAWITEM.
#include "draw.h"

namespace inkw::controls {

void drawButton(HWND, HDC, const ButtonLook&) {}
void drawStatic(HWND, HDC, DWORD, HFONT, HANDLE) {}
void drawEdit(HWND, HDC, const EditLook&) {}
void drawList(HWND, HDC, const ListLook&) {}
void drawComboField(HWND, HDC, const std::string&, bool, bool, bool, int, HFONT) {}

}  // namespace inkw::controls
