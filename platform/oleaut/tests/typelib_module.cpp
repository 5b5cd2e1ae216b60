// A module whose only content is its resources: two type libraries.
#include <windows.h>

INKW_EXPORT int InkwTypelibModuleMarker(void) { return 1; }
