// The group printer wizard's thread, sheet and pages.
#include "group_wizard.h"

#include <commctrl.h>
#include <inkw/comserver.h>
#include <winspool.h>

#include <algorithm>
#include <new>
#include <cstdlib>
#include <set>
#include <vector>

#include "resource.h"
#include "wizard_rules.h"

namespace grouper {
namespace {

// Runs the group printer wizard on a thread of its own. startGroupWizard builds the WizardContext
// on the caller's thread, from a survey and, for editing, the stored configuration, and then hands
// it to the new thread, which shows the property sheet. The pages share that context through
// DWLP_USER: the driver page sets name, driver and category, the members page fills its lists by
// category, and the priority page takes its order from the member list. Nothing is stored before
// finish. List items carry indexes into candidates, so that vector must not change its order or
// size while the sheet is open.
constexpr char kHelpKey[] = "SOFTWARE\\ZOK\\Inkwarden\\FOLDVIEW\\HELP\\GRP";
constexpr int kMaxCaptionBytes = 63;

std::string loadText(HINSTANCE module, UINT id) {
    char buffer[1024] = {};
    int n = LoadStringA(module, id, buffer, sizeof buffer);
    return std::string(buffer, n > 0 ? size_t(n) : 0);
}

// The title, cut to what a message caption holds without splitting a double-byte character.
std::string captionOf(const WizardContext& c) {
    std::string title = wizardTitle(c);
    size_t keep = 0;
    while (keep < title.size()) {
        // A lead byte is counted together with its trail byte: with 62 bytes kept, a double-byte
        // character would reach 64, past the 63 allowed, and is left out whole.
        size_t step = IsDBCSLeadByte(static_cast<BYTE>(title[keep])) ? 2 : 1;
        if (keep + step > size_t(kMaxCaptionBytes)) break;
        keep += step;
    }
    return title.substr(0, keep);
}

int tell(const WizardContext& c, HWND owner, const std::string& text, UINT icon) {
    return MessageBoxA(owner, text.c_str(), captionOf(c).c_str(), MB_OK | icon);
}

WizardContext* contextOf(HWND page) {
    // Null until WM_INITDIALOG has stored the pointer; messages that reach a page earlier are
    // therefore left unhandled.
    return reinterpret_cast<WizardContext*>(GetWindowLongPtrA(page, DWLP_USER));
}

INT_PTR answer(HWND page, LRESULT value) {
    // A dialog procedure's return value only says that the message was handled; the sender's
    // result travels in DWLP_MSGRESULT. For PSN_WIZNEXT, 0 lets the sheet go on and -1 keeps the
    // page.
    SetWindowLongPtrA(page, DWLP_MSGRESULT, value);
    return TRUE;
}

void setButtons(HWND page, DWORD flags) { SendMessageA(GetParent(page), PSM_SETWIZBUTTONS, 0, flags); }

void setTitle(WizardContext& c, HWND page) {
    // The sheet's handle is first known through a page. showHelp and finish use it as the owner of
    // their messages, and runWizard finds an open wizard by the title set here.
    c.sheet = GetParent(page);
    std::string title = wizardTitle(c);
    SendMessageA(c.sheet, PSM_SETTITLEA, 0, reinterpret_cast<LPARAM>(title.c_str()));
}

// The help file's path is read once per wizard.
void readHelpPath(WizardContext& c) {
    if (c.helpRead) return;
    // Set before reading, so a missing key or value is not looked up at every help request;
    // showHelp clears it again only when memory ran out.
    c.helpRead = true;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kHelpKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    DWORD type = 0, size = 0;
    if (RegQueryValueExA(key, "path", nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ &&
        size > 0) {
        // One zero byte more than the value's size, because a registry string may be stored
        // without its terminator.
        std::vector<char> path(size + 1, 0);
        if (RegQueryValueExA(key, "path", nullptr, &type, reinterpret_cast<BYTE*>(path.data()), &size) ==
            ERROR_SUCCESS)
            c.helpFile = path.data();
    }
    RegCloseKey(key);
}

void showHelp(WizardContext& c, HWND page) {
    HWND owner = c.sheet ? c.sheet : page;
    try {
        readHelpPath(c);
    } catch (const std::bad_alloc&) {
        c.helpRead = false;  // asked again next time
        tell(c, owner, loadText(c.module, IDS_NO_MEMORY), MB_ICONERROR);
        return;
    }
    if (c.helpFile.empty() || !WinHelpA(page, c.helpFile.c_str(), HELP_FINDER, 0))
        tell(c, owner, loadText(c.module, IDS_NO_HELP), MB_ICONINFORMATION);
}

// ---- list views: every item carries its candidate's index ----

void insertColumns(WizardContext& c, HWND list, const std::vector<std::pair<UINT, int>>& columns) {
    RECT r{};
    GetClientRect(list, &r);
    int width = r.right - r.left, used = 0;
    for (size_t i = 0; i < columns.size(); ++i) {
        std::string text = loadText(c.module, columns[i].first);
        // Shares are thirtieths of the list's width, and the last column takes the rest whatever
        // its share says. At 300 pixels, shares of 18, 4 and 0 give 180, 40 and 80.
        int w = i + 1 == columns.size() ? width - used : width * columns[i].second / 30;
        used += w;
        LVCOLUMNA col{};
        col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        col.pszText = text.data();
        col.cx = w;
        col.iSubItem = int(i);
        SendMessageA(list, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&col));
    }
}

int itemCount(HWND list) { return int(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)); }

// Rows move when a list is sorted or items are deleted, but the candidate index in lParam stays
// with its item, so code that needs a printer goes through this.
size_t candidateAt(HWND list, int item) {
    LVITEMA it{};
    it.mask = LVIF_PARAM;
    it.iItem = item;
    SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&it));
    return size_t(it.lParam);
}

