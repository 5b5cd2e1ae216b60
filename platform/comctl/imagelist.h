// Image lists: pictures of one size kept as pixels with an optional mask, drawn opaquely, through
// their mask or as the mask alone, with overlays.
#pragma once
#include "comctl.h"

namespace inkw::comctl {

// Reads a bitmap's pixels as 0x00RRGGBB rows top-down; false for a handle that is not a bitmap.
bool readBitmap(HBITMAP hbm, int& width, int& height, std::vector<uint32_t>& pixels);

// Appends pictures given as pixels (width = n * list's cx) with a mask (true = outside the
// picture) or none; returns the index of the first, or -1.
int imageListAddPixels(HIMAGELIST himl, int width, const std::vector<uint32_t>& pixels,
                       const std::vector<bool>* mask);

}  // namespace inkw::comctl

namespace inkw::comctl {

// The mask of one picture (true = outside it); false for a bad index.
bool imageListMask(HIMAGELIST himl, int i, std::vector<bool>& mask);
// Puts pixels (w * h, 0x00RRGGBB) down at x, y through a mask (true = leave the destination).
void drawThroughMask(HDC dc, int x, int y, int w, int h, const std::vector<uint32_t>& pixels,
                     const std::vector<bool>& mask);

}  // namespace inkw::comctl
