// Resource numbers of the printer folder extension.
#pragma once

// Icons of the folder itself, in this order the first three of the module (DefaultIcon ,0 ,1 ,2).
#define IDI_FOLDER 101
#define IDI_LOCAL 111
#define IDI_NETWORK 121

// Kind tags (strings) and their pictures (icons of the same number, where there is one).
#define IDS_KIND_FIRST 1000
#define IDS_KIND_NULL 1000
#define IDS_KIND_NULL_SHARE 1001
#define IDS_KIND_NULL_NETWORK 1002
#define IDS_KIND_NULL_FILE 1003
#define IDS_KIND_GENERIC 1005
#define IDS_KIND_LAST 1011
// State tags (strings) and their overlays (icons of the same number).
#define IDS_STATE_FIRST 2000
#define IDS_STATE_NULL 2000
#define IDS_STATE_UNKNOWN 2001
#define IDS_STATE_DEFAULT4 2012
#define IDS_STATE_LAST 2015

// The root view's columns.
#define IDS_COLUMN_NAME 400
#define IDS_COLUMN_COMMENT 401

// Menus: the View menu's items, the element menu and the view's own context menu.
#define IDM_VIEW 5001
#define IDM_ELEMENT 5003
#define IDM_VIEW_POPUP 5004
#define IDM_NEW 5006
#define IDC_NEW_NORMAL_PRINTER 161
#define IDC_ELEMENT_OPEN 100

// Tooltips and status texts.
#define IDS_TIP_DELETE 5000
#define IDS_TIP_PROPERTIES 5001
#define IDS_TIP_LARGE_ICONS 5002
#define IDS_TIP_DETAILS 5003
#define IDS_ELEMENT_OPEN_HELP 5100
#define IDS_HELP_ADD_PRINTER 5101
#define IDS_HELP_LARGE_ICONS 5102
#define IDS_HELP_DETAILS 5103
#define IDS_HELP_VIEW_POPUP 5104
#define IDS_HELP_NEW_POPUP 5105

#define IDR_FLDFOLDER 201
#define IDR_FLDLOCALFOLDER 202
#define IDR_FLDNETWORKFOLDER 203
