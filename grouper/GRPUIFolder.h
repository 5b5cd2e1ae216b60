// GRPUIFolder: the group printer element as the local printer folder creates it. It enumerates
// the surveyed printers and hands out the context menu, the wizard starter view and the column
// extension.
#pragma once
#include <inkw/comserver.h>
#include <shlobj.h>

#include <memory>

#include "survey.h"

namespace grouper {

class GRPUIFolder final : public IShellFolder, public IPersistFolder, public inkw::com::Object<GRPUIFolder> {
public:
    GRPUIFolder() = default;
    ~GRPUIFolder() override;
    static const inkw::com::InterfaceEntry* interfaces();
    INKW_COM_IUNKNOWN

    // IPersist
    STDMETHODIMP GetClassID(CLSID* pClassID) override;
    // IPersistFolder
    STDMETHODIMP Initialize(PCIDLIST_ABSOLUTE pidl) override;

    // IShellFolder
    STDMETHODIMP ParseDisplayName(HWND, LPBC, LPOLESTR, ULONG*, PIDLIST_RELATIVE*, ULONG*) override;
    STDMETHODIMP EnumObjects(HWND hwndOwner, SHCONTF grfFlags, IEnumIDList** ppenum) override;
    STDMETHODIMP BindToObject(PCUIDLIST_RELATIVE, LPBC, REFIID, void** ppv) override;
    STDMETHODIMP BindToStorage(PCUIDLIST_RELATIVE, LPBC, REFIID, void** ppv) override;
    STDMETHODIMP CompareIDs(LPARAM, PCUIDLIST_RELATIVE, PCUIDLIST_RELATIVE) override;
    STDMETHODIMP CreateViewObject(HWND hwndOwner, REFIID riid, void** ppv) override;
    STDMETHODIMP GetAttributesOf(UINT, PCUITEMID_CHILD_ARRAY, SFGAOF*) override;
    STDMETHODIMP GetUIObjectOf(HWND hwndOwner, UINT cidl, PCUITEMID_CHILD_ARRAY apidl, REFIID riid,
                               UINT* rgfReserved, void** ppv) override;
    STDMETHODIMP GetDisplayNameOf(PCUITEMID_CHILD pidl, SHGDNF uFlags, STRRET* pName) override;
    STDMETHODIMP SetNameOf(HWND, PCUITEMID_CHILD, LPCWSTR, SHGDNF, PITEMID_CHILD*) override;

private:
    LPITEMIDLIST location_ = nullptr;
    std::shared_ptr<const Survey> survey_;  // of the last enumeration
};

}  // namespace grouper
