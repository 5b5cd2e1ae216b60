// FLDLocalFolder: the local printer folder. It wraps the system printer folder (its printers,
// without the add-printer entry), gives each printer a composite icon, and keeps the extension
// elements registered beneath it.
#pragma once
#include <inkw/comserver.h>
#include <shlobj.h>

#include <vector>

#include "extensions.h"

namespace foldext {

class FLDLocalFolder final : public IShellFolder,
                             public IPersistFolder,
                             public inkw::com::Object<FLDLocalFolder> {
public:
    FLDLocalFolder() = default;
    ~FLDLocalFolder() override;
    static const inkw::com::InterfaceEntry* interfaces();
    INKW_COM_IUNKNOWN

    // The extension elements loaded at Initialize, in ORDER.
    const std::vector<ExtensionEntry>& extensions() const { return extensions_; }
    // The system printer folder it wraps (null when Initialize failed).
    IShellFolder* printers() const { return printers_.get(); }

    // IPersist
    STDMETHODIMP GetClassID(CLSID* pClassID) override;
    // IPersistFolder
    STDMETHODIMP Initialize(PCIDLIST_ABSOLUTE pidl) override;

    // IShellFolder
    STDMETHODIMP ParseDisplayName(HWND, LPBC, LPOLESTR, ULONG*, PIDLIST_RELATIVE*, ULONG*) override;
    STDMETHODIMP EnumObjects(HWND hwndOwner, SHCONTF grfFlags, IEnumIDList** ppenum) override;
    STDMETHODIMP BindToObject(PCUIDLIST_RELATIVE, LPBC, REFIID, void** ppv) override;
    STDMETHODIMP BindToStorage(PCUIDLIST_RELATIVE, LPBC, REFIID, void**) override;
    STDMETHODIMP CompareIDs(LPARAM lParam, PCUIDLIST_RELATIVE pidl1, PCUIDLIST_RELATIVE pidl2) override;
    STDMETHODIMP CreateViewObject(HWND hwndOwner, REFIID riid, void** ppv) override;
    STDMETHODIMP GetAttributesOf(UINT cidl, PCUITEMID_CHILD_ARRAY apidl, SFGAOF* rgfInOut) override;
    STDMETHODIMP GetUIObjectOf(HWND hwndOwner, UINT cidl, PCUITEMID_CHILD_ARRAY apidl, REFIID riid,
                               UINT* rgfReserved, void** ppv) override;
    STDMETHODIMP GetDisplayNameOf(PCUITEMID_CHILD pidl, SHGDNF uFlags, STRRET* pName) override;
    STDMETHODIMP SetNameOf(HWND, PCUITEMID_CHILD, LPCWSTR, SHGDNF, PITEMID_CHILD*) override;

private:
    void forget();
    LPITEMIDLIST location_ = nullptr;
    inkw::com::ComPtr<IShellFolder> printers_;
    std::vector<ExtensionEntry> extensions_;
};

}  // namespace foldext
