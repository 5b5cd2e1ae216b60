// The extension elements of the local printer folder: loaded from the second NameSpace level,
// ordered by ORDER, and gated by the hosting browser's mode.
#pragma once
#include <inkw/comserver.h>
#include <shlobj.h>

#include <vector>

namespace foldext {

struct ExtensionEntry {
    inkw::com::ComPtr<IShellFolder> folder;
    CLSID clsid;
    DWORD order;       // 0xFFFFFFFF when missing: last
    DWORD attributes;  // 0xFFFFFFFF when missing
};

// ATTRIBUTES bit 1: the element takes part outside administrator mode too.
constexpr DWORD kExtensionInEveryMode = 0x2;

// Loads the list sorted by ORDER (stable). S_FALSE, with an empty list, when the key does not open.
HRESULT loadLocalExtensions(std::vector<ExtensionEntry>& out);

// Whether an element takes part under a browser (which may be NULL or offer no IExpShellBrowser).
bool extensionTakesPart(const ExtensionEntry& entry, IUnknown* browser);

// The browser of the last local view window created; the view that set it clears it when its
// window goes, so the pointer never outlives the browser. No reference is held here.
void setLastViewBrowser(IShellBrowser* browser);
void clearLastViewBrowser(IShellBrowser* browser);
IShellBrowser* lastViewBrowser();

}  // namespace foldext
