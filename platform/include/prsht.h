/* Property sheets (also included by commctrl.h). */
#pragma once
#pragma GCC visibility push(default)
#include "windows.h"
#include "inkw/commctrl_propsheet.h"
#pragma GCC visibility pop
