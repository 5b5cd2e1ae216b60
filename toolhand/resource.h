// Resource numbers of the tool launcher.
#pragma once

// The context menus: with the location command (Windows 95 and 98) and without it.
#define IDM_TOOLS_WITH_LOCATION 150
#define IDM_TOOLS 151
// Their commands, counted from the first command the menu is given; also the numbers of their
// help texts and the verbs InvokeCommand takes.
#define IDC_STATUS_WINDOW 10
#define IDC_REMOTE_PANEL 11
#define IDC_LOCATION 12

// The location dialog and its edit box.
#define IDD_LOCATION 203
#define IDC_LOCATION_TEXT 203

// The two toolbar pictures: status window, remote panel.
#define IDB_TOOLBAR 204

// Tooltips and messages.
#define IDS_TIP_STATUS_WINDOW 210
#define IDS_TIP_REMOTE_PANEL 211
#define IDS_REMOTE_PANEL_FAILED 213
#define IDS_STATUS_WINDOW_FAILED 214

// The registration script.
#define IDR_TLRHANDLER 102
