// What the tests of the running remote panel use to look at it and to let time pass.
#pragma once
#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <string>

class CRPView;

namespace setdesk_test {

// The view of the panel's frame window, or NULL.
CRPView* viewOf(HWND frame);
// Lets time pass for the printer and the program: the manual clock, the simulated printers, then
// the queue until it is empty.
void elapse(uint64_t ms);
// The tree item in the relation code (TVGN_...) to item.
HTREEITEM nextOf(HWND tree, HTREEITEM item, UINT code);
// A tree item's text (CP932).
std::string textOf(HWND tree, HTREEITEM item);

}  // namespace setdesk_test
