/* Shell light-weight helpers. Each area keeps its declarations in a fragment of its own. */
#pragma once
#pragma GCC visibility push(default)
#include "windef.h"
#include "winerror.h"
#if __has_include("inkw/shlwapi_registry.h")
#include "inkw/shlwapi_registry.h"
#endif
#if __has_include("inkw/shlwapi_shell.h")
#include "inkw/shlwapi_shell.h"
#endif
#if __has_include("inkw/shlwapi_path.h")
#include "inkw/shlwapi_path.h"
#endif
#pragma GCC visibility pop
