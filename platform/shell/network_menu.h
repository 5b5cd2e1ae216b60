// NetworkMenu: the context menu of network neighbourhood items.
#pragma once
#include <shlobj.h>

namespace inkw::shell {

// The menu of the given network items (none: the folder's background).
HRESULT createNetworkMenu(HWND owner, UINT cidl, PCUITEMID_CHILD_ARRAY apidl, REFIID riid, void** ppv);

}  // namespace inkw::shell
