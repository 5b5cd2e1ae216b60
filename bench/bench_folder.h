// The printer folder's local view for the benchmarks: foldext's folder object, initialised at
// the root of the printers, as the shell makes it.
#pragma once
#include <windows.h>
#include <shlobj.h>

namespace bench {

// A write elsewhere in the registry, as after any change on the machine: what this process kept of
// what it read (the registry's read cache, the spooler's list of printers) no longer answers.
inline bool touchMachine() {
    static DWORD tick = 0;
    HKEY k = nullptr;
    if (RegCreateKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Bench", &k) != ERROR_SUCCESS) return false;
    ++tick;
    LONG rc = RegSetValueExA(k, "tick", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&tick), sizeof tick);
    RegCloseKey(k);
    return rc == ERROR_SUCCESS;
}

inline const GUID kLocalFolder = {
    0x3ABC00D0, 0xD775, 0x11D1, {0x8A, 0x8F, 0xE4, 0x04, 0x0A, 0xC1, 0x00, 0x00}};

// The local folder, or null when it cannot be made.
inline IShellFolder* openLocalFolder() {
    IShellFolder* local = nullptr;
    if (FAILED(CoCreateInstance(kLocalFolder, nullptr, CLSCTX_INPROC_SERVER, IID_IShellFolder,
                                reinterpret_cast<void**>(&local))))
        return nullptr;
    IPersistFolder* persist = nullptr;
    bool ready = SUCCEEDED(local->QueryInterface(IID_IPersistFolder, reinterpret_cast<void**>(&persist))) &&
                 SUCCEEDED(persist->Initialize(nullptr));
    if (persist) persist->Release();
    if (!ready) {
        local->Release();
        return nullptr;
    }
    return local;
}

}  // namespace bench
