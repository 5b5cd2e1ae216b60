// The status window's library as its host loads it, for the benchmarks that drive status windows.
#pragma once

#include <windows.h>

namespace bench {

using InitializeProc = int(WINAPI*)(LPSTR, DWORD, HWND, HWND*, HWND*, HACCEL*);
using DisplayProc = int(WINAPI*)(HWND, int);
using DestroyProc = int(WINAPI*)(HWND);

struct StatusPlugin {
    HMODULE library = nullptr;
    InitializeProc initialize = nullptr;
    DisplayProc display = nullptr;
    DestroyProc destroy = nullptr;
    HWND host = nullptr;  // the host's hidden window, owner of what the library makes
};

// Loads the library when the machine was made (else every entry stays null, for the caller to
// report), finds its entries and makes a host window of the given class.
inline StatusPlugin loadStatusPlugin(bool machineReady, const char* path, const char* hostClass) {
    StatusPlugin p;
    if (machineReady) p.library = LoadLibraryA(path);
    if (p.library) {
        p.initialize = reinterpret_cast<InitializeProc>(GetProcAddress(p.library, "InitializeStatusWindow"));
        p.display = reinterpret_cast<DisplayProc>(GetProcAddress(p.library, "DisplayStatusWindow"));
        p.destroy = reinterpret_cast<DestroyProc>(GetProcAddress(p.library, "DestroyStatusWindow"));
    }
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = hostClass;
    RegisterClassA(&wc);
    p.host =
        CreateWindowExA(0, hostClass, "host", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    return p;
}

}  // namespace bench
