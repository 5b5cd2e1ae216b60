// Element icons: "file,index" from HKCR\CLSID\{element}\DefaultIcon; the caller extracts the icon.
#include "FLDIcon.h"

#include "element_id.h"
#include "guids.h"

#include <cstdlib>
#include <string>

namespace foldext {

using inkw::com::InterfaceEntry;
using inkw::com::interfaceEntry;

FLDIcon::FLDIcon(PCUITEMID_CHILD item) : item_(ILClone(item)) {}
FLDIcon::~FLDIcon() { ILFree(item_); }

const InterfaceEntry* FLDIcon::interfaces() {
    static const InterfaceEntry table[] = {
        interfaceEntry<FLDIcon, IExtractIconA>(IID_IExtractIconA),
        interfaceEntry<FLDIcon, IExtractIconA>(IID_IFLDIcon),
        {nullptr, nullptr},
    };
    return table;
}

STDMETHODIMP FLDIcon::GetIconLocation(UINT, LPSTR pszIconFile, UINT cchMax, int* piIndex, UINT* pwFlags) {
    CLSID clsid;
    USHORT id = 0;
    if (!readElement(item_, clsid, id)) return S_OK;  // nothing to say: the caller keeps its icon
    OLECHAR wide[40];
    StringFromGUID2(clsid, wide, 40);
    char guid[40] = {};
    WideCharToMultiByte(CP_ACP, 0, wide, -1, guid, sizeof guid, nullptr, nullptr);
    std::string key = std::string("CLSID\\") + guid + "\\DefaultIcon";
    char value[MAX_PATH + 16];
    LONG size = sizeof value;
    if (RegQueryValueA(HKEY_CLASSES_ROOT, key.c_str(), value, &size) != ERROR_SUCCESS) return S_OK;
    value[sizeof value - 1] = '\0';

    std::string text(value);
    size_t comma = text.find(',');
    std::string file = text.substr(0, comma);
    if (pszIconFile && cchMax > 0) lstrcpynA(pszIconFile, file.c_str(), static_cast<int>(cchMax));
    if (piIndex) *piIndex = comma == std::string::npos ? 0 : std::atoi(text.c_str() + comma + 1);
    if (pwFlags) *pwFlags &= ~static_cast<UINT>(GIL_NOTFILENAME);
    return S_OK;
}

STDMETHODIMP FLDIcon::Extract(LPCSTR, UINT, HICON* phiconLarge, HICON* phiconSmall, UINT) {
    // The location is a file: the caller extracts the icon from it.
    if (phiconLarge) *phiconLarge = nullptr;
    if (phiconSmall) *phiconSmall = nullptr;
    return S_FALSE;
}

}  // namespace foldext
