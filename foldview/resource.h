// Resource numbers of the folder browser.
#pragma once

// Window titles.
#define IDS_TITLE_ADMIN 102
#define IDS_TITLE_LIST 119

// Status texts of the frame's commands and popups.
#define IDS_STATUS_EXIT 104
#define IDS_STATUS_TOOLBAR 105
#define IDS_STATUS_STATUSBAR 106
#define IDS_STATUS_REFRESH 107
#define IDS_STATUS_PASSWORD 108
#define IDS_STATUS_ABOUT 110
#define IDS_STATUS_FILE_GROUP 111
#define IDS_STATUS_VIEW_GROUP 112
#define IDS_STATUS_TOOLS_GROUP 113
#define IDS_STATUS_HELP_GROUP 114
#define IDS_STATUS_COMPONENT_HELP 118
#define IDS_STATUS_HELP_TOPICS 124

// The password texts.
#define IDS_ASK_SET_PASSWORD 130
#define IDS_ENTER_PASSWORD 131
#define IDS_WRONG_PASSWORD 132
#define IDS_INITIAL_INSTRUCTION 133
#define IDS_INITIAL_REFUSED 134
#define IDS_CHANGE_INSTRUCTION 135
#define IDS_CHANGE_REFUSED 136
// The texts of the top-level items of the local and network printers.
#define IDS_LOCAL_NODE 140
#define IDS_NETWORK_NODE 141

// Icon and cursor of the window class.
#define IDI_FOLDVIEW 202
#define IDC_FOLDVIEW 203

// Menus of administrator and list mode, and the accelerators.
#define IDM_ADMIN 208
#define IDM_LIST 209
#define IDA_MAIN 220

// Dialogs.
#define IDD_PASSWORD_ENTRY 217
#define IDD_PASSWORD_CHANGE 218
#define IDD_PASSWORD_INITIAL 219
#define IDD_MODE_CONFLICT 221
#define IDD_ABOUT 222

// Controls of the password dialogs.
#define IDC_PASSWORD_EDIT 201
#define IDC_NEW_PASSWORD 202
#define IDC_CONFIRM_PASSWORD 203
#define IDC_INSTRUCTION 204
#define IDC_ENTRY_INSTRUCTION 205
#define IDC_OLD_PASSWORD 205
#define IDC_NOTICE_TEXT 206

// Registry scripts of the two classes.
#define IDR_MAINWINDOW 300
#define IDR_EXPSHELLBROWSER 301

// Commands of the frame.
#define CMD_EXIT 40961
#define CMD_REFRESH 40962
#define CMD_STATUSBAR 40963
#define CMD_TOOLBAR 40964
#define CMD_CHANGE_PASSWORD 40968
#define CMD_HELP_TOPICS 40969
#define CMD_SWITCH_PANE 40970
#define CMD_COMPONENT_HELP 42000
#define CMD_COMPONENT_HELP_LAST 42010
#define CMD_ABOUT 42500
#define CMD_SAVE_STATE 43002
#define CMD_RESTORE_SELECTION 43003

// Commands between the panes.
#define CMD_NAVIGATE 1135
#define CMD_NAVIGATE_RELOAD 1136

// Control identifiers of the frame.
#define IDC_STATUSBAR 105
#define IDC_TOOLBAR 106
#define IDC_TREE 109
