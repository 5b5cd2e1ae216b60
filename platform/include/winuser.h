/* User functions: text helpers, resources, windows, messages, menus, dialogs. Each area keeps its
   declarations in a fragment of its own. */
#pragma once
#pragma GCC visibility push(default)
#include "windef.h"
#include "winerror.h"
#if __has_include("inkw/winuser_text.h")
#include "inkw/winuser_text.h"
#endif
#if __has_include("inkw/winuser_resource.h")
#include "inkw/winuser_resource.h"
#endif
#if __has_include("inkw/winuser_window.h")
#include "inkw/winuser_window.h"
#endif
#if __has_include("inkw/winuser_scroll.h")
#include "inkw/winuser_scroll.h"
#endif
#if __has_include("inkw/winuser_draw.h")
#include "inkw/winuser_draw.h"
#endif
#if __has_include("inkw/winuser_dialog.h")
#include "inkw/winuser_dialog.h"
#endif
#if __has_include("inkw/winuser_controls.h")
#include "inkw/winuser_controls.h"
#endif
#if __has_include("inkw/winuser_effects.h")
#include "inkw/winuser_effects.h"
#endif
#pragma GCC visibility pop
