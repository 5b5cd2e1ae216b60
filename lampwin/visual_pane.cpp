// The visual pane: the picture of the printer, on a direct cable or on the network; and the two
// ways the panes put the library's bitmaps down.
#include <string>

#include "guard.h"
#include "panes.h"
#include "procedures.h"
#include "psw_trace.h"
#include "status_texts.h"

namespace lampwin {
namespace {

constexpr UINT kLocalBackground = 15001;
constexpr UINT kNetworkBackground = 15002;
constexpr COLORREF kKeyColour = RGB(255, 0, 255);

void traceBitmap(const char* what, UINT number) {
    traceFailure("DrawBMP", formatText(std::string(what) + " ResourceNo = %d", static_cast<LONG>(number)), GetLastError());
}

// A bitmap of the library, loaded afresh: the keyed drawing blackens its key pixels.
HBITMAP loadBitmap(UINT number) {
    HINSTANCE instance = pswInstance();
    if (!FindResourceA(instance, MAKEINTRESOURCEA(number), RT_BITMAP)) {
        traceBitmap("FindResource() is failed.", number);
        return nullptr;
    }
    HBITMAP bitmap = LoadBitmapA(instance, MAKEINTRESOURCEA(number));
    if (!bitmap) traceBitmap("LoadResource() is failed.", number);
    return bitmap;
}

SIZE bitmapSize(HBITMAP bitmap) {
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    return SIZE{info.bmWidth, info.bmHeight};
}

void onPaint(HWND pane, PSWData& data) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(pane, &ps);
    if (!dc) return;
    drawOpaqueBitmap(dc, data.networkFlag ? kNetworkBackground : kLocalBackground, 0, 0);
    // Not built yet: the printer, its paper sources, the status overlays and the animation frames
    // are drawn over the background with the pictures.
    EndPaint(pane, &ps);
}


}  // namespace

bool drawOpaqueBitmap(HDC dc, UINT number, int x, int y) {
    HBITMAP bitmap = loadBitmap(number);
    if (!bitmap) return false;
    SIZE size = bitmapSize(bitmap);
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, bitmap);
    BOOL drawn = BitBlt(dc, x, y, size.cx, size.cy, source, 0, 0, SRCCOPY);
    if (!drawn) traceBitmap("BitBlt() is failed.", number);
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(bitmap);
    return drawn != FALSE;
}

bool drawKeyedBitmap(HDC dc, UINT number, int x, int y) {
    HBITMAP bitmap = loadBitmap(number);
    if (!bitmap) return false;
    SIZE size = bitmapSize(bitmap);
    HDC picture = CreateCompatibleDC(dc);
    HGDIOBJ oldPicture = SelectObject(picture, bitmap);
    // The mask: white where the key colour is, black elsewhere.
    HDC mask = CreateCompatibleDC(dc);
    HBITMAP maskBits = CreateBitmap(size.cx, size.cy, 1, 1, nullptr);
    HGDIOBJ oldMask = SelectObject(mask, maskBits);
    SetBkColor(picture, kKeyColour);
    BitBlt(mask, 0, 0, size.cx, size.cy, picture, 0, 0, SRCCOPY);
    // The picture with its key pixels black, so that painting it adds nothing there.
    SetBkColor(picture, RGB(0, 0, 0));
    SetTextColor(picture, RGB(255, 255, 255));
    BitBlt(picture, 0, 0, size.cx, size.cy, mask, 0, 0, SRCAND);
    // Cut the picture's shape out of the destination, then paint the picture into it.
    COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
    COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
    BOOL drawn = BitBlt(dc, x, y, size.cx, size.cy, mask, 0, 0, SRCAND) &&
                 BitBlt(dc, x, y, size.cx, size.cy, picture, 0, 0, SRCPAINT);
    if (!drawn) traceBitmap("BitBlt() is failed.", number);
    SetBkColor(dc, oldBack);
    SetTextColor(dc, oldText);
    SelectObject(mask, oldMask);
    DeleteObject(maskBits);
    DeleteDC(mask);
    SelectObject(picture, oldPicture);
    DeleteDC(picture);
    DeleteObject(bitmap);
    return drawn != FALSE;
}

void repaintVisualPane(PSWData& data) {
    if (data.visualPane) InvalidateRect(data.visualPane, nullptr, TRUE);
}

}  // namespace lampwin

INKW_EXPORT LRESULT CALLBACK BMPWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return lampwin::guarded("BMPWndProc", LRESULT(0),
                            [&] { return lampwin::paintingPaneProc(hWnd, uMsg, wParam, lParam, lampwin::onPaint); });
}
