/* The Win32 surface of the platform layer. Area headers join as the areas arrive. */
#pragma once
#pragma GCC visibility push(default)
/* As on Windows, the C string functions come with windows.h (CopyMemory and friends use them). */
#include <string.h>
#include "windef.h"
#include "winerror.h"
#include "winbase.h"
#include "winuser.h"
#if __has_include("winnls.h")
#include "winnls.h"
#endif
#if __has_include("winreg.h")
#include "winreg.h"
#endif
#if __has_include("wingdi.h")
#include "wingdi.h"
#endif
#if __has_include("winver.h")
#include "winver.h"
#endif
#if __has_include("winspool.h")
#include "winspool.h"
#endif
#if __has_include("winnetwk.h")
#include "winnetwk.h"
#endif
#if __has_include("mmsystem.h")
#include "mmsystem.h"
#endif
#if __has_include("shellapi.h")
#include "shellapi.h"
#endif
#pragma GCC visibility pop
