// The remote panel's view: the form (dialog 1000) with the setting tree and the pane host. Its
// first update passes the password gate, binds a printer, runs the startup checks and keeps one
// remote panel per printer.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <afxwin.h>
#include <commctrl.h>

#include "rpitem.h"

class CRPDoc;

// How the first read of the settings started.
enum class RPReadStart { Started, DefaultsLoaded, NotStarted };

class CRPView : public CFormView {
    DECLARE_DYNCREATE(CRPView)

public:
    CRPView();
    ~CRPView() override;
    CRPDoc* GetDocument() const;

    void OnInitialUpdate() override;
    // The checks that end the program when the bound printer cannot be served (also after a
    // printer change). On failure Exit is posted to the frame.
    bool StartupChecks();
    // A remote panel already open for this printer takes over: Exit is posted here, the other
    // comes to the front. True when one was found.
    bool HandOverToRunningPanel();

    // The title a remote panel for a printer shows.
    static std::string PanelTitle(const std::string& printerName);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;

    // The messages of the printer and of our transfers.
    void OnReadDone();
    void OnWriteDone();
    void OnStatusChange();
    void OnPageCountReady();
    // Hint 0 (after a successful write): every pane takes the record's values as its marked ones;
    // hint 1: every setting is refreshed.
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    // The setting whose pane is shown.
    CRPItem* CurrentItem() const { return m_current; }
    // The help topic of what lies under a point of the screen in window (the tree, a pane or
    // one of its controls), or 0 for a place outside the view.
    DWORD HelpTopicAt(HWND window, POINT screen) const;

    bool m_bSelecting = false;
    // A printer change waits for the outstanding write.
    bool m_bChangePending = false;
    // The printer item at the top of the tree, or NULL; its children are the settings.
    CRPRootItem* RootItem() const { return m_root.get(); }
    HTREEITEM RootTreeItem() const { return m_rootTreeItem; }
    // A fatal status has been reported once; it is not reported again.
    bool m_bReported = false;
    // Exit posted by the status reactions, counted for the whole process: it is posted once.
    static int s_exitPosted;

protected:
    BOOL OnDialogMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    // The gate: true when passed, false when the user cancelled.
    bool PassPasswordGate();
    void BindPrinterAtStart();
    // The printer selection, titled title when not empty: the chosen printer, or nothing when the
    // user cancelled.
    std::optional<std::string> RunPrinterSelection(const std::string& title);
    RPReadStart StartFirstRead();
    void BuildSettingTree();
    // Creates the printer item and shows it as the only item of the tree.
    void BuildRoot();
    void ClearSettingTree();
    // Inserts item, its children and its next siblings under parent.
    void InsertItems(CRPItem* item, HTREEITEM parent);
    HWND Tree() const;
    void RefreshSettings();
    // One setting brought in line with the record: its pane, its tree text, overlay and image.
    void RefreshItem(CRPItem* item, HTREEITEM handle);
    // The setting's pane, created the first time; the pane host holds it.
    void AttachPane(CRPItem* item);
    CRPItem* SelectedItem(HTREEITEM* handle = nullptr) const;
    HTREEITEM HandleOf(const CRPItem* item) const;
    // Hides the current setting's pane and shows item's instead.
    void MakeCurrent(CRPItem* item);
    void OnNotify(NMHDR* header, LRESULT* pResult);
    void OnTreeDoubleClick();
    void StepSelected(RPStep direction);
    void OnApply();
    void OnApplyCommand(UINT) { OnApply(); }
    void EnableTree(bool enable);
    void PostExit();
    // Reports a status that ends the program, once, and posts Exit once for the process.
    void ReportFatal(UINT text, UINT icon);
    void ReadSettings();

    void OnRead(UINT nID);
    void OnWrite(UINT nID);
    void OnDefaults(UINT nID);
    // Space and Shift+Space: the selected setting moves to its next or previous choice.
    void OnStep(UINT nID);
    // Tab, Shift+Tab, Enter: between the tree and the current setting's pane.
    void OnFocusKey(UINT nID);
    // Alt+Q to Alt+M: the group whose dialog the key opens, while it is the current setting.
    void OnGroupKey(UINT nID);
    // F1: the current setting's topic.
    void OnHelp(UINT nID);
    void OnUpdateHelp(CCmdUI* pCmdUI);
    void OnUpdateRead(CCmdUI* pCmdUI);
    void OnUpdateWrite(CCmdUI* pCmdUI);
    void OnUpdateDefaults(CCmdUI* pCmdUI);
    // Command 5004: the panel is bound to another printer (or the same one again).
    void OnChangePrinter(UINT nID);
    void OnUpdateChangePrinter(CCmdUI* pCmdUI);
    // The machine's printers may have changed: the panel ends when its printer is gone.
    void OnPrinterListChanged();
    // The bound printer's port changed: the panel cannot go on with it.
    void OnPortChanged();
    void OnTimer(UINT_PTR nIDEvent);

    std::unique_ptr<CRPRootItem> m_root;
    HTREEITEM m_rootTreeItem = nullptr;
    CRPItem* m_current = nullptr;
    // 16 by 16 pictures of the settings' choices; overlay 1 marks a setting that cannot be set.
    HIMAGELIST m_imageList = nullptr;
    // Every setting in the tree with its tree item, in insertion order.
    std::vector<std::pair<CRPItem*, HTREEITEM>> m_treeItems;
};
