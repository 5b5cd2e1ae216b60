// The tree control's messages in the shape of small functions.
#pragma once
#include <windows.h>
#include <commctrl.h>

namespace foldview::tree {

inline HTREEITEM next(HWND tree, HTREEITEM item, UINT code) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageA(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
}
inline HTREEITEM root(HWND tree) { return next(tree, nullptr, TVGN_ROOT); }
inline HTREEITEM child(HWND tree, HTREEITEM item) { return next(tree, item, TVGN_CHILD); }
inline HTREEITEM sibling(HWND tree, HTREEITEM item) { return next(tree, item, TVGN_NEXT); }
inline HTREEITEM parent(HWND tree, HTREEITEM item) { return next(tree, item, TVGN_PARENT); }
inline HTREEITEM selection(HWND tree) { return next(tree, nullptr, TVGN_CARET); }
inline BOOL select(HWND tree, HTREEITEM item) {
    return static_cast<BOOL>(SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item)));
}
inline BOOL expand(HWND tree, HTREEITEM item, UINT code) {
    return static_cast<BOOL>(SendMessageA(tree, TVM_EXPAND, code, reinterpret_cast<LPARAM>(item)));
}
inline BOOL getItem(HWND tree, TVITEMA* item) {
    return static_cast<BOOL>(SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(item)));
}
inline BOOL setItem(HWND tree, const TVITEMA* item) {
    return static_cast<BOOL>(SendMessageA(tree, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(item)));
}
inline HTREEITEM insert(HWND tree, const TVINSERTSTRUCTA* insert) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(insert)));
}
inline BOOL deleteAll(HWND tree) {
    return static_cast<BOOL>(SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)));
}
inline UINT count(HWND tree) { return static_cast<UINT>(SendMessageA(tree, TVM_GETCOUNT, 0, 0)); }
inline void setImageList(HWND tree, HIMAGELIST images) {
    SendMessageA(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
}
inline BOOL sortChildrenCB(HWND tree, TVSORTCB* sort) {
    return static_cast<BOOL>(SendMessageA(tree, TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(sort)));
}

}  // namespace foldview::tree
