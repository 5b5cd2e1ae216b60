// Resource numbers of the drawing tests.
#pragma once
#define IDB_GRID8 101
#define IDB_GRID24 102
#define IDB_KEYED 103
#define IDI_SQUARE 201
#define IDC_POINTER 301
