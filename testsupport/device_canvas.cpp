// A memory device context on a device-dependent bitmap of its own.
#include <inkw_test/device_canvas.h>

namespace inkw_test {

DeviceCanvas::DeviceCanvas(int w, int h, Depth depth) {
    dc = CreateCompatibleDC(nullptr);
    if (depth == Depth::Display) {
        HDC screen = GetDC(nullptr);
        bitmap = CreateCompatibleBitmap(screen, w, h);
        ReleaseDC(nullptr, screen);
    } else {
        bitmap = CreateBitmap(w, h, 1, 1, nullptr);
    }
    old_ = SelectObject(dc, bitmap);
    RECT all{0, 0, w, h};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

DeviceCanvas::~DeviceCanvas() {
    SelectObject(dc, old_);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

}  // namespace inkw_test
