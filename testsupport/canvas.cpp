// A memory device context on a DIB section of its own.
#include <inkw_test/canvas.h>

namespace inkw_test {

Canvas::Canvas(int w, int h, int bpp) : width(w), height(h) {
    dc = CreateCompatibleDC(nullptr);
    BITMAPINFO bmi{};
    bmi.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, -h, 1, WORD(bpp), BI_RGB, 0, 0, 0, 0, 0};
    void* p = nullptr;
    bitmap = CreateDIBSection(dc, &bmi, DIB_RGB_COLORS, &p, nullptr, 0);
    bits = static_cast<DWORD*>(p);
    old_ = SelectObject(dc, bitmap);
}

Canvas::~Canvas() {
    SelectObject(dc, old_);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

void Canvas::fill(COLORREF c) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) SetPixel(dc, x, y, c);
}

}  // namespace inkw_test
