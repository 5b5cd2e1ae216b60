// What the main window, its panes, the toolbar and status bar, and the context help mode ask of
// each other. Each group is carried out by the files named above it.
#pragma once
#include <string>

#include <windows.h>

#include "job_commands.h"
#include "psw_data.h"

namespace lampwin {

// Child control numbers and places of the main window.
inline constexpr int kToolbarId = 502;
inline constexpr int kStatusBarId = 201;
inline constexpr int kJobAreaDialog = 600;
inline constexpr int kMessageFrameHelpId = 660;
inline constexpr int kClientWidth = 454;
inline constexpr int kPaneWidth = 450;
inline constexpr int kToolbarHeight = 26;
inline constexpr int kInfoPaneHeight = 42;
inline constexpr int kVisualPaneHeight = 150;
inline constexpr int kJobAreaHeight = 116;
inline constexpr int kStatusBarMinHeight = 20;
// Display-area bits: the panes the user shows.
inline constexpr DWORD kShowToolbar = 1;
inline constexpr DWORD kShowVisualPane = 2;
inline constexpr DWORD kShowJobArea = 4;
inline constexpr DWORD kShowStatusBar = 8;

// ---- Main window frame (main_window.cpp, layout.cpp, window_settings.cpp) ----

// The pane rectangles of a layout, in the main window's client coordinates; an empty rectangle
// for a pane that is not shown. The status bar's height is the one it has (or 20 before it
// exists).
struct PaneLayout {
    int toolbarTop = 0;  // 26 with the toolbar, else 0: where the information pane starts
    RECT infoPane{};
    RECT visualPane{};
    RECT jobArea{};
    int clientHeight = 0;  // without the status bar
    int statusBarHeight = 0;
    SIZE window{};  // the outer size of the main window
};
PaneLayout computeLayout(DWORD displayBits, bool newer, int statusBarHeight);

// ---- Toolbar, menu and status bar (commands.cpp, status_bar.cpp, item_messages.cpp) ----

// Sets a command's state on its toolbar button and its menu item together.
void setCommandState(PSWData& data, UINT command, CommandState state);
CommandState commandState(const PSWData& data, UINT command);
// The configuration command: off while the printer is not supported, pressed while its dialog is
// open, enabled otherwise.
void refreshConfigurationCommand(PSWData& data);
HWND createToolbar(PSWData& data);
HWND createStatusBar(PSWData& data);
// WM_COMMAND of the main window (menu, toolbar, accelerators, job area buttons).
void onCommand(PSWData& data, UINT command);
// WM_MENUSELECT: one part with the selected item's help while a menu is open, the two parts of
// model and port when it closes.
void onMenuSelect(PSWData& data, UINT item, UINT flags, HMENU menu);
// The two parts of the status bar: model and port, each fitted to its part.
void showStatusBarParts(PSWData& data);
// The longest beginning of text that fits width together with "...", cut at character
// boundaries, plus "..."; text itself when it fits; empty when even "..." does not fit.
std::string fitText(HDC dc, const std::string& text, int width);

// ---- Information pane, visual pane, message frame, job area (info_pane.cpp, visual_pane.cpp,
// message_frame.cpp, job_area.cpp) ----

// The job area: dialog 600 as a hidden child of the main window, its controls placed and given
// the 14-pixel font.
HWND createJobArea(PSWData& data);
// The message frame's kind from the current status: hidden for kind 0, else placed and shown.
void placeMessageFrame(PSWData& data);
// The icon number of the current alarm class and phase (4031, 4041 + phase, 4051 + phase).
UINT statusIconNumber(const PSWData& data);
// Loads the current icon into data.statusIcon; on the newer look it becomes the window's large
// icon; an iconic window is redrawn.
void refreshStatusIcon(PSWData& data);
// WM_PAINT of an iconic main window.
void paintIconicWindow(PSWData& data, HDC dc);
void repaintInfoPane(PSWData& data);
void repaintVisualPane(PSWData& data);
void repaintMessageFrame(PSWData& data);
// A normal-weight Shift-JIS "ＭＳ Ｐゴシック" at a height (16 information pane, 14 job area and
// status bar, 12 message frame).
HFONT createPaneFont(int height);
// The library's bitmaps drawn at (x, y) of dc: DrawBMP copies the resource's device-independent
// bits unchanged; the keyed drawing leaves out every pixel of the key colour RGB(255, 0, 255). A
// picture the library does not have draws nothing (traced).
bool DrawBMP(HDC dc, UINT number, int x, int y);
bool drawKeyedBitmap(HDC dc, UINT number, int x, int y);

// ---- Visual pane pictures and animations (visual_pane.cpp, picture_animations.cpp) ----

// Starts or stops the cable, paper and sleep animations as the status, the documents, the power
// save and the "Animation" setting now ask; stopped ones lose their frames.
void refreshPictureAnimations(PSWData& data);
// Stops the three and forgets their frames (the window closes).
void stopPictureAnimations(PSWData& data);
// After each evaluation: the power save as the status tells it, and the paper animation, which a
// change to a status other than printing or ready ends.
void followStatusForPictures(PSWData& data, const hub::CurrentStatusRecord& record, DWORD oldStatus);

// ---- Context help mode and help calls (help_mode.cpp, help_calls.cpp) ----

bool helpModeOn(const PSWData& data);
void enterHelpMode(PSWData& data);
// leaveHelpMode is declared with the lifecycle steps (window_steps.h).
// Moves the overlays with their panes after the window moved or was laid out.
void moveHelpOverlays(PSWData& data);
// The help context of a point of a region in help mode (client coordinates of window).
DWORD helpContextAt(PSWData& data, HWND window, POINT client);
// A click on a pane (information pane, visual pane, message frame or its help button) in help
// mode: opens the popup of the place and ends help mode. Pane procedures call it first on
// WM_LBUTTONDOWN; true when help mode took the click and the pane must not act on it.
bool helpModeClick(PSWData& data, HWND pane, POINT client);
// WM_LBUTTONDOWN of a pane: help mode takes the click first, else the default (pane_procedure.cpp).
LRESULT paneButtonDown(PSWData& data, HWND pane, WPARAM wParam, LPARAM lParam);
// The procedure of a pane that only paints and hands its clicks to help mode.
LRESULT paintingPaneProc(HWND pane, UINT message, WPARAM wParam, LPARAM lParam,
                         void (*paint)(HWND, PSWData&));
// WinHelp with the model's help file and an optional window suffix (">sub1"); a warning box
// (2004 not installed, 2003 no memory) when it cannot be called. False when no help was called.
bool openHelp(PSWData& data, HWND owner, UINT command, ULONG_PTR helpData,
              const char* windowSuffix = nullptr);
// Help for the current status.
void openStatusHelp(PSWData& data);

}  // namespace lampwin
