// The system colours of the classic scheme and their stock brushes (GetSysColor and
// GetSysColorBrush answer from here), which brushes and class backgrounds resolve when they draw.
#include <mutex>

#include <gdi/gdi.h>

namespace inkw::gdi {

namespace {

constexpr int kSysColors = 31;
const COLORREF kClassic[kSysColors] = {
    RGB(192, 192, 192),  // COLOR_SCROLLBAR
    RGB(0, 128, 128),    // COLOR_BACKGROUND
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(192, 192, 192),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(0, 0, 0),        // COLOR_3DDKSHADOW
    RGB(192, 192, 192),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(192, 192, 192),  // 25, unused
    RGB(0, 0, 255),      // COLOR_HOTLIGHT
    RGB(16, 132, 208),   // COLOR_GRADIENTACTIVECAPTION
    RGB(181, 181, 181),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(0, 0, 128),      // COLOR_MENUHILIGHT
    RGB(192, 192, 192),  // COLOR_MENUBAR
};

HBRUSH g_sysBrushes[kSysColors] = {};
std::once_flag g_sysBrushesOnce;

}  // namespace

HBRUSH sysColorBrush(int index) {
    if (index < 0 || index >= kSysColors) return nullptr;
    std::call_once(g_sysBrushesOnce, [] {
        for (int i = 0; i < kSysColors; ++i) {
            auto b = std::make_shared<Brush>();
            b->color = kClassic[i];
            b->sysColor = i;
            b->stock = true;
            g_sysBrushes[i] = static_cast<HBRUSH>(addObject(b));
        }
    });
    return g_sysBrushes[index];
}

COLORREF sysColor(int index) { return index >= 0 && index < kSysColors ? kClassic[index] : 0; }

}  // namespace inkw::gdi
