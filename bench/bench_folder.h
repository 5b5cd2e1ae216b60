// The printer folder's local view for the benchmarks: foldext's folder object, initialised at
// the root of the printers, as the shell makes it.
#pragma once
#include <windows.h>
#include <shlobj.h>

namespace bench {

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