void appendItem(HWND list, size_t candidate) {
    LVITEMA it{};
    it.mask = LVIF_TEXT | LVIF_PARAM;
    it.iItem = itemCount(list);
    // The list asks for the text when it draws, and supplyText answers from the candidate's
    // current data.
    it.pszText = LPSTR_TEXTCALLBACKA;
    it.lParam = LPARAM(candidate);
    int item = int(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&it)));
    // Insertion sets only the first column's text, so the others are marked for callback one by
    // one. The count comes from the header, which means the columns must be inserted before any
    // item.
    HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    int columns = header ? int(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
    for (int sub = 1; item >= 0 && sub < columns; ++sub) {
        LVITEMA text{};
        text.iSubItem = sub;
        text.pszText = LPSTR_TEXTCALLBACKA;
        SendMessageA(list, LVM_SETITEMTEXTA, WPARAM(item), reinterpret_cast<LPARAM>(&text));
    }
}

void setState(HWND list, int item, UINT state, UINT mask) {
    LVITEMA it{};
    it.stateMask = mask;
    it.state = state;
    SendMessageA(list, LVM_SETITEMSTATE, WPARAM(item), reinterpret_cast<LPARAM>(&it));
}

void selectOnly(HWND list, int item) {
    // Item -1 addresses all rows, so this clears the whole selection first.
    setState(list, -1, 0, LVIS_SELECTED);
    if (item >= 0 && item < itemCount(list))
        setState(list, item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

std::vector<int> selectedItems(HWND list) {
    std::vector<int> out;
    // The search starts after the given row, so -1 begins at the top. The rows come out ascending,
    // which moveItems needs for deleting backwards.
    for (int i = -1; (i = int(SendMessageA(list, LVM_GETNEXTITEM, WPARAM(i), LVNI_SELECTED))) >= 0;)
        out.push_back(i);
    return out;
}

std::vector<size_t> itemsOf(HWND list) {
    std::vector<size_t> out;
    for (int i = 0, n = itemCount(list); i < n; ++i) out.push_back(candidateAt(list, i));
    return out;
}

// Texts on demand: name, then priority (list 1303 only), then location.
void supplyText(WizardContext& c, NMLVDISPINFOA* info, bool withPriority) {
    if (!(info->item.mask & LVIF_TEXT) || !info->item.pszText || info->item.cchTextMax <= 0) return;
    size_t index = candidateAt(info->hdr.hwndFrom, info->item.iItem);
    if (index >= c.candidates.size()) return;
    const MemberCandidate& m = c.candidates[index];
    int sub = info->item.iSubItem;
    // Without the priority column, subitem 1 is already the location; with it, the location is
    // subitem 2.
    const std::string& text = sub == 0 ? m.name : (withPriority && sub == 1) ? m.priorityText : m.location;
    // Cuts the text to the list's buffer, terminator included.
    lstrcpynA(info->item.pszText, text.c_str(), info->item.cchTextMax);
}

// ---- page 1100: name and driver ----

INT_PTR driverPageMessages(HWND page, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        auto* c = reinterpret_cast<WizardContext*>(reinterpret_cast<PROPSHEETPAGEA*>(lp)->lParam);
        SetWindowLongPtrA(page, DWLP_USER, reinterpret_cast<LONG_PTR>(c));
        c->pages[0] = page;
        setTitle(*c, page);
        // Even 31 double-byte characters, 62 bytes and a terminator, fit the 64-byte buffer read
        // at PSN_WIZNEXT.
        SendDlgItemMessageA(page, IDC_GROUP_NAME_EDIT, EM_LIMITTEXT, 31, 0);
        // Many candidates may share a driver; the set lets each name into the list box once.
        std::set<std::string> seen;
        for (const MemberCandidate& m : c->candidates)
            if (seen.insert(m.driver).second)
                SendDlgItemMessageA(page, IDC_DRIVER_LIST, LB_ADDSTRING, 0,
                                    reinterpret_cast<LPARAM>(m.driver.c_str()));
        SendDlgItemMessageA(page, IDC_DRIVER_LIST, LB_SETCURSEL, 0, 0);
        return TRUE;
    }
    WizardContext* c = contextOf(page);
    if (!c) return FALSE;
    if (msg == WM_DESTROY) {
        c->pages[0] = nullptr;
        return FALSE;
    }
    if (msg != WM_NOTIFY) return FALSE;
    switch (reinterpret_cast<NMHDR*>(lp)->code) {
        case PSN_SETACTIVE:
            setButtons(page, PSWIZB_NEXT);
            return answer(page, 0);
        case PSN_WIZNEXT: {
            char name[64] = {};
            GetDlgItemTextA(page, IDC_GROUP_NAME_EDIT, name, sizeof name);
            std::string typed = name;
            // Holds the text number of the first check that fails, 0 for none. The order matters:
            // nameClashes is asked only about a name that is neither empty nor badly formed.
            UINT refusal = 0;
            if (typed.empty())
                refusal = IDS_NO_NAME;
            else if (hasForbiddenCharacter(typed, c->system))
                refusal = c->system == SystemKind::Windows9x ? IDS_BAD_CHARS_9X : IDS_BAD_CHARS_NT;
            else if (nameClashes(typed))
                refusal = IDS_NAME_IN_USE;
            LRESULT sel = SendDlgItemMessageA(page, IDC_DRIVER_LIST, LB_GETCURSEL, 0, 0);
            if (!refusal && sel < 0) refusal = IDS_NO_DRIVER;
            if (refusal) {
                tell(*c, page, loadText(c->module, refusal), MB_ICONERROR);
                return answer(page, -1);
            }
            char driver[kNameBytes] = {};
            // LB_GETTEXT takes no buffer size, so the length is asked for first; the strict
            // comparison leaves room for the terminator.
            LRESULT len = SendDlgItemMessageA(page, IDC_DRIVER_LIST, LB_GETTEXTLEN, WPARAM(sel), 0);
            if (len >= 0 && len < LRESULT(sizeof driver))
                SendDlgItemMessageA(page, IDC_DRIVER_LIST, LB_GETTEXT, WPARAM(sel),
                                    reinterpret_cast<LPARAM>(driver));
            c->groupName = typed;
            c->driver = driver;
            // If the user came back and chose a driver of another category, this is what makes the
            // members page fill its lists again.
            c->category = categoryOfDriver(c->driver);
            return answer(page, 0);
        }
        case PSN_HELP:
            showHelp(*c, page);
            return answer(page, 0);
        default:
            return FALSE;
    }
    (void)wp;
}

// ---- page 1200: the members ----

LONG categoryOfLists(const WizardContext& c, HWND page, bool& any) {
    // When creating, fillMemberLists puts one category into both lists and moving keeps it so; the
    // first row of the first list that has one can therefore speak for both.
    for (int id : {IDC_MEMBER_LIST, IDC_AVAILABLE_LIST}) {
        HWND list = GetDlgItem(page, id);
        if (itemCount(list) > 0) {
            any = true;
            size_t index = candidateAt(list, 0);
            return index < c.candidates.size() ? c.candidates[index].category : 0;
        }
    }
    any = false;
    return 0;
}

void updateMoveButtons(HWND page) {
    // Each button depends on the list it takes items from.
    EnableWindow(GetDlgItem(page, IDC_ADD), itemCount(GetDlgItem(page, IDC_AVAILABLE_LIST)) > 0);
    EnableWindow(GetDlgItem(page, IDC_REMOVE), itemCount(GetDlgItem(page, IDC_MEMBER_LIST)) > 0);
}

void fillMemberLists(WizardContext& c, HWND page) {
    HWND members = GetDlgItem(page, IDC_MEMBER_LIST), available = GetDlgItem(page, IDC_AVAILABLE_LIST);
    SendMessageA(members, LVM_DELETEALLITEMS, 0, 0);
    SendMessageA(available, LVM_DELETEALLITEMS, 0, 0);
    // A memberOrder of 0 marks a candidate not yet placed. Marks from an earlier fill must go, or
    // those printers would be missing from the available list.
    for (MemberCandidate& m : c.candidates) m.memberOrder = 0;
    LONG category = c.category;
    if (c.mode == WIZ_EDIT && c.storedRead) {
        int order = 0;
        // Stored members are listed in their stored order. For stored names A, B, A the candidates
        // get A 1 and B 2, and the second A is passed over because its memberOrder is no longer 0.
        // Names that match no candidate are skipped. The category ends as that of the last member
        // found; with none found it stays c.category.
        for (const std::string& name : c.stored.members)
            for (size_t i = 0; i < c.candidates.size(); ++i)
                if (c.candidates[i].name == name && c.candidates[i].memberOrder == 0) {
                    c.candidates[i].memberOrder = ++order;
                    category = c.candidates[i].category;
                    appendItem(members, i);
                }
    }
    // Offers the remaining printers of the category; those already placed as members have a
    // memberOrder above 0.
    for (size_t i = 0; i < c.candidates.size(); ++i)
        if (c.candidates[i].category == category && c.candidates[i].memberOrder == 0)
            appendItem(available, i);
    selectOnly(members, 0);
    selectOnly(available, 0);
    updateMoveButtons(page);
}

void moveItems(WizardContext& c, HWND page, int fromId, int toId) {
    HWND from = GetDlgItem(page, fromId), to = GetDlgItem(page, toId);
    std::vector<int> chosen = selectedItems(from);
    if (chosen.empty()) return;
    // Only adding is limited, only on Windows 9x, and a limit of 0 means none. With 6 members, 3
    // chosen printers and a limit of 8, 9 exceeds 8 and the whole move is refused, not just the
    // surplus.
    if (fromId == IDC_AVAILABLE_LIST && c.system == SystemKind::Windows9x) {
        DWORD limit = memberLimit();
        if (limit && DWORD(itemCount(to)) + DWORD(chosen.size()) > limit) {
            tell(c, page, formatText(loadText(c.module, IDS_MEMBER_LIMIT), int(limit)), MB_ICONWARNING);
            return;
        }
    }
    // Everything is copied before anything is deleted, because the chosen row numbers refer to the
    // unchanged list.
    for (int item : chosen) appendItem(to, candidateAt(from, item));
    // Deletes from the bottom up: with rows 1 and 3 chosen, removing row 1 first would turn row 3
    // into row 2 and the wrong item would go.
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it)
        SendMessageA(from, LVM_DELETEITEM, WPARAM(*it), 0);
    SetFocus(to);
    selectOnly(to, 0);
    updateMoveButtons(page);
}

