/* Common controls. The toolbar button record is here first because the shell browser's
   SetToolbarItems takes it; the controls themselves join this header as they arrive. */
#pragma once
#pragma GCC visibility push(default)
#include "windef.h"

typedef struct _TBBUTTON {
    int iBitmap;
    int idCommand;
    BYTE fsState;
    BYTE fsStyle;
    BYTE bReserved[6]; /* padding to pointer alignment on 64 bits */
    DWORD_PTR dwData;
    INT_PTR iString;
} TBBUTTON, *PTBBUTTON, *LPTBBUTTON;
typedef const TBBUTTON* LPCTBBUTTON;

#if __has_include("inkw/commctrl_controls.h")
#include "inkw/commctrl_controls.h"
#endif
#if __has_include("inkw/commctrl_views.h")
#include "inkw/commctrl_views.h"
#endif
#if __has_include("inkw/commctrl_propsheet.h")
#include "inkw/commctrl_propsheet.h"
#endif
#pragma GCC visibility pop
