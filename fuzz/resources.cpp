// The resource reader and the template parsers over any bytes: the bytes become the compiled
// resources (.res) of this program, and strings, menus, accelerators, pictures and dialogs are
// loaded from them by number, as a program would.
#include <windows.h>

#include <cstdint>

#include <inkw/module.h>

#include "fuzz_machine.h"

namespace {

INT_PTR CALLBACK quietDialog(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::machineRoot();
    const void* anchor = reinterpret_cast<const void*>(&quietDialog);
    InkwRegisterModuleResources(anchor, data, size);
    HINSTANCE self = GetModuleHandleA(nullptr);
    char text[512];
    for (UINT id = 0; id < 64; ++id) LoadStringA(self, id, text, sizeof text);
    for (WORD id = 1; id <= 8; ++id) {
        LPCSTR name = MAKEINTRESOURCEA(id);
        if (HMENU menu = LoadMenuA(self, name)) DestroyMenu(menu);
        LoadAcceleratorsA(self, name);
        if (HBITMAP bitmap = LoadBitmapA(self, name)) DeleteObject(bitmap);
        if (HICON icon = LoadIconA(self, name)) DestroyIcon(icon);
        if (HWND dialog = CreateDialogParamA(self, name, nullptr, quietDialog, 0)) DestroyWindow(dialog);
        if (HRSRC found = FindResourceA(self, name, MAKEINTRESOURCEA(16)))  // RT_VERSION
            if (HGLOBAL loaded = LoadResource(self, found))
                (void)LockResource(loaded), (void)SizeofResource(self, found);
    }
    InkwUnregisterModuleResources(anchor);
    return 0;
}
