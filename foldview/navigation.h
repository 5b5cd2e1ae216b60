// What the tree pane keeps per item and hands the view pane per selection change.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

namespace foldview {

// The item data of each tree item.
struct TreeItemData {
    IShellFolder* parent = nullptr;   // the folder that holds the item (a reference is held)
    LPITEMIDLIST relative = nullptr;  // the item's own identifier (one level)
    LPITEMIDLIST absolute = nullptr;  // the parent's absolute list followed by the relative one

    static TreeItemData* make(IShellFolder* parent, LPCITEMIDLIST relative, LPCITEMIDLIST parentAbsolute);
    static void free(TreeItemData* data);
};

// One selection change, allocated with the shell allocator by the tree pane and freed by the
// view pane once it has handled it.
struct NavigationRecord {
    IShellFolder* newParent;
    LPITEMIDLIST newRelative;
    LPITEMIDLIST newAbsolute;
    HTREEITEM newItem;
    IShellFolder* oldParent;
    LPITEMIDLIST oldRelative;
    LPITEMIDLIST oldAbsolute;
    HTREEITEM oldItem;

    // Null when the new item has no data or memory runs out.
    static NavigationRecord* make(const TreeItemData* newData, HTREEITEM newItem, const TreeItemData* oldData,
                                  HTREEITEM oldItem);
    static void free(NavigationRecord* record);
};

}  // namespace foldview
