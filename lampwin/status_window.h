// The life of a status window: creation and connection, display, hiding, teardown, and what a
// change of "CurrentStatus" sets off. The exports call these inside their exception guards.
#pragma once
#include <windows.h>

#include "psw_data.h"
#include "table_items.h"

namespace lampwin {

// Menu, accelerators and string numbers of the main window.
inline constexpr UINT kMainMenu = 100;
inline constexpr UINT kAccelerators = 150;
inline constexpr UINT kClassIcon = 4031;
// The item message of "UserAuthority"; with wParam 1 it shows the authority dialog.
inline constexpr UINT PSW_MSG_USERAUTHORITY = WM_USER + 22;
// Timers of the icon, cable, paper and power-save animations.
inline constexpr UINT_PTR PSW_TIMER_ICON = 301;
inline constexpr UINT_PTR PSW_TIMER_CABLE = 302;
inline constexpr UINT_PTR PSW_TIMER_PAPER = 303;
inline constexpr UINT_PTR PSW_TIMER_SLEEP = 304;

int initializeStatusWindow(LPCSTR printerName, HWND parent, HWND* main, HWND* jobArea, HACCEL* accelerators);
int displayStatusWindow(HWND window, int reason);
int closeStatusWindow(HWND window, int value);
int destroyStatusWindow(HWND window);

// Unregisters and registers the four window classes of the window; failures are only traced.
void registerMiscWndClass(PSWData& data);

// The main window's WM_DESTROY: frees the library, the records, the record itself, and posts
// the quit message that ends the host's loop.
void releaseStatusWindow(HWND window, PSWData* data);
// The evaluation's items, served from the window's table; it waits by sleeping and posts the
// window its own item messages.
TableStatusItems statusItemsOf(PSWData& data);

// The item message of "CurrentStatus".
void onCurrentStatusChanged(PSWData& data);

}  // namespace lampwin
