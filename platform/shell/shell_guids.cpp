// Identifiers of the shell's interfaces and classes.
#include <shlobj.h>

#define INKW_GUID(name, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8) \
    extern "C" __attribute__((visibility("default")))              \
    const GUID name = {l, w1, w2, {b1, b2, b3, b4, b5, b6, b7, b8}}
#define INKW_SHELL_IID(name, l) \
    INKW_GUID(name, l, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46)

INKW_SHELL_IID(IID_IPersist, 0x0000010C);
INKW_SHELL_IID(IID_IBindCtx, 0x0000000E);
INKW_SHELL_IID(IID_IDropTarget, 0x00000122);
INKW_SHELL_IID(IID_IShellBrowser, 0x000214E2);
INKW_SHELL_IID(IID_IShellView, 0x000214E3);
INKW_SHELL_IID(IID_IContextMenu, 0x000214E4);
INKW_SHELL_IID(IID_IShellFolder, 0x000214E6);
INKW_SHELL_IID(IID_IShellExtInit, 0x000214E8);
INKW_SHELL_IID(IID_IPersistFolder, 0x000214EA);
INKW_SHELL_IID(IID_IExtractIconA, 0x000214EB);
INKW_SHELL_IID(IID_IEnumIDList, 0x000214F2);
INKW_SHELL_IID(IID_IContextMenu2, 0x000214F4);
INKW_SHELL_IID(IID_IExtractIconW, 0x000214FA);
INKW_SHELL_IID(CLSID_ShellDesktop, 0x00021400);
