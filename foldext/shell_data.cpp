// The shell's data of items, read through the function the module resolved at load.
#include "shell_data.h"

#include <shlwapi.h>

#include <cstring>

namespace foldext {
namespace {

using GetDataFromIDList = HRESULT(WINAPI*)(IShellFolder*, PCUITEMID_CHILD, int, void*, int);
GetDataFromIDList g_getDataFromIDList = nullptr;

}  // namespace

void resolveShellData() {
    if (HMODULE shell = GetModuleHandleA("shell32.dll"))
        g_getDataFromIDList =
            reinterpret_cast<GetDataFromIDList>(GetProcAddress(shell, "SHGetDataFromIDListA"));
}

bool networkResourceOf(IShellFolder* folder, PCUIDLIST_RELATIVE item, NETRESOURCEA& out) {
    std::memset(&out, 0, sizeof out);
    if (!g_getDataFromIDList || !folder || !item || item->mkid.cb == 0) return false;
    // The record alone: its texts do not fit and are left out.
    NETRESOURCEA data{};
    if (FAILED(g_getDataFromIDList(folder, ILFindLastID(item), SHGDFIL_NETRESOURCE, &data, sizeof data)))
        return false;
    out.dwScope = data.dwScope;
    out.dwType = data.dwType;
    out.dwDisplayType = data.dwDisplayType;
    out.dwUsage = data.dwUsage;
    return true;
}

bool isPrinterShare(const NETRESOURCEA& r) {
    return r.dwDisplayType == RESOURCEDISPLAYTYPE_SHARE && r.dwType == RESOURCETYPE_PRINT;
}

HRESULT bindSpecialFolder(int csidl, IShellFolder** out) {
    *out = nullptr;
    IShellFolder* desktop = nullptr;
    HRESULT hr = SHGetDesktopFolder(&desktop);
    if (FAILED(hr)) return hr;
    if (!desktop) return E_FAIL;
    LPITEMIDLIST where = nullptr;
    hr = SHGetSpecialFolderLocation(nullptr, csidl, &where);
    if (SUCCEEDED(hr)) {
        hr = desktop->BindToObject(where, nullptr, IID_IShellFolder, reinterpret_cast<void**>(out));
        if (SUCCEEDED(hr) && !*out) hr = E_FAIL;
        ILFree(where);
    }
    desktop->Release();
    return hr;
}

HRESULT copyNameOf(IShellFolder* folder, PCUITEMID_CHILD item, SHGDNF flags, STRRET* out) {
    STRRET name{};
    HRESULT hr = folder->GetDisplayNameOf(item, flags, &name);
    if (FAILED(hr)) return hr;
    char text[MAX_PATH] = {};
    hr = StrRetToBufA(&name, item, text, MAX_PATH);
    if (FAILED(hr)) return hr;
    out->uType = STRRET_CSTR;
    lstrcpynA(out->cStr, text, MAX_PATH);
    return S_OK;
}

}  // namespace foldext
