/* The shell's folders by name: the desktop, the special folders, and data of their items. */
#pragma once
#pragma GCC visibility push(default)
#include "../shobjidl.h"

INKW_BEGIN_C
HRESULT WINAPI SHGetDesktopFolder(IShellFolder** ppshf);
/* CSIDL_DESKTOP, CSIDL_PRINTERS and CSIDL_NETWORK; any other folder is E_INVALIDARG here. */
HRESULT WINAPI SHGetSpecialFolderLocation(HWND hwnd, int csidl, PIDLIST_ABSOLUTE* ppidl);
BOOL WINAPI SHGetPathFromIDListA(PCIDLIST_ABSOLUTE pidl, LPSTR pszPath);
/* SHGDFIL_NETRESOURCE: a NETRESOURCEA followed by its texts, within cb bytes. */
HRESULT WINAPI SHGetDataFromIDListA(IShellFolder* psf, PCUITEMID_CHILD pidl, int nFormat, void* pv, int cb);
INKW_END_C
#pragma GCC visibility pop
