/* What resource scripts include: the constants of styles, standard ids and virtual keys, and
   nothing else (no types or functions reach the resource compiler). */
#pragma once
#pragma GCC visibility push(default)
#include "inkw/winuser_styles.h"
#include "inkw/winuser_dlgstyles.h"
#if __has_include("winver.h")
#include "winver.h"
#endif
#pragma GCC visibility pop