// What compareItems receives through its single parameter: column 0 is the name and 1 the
// location, direction 1 sorts ascending and -1 descending.
struct SortOrder {
    const WizardContext* context;
    int column;
    int direction;
};

int CALLBACK compareItems(LPARAM a, LPARAM b, LPARAM param) {
    auto* order = reinterpret_cast<const SortOrder*>(param);
    const auto& list = order->context->candidates;
    // The list passes the two items' lParam values, which are candidate indexes and not rows.
    if (size_t(a) >= list.size() || size_t(b) >= list.size()) return 0;
    const MemberCandidate &x = list[size_t(a)], &y = list[size_t(b)];
    auto text = [](const MemberCandidate& m, int column) -> const std::string& {
        return column == 0 ? m.name : m.location;
    };
    int r = lstrcmpiA(text(x, order->column).c_str(), text(y, order->column).c_str());
    // Equal texts are decided by the other column, as 1 - 0 is 1 and 1 - 1 is 0. The direction
    // applied below reverses this second comparison too.
    if (r == 0) r = lstrcmpiA(text(x, 1 - order->column).c_str(), text(y, 1 - order->column).c_str());
    return r * order->direction;
}

void sortByColumn(WizardContext& c, HWND list, int listId, int column) {
    if (column < 0 || column > 1) return;
    // Each list and column remembers its own direction. The slot is the list's name entry plus the
    // column, so a list's location entry must directly follow its name entry.
    int& state = c.sort[(listId == IDC_MEMBER_LIST ? SORT_MEMBERS_NAME : SORT_AVAILABLE_NAME) + column];
    state = state == -1 ? 1 : -1;  // the first click sorts descending, each further one reverses
    // A local is enough, because LVM_SORTITEMS returns only after the sorting is done.
    SortOrder order{&c, column, state};
    // Sorting the member list has a lasting effect: the priority page numbers the members in the
    // order this list shows.
    SendMessageA(list, LVM_SORTITEMS, reinterpret_cast<WPARAM>(&order),
                 reinterpret_cast<LPARAM>(compareItems));
}

