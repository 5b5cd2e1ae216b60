// The composite printer icon: GetIconLocation writes the four tags, Extract composes them.
#include "FLDLocalIcon.h"

#include "foldextapi.h"
#include "guids.h"
#include "printer_tags.h"
#include "resource.h"

#include <shlwapi.h>

#include <cstring>

namespace foldext {

using inkw::com::ComPtr;
using inkw::com::InterfaceEntry;
using inkw::com::interfaceEntry;

FLDLocalIcon::FLDLocalIcon(ComPtr<IShellFolder> printers, PCUITEMID_CHILD item)
    : printers_(std::move(printers)), item_(ILClone(item)) {}

FLDLocalIcon::~FLDLocalIcon() { ILFree(item_); }

const InterfaceEntry* FLDLocalIcon::interfaces() {
    static const InterfaceEntry table[] = {
        interfaceEntry<FLDLocalIcon, IExtractIconA>(IID_IExtractIconA),
        interfaceEntry<FLDLocalIcon, IExtractIconA>(IID_IFLDLocalIcon),
        {nullptr, nullptr},
    };
    return table;
}

STDMETHODIMP FLDLocalIcon::GetIconLocation(UINT, LPSTR pszIconFile, UINT cchMax, int* piIndex,
                                           UINT* pwFlags) {
    if (!pszIconFile || !piIndex || !pwFlags) return E_POINTER;
    if (!printers_ || !item_) return E_FAIL;
    STRRET parse{};
    char name[MAX_PATH] = {};
    if (FAILED(printers_->GetDisplayNameOf(item_, SHGDN_FORPARSING, &parse)) ||
        FAILED(StrRetToBufA(&parse, item_, name, sizeof name)))
        return E_FAIL;
    PrinterTags tags = printerTagsOf(name);

    char unknown[64] = {};
    LoadStringA(inkw::com::thisModule(), IDS_STATE_UNKNOWN, unknown, sizeof unknown);
    int index = 0;
    if (lstrcmpiA(tags.state.c_str(), unknown) == 0) {
        // The index tells the view to draw the printer ghosted; the overlay stays empty.
        index = 4;
        tags.state = "<STATE_NULL>";
    }
    // Four texts one after the other, each after the previous one's terminator.
    UINT at = 0;
    for (const std::string* text : {&tags.model, &tags.defaultMark, &tags.connection, &tags.state}) {
        if (at > cchMax || text->size() + 1 > cchMax - at) return E_FAIL;
        std::memcpy(pszIconFile + at, text->c_str(), text->size() + 1);
        at += static_cast<UINT>(text->size() + 1);
    }
    *piIndex = index;
    *pwFlags |= GIL_NOTFILENAME;
    return S_OK;
}

STDMETHODIMP FLDLocalIcon::Extract(LPCSTR pszFile, UINT, HICON* phiconLarge, HICON* phiconSmall, UINT) {
    if (!pszFile || !phiconLarge || !phiconSmall) return E_POINTER;
    const char* texts[4];
    const char* at = pszFile;
    for (const char*& text : texts) {
        if (!*at) return E_INVALIDARG;
        text = at;
        at += lstrlenA(at) + 1;
    }
    HICON large = nullptr, small = nullptr;
    if (!GetIcon(texts[0], texts[1], &large, &small)) return E_FAIL;
    HICON overLarge = large, overSmall = small;
    if (!GetIcon(texts[2], texts[3], &overLarge, &overSmall)) {
        // Without the overlay the printer still shows its model and default mark.
        *phiconLarge = large;
        *phiconSmall = small;
        return S_OK;
    }
    DestroyIcon(large);
    DestroyIcon(small);
    *phiconLarge = overLarge;
    *phiconSmall = overSmall;
    return S_OK;
}

}  // namespace foldext
