/* Kernel functions: errors, text, resources, the machine, modules, processes, objects, time.
   Each area keeps its declarations in a fragment of its own. */
#pragma once
#pragma GCC visibility push(default)
#include "windef.h"
#include "winerror.h"
#include "inkw/winbase_base.h"
#if __has_include("inkw/winbase_text.h")
#include "inkw/winbase_text.h"
#endif
#if __has_include("inkw/winbase_resource.h")
#include "inkw/winbase_resource.h"
#endif
#if __has_include("inkw/winbase_machine.h")
#include "inkw/winbase_machine.h"
#endif
#if __has_include("inkw/winbase_kernel.h")
#include "inkw/winbase_kernel.h"
#endif
#if __has_include("inkw/winbase_clock.h")
#include "inkw/winbase_clock.h"
#endif
#if __has_include("inkw/winbase_profile.h")
#include "inkw/winbase_profile.h"
#endif
#if __has_include("inkw/winbase_memory.h")
#include "inkw/winbase_memory.h"
#endif
#if __has_include("inkw/winbase_time.h")
#include "inkw/winbase_time.h"
#endif
#pragma GCC visibility pop
