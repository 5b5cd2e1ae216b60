/* Registry helpers of the shell's light-weight library. */
#pragma once
#pragma GCC visibility push(default)
#include "../windef.h"

INKW_BEGIN_C
/* Deletes a key with every key and value under it, whatever the Windows version. */
DWORD WINAPI SHDeleteKeyA(HKEY hKey, LPCSTR pszSubKey);
INKW_END_C
#pragma GCC visibility pop
