// Two extension elements for the local printer folder's tests, standing in for the group printer
// and tool launcher elements: each a COM server of its own that records what foldext asks of it.
#pragma once
#include <objbase.h>

#include "test_elements.h"

// Offers an item in the "new" popup (background and File menu), one item for a selection, and
// nothing in the Tools menu. No view extension.
inline constexpr CLSID CLSID_TestGroupElement = testElementGuid(0x12);
// Offers no background menu; for a selection a separator and two items, in the Tools menu one
// item; and a view extension for every local view.
inline constexpr CLSID CLSID_TestToolElement = testElementGuid(0x16);

// The element's record of calls, one line each, and a way to clear it.
typedef const char*(STDAPICALLTYPE* TestExtensionLogFn)();
typedef void(STDAPICALLTYPE* TestExtensionClearLogFn)();
