// The system printer folder: the add-printer entry followed by every printer the spooler knows
// (local printers and connections), read afresh for each enumeration.
#include "item_list_enum.h"
#include <base/barrier.h>
#include "shell_objects.h"
#include "stock_icon.h"

#include <winspool.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace inkw::shell {
namespace {

// A spooler answer read into `buffer`: one call when the buffer is big enough, else again at the
// size the spooler asked for (with room to spare for printers added meanwhile).
template <typename Read>
bool readGrowing(std::vector<BYTE>& buffer, Read read, DWORD* used = nullptr) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD needed = 0;
        if (read(buffer.data(), static_cast<DWORD>(buffer.size()), &needed)) {
            if (used) *used = needed;
            return true;
        }
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed <= buffer.size()) return false;
        // A little room beyond what was asked, for printers added before the next read.
        buffer.resize(needed + needed / 8);
    }
    return false;
}

PrinterRow rowOf(const PRINTER_INFO_2A& info) {
    PrinterRow row;
    row.name = info.pPrinterName;
    row.attributes = info.Attributes;
    row.jobs = info.cJobs;
    row.status = info.Status;
    if (info.pComment) row.comment = info.pComment;
    return row;
}

}  // namespace

std::vector<PrinterRow> spoolerPrinters() {
    // One read of the spooler: the buffer starts at the size the last enumeration needed.
    static std::atomic<size_t> lastSize{4096};
    DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    std::vector<BYTE> buffer(std::max<size_t>(lastSize.load(), 4096));
    DWORD returned = 0, used = 0;
    if (!readGrowing(
            buffer,
            [&](BYTE* data, DWORD size, DWORD* needed) {
                return EnumPrintersA(flags, nullptr, 2, data, size, needed, &returned);
            },
            &used))
        return {};
    // What this read needed, with room to grow: a machine with fewer printers starts smaller.
    lastSize = static_cast<size_t>(used) + used / 8;
    std::vector<PrinterRow> rows;
    rows.reserve(returned);
    auto* info = reinterpret_cast<PRINTER_INFO_2A*>(buffer.data());
    for (DWORD i = 0; i < returned; ++i)
        if (info[i].pPrinterName) rows.push_back(rowOf(info[i]));
    return rows;
}

std::optional<PrinterRow> spoolerPrinter(const std::string& name) {
    HANDLE h = nullptr;
    if (!OpenPrinterA(const_cast<LPSTR>(name.c_str()), &h, nullptr)) return std::nullopt;
    std::vector<BYTE> buffer(2048);
    std::optional<PrinterRow> row;
    if (readGrowing(buffer, [&](BYTE* data, DWORD size, DWORD* needed) {
            return GetPrinterA(h, 2, data, size, needed);
        }))
        row = rowOf(*reinterpret_cast<PRINTER_INFO_2A*>(buffer.data()));
    ClosePrinter(h);
    return row;
}

namespace {

// The attributes of a printer as the spooler reports it now; nullopt when it has gone. One lookup
// of the printer by its name, so that asking for every item of a large folder stays flat.
std::optional<DWORD> printerAttributes(const std::string& name) {
    std::optional<PrinterRow> row = spoolerPrinter(name);
    if (!row) return std::nullopt;
    return row->attributes;
}

// What the printer folder lists: the add-printer entry first, then the spooler's printers.
// Printers are not folders: a request for folders only lists nothing.
std::vector<PrinterItem> printerFolderItems(SHCONTF flags) {
    std::vector<PrinterItem> items;
    if (!(flags & SHCONTF_NONFOLDERS)) return items;
    items.push_back({PrinterEntry::AddPrinter, addPrinterName()});
    for (PrinterRow& row : spoolerPrinters()) items.push_back({PrinterEntry::Printer, std::move(row.name)});
    return items;
}

using PrinterEnum = ItemListEnum<PrinterItem, makePrinterItem>;

class PrinterFolder final : public IShellFolder, public IPersistFolder, public RefCounted<PrinterFolder> {
public:
    INKW_COM_INTERFACES(INKW_COM_ENTRY(PrinterFolder, IShellFolder),
                        INKW_COM_ENTRY(PrinterFolder, IPersistFolder),
                        inkw::com::interfaceEntry<PrinterFolder, IPersistFolder>(IID_IPersist))

