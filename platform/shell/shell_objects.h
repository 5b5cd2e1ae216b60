// The shell's own namespace objects inside the platform: a reference-count base, the layouts of
// the item identifiers the desktop, printer and network folders hand out, and their makers.
#pragma once
#include <windows.h>
#include <shlobj.h>
#include <winnetwk.h>

#include <com/unknown.h>

#include <atomic>
#include <optional>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace inkw::shell {

// IUnknown over a table of interfaces; the derived class lists them in queryInterface.
using inkw::com::ComPtr;
using inkw::com::RefCounted;
#define INKW_SHELL_IUNKNOWN INKW_REFCOUNTED_IUNKNOWN

// Hands out `object`'s interface `riid` and drops the maker's reference.
template <typename T>
HRESULT handOut(T* object, REFIID riid, void** ppv) {
    if (!object) return E_OUTOFMEMORY;
    return ComPtr<T>::adopt(object)->QueryInterface(riid, ppv);
}

// GetAttributesOf of a folder: the attributes every item has in common, or E_INVALIDARG when an
// identifier is not one of the folder's. `read` turns an identifier into an item (std::optional).
template <typename Read, typename AttributesOf>
HRESULT commonAttributes(UINT cidl, PCUITEMID_CHILD_ARRAY apidl, SFGAOF* rgfInOut, Read read,
                         AttributesOf attributesOf) {
    if (!rgfInOut) return E_POINTER;
    if (cidl == 0) return S_OK;
    if (!apidl) return E_INVALIDARG;
    SFGAOF common = ~SFGAOF(0);
    for (UINT i = 0; i < cidl; ++i) {
        auto item = read(apidl[i]);
        if (!item) return E_INVALIDARG;
        common &= attributesOf(*item);
    }
    *rgfInOut &= common;
    return S_OK;
}

// Binding through a folder made for the first item of pidl: the rest of the list binds inside it,
// or, when there is no rest, the folder itself answers. Takes over the caller's reference.
HRESULT bindRest(const ComPtr<IShellFolder>& folder, PCUIDLIST_RELATIVE pidl, LPBC pbc, REFIID riid,
                 void** ppv);

// ---- Item identifiers --------------------------------------------------------------------
// Every identifier of these folders starts with its size and a kind byte; the rest is the
// kind's own. Identifiers come back from other modules, so every read checks the sizes.
enum class ItemKind : BYTE {
    SpecialFolder = 0x1F,  // a folder below the desktop: the kind byte, a pad byte, its CLSID
    Printer = 0x50,        // a printer folder item: the kind byte, the entry byte, the name
    Network = 0x51,        // a network item: the kind byte, its NETRESOURCE data
};

// The printer folder's add-printer entry and its printers.
enum class PrinterEntry : BYTE { AddPrinter = 0, Printer = 1 };

struct PrinterItem {
    PrinterEntry entry = PrinterEntry::Printer;
    std::string name;
};

struct NetworkItem {
    DWORD type = RESOURCETYPE_ANY;
    DWORD displayType = RESOURCEDISPLAYTYPE_GENERIC;
    DWORD usage = 0;
    std::string remoteName, comment, provider;
};

LPITEMIDLIST makeSpecialFolderItem(const CLSID& clsid);
std::optional<CLSID> readSpecialFolderItem(PCUIDLIST_RELATIVE pidl);
LPITEMIDLIST makePrinterItem(const PrinterItem& item);
std::optional<PrinterItem> readPrinterItem(PCUIDLIST_RELATIVE pidl);
LPITEMIDLIST makeNetworkItem(const NetworkItem& item);
std::optional<NetworkItem> readNetworkItem(PCUIDLIST_RELATIVE pidl);
// True when the identifier list holds exactly one identifier.
bool isSingle(PCUIDLIST_RELATIVE pidl);

// ---- Texts and results -------------------------------------------------------------------
// A text into a STRRET as STRRET_CSTR, cut to fit.
HRESULT setStrRet(STRRET* out, const std::string& text);
// The 16-bit signed ordering code CompareIDs answers.
HRESULT compareResult(int order);
// UTF-8 spellings of the stand-in's texts, in the system code page.
std::string text(const char* utf8);
// The name the add-printer entry shows.
std::string addPrinterName();

// ---- Folders -----------------------------------------------------------------------------
extern const CLSID kClsidPrinters;
extern const CLSID kClsidNetwork;
HRESULT createDesktopFolder(REFIID riid, void** ppv);
HRESULT createPrinterFolder(REFIID riid, void** ppv);
// A network folder at the container `at` (the neighbourhood itself when null).
// A share of a printer (opened as a printer rather than browsed).
inline bool isPrinterShare(const NetworkItem& item) {
    return item.displayType == RESOURCEDISPLAYTYPE_SHARE && item.type == RESOURCETYPE_PRINT;
}
HRESULT createNetworkFolder(const NetworkItem* at, REFIID riid, void** ppv);
// The printer folder's own view over `folder`.
HRESULT createPrinterView(HWND owner, IShellFolder* folder, REFIID riid, void** ppv);
// The network neighbourhood's view of the same make over `folder`.
HRESULT createNetworkView(HWND owner, IShellFolder* folder, REFIID riid, void** ppv);
HRESULT createPrinterMenu(HWND owner, UINT cidl, PCUITEMID_CHILD_ARRAY apidl, REFIID riid, void** ppv);

// ---- The spooler's printers ---------------------------------------------------------------
// A printer as the printer folder and its view show it.
struct PrinterRow {
    std::string name;
    DWORD attributes = 0, jobs = 0, status = 0;
    std::string comment;
};
// Every printer the spooler knows (local printers and connections), in one read of the spooler;
// empty when it cannot be read.
std::vector<PrinterRow> spoolerPrinters();
// One printer as the spooler reports it now, looked up by its name; nullopt when it has gone.
std::optional<PrinterRow> spoolerPrinter(const std::string& name);

// ---- Actions -----------------------------------------------------------------------------
// The add-printer action: asks for a printer name and a driver and adds the printer. Recorded in
// the machine's log of outside effects.
HRESULT runAddPrinter(HWND owner, bool noUi);
// Opening a printer's queue window, recorded as an outside effect.
HRESULT openPrinter(HWND owner, const std::string& name, const char* how);

}  // namespace inkw::shell
