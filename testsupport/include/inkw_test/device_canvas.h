// A memory device context with a device-dependent bitmap of its own selected: of the display's
// depth (what windows draw on), or monochrome (the masks of keyed and transparent drawing, which
// convert colours by the background colour as only a monochrome bitmap does). It starts white.
// For benchmarks and tests that draw without looking at the pixels' memory; Canvas (canvas.h)
// hands out the pixels of a DIB section instead.
#pragma once
#include <windows.h>

namespace inkw_test {

class DeviceCanvas {
public:
    enum class Depth { Display, Monochrome };
    DeviceCanvas(int width, int height, Depth depth = Depth::Display);
    ~DeviceCanvas();
    DeviceCanvas(const DeviceCanvas&) = delete;
    DeviceCanvas& operator=(const DeviceCanvas&) = delete;

    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;

private:
    HGDIOBJ old_ = nullptr;
};

}  // namespace inkw_test
