// Resource numbers of the group status window. The status texts are addressed through the status
// table by number; the numbers named here are used directly.
#pragma once

// Main window menu and its commands.
#define IDM_DSW_MAIN 101
#define IDM_SENT_DOCUMENTS 111
#define IDM_PRINTED_DOCUMENTS 112
#define IDM_CONFIGURATION 113
#define IDM_END_PRINTED_MSG 114
#define IDM_ANIMATION 115
#define IDM_ALWAYS_ON_TOP 116
#define IDM_HELP_FINDER 151
#define IDM_VERSION 152

// Help messages.
#define IDS_HELP_NO_MEMORY 501
#define IDS_HELP_NOT_INSTALLED 502

// Icons: the window and all-well icon, the error and warning icons' four phases, the member
// list's printer icons and the alarm class overlays.
#define IDI_DSW 2001
#define IDI_ERROR_FIRST 2011
#define IDI_WARNING_FIRST 2021
#define IDI_MEMBER 2031
#define IDI_MEMBER_OWN 2032
#define IDI_ALARM_FIRST 2041

// Texts.
#define IDS_DSW_TITLE 4010  // "Inkwarden PSW - " + printer name
#define IDS_COL_PRINTER 4021
#define IDS_COL_STATUS 4022
#define IDS_COL_LOCATION 4023
#define IDS_COL_MODEL 4024
#define IDS_COL_DOCUMENT 4025
#define IDS_COL_OWNER 4026
#define IDS_COL_END_TIME 4027
#define IDS_NONE 4052
#define IDS_UNKNOWN 4053
#define IDS_PRESENT 4054
#define IDS_DUPLEX_UNIT 4081
#define IDS_MEMORY_MB 4084
#define IDS_PRINTING 4091

// Dialogs and their controls.
#define IDD_SENT_DOCUMENTS 1001
#define IDC_SENT_LIST 1002
#define IDD_PRINTED_DOCUMENTS 1101
#define IDC_PRINTED_LIST 1102
#define IDD_CONFIGURATION 1201
#define IDC_CONFIG_BLANK 1211
#define IDC_PAPER_LABEL 1221
#define IDC_PAPER_LINE 1222
#define IDC_OPTION_LABEL 1231
#define IDC_OPTION_LINE 1232
#define IDC_MEMORY_LABEL 1241
#define IDC_MEMORY_LINE 1242
#define IDD_VERSION 1501
#define IDC_VERSION_LINE 1502
#define IDD_PRINTED_NOTICE 1801
#define IDC_NOTICE_DOCUMENT 1802
#define IDC_NOTICE_PRINTER 1803
#define IDC_NOTICE_LOCATION 1804
#define IDD_AUTHORITY 1821
#define IDC_AUTHORITY_ICON 1822

// The member list.
#define IDC_MEMBER_LIST 10
