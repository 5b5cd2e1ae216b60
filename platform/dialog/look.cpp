// The dialog font, the base units that dialog units are measured in, and the dialog's colours.
#include <cstring>

#include "dialog.h"

namespace inkw::dialog {

HFONT makeTemplateFont(const res::DialogTemplate& tmpl) {
    // A memory context answers the display's resolution as the screen's does, without the screen's
    // picture (a screen context keeps a whole screen of pixels alive for as long as it is held).
    HDC measuring = CreateCompatibleDC(nullptr);
    int dpi = measuring ? GetDeviceCaps(measuring, LOGPIXELSY) : 96;
    if (measuring) DeleteDC(measuring);
    LOGFONTA lf{};
    // The point size is the character height, so the height given is negative.
    lf.lfHeight = -mulDiv(tmpl.pointSize, dpi, 72);
    lf.lfWeight = tmpl.extended ? LONG(tmpl.weight) : FW_NORMAL;
    lf.lfItalic = tmpl.italic ? 1 : 0;
    lf.lfCharSet = tmpl.extended ? tmpl.charset : BYTE(DEFAULT_CHARSET);
    std::strncpy(lf.lfFaceName, tmpl.typefaceA.c_str(), LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

// Windows' rule: the average width of the 52 Latin letters, rounded, and the font's height.
void baseUnitsOf(HFONT font, int* x, int* y) {
    *x = kSystemBaseX;
    *y = kSystemBaseY;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return;
    HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE size{};
    TEXTMETRICA tm{};
    if (GetTextExtentPoint32A(dc, letters, 52, &size) && GetTextMetricsA(dc, &tm) && size.cx > 0) {
        *x = int((size.cx / 26 + 1) / 2);
        *y = int(tm.tmHeight);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
}

void deleteFont(HFONT font) { DeleteObject(font); }

void dialogFill(HDC dc, const RECT* rect, HBRUSH brush) {
    if (dc) FillRect(dc, rect, brush);
}

// Controls on a dialog draw on the dialog's face colour.
LRESULT dialogControlColor(UINT msg, HDC dc) {
    if (msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX) {
        if (dc) {
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        }
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    }
    if (dc) {
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_3DFACE));
    }
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_3DFACE));
}

}  // namespace inkw::dialog
