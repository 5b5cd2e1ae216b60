// The classes and interfaces of the group printer element. All share the tail
// -D775-11D1-8A8F-E4040AC10000.
#pragma once
#include <objbase.h>

namespace grouper {

constexpr GUID groupGuid(uint32_t first) {
    return GUID{first, 0xD775, 0x11D1, {0x8A, 0x8F, 0xE4, 0x04, 0x0A, 0xC1, 0x00, 0x00}};
}

inline constexpr GUID LIBID_GRPUILib = groupGuid(0x3ABC013F);

inline constexpr CLSID CLSID_GRPUIFolder = groupGuid(0x3ABC0120);
inline constexpr CLSID CLSID_GRPUIEnum = groupGuid(0x3ABC0121);
inline constexpr CLSID CLSID_GRPUIIcon = groupGuid(0x3ABC0122);
inline constexpr CLSID CLSID_GRPUIView = groupGuid(0x3ABC0123);
inline constexpr CLSID CLSID_GRPUIMenu = groupGuid(0x3ABC0124);
inline constexpr CLSID CLSID_GRPUIViewExt = groupGuid(0x3ABC0125);

// Dummy interfaces without methods of their own. Only the folder's and the menu's are answered.
inline constexpr IID IID_IGRPUIFolder = groupGuid(0x3ABC0130);
inline constexpr IID IID_IGRPUIEnum = groupGuid(0x3ABC0131);
inline constexpr IID IID_IGRPUIIcon = groupGuid(0x3ABC0132);
inline constexpr IID IID_IGRPUIView = groupGuid(0x3ABC0133);
inline constexpr IID IID_IGRPUIMenu = groupGuid(0x3ABC0134);
inline constexpr IID IID_IGRPUIViewExt = groupGuid(0x3ABC0135);

// The local printer folder of the printer folder extension, beneath which the element registers.
inline constexpr CLSID CLSID_LocalPrinterFolder = groupGuid(0x3ABC00D0);

}  // namespace grouper
