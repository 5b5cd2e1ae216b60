// The tree view ("SysTreeView32"): items in a hierarchy, expanded and collapsed with buttons, one
// selected item (the caret), texts and child counts that the parent may give by callback.
#pragma once
#include "comctl.h"

namespace inkw::comctl {

LRESULT CALLBACK treeViewProc(HWND, UINT, WPARAM, LPARAM);

class TreeView {
public:
    struct State;
    struct Node;
    static LRESULT onInsertItem(HWND hwnd, const TVINSERTSTRUCTA* insert);
    static LRESULT onDeleteItem(HWND hwnd, HTREEITEM item);
    static LRESULT onExpand(HWND hwnd, UINT code, HTREEITEM item, UINT action);
    static LRESULT onGetNextItem(HWND hwnd, UINT code, HTREEITEM item);
    static LRESULT onSelectItem(HWND hwnd, UINT code, HTREEITEM item, UINT cause);
    static LRESULT onGetItem(HWND hwnd, TVITEMA* item);
    static LRESULT onSetItem(HWND hwnd, const TVITEMA* item);
    static LRESULT onEnsureVisible(HWND hwnd, HTREEITEM item);
    static LRESULT onSortChildren(HWND hwnd, HTREEITEM parent, bool recurse, PFNTVCOMPARE compare,
                                  LPARAM param);
    static LRESULT onHitTest(HWND hwnd, TVHITTESTINFO* info);
    static LRESULT onGetItemRect(HWND hwnd, bool textOnly, RECT* rect);
    static LRESULT onButtonDown(HWND hwnd, POINT pt, bool twice);
    static LRESULT onKeyDown(HWND hwnd, UINT vk);
    static void paint(HWND hwnd, HDC dc);
};

}  // namespace inkw::comctl
