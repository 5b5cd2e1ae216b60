// Resource numbers of the setting panes and of the pictures of the tree, the panes and the tool
// bar (panes.rc).
#pragma once

// The pane templates and their controls.
#define IDD_PANE_TEXT 1900
#define IDD_PANE_SPIN 2000
#define IDD_PANE_LIST2 2100
#define IDD_PANE_LIST3 2200
#define IDD_PANE_LIST4 2300
#define IDD_PANE_SLIDER 2400
#define IDD_PANE_BUTTON 2500
#define IDC_PANE_ICON 3001
#define IDC_PANE_TEXT 3002
#define IDC_PANE_LIST 3003
#define IDC_PANE_SPIN 3004
#define IDC_PANE_FRAME 3005
#define IDC_PANE_SLIDER 3006
#define IDC_PANE_BUTTON 3007
#define IDC_PANE_NUMBER 3109
// The six labels under the ticks of the slider.
#define IDC_PANE_SLIDER_LABEL 3010

// Texts of the panes.
#define IDS_COPIES_RANGE 61218
#define IDS_PAGE_COUNT_TEXT 61386
#define IDS_PAGE_COUNT_WAITING_TEXT 61387
// A group name that already says "設定" takes no "の設定" in its pane.
#define IDS_SETTING_WORD 61388

// Value icons named by the panes' rules.
#define IDI_POWER_5 10011
#define IDI_POWER_10 10012
#define IDI_POWER_30 10013
#define IDI_POWER_60 10014
#define IDI_POWER_90 10015
#define IDI_COPIES_MANY 10018
#define IDI_UNAVAILABLE 10021
#define IDI_POWER_OFF 10022
#define IDI_COPIES_ONE 10067
// The printer pictures of the root: 10094 without hoppers 2 and 3, up to 10100.
#define IDI_PRINTER_FIRST 10094
#define IDI_PRINTER_LAST 10100

// The per-choice icons of the other settings (the detail dialogs have theirs below 10200).
#define IDI_ON 10201
#define IDI_OFF 10202
#define IDI_ZERO_SLASH 10203
#define IDI_ZERO_PLAIN 10204
#define IDI_BUZZER_ON 10205
#define IDI_BUZZER_OFF 10206
#define IDI_PORTRAIT 10207
#define IDI_LANDSCAPE 10208
#define IDI_PAPER_SMALL 10209
#define IDI_PAPER_LARGE 10210
#define IDI_COUNTRY 10211
#define IDI_MEMORY 10212
#define IDI_HOPPER_AUTO 10213
#define IDI_HOPPER_LETTER 10214
#define IDI_HOPPER_250 10215
#define IDI_HOPPER_500 10216
#define IDI_RATIO_45 10217
#define IDI_RATIO_23 10218
#define IDI_SOURCE_HOPPER 10219
#define IDI_SOURCE_FEEDER 10220
#define IDI_SOURCE_TRAY 10221
#define IDI_HEADING 10222
#define IDI_GROUP 10223
#define IDI_PAGE_COUNT 10224
#define IDI_PAPER_PLAIN 10225
#define IDI_PAPER_THICK 10226
#define IDI_PAPER_OHP 10227
