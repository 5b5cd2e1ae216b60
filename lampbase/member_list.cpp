// The member list: a report view with one item per member, whose column texts come on demand
// from the member records, and its image list of printer icons merged with the alarm marks.
#include "group_window.h"
#include "resource.h"

namespace lampbase {
namespace {

// Shows data.members as rows whose lParam is the member's index. The control stores no texts: it
// asks through LVN_GETDISPINFOA, and the answer is read from the member record at that moment.
// Images are stored per row, so they need refreshMemberImages after a change. A change in the
// number or order of members needs fillMemberList, or rows would point at the wrong records. This
// table's order is the column order used throughout.
constexpr UINT kColumnTexts[4] = {IDS_COL_PRINTER, IDS_COL_STATUS, IDS_COL_LOCATION, IDS_COL_MODEL};

HICON smallIcon(UINT id) {
    return static_cast<HICON>(
        LoadImageA(dswInstance(), MAKEINTRESOURCEA(id), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
}

// Image 2c + m: the printer (m = 0) or the printer with the user's document (m = 1), merged with
// the mark of alarm class c.
HIMAGELIST buildImages() {
    HIMAGELIST printers = ImageList_Create(16, 16, ILC_MASK | ILC_COLOR24, 2, 0);
    HIMAGELIST marks = ImageList_Create(16, 16, ILC_MASK | ILC_COLOR24, 3, 0);
    HIMAGELIST images = ImageList_Create(16, 16, ILC_MASK | ILC_COLOR24, 6, 0);
    // If one list cannot be made, the others are freed and the member list goes without images.
    if (!printers || !marks || !images) {
        for (HIMAGELIST l : {printers, marks, images})
            if (l) ImageList_Destroy(l);
        return nullptr;
    }
    ImageList_AddIcon(printers, smallIcon(IDI_MEMBER));
    ImageList_AddIcon(printers, smallIcon(IDI_MEMBER_OWN));
    for (int c = 0; c < 3; ++c) ImageList_AddIcon(marks, smallIcon(IDI_ALARM_FIRST + c));
    // The nesting order produces the index: class 0 fills images 0 and 1, and class 2 with the
    // user's document (m = 1) lands at 2 * 2 + 1 = 5.
    for (int c = 0; c < 3; ++c)
        for (int m = 0; m < 2; ++m) {
            HIMAGELIST merged = ImageList_Merge(printers, m, marks, c, 0, 0);
            HICON icon = merged ? ImageList_GetIcon(merged, 0, ILD_TRANSPARENT) : nullptr;
            ImageList_AddIcon(images, icon);
            // ImageList_AddIcon copies the picture, so the icon taken from the merged list is
            // still ours to destroy.
            if (icon) DestroyIcon(icon);
            if (merged) ImageList_Destroy(merged);
        }
    ImageList_Destroy(printers);
    ImageList_Destroy(marks);
    return images;
}

// Cuts the text to size - 1 characters and always ends it with a zero; a missing or empty buffer
// is left untouched.
void copyText(char* out, int size, const std::string& text) {
    if (!out || size <= 0) return;
    lstrcpynA(out, text.c_str(), size);
}

}  // namespace

HWND createMemberList(DSWData& data) {
    InitCommonControls();
    HWND list = CreateWindowExA(
        WS_EX_CLIENTEDGE, WC_LISTVIEWA, "",
        WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHAREIMAGELISTS, 0, 52, 0, 0,
        data.main, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_MEMBER_LIST)), dswInstance(), nullptr);
    if (!list) return nullptr;
    data.images = buildImages();
    if (data.images) SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(data.images));
    for (int i = 0; i < 4; ++i) {
        std::string text = loadText(dswInstance(), kColumnTexts[i]);
        LVCOLUMNA column{};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.fmt = LVCFMT_LEFT;
        column.cx = data.settings.columnWidths[i];
        column.pszText = text.data();
        // The subitem number equals the column index, and onMemberListNotify chooses the text by
        // it.
        column.iSubItem = i;
        SendMessageA(list, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
    }
    return list;
}

void fillMemberList(DSWData& data) {
    if (!data.memberList) return;
    // Old rows go first, since their lParam indexes refer to the earlier member list.
    SendMessageA(data.memberList, LVM_DELETEALLITEMS, 0, 0);
    for (std::size_t i = 0; i < data.members.size(); ++i) {
        LVITEMA item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        item.iItem = static_cast<int>(i);
        item.pszText = LPSTR_TEXTCALLBACKA;
        item.iImage = data.members[i].image();
        item.lParam = static_cast<LPARAM>(i);
        int at = static_cast<int>(
            SendMessageA(data.memberList, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
        // Each subitem needs its own callback mark; the insertion sets only column 0.
        for (int sub = 1; sub < 4; ++sub) {
            LVITEMA text{};
            text.mask = LVIF_TEXT;
            text.iItem = at;
            text.iSubItem = sub;
            text.pszText = LPSTR_TEXTCALLBACKA;
            SendMessageA(data.memberList, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&text));
        }
    }
}

// Relies on row i showing member i, which holds while the list is unsorted and was filled from the
// current members.
void refreshMemberImages(DSWData& data) {
    if (!data.memberList) return;
    for (std::size_t i = 0; i < data.members.size(); ++i) {
        LVITEMA item{};
        item.mask = LVIF_IMAGE;
        item.iItem = static_cast<int>(i);
        item.iImage = data.members[i].image();
        SendMessageA(data.memberList, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
    // Repainting makes the control ask for the callback texts again, so changed status texts
    // appear too.
    InvalidateRect(data.memberList, nullptr, TRUE);
}

LRESULT onMemberListNotify(DSWData& data, NMHDR* header) {
    if (!header || header->hwndFrom != data.memberList || header->code != LVN_GETDISPINFOA) return 0;
    auto* info = reinterpret_cast<NMLVDISPINFOA*>(header);
    std::size_t index = static_cast<std::size_t>(info->item.lParam);
    // An index past the members, as from a row older than the current list, gets no text. Requests
    // without LVIF_TEXT are ignored, as the image is stored in the row.
    if (index >= data.members.size() || !(info->item.mask & LVIF_TEXT)) return 0;
    const MemberRecord& m = data.members[index];
    switch (info->item.iSubItem) {
        case 0:
            copyText(info->item.pszText, info->item.cchTextMax, m.name);
            break;
        case 1:
            copyText(info->item.pszText, info->item.cchTextMax, m.statusText);
            break;
        case 2:
            copyText(info->item.pszText, info->item.cchTextMax, m.location);
            break;
        case 3:
            copyText(info->item.pszText, info->item.cchTextMax, m.model);
            break;
        default:
            break;
    }
    return 0;
}

}  // namespace lampbase
