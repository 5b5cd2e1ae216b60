// The local printer view of the printer browser on the demonstration machine: the printers with
// their composite icons and the group printer element's column, a printer's context menu with
// the elements' commands, and the group printer wizard started from its "新規作成" popup, page by
// page to a new group printer.
#include "folder_walk.h"

#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <inkw/automation.h>
#include <inkw/codepage.h>
#include <inkw/display.h>

#include "MainWindow.h"

namespace inkw_demo {
namespace {

namespace automation = inkw::automation;
namespace display = inkw::display;

// Text read from the windows is CP932, while the literals and the printed output are UTF-8. So a
// label passes through sj before it is compared with or sent to a window, and window text passes
// through u8 before it is printed.
std::string u8(const std::string& cp932) { return inkw::cp932::toUtf8(cp932); }
std::string sj(const char* utf8) { return inkw::cp932::fromUtf8(utf8); }

// A null parent gives null, so lookups can be nested, as viewList does, without a test between the
// steps.
HWND find(HWND parent, const char* cls) {
    automation::Query q;
    q.cls = cls;
    return parent ? automation::findDescendant(parent, q) : nullptr;
}

HWND viewList(HWND frame) { return find(find(frame, "ViewPane"), "SysListView32"); }

// A list without a header control counts as one column, so the loops over the columns still read
// the item text in column 0.
int columnCount(HWND list) {
    HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    return header ? static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 1;
}

// The item index travels in the message's wParam and only the column in the structure. The buffer
// starts zeroed, so a row that cannot be read yields an empty string, and text over 259 bytes is
// cut.
std::string cell(HWND list, int item, int column) {
    char text[MAX_PATH] = {};
    LVITEMA row{};
    row.iSubItem = column;
    row.pszText = text;
    row.cchTextMax = sizeof text;
    SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&row));
    return text;
}

std::string heading(HWND list, int column) {
    char text[MAX_PATH] = {};
    LVCOLUMNA c{};
    c.mask = LVCF_TEXT;
    c.pszText = text;
    c.cchTextMax = sizeof text;
    SendMessageA(list, LVM_GETCOLUMNA, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&c));
    return text;
}

// The whole text of column 0 must match, in CP932. The first of several equal names wins, and -1
// means no such row.
int indexOf(HWND list, const std::string& name) {
    int n = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < n; ++i)
        if (cell(list, i, 0) == name) return i;
    return -1;
}

// The rows of the details view, every column, with each item's picture in the image list.
void printRows(HWND list) {
    int columns = columnCount(list);
    std::string head;
    for (int c = 0; c < columns; ++c) head += (c ? " | " : "") + u8(heading(list, c));
    std::printf("  columns:      %s\n", head.c_str());
    int n = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        std::string row;
        for (int c = 0; c < columns; ++c) row += (c ? " | " : "") + u8(cell(list, i, c));
        // LVM_GETITEMTEXT carries no picture, so the image index is asked for in a second message,
        // which takes the item in the structure instead of in wParam.
        LVITEMA image{};
        image.mask = LVIF_IMAGE;
        image.iItem = i;
        SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&image));
        std::printf("  printer:      %s (picture %d)\n", row.c_str(), image.iImage);
    }
}

bool writeShot(const display::Image& image, const std::string& folder, const char* file) {
    std::string path = (std::filesystem::path(folder) / file).string();
    bool ok = display::writePng(image, path);
    std::printf("  snapshot:     %s\n", ok ? path.c_str() : "cannot be written");
    // Flushing after each snapshot lets whoever follows the output see the steps done so far, even
    // if a later one has to wait.
    std::fflush(stdout);
    return ok;
}

// Both ways to fail, taking the picture and writing it, are printed and come back as false. The
// callers record that in their result and go on with the walk.
bool shot(HWND window, const std::string& folder, const char* file) {
    std::optional<display::Image> image = display::capture(window);
    if (!image) {
        std::printf("  snapshot:     cannot be taken\n");
        return false;
    }
    return writeShot(*image, folder, file);
}

