// What the printer folders read of the system shell: its network data of items (resolved from
// "shell32.dll" when the module is loaded), and the binding of its special folders.
#pragma once
#include <windows.h>
#include <shlobj.h>
#include <winnetwk.h>

namespace foldext {

// Called at process attach: looks up SHGetDataFromIDListA.
void resolveShellData();

// The network resource data of an item of a network folder (the last item of the list); false
// when the item carries none. The texts are not read.
bool networkResourceOf(IShellFolder* folder, PCUIDLIST_RELATIVE item, NETRESOURCEA& out);
// A network share whose type is printing.
bool isPrinterShare(const NETRESOURCEA& r);

// The system folder of a special location (CSIDL_PRINTERS, CSIDL_NETWORK), bound through the
// desktop.
HRESULT bindSpecialFolder(int csidl, IShellFolder** out);

// A display name into a STRRET as STRRET_CSTR (at most 259 bytes, never half a character).
HRESULT copyNameOf(IShellFolder* folder, PCUITEMID_CHILD item, SHGDNF flags, STRRET* out);

}  // namespace foldext