    // IPersist, IPersistFolder
    STDMETHODIMP GetClassID(CLSID* pClassID) noexcept override {
        if (!pClassID) return E_POINTER;
        *pClassID = kClsidPrinters;
        return S_OK;
    }
    STDMETHODIMP Initialize(PCIDLIST_ABSOLUTE) noexcept override {
        return S_OK;
    }  // one printer folder per machine

    // IShellFolder
    STDMETHODIMP ParseDisplayName(HWND, LPBC, LPOLESTR pszDisplayName, ULONG* pchEaten,
                                  PIDLIST_RELATIVE* ppidl, ULONG* pdwAttributes) override {
        return inkw::barrier::hresult("ParseDisplayName", [&]() -> HRESULT {
            if (!ppidl) return E_INVALIDARG;
            *ppidl = nullptr;
            if (!pszDisplayName) return E_INVALIDARG;
            int n = WideCharToMultiByte(CP_ACP, 0, pszDisplayName, -1, nullptr, 0, nullptr, nullptr);
            std::string name(n > 0 ? n : 1, '\0');
            WideCharToMultiByte(CP_ACP, 0, pszDisplayName, -1, name.data(), n, nullptr, nullptr);
            name.resize(lstrlenA(name.c_str()));
            PrinterItem item;
            if (lstrcmpiA(name.c_str(), addPrinterName().c_str()) == 0) {
                item = {PrinterEntry::AddPrinter, addPrinterName()};
            } else {
                bool found = false;
                for (const PrinterRow& row : spoolerPrinters()) {
                    if (lstrcmpiA(row.name.c_str(), name.c_str()) != 0) continue;
                    item = {PrinterEntry::Printer, row.name};
                    found = true;
                    break;
                }
                if (!found) return HRESULT_FROM_WIN32(ERROR_INVALID_PRINTER_NAME);
            }
            *ppidl = makePrinterItem(item);
            if (!*ppidl) return E_OUTOFMEMORY;
            if (pchEaten) {
                ULONG eaten = 0;
                while (pszDisplayName[eaten]) ++eaten;
                *pchEaten = eaten;
            }
            if (pdwAttributes) {
                PCUITEMID_CHILD one[] = {*ppidl};
                GetAttributesOf(1, one, pdwAttributes);
            }
            return S_OK;
        });
    }
    STDMETHODIMP EnumObjects(HWND, SHCONTF grfFlags, IEnumIDList** ppenum) override {
        return inkw::barrier::hresult("EnumObjects", [&]() -> HRESULT {
            if (!ppenum) return E_POINTER;
            *ppenum = new (std::nothrow) PrinterEnum(printerFolderItems(grfFlags));
            return *ppenum ? S_OK : E_OUTOFMEMORY;
        });
    }
    STDMETHODIMP BindToObject(PCUIDLIST_RELATIVE, LPBC, REFIID, void** ppv) override {
        return inkw::barrier::hresult("BindToObject", [&]() -> HRESULT {
            // A printer holds no items to browse.
            if (ppv) *ppv = nullptr;
            return E_INVALIDARG;
        });
    }
    STDMETHODIMP BindToStorage(PCUIDLIST_RELATIVE, LPBC, REFIID, void** ppv) noexcept override {
        if (ppv) *ppv = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP CompareIDs(LPARAM, PCUIDLIST_RELATIVE pidl1, PCUIDLIST_RELATIVE pidl2) override {
        return inkw::barrier::hresult("CompareIDs", [&]() -> HRESULT {
            std::optional<PrinterItem> a = readPrinterItem(pidl1), b = readPrinterItem(pidl2);
            if (!a || !b) return E_INVALIDARG;
            // The add-printer entry leads; printers follow by name.
            if (a->entry != b->entry) return compareResult(a->entry == PrinterEntry::AddPrinter ? -1 : 1);
            return compareResult(lstrcmpiA(a->name.c_str(), b->name.c_str()));
        });
    }
    STDMETHODIMP CreateViewObject(HWND hwndOwner, REFIID riid, void** ppv) override {
        return inkw::barrier::hresult("CreateViewObject", [&]() -> HRESULT {
            if (!ppv) return E_POINTER;
            *ppv = nullptr;
            if (IsEqualGUID(riid, IID_IContextMenu))
                return createPrinterMenu(hwndOwner, 0, nullptr, riid, ppv);
            if (IsEqualGUID(riid, IID_IShellView)) return createPrinterView(hwndOwner, this, riid, ppv);
            return E_NOINTERFACE;
        });
    }
    STDMETHODIMP GetAttributesOf(UINT cidl, PCUITEMID_CHILD_ARRAY apidl, SFGAOF* rgfInOut) override {
        return inkw::barrier::hresult("GetAttributesOf", [&]() -> HRESULT {
            // Only whether a printer is shared asks the spooler, and only when it is asked for.
            const bool askShared = rgfInOut && (*rgfInOut & SFGAO_SHARE);
            return commonAttributes(
                cidl, apidl, rgfInOut, [](PCUITEMID_CHILD id) { return readPrinterItem(id); },
                [askShared](const PrinterItem& item) { return attributesOf(item, askShared); });
        });
    }
    STDMETHODIMP GetUIObjectOf(HWND hwndOwner, UINT cidl, PCUITEMID_CHILD_ARRAY apidl, REFIID riid, UINT*,
                               void** ppv) override {
        return inkw::barrier::hresult("GetUIObjectOf", [&]() -> HRESULT {
            if (!ppv) return E_POINTER;
            *ppv = nullptr;
            if (cidl && !apidl) return E_INVALIDARG;
            for (UINT i = 0; i < cidl; ++i)
                if (!readPrinterItem(apidl[i])) return E_INVALIDARG;
            if (IsEqualGUID(riid, IID_IExtractIconA)) {
                if (cidl != 1) return E_INVALIDARG;
                std::optional<PrinterItem> item = readPrinterItem(apidl[0]);
                if (item->entry == PrinterEntry::AddPrinter) return createStockIcon("addprinter", riid, ppv);
                std::optional<DWORD> attributes = printerAttributes(item->name);
                bool network = item->name.rfind("\\\\", 0) == 0;
                bool shared = attributes && (*attributes & PRINTER_ATTRIBUTE_SHARED);
                return createStockIcon(network  ? "printer-network"
                                       : shared ? "printer-shared"
                                                : "printer",
                                       riid, ppv);
            }
            if (IsEqualGUID(riid, IID_IContextMenu)) {
                if (cidl == 0) return E_INVALIDARG;
                return createPrinterMenu(hwndOwner, cidl, apidl, riid, ppv);
            }
            return E_NOINTERFACE;
        });
    }
    STDMETHODIMP GetDisplayNameOf(PCUITEMID_CHILD pidl, SHGDNF, STRRET* pName) override {
        return inkw::barrier::hresult("GetDisplayNameOf", [&]() -> HRESULT {
            if (!pName) return E_POINTER;
            std::optional<PrinterItem> item = readPrinterItem(pidl);
            if (!item) return E_INVALIDARG;
            // A printer is known by its spooler name in every form.
            return setStrRet(pName, item->name);
        });
    }
    STDMETHODIMP SetNameOf(HWND, PCUITEMID_CHILD, LPCWSTR, SHGDNF, PITEMID_CHILD* ppidlOut) override {
        return inkw::barrier::hresult("SetNameOf", [&]() -> HRESULT {
            // Renaming printers through the folder is not built.
            if (ppidlOut) *ppidlOut = nullptr;
            return E_NOTIMPL;
        });
    }

private:
    static SFGAOF attributesOf(const PrinterItem& item, bool askShared) {
        if (item.entry == PrinterEntry::AddPrinter) return SFGAO_CANLINK;
        SFGAOF a = SFGAO_CANLINK | SFGAO_CANDELETE | SFGAO_CANRENAME | SFGAO_HASPROPSHEET | SFGAO_DROPTARGET;
        if (!askShared) return a;
        std::optional<DWORD> attributes = printerAttributes(item.name);
        if (attributes && (*attributes & PRINTER_ATTRIBUTE_SHARED)) a |= SFGAO_SHARE;
        return a;
    }
};

}  // namespace

HRESULT createPrinterFolder(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    return handOut(new (std::nothrow) PrinterFolder, riid, ppv);
}

}  // namespace inkw::shell