INT_PTR membersPageMessages(HWND page, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        auto* c = reinterpret_cast<WizardContext*>(reinterpret_cast<PROPSHEETPAGEA*>(lp)->lParam);
        SetWindowLongPtrA(page, DWLP_USER, reinterpret_cast<LONG_PTR>(c));
        c->pages[1] = page;
        setTitle(*c, page);
        bool create = c->mode == WIZ_CREATE;
        SetDlgItemTextA(page, IDC_MEMBERS_HEADING,
                        loadText(c->module, create ? IDS_CREATE_HEADING : IDS_EDIT_HEADING).c_str());
        SetDlgItemTextA(page, IDC_MEMBERS_INSTRUCTION,
                        loadText(c->module, create ? IDS_CREATE_INSTRUCTION : IDS_EDIT_INSTRUCTION).c_str());
        // The columns must exist before fillMemberLists runs, since appendItem marks subitems by
        // the header's column count.
        for (int id : {IDC_MEMBER_LIST, IDC_AVAILABLE_LIST})
            insertColumns(*c, GetDlgItem(page, id), {{IDS_COL_PRINTER, 18}, {IDS_COL_LOCATION, 0}});
        return TRUE;
    }
    WizardContext* c = contextOf(page);
    if (!c) return FALSE;
    switch (msg) {
        case WM_DESTROY:
            c->pages[1] = nullptr;
            return FALSE;
        case WM_COMMAND:
            if (HIWORD(wp) != BN_CLICKED) return FALSE;
            if (LOWORD(wp) == IDC_ADD)
                moveItems(*c, page, IDC_AVAILABLE_LIST, IDC_MEMBER_LIST);
            else if (LOWORD(wp) == IDC_REMOVE)
                moveItems(*c, page, IDC_MEMBER_LIST, IDC_AVAILABLE_LIST);
            else
                return FALSE;
            return TRUE;
        case WM_NOTIFY:
            break;
        default:
            return FALSE;
    }
    auto* hdr = reinterpret_cast<NMHDR*>(lp);
    // List notifications are answered here, ahead of the switch for the sheet's own.
    if (hdr->idFrom == IDC_MEMBER_LIST || hdr->idFrom == IDC_AVAILABLE_LIST) {
        if (hdr->code == LVN_GETDISPINFOA) supplyText(*c, reinterpret_cast<NMLVDISPINFOA*>(lp), false);
        if (hdr->code == LVN_COLUMNCLICK)
            sortByColumn(*c, hdr->hwndFrom, int(hdr->idFrom), reinterpret_cast<NMLISTVIEW*>(lp)->iSubItem);
        return answer(page, 0);
    }
    switch (hdr->code) {
        case PSN_SETACTIVE: {
            setButtons(page, c->mode == WIZ_CREATE ? PSWIZB_BACK | PSWIZB_NEXT : PSWIZB_NEXT);
            SetDlgItemTextA(page, IDC_GROUP_NAME, c->groupName.c_str());
            bool any = false;
            LONG listed = categoryOfLists(*c, page, any);
            // When editing, the lists are filled once and then keep the user's changes. When
            // creating, they are filled again if both are empty or the driver page now gives
            // another category, which drops the earlier choice; going back and forth within one
            // category keeps it.
            bool fill = c->mode == WIZ_EDIT ? !c->membersFilled
                                            : (!c->membersFilled || !any || listed != c->category);
            if (fill) fillMemberLists(*c, page);
            c->membersFilled = true;
            return answer(page, 0);
        }
        case PSN_WIZNEXT:
            if (itemCount(GetDlgItem(page, IDC_MEMBER_LIST)) == 0) {
                tell(*c, page, loadText(c->module, IDS_NO_MEMBER), MB_ICONERROR);
                return answer(page, -1);
            }
            return answer(page, 0);
        case PSN_HELP:
            showHelp(*c, page);
            return answer(page, 0);
        default:
            return FALSE;
    }
}

