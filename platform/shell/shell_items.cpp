// The item identifiers of the shell's own folders, written and read with every size checked.
#include "shell_objects.h"

#include <inkw/codepage.h>

#include <cstring>
#include <vector>

namespace inkw::shell {
namespace {

LPITEMIDLIST allocItem(const std::vector<BYTE>& body) {
    // The size field, the body, and the zero size that ends the list.
    size_t cb = sizeof(USHORT) + body.size();
    if (cb > 0xFFFF) return nullptr;
    auto* mem = static_cast<BYTE*>(CoTaskMemAlloc(cb + sizeof(USHORT)));
    if (!mem) return nullptr;
    USHORT size = static_cast<USHORT>(cb);
    std::memcpy(mem, &size, sizeof size);
    std::memcpy(mem + sizeof(USHORT), body.data(), body.size());
    std::memset(mem + cb, 0, sizeof(USHORT));
    return reinterpret_cast<LPITEMIDLIST>(mem);
}

// The bytes of the first identifier after its size field, when it is of the given kind.
bool bodyOf(PCUIDLIST_RELATIVE pidl, ItemKind kind, const BYTE*& body, size_t& size) {
    if (!pidl) return false;
    USHORT cb;
    std::memcpy(&cb, pidl, sizeof cb);
    if (cb < sizeof(USHORT) + 1) return false;
    body = reinterpret_cast<const BYTE*>(pidl) + sizeof(USHORT);
    size = cb - sizeof(USHORT);
    return body[0] == static_cast<BYTE>(kind);
}

void putText(std::vector<BYTE>& out, const std::string& s) {
    out.insert(out.end(), s.begin(), s.end());
    out.push_back(0);
}

// A zero-terminated text at `pos`; false when it runs past the identifier.
bool getText(const BYTE* body, size_t size, size_t& pos, std::string& out) {
    if (pos >= size) return false;
    const char* start = reinterpret_cast<const char*>(body + pos);
    size_t len = strnlen(start, size - pos);
    if (len == size - pos) return false;
    out.assign(start, len);
    pos += len + 1;
    return true;
}

void putDword(std::vector<BYTE>& out, DWORD v) {
    BYTE b[4];
    std::memcpy(b, &v, 4);
    out.insert(out.end(), b, b + 4);
}

}  // namespace

LPITEMIDLIST makeSpecialFolderItem(const CLSID& clsid) {
    std::vector<BYTE> body{static_cast<BYTE>(ItemKind::SpecialFolder), 0};
    const BYTE* g = reinterpret_cast<const BYTE*>(&clsid);
    body.insert(body.end(), g, g + sizeof(CLSID));
    return allocItem(body);
}

std::optional<CLSID> readSpecialFolderItem(PCUIDLIST_RELATIVE pidl) {
    const BYTE* body;
    size_t size;
    if (!bodyOf(pidl, ItemKind::SpecialFolder, body, size) || size != 2 + sizeof(CLSID)) return std::nullopt;
    CLSID clsid;
    std::memcpy(&clsid, body + 2, sizeof clsid);
    return clsid;
}

LPITEMIDLIST makePrinterItem(const PrinterItem& item) {
    std::vector<BYTE> body{static_cast<BYTE>(ItemKind::Printer), static_cast<BYTE>(item.entry)};
    putText(body, item.name);
    return allocItem(body);
}

std::optional<PrinterItem> readPrinterItem(PCUIDLIST_RELATIVE pidl) {
    const BYTE* body;
    size_t size;
    if (!bodyOf(pidl, ItemKind::Printer, body, size) || size < 3) return std::nullopt;
    PrinterItem item;
    if (body[1] > static_cast<BYTE>(PrinterEntry::Printer)) return std::nullopt;
    item.entry = static_cast<PrinterEntry>(body[1]);
    size_t pos = 2;
    if (!getText(body, size, pos, item.name)) return std::nullopt;
    return item;
}

LPITEMIDLIST makeNetworkItem(const NetworkItem& item) {
    std::vector<BYTE> body{static_cast<BYTE>(ItemKind::Network)};
    putDword(body, item.type);
    putDword(body, item.displayType);
    putDword(body, item.usage);
    putText(body, item.remoteName);
    putText(body, item.comment);
    putText(body, item.provider);
    return allocItem(body);
}

std::optional<NetworkItem> readNetworkItem(PCUIDLIST_RELATIVE pidl) {
    const BYTE* body;
    size_t size;
    if (!bodyOf(pidl, ItemKind::Network, body, size) || size < 13) return std::nullopt;
    NetworkItem item;
    std::memcpy(&item.type, body + 1, 4);
    std::memcpy(&item.displayType, body + 5, 4);
    std::memcpy(&item.usage, body + 9, 4);
    size_t pos = 13;
    if (!getText(body, size, pos, item.remoteName) || !getText(body, size, pos, item.comment) ||
        !getText(body, size, pos, item.provider))
        return std::nullopt;
    return item;
}

bool isSingle(PCUIDLIST_RELATIVE pidl) {
    if (!pidl) return false;
    USHORT cb;
    std::memcpy(&cb, pidl, sizeof cb);
    if (cb == 0) return false;
    USHORT next;
    std::memcpy(&next, reinterpret_cast<const BYTE*>(pidl) + cb, sizeof next);
    return next == 0;
}

HRESULT setStrRet(STRRET* out, const std::string& s) {
    if (!out) return E_INVALIDARG;
    out->uType = STRRET_CSTR;
    lstrcpynA(out->cStr, s.c_str(), MAX_PATH);
    return S_OK;
}

HRESULT bindRest(const ComPtr<IShellFolder>& folder, PCUIDLIST_RELATIVE pidl, LPBC pbc, REFIID riid,
                 void** ppv) {
    PCUIDLIST_RELATIVE rest = ILGetNext(pidl);
    return rest && rest->mkid.cb != 0 ? folder->BindToObject(rest, pbc, riid, ppv)
                                      : folder->QueryInterface(riid, ppv);
}

HRESULT compareResult(int order) {
    short code = order < 0 ? -1 : order > 0 ? 1 : 0;
    return MAKE_HRESULT(SEVERITY_SUCCESS, 0, static_cast<USHORT>(code));
}

std::string text(const char* utf8) { return inkw::cp932::fromUtf8(utf8); }

std::string addPrinterName() { return text("プリンタの追加"); }

}  // namespace inkw::shell
