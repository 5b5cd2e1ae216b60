// Binding the system printer folder and turning its items into survey records.
#include "printer_items.h"

namespace grouper {

using inkw::com::ComPtr;

HRESULT bindPrintersFolder(ComPtr<IShellFolder>& out) {
    out.reset();
    ComPtr<IShellFolder> desktop;
    HRESULT hr = SHGetDesktopFolder(desktop.put());
    if (FAILED(hr)) return hr;
    if (!desktop) return E_FAIL;
    LPITEMIDLIST location = nullptr;
    hr = SHGetSpecialFolderLocation(nullptr, CSIDL_PRINTERS, &location);
    if (FAILED(hr)) return hr;
    hr = desktop->BindToObject(location, nullptr, IID_IShellFolder, out.putVoid());
    ILFree(location);
    if (FAILED(hr)) return hr;
    return out ? S_OK : E_FAIL;
}

const PrinterRecord* recordOfItem(IShellFolder* printers, PCUITEMID_CHILD item, const Survey& survey) {
    if (!printers || !item) return nullptr;
    STRRET name{};
    if (FAILED(printers->GetDisplayNameOf(item, SHGDN_FORPARSING, &name))) return nullptr;
    char text[MAX_PATH] = {};
    if (FAILED(StrRetToBufA(&name, item, text, sizeof text))) return nullptr;
    return survey.find(text);
}

}  // namespace grouper