// ---- page 1300: priorities and the document limit ----

std::string editText(HWND page, int id) {
    char text[40] = {};
    GetDlgItemTextA(page, id, text, sizeof text);
    return text;
}

void rewriteEdit(WizardContext& c, HWND page, int id, const std::string& text) {
    // Setting the text sends EN_CHANGE before the call returns. The flag keeps the page from
    // taking its own writing for the user's typing.
    c.updatingEdit = true;
    SetDlgItemTextA(page, id, text.c_str());
    // Puts the caret behind the last digit, so typing goes on where it was.
    SendDlgItemMessageA(page, id, EM_SETSEL, text.size(), text.size());
    c.updatingEdit = false;
}

// Shows the members in the given order, the given one selected.
void showPriorities(WizardContext& c, HWND page, const std::vector<size_t>& order, size_t selected) {
    HWND list = GetDlgItem(page, IDC_PRIORITY_LIST);
    // Emptying the list and selecting a row send LVN_ITEMCHANGED, which would otherwise rewrite
    // the priority field while the user is typing in it.
    c.updatingEdit = true;
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    int select = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i] == selected) select = int(i);
        appendItem(list, order[i]);
    }
    selectOnly(list, select);
    c.updatingEdit = false;
}

void priorityEdited(WizardContext& c, HWND page) {
    HWND list = GetDlgItem(page, IDC_PRIORITY_LIST);
    int count = itemCount(list);
    if (count <= 0) return;
    std::string text = editText(page, IDC_PRIORITY_EDIT);
    // Priorities run from 1 to the number of rows, so the upper bound follows the member count.
    std::string clamped = clampedNumberText(text, 1, count);
    if (clamped != text) rewriteEdit(c, page, IDC_PRIORITY_EDIT, clamped);
    // An empty field names no priority, so the order stays as it is.
    if (clamped.empty()) return;
    int item = int(SendMessageA(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED));
    if (item < 0) return;
    std::vector<size_t> order = itemsOf(list);
    std::vector<MemberCandidate*> members;
    // movePriority gets pointers into candidates, so the vector itself keeps its order and the
    // indexes held by list items stay valid.
    for (size_t index : order) members.push_back(&c.candidates[index]);
    size_t moved = order[size_t(item)];
    // Typing the number the member already has needs no rebuilding of the list.
    if (std::atoi(clamped.c_str()) == std::atoi(c.candidates[moved].priorityText.c_str())) return;
    // The row is counted from 0 and the priority from 1: with the third row selected and 1 typed,
    // the call gets 2 and 1.
    movePriority(members, size_t(item), std::atoi(clamped.c_str()));
    std::vector<size_t> sorted;
    // Turns each pointer back into a candidate index by its distance from the vector's start; a
    // pointer to data() + 4 gives 4.
    for (MemberCandidate* m : members) sorted.push_back(size_t(m - c.candidates.data()));
    showPriorities(c, page, sorted, moved);
}

