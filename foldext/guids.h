// The classes and interfaces of the printer folder extension. All share the tail
// -D775-11D1-8A8F-E4040AC10000.
#pragma once
#include <objbase.h>

namespace foldext {

constexpr GUID folderGuid(uint32_t first) {
    return GUID{first, 0xD775, 0x11D1, {0x8A, 0x8F, 0xE4, 0x04, 0x0A, 0xC1, 0x00, 0x00}};
}

inline constexpr GUID LIBID_FLDLib = folderGuid(0x3ABC00FF);

inline constexpr CLSID CLSID_FLDFolder = folderGuid(0x3ABC00C0);
inline constexpr CLSID CLSID_FLDEnum = folderGuid(0x3ABC00C1);
inline constexpr CLSID CLSID_FLDIcon = folderGuid(0x3ABC00C2);
inline constexpr CLSID CLSID_FLDView = folderGuid(0x3ABC00C3);
inline constexpr CLSID CLSID_FLDMenu = folderGuid(0x3ABC00C4);
inline constexpr CLSID CLSID_FLDLocalFolder = folderGuid(0x3ABC00D0);
inline constexpr CLSID CLSID_FLDLocalEnum = folderGuid(0x3ABC00D1);
inline constexpr CLSID CLSID_FLDLocalIcon = folderGuid(0x3ABC00D2);
inline constexpr CLSID CLSID_FLDLocalView = folderGuid(0x3ABC00D3);
inline constexpr CLSID CLSID_FLDLocalMenu = folderGuid(0x3ABC00D4);
inline constexpr CLSID CLSID_FLDLocalBrowser = folderGuid(0x3ABC00D5);
inline constexpr CLSID CLSID_FLDNetworkFolder = folderGuid(0x3ABC00E0);
inline constexpr CLSID CLSID_FLDNetworkEnum = folderGuid(0x3ABC00E1);
inline constexpr CLSID CLSID_FLDNetworkIcon = folderGuid(0x3ABC00E2);
inline constexpr CLSID CLSID_FLDNetworkView = folderGuid(0x3ABC00E3);
inline constexpr CLSID CLSID_FLDNetworkMenu = folderGuid(0x3ABC00E4);
inline constexpr CLSID CLSID_FLDNetworkBrowser = folderGuid(0x3ABC00E5);
inline constexpr CLSID CLSID_IconProvider = folderGuid(0x3ABC00F0);
inline constexpr CLSID CLSID_MenuProvider = folderGuid(0x3ABC00F1);

// Each class's dummy interface: IUnknown only.
inline constexpr IID IID_IFLDFolder = folderGuid(0x3ABC00C8);
inline constexpr IID IID_IFLDEnum = folderGuid(0x3ABC00C9);
inline constexpr IID IID_IFLDIcon = folderGuid(0x3ABC00CA);
inline constexpr IID IID_IFLDView = folderGuid(0x3ABC00CB);
inline constexpr IID IID_IFLDMenu = folderGuid(0x3ABC00CC);
inline constexpr IID IID_IFLDLocalFolder = folderGuid(0x3ABC00D8);
inline constexpr IID IID_IFLDLocalEnum = folderGuid(0x3ABC00D9);
inline constexpr IID IID_IFLDLocalIcon = folderGuid(0x3ABC00DA);
inline constexpr IID IID_IFLDLocalView = folderGuid(0x3ABC00DB);
inline constexpr IID IID_IFLDLocalMenu = folderGuid(0x3ABC00DC);
inline constexpr IID IID_IFLDLocalBrowser = folderGuid(0x3ABC00DD);
inline constexpr IID IID_IFLDNetworkFolder = folderGuid(0x3ABC00E8);
inline constexpr IID IID_IFLDNetworkEnum = folderGuid(0x3ABC00E9);
inline constexpr IID IID_IFLDNetworkIcon = folderGuid(0x3ABC00EA);
inline constexpr IID IID_IFLDNetworkView = folderGuid(0x3ABC00EB);
inline constexpr IID IID_IFLDNetworkMenu = folderGuid(0x3ABC00EC);
inline constexpr IID IID_IFLDNetworkBrowser = folderGuid(0x3ABC00ED);
// The icon composer's own interface (not a dummy: it has two methods).
inline constexpr IID IID_IIconProvider = folderGuid(0x3ABC00F8);

// The extension elements of this system.
inline constexpr CLSID CLSID_GrouperElement = folderGuid(0x3ABC0120);
inline constexpr CLSID CLSID_ToolhandElement = folderGuid(0x3ABC0160);

}  // namespace foldext
