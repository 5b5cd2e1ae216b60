/* The shell's namespace interfaces that the suite implements or calls, with their structures and
   constants. Method order is the documented slot order. */
#pragma once
#pragma GCC visibility push(default)
#include "windows.h"
#include "objbase.h"
#include "oleidl.h"
#include "shtypes.h"
#include "commctrl.h"

INKW_EXTERN_C const IID IID_IPersist;
INKW_EXTERN_C const IID IID_IPersistFolder;
INKW_EXTERN_C const IID IID_IShellFolder;
INKW_EXTERN_C const IID IID_IEnumIDList;
INKW_EXTERN_C const IID IID_IShellView;
INKW_EXTERN_C const IID IID_IShellBrowser;
INKW_EXTERN_C const IID IID_IContextMenu;
INKW_EXTERN_C const IID IID_IContextMenu2;
INKW_EXTERN_C const IID IID_IExtractIconA;
INKW_EXTERN_C const IID IID_IExtractIconW;
INKW_EXTERN_C const IID IID_IShellExtInit;
INKW_EXTERN_C const IID IID_IBindCtx;
INKW_EXTERN_C const IID IID_IDropTarget;
INKW_EXTERN_C const CLSID CLSID_ShellDesktop;

interface IBindCtx; /* passed through, never used by the suite */
typedef IBindCtx* LPBC;

/* ---- IPersist, IPersistFolder ---- */
interface IPersist : public IUnknown {
    STDMETHOD(GetClassID)(CLSID* pClassID) PURE;
};
interface IPersistFolder : public IPersist {
    STDMETHOD(Initialize)(PCIDLIST_ABSOLUTE pidl) PURE;
};
typedef IPersistFolder* LPPERSISTFOLDER;

/* ---- IEnumIDList ---- */
interface IEnumIDList : public IUnknown {
    STDMETHOD(Next)(ULONG celt, PITEMID_CHILD* rgelt, ULONG* pceltFetched) PURE;
    STDMETHOD(Skip)(ULONG celt) PURE;
    STDMETHOD(Reset)() PURE;
    STDMETHOD(Clone)(IEnumIDList** ppenum) PURE;
};
typedef IEnumIDList* LPENUMIDLIST;

/* ---- IShellFolder ---- */
typedef DWORD SHCONTF;
#define SHCONTF_FOLDERS 0x0020
#define SHCONTF_NONFOLDERS 0x0040
#define SHCONTF_INCLUDEHIDDEN 0x0080

typedef ULONG SFGAOF;
#define SFGAO_CANCOPY 0x00000001L
#define SFGAO_CANMOVE 0x00000002L
#define SFGAO_CANLINK 0x00000004L
#define SFGAO_CANRENAME 0x00000010L
#define SFGAO_CANDELETE 0x00000020L
#define SFGAO_HASPROPSHEET 0x00000040L
#define SFGAO_DROPTARGET 0x00000100L
#define SFGAO_CAPABILITYMASK 0x00000177L
#define SFGAO_GHOSTED 0x00008000L
#define SFGAO_LINK 0x00010000L
#define SFGAO_SHARE 0x00020000L
#define SFGAO_READONLY 0x00040000L
#define SFGAO_HIDDEN 0x00080000L
#define SFGAO_DISPLAYATTRMASK 0x000FC000L
#define SFGAO_NONENUMERATED 0x00100000L
#define SFGAO_NEWCONTENT 0x00200000L
#define SFGAO_VALIDATE 0x01000000L
#define SFGAO_REMOVABLE 0x02000000L
#define SFGAO_COMPRESSED 0x04000000L
#define SFGAO_BROWSABLE 0x08000000L
#define SFGAO_FILESYSANCESTOR 0x10000000L
#define SFGAO_FOLDER 0x20000000L
#define SFGAO_FILESYSTEM 0x40000000L
#define SFGAO_HASSUBFOLDER 0x80000000L
#define SFGAO_CONTENTSMASK 0x80000000L

typedef DWORD SHGDNF;
#define SHGDN_NORMAL 0x0000
#define SHGDN_INFOLDER 0x0001
#define SHGDN_FOREDITING 0x1000
#define SHGDN_INCLUDE_NONFILESYS 0x2000
#define SHGDN_FORADDRESSBAR 0x4000
#define SHGDN_FORPARSING 0x8000

