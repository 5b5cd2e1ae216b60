// The menu helpers that the printer folder extension exports for its own views, the browser and
// the extension elements (grouper links against FindMenu and MergeMenus).
#pragma once
#include <windows.h>
#include <shlobj.h>

#ifdef FOLDEXT_BUILDING
#define FOLDEXT_API INKW_EXPORT
#else
#define FOLDEXT_API INKW_EXTERN_C
#endif

// A new empty menu that the browser has filled with its own popups, or NULL.
FOLDEXT_API HMENU WINAPI CreateCompositeMenu(IShellBrowser* browser);
// The popup attached to the item with that command, or NULL.
FOLDEXT_API HMENU WINAPI FindMenu(HMENU menu, UINT command);
// The position of the last item with that command, or -1.
FOLDEXT_API int WINAPI FindPosition(HMENU menu, UINT command);
// Copies the items of source into destination at one position, command IDs shifted by idOffset;
// items whose shifted ID exceeds idLimit are left out. Returns one more than the highest command
// ID placed, or idOffset when nothing was placed.
FOLDEXT_API UINT WINAPI MergeMenus(HMENU destination, HMENU source, UINT insertPosition, UINT idOffset, UINT idLimit,
                                   BOOL addSeparator, BOOL submenusHaveIds);
FOLDEXT_API HRESULT WINAPI SetCompositeMenu(HMENU menu, IShellBrowser* browser, HWND activeObject);
// Shows the view mode and auto-arrange state of the folder settings in a View menu.
FOLDEXT_API HRESULT WINAPI UpdateViewMenu(HMENU menu, FOLDERSETTINGS* settings);

// The View menu commands UpdateViewMenu works on.
enum : UINT {
    kViewLargeIcons = 211,
    kViewSmallIcons = 212,
    kViewList = 213,
    kViewDetails = 214,
    kViewArrange = 215,
    kViewAutoArrange = 216,
};
