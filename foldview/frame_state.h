// What the browser object, the main window and both panes of one window share.
#pragma once
#include <inkw/com_table.h>
#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

namespace foldview {

// A BrowseObject request for the tree pane: wParam the item identifier list, lParam the flags.
inline constexpr UINT WM_BROWSER_BROWSE = WM_USER + 100;
// The activation request a second start posts to the running window: wParam 1 for "ad".
inline constexpr UINT WM_BROWSER_ACTIVATE = WM_USER + 110;
// What a shell view sends its parent window to find its browser.
inline constexpr UINT WM_GETISHELLBROWSER = WM_USER + 7;

// The frame's identifiers of the six groups of the shared menu, and of the View popup's separator.
inline constexpr UINT kGroupIds[6] = {0x8000, 0x8040, 0x8080, 0x80C0, 0x8100, 0xFFFF};
inline constexpr UINT kViewSeparatorId = 0x8081;

// One component help entry of the Help menu.
struct HelpEntry {
    DWORD order = 0;
    UINT command = 0;
    std::string path;
    std::string title;
};

// Which pane holds the keyboard focus.
enum class Focus { Tree = 1, View = 2 };

struct FrameState {
    inkw::com::ComPtr<IShellFolder> root;
    IShellBrowser* browser = nullptr;  // the window's own browser object (owned by the window)

    HWND mainWindow = nullptr, treeControl = nullptr, treePane = nullptr, viewPane = nullptr;
    HWND statusBar = nullptr, toolbar = nullptr;
    int toolbarHeight = 0, statusHeight = 0;

    HMENU baseMenu = nullptr;
    HMENU sharedMenu = nullptr;
    HMENU sharedSource = nullptr;  // the copy of the menu resource the shared menu was filled from

    inkw::com::ComPtr<IShellView> currentView;
    HWND viewWindow = nullptr;
    RECT viewRect{};
    int edge = 2;
    bool administrator = false;

    inkw::com::ComPtr<IStream> localStream, networkStream;
    LPITEMIDLIST localNode = nullptr, networkNode = nullptr;
    LPITEMIDLIST currentFolder = nullptr, previousFolder = nullptr;

    std::vector<HelpEntry> helpEntries;
    bool helpAvailable = false;

    FOLDERSETTINGS folderSettings{FVM_DETAILS, FWF_AUTOARRANGE};
    bool browseInProgress = false;
    Focus focus = Focus::View;

    // The window's layout settings.
    bool toolbarShown = true, statusShown = true, maximized = false;
    int treePaneRight = 166;

    // The password accepted at this window's start or set since (empty when none was typed).
    std::string heldPassword;

    FrameState() = default;
    FrameState(const FrameState&) = delete;
    FrameState& operator=(const FrameState&) = delete;
    ~FrameState();

    // Makes `folder` (a copy of it) the current folder; the current one becomes the previous.
    void moveTo(LPCITEMIDLIST folder);
    // Makes `folder` both the current and the previous folder.
    void reloadAt(LPCITEMIDLIST folder);
};

// True when the first item identifiers of two lists have the same length and bytes.
bool sameFirstItem(LPCITEMIDLIST a, LPCITEMIDLIST b);

// A string of this program's string table (empty when missing).
std::string loadText(UINT id);
HINSTANCE programInstance();

}  // namespace foldview