interface IShellFolder : public IUnknown {
    STDMETHOD(ParseDisplayName)
    (HWND hwnd, LPBC pbc, LPOLESTR pszDisplayName, ULONG* pchEaten, PIDLIST_RELATIVE* ppidl,
     ULONG* pdwAttributes) PURE;
    STDMETHOD(EnumObjects)(HWND hwnd, SHCONTF grfFlags, IEnumIDList** ppenumIDList) PURE;
    STDMETHOD(BindToObject)(PCUIDLIST_RELATIVE pidl, LPBC pbc, REFIID riid, void** ppv) PURE;
    STDMETHOD(BindToStorage)(PCUIDLIST_RELATIVE pidl, LPBC pbc, REFIID riid, void** ppv) PURE;
    STDMETHOD(CompareIDs)(LPARAM lParam, PCUIDLIST_RELATIVE pidl1, PCUIDLIST_RELATIVE pidl2) PURE;
    STDMETHOD(CreateViewObject)(HWND hwndOwner, REFIID riid, void** ppv) PURE;
    STDMETHOD(GetAttributesOf)(UINT cidl, PCUITEMID_CHILD_ARRAY apidl, SFGAOF* rgfInOut) PURE;
    STDMETHOD(GetUIObjectOf)
    (HWND hwndOwner, UINT cidl, PCUITEMID_CHILD_ARRAY apidl, REFIID riid, UINT* rgfReserved, void** ppv) PURE;
    STDMETHOD(GetDisplayNameOf)(PCUITEMID_CHILD pidl, SHGDNF uFlags, STRRET* pName) PURE;
    STDMETHOD(SetNameOf)
    (HWND hwnd, PCUITEMID_CHILD pidl, LPCWSTR pszName, SHGDNF uFlags, PITEMID_CHILD* ppidlOut) PURE;
};
typedef IShellFolder* LPSHELLFOLDER;

/* ---- IShellView, IShellBrowser ---- */
#define FVM_ICON 1
#define FVM_SMALLICON 2
#define FVM_LIST 3
#define FVM_DETAILS 4

#define FWF_AUTOARRANGE 0x0001
#define FWF_ABBREVIATEDNAMES 0x0002
#define FWF_SNAPTOGRID 0x0004
#define FWF_OWNERDATA 0x0008
#define FWF_BESTFITWINDOW 0x0010
#define FWF_DESKTOP 0x0020
#define FWF_SINGLESEL 0x0040
#define FWF_NOSUBFOLDERS 0x0080
#define FWF_TRANSPARENT 0x0100
#define FWF_NOCLIENTEDGE 0x0200
#define FWF_NOSCROLL 0x0400
#define FWF_ALIGNLEFT 0x0800
#define FWF_SINGLECLICKACTIVATE 0x8000

typedef struct FOLDERSETTINGS {
    UINT ViewMode;
    UINT fFlags;
} FOLDERSETTINGS, *LPFOLDERSETTINGS;
typedef const FOLDERSETTINGS* LPCFOLDERSETTINGS;

#define SVUIA_DEACTIVATE 0
#define SVUIA_ACTIVATE_NOFOCUS 1
#define SVUIA_ACTIVATE_FOCUS 2
#define SVUIA_INPLACEACTIVATE 3

#define SVSI_DESELECT 0x0000
#define SVSI_SELECT 0x0001
#define SVSI_EDIT 0x0003
#define SVSI_DESELECTOTHERS 0x0004
#define SVSI_ENSUREVISIBLE 0x0008
#define SVSI_FOCUSED 0x0010
typedef UINT SVSIF;

#define SVGIO_BACKGROUND 0x0000
#define SVGIO_SELECTION 0x0001
#define SVGIO_ALLVIEW 0x0002

typedef BOOL(CALLBACK* LPFNSVADDPROPSHEETPAGE)(HPROPSHEETPAGE, LPARAM);

typedef struct _OLEMENUGROUPWIDTHS {
    LONG width[6];
} OLEMENUGROUPWIDTHS, *LPOLEMENUGROUPWIDTHS;
typedef HGLOBAL HOLEMENU;