// Finish: the final member check, creation, the configuration and the notice.
void finish(WizardContext& c, HWND page) {
    HWND owner = c.sheet ? c.sheet : page;
    // The rows' order is the priority order, and members is collected, and later stored, in the
    // same order.
    std::vector<size_t> order = itemsOf(GetDlgItem(page, IDC_PRIORITY_LIST));
    std::vector<std::string> members;
    const DWORD needed = PF_SWITCHABLE | PF_BIDI | PF_LOCAL | PF_PORTOK;
    for (size_t index : order) {
        MemberCandidate& m = c.candidates[index];
        HANDLE printer = nullptr;
        // OpenPrinterA takes a pointer to non-const text, so it gets a copy.
        std::string name = m.name;
        UINT refusal = 0;
        if (!OpenPrinterA(name.data(), &printer, nullptr)) {
            refusal = IDS_MEMBER_DELETED;
        } else {
            DWORD size = 0;
            // The first call has no buffer and only reports the size needed; the second one
            // fetches the data.
            GetPrinterA(printer, 2, nullptr, 0, &size);
            std::vector<BYTE> buffer(size ? size : 1);
            DWORD flags = 0;
            if (size && GetPrinterA(printer, 2, buffer.data(), size, &size))
                flags = printerFlags(*reinterpret_cast<PRINTER_INFO_2A*>(buffer.data()), c.system);
            ClosePrinter(printer);
            // Flags of 0 stand both for printer data that could not be read and for a printer with
            // no flag at all. A printer with some of the needed flags but not all of them gets the
            // port message.
            if (flags == 0)
                refusal = IDS_MEMBER_UNSWITCHABLE;
            else if ((flags & needed) != needed)
                refusal = IDS_MEMBER_BAD_PORT;
        }
        m.excluded = refusal != 0;
        // A refused printer is reported and left out, and the loop goes on, so the group can still
        // be made from the others.
        if (refusal)
            tell(c, owner, formatText(loadText(c.module, refusal), m.name), MB_ICONERROR);
        else
            members.push_back(m.name);
    }
    // Checked before creation, so no printer is made for a group without members.
    if (members.empty()) {
        tell(c, owner, loadText(c.module, IDS_ALL_MEMBERS_GONE), MB_ICONERROR);
        return;
    }
    // When editing, the group printer exists already. When creating, it must succeed first, so
    // that a failure leaves no configuration written.
    if (c.mode == WIZ_CREATE && !createGroupPrinter(c.groupName, c.driver)) {
        tell(c, owner, loadText(c.module, IDS_CREATE_FAILED), MB_ICONERROR);
        return;
    }
    BOOL ok = FALSE;
    UINT limit = GetDlgItemInt(page, IDC_LOG_MAX_EDIT, &ok, FALSE);
    // A typed 0 becomes 1 and 250 becomes 100; if the field holds no number, the limit set when
    // the page opened stays.
    c.documentLimit = ok ? std::clamp<UINT>(limit, 1, 100) : c.documentLimit;
    writeGroupConfiguration(c.groupName, members, c.documentLimit);
}

