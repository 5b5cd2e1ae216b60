// The entry points of the model status window library as its hosts call them: the host program
// creates, shows, hides and ends a window per printer; the group window borrows the status table.
// Each returns 0 on success or the small number of the step that failed.
#pragma once
#include <windows.h>

#include "hub/status_entry.h"

INKW_BEGIN_C

// Creates the hidden status window of one printer, connected to it and following its state.
// 0 on success; 1 for a missing argument, no memory or no window; 1 to 11 when the hub cannot be
// loaded (the code of its loading); 16 when the first reads through the hub fail.
int WINAPI InitializeStatusWindow(LPSTR lpPrinterName, DWORD dwReserved, HWND hWndParent, HWND* lphWndMain,
                                  HWND* lphWndJobArea, HACCEL* lphAccel);
// reason 1: the user asked for the window; 0: it pops up by itself.
int WINAPI DisplayStatusWindow(HWND hWnd, int nReason);
// Hides the window; value becomes the closed-by-user mark when the user did not open it.
int WINAPI CloseStatusWindow(HWND hWnd, int nValue);
// Disconnects and destroys the window; its destruction posts the quit message.
int WINAPI DestroyStatusWindow(HWND hWnd);
// This library's module, its status table and the table's row count (41).
int WINAPI GetPSWStatusTable(HINSTANCE* lphInstance, const PSWStatusEntry** lplpTable, DWORD* lpdwCount,
                             DWORD* lpdwReserved);

INKW_END_C