/* Menu and control identifiers between a browser and its view. */
#define FCIDM_SHVIEWFIRST 0x0000
#define FCIDM_SHVIEWLAST 0x7fff
#define FCIDM_BROWSERFIRST 0xa000
#define FCIDM_BROWSERLAST 0xbf00
#define FCIDM_GLOBALFIRST 0x8000
#define FCIDM_GLOBALLAST 0x9fff
#define FCIDM_MENU_FILE (FCIDM_GLOBALFIRST + 0x0000)
#define FCIDM_MENU_EDIT (FCIDM_GLOBALFIRST + 0x0040)
#define FCIDM_MENU_VIEW (FCIDM_GLOBALFIRST + 0x0080)
#define FCIDM_MENU_VIEW_SEP_OPTIONS (FCIDM_GLOBALFIRST + 0x0081)
#define FCIDM_MENU_TOOLS (FCIDM_GLOBALFIRST + 0x00c0)
#define FCIDM_MENU_TOOLS_SEP_GOTO (FCIDM_GLOBALFIRST + 0x00c1)
#define FCIDM_MENU_HELP (FCIDM_GLOBALFIRST + 0x0100)
#define FCIDM_MENU_FIND (FCIDM_GLOBALFIRST + 0x0140)
#define FCIDM_MENU_EXPLORE (FCIDM_GLOBALFIRST + 0x0150)
#define FCIDM_MENU_FAVORITES (FCIDM_GLOBALFIRST + 0x0170)
#define FCIDM_TOOLBAR (FCIDM_BROWSERFIRST + 0)
#define FCIDM_STATUS (FCIDM_BROWSERFIRST + 1)

#define FCW_STATUS 0x0001
#define FCW_TOOLBAR 0x0002
#define FCW_TREE 0x0003
#define FCW_INTERNETBAR 0x0006
#define FCW_PROGRESS 0x0008

#define FCT_MERGE 0x0001
#define FCT_CONFIGABLE 0x0002
#define FCT_ADDTOEND 0x0004

#define SBSP_DEFBROWSER 0x0000
#define SBSP_SAMEBROWSER 0x0001
#define SBSP_NEWBROWSER 0x0002
#define SBSP_DEFMODE 0x0000
#define SBSP_OPENMODE 0x0010
#define SBSP_EXPLOREMODE 0x0020
#define SBSP_ABSOLUTE 0x0000
#define SBSP_RELATIVE 0x1000
#define SBSP_PARENT 0x2000
#define SBSP_NAVIGATEBACK 0x4000
#define SBSP_NAVIGATEFORWARD 0x8000

typedef LPTBBUTTON LPTBBUTTONSB;

interface IShellBrowser;

interface IShellView : public IOleWindow {
    STDMETHOD(TranslateAccelerator)(MSG* pmsg) PURE;
    STDMETHOD(EnableModeless)(BOOL fEnable) PURE;
    STDMETHOD(UIActivate)(UINT uState) PURE;
    STDMETHOD(Refresh)() PURE;
    STDMETHOD(CreateViewWindow)
    (IShellView* psvPrevious, LPCFOLDERSETTINGS pfs, IShellBrowser* psb, RECT* prcView, HWND* phWnd) PURE;
    STDMETHOD(DestroyViewWindow)() PURE;
    STDMETHOD(GetCurrentInfo)(LPFOLDERSETTINGS pfs) PURE;
    STDMETHOD(AddPropertySheetPages)(DWORD dwReserved, LPFNSVADDPROPSHEETPAGE pfn, LPARAM lparam) PURE;
    STDMETHOD(SaveViewState)() PURE;
    STDMETHOD(SelectItem)(PCUITEMID_CHILD pidlItem, SVSIF uFlags) PURE;
    STDMETHOD(GetItemObject)(UINT uItem, REFIID riid, void** ppv) PURE;
};
typedef IShellView* LPSHELLVIEW;

