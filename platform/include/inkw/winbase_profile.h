/* The profile (the sections of WIN.INI), kept in the registry. */
#pragma once
#pragma GCC visibility push(default)
#include "../windef.h"

INKW_BEGIN_C
DWORD WINAPI GetProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString,
                               DWORD nSize);
BOOL WINAPI WriteProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString);
UINT WINAPI GetProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault);
INKW_END_C

#define GetProfileString GetProfileStringA
#define WriteProfileString WriteProfileStringA
#define GetProfileInt GetProfileIntA
#pragma GCC visibility pop
