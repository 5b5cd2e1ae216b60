/* Finding and loading a module's compiled resources. */
#pragma once
#pragma GCC visibility push(default)
#include "../windef.h"

INKW_BEGIN_C
HRSRC WINAPI FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType);
HRSRC WINAPI FindResourceExA(HMODULE hModule, LPCSTR lpType, LPCSTR lpName, WORD wLanguage);
HGLOBAL WINAPI LoadResource(HMODULE hModule, HRSRC hResInfo);
LPVOID WINAPI LockResource(HGLOBAL hResData);
DWORD WINAPI SizeofResource(HMODULE hModule, HRSRC hResInfo);
BOOL WINAPI FreeResource(HGLOBAL hResData);
INKW_END_C

#define FindResource FindResourceA
#define FindResourceEx FindResourceExA
#pragma GCC visibility pop
