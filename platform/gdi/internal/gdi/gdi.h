// The drawing area's private state: surfaces, GDI objects in one handle table, device contexts,
// realised fonts, and the display lists they record into.
#pragma once
#include <windows.h>

#include <inkw/display.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace inkw::gdi {

// Where a picture came from, so that the display list can name it.
struct Source {
    HMODULE module = nullptr;
    int resource = -1;
    std::string name;  // resource name or file path when there is no number
    bool known() const { return resource >= 0 || !name.empty(); }
};

// Pixels in the layout of a DIB of the same depth (rows padded to 4 bytes). Raw values are
// palette indices up to 8 bits, 5-5-5 at 16 bits, 0x00RRGGBB at 24 and 32 bits.
struct Surface {
    int width = 0;
    int height = 0;
    int bpp = 32;
    int stride = 0;
    bool bottomUp = false;  // row 0 of the memory is the bottom row
    std::vector<BYTE> own;
    BYTE* bits = nullptr;  // own.data(), or the bits of a DIB section
    std::vector<RGBQUAD> palette;
    Source source;
    // A mask built from a picture by a colour-to-monochrome copy carries the picture's origin.
    Source maskOf;
    // What was drawn into a memory bitmap since it was last covered whole, in its own
    // coordinates: a copy of it into a window brings these along (double-buffered painting).
    std::vector<display::Op> drawn;

    static std::shared_ptr<Surface> make(int width, int height, int bpp, bool bottomUp = false);
    // A surface like this one with pixels of its own (copied once).
    std::shared_ptr<Surface> copy() const;
    BYTE* row(int y) { return bits + size_t(bottomUp ? height - 1 - y : y) * size_t(stride); }
    const BYTE* row(int y) const { return bits + size_t(bottomUp ? height - 1 - y : y) * size_t(stride); }
    // Inline: every drawing loop that has no row-wise path goes through these per pixel.
    DWORD get(int x, int y) const { return getIn(row(y), x); }
    void set(int x, int y, DWORD raw) { setIn(row(y), x, raw); }
    DWORD getIn(const BYTE* r, int x) const {
        switch (bpp) {
            case 1:
                return (r[x >> 3] >> (7 - (x & 7))) & 1;
            case 4:
                return (x & 1) ? (r[x >> 1] & 0x0F) : (r[x >> 1] >> 4);
            case 8:
                return r[x];
            case 16:
                return DWORD(r[x * 2]) | (DWORD(r[x * 2 + 1]) << 8);
            case 24:
                return DWORD(r[x * 3]) | (DWORD(r[x * 3 + 1]) << 8) | (DWORD(r[x * 3 + 2]) << 16);
            default: {
                DWORD v;
                std::memcpy(&v, r + x * 4, 4);
                return v & 0x00FFFFFF;
            }
        }
    }
    void setIn(BYTE* r, int x, DWORD v) const {
        switch (bpp) {
            case 1: {
                BYTE bit = BYTE(0x80 >> (x & 7));
                if (v & 1)
                    r[x >> 3] |= bit;
                else
                    r[x >> 3] &= BYTE(~bit);
                break;
            }
            case 4:
                if (x & 1)
                    r[x >> 1] = BYTE((r[x >> 1] & 0xF0) | (v & 0x0F));
                else
                    r[x >> 1] = BYTE((r[x >> 1] & 0x0F) | ((v & 0x0F) << 4));
                break;
            case 8:
                r[x] = BYTE(v);
                break;
            case 16:
                r[x * 2] = BYTE(v);
                r[x * 2 + 1] = BYTE(v >> 8);
                break;
            case 24:
                r[x * 3] = BYTE(v);
                r[x * 3 + 1] = BYTE(v >> 8);
                r[x * 3 + 2] = BYTE(v >> 16);
                break;
            default: {
                DWORD w = v & 0x00FFFFFF;
                std::memcpy(r + x * 4, &w, 4);
                break;
            }
        }
    }
    DWORD mask() const { return bpp >= 32 ? 0x00FFFFFFu : bpp == 24 ? 0x00FFFFFFu : ((1u << bpp) - 1); }
    COLORREF toColor(DWORD raw) const;
    DWORD fromColor(COLORREF color) const;  // the nearest raw value
    bool mono() const { return bpp == 1; }
};

// ---- Objects ----

enum class Kind {
    Pen = OBJ_PEN,
    Brush = OBJ_BRUSH,
    DC = OBJ_DC,
    Font = OBJ_FONT,
    Bitmap = OBJ_BITMAP,
    Icon = 20
};

struct Object {
    explicit Object(Kind k) : kind(k) {}
    virtual ~Object() = default;
    Kind kind;
    bool stock = false;
};

struct Brush : Object {
    Brush() : Object(Kind::Brush) {}
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int sysColor = -1;  // GetSysColorBrush
    int hatch = 0;
    std::shared_ptr<Surface> pattern;
    bool dcBrush = false;
};

struct Pen : Object {
    Pen() : Object(Kind::Pen) {}
    UINT style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
    bool dcPen = false;
};

