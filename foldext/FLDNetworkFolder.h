// FLDNetworkFolder: the network printer folder. It wraps the system network neighbourhood (or a
// container inside it) and shows only containers and printer shares.
#pragma once
#include <inkw/comserver.h>
#include <shlobj.h>

namespace foldext {

class FLDNetworkFolder final : public IShellFolder,
                               public IPersistFolder,
                               public inkw::com::Object<FLDNetworkFolder> {
public:
    FLDNetworkFolder() = default;
    ~FLDNetworkFolder() override;
    static const inkw::com::InterfaceEntry* interfaces();
    INKW_COM_IUNKNOWN

    // IPersist
    STDMETHODIMP GetClassID(CLSID* pClassID) override;
    // IPersistFolder: pidl is relative to the network neighbourhood (empty for its top).
    STDMETHODIMP Initialize(PCIDLIST_ABSOLUTE pidl) override;

    // IShellFolder
    STDMETHODIMP ParseDisplayName(HWND, LPBC, LPOLESTR, ULONG*, PIDLIST_RELATIVE*, ULONG*) override;
    STDMETHODIMP EnumObjects(HWND hwndOwner, SHCONTF grfFlags, IEnumIDList** ppenum) override;
    STDMETHODIMP BindToObject(PCUIDLIST_RELATIVE pidl, LPBC pbc, REFIID riid, void** ppv) override;
    STDMETHODIMP BindToStorage(PCUIDLIST_RELATIVE, LPBC, REFIID, void**) override;
    STDMETHODIMP CompareIDs(LPARAM lParam, PCUIDLIST_RELATIVE pidl1, PCUIDLIST_RELATIVE pidl2) override;
    STDMETHODIMP CreateViewObject(HWND hwndOwner, REFIID riid, void** ppv) override;
    STDMETHODIMP GetAttributesOf(UINT cidl, PCUITEMID_CHILD_ARRAY apidl, SFGAOF* rgfInOut) override;
    STDMETHODIMP GetUIObjectOf(HWND hwndOwner, UINT cidl, PCUITEMID_CHILD_ARRAY apidl, REFIID riid,
                               UINT* rgfReserved, void** ppv) override;
    STDMETHODIMP GetDisplayNameOf(PCUITEMID_CHILD pidl, SHGDNF uFlags, STRRET* pName) override;
    STDMETHODIMP SetNameOf(HWND, PCUITEMID_CHILD, LPCWSTR, SHGDNF, PITEMID_CHILD*) override;

    // The system folder it wraps (null when Initialize failed).
    IShellFolder* wrapped() const { return wrapped_.get(); }

    // The system folder at a place of the neighbourhood (its top for a null or empty list).
    static HRESULT bindWrapped(PCUIDLIST_RELATIVE relative, IShellFolder** out);

private:
    LPITEMIDLIST relative_ = nullptr;
    inkw::com::ComPtr<IShellFolder> wrapped_;
};

}  // namespace foldext
