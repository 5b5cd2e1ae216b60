// The visual pane: the printer in its present configuration with the paper in each source, the
// marks of its trouble and the moving pictures; and the two ways the panes put the library's
// bitmaps down.
#include <string>

#include "guard.h"
#include "hub/records.h"
#include "panes.h"
#include "procedures.h"
#include "psw_trace.h"
#include "status_table.h"
#include "status_texts.h"
#include "visual_pictures.h"

namespace lampwin {
namespace {

constexpr COLORREF kKeyColour = RGB(255, 0, 255);

void traceBitmap(const char* what, UINT number) {
    traceFailure("DrawBMP", formatText(std::string(what) + " ResourceNo = %d", static_cast<LONG>(number)),
                 GetLastError());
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

// What the paint depends on, from the window's record. A selection that cannot be drawn is
// replaced for good, until the configuration is read again.
VisualScene sceneOf(PSWData& data) {
    data.pictures = drawableSelection(data.pictures);
    VisualScene scene;
    scene.selection = data.pictures;
    scene.network = data.networkFlag;
    scene.status = data.status.status;
    scene.detail = data.status.detail;
    if (data.items) {
        scene.bins = hub::decodePrinterBinConfig(data.items->record(hub::Item::PrinterBinConfig));
        if (data.status.status == kStatusNoCassette || data.status.status == kStatusPaperJam) {
            // Read when it is needed; a failed read leaves the source unknown.
            if (data.items->read(hub::Item::CurrentFeeder) == 0) {
                std::optional<DWORD> feeder = hub::decodeDword(data.items->record(hub::Item::CurrentFeeder));
                if (feeder && *feeder != 0) scene.feeder = static_cast<WORD>(*feeder);
            }
        }
        std::optional<hub::PrintingStatusRecord> printing =
            hub::decodePrintingStatus(data.items->record(hub::Item::PrintingStatus));
        if (printing) scene.printingPictureBits = printing->pictureBits;
    }
    scene.frames = framesOf(data.cable, data.paper, data.sleep);
    return scene;
}

void onPaint(HWND pane, PSWData& data) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(pane, &ps);
    if (!dc) return;
    for (const PictureDraw& draw : visualPaintList(sceneOf(data))) {
        if (draw.transparent)
            drawKeyedBitmap(dc, draw.bitmap, draw.x, draw.y);
        else
            DrawBMP(dc, draw.bitmap, draw.x, draw.y);
    }
    EndPaint(pane, &ps);
}

}  // namespace

bool DrawBMP(HDC dc, UINT number, int x, int y) {
    HINSTANCE instance = pswInstance();
    HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(number), RT_BITMAP);
    if (!found) {
        traceBitmap("FindResource() is failed.", number);
        return false;
    }
    HGLOBAL loaded = LoadResource(instance, found);
    if (!loaded) {
        traceBitmap("LoadResource() is failed.", number);
        return false;
    }
    const auto* info = static_cast<const BITMAPINFO*>(LockResource(loaded));
    if (!info) {
        traceBitmap("LockResource() is failed.", number);
        return false;
    }
    // The bits follow the header and its colour table.
    const BITMAPINFOHEADER& header = info->bmiHeader;
    DWORD colours =
        header.biBitCount <= 8 ? (header.biClrUsed ? header.biClrUsed : (1u << header.biBitCount)) : 0;
    if (header.biCompression == BI_BITFIELDS) colours = 3;
    const BYTE* bits = reinterpret_cast<const BYTE*>(info) + header.biSize + colours * sizeof(RGBQUAD);
    LONG height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    int lines = SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(header.biWidth), static_cast<DWORD>(height), 0,
                                  0, 0, static_cast<UINT>(height), bits, info, DIB_RGB_COLORS);
    if (lines == 0) {
        traceBitmap("SetDIBitsToDevice() is failed.", number);
        return false;
    }
    return true;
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
    return lampwin::guarded("BMPWndProc", LRESULT(0), [&] {
        return lampwin::paintingPaneProc(hWnd, uMsg, wParam, lParam, lampwin::onPaint);
    });
}
