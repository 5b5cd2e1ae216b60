#pragma once
#define IDB_SCENE24 101
#define IDB_SCENE8 102
#define IDB_KEYED24 103
#define IDI_STATUS 104
#define IDD_SETTINGS 110
#define IDC_NAME 111
#define IDC_PORT 112
#define IDC_SHARED 113
#define IDC_COPIES 114
