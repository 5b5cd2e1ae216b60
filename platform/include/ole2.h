/* OLE: everything of COM that the suite uses. */
#pragma once
#include "objbase.h"
#include "oleidl.h"
#include "oleauto.h"
