// A memory device context with a top-down DIB section of its own selected, and its pixels at
// hand, for tests that draw and then look at what was drawn.
#pragma once
#include <windows.h>

#include <cstdint>

namespace inkw_test {

class Canvas {
public:
    // A canvas of width x height pixels at the given depth; a 32-bit one starts black.
    Canvas(int width, int height, int bitsPerPixel = 32);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Every pixel set to a colour.
    void fill(COLORREF color);
    // A pixel of a 32-bit canvas as the DIB holds it (0x00RRGGBB).
    uint32_t at(int x, int y) const { return bits[y * width + x] & 0xFFFFFF; }

    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    DWORD* bits = nullptr;  // the DIB's pixels (32-bit canvases: one DWORD each)
    int width = 0, height = 0;

private:
    HGDIOBJ old_ = nullptr;
};

}  // namespace inkw_test
