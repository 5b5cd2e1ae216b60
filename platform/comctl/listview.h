// The list view ("SysListView32"): items with subitems shown as large icons, small icons, a list
// or a report under a header, with selection, focus, callbacks to the parent and sorting.
#pragma once
#include "comctl.h"

namespace inkw::comctl {

LRESULT CALLBACK listViewProc(HWND, UINT, WPARAM, LPARAM);

class ListView {
public:
    struct State;
    static LRESULT onCreate(HWND hwnd);
    static LRESULT onInsertItem(HWND hwnd, const LVITEMA* item);
    static LRESULT onSetItem(HWND hwnd, const LVITEMA* item);
    static LRESULT onGetItem(HWND hwnd, LVITEMA* item);
    static LRESULT onDeleteItem(HWND hwnd, int index);
    static LRESULT onDeleteAllItems(HWND hwnd);
    static LRESULT onSetItemState(HWND hwnd, int index, const LVITEMA* item);
    static LRESULT onGetItemText(HWND hwnd, int index, LVITEMA* item);
    static LRESULT onSetItemText(HWND hwnd, int index, const LVITEMA* item);
    static LRESULT onGetNextItem(HWND hwnd, int start, UINT flags);
    static LRESULT onFindItem(HWND hwnd, int start, const LVFINDINFOA* info);
    static LRESULT onGetItemRect(HWND hwnd, int index, RECT* rect);
    static LRESULT onHitTest(HWND hwnd, LVHITTESTINFO* info);
    static LRESULT onSortItems(HWND hwnd, LPARAM sortParam, PFNLVCOMPARE compare);
    static LRESULT onInsertColumn(HWND hwnd, int index, const LVCOLUMNA* column);
    static LRESULT onSetColumn(HWND hwnd, int index, const LVCOLUMNA* column);
    static LRESULT onGetColumn(HWND hwnd, int index, LVCOLUMNA* column);
    static LRESULT onDeleteColumn(HWND hwnd, int index);
    static LRESULT onSetColumnWidth(HWND hwnd, int index, int width);
    static LRESULT onGetColumnWidth(HWND hwnd, int index);
    static LRESULT onSetImageList(HWND hwnd, int which, HIMAGELIST list);
    static LRESULT onEnsureVisible(HWND hwnd, int index);
    static LRESULT onUpdate(HWND hwnd, int index);
    static LRESULT onArrange(HWND hwnd, UINT code);
    static LRESULT onButtonDown(HWND hwnd, POINT pt, UINT keys, bool right, bool twice);
    static LRESULT onButtonUp(HWND hwnd, POINT pt, bool right);
    static LRESULT onKeyDown(HWND hwnd, UINT vk);
    static LRESULT onHeaderNotify(HWND hwnd, NMHDR* hdr);
    static LRESULT onHScroll(HWND hwnd, UINT code, WORD thumb);
    static LRESULT onVScroll(HWND hwnd, UINT code, WORD thumb);
    static LRESULT onMouseWheel(HWND hwnd, int delta);
    static LRESULT onScroll(HWND hwnd, int dx, int dy);
    static LRESULT onGetSubItemRect(HWND hwnd, int index, RECT* rect);
    static LRESULT onSubItemHitTest(HWND hwnd, LVHITTESTINFO* info);
    static void updateScrollBar(HWND hwnd);
    static void layout(HWND hwnd);
    static void paint(HWND hwnd, HDC dc);
    static void destroy(HWND hwnd);
};

}  // namespace inkw::comctl
