/* OLE: everything of COM that the suite uses. */
#pragma once
#pragma GCC visibility push(default)
#include "objbase.h"
#include "oleidl.h"
#include "oleauto.h"
#pragma GCC visibility pop
