/* Shell item identifiers and the STRRET text return. Item identifiers are byte-packed. */
#pragma once
#pragma GCC visibility push(default)
#include "windef.h"

#pragma pack(push, 1)
typedef struct _SHITEMID {
    USHORT cb;    /* size of this identifier, the cb field included */
    BYTE abID[1]; /* the folder's own bytes */
} SHITEMID, *LPSHITEMID;
typedef const SHITEMID* LPCSHITEMID;

typedef struct _ITEMIDLIST {
    SHITEMID mkid; /* identifiers follow each other; a cb of 0 ends the list */
} ITEMIDLIST, *LPITEMIDLIST;
typedef const ITEMIDLIST* LPCITEMIDLIST;
#pragma pack(pop)

typedef ITEMIDLIST ITEMIDLIST_ABSOLUTE, ITEMIDLIST_RELATIVE, ITEMID_CHILD;
typedef ITEMIDLIST* PIDLIST_ABSOLUTE;
typedef const ITEMIDLIST* PCIDLIST_ABSOLUTE;
typedef ITEMIDLIST* PIDLIST_RELATIVE;
typedef const ITEMIDLIST* PCUIDLIST_RELATIVE;
typedef ITEMIDLIST* PITEMID_CHILD;
typedef const ITEMIDLIST* PCUITEMID_CHILD;
typedef const ITEMIDLIST** PCUITEMID_CHILD_ARRAY;

#define STRRET_WSTR 0x0000
#define STRRET_OFFSET 0x0001
#define STRRET_CSTR 0x0002

typedef struct _STRRET {
    UINT uType;
    union {
        LPWSTR pOleStr;      /* STRRET_WSTR: allocated with the shell allocator */
        UINT uOffset;        /* STRRET_OFFSET: offset of the text in the item identifier */
        char cStr[MAX_PATH]; /* STRRET_CSTR */
    };
} STRRET, *LPSTRRET;
#pragma GCC visibility pop