INT_PTR priorityPageMessages(HWND page, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        auto* c = reinterpret_cast<WizardContext*>(reinterpret_cast<PROPSHEETPAGEA*>(lp)->lParam);
        SetWindowLongPtrA(page, DWLP_USER, reinterpret_cast<LONG_PTR>(c));
        c->pages[2] = page;
        setTitle(*c, page);
        insertColumns(*c, GetDlgItem(page, IDC_PRIORITY_LIST),
                      {{IDS_COL_PRINTER, 18}, {IDS_COL_PRIORITY, 4}, {IDS_COL_LOCATION, 0}});
        SendDlgItemMessageA(page, IDC_LOG_MAX_EDIT, EM_LIMITTEXT, 3, 0);
        // The low word is the upper end of the range and the high word the lower, so this is 1 to
        // 100.
        SendDlgItemMessageA(page, IDC_LOG_MAX_SPIN, UDM_SETRANGE, 0, MAKELONG(100, 1));
        c->documentLimit = c->storedRead ? c->stored.spoolerLogMax : kDefaultSpoolerLogMax;
        rewriteEdit(*c, page, IDC_LOG_MAX_EDIT, std::to_string(c->documentLimit));
        return TRUE;
    }
    WizardContext* c = contextOf(page);
    if (!c) return FALSE;
    switch (msg) {
        case WM_DESTROY:
            c->pages[2] = nullptr;
            return FALSE;
        case WM_COMMAND:
            // EN_CHANGE also comes from rewriteEdit's own writing, which the flag filters out.
            if (HIWORD(wp) != EN_CHANGE || c->updatingEdit) return FALSE;
            if (LOWORD(wp) == IDC_PRIORITY_EDIT) {
                priorityEdited(*c, page);
            } else if (LOWORD(wp) == IDC_LOG_MAX_EDIT) {
                std::string text = editText(page, IDC_LOG_MAX_EDIT);
                std::string clamped = clampedNumberText(text, 1, 100);
                if (clamped != text) rewriteEdit(*c, page, IDC_LOG_MAX_EDIT, clamped);
            } else {
                return FALSE;
            }
            return TRUE;
        case WM_NOTIFY:
            break;
        default:
            return FALSE;
    }
    auto* hdr = reinterpret_cast<NMHDR*>(lp);
    if (hdr->idFrom == IDC_PRIORITY_LIST) {
        if (hdr->code == LVN_GETDISPINFOA) supplyText(*c, reinterpret_cast<NMLVDISPINFOA*>(lp), true);
        if (hdr->code == LVN_ITEMCHANGED && !c->updatingEdit) {
            auto* change = reinterpret_cast<NMLISTVIEW*>(lp);
            // The notice comes for focus changes and lost selections too; only a row that has just
            // become selected puts its priority into the field.
            if ((change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED) &&
                change->iItem >= 0) {
                size_t index = candidateAt(hdr->hwndFrom, change->iItem);
                if (index < c->candidates.size())
                    rewriteEdit(*c, page, IDC_PRIORITY_EDIT, c->candidates[index].priorityText);
            }
        }
        return answer(page, 0);
    }
    switch (hdr->code) {
        case PSN_SETACTIVE: {
            setButtons(page, PSWIZB_BACK | PSWIZB_FINISH);
            SetDlgItemTextA(page, IDC_GROUP_NAME, c->groupName.c_str());
            // The order is read from the members page's list control, whose window is still there
            // because visited pages live until the sheet closes. Each arrival numbers the members
            // from 1 again in that list's order.
            std::vector<size_t> order = itemsOf(GetDlgItem(c->pages[1], IDC_MEMBER_LIST));
            for (size_t i = 0; i < order.size(); ++i)
                c->candidates[order[i]].priorityText = std::to_string(i + 1);
            showPriorities(*c, page, order, order.empty() ? 0 : order.front());
            // The range is turned round, with 1 as its upper end and the member count as its
            // lower, so the up arrow moves towards priority 1.
            SendDlgItemMessageA(page, IDC_PRIORITY_SPIN, UDM_SETRANGE, 0, MAKELONG(1, int(order.size())));
            // Matches the first row, which showPriorities has just selected with notifications
            // ignored.
            rewriteEdit(*c, page, IDC_PRIORITY_EDIT, "1");
            SetFocus(GetDlgItem(page, IDC_PRIORITY_LIST));
            return answer(page, 0);
        }
        case PSN_WIZFINISH:
            finish(*c, page);
            return answer(page, 0);
        case PSN_HELP:
            showHelp(*c, page);
            return answer(page, 0);
        default:
            return FALSE;
    }
}

// The pages' dialog procedures: nothing thrown inside a page leaves it for the dialog manager.
template <INT_PTR (*Messages)(HWND, UINT, WPARAM, LPARAM)>
INT_PTR CALLBACK guarded(HWND page, UINT msg, WPARAM wp, LPARAM lp) {
    try {
        return Messages(page, msg, wp, lp);
    } catch (...) {
        // The dialog manager sees a message that was not handled.
        return FALSE;
    }
}

}  // namespace

