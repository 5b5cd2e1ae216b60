/* IOleWindow, the base of the shell's view and browser interfaces. */
#pragma once
#pragma GCC visibility push(default)
#include "objidl.h"

INKW_EXTERN_C const IID IID_IOleWindow;

interface IOleWindow : public IUnknown {
    STDMETHOD(GetWindow)(HWND* phwnd) PURE;
    STDMETHOD(ContextSensitiveHelp)(BOOL fEnterMode) PURE;
};
typedef IOleWindow* LPOLEWINDOW;
#pragma GCC visibility pop
