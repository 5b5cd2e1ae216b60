#pragma once
#define IDB_SCENE24 101
#define IDB_SCENE8 102
#define IDB_KEYED24 103
#define IDI_STATUS 104
