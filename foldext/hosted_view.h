// What the hosted local and network views share: the system view they create inside themselves
// and whose window they subclass, the browser wrapper it gets, the composite menu, the toolbar
// states, the selection's context menu, the pop-up menu, status texts and the File popup.
#pragma once
#include <inkw/comserver.h>
#include <commctrl.h>
#include <shlobj.h>

#include <vector>

#include "browser_wrapper.h"

namespace foldext {

class HostedView : public IShellView {
public:
    // IOleWindow
    STDMETHODIMP GetWindow(HWND* phwnd) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) override;
    // IShellView
    STDMETHODIMP TranslateAccelerator(MSG* pmsg) override;
    STDMETHODIMP EnableModeless(BOOL) override;
    STDMETHODIMP UIActivate(UINT uState) override;
    STDMETHODIMP GetCurrentInfo(LPFOLDERSETTINGS pfs) override;
    STDMETHODIMP AddPropertySheetPages(DWORD, LPFNSVADDPROPSHEETPAGE, LPARAM) override;
    STDMETHODIMP SelectItem(PCUITEMID_CHILD, SVSIF) override;
    STDMETHODIMP GetItemObject(UINT, REFIID, void** ppv) override;

protected:
    enum class Kind { Local, Network };
    HostedView(Kind kind, IShellFolder* folder, IShellFolder* system, HWND owner);
    virtual ~HostedView();

    // Creation steps both views share: keeps the arguments, makes the wrapper and the system
    // view, and creates the system view's window. The caller subclasses it.
    HRESULT createInner(IShellView* psvPrevious, LPCFOLDERSETTINGS pfs, IShellBrowser* psb, RECT* prcView,
                        BrowserWrapper* wrapper);
    // Finds the list control and its header below the system view's window.
    bool findList();
    bool subclassWindow();
    bool unsubclassWindow();
    bool subclassList();
    bool unsubclassList();
    // Lets go of everything the window needed (after the system view's window is gone).
    void releaseInner();

    void updateToolbarStates();
    bool selected() const;
    // The selection's context menu, made on demand (the items count only with focus).
    IContextMenu* selectionMenu();
    std::vector<LPCITEMIDLIST> selectedItems() const;
    LPCITEMIDLIST itemAt(int index) const;
    // Makes the system view write its own status text again.
    void forceStatusText();
    // Sends a message on to the system view's own window procedure.
    LRESULT passOn(UINT msg, WPARAM wParam, LPARAM lParam);
    // The system view's own command for a toolbar image (delete, properties), sent to it.
    void mapToSystemView(UINT image, WPARAM wParam, LPARAM lParam);

    // Messages of the system view's window, and what each view adds.
    virtual LRESULT onMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    virtual LRESULT onListNotify(NMHDR* header);
    virtual bool onOwnCommand(UINT command, WPARAM wParam, LPARAM lParam);
    virtual void onItemChanged(NMLISTVIEW* change);
    void onSelectionStateChanged(NMLISTVIEW* change);
    void onCommand(WPARAM wParam, LPARAM lParam);
    void onContextMenu(LPARAM lParam);
    void onMenuSelect(UINT item, UINT flags, HMENU menu);
    void onInitMenuPopup(HMENU popup);
    void fillFilePopup(HMENU file);
    void fillToolsPopup(HMENU tools);
    void onToolTip(NMTTDISPINFOA* info);
    void onSetFocus();

    Kind kind_;
    inkw::com::ComPtr<IShellFolder> folder_;  // foldext's folder
    inkw::com::ComPtr<IShellFolder> system_;  // the system folder it wraps
    HWND owner_ = nullptr;
    inkw::com::ComPtr<IShellBrowser> browser_;
    inkw::com::ComPtr<IShellBrowser> wrapperRef_;
    BrowserWrapper* wrapper_ = nullptr;  // kept alive by wrapperRef_
    inkw::com::ComPtr<IShellView> inner_;
    FOLDERSETTINGS settings_{FVM_ICON, 0};
    RECT rect_{};
    HWND window_ = nullptr, list_ = nullptr, header_ = nullptr;
    HWND toolbar_ = nullptr, status_ = nullptr;
    HMENU composite_ = nullptr;
    UINT uiState_ = SVUIA_DEACTIVATE;
    inkw::com::ComPtr<IContextMenu> selectionMenu_;
    bool forcingStatus_ = false;

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK listProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    WNDPROC oldWindowProc_ = nullptr, oldListProc_ = nullptr;
};

}  // namespace foldext
