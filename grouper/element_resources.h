// Resource numbers of the group printer element's menus and texts (beside the wizard's in
// resource.h).
#pragma once

#define IDM_GROUP_SETTINGS 106  // "自動切替の設定(&G)...", command 200
#define IDM_GROUP_NEW 107       // "自動切替プリンタ(&A)", command 301
#define IDC_CMD_GROUP_SETTINGS 200
#define IDC_CMD_GROUP_NEW 301

#define IDS_COLUMN_HEADER 110
#define IDS_CELL_NONE 113
#define IDS_CELL_GROUP 114
#define IDS_CELL_ENABLED 115
#define IDS_CELL_DISABLED 116
#define IDS_HELP_GROUP_SETTINGS 8000
#define IDS_HELP_GROUP_NEW 8001

#define IDR_GRPUIFOLDER 101  // the registry script