interface IShellBrowser : public IOleWindow {
    STDMETHOD(InsertMenusSB)(HMENU hmenuShared, LPOLEMENUGROUPWIDTHS lpMenuWidths) PURE;
    STDMETHOD(SetMenuSB)(HMENU hmenuShared, HOLEMENU holemenuRes, HWND hwndActiveObject) PURE;
    STDMETHOD(RemoveMenusSB)(HMENU hmenuShared) PURE;
    STDMETHOD(SetStatusTextSB)(LPCOLESTR pszStatusText) PURE;
    STDMETHOD(EnableModelessSB)(BOOL fEnable) PURE;
    STDMETHOD(TranslateAcceleratorSB)(MSG* pmsg, WORD wID) PURE;
    STDMETHOD(BrowseObject)(PCUIDLIST_RELATIVE pidl, UINT wFlags) PURE;
    STDMETHOD(GetViewStateStream)(DWORD grfMode, IStream** ppStrm) PURE;
    STDMETHOD(GetControlWindow)(UINT id, HWND* phwnd) PURE;
    STDMETHOD(SendControlMsg)(UINT id, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pret) PURE;
    STDMETHOD(QueryActiveShellView)(IShellView** ppshv) PURE;
    STDMETHOD(OnViewWindowActive)(IShellView* pshv) PURE;
    STDMETHOD(SetToolbarItems)(LPTBBUTTONSB lpButtons, UINT nButtons, UINT uFlags) PURE;
};
typedef IShellBrowser* LPSHELLBROWSER;

/* ---- IContextMenu ---- */
#define CMF_NORMAL 0x00000000
#define CMF_DEFAULTONLY 0x00000001
#define CMF_VERBSONLY 0x00000002
#define CMF_EXPLORE 0x00000004
#define CMF_NOVERBS 0x00000008
#define CMF_CANRENAME 0x00000010
#define CMF_NODEFAULT 0x00000020
#define CMF_INCLUDESTATIC 0x00000040
#define CMF_RESERVED 0xffff0000

#define GCS_VERBA 0x00000000
#define GCS_HELPTEXTA 0x00000001
#define GCS_VALIDATEA 0x00000002
#define GCS_VERBW 0x00000004
#define GCS_HELPTEXTW 0x00000005
#define GCS_VALIDATEW 0x00000006
#define GCS_UNICODE 0x00000004

#define CMIC_MASK_HOTKEY 0x00000020
#define CMIC_MASK_ICON 0x00000010
#define CMIC_MASK_FLAG_NO_UI 0x00000400
#define CMIC_MASK_NO_CONSOLE 0x00008000
#define CMIC_MASK_ASYNCOK 0x00100000

typedef struct _CMINVOKECOMMANDINFO {
    DWORD cbSize;
    DWORD fMask;
    HWND hwnd;
    LPCSTR lpVerb; /* a verb, or MAKEINTRESOURCE(command offset) */
    LPCSTR lpParameters;
    LPCSTR lpDirectory;
    int nShow;
    DWORD dwHotKey;
    HANDLE hIcon;
} CMINVOKECOMMANDINFO, *LPCMINVOKECOMMANDINFO;

interface IContextMenu : public IUnknown {
    STDMETHOD(QueryContextMenu)
    (HMENU hmenu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast, UINT uFlags) PURE;
    STDMETHOD(InvokeCommand)(LPCMINVOKECOMMANDINFO pici) PURE;
    STDMETHOD(GetCommandString)(UINT_PTR idCmd, UINT uType, UINT* pReserved, LPSTR pszName, UINT cchMax) PURE;
};
typedef IContextMenu* LPCONTEXTMENU;

interface IContextMenu2 : public IContextMenu {
    STDMETHOD(HandleMenuMsg)(UINT uMsg, WPARAM wParam, LPARAM lParam) PURE;
};

/* ---- IExtractIcon ---- */
#define GIL_OPENICON 0x0001
#define GIL_FORSHELL 0x0002
#define GIL_ASYNC 0x0020
#define GIL_SIMULATEDOC 0x0001
#define GIL_PERINSTANCE 0x0002
#define GIL_PERCLASS 0x0004
#define GIL_NOTFILENAME 0x0008
#define GIL_DONTCACHE 0x0010

interface IExtractIconA : public IUnknown {
    STDMETHOD(GetIconLocation)(UINT uFlags, LPSTR pszIconFile, UINT cchMax, int* piIndex, UINT* pwFlags) PURE;
    STDMETHOD(Extract)
    (LPCSTR pszFile, UINT nIconIndex, HICON* phiconLarge, HICON* phiconSmall, UINT nIconSize) PURE;
};
typedef IExtractIconA* LPEXTRACTICONA;

/* ---- IShellExtInit ---- */
interface IDataObject;
interface IShellExtInit : public IUnknown {
    STDMETHOD(Initialize)(PCIDLIST_ABSOLUTE pidlFolder, IDataObject* pdtobj, HKEY hkeyProgID) PURE;
};
#pragma GCC visibility pop
