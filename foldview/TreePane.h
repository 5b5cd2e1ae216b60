// The tree pane: the folder hierarchy below the root folder in a tree control. Selecting an item
// makes the view pane show its folder; the pane also carries out the views' BrowseObject requests,
// rebuilds itself on refresh and remembers the selected top-level item between runs.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <map>
#include <string>

#include "frame_state.h"
#include "navigation.h"
#include "pane_window.h"

namespace foldview {

class TreePane {
public:
    static constexpr const char* kClassName = "TreePane";
    static bool registerClass() { return PaneWindow<TreePane>::registerClass(); }
    // Creates the pane as a visible child of the main window; its creation fills the tree.
    static HWND create(FrameState* state, const RECT& rect) {
        return PaneWindow<TreePane>::create(state, rect);
    }

private:
    friend class PaneWindow<TreePane>;
    explicit TreePane(FrameState* state) : state_(state) {}
    LRESULT onMessage(UINT msg, WPARAM wParam, LPARAM lParam);

    void onCreate();
    void onSize();
    LRESULT onNotify(NMHDR* header);
    void onItemExpanding(HTREEITEM item);
    void onSelectionChanged(HTREEITEM newItem, HTREEITEM oldItem);
    void onBrowse(LPCITEMIDLIST pidl);
    void onRefresh();
    void onSaveState();
    void onRestoreSelection();

    // Fills the children of parent (TVI_ROOT for the top level) from folder; parentData is null at
    // the top level.
    void fill(HTREEITEM parent, IShellFolder* folder, const TreeItemData* parentData);
    void sortChildren(HTREEITEM parent, IShellFolder* folder);
    int iconIndex(IShellFolder* folder, LPCITEMIDLIST item, UINT flag);
    void newImageList();
    void releaseAllData(HTREEITEM first);
    TreeItemData* dataOf(HTREEITEM item) const;
    std::string textOf(HTREEITEM item) const;

    FrameState* state_;
    HWND hwnd_ = nullptr;
    HWND tree_ = nullptr;
    HIMAGELIST images_ = nullptr;
    std::map<std::string, int> iconCache_;
    bool rebuilding_ = false;
    bool refreshing_ = false;
};

}  // namespace foldview