struct RealFont;
struct Font : Object {
    Font() : Object(Kind::Font) {}
    LOGFONTA lf{};
    std::shared_ptr<RealFont> real;
};

struct Bitmap : Object {
    Bitmap() : Object(Kind::Bitmap) {}
    std::shared_ptr<Surface> surface;
    bool dibSection = false;
    BITMAPINFOHEADER dibHeader{};
    HDC selectedInto = nullptr;
};

struct Icon : Object {
    Icon() : Object(Kind::Icon) {}
    bool isIcon = true;
    DWORD hotX = 0, hotY = 0;
    int width = 0, height = 0;
    std::shared_ptr<Surface> color;  // null for a monochrome icon (mask holds both halves)
    std::shared_ptr<Surface> mask;   // 1 bit, height rows (2 * height for a monochrome icon)
    Source source;
    bool shared = false;  // LR_SHARED and LoadIconA: DestroyIcon leaves it
};

struct DCState {
    HBRUSH brush = nullptr;
    HPEN pen = nullptr;
    HFONT font = nullptr;
    HBITMAP bitmap = nullptr;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int rop2 = R2_COPYPEN;
    int stretchMode = BLACKONWHITE;
    POINT windowOrg{0, 0};
    POINT viewportOrg{0, 0};
    POINT pos{0, 0};
    POINT brushOrg{0, 0};
    COLORREF dcBrushColor = RGB(255, 255, 255);
    COLORREF dcPenColor = RGB(0, 0, 0);
    std::optional<RECT> userClip;    // device coordinates
    std::vector<RECT> userExcluded;  // device coordinates
};

struct DC : Object {
    DC() : Object(Kind::DC) {}
    enum class Type { Memory, Window, Screen } type = Type::Memory;
    HDC handle = nullptr;
    HWND hwnd = nullptr;       // the window drawn into (Window type)
    bool wholeWindow = false;  // GetWindowDC: coordinates of the window rectangle
    bool paint = false;        // from BeginPaint
    std::shared_ptr<Surface> surface;
    POINT origin{0, 0};          // where device (0, 0) lies in the surface
    RECT bounds{0, 0, 0, 0};     // the visible area, surface coordinates
    std::vector<RECT> excluded;  // child windows clipped away, surface coordinates
    DCState state;
    std::vector<DCState> saved;

    // Logical to device and device to surface.
    POINT toDevice(int x, int y) const {
        return POINT{x - state.windowOrg.x + state.viewportOrg.x,
                     y - state.windowOrg.y + state.viewportOrg.y};
    }
    RECT toDevice(const RECT& r) const;
    RECT deviceToSurface(const RECT& r) const {
        return RECT{r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y};
    }
    // The clip rectangle in surface coordinates (bounds and the application's clip).
    RECT clipRect() const;
    // The part of a surface rectangle inside the clip rectangle (empty when none is).
    RECT visiblePart(const RECT& surfaceRect) const;
    // Calls fn(y, x0, x1) for the visible spans of a surface rectangle. A template, so that the
    // caller's loop body is compiled into the walk: it runs once per row of every drawing call.
    template <typename Fn>
    void forEachSpan(const RECT& surfaceRect, Fn&& fn) const {
        RECT r = visiblePart(surfaceRect);
        if (r.left >= r.right) return;
        if (excluded.empty() && state.userExcluded.empty()) {
            for (int y = r.top; y < r.bottom; ++y) fn(y, r.left, r.right);
            return;
        }
        Holes holes(*this, r);
        for (int y = r.top; y < r.bottom; ++y) {
            int x = r.left;
            for (auto [a, b] : holes.at(y)) {
                if (a > x) fn(y, x, std::min<int>(a, r.right));
                x = std::max<int>(x, b);
                if (x >= r.right) break;
            }
            if (x < r.right) fn(y, x, r.right);
        }
    }
    // The excluded rectangles (child windows, ExcludeClipRect) that cross one row of an area, as
    // sorted column ranges.
    class Holes {
    public:
        Holes(const DC& dc, const RECT& area);
        const std::vector<std::pair<int, int>>& at(int y);

    private:
        RECT area_;
        std::vector<RECT> cut_;
        std::vector<std::pair<int, int>> row_;
    };
    bool silent = false;  // a paint with nothing to update: it shows nothing, records nothing
    bool recording() const { return (type == Type::Window && hwnd && !silent) || type == Type::Memory; }
};

// The handle table. Every object handle lives here; handles are small numbers with a tag.
HGDIOBJ addObject(std::shared_ptr<Object> object);
std::shared_ptr<Object> object(HGDIOBJ handle);
template <typename T>
std::shared_ptr<T> as(HGDIOBJ handle, Kind kind) {
    auto o = object(handle);
    if (!o || o->kind != kind) return nullptr;
    return std::static_pointer_cast<T>(o);
}
void removeObject(HGDIOBJ handle);
std::shared_ptr<DC> dcOf(HDC dc);              // sets ERROR_INVALID_HANDLE when unknown
std::shared_ptr<Brush> brushOf(HBRUSH brush);  // system colour indices + 1 too
std::shared_ptr<Bitmap> bitmapOf(HBITMAP bitmap);
std::shared_ptr<Font> fontOf(HFONT font);
std::shared_ptr<Pen> penOf(HPEN pen);
std::shared_ptr<Icon> iconOf(HICON icon);
HGDIOBJ stockObject(int index);
HGDIOBJ defaultBitmap();
HGDIOBJ selectInto(DC& dc, HGDIOBJ object);
HFONT defaultGuiFont();
// The stock brush of a system colour, NULL outside COLOR_SCROLLBAR..COLOR_MENUBAR.
HBRUSH sysColorBrush(int index);
// A system colour of the classic scheme; 0 outside the range.
COLORREF sysColor(int index);

