/* Identifiers of the shell's interfaces and classes. */
#pragma once
#pragma GCC visibility push(default)
#include "shobjidl.h"
#pragma GCC visibility pop
