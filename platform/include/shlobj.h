/* The shell's namespace: interfaces, special folders, item identifier list helpers. */
#pragma once
#pragma GCC visibility push(default)
#include "shobjidl.h"
#include "shlwapi.h"
#include "inkw/shlobj_folders.h"

#define CSIDL_DESKTOP 0x0000
#define CSIDL_PROGRAMS 0x0002
#define CSIDL_CONTROLS 0x0003
#define CSIDL_PRINTERS 0x0004
#define CSIDL_PERSONAL 0x0005
#define CSIDL_DRIVES 0x0011
#define CSIDL_NETWORK 0x0012
#define CSIDL_NETHOOD 0x0013
#define CSIDL_FONTS 0x0014

#define SHGDFIL_FINDDATA 1
#define SHGDFIL_NETRESOURCE 2
#define SHGDFIL_DESCRIPTIONID 3

INKW_BEGIN_C
HRESULT WINAPI SHGetMalloc(LPMALLOC* ppMalloc);
/* Item identifier lists; lists are allocated with the shell allocator. */
PIDLIST_RELATIVE WINAPI ILClone(PCUIDLIST_RELATIVE pidl);
PITEMID_CHILD WINAPI ILCloneFirst(PCUIDLIST_RELATIVE pidl);
PIDLIST_ABSOLUTE WINAPI ILCombine(PCIDLIST_ABSOLUTE pidl1, PCUIDLIST_RELATIVE pidl2);
PITEMID_CHILD WINAPI ILFindLastID(PCUIDLIST_RELATIVE pidl);
PIDLIST_RELATIVE WINAPI ILGetNext(PCUIDLIST_RELATIVE pidl);
UINT WINAPI ILGetSize(PCUIDLIST_RELATIVE pidl);
void WINAPI ILFree(PIDLIST_RELATIVE pidl);
BOOL WINAPI ILIsEqual(PCIDLIST_ABSOLUTE pidl1, PCIDLIST_ABSOLUTE pidl2);
BOOL WINAPI ILRemoveLastID(PIDLIST_RELATIVE pidl);
INKW_END_C
#pragma GCC visibility pop
