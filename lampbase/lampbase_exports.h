// The entry points of the group status window library as its host calls them: it creates, shows,
// hides and ends a window per group printer, and tells the window when a document finished.
// Each returns 0 on success or the small number of the step that failed.
#pragma once
#include <windows.h>

INKW_BEGIN_C

// Creates the hidden window of one group printer, connected and following the group. 0 on
// success; 1 for a missing argument, no memory or no window; 10 when the hub does not load; 11 to
// 17 for its first missing export; 20 when the connection fails.
int WINAPI InitializeStatusWindow(LPSTR lpPrinterName, DWORD dwReserved, HWND hWndParent, HWND* lphWndMain);
// reason 1: the user asked for the window; 0: it pops up by itself.
int WINAPI DisplayStatusWindow(HWND hWnd, int nReason);
int WINAPI CloseStatusWindow(HWND hWnd, int nValue);
// Disconnects and destroys the window; its destruction posts the quit message.
int WINAPI DestroyStatusWindow(HWND hWnd);
// A document finished: lpRecord is laid out as the first 556 bytes of a printing-log entry
// (printer name at 4, document name at 264, owner at 524).
int WINAPI DisplayPrintedDialog(HWND hWnd, LPVOID lpRecord);
LRESULT CALLBACK MainWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

INKW_END_C
