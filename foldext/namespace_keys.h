// Where the printer-management folder finds its elements.
#pragma once
#include <windows.h>
#include <objbase.h>

namespace foldext {

inline constexpr char kNameSpaceKey[] = "SOFTWARE\\ZOK\\Inkwarden\\NameSpace";
inline constexpr char kLocalExtensionsKey[] =
    "SOFTWARE\\ZOK\\Inkwarden\\NameSpace\\{3ABC00D0-D775-11D1-8A8F-E4040AC10000}";

// A registry key name in the braced CLSID form to the CLSID; false for any other name.
inline bool clsidFromKeyName(const char* name, CLSID& clsid) {
    OLECHAR wide[64];
    if (!MultiByteToWideChar(CP_ACP, 0, name, -1, wide, 64)) return false;
    return wide[0] == u'{' && SUCCEEDED(IIDFromString(wide, &clsid));
}

}  // namespace foldext