// ---- Pixels ----

// The result of a ternary raster operation on pattern, source and destination raw values.
DWORD ternary(DWORD rop, DWORD p, DWORD s, DWORD d);
// The brush's raw value at a surface point in the destination's format.
struct BrushPainter {
    const Brush* brush = nullptr;
    const Surface* dest = nullptr;
    COLORREF textColor = 0, bkColor = 0;
    POINT org{0, 0};
    DWORD solid = 0;
    DWORD at(int x, int y) const;
};
BrushPainter painter(const DC& dc, const Brush& brush);
// Fills a logical rectangle of a DC with a brush through a raster operation (PATCOPY for FillRect).
void fillRect(DC& dc, const RECT& logical, const Brush& brush, DWORD rop);
// Draws a solid colour into a device rectangle (surface clipping applied), copy mode.
void fillDevice(DC& dc, const RECT& device, COLORREF color);
void setDevicePixel(DC& dc, int x, int y, COLORREF color);
COLORREF colorOfBrush(const Brush& brush);

// ---- Display list ----

void record(DC& dc, display::Op op);
// The operations drawn into a memory bitmap within a rectangle of it.
std::vector<display::Op> drawnInto(const Surface& surface, const RECT& area);
// While one lives, the drawing this thread does is not recorded (the parts of a compound call).
struct QuietRecording {
    QuietRecording();
    ~QuietRecording();
    QuietRecording(const QuietRecording&) = delete;
    QuietRecording& operator=(const QuietRecording&) = delete;
};
// A new device context's stock brush, pen and font; its handle once it is complete.
void setDefaults(DC& dc);
HDC addDC(std::shared_ptr<DC> dc);

// A paint starts the window's display list afresh.
void beginPaintList(HWND hwnd);
// Drops the display list of a window that is destroyed.
void forgetPaintList(HWND hwnd);

// ---- Fonts ----

struct Glyph {
    int advance = 0;
    int left = 0, top = 0;  // bitmap offset from the pen position on the baseline (top is upward)
    int width = 0, height = 0;
    std::vector<BYTE> coverage;  // width * height, 0..255
};
struct RealFont {
    std::string file;
    bool fixed = false;
    int em = 12;
    int ascent = 0, descent = 0, height = 0, internalLeading = 0;
    int aveCharWidth = 0, maxCharWidth = 0;
    bool bold = false, italic = false, underline = false, strikeOut = false;
    LONG weight = FW_NORMAL;
    std::string faceName;  // the face name GetTextFaceA answers (CP932)
    const Glyph& glyph(char32_t ch);
    int advance(char32_t ch) { return glyph(ch).advance; }
    void* face = nullptr;  // the FreeType face, used under the font lock
    std::mutex lock;
    std::unordered_map<char32_t, Glyph> cache;
};
std::shared_ptr<RealFont> realize(const LOGFONTA& lf);
RealFont& currentFont(DC& dc);
const LOGFONTA& currentLogFont(DC& dc);

// A CP932 string as characters: code point and byte span.
struct Char {
    char32_t code;
    int offset;
    int length;
};
std::vector<Char> decode(const char* text, int length);
int textWidth(RealFont& font, const std::vector<Char>& chars, size_t from, size_t to);
// Draws characters with the top-left of the first cell at a device point; returns the width.
int drawChars(DC& dc, RealFont& font, const std::vector<Char>& chars, size_t from, size_t to, int x, int y,
              COLORREF color, std::optional<size_t> underlineIndex = std::nullopt);
// Records a text operation (device rectangle, origin when the text was placed at a point).
void recordText(DC& dc, const char* text, int length, const RECT& rect, const POINT* origin, UINT format);

// Runs with a temporary clip rectangle (device coordinates) added to the DC's own.
struct ClipScope {
    DC& dc;
    std::optional<RECT> saved;
    bool active;
    ClipScope(DC& d, const RECT* device) : dc(d), saved(d.state.userClip), active(device != nullptr) {
        if (!active) return;
        RECT r = *device;
        if (saved) {
            r = RECT{std::max(r.left, saved->left), std::max(r.top, saved->top),
                     std::min(r.right, saved->right), std::min(r.bottom, saved->bottom)};
            if (r.left >= r.right || r.top >= r.bottom) r = RECT{0, 0, 0, 0};
        }
        dc.state.userClip = r;
    }
    ~ClipScope() {
        if (active) dc.state.userClip = saved;
    }
};

}  // namespace inkw::gdi
