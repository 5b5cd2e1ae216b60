// IExpShellBrowser: what the folder browser's shell-browser object tells the code it hosts — whether
// the window runs in administrator mode, and the administrator password entered at its start.
#pragma once
#include <objbase.h>

// {FAD81913-CAA4-11D1-A781-00600842099F}
inline constexpr IID IID_IExpShellBrowser = {
    0xFAD81913, 0xCAA4, 0x11D1, {0xA7, 0x81, 0x00, 0x60, 0x08, 0x42, 0x09, 0x9F}};

interface IExpShellBrowser : public IUnknown {
    // S_OK in administrator mode, S_FALSE otherwise.
    STDMETHOD(IsAdministratorMode)() PURE;
    // Copies the held password into a buffer of at least 260 bytes; E_FAIL and an empty text
    // outside administrator mode.
    STDMETHOD(GetAdministratorPassword)(LPCLSID lpCLSID, LPSTR szPassword) PURE;
};