// Gathers all the wizard needs before any window opens. Null means there is no printer to choose
// from and the user has already been told; exceptions are left to startGroupWizard.
std::unique_ptr<WizardContext> makeWizardContext(WizardMode mode, HWND owner, const std::string& groupName,
                                                 HINSTANCE module) {
    auto c = std::make_unique<WizardContext>();
    c->mode = mode;
    c->owner = owner;
    c->module = module;
    c->groupName = groupName;
    c->system = runningSystem();
    Survey survey;
    survey.build();
    for (const Candidate& candidate : survey.candidates()) {
        const PrinterRecord* r = survey.record(candidate.index);
        if (!r) continue;
        // The record is copied field by field because the survey is local and ends with this
        // function, while the context lives as long as the sheet.
        MemberCandidate m;
        m.name = r->name;
        m.flags = r->flags;
        m.driver = r->driver;
        m.category = r->groupingCategory;
        m.priorityText = std::to_string(candidate.number);
        m.location = r->location;
        c->candidates.push_back(std::move(m));
    }
    if (c->candidates.empty()) {
        std::string caption = loadText(module, mode == WIZ_EDIT ? IDS_EDIT_TITLE : IDS_CREATE_TITLE);
        MessageBoxA(owner, loadText(module, IDS_NO_CANDIDATES).c_str(), caption.c_str(),
                    MB_OK | MB_ICONERROR);
        return nullptr;
    }
    // If the reading fails, storedRead stays false: the members page then starts without members
    // and the priority page with kDefaultSpoolerLogMax.
    if (mode == WIZ_EDIT) c->storedRead = readGroupConfiguration(groupName, c->stored);
    return c;
}

std::string wizardTitle(const WizardContext& c) {
    if (c.mode != WIZ_EDIT) return loadText(c.module, IDS_CREATE_TITLE);
    // The group's name makes the title differ from group to group, which runWizard relies on.
    return loadText(c.module, IDS_EDIT_TITLE) + " - " + c.groupName;
}

void runWizard(WizardContext& c) {
    std::string title = wizardTitle(c);
    // "#32770" is the window class of dialogs. A second wizard with the same title only brings the
    // first to the front, while wizards for two different groups can be open together.
    if (HWND open = FindWindowA("#32770", title.c_str())) {
        SetForegroundWindow(open);
        return;
    }
    PROPSHEETPAGEA pages[3] = {};
    const struct {
        UINT id;
        DLGPROC proc;
    } all[] = {{IDD_SELECT_DRIVER, guarded<driverPageMessages>},
               {IDD_EDIT_PRINTERS, guarded<membersPageMessages>},
               {IDD_SET_PRIORITY, guarded<priorityPageMessages>}};
    UINT count = 0;
    for (const auto& p : all) {
        // The driver page is left out when editing, since the group's name is already given; count
        // is then 2 and the pages array stays gapless.
        if (c.mode == WIZ_EDIT && p.id == IDD_SELECT_DRIVER) continue;
        PROPSHEETPAGEA& page = pages[count++];
        page.dwSize = sizeof page;
        page.dwFlags = PSP_HASHELP;
        page.hInstance = c.module;
        page.pszTemplate = MAKEINTRESOURCEA(p.id);
        page.pfnDlgProc = p.proc;
        // The pages only borrow the context; the thread function in startGroupWizard owns it.
        page.lParam = reinterpret_cast<LPARAM>(&c);
    }
    PROPSHEETHEADERA header{};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_WIZARD | PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | PSH_HASHELP;
    // Without a parent the modal sheet disables no other window, so the one it was started from
    // stays usable.
    header.hwndParent = nullptr;
    header.hInstance = c.module;
    header.pszCaption = "";
    header.nPages = count;
    header.ppsp = pages;
    // Returns only when the sheet has closed, so the local page array and the borrowed context
    // outlast the pages.
    PropertySheetA(&header);
}

HRESULT startGroupWizard(WizardMode mode, HWND owner, const std::string& groupName, HINSTANCE module) {
    std::unique_ptr<WizardContext> context;
    try {
        // Built on the caller's thread, so that a failure can still be returned as a result.
        context = makeWizardContext(mode, owner, groupName, module);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    if (!context) return E_FAIL;
    // Captures nothing, so it converts to the plain function pointer CreateThread takes; the
    // context arrives as the parameter.
    auto thread = [](LPVOID param) -> DWORD {
        DWORD rc = 0;
        {
            // The inner block destroys the context before moduleRelease, after which the module's
            // code may be unloaded.
            std::unique_ptr<WizardContext> c(static_cast<WizardContext*>(param));
            try {
                runWizard(*c);
            } catch (...) {
                rc = 1;  // nothing leaves the wizard's thread
            }
        }
        inkw::com::moduleRelease();
        return rc;
    };
    // The sheet outlives the menu or view that started it: the module stays loaded until it closes.
    inkw::com::moduleAddRef();
    // The module reference is already held at this point, because a quick thread could finish and
    // release it before CreateThread returns here.
    HANDLE h = CreateThread(nullptr, 0, thread, context.get(), 0, nullptr);
    if (!h) {
        inkw::com::moduleRelease();
        return E_FAIL;
    }
    // From here the thread owns the context. Until creation has succeeded the pointer keeps it, so
    // the failure path above frees it.
    context.release();
    CloseHandle(h);
    return S_OK;
}

}  // namespace grouper
