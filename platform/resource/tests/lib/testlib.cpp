// A library with resources of its own, for the per-module resource tests.
#include <windows.h>

// An address inside the library, from which the tests find its module handle.
INKW_EXPORT int InkwResTestlibAnchor(void) { return 42; }
