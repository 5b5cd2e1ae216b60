// The command numbers and menu-source bits that foldext's menus share with the browser and the
// extension elements.
#pragma once
#include <windows.h>

namespace foldext {

// Where a context menu is shown, in bits 16 to 19 of QueryContextMenu's flags: nothing for a
// pop-up menu, the browser's File menu, or its Tools menu (together with kMenuFromTools).
constexpr UINT kMenuSourceMask = 0x000F0000;
constexpr UINT kMenuFromFile = 0x00010000;
constexpr UINT kMenuFromToolsSource = 0x00040000;
constexpr UINT kMenuFromTools = 0x10000000;

// The "new" popup of the local folder's menus, by which elements find it.
constexpr UINT kNewPopupCommand = 4256;
// The add-printer command of the "new" popup and of the hosted printer view.
constexpr UINT kAddPrinterCommand = 161;
// The system view knows the commands of its folder's menus as this number plus their offset.
constexpr UINT kSystemViewCommandBase = 0x7000;

}  // namespace foldext
