// The program entry helper. A program links the static library inkw_winmain, which provides
// main(), and defines `int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)`; it gets the
// arguments Windows would give it. The process's startup information (GetStartupInfoA) also
// feeds the window manager's first ShowWindow.
#pragma once
#pragma GCC visibility push(default)
#include "../windows.h"

namespace inkw::program {

using WinMainProc = int(WINAPI*)(HINSTANCE, HINSTANCE, LPSTR, int);

// Calls WinMain with this process's module, its command line after the program name and its
// show command, then ends the process with WinMain's answer (ExitProcess).
[[noreturn]] void runWinMain(WinMainProc winMain);

// What WinMain's lpCmdLine is: the command line after the program name and the blanks that
// follow it (the Windows rule: a quoted program name ends at its closing quote).
LPSTR commandTail();

// The show command the creator asked for: STARTUPINFO's wShowWindow when its dwFlags carry
// STARTF_USESHOWWINDOW, else SW_SHOWDEFAULT.
int showCommand();
// True when the creator set STARTF_USESHOWWINDOW (the first ShowWindow then obeys it).
bool hasStartupShowWindow();

}  // namespace inkw::program
#pragma GCC visibility pop
