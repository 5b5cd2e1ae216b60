// The list box control, single selection: plain and sorted lists, owner-drawn fixed lists, with
// the item store the combo box shares.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace inkw::controls {

// The items of a list box or combo box.
struct ItemList {
    struct Item {
        std::string text;
        ULONG_PTR data = 0;
    };
    std::vector<Item> items;
    int selected = -1;

    int count() const { return int(items.size()); }
    bool valid(int index) const { return index >= 0 && index < count(); }
    // Where a sorted list puts text: before the first item that compares equal or greater.
    int sortedPosition(const std::string& text) const;
    int insert(int index, Item item);
    // Removes an item and keeps the selection on the same item (or none when it was removed).
    void remove(int index);
    // The first item from after start (wrapping) that matches; -1 for none. start -1 searches all.
    int find(int start, const std::string& text, bool exact) const;
};

class ListBox {
public:
    static LRESULT dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

private:
    struct State;
    static bool ownerDraw(HWND hwnd);
    static bool hasStrings(HWND hwnd);
    static LRESULT onCreate(HWND hwnd);
    static LRESULT onAddString(HWND hwnd, LPARAM value);
    static LRESULT onInsertString(HWND hwnd, int index, LPARAM value);
    static LRESULT onDeleteString(HWND hwnd, int index);
    static LRESULT onResetContent(HWND hwnd);
    static LRESULT onSetCurSel(HWND hwnd, int index);
    static LRESULT onGetText(HWND hwnd, int index, LPSTR out);
    static LRESULT onGetTextLen(HWND hwnd, int index);
    static LRESULT onFind(HWND hwnd, int start, LPCSTR text, bool exact);
    static LRESULT onSelectString(HWND hwnd, int start, LPCSTR text);
    static LRESULT onGetItemRect(HWND hwnd, int index, RECT* out);
    static LRESULT onSetTopIndex(HWND hwnd, int index);
    static LRESULT onKeyDown(HWND hwnd, UINT vk);
    static LRESULT onVScroll(HWND hwnd, UINT code, WORD thumb);
    static LRESULT onChar(HWND hwnd, BYTE ch);
    static LRESULT onButtonDown(HWND hwnd, POINT at);
    static LRESULT onDoubleClick(HWND hwnd, POINT at);
    static LRESULT onFocus(HWND hwnd, bool gained);
    static LRESULT onPaint(HWND hwnd);
    static void deleteItemNotice(HWND hwnd, int index);
    static int visibleRows(HWND hwnd);
    static void fitHeight(HWND hwnd);
    static void updateScrollBar(HWND hwnd);
    static void ensureVisible(HWND hwnd, int index);
    // A change of selection made by the user: the parent hears of it with LBS_NOTIFY.
    static void userSelect(HWND hwnd, int index);
    static int itemAt(HWND hwnd, POINT at);
};

}  // namespace inkw::controls
