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
FOLDEXT_API UINT WINAPI MergeMenus(HMENU destination, HMENU source, UINT insertPosition, UINT idOffset,
                                   UINT idLimit, BOOL addSeparator, BOOL submenusHaveIds);
FOLDEXT_API HRESULT WINAPI SetCompositeMenu(HMENU menu, IShellBrowser* browser, HWND activeObject);
// Composes a printer icon: the picture of a kind tag ("<GENERIC>", a model name, "<NULL_SHARE>", ...)
// with the overlay of a state tag ("<STATE_NULL>", "<STATE_DEFAULT4>", ...) drawn over it; an
// unknown kind gives the "<GENERIC>" picture, an unknown state no overlay. When *large and *small
// both hold icons on entry, the composition is drawn over them (they stay the caller's). On TRUE
// both hold new icons the caller destroys; on FALSE they are left as they were.
FOLDEXT_API BOOL WINAPI GetIcon(const char* kind, const char* state, HICON* large, HICON* small);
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
