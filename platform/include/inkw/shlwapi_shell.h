/* Shell helpers for the texts that folders return. */
#pragma once
#pragma GCC visibility push(default)
#include "../shtypes.h"

INKW_BEGIN_C
/* Copies a folder's STRRET into a buffer in the system code page (truncated at a character
   boundary), freeing the STRRET's own text. */
HRESULT WINAPI StrRetToBufA(STRRET* pstr, PCUITEMID_CHILD pidl, LPSTR pszBuf, UINT cchBuf);
/* The same into a string allocated with CoTaskMemAlloc. */
HRESULT WINAPI StrRetToStrA(STRRET* pstr, PCUITEMID_CHILD pidl, LPSTR* ppsz);
INKW_END_C
#pragma GCC visibility pop
