/* The system tick count, read from the process clock. */
#pragma once
#pragma GCC visibility push(default)
#include "../windef.h"

INKW_BEGIN_C
/* Milliseconds since the clock started; wraps after 49.7 days as documented. */
DWORD WINAPI GetTickCount(void);
INKW_END_C
#pragma GCC visibility pop
