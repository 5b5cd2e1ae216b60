// TLRHandler: the tool launcher as an extension element of the local printer folder. As a folder
// it hands out the context menu of a printer selection and the view extension of a local view;
// as that context menu it offers the status window, the remote panel and (on Windows 95 and 98)
// the location text of each selected printer.
#pragma once
#include <inkw/comserver.h>
#include <shlobj.h>

#include <vector>

namespace toolhand {

class TLRHandler final : public IShellFolder,
                         public IShellExtInit,
                         public IContextMenu,
                         public inkw::com::Object<TLRHandler> {
public:
    TLRHandler();
    ~TLRHandler() override;
    static const inkw::com::InterfaceEntry* interfaces();
    INKW_COM_IUNKNOWN

    // A handler holding copies of the items (the system printer folder's identifiers) and the
    // owner window; its IContextMenu in *ppv.
    static HRESULT createMenu(HWND owner, UINT cidl, PCUITEMID_CHILD_ARRAY apidl, void** ppv);

    // IShellFolder
    STDMETHODIMP ParseDisplayName(HWND, LPBC, LPOLESTR, ULONG*, PIDLIST_RELATIVE*, ULONG*) override;
    STDMETHODIMP EnumObjects(HWND, SHCONTF, IEnumIDList**) override;
    STDMETHODIMP BindToObject(PCUIDLIST_RELATIVE, LPBC, REFIID, void**) override;
    STDMETHODIMP BindToStorage(PCUIDLIST_RELATIVE, LPBC, REFIID, void**) override;
    STDMETHODIMP CompareIDs(LPARAM, PCUIDLIST_RELATIVE, PCUIDLIST_RELATIVE) override;
    STDMETHODIMP CreateViewObject(HWND, REFIID, void**) override;
    STDMETHODIMP GetAttributesOf(UINT, PCUITEMID_CHILD_ARRAY, SFGAOF*) override;
    STDMETHODIMP GetUIObjectOf(HWND hwndOwner, UINT cidl, PCUITEMID_CHILD_ARRAY apidl, REFIID riid,
                               UINT* rgfReserved, void** ppv) override;
    STDMETHODIMP GetDisplayNameOf(PCUITEMID_CHILD, SHGDNF, STRRET*) override;
    STDMETHODIMP SetNameOf(HWND, PCUITEMID_CHILD, LPCWSTR, SHGDNF, PITEMID_CHILD*) override;

    // IShellExtInit
    STDMETHODIMP Initialize(PCIDLIST_ABSOLUTE pidlFolder, IDataObject* pdtobj, HKEY hkeyProgID) override;

    // IContextMenu
    STDMETHODIMP QueryContextMenu(HMENU hmenu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast,
                                  UINT uFlags) override;
    STDMETHODIMP InvokeCommand(LPCMINVOKECOMMANDINFO pici) override;
    STDMETHODIMP GetCommandString(UINT_PTR idCmd, UINT uType, UINT* pReserved, LPSTR pszName,
                                  UINT cchMax) override;

private:
    // Windows 95 and 98 (the location command is offered there only).
    bool onWindows9x() const;
    bool anySupported() const;
    HRESULT runCommand(UINT verb, PCUITEMID_CHILD item);

    HWND owner_ = nullptr;
    std::vector<LPITEMIDLIST> items_;
    LPITEMIDLIST folder_ = nullptr;
    IUnknown* dataObject_ = nullptr;
    HKEY progId_ = nullptr;
    OSVERSIONINFOA version_{};
};

}  // namespace toolhand
