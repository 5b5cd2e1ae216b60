// What windows show, for automation and tools: the display list of each window (what its last
// paint drew, as meaningful operations) and snapshots of windows as pixels or PNG files.
//
// A window's display list starts afresh at each BeginPaint that has something to update; drawing
// through GetDC or GetWindowDC between paints is added to it. What is drawn into a memory bitmap is
// kept with it, so a plain copy of such a buffer into a window brings those operations along, moved
// to where the copy lands. Snapshots compose a window with its children and its non-client parts
// (borders, caption, menu bar, scroll bars) in the classic style of the machine's Windows version.
//
// When INKWARDEN_SNAPSHOT_DIR names a folder, every top-level window writes a snapshot there after
// each paint of it or of one of its children, as "window-<handle in hex>.png", replacing the
// previous one.
#pragma once
#pragma GCC visibility push(default)
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "../windows.h"

namespace inkw::display {

enum class OpKind { Text, Bitmap, Icon, Fill, Frame, Line, Rectangle, Invert, Edge, FrameControl, FocusRect };
// How a picture was put down: opaque (every pixel copied), transparent (through a mask built from
// the picture's key colour, or an icon's mask), masked (the mask step alone), or a raster operation
// that fits neither.
enum class BlendMode { Opaque, Transparent, Masked, Other };

struct Op {
    OpKind kind = OpKind::Fill;
    RECT rect{};  // destination in the window's client coordinates (whole-window for GetWindowDC)
    // Text
    std::string text;        // CP932, as given (DrawTextA: the whole string, prefixes included)
    POINT origin{};          // TextOutA / ExtTextOutA reference point
    bool hasOrigin = false;  // false for DrawTextA, which formats into rect
    std::string face;        // CP932 face name as the font was asked for
    LONG height = 0;         // lfHeight as asked for
    LONG weight = 0;
    COLORREF color = 0;  // text, fill, line or frame colour
    COLORREF background = 0;
    bool opaqueBackground = false;
    UINT format = 0;  // DrawTextA DT_* flags; ExtTextOutA ETO_* options
    // Bitmaps and icons
    HMODULE module = nullptr;
    int resource = -1;         // resource number when known
    std::string resourceName;  // a resource's name or a file's path when it has no number
    SIZE size{};               // of the picture
    BlendMode mode = BlendMode::Opaque;
    DWORD rop = 0;
    // Fills: a system colour index when the brush was one, else -1
    int sysColor = -1;
    // Lines
    POINT from{}, to{};
    // Edges and frame controls
    UINT edge = 0, flags = 0;
};

// The display list of a window (empty for a window that has not drawn).
std::vector<Op> displayList(HWND hwnd);
// The same as JSON (texts in UTF-8): [{"kind": "text", "text": ..., "rect": [l, t, r, b], ...}].
std::string displayListJson(HWND hwnd);
std::string toJson(const Op& op);
const char* kindName(OpKind kind);
const char* modeName(BlendMode mode);

// Pixels of a window as they are shown: rows top-down, 0x00RRGGBB.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};
// The window with its non-client parts and children, as on the screen. Fails with
// ERROR_INVALID_WINDOW_HANDLE for an unknown window.
std::optional<Image> capture(HWND hwnd);
// Part of a top-level window as captured whole (area in window coordinates, cut to the window);
// a display draws what changed with it.
std::optional<Image> captureArea(HWND topLevel, const RECT& area);
// Writes capture(hwnd) as a PNG file at a host path; false with the last error set on failure.
bool writeSnapshot(HWND hwnd, const std::string& hostPath);
// Writes any image as a PNG file.
bool writePng(const Image& image, const std::string& hostPath);

}  // namespace inkw::display
#pragma GCC visibility pop
