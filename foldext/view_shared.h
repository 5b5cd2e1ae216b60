// What the folder's views share: the five toolbar buttons, the view modes 211 to 214, the
// composite browser menu built from a table of merges, the view's context-menu pieces, and the
// status and tooltip texts. The root view uses all of it; the hosted views add their own parts.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <string>

namespace foldext::views {

// Commands the views understand themselves.
enum : UINT {
    kCommandOpen = 100,
    kCommandDelete = 5,
    kCommandProperties = 10,
    kFirstContextCommand = 4096,
    kLastContextCommand = 8192,
};

// Adds the standard and view bitmaps to the browser's toolbar and sets the five buttons.
void setToolbarButtons(IShellBrowser* browser);
// Checks the toolbar button of the mode's command (1 -> 211 ... 4 -> 214) and clears the others.
void checkModeOnToolbar(IShellBrowser* browser, UINT viewMode);

// The list style of a view mode, and the mode a command 211 to 214 selects.
DWORD listTypeOf(UINT viewMode);
UINT modeOfCommand(UINT command);
bool isViewCommand(UINT command);
// Switches the list to the command's mode and shows it in the settings, the composite menu's
// View popup and the toolbar.
void applyViewCommand(HWND list, UINT command, FOLDERSETTINGS& settings, HMENU composite,
                      IShellBrowser* browser);

// One merge of a view's menu resource into a popup of the browser's menu.
struct MenuMerge {
    UINT popupId;   // FCIDM_MENU_FILE, FCIDM_MENU_VIEW, ...
    UINT resource;  // 0: nothing for this popup
    UINT anchor;    // the item to insert in front of; 0: at the top
};
// Builds the composite menu from the rows and installs it for activeObject; null when the browser
// gives no menu (the caller answers E_FAIL).
HMENU installCompositeMenu(IShellBrowser* browser, const MenuMerge* rows, size_t count,
                           FOLDERSETTINGS* settings, HWND activeObject);
// Takes an installed composite menu down again and forgets it.
void removeCompositeMenu(IShellBrowser* browser, HMENU& menu);

// The place of a context menu in screen coordinates: the mouse position, or for the keyboard
// form (-1) the centre of the focused (else first) selected item's icon, or the list's origin.
POINT contextMenuPlace(HWND list, LPARAM lParam);
// The context-menu flags for a view whose browser has (or has not) a tree window.
bool browserHasTree(IShellBrowser* browser);
// Runs a command chosen from a context menu that is not the view's own.
HRESULT invokeContextCommand(IContextMenu* menu, HWND view, UINT command);

// A text of the module's string table (empty when it has none).
std::string moduleText(UINT id);
// Writes a text into status part 0 of the browser (null clears it).
void setStatusText(IShellBrowser* browser, const char* text);
// The tooltip of a toolbar command; empty for any other command.
std::string tooltipOf(UINT command);

}  // namespace foldext::views
