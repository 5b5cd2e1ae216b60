/* The per-thread last-error code. */
#pragma once
#include "../windef.h"

INKW_BEGIN_C
DWORD WINAPI GetLastError(void);
void WINAPI SetLastError(DWORD dwErrCode);
INKW_END_C
