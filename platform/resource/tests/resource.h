// Numbers of the resources in resource_tests.rc.
#pragma once

#define IDS_KATAKANA 1
#define IDS_SO_HYO 2
#define IDS_MIXED 3
#define IDS_EMPTY 4
#define IDS_MNEMONIC 6
#define IDS_ESCAPES 7
#define IDS_LONG 15
#define IDS_FAR 1000

#define IDM_MAIN 100
#define IDM_MAINEX 101
#define IDM_OPEN 40001
#define IDM_PRINT 40002
#define IDM_EXIT 40003
#define IDM_VIEW_LARGE 40010
#define IDM_VIEW_SMALL 40011
#define IDM_HELP_POPUP 40020

#define IDD_PLAIN 200
#define IDD_EXTENDED 201
#define IDC_LABEL 1001
#define IDC_NAME 1002
#define IDC_LIST 1003
#define IDC_PICTURE 1004

#define IDA_MAIN 300
#define IDB_TEST 400
#define IDI_TEST 500
#define IDC_TEST_CURSOR 501
#define IDR_DATA 600
#define IDR_BLOB 601
