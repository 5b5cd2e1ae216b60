// IMainWindow: the object that owns the browser window.
#pragma once
#include <objbase.h>

namespace foldview {

// {8469719B-BCF4-11D1-B0B1-00004C13C73F}
inline constexpr IID IID_IMainWindow = {
    0x8469719B, 0xBCF4, 0x11D1, {0xB0, 0xB1, 0x00, 0x00, 0x4C, 0x13, 0xC7, 0x3F}};
// {8469719C-BCF4-11D1-B0B1-00004C13C73F}
inline constexpr CLSID CLSID_MainWindow = {
    0x8469719C, 0xBCF4, 0x11D1, {0xB0, 0xB1, 0x00, 0x00, 0x4C, 0x13, 0xC7, 0x3F}};

struct IMainWindow : public IUnknown {
    // Creates the window with all its panes and restores the stored settings.
    STDMETHOD(Initialize)() PURE;
    // Shows the window (maximised when it was closed maximised).
    STDMETHOD(Show)(int nShowCmd) PURE;
};

}  // namespace foldview
