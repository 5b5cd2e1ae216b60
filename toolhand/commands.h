// The three commands of the tool launcher for one printer: open its status window (LAMPHOST),
// start its remote panel (the model's "RP" program) and edit its location text.
#pragma once
#include <windows.h>

#include <string>

namespace toolhand {

// Starts "<system folder>\LAMPHOST.EXE /P:<printer>" and does not wait for it. When the program
// cannot be started: message 214 and E_FAIL.
HRESULT openStatusWindow(const std::string& printer);

// Starts the model's remote panel for the printer, with the browser's administrator password when
// the model's "RPLevel" is 1, and does not wait for it. Any failure: message 213 and E_FAIL.
HRESULT startRemotePanel(const std::string& printer);

// Shows the location dialog over owner and writes the text back when the user presses OK. E_FAIL
// when the printer cannot be read; S_OK otherwise, whatever the user chose.
HRESULT editLocation(HWND owner, const std::string& printer);

}  // namespace toolhand