// Headless, a popup menu has no window of its own to take a picture of, so its items are drawn
// here in the classic style at the place it opened, over the window's own picture: the texts,
// separators, grayed items and submenu arrows of the menu as it stands.
// The item at highlight is drawn chosen; its place on the screen is returned, for its submenu.
RECT drawMenu(display::Image& canvas, HMENU menu, POINT at, HWND frame, int highlight = -1) {
    // Heights in pixels of a text row and of a separator, and the margin left and right of the
    // text; the right margin also holds the submenu arrow.
    constexpr int kItem = 19, kSeparator = 9, kSide = 20;
    struct Entry {
        std::string text;
        bool separator, grayed, popup, standard;
    };
    // The default item (what a double click does) is drawn bold.
    const UINT standard = GetMenuDefaultItem(menu, TRUE, 0);
    std::vector<Entry> entries;
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
        UINT state = GetMenuState(menu, UINT(i), MF_BYPOSITION);
        char text[260] = {};
        GetMenuStringA(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
        // In a menu without a default item, standard is UINT(-1), which equals no position, so no
        // entry is marked as the default.
        entries.push_back({text, (state & MF_SEPARATOR) != 0, (state & (MF_GRAYED | MF_DISABLED)) != 0,
                           GetSubMenu(menu, i) != nullptr, UINT(i) == standard});
    }
    // The menu drawn into a memory bitmap of its own, then copied into the picture.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ normal = GetStockObject(DEFAULT_GUI_FONT);
    // The bold face is the GUI font's own description with only the weight changed, so both faces
    // keep the same size and fit the same rows.
    LOGFONTA look{};
    GetObjectA(normal, sizeof look, &look);
    look.lfWeight = FW_BOLD;
    HFONT bold = CreateFontIndirectA(&look);
    HGDIOBJ font = SelectObject(dc, normal);
    // The 4 pixels are the raised edge, 2 above and 2 below the rows. Three items and one
    // separator give 4 + 3 * 19 + 9 = 70.
    int width = 0, height = 4;
    for (const Entry& e : entries) {
        RECT r{0, 0, 0, 0};
        SelectObject(dc, e.standard && bold ? bold : normal);
        // DT_CALCRECT only measures: it sets r to the size of the text and draws nothing. The font
        // must already be selected, as a bold default item is wider.
        if (!e.separator) DrawTextA(dc, e.text.c_str(), -1, &r, DT_SINGLELINE | DT_CALCRECT);
        width = std::max<int>(width, r.right);
        height += e.separator ? kSeparator : kItem;
    }
    // Both margins and the 2 pixel edges at either side are added once to the widest text: 100
    // pixels of text make a menu 144 wide.
    width += 2 * kSide + 4;
    // The bitmap is made to match the screen, not dc: a new memory DC holds a monochrome bitmap,
    // and one made to match it would lose the colors.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    RECT all{0, 0, width, height};
    FillRect(dc, &all, GetSysColorBrush(COLOR_MENU));
    DrawEdge(dc, &all, EDGE_RAISED, BF_RECT);
    SetBkMode(dc, TRANSPARENT);
    int y = 2;
    // Stays all zero when highlight is -1 or names a separator, so the returned place has a
    // meaning only when an item was drawn chosen.
    RECT chosen{};
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const Entry& e = entries[index];
        if (e.separator) {
            RECT line{3, y + kSeparator / 2 - 1, width - 3, y + kSeparator / 2 + 1};
            DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
            y += kSeparator;
            continue;
        }
        RECT text{2 + kSide, y, width - 2 - kSide, y + kItem};
        SelectObject(dc, e.standard && bold ? bold : normal);
        bool lit = int(index) == highlight;
        if (lit) {
            RECT bar{2, y, width - 2, y + kItem};
            FillRect(dc, &bar, GetSysColorBrush(COLOR_HIGHLIGHT));
            // The bar is in menu coordinates, and adding at turns it into screen coordinates, the
            // form in which the caller passes the submenu's place back in.
            chosen = RECT{at.x + 2, at.y + y, at.x + width - 2, at.y + y + kItem};
        }
        if (e.grayed && !lit) {
            // Grayed items are embossed: a white copy one pixel down and right, then the gray text.
            RECT shadow = text;
            OffsetRect(&shadow, 1, 1);
            SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
            DrawTextA(dc, e.text.c_str(), -1, &shadow, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        }
        SetTextColor(dc, GetSysColor(lit ? COLOR_HIGHLIGHTTEXT : e.grayed ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
        DrawTextA(dc, e.text.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        if (e.popup) {
            // The submenu's arrow: a small black triangle pointing right.
            int cx = width - 2 - kSide / 2, cy = y + kItem / 2;
            // Four bars, each one pixel wide, form the triangle: k = 0 to 3 give heights of 7, 5,
            // 3 and 1, all centered on cy.
            for (int k = 0; k < 4; ++k) {
                RECT bar{cx - 2 + k, cy - 3 + k, cx - 1 + k, cy + 4 - k};
                FillRect(dc, &bar, GetSysColorBrush(lit ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
            }
        }
        y += kItem;
    }
    // The pixels, copied through a 32-bit picture of the bitmap.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height asks for the rows from top to bottom, so that row 0 of pixels is the
    // menu's top row in the copy loop below.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    // GetDIBits requires that the bitmap is not selected into a device context, so the old one
    // goes back in first.
    SelectObject(dc, oldBitmap);
    GetDIBits(dc, bitmap, 0, UINT(height), pixels.data(), &info, DIB_RGB_COLORS);
    // The bold font may still be selected after the last entry, and a selected font must not be
    // deleted. The normal font is a stock object and needs no deleting.
    SelectObject(dc, font);
    if (bold) DeleteObject(bold);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    RECT frameRect{};
    GetWindowRect(frame, &frameRect);
    // The canvas is the picture of frame, whose top left pixel is the window's corner on the
    // screen. With the window at 100 and the menu at 340, left is 240.
    int left = at.x - frameRect.left, top = at.y - frameRect.top;
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x) {
            int px = left + x, py = top + row;
            // A menu may reach past the window, but the picture ends there, so pixels outside it
            // are dropped and the index below stays in range.
            if (px < 0 || py < 0 || px >= canvas.width || py >= canvas.height) continue;
            // The mask clears the top byte of each 32-bit pixel, which carries no color.
            canvas.pixels[size_t(py) * size_t(canvas.width) + size_t(px)] =
                pixels[size_t(row) * size_t(width) + size_t(x)] & 0xFFFFFF;
        }
    return chosen;
}

// The position of the first item whose text begins with the words, or -1.
int positionOf(HMENU menu, const std::string& begins) {
    // Only the beginning is compared, so whatever follows the words in the item, such as an access
    // key, does not matter. Submenus are not entered; findCommand does that.
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
        char text[260] = {};
        GetMenuStringA(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
        if (std::string(text).rfind(begins, 0) == 0) return i;
    }
    return -1;
}

// Opens the view's context menu from the keyboard, as Shift+F10 does; the handler is given the
// menu while it is open and chooses from it (or not); false when no menu opened.
bool contextMenu(HWND list, const std::function<void(HMENU)>& handle) {
    HWND view = GetParent(list);
    // The recorder has to exist before the menu is asked for, because the handler learns the
    // menu's handle from the recorded WM_INITMENUPOPUP. The first such message belongs to the
    // outermost menu, and later ones to submenus.
    automation::MessageRecorder recorder({view});
    bool opened = false;
    int handler = automation::onModal([&](automation::ModalKind kind, HWND) {
        if (kind != automation::ModalKind::PopupMenu) return false;
        HMENU menu = nullptr;
        for (const automation::Recorded& m : recorder.messages())
            if (m.message == WM_INITMENUPOPUP && !menu) menu = reinterpret_cast<HMENU>(m.wParam);
        opened = menu != nullptr;
        // The menu runs its own message loop inside the SendMessage below, which returns only once
        // the menu has closed. So handle must choose a command or dismiss the menu, and with no
        // handle found it is dismissed here.
        if (menu)
            handle(menu);
        else
            automation::dismissPopup();
        return true;
    });
    // An lParam of -1 marks the message as coming from the keyboard, without a mouse position.
    SendMessageA(view, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), -1);
    // The handler refers to this function's locals, so it must be gone before they are.
    automation::removeModalHandler(handler);
    automation::pumpUntilIdle();
    return opened;
}

// Each level of submenu is printed right under the item that opens it and indented by two more
// spaces; the width given to %*s with an empty string makes the indent.
void printMenu(HMENU menu, int depth) {
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
        UINT state = GetMenuState(menu, UINT(i), MF_BYPOSITION);
        if (state & MF_SEPARATOR) {
            std::printf("  menu:         %*s-\n", depth * 2, "");
            continue;
        }
        char text[260] = {};
        GetMenuStringA(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
        std::printf("  menu:         %*s%s%s\n", depth * 2, "", u8(text).c_str(),
                    state & (MF_GRAYED | MF_DISABLED) ? " (grayed)" : "");
        if (HMENU sub = GetSubMenu(menu, i)) printMenu(sub, depth + 1);
    }
}

// The command of the first item, at any depth, whose text begins with the words.
UINT findCommand(HMENU menu, const std::string& begins) {
    // The search goes depth first. An item that opens a submenu is never a match itself, since it
    // has no command to choose; a submenu without a match lets the search go on behind it. 0 means
    // nothing was found.
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
        if (HMENU sub = GetSubMenu(menu, i)) {
            if (UINT id = findCommand(sub, begins)) return id;
            continue;
        }
        char text[260] = {};
        GetMenuStringA(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
        if (std::string(text).rfind(begins, 0) == 0) return GetMenuItemID(menu, i);
    }
    return 0;
}

// The wizard runs on a thread of its own: the sheet of that title, once it is there.
HWND waitForSheet(const std::string& title, int ms) {
    // The window is looked for before the time is checked, so there is at least one look. Messages
    // of this thread are pumped on each round, so the browser's window keeps answering while the
    // wizard starts.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        automation::pumpUntilIdle();
        if (HWND sheet = FindWindowA("#32770", title.c_str())) return sheet;
        if (std::chrono::steady_clock::now() >= end) return nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The condition is tested before the deadline, so it is tried at least once even with ms at 0. It
// runs after this thread's messages were handled and may therefore rely on what they changed.
bool waitFor(const std::function<bool()>& condition, int ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        automation::pumpUntilIdle();
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

HWND currentPage(HWND sheet) {
    return reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

// Returns 0 when the page shown is none of the three, or none is there yet, so walkWizard can keep
// polling it while the sheet changes pages.
int pageTemplate(HWND sheet) {
    HWND page = currentPage(sheet);
    // The pages are told apart by a control only each has.
    if (GetDlgItem(page, 1104)) return 1100;
    if (GetDlgItem(page, 1206)) return 1200;
    if (GetDlgItem(page, 1303)) return 1300;
    return 0;
}

// Lets the wizard's thread draw its page before the picture is taken.
void settleSheet(HWND sheet) {
    // The sheet belongs to another thread, so one redraw does not prove that its page is complete.
    // Three rounds with a pause of 50 ms each give that thread time to draw and this one time to
    // handle its own messages.
    for (int i = 0; i < 3; ++i) {
        RedrawWindow(sheet, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        automation::pumpUntilIdle();
    }
}

// A null list prints nothing. The label is padded to 13 characters, so the rows line up with the
// other lines of the output.
void printListView(HWND list, const char* what) {
    int n = list ? static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)) : 0;
    for (int i = 0; i < n; ++i) {
        std::string row;
        for (int c = 0; c < columnCount(list); ++c) row += (c ? " | " : "") + u8(cell(list, i, c));
        std::printf("  %-13s %s\n", (std::string(what) + ":").c_str(), row.c_str());
    }
}

// Expects the sheet on its name page. A failed snapshot only sets the result to 1 and the walk
// goes on, but a page that does not come up ends it at once, as the later steps need that page's
// controls.
int walkWizard(HWND sheet, const std::string& folder, HWND frame) {
    int result = 0;
    const std::string name = sj("グループプリンタ 2F");
    std::printf("\nStep 4 of 6: the group printer wizard, first page: the group printer's name\n");
    settleSheet(sheet);
    HWND page = currentPage(sheet);
    SendDlgItemMessageA(page, 1104, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
    char typed[64] = {};
    // The name is read back from the control, so the output shows what the field really holds.
    GetDlgItemTextA(page, 1104, typed, sizeof typed);
    std::printf("  title:        %s\n", u8(automation::windowText(sheet)).c_str());
    std::printf("  name:         %s\n", u8(typed).c_str());
    settleSheet(sheet);
    if (!shot(sheet, folder, "folder-4-wizard-name.png")) result = 1;

    // The button press is posted, so this thread does not wait inside the sheet's page change. It
    // keeps pumping in waitFor and sees from the controls when the members page is there.
    PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_NEXT, 0);
    if (!waitFor([&] { return pageTemplate(sheet) == 1200; }, 5000)) {
        std::printf("  (the wizard did not go on to its members page)\n");
        return 1;
    }
    std::printf("\nStep 5 of 6: the members: the two Quillmark 450 printers of this computer are added\n");
    // Each page is a window of its own, so the handle is fetched again after every change of page.
    page = currentPage(sheet);
    HWND available = GetDlgItem(page, 1205);
    int n = static_cast<int>(SendMessageA(available, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        LVITEMA state{};
        state.stateMask = LVIS_SELECTED;
        state.state = LVIS_SELECTED;
        // Selecting a row leaves the others as they are, so after the loop every available printer
        // is selected and one click adds them together.
        SendMessageA(available, LVM_SETITEMSTATE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&state));
    }
    // Sent, not posted: the page has handled the click by the time the call returns, and the two
    // lists can be read afterwards.
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(1206, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(page, 1206)));
    settleSheet(sheet);
    printListView(GetDlgItem(page, 1204), "member");
    printListView(available, "available");
    if (!shot(sheet, folder, "folder-5-wizard-members.png")) result = 1;

    PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_NEXT, 0);
    if (!waitFor([&] { return pageTemplate(sheet) == 1300; }, 5000)) {
        std::printf("  (the wizard did not go on to its priority page)\n");
        return 1;
    }
    std::printf("\nStep 6 of 6: the priorities and the document limit; Finish creates the group printer\n");
    settleSheet(sheet);
    page = currentPage(sheet);
    printListView(GetDlgItem(page, 1303), "priority");
    char limit[16] = {};
    GetDlgItemTextA(page, 1306, limit, sizeof limit);
    std::printf("  documents:    %s\n", limit);
    if (!shot(sheet, folder, "folder-6-wizard-priority.png")) result = 1;
    PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_FINISH, 0);
    // The end of the wizard is recognized by its window being destroyed.
    if (!waitFor([&] { return !IsWindow(sheet); }, 10000)) {
        std::printf("  (the wizard did not end)\n");
        return 1;
    }
    // The new group printer in the view, with its column's word.
    HWND list = viewList(frame);
    // The view may take up the new printer only after the sheet has gone. A timeout is not judged
    // here: the rows are printed either way, and the check after them sets the result.
    waitFor([&] { return indexOf(list, name) >= 0; }, 5000);
    automation::pumpUntilIdle();
    printRows(list);
    if (indexOf(list, name) < 0) {
        std::printf("  (the new group printer is not shown)\n");
        result = 1;
    }
    if (!shot(frame, folder, "folder-7-created.png")) result = 1;
    return result;
}

}  // namespace

// Returns 0 when every step and snapshot succeeded, else 1. Most failures only mark the result, so
// that the later steps still run and print.
int runFolderWalk(const std::string& folder) {
    // The error code keeps create_directories from throwing. A folder that cannot be made shows up
    // later, when the snapshots cannot be written.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    CoInitialize(nullptr);
    auto* window = new foldview::MainWindow(foldview::Mode::Administrator, {});
    int result = 0;
    if (FAILED(window->Initialize())) {
        std::printf("the browser window could not be opened\n");
        window->Release();
        CoUninitialize();
        return 1;
    }
    window->Show(SW_SHOWNORMAL);
    automation::pumpUntilIdle();
    HWND frame = window->window();
    // Wide enough for every column of the details view.
    SetWindowPos(frame, nullptr, 0, 0, 780, 420, SWP_NOMOVE | SWP_NOZORDER);
    automation::pumpUntilIdle();
    HWND tree = find(frame, WC_TREEVIEWA);
    const std::string local = sj("利用可能なプリンタ");
    // TVGN_ROOT needs no starting item, hence the null in the first call. The loop then follows
    // only siblings, so the entry is looked for at the top level of the tree alone.
    auto next = [&](HTREEITEM item, UINT code) {
        return reinterpret_cast<HTREEITEM>(
            SendMessageA(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
    };
    for (HTREEITEM item = next(nullptr, TVGN_ROOT); item; item = next(item, TVGN_NEXT)) {
        char text[MAX_PATH] = {};
        TVITEMA tv{};
        tv.mask = TVIF_TEXT;
        tv.hItem = item;
        tv.pszText = text;
        tv.cchTextMax = sizeof text;
        SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
        if (local == text) SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
    }
    automation::pumpUntilIdle();
    // Looked up only after the selection in the tree has been handled, so that it is the list of
    // the view just opened.
    HWND list = viewList(frame);

    std::printf("\nStep 1 of 6: the printers of this computer, with their pictures and the column \"%s\"\n",
                u8(heading(list, columnCount(list) - 1)).c_str());
    printRows(list);
    if (!shot(frame, folder, "folder-1-local-view.png")) result = 1;

    std::printf("\nStep 2 of 6: the context menu of \"Quillmark 450\"\n");
    SetFocus(list);
    int qm = indexOf(list, "Quillmark 450");
    LVITEMA state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(qm), reinterpret_cast<LPARAM>(&state));
    automation::pumpUntilIdle();
    bool shown = contextMenu(list, [&](HMENU menu) {
        printMenu(menu, 0);
        // The menu opens below the item, where a right click on it would open it.
        RECT item{};
        // LVM_GETITEMRECT reads which rectangle is wanted from left before it overwrites the
        // structure; LVIR_BOUNDS asks for the whole row. The result is in the list's client
        // coordinates, hence ClientToScreen for drawMenu.
        item.left = LVIR_BOUNDS;
        SendMessageA(list, LVM_GETITEMRECT, static_cast<WPARAM>(qm), reinterpret_cast<LPARAM>(&item));
        POINT at{item.left + 40, item.bottom};
        ClientToScreen(list, &at);
        std::optional<display::Image> picture = display::capture(frame);
        if (picture) drawMenu(*picture, menu, at, frame);
        if (!picture || !writeShot(*picture, folder, "folder-2-context-menu.png")) result = 1;
        automation::dismissPopup();
    });
    if (!shown) {
        std::printf("  (no context menu opened)\n");
        result = 1;
    }

    std::printf("\nStep 3 of 6: with nothing selected, the view's own menu: \"%s\" > \"%s\"\n",
                u8(sj("新規作成")).c_str(), u8(sj("自動切替プリンタ")).c_str());
    LVITEMA none{};
    none.stateMask = LVIS_SELECTED;
    // An item index of -1 applies the change to all items. With the selected bit in the mask and a
    // state of 0 this clears the selection, so the view offers its own menu instead of a
    // printer's.
    SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
    automation::pumpUntilIdle();
    bool chose = false;
    contextMenu(list, [&](HMENU menu) {
        printMenu(menu, 0);
        RECT client{};
        GetClientRect(list, &client);
        POINT at{client.right / 2, client.bottom / 2};
        ClientToScreen(list, &at);
        int popup = positionOf(menu, sj("新規作成"));
        std::optional<display::Image> picture = display::capture(frame);
        if (picture && popup >= 0) {
            RECT place = drawMenu(*picture, menu, at, frame, popup);
            HMENU sub = GetSubMenu(menu, popup);
            int item = sub ? positionOf(sub, sj("自動切替プリンタ")) : -1;
            // The submenu opens at the right end of the chosen bar. It starts 2 pixels higher
            // because its own edge takes 2: a bar at 119 puts it at 117, and its first row at 119
            // again.
            if (sub) drawMenu(*picture, sub, POINT{place.right, place.top - 2}, frame, item);
        }
        if (!picture || popup < 0 || !writeShot(*picture, folder, "folder-3-new-popup.png")) result = 1;
        // The command is searched through the submenus as well. When it is 0 nothing is chosen,
        // and the menu is dismissed so that contextMenu can return.
        UINT create = findCommand(menu, sj("自動切替プリンタ"));
        chose = create && automation::choosePopupCommand(create);
        if (!chose) automation::dismissPopup();
    });
    if (!chose) {
        std::printf("  (the menu offers no new group printer)\n");
        result = 1;
    } else if (HWND sheet = waitForSheet(sj("グループプリンタの作成"), 5000)) {
        if (walkWizard(sheet, folder, frame)) result = 1;
    } else {
        std::printf("  (the group printer wizard did not open)\n");
        result = 1;
    }

    SendMessageA(frame, WM_CLOSE, 0, 0);
    automation::pumpUntilIdle();
    MSG quit;
    // A WM_QUIT left in the queue by closing the window is taken out, as it would end the next
    // message loop run on this thread.
    PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    // The window is taken down and the reference released while COM is still initialized on this
    // thread.
    window->destroy();
    window->Release();
    CoUninitialize();
    return result;
}

}  // namespace inkw_demo
