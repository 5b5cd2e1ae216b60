/* Identifiers of the shell's interfaces and classes. */
#pragma once
#include "shobjidl.h"
